// The load dispatch: NactiSoubor replaces the shown image by a file of the current folder. It
// releases the previous image, hands the file to the FITS, SER or camera reader, takes over the
// sample buffer, has the window set the sliders, the zoom and the panels for the new image,
// turns it as the kept rotation or its EXIF orientation says, and has it rendered; a failure
// shows its text instead. The window's part of each step goes through IOknoNacitani.
//
// The whole load is one piece of work of the busy state: requests that arrive while it lets
// messages run are held back and done afterwards. User-interface thread only.
#pragma once

#include <QObject>
#include <string>

#include "common/rozhrani.h"
#include "render/vypocet_medianu.h"
#include "ui/model_seznamu.h"
#include "ui/rizeni_vykresleni.h"
#include "ui/rotace_obrazu.h"
#include "ui/stav_prace.h"
#include "ui/stav_zobrazeni.h"

// The window's part of a load, in the order the load asks for it.
class IOknoNacitani {
 public:
  virtual ~IOknoNacitani() = default;
  // What the readers are handed: the progress bar, the header table (both may be null), and
  // whether a camera file is read as its embedded preview.
  virtual IProgress* UkazatelPrubehu() = 0;
  virtual IKeyValueTable* Parametry() = 0;
  virtual bool NahledKamery() const = 0;
  // An error raised while decoding a camera file, in the message box.
  virtual void ZobrazChybu(const std::string& text) = 0;
  // The progress strip shown or hidden (the bar is set to 0 when it is shown).
  virtual void UkazPrubeh(bool ukazat) = 0;
  // The controls for the kind of file being read: a FITS or camera file brings the slideshow
  // and camera controls back and hides the SER player's bars; a SER file leaves the slideshow
  // mode, and neither the header editor nor the bulk deletion works on it.
  virtual void RezimSouboru(TTypOtevrenehoSouboru typ) = 0;
  // A new image was read: the limit sliders carried from the kind shown before into the new
  // kind's class (a SER file then takes the class's full range), their labels, status-bar
  // panels 2 and 3, and the menus that depend on the kind of file.
  virtual void NovyObraz(TReprezentaceDat predchozi, const TZobrazenyObraz& obraz) = 0;
  // A SER file's frame 0 is shown: the frame slider at 1 of `snimku`, its label, the bar.
  virtual void PrehravacSer(uint64_t snimku) = 0;
  // The zoom raised for a small image.
  virtual void ZvysPriblizeni(uint32_t sirka, uint32_t vyska) = 0;
  // The view's cut-out is stale.
  virtual void OznacVyrez() = 0;
  // The two check items of the rotation menu: keep the view for all images, and turn camera
  // images by their EXIF orientation.
  virtual bool AplikovatNaVsechny() const = 0;
  virtual bool OtacetPodleExifu() const = 0;
  // The automatic stretch of the new image (which renders it); false when it could not run.
  virtual bool Roztahni() = 0;
  // After a successful load and after its render (the places of the side pane, the median
  // panel, the header order and the thumbnail grid).
  virtual void PoNacteni() = 0;
  virtual void PoVykresleni() = 0;
  // The window's part of the failure routine: the view reset to 1 x 1 filling its scroll box,
  // panels 2 (the failure text), 3 and 5, the header table, the coordinate label and the
  // median panel emptied, the side views repainted.
  virtual void ChybaNacteni(TStavNacteni stav) = 0;
  // The image was released, with the render's bitmaps or not (then the histogram panel
  // repaints).
  virtual void DataUvolnena(bool bitmapy) = 0;
  // The end of every load: the step items for the class and the Bayer menu for the kind.
  virtual void KonecNacteni(TBitovaHloubka trida, bool barevny) = 0;
};

class TNacitani : public QObject {
  Q_OBJECT
 public:
  TNacitani(TZobrazenyObraz& obraz, const TVolbyZobrazeni& volby, TStavPrace& prace, TRizeniVykresleni& vykresleni,
            TRotaceObrazu& rotace, TModelSeznamu& model, IOknoNacitani& okno, QObject* rodic = nullptr);

  // Loads SoucasnyAdresar + jmeno and shows it. Refused (false, nothing changes) while the
  // shown image is in use or the window is closing.
  bool NactiSoubor(const std::string& jmeno);
  // Releases the shown image's buffer and SER reader, and with `iBitmapy` the display,
  // superpixel and histogram bitmaps.
  void UvolniData(bool iBitmapy);
  // Reads frame `index` (from 0) of the open SER file into the buffer; false (the buffer
  // unchanged) without a reader, past the last frame or when the read fails.
  bool NactiSnimekSer(uint64_t index);
  // Whether the shown file is gone from its folder (deleted while a SER video plays, whose open
  // reader could read on): then the image ends as a load of a missing file does.
  bool SouborZmizel();
  // The camera-file mode switch (rbNahled / rbSurove): a shown camera file is loaded again in
  // the mode now chosen, its cached statistics cleared.
  void ZmenTypRawDat();
  // The statistics of the shown image in the file's physical units (render/fyzikalni_median),
  // computed while no load, turn or render may touch its buffer (the median lets messages run;
  // what arrives meanwhile is done afterwards). False when the image is in use or has no
  // samples; without memory for the computation nothing is valid.
  bool ZjistiMedianZobrazeneho(TVysledekMedianu& vysledek, IMedianProgress* okno);

 private:
  void NastavChybuNacteni(TStavNacteni stav);
  void Prevezmi(TNactenyObraz& vysledek, TTypOtevrenehoSouboru typ);
  TStavNacteni NactiSerSoubor(const std::string& cesta);
  TStavNacteni NactiKameru(const std::string& cesta);
  void NastavVystup();

  TZobrazenyObraz& obraz_;
  const TVolbyZobrazeni& volby_;
  TStavPrace& prace_;
  TRizeniVykresleni& vykresleni_;
  TRotaceObrazu& rotace_;
  TModelSeznamu& model_;
  IOknoNacitani& okno_;
};

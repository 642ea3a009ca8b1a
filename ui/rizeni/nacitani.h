// The load dispatch: NactiSoubor replaces the shown image by a file of the current folder. It
// releases the previous image, hands the file to the FITS, SER or camera reader, takes over the
// sample buffer, has the window set the sliders, the zoom and the panels for the new image,
// turns it as the kept rotation or its EXIF orientation says, and has it rendered; a failure
// shows its text instead. What it needs of the viewer goes through IOknoNacitani; each step the
// panels follow is a signal, emitted in the load's order.
//
// The whole load is one piece of work of the busy state: requests that arrive while it lets
// messages run are held back and done afterwards. User-interface thread only.
#pragma once

#include <QObject>
#include <string>

#include "common/rozhrani.h"
#include "render/vypocet_medianu.h"
#include "ui/rizeni/model_seznamu.h"
#include "ui/rizeni/rizeni_vykresleni.h"
#include "ui/rizeni/rotace_obrazu.h"
#include "ui/rizeni/stav_prace.h"
#include "ui/rizeni/stav_zobrazeni.h"

// What a load asks of the viewer, in the order the load asks for it; what it tells, it signals.
class IOknoNacitani {
 public:
  virtual ~IOknoNacitani() = default;
  // What the readers are handed: the progress bar and the header table (both may be null).
  virtual IProgress* UkazatelPrubehu() = 0;
  virtual IKeyValueTable* TabulkaParametru() = 0;
  // An error raised while decoding a camera file, in the message box.
  virtual void ZobrazChybu(const std::string& text) = 0;
  // A new image was read: the limit sliders carried from the kind shown before into the new
  // kind's class (a SER file then takes the class's full range). Before its stretch and render.
  virtual void NastavLimityProNovyObraz(TReprezentaceDat predchozi) = 0;
  // The automatic stretch of the new image (which renders it); false when it could not run.
  virtual bool RoztahniPriNacteni() = 0;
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
  // unchanged) without a reader, past the last frame or when the read fails. `kroky` (the
  // load's progress, may be null) gets the read's steps.
  bool NactiSnimekSer(uint64_t index, IProgress* kroky = nullptr);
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

 signals:
  // The kind of file being read: a FITS or camera file brings the slideshow and camera controls
  // back and hides the SER player's bar; a SER file leaves the slideshow mode, and neither the
  // header editor nor the bulk deletion works on it.
  void RezimSouboru(TTypOtevrenehoSouboru typ);
  // A new image was read, its sliders set: status-bar panels 2 and 3, the menus of its kind.
  void NovyObraz();
  // A SER file's frame 0 is shown: the player at frame 1 of `snimku`, `citelnych` in the file.
  void PrehravacSer(uint64_t snimku, uint64_t citelnych);
  // The zoom raised for a small image; the view's cut-out stale.
  void ZvysPriblizeni(uint32_t sirka, uint32_t vyska);
  void OznacVyrez();
  // After a successful load (before its render), and after the render of every load.
  void PoNacteni();
  void PoVykresleni();
  // The load failed: the views emptied, panels 2 (the failure text), 3 and 5, the header table,
  // the coordinate label and the median panel cleared.
  void ChybaNacteni(TStavNacteni stav);
  // The image was released, with the render's bitmaps or not.
  void DataUvolnena(bool bitmapy);
  // The end of every load: the step items for the class and the Bayer menu for the kind.
  void KonecNacteni(TBitovaHloubka trida, bool barevny);
  // The progress strip shown (the bar at 0) or hidden.
  void UkazPrubeh(bool ukazat);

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

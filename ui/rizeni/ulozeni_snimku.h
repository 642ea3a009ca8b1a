// The JPEG exports of the main window: the view as shown and the whole image (with an EXIF
// block), and the side pane's five-tile picture (without), each into the current folder under
// the shown file's base name and the next free number, at the quality of the quality menu.
// A failure is shown in the message box; no file is left of it. User-interface thread only.
#pragma once

#include <QAction>
#include <QImage>
#include <QObject>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/definice.h"
#include "common/rozhrani.h"
#include "formats/ulozeni_jpeg.h"
#include "ui/rizeni/okno_prehravani.h"
#include "ui/rizeni/stav_zobrazeni.h"

// What the exports need of the main window.
class IZdrojUlozeni : public IZaneprazdneni {
 public:
  // The picture of an export: 0 the view's cut-out (what the view shows), 1 the display bitmap
  // (the whole image as rendered). Null Pixely when there is nothing to export. Valid until the
  // window next runs messages.
  virtual TObrazExportu ObrazUlozeni(int co) = 0;
  // The side pane's five-tile picture at the pane's size; null when it shows none.
  virtual QImage ObrazSachovnice() = 0;
  // The current folder, the shown file's name, and what the EXIF block is made from.
  virtual std::string SlozkaUlozeni() const = 0;
  virtual std::string JmenoZobrazeneho() const = 0;
  virtual const IKeyValueTable* ParametryUlozeni() const = 0;
  virtual TTypOtevrenehoSouboru TypZobrazeneho() const = 0;
  // The number of the shown image (a new one for every load): an export put off while the
  // window was busy runs only when it still shows the same image.
  virtual uint64_t CisloZobrazeneho() const = 0;
  virtual IMessageBox* OknoZprav() = 0;
};

class TUlozeniSnimku : public QObject {
  Q_OBJECT
 public:
  // The quality is the options' item KvalitaKom (70 % ... 100 %).
  TUlozeniSnimku(IZdrojUlozeni& okno, const TVolbyZobrazeni& volby, QObject* rodic = nullptr);

  // The quality of item KvalitaKom: items 0 ... 5 give 70 % ... 95 %, any other 100 %.
  int32_t KvalitaJpeg() const;

  // Exports the view (0, "Actual view") or the whole image (1, "Whole image").
  void mi_UlozZobrazeniDoJpg(int tag);
  // Exports the side pane's five-tile picture.
  void mi_UlozSachovniciClick();

  // The file the last export wrote (empty when it failed or none ran).
  const std::string& PosledniSoubor() const { return posledni_; }

 private:
  void Uloz(int co, uint64_t cislo);
  void Dokonci();

  IZdrojUlozeni& okno_;
  const TVolbyZobrazeni& volby_;
  std::string posledni_;
  // Exports asked for while the window was busy, by kind, with the image they belong to.
  std::array<std::optional<uint64_t>, 3> cekajici_;
};

// The message-box text of a failed export, in the interface language.
std::string TextChybyUlozeni(const TVysledekExportu& v);

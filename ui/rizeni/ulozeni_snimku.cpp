/*
 * Writes a JPEG of the shown image: kind 0 or 1 from the window's ObrazUlozeni, or kind 2, the
 * checkerboard picture. While the window is busy, Uloz keeps the image number for each kind and
 * has Dokonci run once the work ends. Dokonci replays each kept kind, and a kind is dropped if
 * another image is shown by then. A success keeps the written path in posledni_; a failure shows
 * the text from TextChybyUlozeni.
 */
#include "ui/rizeni/ulozeni_snimku.h"

#include <QPointer>
#include <utility>

#include "common/jazyk.h"
#include "common/nastaveni.h"
#include "ui/rizeni/kurzor.h"

TUlozeniSnimku::TUlozeniSnimku(IZdrojUlozeni& okno, const TVolbyZobrazeni& volby, QObject* rodic)
    : QObject(rodic), okno_(okno), volby_(volby) {}

int32_t TUlozeniSnimku::KvalitaJpeg() const {
  // Items before the last map through KvalitaJpegPolozky; the last item, or any index past it,
  // gives 100.
  return volby_.KvalitaKom + 1 < PocetKvalitJpeg ? KvalitaJpegPolozky(volby_.KvalitaKom) : 100;
}

// Any non-zero tag is kind 1.
void TUlozeniSnimku::mi_UlozZobrazeniDoJpg(int tag) { Uloz(tag == 0 ? 0 : 1, okno_.CisloZobrazeneho()); }

void TUlozeniSnimku::mi_UlozSachovniciClick() { Uloz(2, okno_.CisloZobrazeneho()); }

void TUlozeniSnimku::Uloz(int co, uint64_t cislo) {
  if (okno_.Zaneprazdneno()) {
    // Put off until the work ends, for the image it was asked for (the latest of each kind).
    cekajici_[static_cast<size_t>(co)] = cislo;
    // The deferred call does nothing if this object has been destroyed by then.
    QPointer<TUlozeniSnimku> ja(this);
    okno_.PoZaneprazdneni(TPozadavek::Ulozeni, [ja] {
      if (ja) ja->Dokonci();
    });
    return;
  }
  // Cleared first, so a refused or failed save leaves no path behind.
  posledni_.clear();
  if (okno_.CisloZobrazeneho() != cislo) return;
  QImage sachovnice;
  TObrazExportu obraz;
  if (co == 2) {
    // Converted to 32-bit pixels so its bits can be read as uint32_t. The stride is bytesPerLine /
    // 4, and `sachovnice` must outlive `obraz`, which points into it.
    sachovnice = okno_.ObrazSachovnice().convertToFormat(QImage::Format_RGB32);
    if (!sachovnice.isNull())
      obraz = {reinterpret_cast<const uint32_t*>(sachovnice.constBits()), sachovnice.width(),
               sachovnice.height(), static_cast<int32_t>(sachovnice.bytesPerLine() / 4)};
  } else {
    obraz = okno_.ObrazUlozeni(co);
  }
  if (!obraz.Pixely) return;
  const bool hodiny = PresypaciHodinyZapnuty();
  NastavPresypaciHodiny(true);
  const TExifExportu exif{okno_.ParametryUlozeni(), okno_.TypZobrazeneho()};
  const TVysledekExportu v =
      UlozJpeg(obraz, KvalitaJpeg(), co == 2 ? nullptr : &exif, okno_.SlozkaUlozeni(),
               ZakladJmenaExportu(okno_.JmenoZobrazeneho()), co == 2 ? VlozkaSachovnice : VlozkaVyrezu);
  NastavPresypaciHodiny(hodiny);
  if (v.Ok()) {
    posledni_ = v.Cesta;
  } else if (IMessageBox* zpravy = okno_.OknoZprav()) {
    zpravy->Zobraz(TextChybyUlozeni(v), STR_CHYBA, 0);
  }
}

void TUlozeniSnimku::Dokonci() {
  for (size_t co = 0; co < cekajici_.size(); ++co)
    if (const std::optional<uint64_t> cislo = std::exchange(cekajici_[co], std::nullopt))
      Uloz(static_cast<int>(co), *cislo);
}

std::string TextChybyUlozeni(const TVysledekExportu& v) {
  // A write error gets the write message; any other error gets the create message. The path and
  // the reason follow on their own lines when they are set.
  const std::string& uvod =
      v.Chyba == TChybaExportu::Zapis ? STR_NELZE_ZAPSAT_DO_SOUBORU : STR_NELZE_VYTVORIT_SOUBOR;
  std::string text = uvod;
  if (!v.Cesta.empty()) text += ":\n\"" + v.Cesta + "\"";
  if (!v.Duvod.empty()) text += "\n" + v.Duvod;
  return text;
}

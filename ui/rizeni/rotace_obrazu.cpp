/*
 * Turns and flips the shown image's samples in place, for the rotation menu and for loads.
 * RotaceMenu defers itself while the window is busy and drops the deferred call if another image
 * is shown by then. Otherwise it marks the work as turning, applies the operation, records it in
 * the image's rotation state, renders and emits Otoceno. Priprav sets the hourglass and lets
 * messages run before each operation; a failed operation clears the hourglass, and after a success
 * RotaceMenu clears it after the render. AplikujUlozenouRotaci and OtocPodleExifu turn a loaded
 * image without the hourglass or a render.
 */
#include "ui/rizeni/rotace_obrazu.h"

#include <QCoreApplication>

#include "render/definice_vlaken.h"
#include "ui/rizeni/kurzor.h"

TRotaceObrazu::TRotaceObrazu(TZobrazenyObraz& obraz, TRizeniVykresleni& vykresleni, TStavPrace& prace,
                             QObject* rodic)
    : QObject(rodic), obraz_(obraz), vykresleni_(vykresleni), prace_(prace) {}

// Null before the worker pools exist, so the data functions get no pool.
TFondVlaken* TRotaceObrazu::Fond() const { return VlaknaVytvorena() ? &VlaknaPrepoctu() : nullptr; }

bool TRotaceObrazu::Mozna() const {
  const TZobrazenyObraz& z = obraz_;
  return RotaceMozna(z.TypOtevrenehoSouboru, z.SouborNelzeNacist(), z.TypDatObrazu, z.DataObrazu, z.SirkaObrazu,
                     z.VyskaObrazu);
}

bool TRotaceObrazu::Priprav() {
  if (!Mozna()) return false;
  // The image's number is noted, so a load during the messages below is detected.
  const uint64_t cislo = obraz_.Cislo;
  NastavPresypaciHodiny(true);
  QCoreApplication::processEvents();
  // What ran meanwhile was held back by the busy state; the image is checked again anyway.
  if (!Mozna() || obraz_.Cislo != cislo) {
    // The hourglass is cleared here, because no render follows a refused operation.
    NastavPresypaciHodiny(false);
    return false;
  }
  return true;
}

void TRotaceObrazu::PoOtoceni() {
  // The display bitmap is resized to the image's size as the turn left it.
  vykresleni_.Vystupy().VystupniBitmapa.Nastav(static_cast<int32_t>(obraz_.SirkaObrazu),
                                               static_cast<int32_t>(obraz_.VyskaObrazu));
  emit BitmapaZmenena();
}

bool TRotaceObrazu::RotujObraz(TSmerRotace smer) {
  if (!Priprav()) return false;
  // The display bitmap is emptied first, so ObrazVykreslen is false while the data are turned.
  vykresleni_.Vystupy().VystupniBitmapa.Nastav(0, 0);
  const bool ok = RotujData(obraz_.DataObrazu, obraz_.SirkaObrazu, obraz_.VyskaObrazu,
                            VelikostPixelu(obraz_.TypDatObrazu), smer, Fond());
  PoOtoceni();
  // On failure the hourglass is cleared here, because RotaceMenu then returns without a render.
  if (!ok) NastavPresypaciHodiny(false);
  return ok;
}

// Used for 180° and the flips; width and height are passed by value and stay the same, so the
// bitmap is not resized.
bool TRotaceObrazu::NaMiste(bool (*operace)(TDataBlok&, uint32_t, uint32_t, size_t)) {
  if (!Priprav()) return false;
  const bool ok =
      operace(obraz_.DataObrazu, obraz_.SirkaObrazu, obraz_.VyskaObrazu, VelikostPixelu(obraz_.TypDatObrazu));
  if (!ok) NastavPresypaciHodiny(false);
  return ok;
}

bool TRotaceObrazu::RotujObraz180() { return NaMiste(&RotujData180); }
bool TRotaceObrazu::PrevratObrazHorizontalne() { return NaMiste(&PrevratDataHorizontalne); }
bool TRotaceObrazu::PrevratObrazVertikalne() { return NaMiste(&PrevratDataVertikalne); }

void TRotaceObrazu::ZmenaRotaceSnimku(int16_t krokUhlu, uint8_t zrcadlo) {
  ::ZmenaRotaceSnimku(obraz_.Rotace, krokUhlu, zrcadlo);
}

bool TRotaceObrazu::AplikujUlozenouRotaci() {
  const TStavRotace stav = obraz_.Rotace;
  // A default rotation state has nothing to apply, and it counts as success.
  if (stav == TStavRotace{}) return true;
  const bool ok = Mozna() && AplikujStavRotace(obraz_.DataObrazu, obraz_.SirkaObrazu, obraz_.VyskaObrazu,
                                               VelikostPixelu(obraz_.TypDatObrazu), stav, Fond());
  // An image left as loaded must say so, or the Bayer pattern would be wrong.
  if (!ok) obraz_.Rotace = {};
  return ok;
}

void TRotaceObrazu::OtocPodleExifu(uint8_t orientace) {
  // Only orientations 6 and 8 turn the data; any other value leaves the data as loaded.
  if ((orientace != 6 && orientace != 8) || !Mozna()) return;
  // The reverse of the turn that EXIF asks for to show the picture upright.
  RotujData(obraz_.DataObrazu, obraz_.SirkaObrazu, obraz_.VyskaObrazu, VelikostPixelu(obraz_.TypDatObrazu),
            orientace == 6 ? srDoleva : srDoprava, Fond());
}

void TRotaceObrazu::RotaceMenu(TOperaceRotace operace) {
  if (prace_.Zaneprazdneno()) {
    const uint64_t cislo = obraz_.Cislo;
    // The image number is captured, so the deferred operation is skipped if another image is shown
    // when it runs.
    prace_.Odloz(TPozadavek::Otoceni, [this, operace, cislo] {
      if (obraz_.Cislo == cislo) RotaceMenu(operace);
    });
    return;
  }
  // The hold marks the work as turning until the method returns.
  TStavPrace::TDrzeni otacim = prace_.Zacni(TPrace::Otaceni);
  bool ok = false;
  switch (operace) {
    case TOperaceRotace::Doleva:
      // The rotation state changes only when the data were turned; Doleva records a step of -90.
      if ((ok = RotujObraz(srDoleva))) ZmenaRotaceSnimku(-90, 0);
      break;
    case TOperaceRotace::Doprava:
      if ((ok = RotujObraz(srDoprava))) ZmenaRotaceSnimku(90, 0);
      break;
    case TOperaceRotace::O180:
      if ((ok = RotujObraz180())) ZmenaRotaceSnimku(180, 0);
      break;
    case TOperaceRotace::Horizontalne:
      if ((ok = PrevratObrazHorizontalne())) ZmenaRotaceSnimku(0, 1);
      break;
    case TOperaceRotace::Vertikalne:
      if ((ok = PrevratObrazVertikalne())) ZmenaRotaceSnimku(0, 2);
      break;
  }
  // A failed operation has already left the hourglass cleared and has recorded no rotation.
  if (!ok) return;
  // The render restores the cursor; without pools nothing renders, so it is restored here.
  vykresleni_.Vykresli();
  NastavPresypaciHodiny(false);
  emit Otoceno();
}

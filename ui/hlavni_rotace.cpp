// Quarter and half turns and the two mirrors of the shown image, the rotation state they leave
// and its re-application to the next image.
#include <QCoreApplication>

#include "render/definice_vlaken.h"
#include "ui/hlavni.h"
#include "ui/kurzor.h"
#include "ui/straz.h"

// Rotates or mirrors the shown image's data and records the result in Zobrazeny's rotation state.
// RotaceMenu picks the operation, and each one runs through ProvedOperaciObrazu. That method
// checks RotaceMozna before and after processEvents, with the wait cursor from
// NastavPresypaciHodiny, and holds otacim_ while the operation runs. The state is updated by
// ::ZmenaRotaceSnimku only after the operation succeeds. AplikujUlozenouRotaci applies the stored
// state to a newly loaded image and resets it if that fails.
TStavRotace Tfrm_hlavni::StavRotace() const {
  return {Zobrazeny.UhelRotace, Zobrazeny.PrevracenoHorizontalne, Zobrazeny.PrevracenoVertikalne};
}

void Tfrm_hlavni::ZmenaRotaceSnimku(int16_t krokUhlu, uint8_t zrcadlo) {
  TStavRotace s = StavRotace();
  ::ZmenaRotaceSnimku(s, krokUhlu, zrcadlo);
  Zobrazeny.UhelRotace = s.UhelRotace;
  Zobrazeny.PrevracenoHorizontalne = s.PrevracenoHorizontalne;
  Zobrazeny.PrevracenoVertikalne = s.PrevracenoVertikalne;
}

// Returns true with the wait cursor set; every false return leaves the cursor restored.
bool Tfrm_hlavni::PripravRotaci() {
  const auto mozna = [this] {
    const TStavObrazu& z = Zobrazeny;
    return !otacim_ && !Sdileny().PrepocitavamObraz &&
           RotaceMozna(z.TypOtevrenehoSouboru, Sdileny().SouborNelzeNacist, z.TypDatObrazu, z.DataObrazu,
                       z.SirkaObrazu, z.VyskaObrazu);
  };
  if (!mozna()) return false;
  NastavPresypaciHodiny(true);
  // Pending messages may change what is shown: the conditions are checked again after them.
  QCoreApplication::processEvents();
  if (!mozna()) {
    NastavPresypaciHodiny(false);
    return false;
  }
  return true;
}

// Sizes the output bitmap to the image's current dimensions, which a quarter turn may have
// changed, and marks the cut-out for a rebuild.
void Tfrm_hlavni::PoRotaci() {
  VystupniBitmapa.Nastav(static_cast<int32_t>(Zobrazeny.SirkaObrazu),
                         static_cast<int32_t>(Zobrazeny.VyskaObrazu));
  PrepocitatVyrez = true;
  Interpolovano = false;
}

// The guard on otacim_ also makes a nested PripravRotaci refuse. On failure the cursor is restored
// here; on success the caller restores it.
bool Tfrm_hlavni::ProvedOperaciObrazu(const std::function<bool()>& operace) {
  if (!PripravRotaci()) return false;
  TStraz straz(otacim_);
  const bool ok = operace();
  if (!ok) NastavPresypaciHodiny(false);
  return ok;
}

bool Tfrm_hlavni::RotujObraz(TSmerRotace smer) {
  return ProvedOperaciObrazu([&] {
    // The output bitmap is emptied before the data change, and PoRotaci sizes it again even when
    // RotujData fails.
    VystupniBitmapa.Nastav(0, 0);
    TFondVlaken* fond = VlaknaVytvorena() ? &VlaknaPrepoctu() : nullptr;
    const bool ok = RotujData(Zobrazeny.DataObrazu, Zobrazeny.SirkaObrazu, Zobrazeny.VyskaObrazu,
                              VelikostPixelu(Zobrazeny.TypDatObrazu), smer, fond);
    PoRotaci();
    return ok;
  });
}

bool Tfrm_hlavni::RotujObraz180() {
  return ProvedOperaciObrazu([&] {
    return RotujData180(Zobrazeny.DataObrazu, Zobrazeny.SirkaObrazu, Zobrazeny.VyskaObrazu,
                        VelikostPixelu(Zobrazeny.TypDatObrazu));
  });
}

bool Tfrm_hlavni::PrevratObrazHorizontalne() {
  return ProvedOperaciObrazu([&] {
    return PrevratDataHorizontalne(Zobrazeny.DataObrazu, Zobrazeny.SirkaObrazu, Zobrazeny.VyskaObrazu,
                                   VelikostPixelu(Zobrazeny.TypDatObrazu));
  });
}

bool Tfrm_hlavni::PrevratObrazVertikalne() {
  return ProvedOperaciObrazu([&] {
    return PrevratDataVertikalne(Zobrazeny.DataObrazu, Zobrazeny.SirkaObrazu, Zobrazeny.VyskaObrazu,
                                 VelikostPixelu(Zobrazeny.TypDatObrazu));
  });
}

bool Tfrm_hlavni::AplikujUlozenouRotaci() {
  const TStavRotace stav = StavRotace();
  // A default state, with no angle and no mirror, needs no work and counts as success.
  if (stav == TStavRotace{}) return true;
  const TStavObrazu& z = Zobrazeny;
  bool ok = RotaceMozna(z.TypOtevrenehoSouboru, Sdileny().SouborNelzeNacist, z.TypDatObrazu, z.DataObrazu,
                        z.SirkaObrazu, z.VyskaObrazu);
  if (ok) {
    TFondVlaken* fond = VlaknaVytvorena() ? &VlaknaPrepoctu() : nullptr;
    ok = AplikujStavRotace(Zobrazeny.DataObrazu, Zobrazeny.SirkaObrazu, Zobrazeny.VyskaObrazu,
                           VelikostPixelu(z.TypDatObrazu), stav, fond);
  }
  if (!ok) {
    // The image stays as loaded; the state must say so, or the Bayer pattern would be wrong.
    Zobrazeny.UhelRotace = 0;
    Zobrazeny.PrevracenoHorizontalne = false;
    Zobrazeny.PrevracenoVertikalne = false;
  }
  return ok;
}

void Tfrm_hlavni::RotaceMenu(QAction* polozka) {
  // Refused while a load or a render runs (reachable through their pending messages).
  if (Zobrazeny.NactiSouborBezi || Sdileny().NacitamSoubor || Sdileny().PrepocitavamObraz) return;
  bool ok = false;
  if (polozka == mi_doleva) {
    // The state changes only after the data did: -90 for left, 90 for right, 180, and mirror code
    // 1 for horizontal or 2 for vertical.
    if ((ok = RotujObraz(srDoleva))) ZmenaRotaceSnimku(-90, 0);
  } else if (polozka == mi_doprava) {
    if ((ok = RotujObraz(srDoprava))) ZmenaRotaceSnimku(90, 0);
  } else if (polozka == mi_otoc_180) {
    if ((ok = RotujObraz180())) ZmenaRotaceSnimku(180, 0);
  } else if (polozka == mi_horizontalne) {
    if ((ok = PrevratObrazHorizontalne())) ZmenaRotaceSnimku(0, 1);
  } else if (polozka == mi_vertikalne) {
    if ((ok = PrevratObrazVertikalne())) ZmenaRotaceSnimku(0, 2);
  }
  if (!ok) return;
  // The render restores the cursor; without pools nothing renders, so it is restored here.
  VykresliObraz();
  NastavPresypaciHodiny(false);
  pbVystup->update();
}

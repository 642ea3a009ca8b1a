// The main window as the render dispatcher and the histogram pass see it.
#include <QCoreApplication>

#include "ui/hlavni.h"
#include "ui/kurzor.h"

// Gathers the shown image's fields and the shared SouborNelzeNacist flag into one value the
// renderer reads.
TObrazKVykresleni Tfrm_hlavni::Obraz() const {
  const TStavObrazu& z = Zobrazeny;
  TObrazKVykresleni o;
  o.Data = z.DataObrazu.Data();
  o.VelikostDat = z.DataObrazu.Velikost();
  o.TypDat = z.TypDatObrazu;
  o.BitovaHloubka = z.BitovaHloubkaObrazu;
  o.Sirka = z.SirkaObrazu;
  o.Vyska = z.VyskaObrazu;
  o.PocetPrvku = z.PocetPrvkuObrazu;
  o.TypSouboru = z.TypOtevrenehoSouboru;
  o.UhelRotace = z.UhelRotace;
  o.PrevracenoHorizontalne = z.PrevracenoHorizontalne;
  o.PrevracenoVertikalne = z.PrevracenoVertikalne;
  o.SouborNelzeNacist = Sdileny().SouborNelzeNacist;
  return o;
}

TOvladaniVykresleni Tfrm_hlavni::Ovladani() const {
  const TSdilenyStav& s = Sdileny();
  TOvladaniVykresleni v;
  v.HorniHranice = HorniHranice->Pozice();
  v.SpodniHranice = SpodniHranice->Pozice();
  v.Inverze = mi_Inverze->isChecked();
  v.Superpixel = cbSuperpixel->isChecked();
  v.AplikujKorekci = s.Aplikuj_Korekci;
  // Points at the shared table rather than holding a copy of it.
  v.GammaLut = &s.GammaLut;
  // The Bayer pattern from the checked menu item: none 0, RGGB 1, GRBG 2, GBRG 3; any other state,
  // BGGR included, gives 4.
  v.VybranyVzor = mi_b_zadny->isChecked()  ? 0
                  : mi_b_rggb->isChecked() ? 1
                  : mi_b_grbg->isChecked() ? 2
                  : mi_b_gbrg->isChecked() ? 3
                                           : 4;
  return v;
}

// Thin adapters that let the render dispatcher reach the shared flag, the busy cursor and the
// event loop through the window.
bool Tfrm_hlavni::PrepocitavamObraz() const { return Sdileny().PrepocitavamObraz; }
void Tfrm_hlavni::NastavPrepocitavamObraz(bool prepocitavam) { Sdileny().PrepocitavamObraz = prepocitavam; }
void Tfrm_hlavni::NastavKurzorCekani(bool cekani) { NastavPresypaciHodiny(cekani); }
void Tfrm_hlavni::ZpracujZpravy() { QCoreApplication::processEvents(); }

// The histogram panel always repaints; the checkerboard and navigation views repaint only while
// the information pane is visible and no slider is being dragged.
void Tfrm_hlavni::HistogramNakreslen() {
  pnl_histogram->update();
  if (!TazeniPosuvniku && !pnl_Informace->isHidden()) {
    if (!pbSachovnice->isHidden()) pbSachovnice->update();
    if (!pbNavigace->isHidden()) pbNavigace->update();
  }
}

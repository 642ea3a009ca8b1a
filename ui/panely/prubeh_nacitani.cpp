/*
 * Drives the progress strip `pas_` and its bar `pruh_` for loads, median steps and set ranges.
 * Zacni arms a pending show (`ceka_`) and stamps the times. Ukaz then shows the strip once per
 * load, on the first reported position, a visibility request or a message pass after ZobrazitPo.
 * Skonci hides it. Calls made before Pripoj leave the bar alone.
 */
#include "ui/panely/prubeh_nacitani.h"

#include <QWidget>
#include <algorithm>

#include "common/UkazatelPrubehu.h"

void TPrubehNacitani::Zacni() {
  if (pruh_) pruh_->FAktualizujPozici(0);
  ceka_ = true;
  // `zpravy_` is stamped too, so the first reading step still waits OdstupZprav before it lets
  // messages run.
  zacatek_ = zpravy_ = THodiny::now();
}

void TPrubehNacitani::Skonci() {
  ceka_ = false;
  if (pas_) pas_->hide();
}

void TPrubehNacitani::Ukaz() {
  if (!ceka_ || !pas_) return;
  // Cleared first, so later positions in the same load neither show nor raise the strip again.
  ceka_ = false;
  pas_->show();
  pas_->raise();
}

void TPrubehNacitani::FAktualizujPozici(int32_t pozice) {
  Ukaz();
  if (pruh_) pruh_->FAktualizujPozici(pozice);
}

void TPrubehNacitani::NastavViditelny(bool viditelny) {
  if (viditelny) Ukaz();
  if (pruh_) pruh_->NastavViditelny(viditelny);
}

void TPrubehNacitani::ZpracujZpravy() {
  zpravy_ = THodiny::now();
  // With a load started at 0 ms, a pass at 150 ms leaves the strip hidden and one at 210 ms shows
  // it.
  if (ceka_ && zpravy_ - zacatek_ >= ZobrazitPo) Ukaz();
  if (pruh_) pruh_->ZpracujZpravy();
}

void TPrubehNacitani::KrokCteni(uint64_t hotovo, uint64_t celkem) {
  // Steps closer than 5 ms to the last message pass do nothing, not even move the bar.
  if (THodiny::now() - zpravy_ < OdstupZprav) return;
  // The bar follows the share once the strip shows (the positions a reader reports, if any,
  // are told without one).
  if (celkem > 0 && !ceka_ && pruh_)
    pruh_->FAktualizujPozici(static_cast<int32_t>(std::min(hotovo, celkem) * 100 / celkem));
  ZpracujZpravy();
}

void TPrubehNacitani::MedianPripravPrubeh(int32_t pocetKanalu) {
  if (!pruh_) return;
  pruh_->NastavMaximum(pocetKanalu);
  pruh_->FAktualizujPozici(0);
  pas_->show();
}

void TPrubehNacitani::MedianAktualizujPrubeh() {
  if (!pruh_) return;
  // One step per channel; repaint paints at once rather than waiting for the event loop.
  pruh_->FAktualizujPozici(pruh_->Pozice + 1);
  pas_->repaint();
}

void TPrubehNacitani::SkonciMedian() {
  if (!pruh_) return;
  pas_->hide();
  // The range goes back to 100 so that later percentage positions fit it.
  pruh_->NastavMaximum(100);
  pruh_->FAktualizujPozici(0);
}

void TPrubehNacitani::NastavRozsah(int32_t maximum, int32_t pozice) {
  if (!pruh_) return;
  pruh_->NastavMaximum(maximum);
  pruh_->FAktualizujPozici(pozice);
}

void TPrubehNacitani::Posun(int32_t pozice) {
  if (pruh_) pruh_->FAktualizujPozici(pozice);
  if (pas_) pas_->update();
}

void TPrubehNacitani::ZobrazPas(bool zobrazit) {
  if (!pas_) return;
  pas_->setVisible(zobrazit);
  if (zobrazit) pas_->raise();
}

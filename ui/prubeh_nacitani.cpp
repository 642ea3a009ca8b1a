/*
 * Zacni only arms ceka_, and the strip stays hidden until the first position report or visibility
 * request calls Ukaz. Skonci disarms and hides it.
 */
#include "ui/prubeh_nacitani.h"

void TPrubehNacitani::Zacni() {
  if (pruh_) pruh_->FAktualizujPozici(0);
  ceka_ = true;
}

void TPrubehNacitani::Skonci() {
  ceka_ = false;
  if (pas_) pas_->hide();
}

void TPrubehNacitani::Ukaz() {
  // Clearing ceka_ means later reports of the same load do not show and raise the strip again.
  if (!ceka_ || !pas_) return;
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
  if (pruh_) pruh_->ZpracujZpravy();
}

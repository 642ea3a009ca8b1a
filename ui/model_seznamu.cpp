/*
 * Keeps the folder's entries and their records in step: NactiAdresar and Vyprazdni rebuild both
 * and announce Naplnen, Serad reorders only the entries, and ZaznamNa reaches a record through the
 * entry's Index, so sorting never moves a record.
 */
#include "ui/model_seznamu.h"

#include "common/seznam_souboru.h"

void TModelSeznamu::UvolniZaznamy() {
  zaznamy_.reset();
  pocetZaznamu_ = 0;
}

void TModelSeznamu::NactiAdresar(const std::string& adresar) {
  polozky_.clear();
  UvolniZaznamy();
  IndexAktualnihoSouboru = -1;
  polozky_ = NactiPolozkyAdresare(adresar);
  pocetZaznamu_ = polozky_.size();
  // An empty folder allocates no store, so zaznamy_ stays null and ZaznamNa returns null for every
  // position.
  if (pocetZaznamu_ > 0) zaznamy_ = std::make_unique<TStrukturaSouboru[]>(pocetZaznamu_);
  emit Naplnen();
}

void TModelSeznamu::Vyprazdni() {
  polozky_.clear();
  UvolniZaznamy();
  IndexAktualnihoSouboru = -1;
  emit Naplnen();
}

void TModelSeznamu::Serad(bool podleCasu, bool vzestupne) {
  SeradSoubory(polozky_, podleCasu, vzestupne);
  emit Naplnen();
}

std::string TModelSeznamu::Jmeno(int pozice) const {
  return PlatnaPozice(pozice) ? polozky_[static_cast<size_t>(pozice)].Jmeno : std::string();
}

int TModelSeznamu::Najdi(std::string_view jmeno) const {
  for (size_t i = 0; i < polozky_.size(); ++i)
    if (polozky_[i].Jmeno == jmeno) return static_cast<int>(i);
  return -1;
}

TStrukturaSouboru* TModelSeznamu::ZaznamNa(int pozice) {
  if (!PlatnaPozice(pozice)) return nullptr;
  // An entry's Index at or beyond the store's count gives null instead of reading past the store.
  const uint32_t i = polozky_[static_cast<size_t>(pozice)].Index;
  return i < pocetZaznamu_ ? &zaznamy_[i] : nullptr;
}

/*
 * Entries (polozky_) point by their Index into the record array zaznamy_, which is sized once per
 * folder read. Removing or sorting entries changes only polozky_, so records are always reached
 * through an entry's Index. The selection model vyber_ is created over this model and owned by it.
 */
#include "ui/rizeni/model_seznamu.h"

#include "common/seznam_souboru.h"

TModelSeznamu::TModelSeznamu(QObject* rodic) : QAbstractListModel(rodic), vyber_(new QItemSelectionModel(this, this)) {}

void TModelSeznamu::UvolniZaznamy() {
  zaznamy_.reset();
  pocetZaznamu_ = 0;
}

void TModelSeznamu::NactiAdresar(const std::string& adresar) {
  // The clear, the record release and the new read all sit inside one model reset, so attached
  // views never read rows that are half-replaced.
  beginResetModel();
  polozky_.clear();
  UvolniZaznamy();
  IndexAktualnihoSouboru = -1;
  polozky_ = NactiPolozkyAdresare(adresar);
  pocetZaznamu_ = polozky_.size();
  // Records are value-initialised, one per entry. With no entries the store stays null and
  // pocetZaznamu_ stays 0.
  if (pocetZaznamu_ > 0) zaznamy_ = std::make_unique<TStrukturaSouboru[]>(pocetZaznamu_);
  endResetModel();
  emit Naplnen();
}

void TModelSeznamu::Vyprazdni() {
  beginResetModel();
  polozky_.clear();
  UvolniZaznamy();
  IndexAktualnihoSouboru = -1;
  endResetModel();
  emit Naplnen();
}

void TModelSeznamu::Serad(bool podleCasu, bool vzestupne) {
  beginResetModel();
  SeradSoubory(polozky_, podleCasu, vzestupne);
  endResetModel();
  emit Naplnen();
}

void TModelSeznamu::OdeberPolozku(int pozice) {
  if (!PlatnaPozice(pozice)) return;
  // beginRemoveRows lets the views and the selection model shift the later rows. The record store
  // and pocetZaznamu_ are left unchanged.
  beginRemoveRows(QModelIndex(), pozice, pozice);
  polozky_.erase(polozky_.begin() + pozice);
  endRemoveRows();
}

std::string TModelSeznamu::Jmeno(int pozice) const {
  return PlatnaPozice(pozice) ? polozky_[static_cast<size_t>(pozice)].Jmeno : std::string();
}

int TModelSeznamu::Najdi(std::string_view jmeno) const {
  // This is a linear scan, so among duplicate names the lowest position wins.
  for (size_t i = 0; i < polozky_.size(); ++i)
    if (polozky_[i].Jmeno == jmeno) return static_cast<int>(i);
  return -1;
}

TStrukturaSouboru* TModelSeznamu::ZaznamNa(int pozice) {
  if (!PlatnaPozice(pozice)) return nullptr;
  // Index is checked against the store size, so an entry whose Index lies beyond the records
  // yields null.
  const uint32_t i = polozky_[static_cast<size_t>(pozice)].Index;
  return i < pocetZaznamu_ ? &zaznamy_[i] : nullptr;
}

int TModelSeznamu::AktualniRadek() const {
  const QModelIndex i = vyber_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

bool TModelSeznamu::Vybrany(int pozice) const {
  return PlatnaPozice(pozice) && vyber_->isSelected(index(pozice));
}

void TModelSeznamu::NastavAktualni(int pozice, QItemSelectionModel::SelectionFlags jak) {
  vyber_->setCurrentIndex(PlatnaPozice(pozice) ? index(pozice) : QModelIndex(), jak);
}

void TModelSeznamu::VyberRadek(int pozice, bool vybrany) {
  if (PlatnaPozice(pozice))
    vyber_->select(index(pozice), vybrany ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TModelSeznamu::ZrusVyber() { vyber_->clearSelection(); }

int TModelSeznamu::VybranyAktualni() const {
  const int r = AktualniRadek();
  return Vybrany(r) ? r : -1;
}

int TModelSeznamu::rowCount(const QModelIndex& rodic) const {
  // Qt rows are int, so the count is capped at INT32_MAX. A valid parent gets 0 because the list
  // is flat.
  return rodic.isValid() ? 0 : static_cast<int>(std::min<size_t>(polozky_.size(), INT32_MAX));
}

QVariant TModelSeznamu::data(const QModelIndex& i, int role) const {
  // Only the display role is answered. The name is converted from UTF-8 with its explicit length.
  if (role != Qt::DisplayRole || !i.isValid() || !PlatnaPozice(i.row())) return {};
  const std::string& j = polozky_[static_cast<size_t>(i.row())].Jmeno;
  return QString::fromUtf8(j.data(), static_cast<qsizetype>(j.size()));
}

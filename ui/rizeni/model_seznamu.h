// The file list of the current folder: one entry per listed file in list order, and one
// per-file record per file in scan order, held in one store that stays in place until the next
// folder read (thumbnail workers hold pointers to records while a run lasts). It is the one
// writer of the list: the list box, the thumbnail grid and the bulk windows read it, and the
// list box shows it as its model. The selection and the current line are the model's selection
// model, shared by the list box and the grid. User-interface thread only (the workers touch
// only the records).
#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/definice.h"

class TModelSeznamu : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit TModelSeznamu(QObject* rodic = nullptr);

  // Reads `adresar` (ending with '/'): its listable files in the order the folder gives them,
  // each with a zeroed record. The previous records are released first: a running thumbnail
  // run must have been stopped. Announces Naplnen.
  void NactiAdresar(const std::string& adresar);
  // No entries and no records.
  void Vyprazdni();
  // Sorts the entries by name or by time; the records stay where they are. The selection is
  // cleared. Announces Naplnen.
  void Serad(bool podleCasu, bool vzestupne);
  // Removes the entry at `pozice` (a file moved aside); the later entries move up one place,
  // the record stays in the store. The position of the file shown is not adjusted.
  void OdeberPolozku(int pozice);

  size_t SouboryVSeznamu() const { return polozky_.size(); }
  // Records made by the last folder read (every release walks this many).
  size_t PuvodneVSeznamu() const { return pocetZaznamu_; }
  const std::vector<TSoubor>& VnitrniSeznam() const { return polozky_; }
  bool PlatnaPozice(int pozice) const { return pozice >= 0 && static_cast<size_t>(pozice) < polozky_.size(); }
  // The name of entry `pozice` as the folder gave it; empty outside the list.
  std::string Jmeno(int pozice) const;
  // The first position whose name is `jmeno`, -1 when none.
  int Najdi(std::string_view jmeno) const;
  // Record `index` of the store (index < PuvodneVSeznamu), and the record of a list entry
  // (null outside the list).
  TStrukturaSouboru& Zaznam(uint32_t index) { return zaznamy_[index]; }
  TStrukturaSouboru* ZaznamNa(int pozice);

  // The selection: the current line (-1 none) and the selected lines.
  QItemSelectionModel* Vyber() const { return vyber_; }
  int AktualniRadek() const;
  bool Vybrany(int pozice) const;
  // The current line becomes `pozice`, with the selection changed as `jak` says.
  void NastavAktualni(int pozice, QItemSelectionModel::SelectionFlags jak);
  void VyberRadek(int pozice, bool vybrany);
  void ZrusVyber();
  // The current line when it is selected, else -1.
  int VybranyAktualni() const;

  // The list position of the file shown, -1 when none: a click on it loads nothing.
  int32_t IndexAktualnihoSouboru = -1;

  // QAbstractListModel: the names as the list box shows them.
  int rowCount(const QModelIndex& rodic = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 signals:
  void Naplnen();

 private:
  void UvolniZaznamy();

  std::vector<TSoubor> polozky_;
  std::unique_ptr<TStrukturaSouboru[]> zaznamy_;
  size_t pocetZaznamu_ = 0;
  QItemSelectionModel* vyber_;
};

// The file list of the current folder: one entry per listed file in list order, and one
// per-file record per file in scan order, held in one store that stays in place until the next
// folder read (thumbnail workers hold pointers to records while a run lasts). The list box,
// the thumbnail grid and the bulk windows all read this one list; Naplnen tells them when it
// changed. User-interface thread only (the workers touch only the records).
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/definice.h"

class TModelSeznamu : public QObject {
  Q_OBJECT
 public:
  explicit TModelSeznamu(QObject* rodic = nullptr) : QObject(rodic) {}

  // Reads `adresar` (ending with '/'): its listable files in the order the folder gives them,
  // each with a zeroed record. The previous records are released first: a running thumbnail
  // run must have been stopped. Announces Naplnen.
  void NactiAdresar(const std::string& adresar);
  // No entries and no records.
  void Vyprazdni();
  // Sorts the entries by name or by time; the records stay where they are. Announces Naplnen.
  void Serad(bool podleCasu, bool vzestupne);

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

  // The list position of the file shown, -1 when none: a click on it loads nothing.
  int32_t IndexAktualnihoSouboru = -1;

 signals:
  void Naplnen();

 private:
  void UvolniZaznamy();

  std::vector<TSoubor> polozky_;
  std::unique_ptr<TStrukturaSouboru[]> zaznamy_;
  size_t pocetZaznamu_ = 0;
};

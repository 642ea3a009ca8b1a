// The header of the shown file as plain rows: the FITS cards, the EXIF tags of a camera preview
// or the SER header rows that a reader fills, in order, duplicate keys kept. The header table
// shows it; the sort-order window, the header order and the EXIF of an export read it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/rozhrani.h"

class TTabulkaHodnot : public IKeyValueTable {
 public:
  void Vyprazdni() override { radky_.clear(); }
  void PridejRadek(std::string_view klic, std::string_view hodnota) override {
    radky_.emplace_back(std::string(klic), std::string(hodnota));
  }
  int PocetRadku() const override { return static_cast<int>(radky_.size()); }
  std::string Klic(int radek) const override { return Platny(radek) ? radky_[size_t(radek)].first : std::string(); }
  std::string Hodnota(int radek) const override {
    return Platny(radek) ? radky_[size_t(radek)].second : std::string();
  }

 private:
  bool Platny(int radek) const { return radek >= 0 && size_t(radek) < radky_.size(); }
  std::vector<std::pair<std::string, std::string>> radky_;
};

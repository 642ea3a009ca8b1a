// An in-memory key/value table for tests: the rows as pairs, duplicate keys kept.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/rozhrani.h"

// Backs IKeyValueTable with a vector of rows, so a test reads back exactly what was added, in
// order, with duplicate keys kept as separate rows.
class TTestovaTabulka : public IKeyValueTable {
 public:
  TTestovaTabulka() = default;
  TTestovaTabulka(std::initializer_list<std::pair<std::string, std::string>> radky) : radky_(radky) {}

  void Vyprazdni() override { radky_.clear(); }
  void PridejRadek(std::string_view klic, std::string_view hodnota) override {
    radky_.emplace_back(std::string(klic), std::string(hodnota));
  }
  int PocetRadku() const override { return static_cast<int>(radky_.size()); }
  // at() throws std::out_of_range for a row outside 0..PocetRadku()-1, instead of returning an
  // empty string.
  std::string Klic(int radek) const override { return radky_.at(static_cast<size_t>(radek)).first; }
  std::string Hodnota(int radek) const override { return radky_.at(static_cast<size_t>(radek)).second; }

  // Gives assertions the rows directly, without going through the interface.
  const std::vector<std::pair<std::string, std::string>>& Radky() const { return radky_; }

 private:
  std::vector<std::pair<std::string, std::string>> radky_;
};

// An in-memory key/value table for tests: the rows as pairs, duplicate keys kept.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/rozhrani.h"

class TTestovaTabulka : public IKeyValueTable {
 public:
  std::vector<std::pair<std::string, std::string>> Radky;

  void Vyprazdni() override { Radky.clear(); }
  void PridejRadek(std::string_view klic, std::string_view hodnota) override {
    Radky.emplace_back(std::string(klic), std::string(hodnota));
  }
  int PocetRadku() const override { return static_cast<int>(Radky.size()); }
  std::string Klic(int radek) const override { return Radky.at(static_cast<size_t>(radek)).first; }
  std::string Hodnota(int radek) const override { return Radky.at(static_cast<size_t>(radek)).second; }
};

// Small test doubles shared by the SER and RAW tests: a key/value table in memory, a progress
// bar that records its positions, and a temporary folder removed with its files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/rozhrani.h"
#include "support/docasna_slozka.h"

class TabulkaVPameti : public IKeyValueTable {
 public:
  void Vyprazdni() override {
    radky.clear();
    ++vyprazdneni;
  }
  void PridejRadek(std::string_view klic, std::string_view hodnota) override {
    radky.emplace_back(std::string(klic), std::string(hodnota));
  }
  int PocetRadku() const override { return static_cast<int>(radky.size()); }
  std::string Klic(int r) const override { return radky.at(static_cast<size_t>(r)).first; }
  std::string Hodnota(int r) const override { return radky.at(static_cast<size_t>(r)).second; }

  std::vector<std::pair<std::string, std::string>> radky;
  int vyprazdneni = 0;
};

class PrubehVPameti : public IProgress {
 public:
  void FAktualizujPozici(int32_t pozice) override { pozice_.push_back(pozice); }
  void NastavViditelny(bool) override {}
  void ZpracujZpravy() override { ++zpravy; }
  void KrokCteni(uint64_t, uint64_t) override { ++kroku; }

  std::vector<int32_t> pozice_;
  int zpravy = 0;
  int kroku = 0;
};

// Writes bytes to a file; aborts the test program on failure.
void ZapisSouborTestu(const std::string& cesta, const std::vector<uint8_t>& bajty);

// The header of the shown file as plain rows: the FITS cards, the EXIF tags of a camera preview
// or the SER header rows that a reader fills, in order, duplicate keys kept. The header table
// shows it; the sort-order window, the header order and the EXIF of an export read it.
//
// The rows are kept compactly, so that a header of hundreds of thousands of cards costs about
// its own size: every key and value one after another in one block of text, and per row where
// its two texts lie. Emptying the table gives its memory back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/rozhrani.h"

class TTabulkaHodnot : public IKeyValueTable {
 public:
  void Vyprazdni() override;
  // Throws std::length_error when the table would hold 4 GB of text.
  void PridejRadek(std::string_view klic, std::string_view hodnota) override;
  void Rezervuj(size_t radku, size_t bajtu) override;
  int PocetRadku() const override { return static_cast<int>(radky_.size()); }
  std::string Klic(int radek) const override { return std::string(KlicRadku(radek)); }
  std::string Hodnota(int radek) const override { return std::string(HodnotaRadku(radek)); }

  // The texts of a row where the table keeps them, valid until the table changes; empty for a
  // row that is not there.
  std::string_view KlicRadku(int radek) const;
  std::string_view HodnotaRadku(int radek) const;

  // Puts the rows in the order `poradi` (each row number once) and cuts every key and value to
  // at most `bajtu` bytes, never inside a UTF-8 character. The texts stay where they are.
  void Preusporadej(std::span<const uint32_t> poradi, size_t bajtu);

 private:
  struct TRadek {
    uint32_t Klic;  // offsets into text_
    uint32_t Hodnota;
    uint32_t DelkaKlice;
    uint32_t DelkaHodnoty;
  };
  bool Platny(int radek) const { return radek >= 0 && size_t(radek) < radky_.size(); }

  std::string text_;
  std::vector<TRadek> radky_;
};

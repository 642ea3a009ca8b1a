/*
 * Implements the compact row table. Each added row appends its key and value to text_ and records
 * their offsets and lengths in radky_. Readers get views into text_ by row number. Preusporadej
 * rewrites only radky_, so it never moves text.
 */
#include "common/tabulka_hodnot.h"

#include <limits>
#include <stdexcept>

#include "common/seznam_razeni.h"

void TTabulkaHodnot::Vyprazdni() {
  // Swapping with empty objects also gives up their capacity, which clear would keep.
  std::string().swap(text_);
  std::vector<TRadek>().swap(radky_);
}

void TTabulkaHodnot::Rezervuj(size_t radku, size_t bajtu) {
  radky_.reserve(radky_.size() + radku);
  text_.reserve(text_.size() + bajtu);
}

void TTabulkaHodnot::PridejRadek(std::string_view klic, std::string_view hodnota) {
  constexpr size_t Nejvic = std::numeric_limits<uint32_t>::max();
  // The test subtracts instead of adding, so the total cannot overflow; offsets must fit in
  // uint32_t.
  if (klic.size() + hodnota.size() > Nejvic - text_.size()) throw std::length_error("header table");
  const auto zacatek = static_cast<uint32_t>(text_.size());
  // The value starts right after the key: a key "NAXIS" at offset 10 puts its value at offset 15.
  radky_.push_back({zacatek, zacatek + static_cast<uint32_t>(klic.size()), static_cast<uint32_t>(klic.size()),
                    static_cast<uint32_t>(hodnota.size())});
  text_.append(klic).append(hodnota);
}

std::string_view TTabulkaHodnot::KlicRadku(int radek) const {
  if (!Platny(radek)) return {};
  const TRadek& r = radky_[size_t(radek)];
  return std::string_view(text_).substr(r.Klic, r.DelkaKlice);
}

std::string_view TTabulkaHodnot::HodnotaRadku(int radek) const {
  if (!Platny(radek)) return {};
  const TRadek& r = radky_[size_t(radek)];
  return std::string_view(text_).substr(r.Hodnota, r.DelkaHodnoty);
}

void TTabulkaHodnot::Preusporadej(std::span<const uint32_t> poradi, size_t bajtu) {
  std::vector<TRadek> nove;
  nove.reserve(poradi.size());
  for (const uint32_t i : poradi) {
    // at() throws std::out_of_range for a row number the table does not hold.
    TRadek r = radky_.at(i);
    // Only the lengths shrink and the offsets stay the same, so each cut text is a prefix of its
    // stored text. KlicRadku still reads the old rows, because radky_ is replaced only after the
    // loop.
    r.DelkaKlice = static_cast<uint32_t>(OrizniUtf8(KlicRadku(static_cast<int>(i)), bajtu).size());
    r.DelkaHodnoty = static_cast<uint32_t>(OrizniUtf8(HodnotaRadku(static_cast<int>(i)), bajtu).size());
    nove.push_back(r);
  }
  radky_ = std::move(nove);
}

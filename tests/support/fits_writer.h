// FITS files for tests and benchmarks: cards in 2880-byte blocks padded with blanks, the END
// card, a big-endian data unit of any BITPIX padded with zeros, and ways to spoil each part.
// Header-only so that the benchmarks can use it without the test library.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// One 80-character card: the keyword padded to 8 columns, "= " and the value from column 11
// (no "= " when the value is empty); cut or padded with blanks to 80.
inline std::string FitsKarta(std::string_view klic, std::string_view hodnota) {
  std::string k(klic);
  if (k.size() < 8) k.resize(8, ' ');
  if (!hodnota.empty()) {
    k += "= ";
    k += hodnota;
  }
  k.resize(80, ' ');
  return k;
}

// Any text as a card, cut or padded with blanks to 80 characters.
inline std::string FitsSurovaKarta(std::string_view text) {
  std::string k(text.substr(0, std::min<size_t>(text.size(), 80)));
  k.resize(80, ' ');
  return k;
}

// A number as a FITS value with every digit kept ("%.17g"; whole numbers without a point).
inline std::string FitsCislo(double v) {
  char t[40];
  std::snprintf(t, sizeof t, "%.17g", v);
  return t;
}

class TFitsPisar {
 public:
  TFitsPisar() = default;

  // SIMPLE, BITPIX, NAXIS (2, or 3 with NAXIS3 when rovin > 0 is given), NAXIS1, NAXIS2, in the
  // fixed format the standard requires of them (value right-justified to column 30).
  static TFitsPisar Obraz(int bitpix, uint64_t sirka, uint64_t vyska, uint64_t rovin = 0) {
    TFitsPisar p;
    auto pevna = [](std::string h) { return h.size() < 20 ? std::string(20 - h.size(), ' ') + h : h; };
    p.Karta("SIMPLE", pevna("T")).Karta("BITPIX", pevna(std::to_string(bitpix)));
    p.Karta("NAXIS", pevna(rovin ? "3" : "2"));
    p.Karta("NAXIS1", pevna(std::to_string(sirka))).Karta("NAXIS2", pevna(std::to_string(vyska)));
    if (rovin) p.Karta("NAXIS3", pevna(std::to_string(rovin)));
    return p;
  }

  TFitsPisar& Karta(std::string_view klic, std::string_view hodnota) {
    karty_.push_back(FitsKarta(klic, hodnota));
    return *this;
  }
  TFitsPisar& Cislo(std::string_view klic, double v) { return Karta(klic, FitsCislo(v)); }
  TFitsPisar& Surova(std::string_view text) {
    karty_.push_back(FitsSurovaKarta(text));
    return *this;
  }
  // `pocet` filler cards (COMMENT n) to make long headers.
  TFitsPisar& Vypln(size_t pocet) {
    for (size_t i = 0; i < pocet; ++i) Surova("COMMENT " + std::to_string(i));
    return *this;
  }
  size_t PocetKaret() const { return karty_.size(); }

  // Samples stored as FITS stores them, by C++ type: uint8_t (BITPIX 8), int16_t (16),
  // int32_t (32), int64_t (64), uint64_t (64, the raw bit pattern), float (-32), double (-64)
  // big-endian; long double (80) as its 10 bytes, least significant first.
  template <class T>
  TFitsPisar& Data(const std::vector<T>& vzorky) {
    for (const T& v : vzorky) Vzorek(v);
    return *this;
  }
  template <class T>
  TFitsPisar& Vzorek(T v) {
    if constexpr (std::is_same_v<T, long double>) {
      uint8_t b[sizeof(long double)];
      std::memcpy(b, &v, sizeof v);
      data_.insert(data_.end(), b, b + 10);
    } else {
      static_assert(std::is_arithmetic_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));
      uint8_t b[sizeof(T)];
      std::memcpy(b, &v, sizeof v);
      std::reverse(b, b + sizeof(T));
      data_.insert(data_.end(), b, b + sizeof(T));
    }
    return *this;
  }
  // Raw bytes of the data unit.
  TFitsPisar& Bajty(const std::vector<uint8_t>& b) {
    data_.insert(data_.end(), b.begin(), b.end());
    return *this;
  }
  // `pocet` zero bytes (a data unit of the right size whose values do not matter).
  TFitsPisar& Nuly(size_t pocet) {
    data_.resize(data_.size() + pocet, 0);
    return *this;
  }

  // Ways to spoil the file.
  TFitsPisar& BezEnd() {
    end_ = false;
    return *this;
  }
  TFitsPisar& BezVyplneHlavicky() {
    vyplnHlavicky_ = false;
    return *this;
  }
  TFitsPisar& BezVyplneDat() {
    vyplnDat_ = false;
    return *this;
  }
  // Drops `bajtu` bytes from the end of the finished file.
  TFitsPisar& UberKonec(size_t bajtu) {
    uber_ += bajtu;
    return *this;
  }
  // Cuts the finished file to `velikost` bytes (when it is longer).
  TFitsPisar& OrizniNa(size_t velikost) {
    orizniNa_ = velikost;
    return *this;
  }

  // Bytes of the header (cards, END, blank padding) alone.
  size_t VelikostHlavicky() const {
    const size_t b = (karty_.size() + (end_ ? 1 : 0)) * 80;
    return vyplnHlavicky_ ? (b + 2879) / 2880 * 2880 : b;
  }

  std::vector<uint8_t> Sestav() const {
    std::vector<uint8_t> f;
    for (const std::string& k : karty_) f.insert(f.end(), k.begin(), k.end());
    if (end_) {
      const std::string e = FitsSurovaKarta("END");
      f.insert(f.end(), e.begin(), e.end());
    }
    if (vyplnHlavicky_) f.resize((f.size() + 2879) / 2880 * 2880, ' ');
    f.insert(f.end(), data_.begin(), data_.end());
    if (vyplnDat_ && !data_.empty()) f.resize((f.size() + 2879) / 2880 * 2880, 0);
    f.resize(f.size() - std::min(uber_, f.size()));
    if (f.size() > orizniNa_) f.resize(orizniNa_);
    return f;
  }

  // Writes the file; false when it cannot be written.
  bool Zapis(const std::string& cesta) const { return ZapisBajty(cesta, Sestav()); }

  static bool ZapisBajty(const std::string& cesta, const std::vector<uint8_t>& b) {
    const int fd = ::open(cesta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t hotovo = 0;
    while (hotovo < b.size()) {
      const ssize_t n = ::write(fd, b.data() + hotovo, b.size() - hotovo);
      if (n <= 0) {
        ::close(fd);
        return false;
      }
      hotovo += static_cast<size_t>(n);
    }
    return ::close(fd) == 0;
  }

 private:
  std::vector<std::string> karty_;
  std::vector<uint8_t> data_;
  bool end_ = true;
  bool vyplnHlavicky_ = true;
  bool vyplnDat_ = true;
  size_t uber_ = 0;
  size_t orizniNa_ = SIZE_MAX;
};

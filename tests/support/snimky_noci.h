// Frames of a night for the culling tests: a flat sky with a few bright stars (fewer than half
// the pixels, so the median is the sky), written as FITS in one of the ways cameras store it.
#pragma once

#include <cstdint>
#include <vector>

#include "support/fits_writer.h"

enum class TUlozeni { U16, S16, F32 };  // BITPIX 16 with BZERO 32768, BITPIX 16 with BZERO 0, BITPIX -32

inline std::vector<double> HvezdnePole(double pozadi, uint32_t sirka, uint32_t vyska) {
  std::vector<double> v(static_cast<size_t>(sirka) * vyska, pozadi);
  const size_t hvezd = v.size() / 50 + 1;
  for (size_t i = 0; i < hvezd; ++i) v[(i * 97 + 13) % v.size()] = pozadi + 3000 + 100 * static_cast<double>(i % 30);
  return v;
}

inline TFitsPisar FitsSnimek(TUlozeni u, uint32_t sirka, uint32_t vyska, const std::vector<double>& v) {
  TFitsPisar p = TFitsPisar::Obraz(u == TUlozeni::F32 ? -32 : 16, sirka, vyska);
  if (u != TUlozeni::F32) p.Karta("BZERO", u == TUlozeni::U16 ? "32768" : "0");
  for (double x : v) {
    if (u == TUlozeni::U16) p.Vzorek(static_cast<int16_t>(x - 32768));
    if (u == TUlozeni::S16) p.Vzorek(static_cast<int16_t>(x));
    if (u == TUlozeni::F32) p.Vzorek(static_cast<float>(x));
  }
  return p;
}

// A FITS image of unsigned 64-bit integers (BITPIX 64, BZERO 2^63): a kind without statistics.
inline TFitsPisar FitsBezStatistiky() {
  TFitsPisar p = TFitsPisar::Obraz(64, 2, 2);
  p.Karta("BZERO", "9223372036854775808");
  p.Data(std::vector<int64_t>{1, 2, 3, 4});
  return p;
}

// The build date: year, month, day.
#pragma once

#include <string_view>

struct TDatumSestaveni {
  int Rok;
  int Mesic;
  int Den;
};

// From the compiler's "Mmm dd yyyy".
constexpr TDatumSestaveni DatumZTextu(std::string_view t) {
  constexpr std::string_view Mesice = "JanFebMarAprMayJunJulAugSepOctNovDec";
  int mesic = 0;
  for (int i = 0; i < 12; ++i)
    if (Mesice.substr(static_cast<size_t>(i) * 3, 3) == t.substr(0, 3)) mesic = i + 1;
  auto cislice = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
  const int den = cislice(t[4]) * 10 + cislice(t[5]);
  const int rok = cislice(t[7]) * 1000 + cislice(t[8]) * 100 + cislice(t[9]) * 10 + cislice(t[10]);
  return {rok, mesic, den};
}

// The date this program was built (one translation unit holds it).
TDatumSestaveni DatumSestaveni();
static_assert(DatumZTextu("Mar  5 2031").Rok == 2031 && DatumZTextu("Mar  5 2031").Mesic == 3 &&
              DatumZTextu("Mar  5 2031").Den == 5);

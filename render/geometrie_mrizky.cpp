/*
 * Places thumbnails in a grid and fits a picture into one. RozlozeniMrizky derives the cell size,
 * the column count and the total height, and PolohaNahledu uses that layout to turn a list
 * position into a corner. KresbaNahledu scales one picture into a thumbnail on its own.
 */
#include "render/geometrie_mrizky.h"

#include <algorithm>

TRozlozeniMrizky RozlozeniMrizky(int32_t sirkaOblasti, int32_t rozmerNahledu, size_t souboru) {
  TRozlozeniMrizky r;
  r.Rozmer = std::max(1, rozmerNahledu);
  r.Bunka = r.Rozmer + 20;
  r.Sloupcu = std::max(1, sirkaOblasti / r.Bunka);
  // The row count rounds up: 7 files in 3 columns give 3 rows.
  const int64_t radku = static_cast<int64_t>((souboru + size_t(r.Sloupcu) - 1) / size_t(r.Sloupcu));
  r.CelkovaVyska = radku * r.Bunka;
  return r;
}

TPolohaNahledu PolohaNahledu(const TRozlozeniMrizky& r, size_t pozice) {
  TPolohaNahledu p;
  p.Left = static_cast<int32_t>(pozice % size_t(r.Sloupcu)) * r.Bunka + 10;
  p.Horni = static_cast<int64_t>(pozice / size_t(r.Sloupcu)) * r.Bunka + 10;
  return p;
}

namespace {
// One side of the rectangle: c - d div 2 + 4 .. c + d div 2 - 4, or the drawn size itself
// around the middle when the margins would leave nothing.
void Strana(int32_t c, int32_t d, int32_t& od, int32_t& po) {
  // With c = 75, d = 142 gives 8 .. 142. d = 6 gives 76 .. 74, so the fallback takes 72 .. 78.
  od = c - d / 2 + 4;
  po = c + d / 2 - 4;
  if (po <= od) {
    od = c - d / 2;
    po = od + d;
  }
}
}  // namespace

TKresbaNahledu KresbaNahledu(int32_t bw, int32_t bh, int32_t rozmer) {
  TKresbaNahledu k;
  const int32_t c = rozmer / 2;
  k.Left = k.Right = c;
  k.Top = k.Bottom = c;
  if (bw <= 0 || bh <= 0) return k;
  // For example, 400 x 200 into 150 gives m = 142, so the drawn size is 142 x trunc(142 x 0.5) =
  // 142 x 71.
  const int32_t m = rozmer - 8;
  if (bw < bh) {
    if (bh < m) {
      k.Sirka = bw;
      k.Vyska = bh;
    } else {
      k.Vyska = m;
      k.Sirka = static_cast<int32_t>(float(m) * (float(bw) / float(bh)));
    }
  } else {
    if (bw < m) {
      k.Sirka = bw;
      k.Vyska = bh;
    } else {
      k.Sirka = m;
      k.Vyska = static_cast<int32_t>(float(m) * (float(bh) / float(bw)));
    }
  }
  if (k.Sirka <= 0 || k.Vyska <= 0) {
    k.Sirka = std::max(k.Sirka, 0);
    k.Vyska = std::max(k.Vyska, 0);
    return k;  // nothing to draw
  }
  Strana(c, k.Sirka, k.Left, k.Right);
  Strana(c, k.Vyska, k.Top, k.Bottom);
  // For 400 wide drawn at 142, 1 / 0.355 = 2.8, so Faktor is 2.
  const float f = 1.0f / (float(k.Sirka) / float(bw));
  k.Faktor = static_cast<uint8_t>(std::clamp(static_cast<int32_t>(f), 1, 255));
  return k;
}

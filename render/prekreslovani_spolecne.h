// What the two downscaling redraw pools share: clipping a job to the bitmaps and splitting the
// target rows over the workers of a pool.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/definice.h"
#include "common/fond_vlaken.h"

namespace prekreslovani {

// Padding pixels after a row of w pixels: rows are padded to a multiple of 4.
constexpr int32_t Doplnek(int32_t w) { return w % 4 != 0 ? 4 - w % 4 : 0; }

// Rows of a bitmap that its pixel store really holds (0 for an inconsistent bitmap).
inline int32_t PlatneRadky(const TBitmapa32& b) {
  if (b.Sirka <= 0 || b.Vyska <= 0 || b.PixeluNaRadek < b.Sirka) return 0;
  const size_t radku = b.Pixely.size() / static_cast<size_t>(b.PixeluNaRadek);
  return static_cast<int32_t>(std::min<size_t>(radku, static_cast<size_t>(b.Vyska)));
}

// One downscaling job in its final form: target rows of sirkaCile pixels, krokCile pixels
// apart; source rows krokZdroje pixels apart, of which sirkaZdroje pixels are used.
struct TZakazka {
  uint32_t* cil;
  int64_t krokCile;
  const uint32_t* zdroj;
  int64_t krokZdroje;
  int32_t radky;
  int32_t sirkaCile;
  uint8_t faktor;
  int32_t sirkaZdroje;
};

// Clips a bitmap job so that nothing outside either bitmap is touched. radky == 0 when there
// is nothing to do.
inline TZakazka ZakazkaZBitmap(TBitmapa32& cil, const TBitmapa32& zdroj, uint8_t faktor) {
  const int32_t f = faktor ? faktor : 1;
  TZakazka z{cil.Pixely.data(), cil.PixeluNaRadek, zdroj.Pixely.data(), zdroj.PixeluNaRadek,
             0, 0, static_cast<uint8_t>(f), zdroj.Sirka};
  const int32_t radkyCile = PlatneRadky(cil);
  const int32_t radkyZdroje = PlatneRadky(zdroj);
  if (radkyCile == 0 || radkyZdroje == 0) return z;
  z.radky = std::min(radkyCile, radkyZdroje / f);
  z.sirkaCile = std::min(cil.Sirka, zdroj.Sirka / f);
  if (z.sirkaCile == 0) z.radky = 0;
  return z;
}

// The pointer form of the callers: rows padded to a multiple of 4 pixels.
inline TZakazka ZakazkaZUkazatelu(uint32_t* cil, const uint32_t* zdroj, int32_t radky,
                                  int32_t sirkaCile, uint8_t faktor, int32_t sirkaZdroje) {
  TZakazka z{cil, static_cast<int64_t>(sirkaCile) + Doplnek(sirkaCile), zdroj,
             static_cast<int64_t>(sirkaZdroje) + Doplnek(sirkaZdroje), radky, sirkaCile,
             static_cast<uint8_t>(faktor ? faktor : 1), sirkaZdroje};
  if (!cil || !zdroj || radky <= 0 || sirkaCile <= 0 || sirkaZdroje <= 0) z.radky = 0;
  // A row never reads past the source row, whatever the caller passed.
  else z.sirkaCile = std::min(sirkaCile, sirkaZdroje / z.faktor);
  if (z.sirkaCile <= 0) z.radky = 0;
  return z;
}

// Fills one job per worker: worker i gets radky / N target rows, the last one the rest, and
// runs them on the pool. pripravUlohu(uloha, i) adds what a job kind needs besides.
template <class TUloha, class FPriprav>
void Spust(TFondVlaken& fond, const TZakazka& z, FPriprav&& pripravUlohu) {
  if (z.radky <= 0 || z.sirkaCile <= 0) return;
  const unsigned n = fond.Pocet();
  std::vector<TUloha> ulohy(n);
  const TRozdeleni rozdeleni{static_cast<uint64_t>(z.radky), n};
  for (unsigned i = 0; i < n; ++i) {
    TUloha& u = ulohy[i];
    const int64_t prvni = static_cast<int64_t>(rozdeleni.Od(i));
    u.ZbyvaRadku = static_cast<int32_t>(rozdeleni.Od(i + 1) - rozdeleni.Od(i));
    u.SirkaCile = z.sirkaCile;
    u.SirkaZdroje = z.sirkaZdroje;
    u.DoplnekCile = static_cast<int32_t>(z.krokCile - z.sirkaCile);
    u.DoplnekZdroje = static_cast<int32_t>(z.krokZdroje - z.sirkaZdroje);
    u.Faktor = z.faktor;
    u.Cil = z.cil + prvni * z.krokCile;
    u.Zdroj = z.zdroj + prvni * z.faktor * z.krokZdroje;
    pripravUlohu(u, i);
  }
  fond.Spust([&ulohy](unsigned i) { ulohy[i].Proved(); });
}

}  // namespace prekreslovani

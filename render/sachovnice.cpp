#include "render/sachovnice.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t Cerna = 0xFF000000u;

void VyplnCerne(TBitmapa32& c) { std::fill(c.Pixely.begin(), c.Pixely.end(), Cerna); }

// The source pixel of target pixel i of n when s source pixels are stretched over n targets.
int64_t ZdrojovyIndex(int64_t i, int64_t s, int64_t n) { return i * s / n; }

}  // namespace

void KopirujObdelnik(const TBitmapa32& z, const TRect& zdroj, TBitmapa32& c, int32_t x, int32_t y) {
  int64_t zl = zdroj.Levy, zt = zdroj.Horni, zr = zdroj.Pravy, zb = zdroj.Dolni;
  int64_t cx = x, cy = y;
  // Clip against the source bitmap, moving the target with the source's near edges.
  if (zl < 0) {
    cx -= zl;
    zl = 0;
  }
  if (zt < 0) {
    cy -= zt;
    zt = 0;
  }
  zr = std::min<int64_t>(zr, z.Sirka);
  zb = std::min<int64_t>(zb, z.Vyska);
  // Then against the target bitmap.
  if (cx < 0) {
    zl -= cx;
    cx = 0;
  }
  if (cy < 0) {
    zt -= cy;
    cy = 0;
  }
  zr = std::min<int64_t>(zr, zl + (c.Sirka - cx));
  zb = std::min<int64_t>(zb, zt + (c.Vyska - cy));
  if (zr <= zl || zb <= zt) return;
  const size_t bajtu = static_cast<size_t>(zr - zl) * sizeof(uint32_t);
  for (int64_t r = zt; r < zb; ++r)
    std::memcpy(c.Radek(static_cast<int32_t>(cy + r - zt)) + cx, z.Radek(static_cast<int32_t>(r)) + zl, bajtu);
}

void VykresliSachovnici(const TBitmapa32& obraz, TBitmapa32& c) {
  VyplnCerne(c);
  for (const TDlazdice& d : DlazdiceSachovnice(obraz.Sirka, obraz.Vyska, c.Sirka, c.Vyska))
    KopirujObdelnik(obraz, d.Zdroj, c, d.Cil.Levy, d.Cil.Horni);
}

void VykresliLupu(const TBitmapa32& obraz, const TRect& zdroj, TBitmapa32& c) {
  VyplnCerne(c);
  const int64_t tw = int64_t{c.Sirka} - 2, th = int64_t{c.Vyska} - 2;
  const int64_t sw = zdroj.Sirka(), sh = zdroj.Vyska();
  if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0) return;
  // Source column of every target column. The mapping rises, so the columns inside the bitmap
  // are one run [od, po).
  std::vector<int32_t> sloupce(static_cast<size_t>(tw));
  int64_t od = tw, po = 0;
  for (int64_t i = 0; i < tw; ++i) {
    const int64_t s = zdroj.Levy + ZdrojovyIndex(i, sw, tw);
    if (s < 0 || s >= obraz.Sirka) continue;
    sloupce[static_cast<size_t>(i)] = static_cast<int32_t>(s);
    od = std::min(od, i);
    po = i + 1;
  }
  if (od >= po) return;
  int64_t predchozi = -1;  // source row of the target row above
  for (int64_t j = 0; j < th; ++j) {
    const int64_t r = zdroj.Horni + ZdrojovyIndex(j, sh, th);
    if (r < 0 || r >= obraz.Vyska) continue;
    uint32_t* d = c.Radek(static_cast<int32_t>(j + 1)) + 1;
    if (r == predchozi) {
      // A magnified row repeats the one above it.
      std::memcpy(d + od, c.Radek(static_cast<int32_t>(j)) + 1 + od, static_cast<size_t>(po - od) * 4);
      continue;
    }
    const uint32_t* z = obraz.Radek(static_cast<int32_t>(r));
    for (int64_t i = od; i < po; ++i) d[i] = z[sloupce[static_cast<size_t>(i)]];
    predchozi = r;
  }
}

std::optional<TBodObrazu> BodLupy(const TRect& zdroj, int32_t pw, int32_t ph, int32_t x, int32_t y) {
  const int64_t tw = int64_t{pw} - 2, th = int64_t{ph} - 2;
  const int64_t sw = zdroj.Sirka(), sh = zdroj.Vyska();
  if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0) return std::nullopt;
  if (x < 1 || y < 1 || x > tw || y > th) return std::nullopt;
  // The same stretch as the picture: whole target pixels map onto the source pixel they show.
  return TBodObrazu{static_cast<float>(zdroj.Levy + static_cast<double>(x - 1) * sw / tw),
                    static_cast<float>(zdroj.Horni + static_cast<double>(y - 1) * sh / th)};
}

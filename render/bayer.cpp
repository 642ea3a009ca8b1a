#include "render/bayer.h"

#include <cstring>

namespace {
// Colour of a pixel in the mosaic; a green pixel is told by the colour its row shares with it.
enum TBarvaPixelu { bpR, bpGvR, bpGvB, bpB };

// h, s, d: the value of the pixel above, the pixel itself and the pixel below; index -1 and +1
// are the left and right neighbours (zero padding outside the image).
template <TBarvaPixelu B>
inline void Pixel(const uint8_t* h, const uint8_t* s, const uint8_t* d, uint8_t* o) {
  const unsigned kriz = (unsigned(h[0]) + s[-1] + s[1] + d[0]) >> 2;
  const unsigned diag = (unsigned(h[-1]) + h[1] + d[-1] + d[1]) >> 2;
  const unsigned vodor = (unsigned(s[-1]) + s[1]) >> 1;
  const unsigned svisle = (unsigned(h[0]) + d[0]) >> 1;
  if constexpr (B == bpR) {
    o[0] = s[0], o[1] = uint8_t(kriz), o[2] = uint8_t(diag);
  } else if constexpr (B == bpB) {
    o[0] = uint8_t(diag), o[1] = uint8_t(kriz), o[2] = s[0];
  } else if constexpr (B == bpGvR) {
    o[0] = uint8_t(vodor), o[1] = s[0], o[2] = uint8_t(svisle);
  } else {
    o[0] = uint8_t(svisle), o[1] = s[0], o[2] = uint8_t(vodor);
  }
}

// One row: pixels in pairs (even column E, odd column O); an odd last column alone as E.
template <TBarvaPixelu E, TBarvaPixelu O>
void RadekVzoru(const uint8_t* h, const uint8_t* s, const uint8_t* d, uint32_t w, uint8_t* o) {
  uint32_t x = 0;
  for (; x + 1 < w; x += 2, o += 6) {
    Pixel<E>(h + x, s + x, d + x, o);
    Pixel<O>(h + x + 1, s + x + 1, d + x + 1, o + 3);
  }
  if (x < w) Pixel<E>(h + x, s + x, d + x, o);
}

void Demosaikuj(uint32_t kod, uint32_t sirka, uint32_t radku, uint32_t vyska, uint64_t prvniPrvek,
                uint8_t bajtu, const uint8_t* zdroj, uint8_t* cil) {
  if (sirka == 0 || radku == 0 || bajtu == 0) return;
  const uint64_t y0 = prvniPrvek / sirka;
  if (y0 >= vyska) return;
  const uint64_t konec = y0 + radku < vyska ? y0 + radku : vyska;
  TDebayerRadku d;
  if (!d.Zacni(kod, sirka, vyska, bajtu, zdroj - prvniPrvek * bajtu)) return;
  for (uint64_t y = y0; y < konec; ++y, cil += 3 * size_t(sirka)) d.Radek(uint32_t(y), cil);
}
}  // namespace

bool TDebayerRadku::Zacni(uint32_t kod, uint32_t sirka, uint32_t vyska, uint8_t bajtuNaVzorek,
                          const uint8_t* obraz) {
  switch (kod) {
    case kbRGGB: sudy_ = RadekVzoru<bpR, bpGvR>, lichy_ = RadekVzoru<bpGvB, bpB>; break;
    case kbGRBG: sudy_ = RadekVzoru<bpGvR, bpR>, lichy_ = RadekVzoru<bpB, bpGvB>; break;
    case kbGBRG: sudy_ = RadekVzoru<bpGvB, bpB>, lichy_ = RadekVzoru<bpR, bpGvR>; break;
    case kbBGGR: sudy_ = RadekVzoru<bpB, bpGvB>, lichy_ = RadekVzoru<bpGvR, bpR>; break;
    default: return false;
  }
  if (bajtuNaVzorek == 0) return false;
  sirka_ = sirka;
  vyska_ = vyska;
  bajtu_ = bajtuNaVzorek;
  obraz_ = obraz;
  radky_.assign(4 * (size_t(sirka) + 2), 0);
  radekVSlotu_[0] = radekVSlotu_[1] = radekVSlotu_[2] = -1;
  return true;
}

const uint8_t* TDebayerRadku::Hodnoty(int64_t y) {
  const size_t delka = size_t(sirka_) + 2;
  if (y < 0 || y >= int64_t(vyska_)) return radky_.data() + 3 * delka + 1;  // the zero row
  const size_t slot = size_t(y % 3);
  uint8_t* r = radky_.data() + slot * delka + 1;
  if (radekVSlotu_[slot] != y) {
    const uint8_t* z = obraz_ + size_t(y) * sirka_ * bajtu_;
    if (bajtu_ == 1) {
      std::memcpy(r, z, sirka_);
    } else {
      const uint8_t* b = z + (bajtu_ - 1);
      for (uint32_t x = 0; x < sirka_; ++x) r[x] = b[size_t(x) * bajtu_];
    }
    radekVSlotu_[slot] = y;
  }
  return r;
}

void TDebayerRadku::Radek(uint32_t y, uint8_t* cil) {
  const uint8_t* h = Hodnoty(int64_t(y) - 1);
  const uint8_t* s = Hodnoty(y);
  const uint8_t* d = Hodnoty(int64_t(y) + 1);
  ((y & 1) ? lichy_ : sudy_)(h, s, d, sirka_, cil);
}

void DebayerRGGB(uint32_t sirka, uint32_t radku, uint32_t vyska, uint64_t prvniPrvek, uint8_t bajtuNaVzorek,
                 const uint8_t* zdroj, uint8_t* cil) {
  Demosaikuj(kbRGGB, sirka, radku, vyska, prvniPrvek, bajtuNaVzorek, zdroj, cil);
}
void DebayerGRBG(uint32_t sirka, uint32_t radku, uint32_t vyska, uint64_t prvniPrvek, uint8_t bajtuNaVzorek,
                 const uint8_t* zdroj, uint8_t* cil) {
  Demosaikuj(kbGRBG, sirka, radku, vyska, prvniPrvek, bajtuNaVzorek, zdroj, cil);
}
void DebayerGBRG(uint32_t sirka, uint32_t radku, uint32_t vyska, uint64_t prvniPrvek, uint8_t bajtuNaVzorek,
                 const uint8_t* zdroj, uint8_t* cil) {
  Demosaikuj(kbGBRG, sirka, radku, vyska, prvniPrvek, bajtuNaVzorek, zdroj, cil);
}
void DebayerBGGR(uint32_t sirka, uint32_t radku, uint32_t vyska, uint64_t prvniPrvek, uint8_t bajtuNaVzorek,
                 const uint8_t* zdroj, uint8_t* cil) {
  Demosaikuj(kbBGGR, sirka, radku, vyska, prvniPrvek, bajtuNaVzorek, zdroj, cil);
}

#include "render/bayer.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// Colour of a pixel in the mosaic; a green pixel is told by the colour its row shares with it.
enum TBarvaPixelu { bpR, bpGvR, bpGvB, bpB };

// h, s, d: the value of the pixel above, the pixel itself and the pixel below; index -1 and +1
// are the left and right neighbours (zero padding outside the image).
template <TBarvaPixelu B>
inline void Pixel(const uint8_t* h, const uint8_t* s, const uint8_t* d, uint8_t* r, uint8_t* g, uint8_t* b) {
  const unsigned kriz = (unsigned(h[0]) + s[-1] + s[1] + d[0]) >> 2;
  const unsigned diag = (unsigned(h[-1]) + h[1] + d[-1] + d[1]) >> 2;
  const unsigned vodor = (unsigned(s[-1]) + s[1]) >> 1;
  const unsigned svisle = (unsigned(h[0]) + d[0]) >> 1;
  if constexpr (B == bpR) {
    *r = s[0], *g = uint8_t(kriz), *b = uint8_t(diag);
  } else if constexpr (B == bpB) {
    *r = uint8_t(diag), *g = uint8_t(kriz), *b = s[0];
  } else if constexpr (B == bpGvR) {
    *r = uint8_t(vodor), *g = s[0], *b = uint8_t(svisle);
  } else {
    *r = uint8_t(svisle), *g = s[0], *b = uint8_t(vodor);
  }
}

#ifdef __SSE2__
// The three channel values of colour B from the four averages and the own value (16 lanes).
template <TBarvaPixelu B>
inline void Kanaly(__m128i kriz, __m128i diag, __m128i vodor, __m128i svisle, __m128i vlastni, __m128i& r,
                   __m128i& g, __m128i& b) {
  if constexpr (B == bpR) {
    r = vlastni, g = kriz, b = diag;
  } else if constexpr (B == bpB) {
    r = diag, g = kriz, b = vlastni;
  } else if constexpr (B == bpGvR) {
    r = vodor, g = vlastni, b = svisle;
  } else {
    r = svisle, g = vlastni, b = vodor;
  }
}

inline __m128i Nacti(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
#endif

// Columns [0, w) of a row, from value rows h, s, d offset to the first column (an even one),
// into planes r, g, b: even columns have colour E, odd columns colour O; an odd last column is
// an even column with a right neighbour of 0.
template <TBarvaPixelu E, TBarvaPixelu O>
void RadekVzoru(const uint8_t* h, const uint8_t* s, const uint8_t* d, uint32_t w, uint8_t* r, uint8_t* g,
                uint8_t* b) {
  uint32_t x = 0;
#ifdef __SSE2__
  // 16 columns at a time; all sums fit 16 bits (at most 4 x 255).
  const __m128i nula = _mm_setzero_si128();
  const __m128i sude = _mm_set1_epi16(0x00FF);  // byte lanes of the even columns
  for (; x + 16 <= w; x += 16) {
    const __m128i hl = Nacti(h + x - 1), hc = Nacti(h + x), hr = Nacti(h + x + 1);
    const __m128i sl = Nacti(s + x - 1), sc = Nacti(s + x), sr = Nacti(s + x + 1);
    const __m128i dl = Nacti(d + x - 1), dc = Nacti(d + x), dr = Nacti(d + x + 1);
    __m128i prumery[4][2];
    for (int pul = 0; pul < 2; ++pul) {
      auto roz = [&](__m128i v) { return pul ? _mm_unpackhi_epi8(v, nula) : _mm_unpacklo_epi8(v, nula); };
      const __m128i svis = _mm_add_epi16(roz(hc), roz(dc));
      const __m128i vod = _mm_add_epi16(roz(sl), roz(sr));
      const __m128i dia = _mm_add_epi16(_mm_add_epi16(roz(hl), roz(hr)), _mm_add_epi16(roz(dl), roz(dr)));
      prumery[0][pul] = _mm_srli_epi16(_mm_add_epi16(svis, vod), 2);
      prumery[1][pul] = _mm_srli_epi16(dia, 2);
      prumery[2][pul] = _mm_srli_epi16(vod, 1);
      prumery[3][pul] = _mm_srli_epi16(svis, 1);
    }
    const __m128i kriz = _mm_packus_epi16(prumery[0][0], prumery[0][1]);
    const __m128i diag = _mm_packus_epi16(prumery[1][0], prumery[1][1]);
    const __m128i vodor = _mm_packus_epi16(prumery[2][0], prumery[2][1]);
    const __m128i svisle = _mm_packus_epi16(prumery[3][0], prumery[3][1]);
    __m128i er, eg, eb, or_, og, ob;
    Kanaly<E>(kriz, diag, vodor, svisle, sc, er, eg, eb);
    Kanaly<O>(kriz, diag, vodor, svisle, sc, or_, og, ob);
    auto spoj = [&](__m128i e, __m128i o) { return _mm_or_si128(_mm_and_si128(sude, e), _mm_andnot_si128(sude, o)); };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r + x), spoj(er, or_));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g + x), spoj(eg, og));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + x), spoj(eb, ob));
  }
#endif
  // The rest a pair of columns at a time: the colour follows from the position in the pair.
  for (; x + 2 <= w; x += 2) {
    Pixel<E>(h + x, s + x, d + x, r + x, g + x, b + x);
    Pixel<O>(h + x + 1, s + x + 1, d + x + 1, r + x + 1, g + x + 1, b + x + 1);
  }
  if (x < w) Pixel<E>(h + x, s + x, d + x, r + x, g + x, b + x);
}


constexpr uint64_t Jednicky = 0x0101010101010101ull;

// Maps w demosaiced pixels (planes r, g, b) to their words without counting.
void MapujBezPocitani(const uint8_t* __restrict r, const uint8_t* __restrict g, const uint8_t* __restrict b,
                      uint64_t w, const uint32_t* __restrict tab, uint32_t* __restrict o) {
  for (uint64_t x = 0; x < w; ++x) o[x] = tab[r[x]] | tab[256 + g[x]] | tab[512 + b[x]];
}

// Maps w demosaiced pixels (planes r, g, b; the first column a multiple of 8) to their words
// and counts their values, eight columns per bank.
void Mapuj(const uint8_t* __restrict r, const uint8_t* __restrict g, const uint8_t* __restrict b, uint64_t w,
           const uint32_t* __restrict tab, uint32_t* __restrict pocty, uint32_t* __restrict o) {
  const uint32_t* __restrict tr = tab;
  const uint32_t* __restrict tg = tab + 256;
  const uint32_t* __restrict tb = tab + 512;
  uint32_t(*__restrict banky)[3][256] = reinterpret_cast<uint32_t(*)[3][256]>(pocty);
  uint64_t x = 0;
  for (; x + BankyBayer <= w; x += BankyBayer) {
    // Eight pixels per plane in one load; byte k is column x + k (little-endian).
    uint64_t cr, cg, cb;
    std::memcpy(&cr, r + x, 8);
    std::memcpy(&cg, g + x, 8);
    std::memcpy(&cb, b + x, 8);
    // Smooth backgrounds often give eight equal values in every plane: one pixel, eight times.
    if (cr == (cr & 255) * Jednicky && cg == (cg & 255) * Jednicky && cb == (cb & 255) * Jednicky) {
      const uint32_t vr = uint32_t(cr & 255), vg = uint32_t(cg & 255), vb = uint32_t(cb & 255);
      const uint32_t px = tr[vr] | tg[vg] | tb[vb];
      for (int k = 0; k < BankyBayer; ++k) o[x + k] = px;
      banky[0][0][vr] += BankyBayer;
      banky[0][1][vg] += BankyBayer;
      banky[0][2][vb] += BankyBayer;
      continue;
    }
#pragma GCC unroll 8
    for (int k = 0; k < BankyBayer; ++k) {
      const uint32_t vr = (cr >> (8 * k)) & 255, vg = (cg >> (8 * k)) & 255, vb = (cb >> (8 * k)) & 255;
      o[x + k] = tr[vr] | tg[vg] | tb[vb];
      ++banky[k][0][vr];
      ++banky[k][1][vg];
      ++banky[k][2][vb];
    }
  }
  for (; x < w; ++x) {
    o[x] = tr[r[x]] | tg[g[x]] | tb[b[x]];
    ++pocty[r[x]];
    ++pocty[256 + g[x]];
    ++pocty[512 + b[x]];
  }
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
  roviny_.resize(3 * size_t(sirka));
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
    } else if (bajtu_ == 2) {
      uint32_t x = 0;
#ifdef __SSE2__
      for (; x + 16 <= sirka_; x += 16) {
        const __m128i a = _mm_srli_epi16(Nacti(z + 2 * x), 8), b = _mm_srli_epi16(Nacti(z + 2 * x + 16), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r + x), _mm_packus_epi16(a, b));
      }
#endif
      for (; x < sirka_; ++x) r[x] = z[2 * x + 1];
    } else {
      const uint8_t* b = z + (bajtu_ - 1);
      for (uint32_t x = 0; x < sirka_; ++x) r[x] = b[size_t(x) * bajtu_];
    }
    radekVSlotu_[slot] = y;
  }
  return r;
}

void TDebayerRadku::Radek(uint32_t y, const uint32_t* tabulka, uint32_t* pocty, uint32_t* o) {
  const uint8_t* h = Hodnoty(int64_t(y) - 1);
  const uint8_t* s = Hodnoty(y);
  const uint8_t* d = Hodnoty(int64_t(y) + 1);
  uint8_t* r = roviny_.data();
  ((y & 1) ? lichy_ : sudy_)(h, s, d, sirka_, r, r + sirka_, r + 2 * size_t(sirka_));
  if (pocty)
    Mapuj(r, r + sirka_, r + 2 * size_t(sirka_), sirka_, tabulka, pocty, o);
  else
    MapujBezPocitani(r, r + sirka_, r + 2 * size_t(sirka_), sirka_, tabulka, o);
}

#include "render/bayer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/instrukce.h"

#ifdef KELVORA_SIMD_X86
#define BAYER_AVX512 1
#define BAYER_AVX2 1
#include <immintrin.h>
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

#ifdef KELVORA_SIMD_X86
// A channel's values are counted a vector block at a time in byte counters, one vector per value
// of a window of OknoHodnot values; the values outside it are counted one by one. A block with
// most of its values outside moves the window to the values of the next block; after two windows
// in a row that hold not even their first block, the next 16 blocks go without one.
constexpr uint32_t OknoHodnot = 4;

// The window's first value for blocks around value v.
inline uint32_t ZakladOkna(uint32_t v) { return std::min(v > 1 ? v - 1 : 0u, 256 - OknoHodnot); }

// Counts n values one by one, eight neighbouring values into eight banks.
inline void PocitejPoJedne(const uint8_t* __restrict v, size_t n, uint32_t* __restrict p) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t osm;
    std::memcpy(&osm, v + i, 8);
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) ++p[size_t(k) * VelikostBankyBayer + ((osm >> (8 * k)) & 255)];
  }
  for (; i < n; ++i) ++p[v[i]];
}
#endif

}  // namespace

#ifdef BAYER_AVX512
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt,bmi")
namespace {
using V = __m512i;

// The value of each word's even column (low byte) or odd column (high byte).
template <bool Lichy>
inline V Sloupce(V v) {
  if constexpr (Lichy)
    return _mm512_srli_epi16(v, 8);
  else
    return _mm512_and_si512(v, _mm512_set1_epi16(0x00FF));
}

// The channels of colour B at the even or odd columns of 64 columns, from the value rows h, s,
// d loaded at offsets -1, 0 and +1: word lanes holding the value in their low byte.
template <TBarvaPixelu B, bool Lichy>
inline void Kanaly512(const V (&h)[3], const V (&s)[3], const V (&d)[3], V& r, V& g, V& b) {
  const V vlastni = Sloupce<Lichy>(s[1]);
  const V svis = _mm512_add_epi16(Sloupce<Lichy>(h[1]), Sloupce<Lichy>(d[1]));
  const V vod = _mm512_add_epi16(Sloupce<Lichy>(s[0]), Sloupce<Lichy>(s[2]));
  if constexpr (B == bpR || B == bpB) {
    const V kriz = _mm512_srli_epi16(_mm512_add_epi16(svis, vod), 2);
    const V diag = _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(Sloupce<Lichy>(h[0]), Sloupce<Lichy>(h[2])),
                                                      _mm512_add_epi16(Sloupce<Lichy>(d[0]), Sloupce<Lichy>(d[2]))),
                                     2);
    g = kriz;
    if constexpr (B == bpR)
      r = vlastni, b = diag;
    else
      r = diag, b = vlastni;
  } else {
    const V vodor = _mm512_srli_epi16(vod, 1), svisle = _mm512_srli_epi16(svis, 1);
    g = vlastni;
    if constexpr (B == bpGvR)
      r = vodor, b = svisle;
    else
      r = svisle, b = vodor;
  }
}

// The levels of 64 values through the 256 entries of t.
inline V Urovne512(V c, const V (&t)[4]) {
  const V nizke = _mm512_permutex2var_epi8(t[0], c, t[1]);
  const V vysoke = _mm512_permutex2var_epi8(t[2], c, t[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(c), nizke, vysoke);
}

// Byte orders that put 64 pixels' blue-green and red-alpha byte pairs where the word unpacks
// within 128-bit lanes make pixels 0..15, 16..31 (half 0) and 32..47, 48..63 (half 1).
struct TPoradiPixelu {
  alignas(64) uint8_t modraZelena[2][64];
  alignas(64) uint8_t cervenaAlfa[2][64];
};
constexpr TPoradiPixelu PoradiPixelu() {
  TPoradiPixelu p{};
  for (int q = 0; q < 2; ++q)
    for (int w = 0; w < 32; ++w) {
      // word w of 128-bit lane w / 8 goes to the low (w % 8 < 4) or high unpack
      const int pixel = 32 * q + 16 * ((w >> 2) & 1) + 4 * (w >> 3) + (w & 3);
      p.modraZelena[q][2 * w] = uint8_t(pixel);
      p.modraZelena[q][2 * w + 1] = uint8_t(64 + pixel);
      p.cervenaAlfa[q][2 * w] = uint8_t(pixel);
      p.cervenaAlfa[q][2 * w + 1] = 64;
    }
  return p;
}
constexpr TPoradiPixelu poradiPixelu = PoradiPixelu();

// Writes the words of n <= 64 pixels from their red, green and blue levels.
template <bool Cely>
inline void Pixely512(V r, V g, V b, uint32_t* o, uint32_t n) {
  const V alfa = _mm512_set1_epi8(-1);
  for (int q = 0; q < 2; ++q) {
    const V mz = _mm512_permutex2var_epi8(b, _mm512_load_si512(poradiPixelu.modraZelena[q]), g);
    const V ca = _mm512_permutex2var_epi8(r, _mm512_load_si512(poradiPixelu.cervenaAlfa[q]), alfa);
    const V pul[2] = {_mm512_unpacklo_epi16(mz, ca), _mm512_unpackhi_epi16(mz, ca)};
    for (int k = 0; k < 2; ++k) {
      uint32_t* c = o + 32 * q + 16 * k;
      if constexpr (Cely) {
        _mm512_storeu_si512(c, pul[k]);
      } else {
        const int od = 32 * q + 16 * k;
        if (int(n) > od) _mm512_mask_storeu_epi32(c, __mmask16(n - od >= 16 ? 0xFFFF : (1u << (n - od)) - 1), pul[k]);
      }
    }
  }
}

// Counts of the window starting at value `zaklad` added to the counts p.
inline void Prelij512(const V (&citace)[OknoHodnot], uint32_t zaklad, uint32_t* p) {
  alignas(64) uint64_t soucty[8];
  for (uint32_t j = 0; j < OknoHodnot; ++j) {
    _mm512_store_si512(soucty, _mm512_sad_epu8(citace[j], _mm512_setzero_si512()));
    uint64_t n = 0;
    for (uint64_t s : soucty) n += s;
    p[zaklad + j] += uint32_t(n);
  }
}

// Counts the w values of one channel's plane into its counts in the banks (bank k at
// p + k * VelikostBankyBayer); `odlehle` holds w + 64 bytes.
void PocitejRovinu512(const uint8_t* hodnoty, uint32_t w, uint8_t* odlehle, uint32_t* p) {
  const V jedna = _mm512_set1_epi8(1);
  const uint32_t cele = w & ~63u;
  size_t n = 0;
  uint32_t x = 0;
  bool selhalo = false;  // the last window held not even its first block
  while (x < cele) {
    const uint32_t od = x, zaklad = ZakladOkna(hodnoty[x + 32]);
    const V z = _mm512_set1_epi8(char(zaklad));
    V citace[OknoHodnot];
#pragma GCC unroll 8
    for (uint32_t j = 0; j < OknoHodnot; ++j) citace[j] = _mm512_setzero_si512();
    const uint32_t konec = x + std::min(cele - x, 255u * 64);  // 255 blocks fill a byte counter
    while (x < konec) {
      const V c = _mm512_loadu_si512(hodnoty + x);
      const V d = _mm512_sub_epi8(c, z);
      const uint64_t mimo = _mm512_cmpge_epu8_mask(d, _mm512_set1_epi8(char(OknoHodnot)));
#pragma GCC unroll 8
      for (uint32_t j = 0; j < OknoHodnot; ++j)
        citace[j] = _mm512_mask_add_epi8(citace[j], _mm512_cmpeq_epi8_mask(d, _mm512_set1_epi8(char(j))), citace[j],
                                         jedna);
      x += 64;
      _mm512_storeu_si512(odlehle + n, _mm512_maskz_compress_epi8(mimo, c));
      const int kolik = __builtin_popcountll(mimo);
      n += size_t(kolik);
      if (kolik > 32) break;
    }
    Prelij512(citace, zaklad, p);
    if (x - od > 64) {
      selhalo = false;
    } else if (!selhalo) {
      selhalo = true;
    } else {
      // Values too spread for a window, as in noise: the next blocks are all counted one by one.
      for (const uint32_t po = std::min(cele, x + 16 * 64); x < po; x += 64, n += 64)
        _mm512_storeu_si512(odlehle + n, _mm512_loadu_si512(hodnoty + x));
      selhalo = false;
    }
  }
  for (; x < w; ++x) odlehle[n++] = hodnoty[x];
  PocitejPoJedne(odlehle, n, p);
}

// Columns [0, n) (n <= 64, all of them if Cely) of a block starting at an even column.
template <TBarvaPixelu E, TBarvaPixelu O, bool Pocitat, bool Cely>
inline void Blok512(const uint8_t* h, const uint8_t* s, const uint8_t* d, const V (&t)[4], uint8_t* roviny,
                    uint32_t w, uint32_t* o, uint32_t n) {
  const uint64_t m = Cely ? ~0ull : ~0ull >> (64 - n);
  V hv[3], sv[3], dv[3];
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    if constexpr (Cely) {
      hv[i] = _mm512_loadu_si512(h + i - 1);
      sv[i] = _mm512_loadu_si512(s + i - 1);
      dv[i] = _mm512_loadu_si512(d + i - 1);
    } else {
      hv[i] = _mm512_maskz_loadu_epi8(m, h + i - 1);
      sv[i] = _mm512_maskz_loadu_epi8(m, s + i - 1);
      dv[i] = _mm512_maskz_loadu_epi8(m, d + i - 1);
    }
  }
  V er, eg, eb, lr, lg, lb;
  Kanaly512<E, false>(hv, sv, dv, er, eg, eb);
  Kanaly512<O, true>(hv, sv, dv, lr, lg, lb);
  const V r = _mm512_or_si512(er, _mm512_slli_epi16(lr, 8));
  const V g = _mm512_or_si512(eg, _mm512_slli_epi16(lg, 8));
  const V b = _mm512_or_si512(eb, _mm512_slli_epi16(lb, 8));
  if constexpr (Pocitat) {
    _mm512_mask_storeu_epi8(roviny, m, r);
    _mm512_mask_storeu_epi8(roviny + w, m, g);
    _mm512_mask_storeu_epi8(roviny + 2 * size_t(w), m, b);
  }
  Pixely512<Cely>(Urovne512(r, t), Urovne512(g, t), Urovne512(b, t), o, n);
}

// A row as RadekVzoru, mapped through the levels lv in the same pass; with Pocitat its planes
// (3 x w bytes at `roviny`, followed by w + 64 bytes of room) are counted after.
template <TBarvaPixelu E, TBarvaPixelu O, bool Pocitat>
void RadekAvx512(const uint8_t* h, const uint8_t* s, const uint8_t* d, uint32_t w, const uint8_t* lv,
                 uint8_t* roviny, uint32_t* pocty, uint32_t* o) {
  V t[4];
  for (int i = 0; i < 4; ++i) t[i] = _mm512_loadu_si512(lv + 64 * i);
  uint32_t x = 0;
  for (; x + 64 <= w; x += 64) Blok512<E, O, Pocitat, true>(h + x, s + x, d + x, t, roviny + x, w, o + x, 64);
  if (x < w) Blok512<E, O, Pocitat, false>(h + x, s + x, d + x, t, roviny + x, w, o + x, w - x);
  if constexpr (Pocitat)
    for (int c = 0; c < 3; ++c) PocitejRovinu512(roviny + size_t(c) * w, w, roviny + 3 * size_t(w), pocty + 256 * c);
}

// The most significant bytes of w 16-bit samples.
void VyssiBajtyAvx512(const uint8_t* z, uint32_t w, uint8_t* r) {
  alignas(64) uint8_t liche[64];
  for (int i = 0; i < 64; ++i) liche[i] = uint8_t(2 * i + 1);
  const V idx = _mm512_load_si512(liche);
  uint32_t x = 0;
  for (; x + 64 <= w; x += 64)
    _mm512_storeu_si512(r + x, _mm512_permutex2var_epi8(_mm512_loadu_si512(z + 2 * x), idx,
                                                         _mm512_loadu_si512(z + 2 * x + 64)));
  for (; x < w; ++x) r[x] = z[2 * x + 1];
}

}  // namespace
#pragma GCC pop_options

namespace {
template <TBarvaPixelu E, TBarvaPixelu O>
void Mapy512(void (*(&f)[2])(const uint8_t*, const uint8_t*, const uint8_t*, uint32_t, const uint8_t*, uint8_t*,
                             uint32_t*, uint32_t*)) {
  f[0] = RadekAvx512<E, O, false>;
  f[1] = RadekAvx512<E, O, true>;
}

}  // namespace
#endif

#ifdef BAYER_AVX2
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt")
namespace {
using Y = __m256i;

inline Y Nacti256(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Y*>(p)); }
inline void Uloz256(void* p, Y v) { _mm256_storeu_si256(reinterpret_cast<Y*>(p), v); }

template <bool Lichy>
inline Y Sloupce256(Y v) {
  if constexpr (Lichy)
    return _mm256_srli_epi16(v, 8);
  else
    return _mm256_and_si256(v, _mm256_set1_epi16(0x00FF));
}

// As Kanaly512, for 32 columns.
template <TBarvaPixelu B, bool Lichy>
inline void Kanaly256(const Y (&h)[3], const Y (&s)[3], const Y (&d)[3], Y& r, Y& g, Y& b) {
  const Y vlastni = Sloupce256<Lichy>(s[1]);
  const Y svis = _mm256_add_epi16(Sloupce256<Lichy>(h[1]), Sloupce256<Lichy>(d[1]));
  const Y vod = _mm256_add_epi16(Sloupce256<Lichy>(s[0]), Sloupce256<Lichy>(s[2]));
  if constexpr (B == bpR || B == bpB) {
    const Y kriz = _mm256_srli_epi16(_mm256_add_epi16(svis, vod), 2);
    const Y diag = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(Sloupce256<Lichy>(h[0]), Sloupce256<Lichy>(h[2])),
                         _mm256_add_epi16(Sloupce256<Lichy>(d[0]), Sloupce256<Lichy>(d[2]))),
        2);
    g = kriz;
    if constexpr (B == bpR)
      r = vlastni, b = diag;
    else
      r = diag, b = vlastni;
  } else {
    const Y vodor = _mm256_srli_epi16(vod, 1), svisle = _mm256_srli_epi16(svis, 1);
    g = vlastni;
    if constexpr (B == bpGvR)
      r = vodor, b = svisle;
    else
      r = svisle, b = vodor;
  }
}

// The smallest of 32 values.
inline uint32_t Nejmensi256(Y c) {
  __m128i m = _mm_min_epu8(_mm256_castsi256_si128(c), _mm256_extracti128_si256(c, 1));
  m = _mm_and_si128(_mm_min_epu8(m, _mm_srli_epi16(m, 8)), _mm_set1_epi16(0x00FF));
  return uint32_t(_mm_cvtsi128_si32(_mm_minpos_epu16(m))) & 0xFFFF;
}

// The values a and b such that levels lv[c] and lv[min(max(c, a), b)] are equal for all c:
// below a and above b the levels are those of a and b.
inline void KrajeUrovni(const uint8_t* lv, uint32_t& a, uint32_t& b) {
  const Y prvni = _mm256_set1_epi8(char(lv[0])), posledni = _mm256_set1_epi8(char(lv[255]));
  uint32_t od = 256, po = 0;  // the first value whose level is not lv[0], one past the last not lv[255]
  for (uint32_t i = 0; i < 256; i += 32) {
    const Y v = Nacti256(lv + i);
    const uint32_t jine = ~uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, prvni)));
    const uint32_t jineNez = ~uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, posledni)));
    if (jine && od == 256) od = i + _tzcnt_u32(jine);
    if (jineNez) po = i + 32 - uint32_t(__builtin_clz(jineNez));
  }
  if (od == 256)  // one level for all
    a = b = 0;
  else
    a = od - 1, b = po;
}

// A channel's levels are looked up 32 at a time among the 16 of a window of values starting
// at z, after the values are clamped to [a, b]. A block with a value outside the window moves
// it to the block's smallest value; a block that still does not fit is looked up in all 256.
struct TOknoUrovni {
  uint32_t z;
  Y t;  // the levels of values z .. z + 15 in both 128-bit lanes
};

inline Y Sestnact(const uint8_t* lv) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lv)));
}

inline void PosunOkno(TOknoUrovni& k, uint32_t z, const uint8_t* lv) {
  k.z = z;
  k.t = Sestnact(lv + z);
}

// The levels of 32 values through all 256 entries of lv, 16 at a time.
inline Y VsechnyUrovne256(Y c, const uint8_t* lv) {
  const Y nizke = _mm256_and_si256(c, _mm256_set1_epi8(15));
  const Y vysoke = _mm256_and_si256(_mm256_srli_epi16(c, 4), _mm256_set1_epi8(15));
  Y r = _mm256_setzero_si256();
#pragma GCC unroll 16
  for (int k = 0; k < 16; ++k)
    r = _mm256_blendv_epi8(r, _mm256_shuffle_epi8(Sestnact(lv + 16 * k), nizke),
                           _mm256_cmpeq_epi8(vysoke, _mm256_set1_epi8(char(k))));
  return r;
}

// The levels of 32 values c; a and b as from KrajeUrovni.
inline Y Urovne256(Y c, Y a, Y b, TOknoUrovni& k, const uint8_t* lv) {
  const Y patnact = _mm256_set1_epi8(15);
  c = _mm256_min_epu8(_mm256_max_epu8(c, a), b);
  Y d = _mm256_sub_epi8(c, _mm256_set1_epi8(char(k.z)));
  Y nad = _mm256_subs_epu8(d, patnact);
  if (!_mm256_testz_si256(nad, nad)) [[unlikely]] {
    PosunOkno(k, std::min(Nejmensi256(c), 240u), lv);
    d = _mm256_sub_epi8(c, _mm256_set1_epi8(char(k.z)));
    nad = _mm256_subs_epu8(d, patnact);
    if (!_mm256_testz_si256(nad, nad)) return VsechnyUrovne256(c, lv);
  }
  return _mm256_shuffle_epi8(k.t, d);
}

// Writes the words of 32 pixels from their red, green and blue levels in column order.
inline void Pixely256(Y r, Y g, Y b, uint32_t* o) {
  // Dwords 0, 2, 4, 6 to the low lane and 1, 3, 5, 7 to the high one: the unpacks within the
  // lanes then give pixels 0..7, 8..15, 16..23 and 24..31.
  const Y poradi = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  r = _mm256_permutevar8x32_epi32(r, poradi);
  g = _mm256_permutevar8x32_epi32(g, poradi);
  b = _mm256_permutevar8x32_epi32(b, poradi);
  const Y alfa = _mm256_set1_epi8(-1);
  const Y mz[2] = {_mm256_unpacklo_epi8(b, g), _mm256_unpackhi_epi8(b, g)};
  const Y ca[2] = {_mm256_unpacklo_epi8(r, alfa), _mm256_unpackhi_epi8(r, alfa)};
  for (int q = 0; q < 2; ++q) {
    Uloz256(o + 16 * q, _mm256_unpacklo_epi16(mz[q], ca[q]));
    Uloz256(o + 16 * q + 8, _mm256_unpackhi_epi16(mz[q], ca[q]));
  }
}

// 32 columns of a block starting at an even column (value rows readable at -1 .. 32), into the
// words o and, with Pocitat, the planes at `roviny` (w apart). Uzke: the levels of all values
// are those of min(max(c, z), z + 15) for the window z of k (a = z, b = the last value's
// distance from z), so that no value falls outside it.
template <TBarvaPixelu E, TBarvaPixelu O, bool Pocitat, bool Uzke>
[[gnu::always_inline]] inline void Blok256(const uint8_t* h, const uint8_t* s, const uint8_t* d, const uint8_t* lv,
                                           Y a, Y b, TOknoUrovni (&k)[3], uint8_t* roviny, uint32_t w, uint32_t* o) {
  Y hv[3], sv[3], dv[3];
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) hv[i] = Nacti256(h + i - 1), sv[i] = Nacti256(s + i - 1), dv[i] = Nacti256(d + i - 1);
  Y er, eg, eb, lr, lg, lb;
  Kanaly256<E, false>(hv, sv, dv, er, eg, eb);
  Kanaly256<O, true>(hv, sv, dv, lr, lg, lb);
  const Y c[3] = {_mm256_or_si256(er, _mm256_slli_epi16(lr, 8)), _mm256_or_si256(eg, _mm256_slli_epi16(lg, 8)),
                  _mm256_or_si256(eb, _mm256_slli_epi16(lb, 8))};
  if constexpr (Pocitat)
    for (int i = 0; i < 3; ++i) Uloz256(roviny + i * size_t(w), c[i]);
  if constexpr (Uzke) {
    Y u[3];
    for (int i = 0; i < 3; ++i) u[i] = _mm256_shuffle_epi8(k[0].t, _mm256_min_epu8(_mm256_subs_epu8(c[i], a), b));
    Pixely256(u[0], u[1], u[2], o);
  } else {
    Y u[3];
    for (int i = 0; i < 3; ++i) u[i] = Urovne256(c[i], a, b, k[i], lv);
    Pixely256(u[0], u[1], u[2], o);
  }
}

// For each mask of 8 lanes, the byte order that moves its lanes to the front.
struct TSetreseni {
  uint64_t poradi[256];
};
constexpr TSetreseni Setreseni() {
  TSetreseni t{};
  for (uint32_t m = 0; m < 256; ++m) {
    int n = 0;
    for (uint32_t i = 0; i < 8; ++i)
      if (m >> i & 1) t.poradi[m] |= uint64_t(i) << (8 * n++);
  }
  return t;
}
constexpr TSetreseni setreseni = Setreseni();

// Appends the values of the lanes `mimo` of the 32 values at v to r + n.
inline size_t Vyber256(const uint8_t* v, uint32_t mimo, uint8_t* r, size_t n) {
#pragma GCC unroll 4
  for (int q = 0; q < 4; ++q) {
    const uint32_t m = (mimo >> (8 * q)) & 255;
    const __m128i osm = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + 8 * q));
    const __m128i poradi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&setreseni.poradi[m]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(r + n), _mm_shuffle_epi8(osm, poradi));
    n += size_t(_mm_popcnt_u32(m));
  }
  return n;
}

// As PocitejRovinu512, 32 values a block. The blocks with values outside the window are listed
// as they are met, without a branch, and their values gathered after; the blocks of noise are
// counted one by one at once. `odlehle` holds w + 64
// bytes and `seznam` w / 4 + 8.
void PocitejRovinu256(const uint8_t* hodnoty, uint32_t w, uint8_t* odlehle, uint8_t* seznam, uint32_t* p) {
  const uint32_t cele = w & ~31u;
  size_t bloku = 0;  // listed blocks: their column and their lanes outside the window
  auto zapis = [&](uint32_t x, uint32_t mimo) {
    const uint64_t z = uint64_t(x) << 32 | mimo;
    std::memcpy(seznam + 8 * bloku, &z, 8);
  };
  uint32_t x = 0;
  bool selhalo = false;
  while (x < cele) {
    const uint32_t od = x, zaklad = ZakladOkna(hodnoty[x + 16]);
    const Y z = _mm256_set1_epi8(char(zaklad));
    Y citace[OknoHodnot];
#pragma GCC unroll 8
    for (uint32_t j = 0; j < OknoHodnot; ++j) citace[j] = _mm256_setzero_si256();
    const uint32_t konec = x + std::min(cele - x, 255u * 32);
    while (x < konec) {
      const Y c = Nacti256(hodnoty + x);
      const Y d = _mm256_sub_epi8(c, z);
      const Y v = _mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(char(OknoHodnot - 1))), d);
#pragma GCC unroll 8
      for (uint32_t j = 0; j < OknoHodnot; ++j)
        citace[j] = _mm256_sub_epi8(citace[j], _mm256_cmpeq_epi8(d, _mm256_set1_epi8(char(j))));
      const uint32_t mimo = ~uint32_t(_mm256_movemask_epi8(v));
      zapis(x, mimo);
      bloku += mimo != 0;
      x += 32;
      if (_mm_popcnt_u32(mimo) > 16) break;
    }
    alignas(32) uint64_t soucty[4];
    for (uint32_t j = 0; j < OknoHodnot; ++j) {
      _mm256_store_si256(reinterpret_cast<Y*>(soucty), _mm256_sad_epu8(citace[j], _mm256_setzero_si256()));
      p[zaklad + j] += uint32_t(soucty[0] + soucty[1] + soucty[2] + soucty[3]);
    }
    if (x - od > 32) {
      selhalo = false;
    } else if (!selhalo) {
      selhalo = true;
    } else {
      // Values too spread for a window, as in noise: the next blocks are counted one by one.
      const uint32_t po = std::min(cele, x + 16 * 32);
      PocitejPoJedne(hodnoty + x, po - x, p);
      x = po;
      selhalo = false;
    }
  }
  size_t n = 0;
  for (size_t i = 0; i < bloku; ++i) {
    uint64_t z;
    std::memcpy(&z, seznam + 8 * i, 8);
    n = Vyber256(hodnoty + (z >> 32), uint32_t(z), odlehle, n);
  }
  for (; x < w; ++x) odlehle[n++] = hodnoty[x];
  PocitejPoJedne(odlehle, n, p);
}

// The w columns of a row 32 a block (see Blok256); the last w % 32 go through copies of their
// rows padded with zeros.
template <TBarvaPixelu E, TBarvaPixelu O, bool Pocitat, bool Uzke>
void Bloky256(const uint8_t* h, const uint8_t* s, const uint8_t* d, uint32_t w, const uint8_t* lv, Y a, Y b,
              TOknoUrovni (&k)[3], uint8_t* roviny, uint32_t* o) {
  uint32_t x = 0;
  for (; x + 32 <= w; x += 32) Blok256<E, O, Pocitat, Uzke>(h + x, s + x, d + x, lv, a, b, k, roviny + x, w, o + x);
  if (x < w) {
    const uint32_t n = w - x;
    alignas(32) uint8_t radky[3][64] = {};
    alignas(32) uint8_t rov[3][32];
    alignas(32) uint32_t px[32];
    const uint8_t* zdroj[3] = {h, s, d};
    for (int i = 0; i < 3; ++i) std::memcpy(radky[i], zdroj[i] + x - 1, n + 2);  // with the zeros around the row
    Blok256<E, O, Pocitat, Uzke>(radky[0] + 1, radky[1] + 1, radky[2] + 1, lv, a, b, k, rov[0], 32, px);
    std::memcpy(o + x, px, 4 * size_t(n));
    if constexpr (Pocitat)
      for (int i = 0; i < 3; ++i) std::memcpy(roviny + i * size_t(w) + x, rov[i], n);
  }
}

// A row as RadekAvx512; `roviny` holds 5 x w + 128 bytes.
template <TBarvaPixelu E, TBarvaPixelu O, bool Pocitat>
void RadekAvx2(const uint8_t* h, const uint8_t* s, const uint8_t* d, uint32_t w, const uint8_t* lv,
               uint8_t* roviny, uint32_t* pocty, uint32_t* o) {
  uint32_t a, b;
  KrajeUrovni(lv, a, b);
  const uint32_t z = std::min(a, 240u);
  TOknoUrovni k[3];
  for (auto& ki : k) PosunOkno(ki, z, lv);
  if (b - z < 16)
    Bloky256<E, O, Pocitat, true>(h, s, d, w, lv, _mm256_set1_epi8(char(z)), _mm256_set1_epi8(char(b - z)), k,
                                  roviny, o);
  else
    Bloky256<E, O, Pocitat, false>(h, s, d, w, lv, _mm256_set1_epi8(char(a)), _mm256_set1_epi8(char(b)), k, roviny,
                                   o);
  if constexpr (Pocitat)
    for (int c = 0; c < 3; ++c)
      PocitejRovinu256(roviny + size_t(c) * w, w, roviny + 3 * size_t(w), roviny + 4 * size_t(w) + 64, pocty + 256 * c);
}

// The most significant bytes of w 16-bit samples.
void VyssiBajtyAvx2(const uint8_t* z, uint32_t w, uint8_t* r) {
  uint32_t x = 0;
  for (; x + 32 <= w; x += 32) {
    const Y a = _mm256_srli_epi16(Nacti256(z + 2 * x), 8), b = _mm256_srli_epi16(Nacti256(z + 2 * x + 32), 8);
    Uloz256(r + x, _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8));
  }
  for (; x < w; ++x) r[x] = z[2 * x + 1];
}

}  // namespace
#pragma GCC pop_options

namespace {
template <TBarvaPixelu E, TBarvaPixelu O>
void Mapy256(void (*(&f)[2])(const uint8_t*, const uint8_t*, const uint8_t*, uint32_t, const uint8_t*, uint8_t*,
                             uint32_t*, uint32_t*)) {
  f[0] = RadekAvx2<E, O, false>;
  f[1] = RadekAvx2<E, O, true>;
}

}  // namespace
#endif

namespace {
std::atomic<TSadaBayer> nejvyssiSada{TSadaBayer::Avx512};

// The best set this machine supports up to the cap.
TSadaBayer Vychozi() {
  const TSadaBayer strop = nejvyssiSada.load(std::memory_order_relaxed);
  for (TSadaBayer s : {TSadaBayer::Avx512, TSadaBayer::Avx2})
    if (s <= strop && TDebayerRadku::Podporuje(s)) return s;
  return TSadaBayer::Prenosna;
}
}  // namespace

TDebayerRadku::TDebayerRadku() : sada_(Vychozi()) {}

void TDebayerRadku::OmezSady(TSadaBayer nejvyssi) { nejvyssiSada.store(nejvyssi, std::memory_order_relaxed); }

bool TDebayerRadku::Podporuje(TSadaBayer s) {
  switch (s) {
    case TSadaBayer::Prenosna: return true;
    case TSadaBayer::Avx512: return Instrukce().Avx512Vbmi;
    case TSadaBayer::Avx2: return Instrukce().Avx2;
  }
  return false;
}

bool TDebayerRadku::Sada(TSadaBayer s) {
  if (!Podporuje(s)) return false;
  sada_ = s;
  zvolena_ = true;
  Vyber();
  return true;
}

namespace {
// Calls f.operator()<E, O>(row) with the colours of the even (E) and odd (O) columns of the even
// (row 0) and odd (row 1) image rows of pattern `kod`; nothing for another code.
template <class F>
void PodleVzoru(uint32_t kod, F&& f) {
  switch (kod) {
    case kbRGGB: f.template operator()<bpR, bpGvR>(0), f.template operator()<bpGvB, bpB>(1); break;
    case kbGRBG: f.template operator()<bpGvR, bpR>(0), f.template operator()<bpB, bpGvB>(1); break;
    case kbGBRG: f.template operator()<bpGvB, bpB>(0), f.template operator()<bpR, bpGvR>(1); break;
    case kbBGGR: f.template operator()<bpB, bpGvB>(0), f.template operator()<bpGvR, bpR>(1); break;
    default: break;
  }
}
}  // namespace

void TDebayerRadku::Vyber() {
  sudy_ = lichy_ = nullptr;
  for (auto& m : mapa_) m[0] = m[1] = nullptr;
  PodleVzoru(kod_, [this]<TBarvaPixelu E, TBarvaPixelu O>(int lichy) {
    (lichy ? lichy_ : sudy_) = RadekVzoru<E, O>;
#ifdef BAYER_AVX512
    if (sada_ == TSadaBayer::Avx512) Mapy512<E, O>(mapa_[lichy]);
#endif
#ifdef BAYER_AVX2
    if (sada_ == TSadaBayer::Avx2) Mapy256<E, O>(mapa_[lichy]);
#endif
  });
}

bool TDebayerRadku::Zacni(uint32_t kod, uint32_t sirka, uint32_t vyska, uint8_t bajtuNaVzorek,
                          const uint8_t* obraz) {
  if (kod < kbRGGB || kod > kbBGGR || bajtuNaVzorek == 0) return false;
  kod_ = kod;
  if (!zvolena_) sada_ = Vychozi();
  Vyber();
  sirka_ = sirka;
  vyska_ = vyska;
  bajtu_ = bajtuNaVzorek;
  obraz_ = obraz;
  radky_.assign(4 * (size_t(sirka) + 2), 0);
  roviny_.resize(5 * size_t(sirka) + 128);
  radekVSlotu_[0] = radekVSlotu_[1] = radekVSlotu_[2] = -1;
  return true;
}

void TDebayerRadku::Urovne(const uint8_t* urovne) {
  std::memcpy(urovne_, urovne, sizeof urovne_);
  for (uint32_t v = 0; v < 256; ++v) {
    tabulka_[v] = 0xFF000000u | uint32_t(urovne[v]) << 16;
    tabulka_[256 + v] = uint32_t(urovne[v]) << 8;
    tabulka_[512 + v] = urovne[v];
  }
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
#ifdef BAYER_AVX512
      if (sada_ == TSadaBayer::Avx512) {
        VyssiBajtyAvx512(z, sirka_, r);
        radekVSlotu_[slot] = y;
        return r;
      }
#endif
#ifdef BAYER_AVX2
      if (sada_ == TSadaBayer::Avx2) {
        VyssiBajtyAvx2(z, sirka_, r);
        radekVSlotu_[slot] = y;
        return r;
      }
#endif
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

void TDebayerRadku::Radek(uint32_t y, uint32_t* pocty, uint32_t* o) {
  const uint8_t* h = Hodnoty(int64_t(y) - 1);
  const uint8_t* s = Hodnoty(y);
  const uint8_t* d = Hodnoty(int64_t(y) + 1);
  if (const TRadekMapy f = mapa_[y & 1][pocty != nullptr]) return f(h, s, d, sirka_, urovne_, roviny_.data(), pocty, o);
  uint8_t* r = roviny_.data();
  ((y & 1) ? lichy_ : sudy_)(h, s, d, sirka_, r, r + sirka_, r + 2 * size_t(sirka_));
  if (pocty)
    Mapuj(r, r + sirka_, r + 2 * size_t(sirka_), sirka_, tabulka_, pocty, o);
  else
    MapujBezPocitani(r, r + sirka_, r + 2 * size_t(sirka_), sirka_, tabulka_, o);
}

#include "render/vlakna_prekreslovani_prumerovanim.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/instrukce.h"
#include "render/prekreslovani_spolecne.h"

#ifdef KELVORA_SIMD_X86
#include <immintrin.h>
#endif

namespace {

// Two channels per word in 16-bit lanes: B and R of a pixel, and G alone.
constexpr uint32_t MaskaRB = 0x00FF00FFu;
// Four pixels of a row (the compiler's portable vector type).
typedef uint32_t TVektor __attribute__((vector_size(16)));

// Exact division of a channel sum n <= 255 x d by d = f x f <= 65,025: with
// m = floor(2^48 / d) + 1, (n x m) >> 48 == n / d, since n x d < 2^48.
struct TDelitel {
  uint64_t m;
  explicit TDelitel(uint32_t d) : m((uint64_t{1} << 48) / d + 1) {}
  uint32_t operator()(uint64_t n) const { return static_cast<uint32_t>((n * m) >> 48); }
};

inline TVektor NactiVektor(const uint32_t* z) {
  TVektor w;
  std::memcpy(&w, z, sizeof w);
  return w;
}

inline uint32_t Pixel(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

#ifdef __SSE2__
// The sums of the channels (and alpha) of two target pixels' blocks in the 16-bit lanes of one
// vector (f x f x 255 <= 65,280), divided by f x f (a power of two) and packed into two words.
template <int F>
inline __m128i DvaPixely(__m128i s) {
  constexpr int posun = F == 2 ? 2 : F == 4 ? 4 : F == 8 ? 6 : 8;
  s = _mm_srli_epi16(s, posun);
  return _mm_or_si128(_mm_packus_epi16(s, s), _mm_set1_epi32(int(0xFF000000u)));
}

// The block of target pixel j summed per byte into 16-bit lanes, as two halves of two source
// pixels each.
template <int F>
inline __m128i SoucetBloku(const uint32_t* z, int64_t krokRadku) {
  const __m128i nula = _mm_setzero_si128();
  __m128i lo = nula, hi = nula;
  for (int r = 0; r < F; ++r, z += krokRadku)
    for (int q = 0; q < F; q += 4) {
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + q));
      lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(w, nula));
      hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(w, nula));
    }
  return _mm_add_epi16(lo, hi);
}
#endif

// One target row for the common factors 2, 4, 8 and 16, without scratch: the block is summed
// four source pixels at a time straight into 16-bit lanes (f x f x 255 <= 65,280).
template <int F>
void RadekPevnyFaktor(const uint32_t* zdroj, int64_t krokRadku, uint32_t* cil, int32_t sirkaCile) {
  constexpr uint32_t D = F * F;
#ifdef __SSE2__
  {
    const __m128i nula = _mm_setzero_si128();
    int32_t j = 0;
    if constexpr (F == 2) {
      // Four source pixels of each row make two target pixels.
      for (; j + 2 <= sirkaCile; j += 2) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zdroj + 2 * j));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zdroj + krokRadku + 2 * j));
        const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, nula), _mm_unpacklo_epi8(b, nula));
        const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, nula), _mm_unpackhi_epi8(b, nula));
        const __m128i s = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cil + j), DvaPixely<F>(s));
      }
    } else {
      for (; j + 2 <= sirkaCile; j += 2) {
        const __m128i s0 = SoucetBloku<F>(zdroj + int64_t(j) * F, krokRadku);
        const __m128i s1 = SoucetBloku<F>(zdroj + int64_t(j + 1) * F, krokRadku);
        const __m128i s = _mm_add_epi16(_mm_unpacklo_epi64(s0, s1), _mm_unpackhi_epi64(s0, s1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cil + j), DvaPixely<F>(s));
      }
    }
    if (j == sirkaCile) return;
    // The last target pixel of an odd width below.
    zdroj += int64_t(j) * F;
    cil += j;
    sirkaCile -= j;
  }
#endif
  if constexpr (F == 2) {
    int32_t j = 0;
    for (; j + 2 <= sirkaCile; j += 2) {
      const TVektor w0 = NactiVektor(zdroj + 2 * j), w1 = NactiVektor(zdroj + krokRadku + 2 * j);
      const TVektor srb = (w0 & MaskaRB) + (w1 & MaskaRB);
      const TVektor sg = ((w0 >> 8) & 0xFFu) + ((w1 >> 8) & 0xFFu);
      const uint32_t a = srb[0] + srb[1], b = srb[2] + srb[3];
      cil[j] = Pixel((a >> 16) / D, (sg[0] + sg[1]) / D, (a & 0xFFFFu) / D);
      cil[j + 1] = Pixel((b >> 16) / D, (sg[2] + sg[3]) / D, (b & 0xFFFFu) / D);
    }
    for (; j < sirkaCile; ++j) {
      uint32_t srb = 0, sg = 0;
      for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 2; ++k) {
          const uint32_t w = zdroj[r * krokRadku + 2 * j + k];
          srb += w & MaskaRB;
          sg += (w >> 8) & 0xFFu;
        }
      cil[j] = Pixel((srb >> 16) / D, sg / D, (srb & 0xFFFFu) / D);
    }
  } else {
    static_assert(F % 4 == 0 && F <= 16);
    for (int32_t j = 0; j < sirkaCile; ++j) {
      TVektor srb{}, sg{};
      const uint32_t* z = zdroj + static_cast<int64_t>(j) * F;
      for (int r = 0; r < F; ++r, z += krokRadku)
        for (int q = 0; q < F; q += 4) {
          const TVektor w = NactiVektor(z + q);
          srb += w & MaskaRB;
          sg += (w >> 8) & 0xFFu;
        }
      const uint32_t a = srb[0] + srb[1] + srb[2] + srb[3];
      cil[j] = Pixel((a >> 16) / D, (sg[0] + sg[1] + sg[2] + sg[3]) / D, (a & 0xFFFFu) / D);
    }
  }
}

#ifdef __SSE2__
// One target row for the factor 3, the usual one of a large frame fitted to a screen: each
// block is summed three source pixels at a time (a fourth loaded and masked off) into 16-bit
// lanes, and divided by 9 with a multiply: floor(n x 7282 / 2^16) = n div 9 for n <= 9 x 255.
void RadekTri(const uint32_t* zdroj, int64_t krokRadku, uint32_t* cil, int32_t sirkaCile, int32_t sirkaZdroje) {
  const __m128i nula = _mm_setzero_si128();
  const __m128i triPixely = _mm_set_epi32(0, -1, -1, -1);
  const __m128i devitina = _mm_set1_epi16(7282);
  const auto blok = [&](const uint32_t* z) {
    __m128i s = nula;
    for (int r = 0; r < 3; ++r, z += krokRadku) {
      const __m128i w = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z)), triPixely);
      s = _mm_add_epi16(s, _mm_add_epi16(_mm_unpacklo_epi8(w, nula), _mm_unpackhi_epi8(w, nula)));
    }
    return s;
  };
  int32_t j = 0;
  // Two target pixels a step while the loads (source pixels 3j .. 3j + 6) stay in the row.
  for (; j + 2 <= sirkaCile && 3 * int64_t(j) + 7 <= sirkaZdroje; j += 2) {
    const __m128i s0 = blok(zdroj + 3 * int64_t(j)), s1 = blok(zdroj + 3 * int64_t(j) + 3);
    __m128i s = _mm_add_epi16(_mm_unpacklo_epi64(s0, s1), _mm_unpackhi_epi64(s0, s1));
    s = _mm_mulhi_epu16(s, devitina);
    s = _mm_or_si128(_mm_packus_epi16(s, s), _mm_set1_epi32(int(0xFF000000u)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cil + j), s);
  }
  for (; j < sirkaCile; ++j) {
    uint32_t srb = 0, sg = 0;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) {
        const uint32_t w = zdroj[r * krokRadku + 3 * int64_t(j) + k];
        srb += w & MaskaRB;
        sg += (w >> 8) & 0xFFu;
      }
    cil[j] = Pixel((srb >> 16) / 9, sg / 9, (srb & 0xFFFFu) / 9);
  }
}
#endif

}  // namespace

#ifdef KELVORA_SIMD_X86
// Wider rows for the factors 2, 3 and 4, each the SSE2 row's arithmetic on 256 or 512 bits:
// 128-bit lane k of a load holds one or two target pixels' source pixels, the lanes' 16-bit
// channel sums are combined as in DvaPixely, and one permute puts the targets in order. The
// targets a full step does not take are left to the SSE2 row.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace {
using V2 = __m256i;

inline V2 Nacti2(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Uloz(uint32_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(v, _mm_set1_epi32(int(0xFF000000u))));
}
// Lane k of a and b: the sums of targets k and 2 + k, as halves of two 64-bit parts.
inline V2 Polovinami2(V2 a, V2 b) {
  return _mm256_add_epi16(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b));
}
// Packed sums (lane k: targets k, 2 + k) to the four words in order.
inline __m128i Poradi2(V2 s) {
  s = _mm256_packus_epi16(s, s);
  return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(s, _mm256_setr_epi32(0, 4, 1, 5, 0, 0, 0, 0)));
}

int32_t RadekDvaAvx2(const uint32_t* z, int64_t krok, uint32_t* c, int32_t n) {
  const V2 nula = _mm256_setzero_si256();
  int32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    const V2 a = Nacti2(z + 2 * j), b = Nacti2(z + krok + 2 * j);
    const V2 lo = _mm256_add_epi16(_mm256_unpacklo_epi8(a, nula), _mm256_unpacklo_epi8(b, nula));
    const V2 hi = _mm256_add_epi16(_mm256_unpackhi_epi8(a, nula), _mm256_unpackhi_epi8(b, nula));
    // lane k: targets 2k, 2k + 1
    V2 s = _mm256_add_epi16(_mm256_unpacklo_epi64(lo, hi), _mm256_unpackhi_epi64(lo, hi));
    s = _mm256_srli_epi16(s, 2);
    s = _mm256_packus_epi16(s, s);
    Uloz(c + j, _mm256_castsi256_si128(_mm256_permute4x64_epi64(s, 0x08)));
  }
  return j;
}

int32_t RadekTriAvx2(const uint32_t* z, int64_t krok, uint32_t* c, int32_t n, int32_t sirkaZdroje) {
  const V2 nula = _mm256_setzero_si256();
  const V2 tri = _mm256_setr_epi32(-1, -1, -1, 0, -1, -1, -1, 0);
  const auto dva = [&](const uint32_t* p) {  // lane k: target k of the two at p
    V2 s = nula;
    for (int r = 0; r < 3; ++r, p += krok) {
      const V2 w = _mm256_and_si256(
          _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 3), reinterpret_cast<const __m128i*>(p)),
          tri);
      s = _mm256_add_epi16(s, _mm256_add_epi16(_mm256_unpacklo_epi8(w, nula), _mm256_unpackhi_epi8(w, nula)));
    }
    return s;
  };
  int32_t j = 0;
  // The last load reads source pixels 3j + 9 .. 3j + 12.
  for (; j + 4 <= n && 3 * int64_t(j) + 13 <= sirkaZdroje; j += 4) {
    const V2 s = _mm256_mulhi_epu16(Polovinami2(dva(z + 3 * int64_t(j)), dva(z + 3 * int64_t(j) + 6)),
                                    _mm256_set1_epi16(7282));
    Uloz(c + j, Poradi2(s));
  }
  return j;
}

int32_t RadekCtyriAvx2(const uint32_t* z, int64_t krok, uint32_t* c, int32_t n) {
  const V2 nula = _mm256_setzero_si256();
  const auto dva = [&](const uint32_t* p) {  // lane k: target k of the two at p
    V2 lo = nula, hi = nula;
    for (int r = 0; r < 4; ++r, p += krok) {
      const V2 w = Nacti2(p);
      lo = _mm256_add_epi16(lo, _mm256_unpacklo_epi8(w, nula));
      hi = _mm256_add_epi16(hi, _mm256_unpackhi_epi8(w, nula));
    }
    return _mm256_add_epi16(lo, hi);
  };
  int32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    const uint32_t* p = z + 4 * int64_t(j);
    Uloz(c + j, Poradi2(_mm256_srli_epi16(Polovinami2(dva(p), dva(p + 8)), 4)));
  }
  return j;
}
}  // namespace
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
// GCC 12 takes the undefined pass-through operand of some AVX-512 intrinsics as uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
namespace {
using V5 = __m512i;

inline V5 Nacti5(const uint32_t* p) { return _mm512_loadu_si512(p); }
inline void Uloz5(uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_or_si256(v, _mm256_set1_epi32(int(0xFF000000u))));
}
// Lane k of a and b: the sums of targets k and 4 + k, as halves of two 64-bit parts.
inline V5 Polovinami5(V5 a, V5 b) {
  return _mm512_add_epi16(_mm512_unpacklo_epi64(a, b), _mm512_unpackhi_epi64(a, b));
}
// Packed sums (lane k: targets k, 4 + k) to the eight words in order.
inline __m256i Poradi5(V5 s) {
  s = _mm512_packus_epi16(s, s);
  return _mm512_castsi512_si256(
      _mm512_permutexvar_epi32(_mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 0, 0, 0, 0, 0, 0, 0, 0), s));
}

int32_t RadekDvaAvx512(const uint32_t* z, int64_t krok, uint32_t* c, int32_t n) {
  const V5 nula = _mm512_setzero_si512();
  const auto osm = [&](const uint32_t* p) {  // lane k: targets 2k, 2k + 1 of the eight at p
    const V5 a = Nacti5(p), b = Nacti5(p + krok);
    const V5 lo = _mm512_add_epi16(_mm512_unpacklo_epi8(a, nula), _mm512_unpacklo_epi8(b, nula));
    const V5 hi = _mm512_add_epi16(_mm512_unpackhi_epi8(a, nula), _mm512_unpackhi_epi8(b, nula));
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_unpacklo_epi64(lo, hi), _mm512_unpackhi_epi64(lo, hi)),
                             2);
  };
  int32_t j = 0;
  for (; j + 16 <= n; j += 16) {
    const V5 s = _mm512_packus_epi16(osm(z + 2 * int64_t(j)), osm(z + 2 * int64_t(j) + 16));
    const V5 v = _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7), s);
    _mm512_storeu_si512(c + j, _mm512_or_si512(v, _mm512_set1_epi32(int(0xFF000000u))));
  }
  return j;
}

int32_t RadekTriAvx512(const uint32_t* z, int64_t krok, uint32_t* c, int32_t n, int32_t sirkaZdroje) {
  const V5 nula = _mm512_setzero_si512();
  const V5 rozloz = _mm512_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0, 9, 10, 11, 0);
  const auto ctyri = [&](const uint32_t* p) {  // lane k: target k of the four at p
    V5 s = nula;
    for (int r = 0; r < 3; ++r, p += krok) {
      const V5 w = _mm512_maskz_permutexvar_epi32(0x7777, rozloz, Nacti5(p));
      s = _mm512_add_epi16(s, _mm512_add_epi16(_mm512_unpacklo_epi8(w, nula), _mm512_unpackhi_epi8(w, nula)));
    }
    return s;
  };
  int32_t j = 0;
  // The second load reads source pixels 3j + 12 .. 3j + 27.
  for (; j + 8 <= n && 3 * int64_t(j) + 28 <= sirkaZdroje; j += 8) {
    const uint32_t* p = z + 3 * int64_t(j);
    Uloz5(c + j, Poradi5(_mm512_mulhi_epu16(Polovinami5(ctyri(p), ctyri(p + 12)), _mm512_set1_epi16(7282))));
  }
  return j;
}

int32_t RadekCtyriAvx512(const uint32_t* z, int64_t krok, uint32_t* c, int32_t n) {
  const V5 nula = _mm512_setzero_si512();
  const auto ctyri = [&](const uint32_t* p) {  // lane k: target k of the four at p
    V5 lo = nula, hi = nula;
    for (int r = 0; r < 4; ++r, p += krok) {
      const V5 w = Nacti5(p);
      lo = _mm512_add_epi16(lo, _mm512_unpacklo_epi8(w, nula));
      hi = _mm512_add_epi16(hi, _mm512_unpackhi_epi8(w, nula));
    }
    return _mm512_add_epi16(lo, hi);
  };
  int32_t j = 0;
  for (; j + 8 <= n; j += 8) {
    const uint32_t* p = z + 4 * int64_t(j);
    Uloz5(c + j, Poradi5(_mm512_srli_epi16(Polovinami5(ctyri(p), ctyri(p + 16)), 4)));
  }
  return j;
}
}  // namespace
#pragma GCC diagnostic pop
#pragma GCC pop_options
#else
namespace {
int32_t RadekDvaAvx2(const uint32_t*, int64_t, uint32_t*, int32_t) { return 0; }
int32_t RadekTriAvx2(const uint32_t*, int64_t, uint32_t*, int32_t, int32_t) { return 0; }
int32_t RadekCtyriAvx2(const uint32_t*, int64_t, uint32_t*, int32_t) { return 0; }
int32_t RadekDvaAvx512(const uint32_t*, int64_t, uint32_t*, int32_t) { return 0; }
int32_t RadekTriAvx512(const uint32_t*, int64_t, uint32_t*, int32_t, int32_t) { return 0; }
int32_t RadekCtyriAvx512(const uint32_t*, int64_t, uint32_t*, int32_t) { return 0; }
}  // namespace
#endif

namespace {
// The targets [0, j) of a row of factor f (2, 3 or 4) averaged by the wide rows of set s; the
// rest is left to the SSE2 row. 0 for the portable set.
int32_t SirokyRadek(TSadaPrumerovani s, int f, const uint32_t* z, int64_t krok, uint32_t* c, int32_t n,
                    int32_t sirkaZdroje) {
  const bool s512 = s == TSadaPrumerovani::Avx512;
  if (s == TSadaPrumerovani::Prenosna) return 0;
  switch (f) {
    case 2: return s512 ? RadekDvaAvx512(z, krok, c, n) : RadekDvaAvx2(z, krok, c, n);
    case 3: return s512 ? RadekTriAvx512(z, krok, c, n, sirkaZdroje) : RadekTriAvx2(z, krok, c, n, sirkaZdroje);
    case 4: return s512 ? RadekCtyriAvx512(z, krok, c, n) : RadekCtyriAvx2(z, krok, c, n);
    default: return 0;
  }
}
}  // namespace

bool TVlaknoPrepoctuPrumerovanim::Podporuje(TSadaPrumerovani s) {
  switch (s) {
    case TSadaPrumerovani::Prenosna:
      return true;
    case TSadaPrumerovani::Avx2:
      return Instrukce().Avx2;
    case TSadaPrumerovani::Avx512:
      return Instrukce().Avx512;
  }
  return false;
}

TSadaPrumerovani TVlaknoPrepoctuPrumerovanim::NejlepsiSada() {
  static const TSadaPrumerovani s = Podporuje(TSadaPrumerovani::Avx512) ? TSadaPrumerovani::Avx512
                                    : Podporuje(TSadaPrumerovani::Avx2) ? TSadaPrumerovani::Avx2
                                                                        : TSadaPrumerovani::Prenosna;
  return s;
}

void TVlaknoPrepoctuPrumerovanim::Proved() {
  const int64_t f = Faktor;
  const int64_t krokRadku = static_cast<int64_t>(SirkaZdroje) + DoplnekZdroje;
  const int64_t sirkaBloku = static_cast<int64_t>(SirkaCile) * f;
  const TDelitel del(static_cast<uint32_t>(f * f));
  uint32_t* const rb = Soucty;
  uint32_t* const g = Soucty + sirkaBloku;
  for (int32_t radek = 0; radek < ZbyvaRadku; ++radek) {
    uint32_t* c = Cil;
    if (f == 1) {
      for (int32_t x = 0; x < SirkaCile; ++x) c[x] = 0xFF000000u | (Zdroj[x] & 0x00FFFFFFu);
    } else if (f == 2) {
      const int32_t j = SirokyRadek(Sada, 2, Zdroj, krokRadku, c, SirkaCile, SirkaZdroje);
      RadekPevnyFaktor<2>(Zdroj + 2 * int64_t(j), krokRadku, c + j, SirkaCile - j);
    } else if (f == 4) {
      const int32_t j = SirokyRadek(Sada, 4, Zdroj, krokRadku, c, SirkaCile, SirkaZdroje);
      RadekPevnyFaktor<4>(Zdroj + 4 * int64_t(j), krokRadku, c + j, SirkaCile - j);
    } else if (f == 8) {
      RadekPevnyFaktor<8>(Zdroj, krokRadku, c, SirkaCile);
    } else if (f == 16) {
      RadekPevnyFaktor<16>(Zdroj, krokRadku, c, SirkaCile);
#ifdef __SSE2__
    } else if (f == 3) {
      const int32_t j = SirokyRadek(Sada, 3, Zdroj, krokRadku, c, SirkaCile, SirkaZdroje);
      RadekTri(Zdroj + 3 * int64_t(j), krokRadku, c + j, SirkaCile - j, SirkaZdroje - 3 * j);
#endif
    } else {
      // Column sums of the f source rows; a 16-bit lane holds at most 255 x 255. Four
      // columns at a time, each column summed down the block before it is stored.
      int64_t x = 0;
      for (; x + 4 <= sirkaBloku; x += 4) {
        TVektor srb{}, sg{};
        const uint32_t* z = Zdroj + x;
        for (int64_t r = 0; r < f; ++r, z += krokRadku) {
          TVektor w;
          std::memcpy(&w, z, sizeof w);
          srb += w & MaskaRB;
          sg += (w >> 8) & 0xFFu;
        }
        std::memcpy(rb + x, &srb, sizeof srb);
        std::memcpy(g + x, &sg, sizeof sg);
      }
      for (; x < sirkaBloku; ++x) {
        uint32_t srb = 0, sg = 0;
        const uint32_t* z = Zdroj + x;
        for (int64_t r = 0; r < f; ++r, z += krokRadku) {
          srb += *z & MaskaRB;
          sg += (*z >> 8) & 0xFFu;
        }
        rb[x] = srb;
        g[x] = sg;
      }
      if (f <= 16) {
        // f x f x 255 still fits a 16-bit lane: add whole words.
        for (int32_t j = 0; j < SirkaCile; ++j) {
          const uint32_t* s = rb + j * f;
          const uint32_t* t = g + j * f;
          uint32_t srb = 0, sg = 0;
          for (int64_t k = 0; k < f; ++k) {
            srb += s[k];
            sg += t[k];
          }
          c[j] = 0xFF000000u | del(srb >> 16) << 16 | del(sg) << 8 | del(srb & 0xFFFFu);
        }
      } else {
        for (int32_t j = 0; j < SirkaCile; ++j) {
          const uint32_t* s = rb + j * f;
          const uint32_t* t = g + j * f;
          uint64_t sr = 0, sb = 0, sg = 0;
          for (int64_t k = 0; k < f; ++k) {
            sr += s[k] >> 16;
            sb += s[k] & 0xFFFFu;
            sg += t[k];
          }
          c[j] = 0xFF000000u | del(sr) << 16 | del(sg) << 8 | del(sb);
        }
      }
    }
    Cil += static_cast<int64_t>(SirkaCile) + DoplnekCile;
    Zdroj += f * krokRadku;
  }
}

namespace {
void Prumeruj(TFondVlaken& fond, const prekreslovani::TZakazka& z) {
  if (z.radky <= 0 || z.sirkaCile <= 0) return;
  const bool pevny = z.faktor == 1 || z.faktor == 2 || z.faktor == 4 || z.faktor == 8 || z.faktor == 16;
  const size_t naVlakno = pevny ? 0 : 2 * static_cast<size_t>(z.sirkaCile) * z.faktor;
  std::vector<uint32_t> soucty(naVlakno * fond.Pocet());
  prekreslovani::Spust<TVlaknoPrepoctuPrumerovanim>(
      fond, z, [&](TVlaknoPrepoctuPrumerovanim& u, unsigned i) { u.Soucty = soucty.data() + i * naVlakno; });
}
}  // namespace

void PrepocitejObrazPrumerovanim(TFondVlaken& fond, TBitmapa32& cil, const TBitmapa32& zdroj,
                                 uint8_t faktor) {
  Prumeruj(fond, prekreslovani::ZakazkaZBitmap(cil, zdroj, faktor));
}

void PrepocitejObrazPrumerovanim(TFondVlaken& fond, uint32_t* Cil, const uint32_t* Zdroj,
                                 int32_t Radky, int32_t SirkaCile, uint8_t Faktor,
                                 int32_t SirkaZdroje) {
  Prumeruj(fond, prekreslovani::ZakazkaZUkazatelu(Cil, Zdroj, Radky, SirkaCile, Faktor, SirkaZdroje));
}

void PrumerujNaVlakne(TBitmapa32& cil, const TBitmapa32& zdroj, uint8_t faktor) {
  const prekreslovani::TZakazka z = prekreslovani::ZakazkaZBitmap(cil, zdroj, faktor);
  if (z.radky <= 0 || z.sirkaCile <= 0) return;
  std::vector<uint32_t> soucty(2 * static_cast<size_t>(z.sirkaCile) * z.faktor);
  TVlaknoPrepoctuPrumerovanim u;
  u.ZbyvaRadku = z.radky;
  u.SirkaCile = z.sirkaCile;
  u.SirkaZdroje = z.sirkaZdroje;
  u.DoplnekCile = static_cast<int32_t>(z.krokCile - z.sirkaCile);
  u.DoplnekZdroje = static_cast<int32_t>(z.krokZdroje - z.sirkaZdroje);
  u.Faktor = z.faktor;
  u.Cil = z.cil;
  u.Zdroj = z.zdroj;
  u.Soucty = soucty.data();
  u.Proved();
}

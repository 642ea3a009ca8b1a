/*
 * Stateless view arithmetic for the main window: zoom stepping and fitting, 16.16 source stepping
 * for unsmoothed stretches with an AVX-512 column gather, the choice of how the cut-out is
 * rebuilt, the navigation picture and its rectangle in both directions, the loupe, and the five
 * tiles. Each function takes sizes and returns values, using 64-bit intermediates and clamps to
 * keep results within int16 or int32.
 */
#include "render/geometrie_pohledu.h"

#include <algorithm>
#include <cmath>

#include "common/instrukce.h"
#include "common/pomocne_fce.h"

namespace {

int64_t Orez(double x) { return OrezNaCele<int64_t>(x); }

int16_t Omez16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

}  // namespace

int16_t ZvysPriblizeniProMaly(int16_t zoom, uint32_t w, uint32_t h) {
  if (w == 0 || h == 0) return zoom;
  const double m = std::min(w, h);
  const double delsi = std::max(w, h);
  int64_t z = zoom;
  // The longer side is tested at z + 5, so a step is taken only if the next zoom still fits.
  // Example: on 50 x 40 from 100, the shorter side is 40 x z / 100, which first exceeds 100 at
  // 255.
  while (z < INT16_MAX - 5 && Orez(static_cast<double>(z) * 0.01 * m) <= 100 &&
         Orez(static_cast<double>(z + 5) * 0.01 * delsi) <= NejdelsiStranaPohledu)
    z += 5;
  while (z > 100 && Orez(static_cast<double>(z) * 0.01 * delsi) > NejdelsiStranaPohledu) z = std::max<int64_t>(100, z - 5);
  return static_cast<int16_t>(z);
}

std::optional<int16_t> PriblizeniKolecemDolu(int16_t zoom, uint32_t w, uint32_t h) {
  if (zoom < 5) return std::nullopt;
  // Rounds down to a multiple of 5, or takes 5 off a zoom already on one: 23 gives 20, and 20
  // gives 15.
  int32_t z = zoom % 5 != 0 ? zoom - zoom % 5 : zoom - 5;
  const double m = std::min(w, h);
  // If the shorter side would be 100 pixels or less, the step is taken back. On 1000 x 1000, 10
  // gives 5, and then 50 <= 100 returns 10.
  if (Orez(static_cast<double>(z) * 0.01 * m) <= 100) z = z >= 5 ? z + 5 : 5;
  if (z <= 0) z = 1;
  return static_cast<int16_t>(z);
}

std::optional<int16_t> PriblizeniKolecemNahoru(int16_t zoom) {
  if (zoom >= 96) return std::nullopt;
  // Rounds up to the next multiple of 5. The double modulo keeps negative remainders positive, so
  // -3 gives 0.
  const int32_t z = zoom % 5 != 0 ? zoom + (5 - ((zoom % 5) + 5) % 5) : zoom + 5;
  return static_cast<int16_t>(z);
}

TKrokOsy KrokOsy(double zacatek, double delkaZdroje, int32_t delkaCile) {
  const double s = delkaZdroje / double(delkaCile);
  // Example: 100 source pixels onto 50 give s = 2, Krok = 131072 and Prvni = zacatek x 65536 +
  // 65535. The start term is truncated through uint32_t.
  return {int64_t(uint32_t(zacatek * 65536)) + int64_t(std::ceil(0.5 * s * 65536)) - 1, int64_t(65536 * s)};
}

#ifdef KELVORA_SIMD_X86
#include <immintrin.h>
namespace {
// Sixteen target pixels at a time whose source pixels lie within 32 of the first one: two
// loads (masked at the end of the source row) and one two-source permute.
#pragma GCC push_options
#pragma GCC target("avx512f")
int32_t VyberSloupceAvx512(const uint32_t* zdroj, int32_t sirkaZdroje, const int32_t* sloupce, int32_t n,
                           uint32_t* cil) {
  int32_t x = 0;
  for (; x + 16 <= n; x += 16) {
    const int32_t b = sloupce[x];
    // These are offsets from the block's first source column. The unsigned compare also sends
    // lower, wrapped offsets to the scalar copy, so the permute sees only offsets 0 .. 31.
    const __m512i i = _mm512_sub_epi32(_mm512_loadu_si512(sloupce + x), _mm512_set1_epi32(b));
    if (_mm512_cmplt_epu32_mask(i, _mm512_set1_epi32(32)) != 0xFFFF) {
      for (int32_t k = x; k < x + 16; ++k) cil[k] = zdroj[sloupce[k]];
      continue;
    }
    const int32_t zbyva = sirkaZdroje - b;  // >= 1
    // Lanes at or past the row's end stay unloaded; zbyva = 20 loads all 16 lanes of the first
    // vector and 4 of the second. Every used offset is below zbyva, so no unloaded lane is ever
    // selected.
    const __mmask16 m0 = zbyva >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << zbyva) - 1);
    const __mmask16 m1 = zbyva >= 32   ? __mmask16(0xFFFF)
                         : zbyva <= 16 ? __mmask16(0)
                                       : __mmask16((1u << (zbyva - 16)) - 1);
    const __m512i a = _mm512_maskz_loadu_epi32(m0, zdroj + b);
    const __m512i c = _mm512_maskz_loadu_epi32(m1, zdroj + b + 16);
    _mm512_storeu_si512(cil + x, _mm512_permutex2var_epi32(a, i, c));
  }
  return x;
}
#pragma GCC pop_options
}  // namespace
#endif

void VyberSloupce(const uint32_t* zdroj, int32_t sirkaZdroje, const int32_t* sloupce, int32_t n,
                  uint32_t* cil) {
  int32_t x = 0;
#ifdef KELVORA_SIMD_X86
  // The vector path returns how many pixels it wrote, and the scalar loop below finishes the rest.
  if (Instrukce().Avx512 && sirkaZdroje > 0) x = VyberSloupceAvx512(zdroj, sirkaZdroje, sloupce, n, cil);
#else
  (void)sirkaZdroje;
#endif
  for (; x < n; ++x) cil[x] = zdroj[sloupce[x]];
}

int16_t PriblizeniPrizpusobene(uint32_t w, uint32_t h, int32_t boxW, int32_t boxH) {
  if (w == 0 || h == 0) return 0;
  const double sw = static_cast<double>(boxW) / w;
  const double sh = static_cast<double>(boxH) / h;
  const double s = sh < sw ? sh : sw;
  if (!(s > 0.005)) return 0;
  // w x s x 100 / w is s x 100. For example, 2000 x 1000 into 800 x 600 gives s = 0.4 and a zoom
  // of 40.
  return Omez16(Orez(std::nearbyint(w * s * 100 / w)));
}

double MeritkoVyrezu(int32_t w, int32_t h, int32_t boxW, int32_t boxH) {
  if (w <= 0 || h <= 0 || boxW <= 0 || boxH <= 0) return 0;
  const double sw = static_cast<double>(boxW) / w;
  const double sh = static_cast<double>(boxH) / h;
  return sh < sw ? sh : sw;
}

TPravouhelnik Prunik(const TPravouhelnik& a, const TPravouhelnik& b) {
  const int64_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  // The edges are summed in 64 bits so that x + w cannot overflow int32.
  const int64_t x1 = std::min(int64_t(a.x) + a.w, int64_t(b.x) + b.w);
  const int64_t y1 = std::min(int64_t(a.y) + a.h, int64_t(b.y) + b.h);
  if (x1 <= x0 || y1 <= y0) return {a.x, a.y, 0, 0};
  return {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

TPravouhelnik OblastVyrezu(int32_t obrW, int32_t obrH, const TPravouhelnik& viditelne, int32_t okraj) {
  if (obrW <= 0 || obrH <= 0) return {};
  const int64_t x0 = std::clamp<int64_t>(int64_t(viditelne.x) - okraj, 0, obrW);
  const int64_t y0 = std::clamp<int64_t>(int64_t(viditelne.y) - okraj, 0, obrH);
  const int64_t x1 = std::clamp<int64_t>(int64_t(viditelne.x) + viditelne.w + okraj, x0, obrW);
  const int64_t y1 = std::clamp<int64_t>(int64_t(viditelne.y) + viditelne.h + okraj, y0, obrH);
  return {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

uint8_t FaktorZmenseni(double s) {
  const auto f = static_cast<uint8_t>(static_cast<uint64_t>(Orez(1.0 / s)) & 0xFF);
  return f ? f : 1;
}

TVolbaVyrezu VyberCestuVyrezu(double s, bool interpolovatNyni, TMetodaPrekresleni metoda) {
  // An interpolation request wins over every other choice, whatever the scale.
  if (interpolovatNyni) return {TCestaVyrezu::Lanczos, 1};
  if (metoda != TMetodaPrekresleni::Systemova && s <= 0.5)
    return {
        metoda == TMetodaPrekresleni::Preskakovani ? TCestaVyrezu::Preskakovani : TCestaVyrezu::Prumerovani,
        FaktorZmenseni(s)};
  return {TCestaVyrezu::Roztazeni, 1};
}

TNavigacniObraz NavigacniRozmer(int32_t w, int32_t h, int32_t boxW, int32_t boxH) {
  TNavigacniObraz n;
  if (w <= 0 || h <= 0 || boxW <= 0 || boxH <= 0) return n;
  // Example: 4000 x 3000 into 200 x 200 gives r = 20, a 200 x 150 picture and Faktor 20. A picture
  // smaller than the box has r below 1 and is enlarged, and the 256-fold clamp bounds that.
  n.r = std::max(static_cast<float>(w) / static_cast<float>(boxW),
                 static_cast<float>(h) / static_cast<float>(boxH));
  n.Sirka = static_cast<int32_t>(std::clamp<int64_t>(Orez(static_cast<float>(w) / n.r), 0, w * int64_t{256}));
  n.Vyska = static_cast<int32_t>(std::clamp<int64_t>(Orez(static_cast<float>(h) / n.r), 0, h * int64_t{256}));
  const auto f = static_cast<uint8_t>(static_cast<uint64_t>(Orez(n.r)) & 0xFF);
  n.Faktor = f ? f : 1;
  return n;
}

TPravouhelnik PoziceNavigacnihoObrazu(int32_t obrW, int32_t obrH, int32_t boxW, int32_t boxH) {
  return {boxW / 2 - obrW / 2, boxH / 2 - obrH / 2, obrW, obrH};
}

TPravouhelnik ObdelnikNavigace(int32_t obrW, int32_t obrH, int32_t boxW, int32_t boxH, int32_t viewW,
                               int32_t viewH, int32_t clientW, int32_t clientH, int32_t sx, int32_t sy) {
  if (boxW <= 0 || boxH <= 0 || viewW <= 0 || viewH <= 0) return {};
  const float d = std::max(static_cast<float>(viewW) / static_cast<float>(boxW),
                           static_cast<float>(viewH) / static_cast<float>(boxH));
  const TPravouhelnik obr = PoziceNavigacnihoObrazu(obrW, obrH, boxW, boxH);
  auto podil = [d](int32_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(Orez(v / d), 0, INT32_MAX / 2));
  };
  // Scroll positions and the client size are scaled by the view-to-box ratio d and shifted by the
  // centred picture's corner. The rectangle's sides are capped at the picture's size rounded down
  // to even.
  return {podil(sx) + obr.x, podil(sy) + obr.y, std::min(2 * (obrW / 2), podil(clientW)),
          std::min(2 * (obrH / 2), podil(clientH))};
}

std::optional<TPozice> PoziceZNavigace(int32_t x, int32_t y, int32_t boxW, int32_t boxH, int32_t viewW,
                                       int32_t viewH, int32_t clientW, int32_t clientH) {
  if (boxW <= 0 || boxH <= 0 || viewW <= 0 || viewH <= 0) return std::nullopt;
  const float r = std::max(static_cast<float>(viewW) / static_cast<float>(boxW),
                           static_cast<float>(viewH) / static_cast<float>(boxH));
  auto podil = [r](int32_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(Orez(v / r), 0, INT32_MAX / 2));
  };
  const int32_t nw = podil(viewW);
  const int32_t nh = podil(viewH);
  const int32_t ox = boxW / 2 - nw / 2;
  const int32_t oy = boxH / 2 - nh / 2;
  // The pointer is clamped to the centred picture, then moved back by half the visible rectangle
  // so that the click becomes its centre before scaling by r. Positions left of or above the
  // picture give 0.
  x = std::clamp(x, ox, ox + nw);
  y = std::clamp(y, oy, oy + nh);
  const int32_t vw = std::min(podil(clientW), nw);
  const int32_t vh = std::min(podil(clientH), nh);
  auto poloha = [r](int32_t v) -> int32_t {
    if (v <= 0) return 0;
    const int64_t p = Orez(static_cast<float>(v) * r);
    return p < 0 || p > INT32_MAX ? 0 : static_cast<int32_t>(p);
  };
  return TPozice{poloha(x - ox - vw / 2), poloha(y - oy - vh / 2)};
}

namespace {
int32_t Omez32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }
}  // namespace

bool SpocitejObdelnikLupy(TLupa& lupa, int32_t x, int32_t y, const TGeometrieLupy& g) {
  if (g.PriblizeniProcenta <= 0) return false;
  const double c = g.PriblizeniProcenta * 0.01;
  const double k = g.Superpixel ? 0.25 : 0.5;
  const int64_t hw = Orez(std::nearbyint((g.SirkaPanelu / 2) * k * c));
  const int64_t hh = Orez(std::nearbyint((g.VyskaPanelu / 2) * k * c));
  // Example: a 200 x 200 pane at zoom 100 gives hw = hh = 50. A pointer at (30, 30) starts at -20,
  // so the rectangle becomes 0 .. 100. The source then starts at zl = 1 and ends at trunc(100 + 1)
  // - 1 = 100.
  int64_t l = int64_t{x} - hw, t = int64_t{y} - hh, r = int64_t{x} + hw, b = int64_t{y} + hh;
  const int64_t wv = Orez(g.SirkaZdroje * c);
  const int64_t hv = Orez(g.VyskaZdroje * c);
  if (l < 0) {
    l = 0;
    r = 2 * hw;
  }
  if (t < 0) {
    t = 0;
    b = 2 * hh;
  }
  // The far-edge clamps run last, so when the image is narrower than the loupe they win and the
  // near edge falls to 0.
  if (r > wv) {
    r = wv;
    l = std::max<int64_t>(0, wv - 2 * hw);
  }
  if (b > hv) {
    b = hv;
    t = std::max<int64_t>(0, hv - 2 * hh);
  }
  lupa.ObdelnikLupy = {Omez32(l), Omez32(t), Omez32(r), Omez32(b)};
  // Rectangle positions map back to display pixels through f. The superpixel bitmap is half size,
  // hence c / 2.
  const double f = g.Superpixel ? c / 2 : c;
  const int64_t zl = Orez(l / f) + 1;
  const int64_t zt = Orez(t / f) + 1;
  lupa.ZdrojLupy = {Omez32(zl), Omez32(zt), Omez32(Orez(g.SirkaPanelu * 0.5 + static_cast<double>(zl)) - 1),
                    Omez32(Orez(g.VyskaPanelu * 0.5 + static_cast<double>(zt)) - 1)};
  lupa.StredLupy = {x, y};
  return true;
}

void PrekontrolujPoziciLupy(TLupa& lupa, int32_t sirka, int32_t vyska) {
  // The near edge is set 100 pixels before the far one, whatever the loupe's size.
  if (sirka < lupa.ZdrojLupy.Pravy) {
    lupa.ZdrojLupy.Pravy = sirka;
    lupa.ZdrojLupy.Levy = sirka - 100;
  }
  if (vyska < lupa.ZdrojLupy.Dolni) {
    lupa.ZdrojLupy.Dolni = vyska;
    lupa.ZdrojLupy.Horni = vyska - 100;
  }
}

std::array<TDlazdice, 5> DlazdiceSachovnice(int32_t w, int32_t h, int32_t pw, int32_t ph) {
  // Example: a 1000 x 800 bitmap and a 300 x 240 pane give 100 x 80 tiles, with the middle source
  // at 450 .. 550 by 360 .. 440.
  const int32_t tw = pw / 3, th = ph / 3;
  return {{
      {{0, 0, tw, th}, {0, 0, tw, th}},
      {{w - tw, 0, w, th}, {pw - tw, 0, pw, th}},
      {{w / 2 - tw / 2, h / 2 - th / 2, w / 2 + tw / 2, h / 2 + th / 2},
       {pw / 2 - tw / 2, ph / 2 - th / 2, pw / 2 + tw / 2, ph / 2 + th / 2}},
      {{0, h - th, tw, h}, {0, ph - th, tw, ph}},
      {{w - tw, h - th, w, h}, {pw - tw, ph - th, pw, ph}},
  }};
}

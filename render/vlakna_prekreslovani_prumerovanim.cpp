#include "render/vlakna_prekreslovani_prumerovanim.h"

#include <cstring>

#include "render/prekreslovani_spolecne.h"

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

}  // namespace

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
  const size_t naVlakno =
      z.faktor > 1 ? 2 * static_cast<size_t>(z.sirkaCile) * z.faktor : 0;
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

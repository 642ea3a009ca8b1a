#include "render/vlakna_prekreslovani_preskakovanim.h"

#include "render/prekreslovani_spolecne.h"

void TVlaknoPrepoctuPreskakovanim::Proved() {
  const int64_t f = Faktor;
  const int64_t krokZdroje = f * (static_cast<int64_t>(SirkaZdroje) + DoplnekZdroje);
  for (int32_t radek = 0; radek < ZbyvaRadku; ++radek) {
    const uint32_t* z = Zdroj;
    uint32_t* c = Cil;
    if (f == 1) {
      for (int32_t x = 0; x < SirkaCile; ++x) c[x] = 0xFF000000u | (z[x] & 0x00FFFFFFu);
    } else {
      for (int32_t x = 0; x < SirkaCile; ++x) c[x] = 0xFF000000u | (z[x * f] & 0x00FFFFFFu);
    }
    Cil += static_cast<int64_t>(SirkaCile) + DoplnekCile;
    Zdroj += krokZdroje;
  }
}

void PrepocitejObrazPreskakovanim(TFondVlaken& fond, TBitmapa32& cil, const TBitmapa32& zdroj,
                                  uint8_t faktor) {
  prekreslovani::Spust<TVlaknoPrepoctuPreskakovanim>(
      fond, prekreslovani::ZakazkaZBitmap(cil, zdroj, faktor), [](auto&, unsigned) {});
}

void PrepocitejObrazPreskakovanim(TFondVlaken& fond, uint32_t* Cil, const uint32_t* Zdroj,
                                  int32_t Radky, int32_t SirkaCile, uint8_t Faktor,
                                  int32_t SirkaZdroje) {
  prekreslovani::Spust<TVlaknoPrepoctuPreskakovanim>(
      fond, prekreslovani::ZakazkaZUkazatelu(Cil, Zdroj, Radky, SirkaCile, Faktor, SirkaZdroje),
      [](auto&, unsigned) {});
}

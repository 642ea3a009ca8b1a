#include "ui/rizeni/obraz_bitmapy.h"

#include "render/geometrie_pohledu.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace {

// Target rows per band a thread takes: few enough that a thread the machine holds up leaves
// most bands to the others.
constexpr int32_t RadkuPasu = 16;

// A thread's own scratch, kept across its rows: a made row and which it is.
struct TPracovni {
  std::vector<uint32_t> pixely;
  int32_t radek = -1;
};

// The stretch of a source of zw x zh pixels whose row r a thread gets from radek(r, pracovni).
template <class TRadek>
void RoztahniPoRadcich(TFondVlaken& fond, int32_t zw, int32_t zh, const QRectF& oblast, TBitmapa32& cil,
                       TRadek radek) {
  if (zw <= 0 || zh <= 0 || cil.Sirka <= 0 || cil.Vyska <= 0 || oblast.isEmpty()) return;
  const TKrokOsy kx = KrokOsy(oblast.left(), oblast.width(), cil.Sirka);
  const TKrokOsy ky = KrokOsy(oblast.top(), oblast.height(), cil.Vyska);
  std::vector<int32_t> sloupce(size_t(cil.Sirka));
  for (int32_t x = 0; x < cil.Sirka; ++x) sloupce[size_t(x)] = kx.Zdroj(x, zw);
  const int32_t pasu = (cil.Vyska + RadkuPasu - 1) / RadkuPasu;
  std::atomic<int32_t> dalsi{0};
  const auto kresli = [&] {
    const int32_t* s = sloupce.data();
    TPracovni pracovni;
    for (int32_t k; (k = dalsi.fetch_add(1, std::memory_order_relaxed)) < pasu;) {
      const int32_t y1 = std::min(cil.Vyska, (k + 1) * RadkuPasu);
      for (int32_t y = k * RadkuPasu; y < y1; ++y) {
        const uint32_t* z = radek(ky.Zdroj(y, zh), pracovni);
        uint32_t* c = cil.Radek(y);
        VyberSloupce(z, zw, s, cil.Sirka, c);
      }
    }
  };
  fond.SpustSVolajicim([&](unsigned) { kresli(); }, kresli);
}

}  // namespace

void RoztahniCast(TFondVlaken& fond, const TBitmapa32& zdroj, const QRectF& oblast, TBitmapa32& cil) {
  RoztahniPoRadcich(fond, zdroj.Sirka, zdroj.Vyska, oblast, cil,
                    [&](int32_t r, TPracovni&) { return zdroj.Radek(r); });
}

void RoztahniPrumer(TFondVlaken& fond, const TBitmapa32& zdroj, uint8_t faktor, const QRectF& oblast,
                    TBitmapa32& cil) {
  const int32_t f = std::max<int32_t>(1, faktor);
  const int32_t zw = zdroj.Sirka / f, zh = zdroj.Vyska / f;
  // Scratch: the reduced row, then the column sums of one block row.
  const size_t soucty = 2 * size_t(std::max(0, zw)) * size_t(f);
  RoztahniPoRadcich(fond, zw, zh, oblast, cil, [&](int32_t r, TPracovni& pr) {
    std::vector<uint32_t>& p = pr.pixely;
    if (p.empty()) p.resize(size_t(zw) + soucty);
    if (r != pr.radek) {
      TVlaknoPrepoctuPrumerovanim u;
      u.ZbyvaRadku = 1;
      u.SirkaCile = zw;
      u.SirkaZdroje = zdroj.Sirka;
      u.DoplnekZdroje = zdroj.PixeluNaRadek - zdroj.Sirka;
      u.Faktor = uint8_t(f);
      u.Zdroj = zdroj.Radek(r * f);
      u.Cil = p.data();
      u.Soucty = p.data() + zw;
      u.Proved();
      pr.radek = r;
    }
    return static_cast<const uint32_t*>(p.data());
  });
}

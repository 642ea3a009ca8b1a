#include "render/roztazeni_histogramu.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/pomocne_fce.h"

namespace {
uint64_t NaCeleNezaporne(double x) {
  const int64_t v = OrezNaCele<int64_t>(x);
  return v < 0 ? 0 : static_cast<uint64_t>(v);
}

double DrzVRozsahu(double x, double od, double po) { return std::isnan(x) ? od : std::clamp(x, od, po); }

// A channel left out: all zero.
const uint64_t* Nuly() {
  static const std::vector<uint64_t> nuly(BinuHistogramu, 0);
  return nuly.data();
}
}  // namespace

void RozprostriPlata(uint64_t* K, uint64_t pamatovany) {
  // Below 2^53 every count and difference is exact in a double.
  constexpr uint64_t Presne = uint64_t{1} << 53;
  uint32_t kotva = 0;
  for (uint32_t j = 0; j < BinuHistogramu; ++j) {
    if (K[j] == pamatovany || j - kotva < 2) continue;
    pamatovany = K[j];
    const uint32_t od = kotva;
    kotva = j;
    if (j - od == 2 && K[od] <= K[j] && K[j] < Presne) {
      // One bin between, the most common case: e is exact and so is its truncation.
      K[od + 1] += (K[j] - K[od]) >> 1;
      continue;
    }
    const double e = (static_cast<double>(K[j]) - static_cast<double>(K[od])) / static_cast<double>(j - od);
    double s = 0;
    for (uint32_t b = od + 1; b < j; ++b) {
      s += e;
      const int64_t pridat = OrezNaCele<int64_t>(s);
      if (pridat >= 0) {
        K[b] += static_cast<uint64_t>(pridat);
      } else {
        // Only for a falling input; the running counts never fall.
        const uint64_t ubrat = pridat == INT64_MIN ? UINT64_MAX : static_cast<uint64_t>(-pridat);
        K[b] = K[b] > ubrat ? K[b] - ubrat : 0;
      }
    }
  }
}

TPrahyRoztazeni PrahyRoztazeni(uint64_t celkem, double proMinimum, double proMaximum) {
  const double t = static_cast<double>(celkem);
  TPrahyRoztazeni p;
  p.Horni = NaCeleNezaporne(proMaximum * t * 0.00001 * 1000);
  p.Dolni = NaCeleNezaporne(std::nearbyint(proMinimum * t * 0.00001 * 100));
  return p;
}

double PoziceZBinu(uint32_t bin, TBitovaHloubka trida) {
  switch (trida) {
    case bh8:
      return std::nearbyint(static_cast<double>(bin) / 255.0);
    case bh16:
      return static_cast<double>(bin);
    case bh32:
      return static_cast<double>(bin) * 65535.0;
  }
  return static_cast<double>(bin);
}

TAutomatickeLimity SpocitejAutomatickeLimity(const std::array<const uint64_t*, 3>& h, TBitovaHloubka trida,
                                             double proMinimum, double proMaximum, double dosavadniHorni,
                                             double dosavadniSpodni) {
  // Running counts: the sum of all channels below the bin, plus the channel's own bin. Every
  // entry is written below; the table is kept per thread, so a call faults in no fresh pages.
  // Channels G and B both left out have the same counts, so one table serves them.
  const bool jenR = !h[1] && !h[2];
  const int tabulek = jenR ? 2 : 3;
  thread_local std::vector<uint64_t> tabulka;
  tabulka.resize(3 * size_t{BinuHistogramu});
  uint64_t* K[3] = {tabulka.data(), tabulka.data() + BinuHistogramu,
                    tabulka.data() + (jenR ? 1 : 2) * size_t{BinuHistogramu}};
  uint64_t pod = 0;
  if (jenR) {
    const uint64_t* r = h[0] ? h[0] : Nuly();
    for (uint32_t j = 0; j < BinuHistogramu; ++j) {
      K[0][j] = pod + r[j];
      K[1][j] = pod;
      pod += r[j];
    }
  } else {
    const uint64_t* v[3];
    for (int c = 0; c < 3; ++c) v[c] = h[c] ? h[c] : Nuly();
    for (uint32_t j = 0; j < BinuHistogramu; ++j) {
      for (int c = 0; c < 3; ++c) K[c][j] = pod + v[c][j];
      pod += v[0][j] + v[1][j] + v[2][j];
    }
  }
  const uint64_t celkem = pod;
  // Every channel's walk starts from channel R's count at bin 0.
  const uint64_t pocatek = K[0][0];
  for (int c = 0; c < tabulek; ++c) RozprostriPlata(K[c], pocatek);

  const TPrahyRoztazeni prahy = PrahyRoztazeni(celkem, proMinimum, proMaximum);
  const double M = RozsahTridy(trida);

  double horni = dosavadniHorni;
  for (int64_t j = BinuHistogramu - 1; j >= 0; --j)
    if (K[0][j] <= prahy.Horni || K[1][j] <= prahy.Horni || K[2][j] <= prahy.Horni) {
      horni = PoziceZBinu(static_cast<uint32_t>(j), trida);
      break;
    }
  double spodni = dosavadniSpodni;
  for (uint32_t j = 0; j < BinuHistogramu; ++j)
    if (K[0][j] >= prahy.Dolni || K[1][j] >= prahy.Dolni || K[2][j] >= prahy.Dolni) {
      spodni = PoziceZBinu(j, trida);
      break;
    }

  // As the two sliders hold them: upper 1..M, lower 0..M-1, then the lower below the upper.
  TAutomatickeLimity v;
  v.Horni = DrzVRozsahu(std::trunc(horni), 1, M);
  v.Spodni = DrzVRozsahu(std::trunc(spodni), 0, M - 1);
  if (v.Spodni >= v.Horni) v.Spodni = v.Horni - 1;
  return v;
}

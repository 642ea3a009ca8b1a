#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "render/roztazeni_histogramu.h"

namespace {

struct THistogramy {
  std::vector<uint64_t> k[3] = {std::vector<uint64_t>(BinuHistogramu), std::vector<uint64_t>(BinuHistogramu),
                                std::vector<uint64_t>(BinuHistogramu)};
  std::array<const uint64_t*, 3> Ukazatele() const { return {k[0].data(), k[1].data(), k[2].data()}; }
};

TAutomatickeLimity Roztahni(const THistogramy& h, TBitovaHloubka trida, double proMin = 1,
                            double proMax = 99) {
  return SpocitejAutomatickeLimity(h.Ukazatele(), trida, proMin, proMax, 12345, 6789);
}

}  // namespace

TEST(AutoStretch, ThresholdsArePerCentAndPerMille) {
  EXPECT_EQ(PrahyRoztazeni(2000, 1, 99).Horni, 1980u);
  EXPECT_EQ(PrahyRoztazeni(2000, 1, 99).Dolni, 2u);
  EXPECT_EQ(PrahyRoztazeni(1000, 1, 99).Horni, 990u);
  EXPECT_EQ(PrahyRoztazeni(1000, 1, 99).Dolni, 1u);
  // Halves go to even: 2.5 -> 2, 3.5 -> 4.
  EXPECT_EQ(PrahyRoztazeni(2500, 1, 99).Dolni, 2u);
  EXPECT_EQ(PrahyRoztazeni(3500, 1, 99).Dolni, 4u);
  EXPECT_EQ(PrahyRoztazeni(0, 1, 99).Horni, 0u);
  EXPECT_EQ(PrahyRoztazeni(100, -5, std::nan("")).Horni, 0u);
}

TEST(AutoStretch, BinsConvertWith255And65535) {
  EXPECT_EQ(PoziceZBinu(51200, bh8), 201);  // value 200 of 8-bit data
  EXPECT_EQ(PoziceZBinu(25600, bh8), 100);
  EXPECT_EQ(PoziceZBinu(65535, bh8), 257);
  EXPECT_EQ(PoziceZBinu(1234, bh16), 1234);
  EXPECT_EQ(PoziceZBinu(65535, bh32), 65535.0 * 65535.0);
}

TEST(AutoStretch, TwoValue8BitMonoImage) {
  // 2,000 samples, half 100 and half 200, counted in R only: T 2000, H 1980, D 2. The upper
  // limit comes from channel G inside the spread between bins 25600 and 51200 (199), the
  // lower from bin 52 (0): the spread is truncated.
  THistogramy h;
  h.k[0][25600] = 1000;
  h.k[0][51200] = 1000;
  const TAutomatickeLimity v = Roztahni(h, bh8);
  EXPECT_EQ(v.Horni, 199);
  EXPECT_EQ(v.Spodni, 0);
  // With the lower share at 30 per mille (D 60), the lower bin is where trunc(k x 1000/25600)
  // reaches 60: bin 1536, position 6.
  EXPECT_EQ(Roztahni(h, bh8, 30, 99).Spodni, 6);
}

TEST(AutoStretch, PlateauSpreadingTruncatesAndKeepsTheAnchor) {
  std::vector<uint64_t> k(BinuHistogramu, 0);
  for (uint32_t j = 25600; j < BinuHistogramu; ++j) k[j] = 1000;
  RozprostriPlata(k.data(), 0);
  EXPECT_EQ(k[0], 0u);
  EXPECT_EQ(k[51], 1u);  // 51 x 0.0390625 = 1.99
  EXPECT_EQ(k[52], 2u);
  EXPECT_EQ(k[25599], 999u);
  EXPECT_EQ(k[25600], 1000u);
  EXPECT_EQ(k[65535], 1000u);
  // A step on the bin right after the anchor is measured from the old anchor, and that bin
  // gets its share added as well.
  std::vector<uint64_t> s(BinuHistogramu, 30);
  s[0] = 10;
  s[1] = 20;
  RozprostriPlata(s.data(), 10);
  EXPECT_EQ(s[1], 30u);  // 20 + (30 - 10) / 2
  EXPECT_EQ(s[2], 30u);
  EXPECT_EQ(s[3], 30u);
}

namespace {

// The spreading as described, bin by bin in doubles: the oracle for the routine's shortcuts.
void RozprostriPlataPrimo(std::vector<uint64_t>& K, uint64_t pamatovany) {
  uint32_t kotva = 0;
  for (uint32_t j = 0; j < K.size(); ++j) {
    if (K[j] == pamatovany || j - kotva < 2) continue;
    const double e = (double(K[j]) - double(K[kotva])) / double(j - kotva);
    double s = 0;
    for (uint32_t b = kotva + 1; b < j; ++b) {
      s += e;
      const double t = std::trunc(s);
      if (t >= 0x1p63 || t <= -0x1p63)
        K[b] = 0;  // the most negative whole number, subtracted
      else if (t >= 0)
        K[b] += uint64_t(t);
      else
        K[b] = K[b] > uint64_t(-t) ? K[b] - uint64_t(-t) : 0;
    }
    pamatovany = K[j];
    kotva = j;
  }
}

}  // namespace

TEST(AutoStretch, SpreadingEqualsTheBinByBinWalk) {
  // Running counts with steps on neighbouring bins, runs of one to a dozen equal bins, falls,
  // and counts around 2^53 where a double no longer holds every whole number.
  std::mt19937_64 g(7);
  struct TPripad {
    uint64_t krok, pocatek;
    uint32_t plato;  // 1 in `plato` bins steps
    bool klesa;
  };
  for (const TPripad p : {TPripad{1000, 0, 1, false}, {1000, 0, 2, false}, {50, 7, 12, false}, {3000, 0, 3, true},
                          {1u << 20, (uint64_t{1} << 53) - 40000000, 2, false}, {uint64_t{1} << 60, 0, 1, false}}) {
    std::vector<uint64_t> k(BinuHistogramu);
    uint64_t v = p.pocatek;
    for (uint32_t j = 0; j < BinuHistogramu; ++j) {
      if (g() % p.plato == 0) v += g() % p.krok;
      if (p.klesa && g() % 5 == 0) v -= std::min<uint64_t>(v, g() % (2 * p.krok));
      k[j] = v;
    }
    for (const uint64_t pamatovany : {k[0], k[0] + 1}) {
      std::vector<uint64_t> ocekavane = k, spocitane = k;
      RozprostriPlataPrimo(ocekavane, pamatovany);
      RozprostriPlata(spocitane.data(), pamatovany);
      EXPECT_EQ(spocitane, ocekavane) << "step " << p.krok << ", from " << p.pocatek << ", 1 in " << p.plato;
    }
  }
}

TEST(AutoStretch, ColourImageWhereGreenCrossesFirst) {
  // 2,000 colour pixels, R half 100 and half 200 (bins 25600, 51200), G and B 0: T 6000,
  // H 5940. Between the two R steps both spreads rise by 5/128 per bin, G's one bin later than
  // R's: at bin 49690 R has 5941 (above H) and G 5940, so G gives the upper limit there (R
  // alone would give 49689). G's count of 2000 at bin 0 gives the lower limit 0.
  THistogramy h;
  h.k[0][25600] = 1000;
  h.k[0][51200] = 1000;
  h.k[1][0] = 2000;
  h.k[2][0] = 2000;
  ASSERT_EQ(PrahyRoztazeni(6000, 1, 99).Horni, 5940u);
  const TAutomatickeLimity v = Roztahni(h, bh16);
  EXPECT_EQ(v.Horni, 49690);
  EXPECT_EQ(v.Spodni, 0);
}

TEST(AutoStretch, EmptyHistogramsPerClass) {
  // T = 0: H = D = 0; the upper limit comes from bin 65535, the lower from bin 0.
  const THistogramy h;
  struct Pripad {
    TBitovaHloubka trida;
    double horni;
  };
  for (const Pripad p : {Pripad{bh8, 255}, Pripad{bh16, 65535}, Pripad{bh32, 65535.0 * 65535.0}}) {
    const TAutomatickeLimity v = Roztahni(h, p.trida);
    EXPECT_EQ(v.Horni, p.horni) << p.trida;
    EXPECT_EQ(v.Spodni, 0) << p.trida;
  }
}

TEST(AutoStretch, KeepsThePositionsWhenNoBinQualifiesAndKeepsTheOrder) {
  // Every sample in bin 0 of all three channels and an upper share of 0.1 %: no bin has a
  // running count at or below H = 3, so the upper position stays; the lower comes from bin 0.
  THistogramy h;
  for (auto& k : h.k) k[0] = 1000;
  const TAutomatickeLimity v = SpocitejAutomatickeLimity(h.Ukazatele(), bh16, 1, 0.1, 40000, 50000);
  EXPECT_EQ(v.Horni, 40000);
  EXPECT_EQ(v.Spodni, 0);
  // A lower limit at or above the upper one ends one below it.
  THistogramy vrch;
  vrch.k[0][65535] = 500;
  const TAutomatickeLimity w = Roztahni(vrch, bh16, 99.9, 0.1);
  EXPECT_LT(w.Spodni, w.Horni);
  EXPECT_GE(w.Horni, 1);
}

TEST(AutoStretch, RandomHistogramsGiveOrderedLimitsInsideTheClass) {
  std::mt19937_64 rng(7);
  for (int pokus = 0; pokus < 60; ++pokus) {
    THistogramy h;
    const int kanalu = 1 + static_cast<int>(rng() % 3);
    const int obsazenych = static_cast<int>(rng() % 400);
    const bool osmibit = rng() % 3 == 0;
    for (int i = 0; i < obsazenych; ++i) {
      uint32_t bin = static_cast<uint32_t>(rng() % BinuHistogramu);
      if (osmibit) bin &= 0xFF00;
      for (int c = 0; c < kanalu; ++c) h.k[c][bin] += rng() % 100000;
    }
    const TBitovaHloubka trida = static_cast<TBitovaHloubka>(rng() % 3);
    const double proMin = static_cast<double>(rng() % 1000) / 10.0;      // 0 .. 99.9
    const double proMax = static_cast<double>(1 + rng() % 1000) / 10.0;  // 0.1 .. 100
    const double M = RozsahTridy(trida);
    const TAutomatickeLimity v = SpocitejAutomatickeLimity(h.Ukazatele(), trida, proMin, proMax, M, 0);
    EXPECT_GE(v.Spodni, 0) << pokus;
    EXPECT_LT(v.Spodni, v.Horni) << pokus;
    EXPECT_GE(v.Horni, 1) << pokus;
    EXPECT_LE(v.Horni, M) << pokus;
    EXPECT_EQ(v.Horni, std::trunc(v.Horni));
    EXPECT_EQ(v.Spodni, std::trunc(v.Spodni));
  }
}

// A channel passed as null counts as all zero: the limits equal those of a zeroed channel,
// whichever channels are left out (two left out share one table of running counts).
TEST(AutoStretch, ChannelsLeftOutCountAsZero) {
  std::mt19937_64 rng(11);
  const std::array<bool, 3> vynechane[] = {{false, true, true}, {false, true, false}, {false, false, true},
                                           {true, false, true}, {true, true, true}};
  for (int pokus = 0; pokus < 40; ++pokus)
    for (const auto& bez : vynechane) {
      THistogramy h;
      const int obsazenych = 1 + static_cast<int>(rng() % 3000);
      for (int i = 0; i < obsazenych; ++i) {
        const uint32_t bin = static_cast<uint32_t>(rng() % 4 == 0 ? rng() % BinuHistogramu : 1400 + rng() % 90);
        for (int c = 0; c < 3; ++c)
          if (!bez[size_t(c)]) h.k[c][bin] += 1 + rng() % 5000;
      }
      std::array<const uint64_t*, 3> u = h.Ukazatele();
      for (int c = 0; c < 3; ++c)
        if (bez[size_t(c)]) u[size_t(c)] = nullptr;
      const TBitovaHloubka trida = static_cast<TBitovaHloubka>(rng() % 3);
      const double proMin = static_cast<double>(rng() % 1000) / 10.0, proMax = static_cast<double>(1 + rng() % 1000) / 10.0;
      const TAutomatickeLimity a = SpocitejAutomatickeLimity(h.Ukazatele(), trida, proMin, proMax, 777, 5);
      const TAutomatickeLimity b = SpocitejAutomatickeLimity(u, trida, proMin, proMax, 777, 5);
      EXPECT_EQ(a.Horni, b.Horni) << pokus << " " << bez[0] << bez[1] << bez[2];
      EXPECT_EQ(a.Spodni, b.Spodni) << pokus << " " << bez[0] << bez[1] << bez[2];
    }
}

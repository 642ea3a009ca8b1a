#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "common/definice.h"
#include "common/fond_vlaken.h"
#include "render/vlakna_prekreslovani_preskakovanim.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"
#include "strazene_pole.h"

namespace {

constexpr uint32_t Vypln = 0x12345678u;  // marks pixels that must stay untouched

uint32_t Kanal(uint32_t w, int posun) { return (w >> posun) & 0xFFu; }

// Plain single-threaded references, pixel by pixel.
TBitmapa32 ReferencePreskakovani(const TBitmapa32& z, int f) {
  TBitmapa32 c;
  c.Nastav(z.Sirka / f, z.Vyska / f);
  for (int y = 0; y < c.Vyska; ++y)
    for (int x = 0; x < c.Sirka; ++x) c.Radek(y)[x] = 0xFF000000u | (z.Radek(y * f)[x * f] & 0xFFFFFFu);
  return c;
}

TBitmapa32 ReferencePrumerovani(const TBitmapa32& z, int f) {
  TBitmapa32 c;
  c.Nastav(z.Sirka / f, z.Vyska / f);
  for (int y = 0; y < c.Vyska; ++y)
    for (int x = 0; x < c.Sirka; ++x) {
      uint64_t s[3] = {0, 0, 0};
      for (int r = 0; r < f; ++r)
        for (int k = 0; k < f; ++k)
          for (int ch = 0; ch < 3; ++ch) s[ch] += Kanal(z.Radek(y * f + r)[x * f + k], 8 * ch);
      const uint64_t d = static_cast<uint64_t>(f) * f;
      c.Radek(y)[x] = 0xFF000000u | static_cast<uint32_t>(s[2] / d) << 16 |
                      static_cast<uint32_t>(s[1] / d) << 8 | static_cast<uint32_t>(s[0] / d);
    }
  return c;
}

TBitmapa32 NahodnaBitmapa(std::mt19937& rng, int sirka, int vyska) {
  TBitmapa32 b;
  b.Nastav(sirka, vyska);
  for (auto& p : b.Pixely) p = rng();  // alpha bytes and paddings random too
  return b;
}

// Compares every word, paddings included (the pools leave them as Nastav made them).
void OcekavejStejne(const TBitmapa32& a, const TBitmapa32& b, const char* co) {
  ASSERT_EQ(a.Sirka, b.Sirka) << co;
  ASSERT_EQ(a.Vyska, b.Vyska) << co;
  for (int y = 0; y < a.Vyska; ++y)
    for (int x = 0; x < a.Sirka; ++x)
      ASSERT_EQ(a.Radek(y)[x], b.Radek(y)[x]) << co << " at " << x << "," << y;
  ASSERT_EQ(a.Pixely, b.Pixely) << co << ": padding";
}

}  // namespace

TEST(Redraw, MatchesThePlainReferenceForEveryWorkerCountAndFactor) {
  std::mt19937 rng(2105);
  for (unsigned n : {1u, 7u, 8u}) {
    TFondVlaken fond(n);
    for (int f : {1, 2, 3, 4, 7, 8, 16, 17, 255}) {
      for (int pokus = 0; pokus < 6; ++pokus) {
        const int sirka = 1 + static_cast<int>(rng() % (f == 255 ? 800 : 300));
        const int vyska = 1 + static_cast<int>(rng() % (f == 255 ? 800 : 300));
        const TBitmapa32 zdroj = NahodnaBitmapa(rng, sirka, vyska);
        SCOPED_TRACE(testing::Message() << "N " << n << " f " << f << " " << sirka << "x" << vyska);

        TBitmapa32 c;
        c.Nastav(sirka / f, vyska / f);
        PrepocitejObrazPreskakovanim(fond, c, zdroj, static_cast<uint8_t>(f));
        OcekavejStejne(c, ReferencePreskakovani(zdroj, f), "skipping");

        c.Nastav(sirka / f, vyska / f);
        PrepocitejObrazPrumerovanim(fond, c, zdroj, static_cast<uint8_t>(f));
        OcekavejStejne(c, ReferencePrumerovani(zdroj, f), "averaging");
      }
    }
  }
}

TEST(Redraw, FewerRowsThanWorkersAllGoToTheLastWorker) {
  std::mt19937 rng(5);
  TFondVlaken fond(8);
  const TBitmapa32 zdroj = NahodnaBitmapa(rng, 23, 10);
  TBitmapa32 c;
  c.Nastav(11, 5);
  PrepocitejObrazPrumerovanim(fond, c, zdroj, 2);
  OcekavejStejne(c, ReferencePrumerovani(zdroj, 2), "averaging");
  c.Nastav(11, 5);
  PrepocitejObrazPreskakovanim(fond, c, zdroj, 2);
  OcekavejStejne(c, ReferencePreskakovani(zdroj, 2), "skipping");
}

// Each instruction set the machine has averages as the plain reference: target widths around
// every vector step, source rows with 0 .. f + 4 pixels past the last block, random words and
// words of all ones (the largest sums). Rows follow each other without padding, and the source
// ends where readable memory ends.
TEST(Redraw, EveryInstructionSetAveragesAsThePlainReference) {
  std::mt19937 rng(4242);
  for (TSadaPrumerovani sada :
       {TSadaPrumerovani::Prenosna, TSadaPrumerovani::Avx2, TSadaPrumerovani::Avx512}) {
    if (!TVlaknoPrepoctuPrumerovanim::Podporuje(sada)) continue;
    for (int f : {2, 3, 4})
      for (int sirkaCile : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 24, 31, 32, 33, 100})
        for (int navic = 0; navic <= f + 4; ++navic)
          for (bool jednicky : {false, true}) {
            const int sirka = f * sirkaCile + navic, vyska = 2 * f;
            SCOPED_TRACE(testing::Message() << "set " << int(sada) << " f " << f << " width " << sirka
                                            << (jednicky ? " ones" : " random"));
            TStrazenePole pole(size_t(sirka) * vyska);
            uint32_t* zdroj = pole.data();
            for (size_t i = 0; i < size_t(sirka) * vyska; ++i)
              zdroj[i] = jednicky ? 0xFFFFFFFFu : uint32_t(rng());
            TBitmapa32 b;
            b.Nastav(sirka, vyska);
            for (int y = 0; y < vyska; ++y) std::copy_n(zdroj + size_t(y) * sirka, sirka, b.Radek(y));
            const TBitmapa32 ref = ReferencePrumerovani(b, f);

            std::vector<uint32_t> cil(size_t(sirkaCile) * 2, Vypln), soucty(size_t(2) * sirkaCile * f);
            TVlaknoPrepoctuPrumerovanim u;
            u.ZbyvaRadku = 2;
            u.SirkaCile = sirkaCile;
            u.SirkaZdroje = sirka;
            u.Faktor = uint8_t(f);
            u.Zdroj = zdroj;
            u.Cil = cil.data();
            u.Soucty = soucty.data();
            u.Sada = sada;
            u.Proved();
            for (int y = 0; y < 2; ++y)
              for (int x = 0; x < sirkaCile; ++x)
                ASSERT_EQ(cil[size_t(y) * sirkaCile + x], ref.Radek(y)[x]) << x << "," << y;
          }
  }
}

// Factor 3 on a source 10 pixels wide, through the pointer form: the target is 3 pixels wide;
// source rows are 12 pixels apart and target rows 4; the target's padding stays untouched.
TEST(Redraw, PointerFormKeepsPixelsZeroThreeAndSixOfEveryThirdRow) {
  std::vector<uint32_t> zdroj(12 * 9);
  for (size_t i = 0; i < zdroj.size(); ++i) zdroj[i] = 0x01000000u * (i % 7) + static_cast<uint32_t>(i);
  for (unsigned n : {1u, 2u, 8u}) {
    TFondVlaken fond(n);
    std::vector<uint32_t> cil(4 * 3, Vypln);
    PrepocitejObrazPreskakovanim(fond, cil.data(), zdroj.data(), 3, 3, 3, 10);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(cil[y * 4 + x], 0xFF000000u | static_cast<uint32_t>(3 * y * 12 + 3 * x)) << x << "," << y;
      EXPECT_EQ(cil[y * 4 + 3], Vypln);
    }
  }
}

TEST(Redraw, AveragingTruncatesAndNeverPassesTheSourceAlpha) {
  TFondVlaken fond(2);
  TBitmapa32 zdroj;
  zdroj.Nastav(2, 2);
  // R bytes 255, 255, 255, 254; G 0, 1, 2, 3; B 9 everywhere; alpha bytes 0.
  const uint32_t r[4] = {255, 255, 255, 254};
  for (int i = 0; i < 4; ++i) zdroj.Radek(i / 2)[i % 2] = r[i] << 16 | static_cast<uint32_t>(i) << 8 | 9u;
  TBitmapa32 c;
  c.Nastav(1, 1);
  c.Radek(0)[0] = 0;
  PrepocitejObrazPrumerovanim(fond, c, zdroj, 2);
  EXPECT_EQ(c.Radek(0)[0], 0xFFFE0109u);
  c.Radek(0)[0] = 0;
  PrepocitejObrazPreskakovanim(fond, c, zdroj, 2);
  EXPECT_EQ(c.Radek(0)[0], 0xFFFF0009u);
}

// A block sum one below a multiple of f x f must round down for every factor.
TEST(Redraw, AveragingDividesExactlyForEveryFactor) {
  TFondVlaken fond(3);
  for (int f = 1; f <= 255; ++f) {
    TBitmapa32 zdroj;
    zdroj.Nastav(f, f);
    for (int y = 0; y < f; ++y)
      for (int x = 0; x < f; ++x) zdroj.Radek(y)[x] = 0x00FF80FFu;
    zdroj.Radek(f - 1)[f - 1] = 0x00FE7FFFu;  // R and G one lower in one pixel
    TBitmapa32 c;
    c.Nastav(1, 1);
    PrepocitejObrazPrumerovanim(fond, c, zdroj, static_cast<uint8_t>(f));
    ASSERT_EQ(c.Radek(0)[0], 0xFFFE7FFFu) << "f " << f;
  }
}

// Factor 3 divides its sums by a multiply: every sum a block can have, 0 .. 9 x 255, in each
// channel, on a row long enough for the vector path.
TEST(Redraw, FactorThreeDividesEverySumExactly) {
  constexpr int Souctu = 9 * 255 + 1;
  TBitmapa32 zdroj;
  zdroj.Nastav(3 * Souctu + 1, 3);
  for (int j = 0; j < Souctu; ++j)
    for (int k = 0; k < 9; ++k) {
      // Sum j spread over the nine pixels, each at most 255; the channels get j, j and 9 x 255 - j.
      const uint32_t v = uint32_t(std::min(255, std::max(0, j - 255 * k)));
      const uint32_t b = uint32_t(std::min(255, std::max(0, (Souctu - 1 - j) - 255 * k)));
      zdroj.Radek(k / 3)[3 * j + k % 3] = v << 16 | v << 8 | b;
    }
  TFondVlaken fond(2);
  TBitmapa32 c;
  c.Nastav(Souctu, 1);
  PrepocitejObrazPrumerovanim(fond, c, zdroj, 3);
  for (int j = 0; j < Souctu; ++j) {
    const uint32_t o = uint32_t(j / 9), ob = uint32_t((Souctu - 1 - j) / 9);
    ASSERT_EQ(c.Radek(0)[j], 0xFF000000u | o << 16 | o << 8 | ob) << "sum " << j;
  }
}

// Targets that do not match the source, factor 0 and broken bitmaps: only the covered part is
// written, nothing outside either pixel store is touched.
TEST(Redraw, MismatchedOrBrokenBitmapsTouchOnlyWhatBothCover) {
  std::mt19937 rng(77);
  TFondVlaken fond(7);
  const TBitmapa32 zdroj = NahodnaBitmapa(rng, 37, 29);
  const TBitmapa32 ref = ReferencePrumerovani(zdroj, 3);  // 12 x 9

  TBitmapa32 velky;
  velky.Nastav(20, 15);
  for (auto& p : velky.Pixely) p = Vypln;
  PrepocitejObrazPrumerovanim(fond, velky, zdroj, 3);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(velky.Radek(y)[x], x < 12 && y < 9 ? ref.Radek(y)[x] : Vypln) << x << "," << y;

  TBitmapa32 maly;
  maly.Nastav(5, 4);
  PrepocitejObrazPrumerovanim(fond, maly, zdroj, 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(maly.Radek(y)[x], ref.Radek(y)[x]);

  TBitmapa32 kopie;
  kopie.Nastav(37, 29);
  PrepocitejObrazPreskakovanim(fond, kopie, zdroj, 0);  // factor 0 counts as 1
  OcekavejStejne(kopie, ReferencePreskakovani(zdroj, 1), "factor 0");

  // A pixel store shorter than the size says: only the rows it holds count.
  TBitmapa32 kratky = zdroj;
  kratky.Pixely.resize(static_cast<size_t>(kratky.PixeluNaRadek) * 7);
  TBitmapa32 c;
  c.Nastav(12, 9);
  for (auto& p : c.Pixely) p = Vypln;
  PrepocitejObrazPrumerovanim(fond, c, kratky, 3);
  for (int y = 0; y < 9; ++y) ASSERT_EQ(c.Radek(y)[0], y < 2 ? ref.Radek(y)[0] : Vypln) << y;

  TBitmapa32 prazdny;
  PrepocitejObrazPrumerovanim(fond, prazdny, zdroj, 2);
  PrepocitejObrazPreskakovanim(fond, c, prazdny, 2);
  TBitmapa32 uzky;  // source narrower than the factor: nothing to produce
  uzky.Nastav(2, 50);
  PrepocitejObrazPrumerovanim(fond, c, uzky, 3);
  EXPECT_EQ(c.Radek(5)[0], Vypln);
}

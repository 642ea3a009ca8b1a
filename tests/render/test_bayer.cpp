#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "render/bayer.h"

namespace {

// Rows [y0, y0 + radku) of an image demosaiced by one row demosaicer, as R, G, B triples read
// back from the pixel words of tables that keep each value; the values' counts are checked
// against the triples.
std::vector<uint8_t> Demosaikuj(uint32_t kod, uint32_t w, uint32_t h, uint8_t bajtu, const uint8_t* obraz,
                                uint32_t y0 = 0, uint32_t radku = ~0u) {
  TDebayerRadku d;
  EXPECT_TRUE(d.Zacni(kod, w, h, bajtu, obraz));
  uint8_t urovne[256];
  for (uint32_t v = 0; v < 256; ++v) urovne[v] = uint8_t(v);
  d.Urovne(urovne);
  std::vector<uint32_t> pocty(BankyBayer * VelikostBankyBayer, 0), pixely(w);
  uint64_t ocekavane[3][256] = {};
  const uint32_t y1 = std::min<uint64_t>(h, uint64_t(y0) + radku);
  std::vector<uint8_t> out;
  for (uint32_t y = y0; y < y1; ++y) {
    d.Radek(y, pocty.data(), pixely.data());
    for (uint32_t x = 0; x < w; ++x)
      for (uint32_t c = 0; c < 3; ++c) {
        const uint8_t v = uint8_t(pixely[x] >> (16 - 8 * c));
        out.push_back(v);
        ++ocekavane[c][v];
      }
  }
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) {
      uint64_t n = 0;
      for (int k = 0; k < BankyBayer; ++k) n += pocty[size_t(k) * VelikostBankyBayer + size_t(c) * 256 + size_t(v)];
      EXPECT_EQ(n, ocekavane[c][v]) << "channel " << c << " value " << v;
    }
  return out;
}

// Colour (0 R, 1 G, 2 B) at an even/odd column of an even/odd row.
const int barvy[5][2][2] = {{}, {{0, 1}, {1, 2}}, {{1, 0}, {2, 1}}, {{1, 2}, {0, 1}}, {{2, 1}, {1, 0}}};

// A plain reading of bilinear demosaicing, pixel by pixel with bounds checks.
std::vector<uint8_t> Reference(uint32_t kod, uint32_t w, uint32_t h, const std::vector<uint8_t>& hodnoty) {
  auto v = [&](int64_t x, int64_t y) -> unsigned {
    return x < 0 || y < 0 || x >= w || y >= h ? 0u : hodnoty[size_t(y) * w + size_t(x)];
  };
  std::vector<uint8_t> out(3 * size_t(w) * h);
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x) {
      const unsigned kriz = (v(x, y - 1) + v(x - 1, y) + v(x + 1, y) + v(x, y + 1)) / 4;
      const unsigned diag = (v(x - 1, y - 1) + v(x + 1, y - 1) + v(x - 1, y + 1) + v(x + 1, y + 1)) / 4;
      const unsigned vodor = (v(x - 1, y) + v(x + 1, y)) / 2, svisle = (v(x, y - 1) + v(x, y + 1)) / 2;
      const int b = barvy[kod][y & 1][x & 1];
      // A green pixel's row holds red when the other colour of the row is red.
      const bool radekSR = barvy[kod][y & 1][0] == 0 || barvy[kod][y & 1][1] == 0;
      unsigned rgb[3];
      if (b == 0) rgb[0] = v(x, y), rgb[1] = kriz, rgb[2] = diag;
      else if (b == 2) rgb[0] = diag, rgb[1] = kriz, rgb[2] = v(x, y);
      else if (radekSR) rgb[0] = vodor, rgb[1] = v(x, y), rgb[2] = svisle;
      else rgb[0] = svisle, rgb[1] = v(x, y), rgb[2] = vodor;
      for (int c = 0; c < 3; ++c) out[(size_t(y) * w + size_t(x)) * 3 + size_t(c)] = uint8_t(rgb[c]);
    }
  return out;
}

}  // namespace

TEST(Demosaic, FlatMosaicDarkensTheEdges) {
  const uint32_t w = 6, h = 4;
  const std::vector<uint8_t> d(w * h, 200);
  const std::vector<uint8_t> out = Demosaikuj(kbRGGB, w, h, 1, d.data());
  auto px = [&](uint32_t x, uint32_t y) {
    const uint8_t* p = &out[(y * w + x) * 3];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(px(2, 1), (std::array<int, 3>{200, 200, 200}));
  EXPECT_EQ(px(0, 0), (std::array<int, 3>{200, 100, 50}));
  EXPECT_EQ(px(w - 1, 0), (std::array<int, 3>{100, 200, 100}));
}

TEST(Demosaic, MatchesThePlainReadingForAllPatternsSizesAndSplits) {
  std::mt19937 g(7);
  const std::pair<uint32_t, uint32_t> rozmery[] = {{1, 1}, {1, 4}, {2, 2}, {5, 3}, {7, 5}, {8, 6}, {3, 9}, {16, 1}, {37, 5}, {48, 4}, {33, 3}, {71, 6}};
  for (uint32_t kod = 1; kod <= 4; ++kod)
    for (auto [w, h] : rozmery)
      for (uint8_t bajtu : {uint8_t(1), uint8_t(2), uint8_t(4)})
        for (bool pozadi : {false, true}) {
        // Noise, or a background of one value with rare bright points, as a sky is.
        SCOPED_TRACE(testing::Message() << "pattern " << kod << " " << w << "x" << h << " bytes " << int(bajtu)
                                        << (pozadi ? " background" : " noise"));
        std::vector<uint8_t> vzorky(size_t(w) * h * bajtu), hodnoty(size_t(w) * h);
        for (auto& b : vzorky) b = pozadi && g() % 16 ? 100 : uint8_t(g());
        for (size_t i = 0; i < hodnoty.size(); ++i) hodnoty[i] = vzorky[i * bajtu + bajtu - 1];
        const std::vector<uint8_t> cekano = Reference(kod, w, h, hodnoty);
        // Whole image at once, and in ranges of two rows (as the workers get them).
        std::vector<uint8_t> poCastech;
        for (uint32_t y = 0; y < h; y += 2) {
          const std::vector<uint8_t> cast = Demosaikuj(kod, w, h, bajtu, vzorky.data(), y, 2);
          poCastech.insert(poCastech.end(), cast.begin(), cast.end());
        }
        EXPECT_EQ(Demosaikuj(kod, w, h, bajtu, vzorky.data()), cekano);
        EXPECT_EQ(poCastech, cekano);
      }
}

TEST(Demosaic, ConstantColourSceneIsRecoveredInTheInterior) {
  // A scene of one colour seen through each pattern: every interior pixel gets that colour back.
  const uint8_t barva[3] = {200, 100, 50};
  for (uint32_t kod = 1; kod <= 4; ++kod)
    for (uint32_t w : {6u, 7u}) {
      const uint32_t h = 5;
      std::vector<uint8_t> d(w * h);
      for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) d[y * w + x] = barva[barvy[kod][y & 1][x & 1]];
      const std::vector<uint8_t> out = Demosaikuj(kod, w, h, 1, d.data());
      for (uint32_t y = 1; y + 1 < h; ++y)
        for (uint32_t x = 1; x + 1 < w; ++x)
          for (int c = 0; c < 3; ++c) EXPECT_EQ(out[(y * w + x) * 3 + c], barva[c]) << kod << " " << x << "," << y;
    }
}

TEST(Demosaic, SixteenBitUsesTheHighByteAndNothingPastTheImage) {
  // Exactly the image's samples on the heap, so that a read past them is caught.
  const std::vector<uint16_t> d = {0x12FF, 0x1200, 0x12FF, 0x1200};
  const std::vector<uint8_t> out = Demosaikuj(kbBGGR, 2, 2, 2, reinterpret_cast<const uint8_t*>(d.data()));
  ASSERT_EQ(out.size(), 12u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(out[3 * i] == 0x12 || out[3 * i + 1] == 0x12 || out[3 * i + 2] == 0x12);
  TDebayerRadku r;
  EXPECT_FALSE(r.Zacni(5, 2, 2, 1, nullptr));
  EXPECT_FALSE(r.Zacni(0, 2, 2, 1, nullptr));
}

namespace {

// The pixel words and the summed counts (R, G, B by value; empty without counting) of a whole
// image demosaiced with instruction set `sada` through the levels `urovne`.
std::pair<std::vector<uint32_t>, std::vector<uint64_t>> Vykresli(TSadaBayer sada, uint32_t kod, uint32_t w,
                                                                  uint32_t h, uint8_t bajtu,
                                                                  const std::vector<uint8_t>& vzorky, bool pocitat,
                                                                  const uint8_t* urovne) {
  TDebayerRadku d;
  EXPECT_TRUE(d.Sada(sada));
  EXPECT_TRUE(d.Zacni(kod, w, h, bajtu, vzorky.data()));
  d.Urovne(urovne);
  std::vector<uint32_t> pocty(BankyBayer * VelikostBankyBayer, 0), pixely(size_t(w) * h);
  for (uint32_t y = 0; y < h; ++y) d.Radek(y, pocitat ? pocty.data() : nullptr, pixely.data() + size_t(y) * w);
  std::vector<uint64_t> soucty;
  if (pocitat) {
    soucty.assign(VelikostBankyBayer, 0);
    for (int k = 0; k < BankyBayer; ++k)
      for (size_t i = 0; i < VelikostBankyBayer; ++i) soucty[i] += pocty[size_t(k) * VelikostBankyBayer + i];
  }
  return {pixely, soucty};
}

}  // namespace

TEST(Demosaic, EveryInstructionSetMatchesThePortableOne) {
  std::vector<TSadaBayer> sady;
  for (TSadaBayer s : {TSadaBayer::Avx2, TSadaBayer::Avx512})
    if (TDebayerRadku::Podporuje(s)) sady.push_back(s);
  if (sady.empty()) GTEST_SKIP() << "this machine has only the portable instruction set";
  // Widths around the vector widths, and one past the rows a byte counter can take.
  const std::pair<uint32_t, uint32_t> rozmery[] = {{1, 1},  {1, 6},   {2, 3},   {3, 1},   {63, 3},
                                                   {64, 2}, {65, 5},  {127, 4}, {128, 1}, {130, 3},
                                                   {257, 4}, {16390, 2}};
  // Levels that tell every value apart; stretches of a few values (as on a sky) and of most
  // of them, flat on both sides (one over 17 values, just more than a vector lookup takes);
  // one level for all.
  uint8_t urovne[6][256];
  for (uint32_t v = 0; v < 256; ++v) {
    urovne[0][v] = uint8_t(v * 37 + 11);
    urovne[1][v] = uint8_t(std::clamp<int>((int(v) - 29) * 40, 0, 255));
    urovne[2][v] = uint8_t(std::clamp<int>(255 - (int(v) - 250) * 50, 7, 255));
    urovne[3][v] = uint8_t(std::clamp<int>((int(v) - 100) * 16, 0, 255));
    urovne[4][v] = uint8_t(std::clamp<int>(int(v) - 20, 3, 200));
    urovne[5][v] = 9;
  }
  enum TDruh { Sum, Obloha, Rampa, Stejne };
  std::mt19937 g(11);
  // The 8-bit value of pixel (x, y) of a w-wide image of kind `druh`.
  auto hodnota = [&](TDruh druh, uint32_t x, uint32_t y, uint32_t w) -> uint8_t {
    switch (druh) {
      case Sum: return uint8_t(g());
      case Obloha:  // a slow gradient, noise of a level or two and rare bright points
        if (g() % 97 == 0) return uint8_t(180 + g() % 76);
        return uint8_t(30 + (x + y) / 40 + (g() % 6 == 0 ? g() % 3 : 0));
      case Rampa: return uint8_t(uint64_t(x) * 256 / w + 3 * y);
      case Stejne: return 77;
    }
    return 0;
  };
  for (TSadaBayer sada : sady)
    for (uint32_t kod = 1; kod <= 4; ++kod)
      for (auto [w, h] : rozmery)
        for (uint8_t bajtu : {uint8_t(1), uint8_t(2)})
          for (TDruh druh : {Sum, Obloha, Rampa, Stejne}) {
            SCOPED_TRACE(testing::Message() << "set " << int(sada) << " pattern " << kod << " " << w << "x" << h
                                            << " bytes " << int(bajtu) << " kind " << int(druh));
            std::vector<uint8_t> vzorky(size_t(w) * h * bajtu);
            for (uint32_t y = 0; y < h; ++y)
              for (uint32_t x = 0; x < w; ++x) {
                uint8_t* p = &vzorky[(size_t(y) * w + x) * bajtu];
                for (uint8_t b = 0; b + 1 < bajtu; ++b) p[b] = uint8_t(g());
                p[bajtu - 1] = hodnota(druh, x, y, w);
              }
            for (bool pocitat : {true, false})
              for (size_t u = 0; u < std::size(urovne); ++u) {
                const auto cekano = Vykresli(TSadaBayer::Prenosna, kod, w, h, bajtu, vzorky, pocitat, urovne[u]);
                const auto vyslo = Vykresli(sada, kod, w, h, bajtu, vzorky, pocitat, urovne[u]);
                EXPECT_EQ(vyslo.first, cekano.first) << (pocitat ? "counting" : "not counting") << " levels " << u;
                EXPECT_EQ(vyslo.second, cekano.second);
              }
          }
}

TEST(Demosaic, AnInstructionSetTheMachineLacksIsRefused) {
  TDebayerRadku d;
  EXPECT_TRUE(d.Sada(TSadaBayer::Prenosna));
  for (TSadaBayer s : {TSadaBayer::Avx2, TSadaBayer::Avx512}) {
    ASSERT_TRUE(d.Sada(TSadaBayer::Prenosna));
    EXPECT_EQ(d.Sada(s), TDebayerRadku::Podporuje(s));
    EXPECT_EQ(d.Sada(), TDebayerRadku::Podporuje(s) ? s : TSadaBayer::Prenosna);
  }
}

TEST(Demosaic, TheCapOnTheDefaultSetHoldsFromTheNextStart) {
  const uint8_t vzorky[4] = {};
  // The best supported set up to each cap; a set chosen explicitly stays.
  const std::pair<TSadaBayer, TSadaBayer> pripady[] = {
      {TSadaBayer::Prenosna, TSadaBayer::Prenosna},
      {TSadaBayer::Avx2, TDebayerRadku::Podporuje(TSadaBayer::Avx2) ? TSadaBayer::Avx2 : TSadaBayer::Prenosna},
      {TSadaBayer::Avx512, TDebayerRadku::Podporuje(TSadaBayer::Avx512)  ? TSadaBayer::Avx512
                           : TDebayerRadku::Podporuje(TSadaBayer::Avx2) ? TSadaBayer::Avx2
                                                                         : TSadaBayer::Prenosna}};
  TDebayerRadku d, zvoleny;
  ASSERT_TRUE(zvoleny.Sada(TSadaBayer::Prenosna));
  for (auto [strop, cekano] : pripady) {
    TDebayerRadku::OmezSady(strop);
    ASSERT_TRUE(d.Zacni(kbRGGB, 2, 2, 1, vzorky));
    ASSERT_TRUE(zvoleny.Zacni(kbRGGB, 2, 2, 1, vzorky));
    EXPECT_EQ(d.Sada(), cekano) << int(strop);
    EXPECT_EQ(zvoleny.Sada(), TSadaBayer::Prenosna);
  }
}

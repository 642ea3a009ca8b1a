#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "render/bayer.h"

namespace {

using TDebayer = void (*)(uint32_t, uint32_t, uint32_t, uint64_t, uint8_t, const uint8_t*, uint8_t*);
const TDebayer rutiny[5] = {nullptr, DebayerRGGB, DebayerGRBG, DebayerGBRG, DebayerBGGR};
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
  std::vector<uint8_t> d(w * h, 200), out(3 * w * h);
  DebayerRGGB(w, h, h, 0, 1, d.data(), out.data());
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
  const std::pair<uint32_t, uint32_t> rozmery[] = {{1, 1}, {1, 4}, {2, 2}, {5, 3}, {7, 5}, {8, 6}, {3, 9}, {16, 1}, {37, 5}, {48, 4}, {33, 3}};
  for (uint32_t kod = 1; kod <= 4; ++kod)
    for (auto [w, h] : rozmery)
      for (uint8_t bajtu : {uint8_t(1), uint8_t(2), uint8_t(4)}) {
        SCOPED_TRACE(testing::Message() << "pattern " << kod << " " << w << "x" << h << " bytes " << int(bajtu));
        std::vector<uint8_t> vzorky(size_t(w) * h * bajtu), hodnoty(size_t(w) * h);
        for (auto& b : vzorky) b = uint8_t(g());
        for (size_t i = 0; i < hodnoty.size(); ++i) hodnoty[i] = vzorky[i * bajtu + bajtu - 1];
        const std::vector<uint8_t> cekano = Reference(kod, w, h, hodnoty);
        // Whole image at once, and in ranges of two rows (as the workers get them).
        std::vector<uint8_t> cele(cekano.size(), 0xEE), poCastech(cekano.size(), 0xEE);
        rutiny[kod](w, h, h, 0, bajtu, vzorky.data(), cele.data());
        for (uint32_t y = 0; y < h; y += 2) {
          const uint32_t radku = std::min(2u, h - y);
          rutiny[kod](w, radku, h, uint64_t(y) * w, bajtu, vzorky.data() + size_t(y) * w * bajtu,
                      poCastech.data() + size_t(y) * w * 3);
        }
        EXPECT_EQ(cele, cekano);
        EXPECT_EQ(poCastech, cekano);
      }
}

TEST(Demosaic, ConstantColourSceneIsRecoveredInTheInterior) {
  // A scene of one colour seen through each pattern: every interior pixel gets that colour back.
  const uint8_t barva[3] = {200, 100, 50};
  for (uint32_t kod = 1; kod <= 4; ++kod)
    for (uint32_t w : {6u, 7u}) {
      const uint32_t h = 5;
      std::vector<uint8_t> d(w * h), out(3 * w * h);
      for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) d[y * w + x] = barva[barvy[kod][y & 1][x & 1]];
      rutiny[kod](w, h, h, 0, 1, d.data(), out.data());
      for (uint32_t y = 1; y + 1 < h; ++y)
        for (uint32_t x = 1; x + 1 < w; ++x)
          for (int c = 0; c < 3; ++c) EXPECT_EQ(out[(y * w + x) * 3 + c], barva[c]) << kod << " " << x << "," << y;
    }
}

TEST(Demosaic, SixteenBitUsesTheHighByteAndNothingPastTheImage) {
  const uint16_t d[4] = {0x12FF, 0x1200, 0x12FF, 0x1200};
  uint8_t out[3 * 4 + 3];
  std::fill(std::begin(out), std::end(out), 0xEE);
  DebayerBGGR(2, 5, 2, 0, 2, reinterpret_cast<const uint8_t*>(d), out);  // asks for more rows than exist
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(out[3 * i] == 0x12 || out[3 * i + 1] == 0x12 || out[3 * i + 2] == 0x12);
  EXPECT_EQ(out[12], 0xEE);
  EXPECT_EQ(out[14], 0xEE);
  TDebayerRadku r;
  EXPECT_FALSE(r.Zacni(5, 2, 2, 1, nullptr));
  EXPECT_FALSE(r.Zacni(0, 2, 2, 1, nullptr));
}

/*
 * Tests drawing of the 330x330 side pane. VykresliSachovnici copies the tiles given by
 * DlazdiceSachovnice and is checked against them pixel by pixel, with black wherever no tile
 * covers a pixel or its source falls outside the image. VykresliLupu is checked against BodLupy,
 * which maps a pane pixel to an image point or to none. Fixed pixels then pin down the doubling
 * and the frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/sachovnice.h"

namespace {

// Opaque black, expected wherever the pane shows no image pixel.
constexpr uint32_t Cerna = 0xFF000000u;

// A bitmap whose every pixel names its own position.
TBitmapa32 Souradnicova(int32_t w, int32_t h) {
  TBitmapa32 b;
  b.Nastav(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b.Radek(y)[x] = 0xFF000000u | uint32_t(y) << 12 | uint32_t(x);
  return b;
}
uint32_t Bod(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(y) << 12 | uint32_t(x); }

TEST(SidePanePicture, FiveTilesCopyOneToOneAndClipASmallImage) {
  struct Pripad {
    int32_t w, h;
  };
  // A large image, and one smaller than a tile (its tiles reach outside it).
  for (const Pripad p : {Pripad{600, 450}, Pripad{50, 40}}) {
    const TBitmapa32 obraz = Souradnicova(p.w, p.h);
    TBitmapa32 panel;
    panel.Nastav(330, 330);
    // Pre-filling white shows that the drawing writes black itself instead of leaving pixels
    // untouched.
    std::fill(panel.Pixely.begin(), panel.Pixely.end(), 0xFFFFFFFFu);
    VykresliSachovnici(obraz, panel);
    const auto dlazdice = DlazdiceSachovnice(p.w, p.h, 330, 330);
    for (int32_t y = 0; y < 330; ++y)
      for (int32_t x = 0; x < 330; ++x) {
        uint32_t ocekavano = Cerna;
        // Where tiles overlap, the last matching tile wins.
        for (const TDlazdice& d : dlazdice) {
          const int32_t sx = d.Zdroj.Levy + x - d.Cil.Levy, sy = d.Zdroj.Horni + y - d.Cil.Horni;
          if (x >= d.Cil.Levy && x < d.Cil.Pravy && y >= d.Cil.Horni && y < d.Cil.Dolni && sx >= 0 && sy >= 0 &&
              sx < p.w && sy < p.h)
            ocekavano = Bod(sx, sy);
        }
        ASSERT_EQ(panel.Radek(y)[x], ocekavano) << p.w << ": " << x << "," << y;
      }
  }
}

TEST(SidePanePicture, LoupeDoublesPixelsAndReadsWhatItShows) {
  const TBitmapa32 obraz = Souradnicova(400, 300);
  TBitmapa32 panel;
  panel.Nastav(330, 330);
  // Sources inside, past the far corner, and before the near corner of the image.
  for (const TRect zdroj : {TRect{1, 1, 165, 165}, TRect{300, 200, 464, 364}, TRect{-50, -20, 50, 80}}) {
    VykresliLupu(obraz, zdroj, panel);
    for (int32_t y = 0; y < 330; ++y)
      for (int32_t x = 0; x < 330; ++x) {
        const auto b = BodLupy(zdroj, 330, 330, x, y);
        uint32_t ocekavano = Cerna;
        if (b) {
          // Flooring maps negative fractions below zero, so points before the image stay outside
          // it.
          const int32_t sx = static_cast<int32_t>(std::floor(b->x)), sy = static_cast<int32_t>(std::floor(b->y));
          if (sx >= 0 && sy >= 0 && sx < obraz.Sirka && sy < obraz.Vyska) ocekavano = Bod(sx, sy);
        }
        ASSERT_EQ(panel.Radek(y)[x], ocekavano) << x << "," << y;
      }
  }
  // Two pane pixels per image pixel inside a one-pixel black frame.
  const TRect zdroj{1, 1, 165, 165};
  VykresliLupu(obraz, zdroj, panel);
  EXPECT_EQ(panel.Radek(1)[1], Bod(1, 1));
  EXPECT_EQ(panel.Radek(2)[2], Bod(1, 1));
  EXPECT_EQ(panel.Radek(3)[4], Bod(2, 2));
  EXPECT_EQ(panel.Radek(328)[328], Bod(164, 164));
  EXPECT_EQ(panel.Radek(0)[5], Cerna);
  EXPECT_EQ(panel.Radek(329)[5], Cerna);
  // Pane (2,3) with source left and top 1 and a one-pixel frame: x = 1 + (2-1)/2 = 1.5, y = 1 +
  // (3-1)/2 = 2.
  EXPECT_FLOAT_EQ(BodLupy(zdroj, 330, 330, 2, 3)->x, 1.5f);
  EXPECT_FLOAT_EQ(BodLupy(zdroj, 330, 330, 2, 3)->y, 2.0f);
  // Frame pixels, pixels past the pane, a pane too small and a source of zero width all give no
  // point.
  EXPECT_FALSE(BodLupy(zdroj, 330, 330, 0, 10));
  EXPECT_FALSE(BodLupy(zdroj, 330, 330, 329, 10));
  EXPECT_FALSE(BodLupy(zdroj, 330, 330, 10, 330));
  EXPECT_FALSE(BodLupy(zdroj, 2, 2, 1, 1));
  EXPECT_FALSE(BodLupy(TRect{5, 5, 5, 9}, 330, 330, 10, 10));
}

}  // namespace

/*
 * Checks, through expected values, how thumbnails are laid out in a grid and how each picture is
 * sized and placed within its cell.
 */
#include <gtest/gtest.h>

#include "render/geometrie_mrizky.h"

TEST(ThumbnailGrid, Layout) {
  // A 150-pixel picture gives a 170-pixel cell; 700 / 170 fits 4 columns, and 9 thumbnails need 3
  // rows.
  const TRozlozeniMrizky r = RozlozeniMrizky(700, 150, 9);
  EXPECT_EQ(r.Bunka, 170);
  EXPECT_EQ(r.Sloupcu, 4);
  EXPECT_EQ(r.CelkovaVyska, 3 * 170);
  // The fifth thumbnail (index 4) wraps to the second row, back at the first column's left of 10.
  const int lefts[] = {10, 180, 350, 520, 10};
  const int tops[] = {10, 10, 10, 10, 180};
  for (size_t p = 0; p < 5; ++p) {
    EXPECT_EQ(PolohaNahledu(r, p).Left, lefts[p]) << p;
    EXPECT_EQ(PolohaNahledu(r, p).Horni, tops[p]) << p;
  }
  EXPECT_EQ(PolohaNahledu(r, 8).Horni, 350);
  EXPECT_EQ(RozlozeniMrizky(700, 150, 8).CelkovaVyska, 2 * 170);  // complete rows only
  EXPECT_EQ(RozlozeniMrizky(700, 150, 0).CelkovaVyska, 0);
  // Narrower than one cell: still one column.
  const TRozlozeniMrizky u = RozlozeniMrizky(60, 400, 3);
  EXPECT_EQ(u.Sloupcu, 1);
  EXPECT_EQ(u.CelkovaVyska, 3 * 420);
  EXPECT_EQ(RozlozeniMrizky(-5, 150, 3).Sloupcu, 1);
}

TEST(ThumbnailGrid, DrawnSizeAndRectangle) {
  struct Radek {
    int32_t bw, bh, r;
    int32_t dw, dh, l, t, pr, b;
    uint8_t f;
  };
  // Each row gives the picture size and cell size, then the expected drawn size, rectangle and
  // factor; for 100 x 80, centred at 25, 35, the rectangle lies 4 pixels inside each edge.
  const Radek tabulka[] = {
      {400, 300, 150, 142, 106, 8, 26, 142, 124, 2},  // landscape larger than the cell
      {100, 80, 150, 100, 80, 29, 39, 121, 111, 1},   // smaller: not enlarged
      {300, 400, 150, 106, 142, 26, 8, 124, 142, 2},  // portrait
      {400, 400, 400, 392, 392, 8, 8, 392, 392, 1},
      {800, 10, 150, 142, 1, 8, 75, 142, 76, 5},  // very narrow: one row, not inverted
      {5, 3, 150, 5, 3, 73, 74, 78, 77, 1},       // tiny: the picture's own size
      {1, 800, 150, 0, 142, 75, 75, 75, 75, 1},   // nothing left of the width
      {0, 0, 150, 0, 0, 75, 75, 75, 75, 1},
  };
  for (const Radek& x : tabulka) {
    const TKresbaNahledu k = KresbaNahledu(x.bw, x.bh, x.r);
    EXPECT_EQ(k.Sirka, x.dw) << x.bw << " x " << x.bh;
    EXPECT_EQ(k.Vyska, x.dh) << x.bw << " x " << x.bh;
    EXPECT_EQ(k.Left, x.l) << x.bw << " x " << x.bh;
    EXPECT_EQ(k.Top, x.t) << x.bw << " x " << x.bh;
    EXPECT_EQ(k.Right, x.pr) << x.bw << " x " << x.bh;
    EXPECT_EQ(k.Bottom, x.b) << x.bw << " x " << x.bh;
    EXPECT_EQ(k.Faktor, x.f) << x.bw << " x " << x.bh;
    // Holds for every row, including a zero size.
    EXPECT_LE(k.Left, k.Right);
    EXPECT_LE(k.Top, k.Bottom);
  }
}

/*
 * Tests in-place rotation and mirroring of pixel buffers. Each operation is run through Proved and
 * compared with Reference, which builds the expected image pixel by pixel from a copy of the
 * pattern bytes, over many pixel sizes and shapes. Zaznamenej records the same operations in a
 * TStavRotace through ZmenaRotaceSnimku. A random test then checks that AplikujStavRotace, applied
 * once to a fresh pattern, gives the same bytes and sizes as the steps applied one by one. Further
 * tests cover the state arithmetic, refusals by RotaceMozna and the operations, and a thread pool
 * giving the single-threaded result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "common/fond_vlaken.h"
#include "render/rotace.h"

namespace {

// A W x H buffer whose every byte tells its pixel and its place in the pixel.
TDataBlok Vzor(uint32_t w, uint32_t h, size_t px, uint32_t semeno = 1) {
  // Each byte mixes its pixel index and its position within the pixel, so a misplaced pixel or
  // byte changes the compared bytes; e.g. px 3, i 4 is pixel 1, byte 1: 37 + 101 + 13 = 151 with
  // seed 1.
  TDataBlok b = TDataBlok::Alokuj(static_cast<size_t>(w) * h * px);
  for (size_t i = 0; i < static_cast<size_t>(w) * h * px; ++i)
    b.Data()[i] = static_cast<uint8_t>((i / px) * 37u + (i % px) * 101u + semeno * 13u);
  return b;
}

// Takes a by-value snapshot of exactly w*h*px bytes, so a buffer changed in place can be compared
// with its earlier state.
std::vector<uint8_t> Bajty(const TDataBlok& b, uint32_t w, uint32_t h, size_t px) {
  return std::vector<uint8_t>(b.Data(), b.Data() + static_cast<size_t>(w) * h * px);
}

const uint8_t* Pixel(const std::vector<uint8_t>& d, uint32_t w, size_t px, uint32_t x, uint32_t y) {
  return d.data() + (static_cast<size_t>(y) * w + x) * px;
}

enum class Op { Doleva, Doprava, O180, Horiz, Vert };

// Reference: the new image pixel by pixel, from the mapping of each operation.
std::vector<uint8_t> Reference(const std::vector<uint8_t>& d, uint32_t w, uint32_t h, size_t px, Op op,
                               uint32_t& nw, uint32_t& nh) {
  // Quarter turns swap width and height; the byte count stays w*h*px, so the output vector has the
  // input's size.
  const bool ctvrt = op == Op::Doleva || op == Op::Doprava;
  nw = ctvrt ? h : w;
  nh = ctvrt ? w : h;
  std::vector<uint8_t> n(d.size());
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t cx = x, cy = y;
      switch (op) {
        case Op::Doleva:
          // Left turn sends (x, y) to column y, row w-1-x; in a 3x2 image old (0,0) lands at
          // (0,2), the bottom left of the 2x3 result.
          cx = y;
          cy = w - 1 - x;
          break;
        case Op::Doprava:
          // Right turn sends (x, y) to (h-1-y, x); in a 3x2 image old (0,1) becomes the new (0,0),
          // the case the second test checks.
          cx = h - 1 - y;
          cy = x;
          break;
        case Op::O180:
          cx = w - 1 - x;
          cy = h - 1 - y;
          break;
        case Op::Horiz:
          cx = w - 1 - x;
          break;
        case Op::Vert:
          cy = h - 1 - y;
          break;
      }
      // The destination offset uses the new width nw, since rows of the result have nw pixels.
      std::memcpy(n.data() + (static_cast<size_t>(cy) * nw + cx) * px, Pixel(d, w, px, x, y), px);
    }
  return n;
}

// Quarter turns get w and h by reference so they can swap them; an op outside the enum yields
// false.
bool Proved(TDataBlok& b, uint32_t& w, uint32_t& h, size_t px, Op op) {
  switch (op) {
    case Op::Doleva:
      return RotujData(b, w, h, px, srDoleva);
    case Op::Doprava:
      return RotujData(b, w, h, px, srDoprava);
    case Op::O180:
      return RotujData180(b, w, h, px);
    case Op::Horiz:
      return PrevratDataHorizontalne(b, w, h, px);
    case Op::Vert:
      return PrevratDataVertikalne(b, w, h, px);
  }
  return false;
}

// Turns pass an angle with mirror code 0, and mirrors pass angle 0 with code 1 for the left-right
// flip (Horiz) or 2 for the top-bottom flip (Vert).
void Zaznamenej(TStavRotace& s, Op op) {
  switch (op) {
    case Op::Doleva:
      ZmenaRotaceSnimku(s, -90, 0);
      break;
    case Op::Doprava:
      ZmenaRotaceSnimku(s, 90, 0);
      break;
    case Op::O180:
      ZmenaRotaceSnimku(s, 180, 0);
      break;
    case Op::Horiz:
      ZmenaRotaceSnimku(s, 0, 1);
      break;
    case Op::Vert:
      ZmenaRotaceSnimku(s, 0, 2);
      break;
  }
}

constexpr Op VsechnyOp[] = {Op::Doleva, Op::Doprava, Op::O180, Op::Horiz, Op::Vert};
constexpr size_t VelikostiPixelu[] = {1, 2, 3, 4, 6, 8, 10, 12};

}  // namespace

TEST(Rotation, EveryOperationMatchesTheReferenceMappingForEveryPixelSize) {
  struct Rozmer {
    uint32_t w, h;
  };
  // Small shapes for the edge cases, and sizes past one tile of every pixel size.
  const Rozmer rozmery[] = {{1, 1}, {1, 4}, {4, 1}, {3, 2}, {2, 3}, {5, 3}, {515, 3}, {3, 515}, {131, 70}};
  for (size_t px : VelikostiPixelu)
    for (const Rozmer r : rozmery)
      for (Op op : VsechnyOp) {
        TDataBlok b = Vzor(r.w, r.h, px);
        const std::vector<uint8_t> puvodni = Bajty(b, r.w, r.h, px);
        uint32_t nw = 0, nh = 0;
        const std::vector<uint8_t> ocekavane = Reference(puvodni, r.w, r.h, px, op, nw, nh);
        uint32_t w = r.w, h = r.h;
        // The reference is built before this call because the buffer is overwritten in place.
        ASSERT_TRUE(Proved(b, w, h, px, op));
        EXPECT_EQ(w, nw);
        EXPECT_EQ(h, nh);
        EXPECT_EQ(Bajty(b, w, h, px), ocekavane)
            << "px " << px << " size " << r.w << "x" << r.h << " op " << static_cast<int>(op);
      }
}

TEST(Rotation, ThreeByTwoTurnedRightTakesItsTopLeftFromTheOldBottomLeft) {
  TDataBlok b = Vzor(3, 2, 6);
  const std::vector<uint8_t> puvodni = Bajty(b, 3, 2, 6);
  uint32_t w = 3, h = 2;
  ASSERT_TRUE(RotujData(b, w, h, 6, srDoprava));
  EXPECT_EQ(w, 2u);
  EXPECT_EQ(h, 3u);
  // The first six bytes of the result must equal old pixel (0,1).
  EXPECT_EQ(std::memcmp(b.Data(), Pixel(puvodni, 3, 6, 0, 1), 6), 0);
}

TEST(Rotation, StateFollowsTurnsAndMirrors) {
  TStavRotace s;
  ZmenaRotaceSnimku(s, -90, 0);
  // A turn of -90 is stored as 270.
  EXPECT_EQ(s, (TStavRotace{270, false, false}));
  s = {};
  // Four quarter turns wrap the angle back to 0.
  for (int i = 0; i < 4; ++i) ZmenaRotaceSnimku(s, 90, 0);
  EXPECT_EQ(s, (TStavRotace{0, false, false}));
  // Left-right, then top-bottom: no flag, half a turn more.
  s = {90, false, false};
  ZmenaRotaceSnimku(s, 0, 1);
  EXPECT_EQ(s, (TStavRotace{270, true, false}));
  ZmenaRotaceSnimku(s, 0, 2);
  EXPECT_EQ(s, (TStavRotace{270, false, false}));
  // The same mirror twice cancels.
  s = {180, false, true};
  ZmenaRotaceSnimku(s, 0, 2);
  EXPECT_EQ(s, (TStavRotace{180, false, false}));
}

TEST(Rotation, ReapplyingTheStoredStateToTheOriginalReproducesTheShownImage) {
  std::mt19937 rng(20240611);
  for (int pokus = 0; pokus < 300; ++pokus) {
    const size_t px = VelikostiPixelu[rng() % std::size(VelikostiPixelu)];
    const uint32_t w0 = 1 + rng() % 9, h0 = 1 + rng() % 9;
    TDataBlok zobrazeny = Vzor(w0, h0, px, static_cast<uint32_t>(pokus));
    uint32_t w = w0, h = h0;
    TStavRotace stav;
    // Between 0 and 11 steps, so an empty history is tested as well.
    const int kroku = static_cast<int>(rng() % 12);
    for (int k = 0; k < kroku; ++k) {
      const Op op = VsechnyOp[rng() % 5];
      ASSERT_TRUE(Proved(zobrazeny, w, h, px, op));
      Zaznamenej(stav, op);
      // After every step the state keeps at most one mirror flag and an angle that is a multiple
      // of 90 in [0, 360).
      ASSERT_FALSE(stav.PrevracenoHorizontalne && stav.PrevracenoVertikalne);
      ASSERT_EQ(stav.UhelRotace % 90, 0);
      ASSERT_TRUE(stav.UhelRotace >= 0 && stav.UhelRotace < 360);
    }
    // The same seed recreates the untouched original.
    TDataBlok znovu = Vzor(w0, h0, px, static_cast<uint32_t>(pokus));
    uint32_t w2 = w0, h2 = h0;
    ASSERT_TRUE(AplikujStavRotace(znovu, w2, h2, px, stav));
    ASSERT_EQ(w2, w);
    ASSERT_EQ(h2, h);
    ASSERT_EQ(Bajty(znovu, w2, h2, px), Bajty(zobrazeny, w, h, px)) << "attempt " << pokus;
  }
}

TEST(Rotation, RefusesWithoutAUsableImage) {
  TDataBlok b = Vzor(4, 3, 2);
  struct Pripad {
    TTypOtevrenehoSouboru soubor;
    uint8_t chyba;
    TReprezentaceDat typ;
    uint32_t w, h;
    bool mozna;
  };
  const Pripad pripady[] = {
      {tosFits, 0, rdU16, 4, 3, true},  {tosRaw, 0, rdRawRGB8, 2, 1, true}, {tosZadny, 0, rdU16, 4, 3, false},
      {tosSer, 0, rdU16, 4, 3, false},  {tosFits, 1, rdU16, 4, 3, false},   {tosFits, 0, rdU64, 1, 1, false},
      {tosFits, 0, rdU16, 0, 3, false}, {tosFits, 0, rdRGB16, 4, 3, false},  // 72 bytes > 24
  };
  for (const Pripad& p : pripady)
    EXPECT_EQ(RotaceMozna(p.soubor, p.chyba, p.typ, b, p.w, p.h), p.mozna)
        << p.soubor << " " << int(p.chyba) << " " << p.typ;
  // A default-constructed, empty block is refused even with valid sizes.
  EXPECT_FALSE(RotaceMozna(tosFits, 0, rdU16, TDataBlok{}, 4, 3));
  // The operations refuse sizes that do not fit the buffer and change nothing.
  uint32_t w = 5, h = 3;
  const std::vector<uint8_t> pred = Bajty(b, 4, 3, 2);
  // 5x3 pixels of 2 bytes need 30 bytes, more than the 24 in the buffer.
  EXPECT_FALSE(RotujData(b, w, h, 2, srDoprava));
  EXPECT_FALSE(RotujData180(b, 5, 3, 2));
  EXPECT_FALSE(PrevratDataHorizontalne(b, 4, 3, 5));
  // Here w*h*px does not fit in 64 bits, yet the call must still refuse it.
  EXPECT_FALSE(PrevratDataVertikalne(b, 0xFFFFFFFFu, 0xFFFFFFFFu, 12));
  // The refused quarter turn leaves w unchanged, and the buffer bytes stay as before.
  EXPECT_EQ(w, 5u);
  EXPECT_EQ(Bajty(b, 4, 3, 2), pred);
}

TEST(Rotation, QuarterTurnOnAPoolEqualsTheSingleThreadedOne) {
  for (size_t px : {size_t{1}, size_t{6}, size_t{10}})
    for (unsigned vlaken : {1u, 2u, 7u}) {
      TFondVlaken fond(vlaken);
      for (TSmerRotace smer : {srDoleva, srDoprava}) {
        const uint32_t w = 1100, h = 37;
        TDataBlok a = Vzor(w, h, px), b = Vzor(w, h, px);
        uint32_t wa = w, ha = h, wb = w, hb = h;
        ASSERT_TRUE(RotujData(a, wa, ha, px, smer));
        // The only difference from the call above is the pool, so any byte mismatch comes from
        // splitting the work across threads.
        ASSERT_TRUE(RotujData(b, wb, hb, px, smer, &fond));
        EXPECT_EQ(Bajty(b, wb, hb, px), Bajty(a, wa, ha, px)) << px << " " << vlaken << " " << smer;
      }
    }
}

/*
 * Tests the JPEG decoder DekodujJpeg and encoder ZakodujJpeg on synthetic pictures from
 * VytvorJpegTest, whose expected pixels VzorekTest gives. Decoding must turn RGB, CMYK, grey and
 * progressive files into packed RGB and shrink by DCT factors 1, 2, 4 and 8. It must fail with a
 * message on truncated or garbage data without touching the outputs, and refuse huge declared
 * sizes before allocating. Encoding is checked by a round trip with a row stride and an APP1
 * segment, and by argument errors that leave the output untouched.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "formats/exif.h"
#include "formats/jpeg.h"
#include "support/jpeg_test.h"

namespace {

// Mean absolute difference of a decoded RGB buffer against the test picture.
double ChybaOdVzoru(const TDataBlok& rgb, int sirka, int vyska) {
  const uint8_t* p = rgb.Data();
  double suma = 0;
  for (int y = 0; y < vyska; ++y)
    for (int x = 0; x < sirka; ++x)
      for (int k = 0; k < 3; ++k) suma += std::abs(int(*p++) - int(VzorekTest(x, y, k, sirka, vyska)));
  // Averages over all three channels of every pixel. The buffer is read as packed RGB with no row
  // padding.
  return suma / (3.0 * sirka * vyska);
}

TEST(JpegDecode, ColourSpacesAndProgressionGiveRgb) {
  struct Pripad {
    TBarvyTest barvy;
    bool progresivni;
  };
  for (Pripad p : {Pripad{TBarvyTest::Rgb, false}, Pripad{TBarvyTest::Rgb, true},
                   Pripad{TBarvyTest::Cmyk, false}, Pripad{TBarvyTest::Seda, false}}) {
    // 77x45 is not a multiple of the block size, so edge blocks are partial.
    const auto j = VytvorJpegTest(77, 45, p.barvy, p.progresivni);
    TDataBlok rgb;
    uint32_t w = 0, h = 0;
    std::string chyba;
    ASSERT_TRUE(DekodujJpeg(j.data(), j.size(), rgb, w, h, chyba)) << chyba;
    EXPECT_EQ(w, 77u);
    EXPECT_EQ(h, 45u);
    ASSERT_GE(rgb.Velikost(), size_t{77} * 45 * 3);
    if (p.barvy == TBarvyTest::Seda) {
      // Grey expands to three equal channels.
      const uint8_t* q = rgb.Data();
      double suma = 0;
      for (int i = 0; i < 77 * 45; ++i, q += 3) {
        ASSERT_EQ(q[0], q[1]);
        ASSERT_EQ(q[1], q[2]);
        suma += std::abs(int(q[0]) - int(VzorekTest(i % 77, i / 77, 0, 77, 45)));
      }
      EXPECT_LT(suma / (77 * 45), 2.0);
    } else {
      EXPECT_LT(ChybaOdVzoru(rgb, 77, 45), 3.0) << int(p.barvy) << p.progresivni;
    }
  }
}

TEST(JpegDecode, DctScalingRoundsUp) {
  const auto j = VytvorJpegTest(101, 67);
  for (int d : {1, 2, 4, 8}) {
    TDataBlok rgb;
    uint32_t w = 0, h = 0;
    std::string chyba;
    ASSERT_TRUE(DekodujJpeg(j.data(), j.size(), rgb, w, h, chyba, d)) << chyba;
    // Sizes round up: 101 gives 51, 26 and 13 for factors 2, 4 and 8, and 67 gives 34, 17 and 9.
    EXPECT_EQ(w, uint32_t((101 + d - 1) / d));
    EXPECT_EQ(h, uint32_t((67 + d - 1) / d));
    EXPECT_EQ(rgb.Velikost(), size_t{w} * h * 3);
  }
  TDataBlok rgb;
  uint32_t w = 5, h = 6;
  std::string chyba;
  // A factor of 3 is not supported and must fail with a message.
  EXPECT_FALSE(DekodujJpeg(j.data(), j.size(), rgb, w, h, chyba, 3));
  EXPECT_FALSE(chyba.empty());
}

TEST(JpegDecode, BrokenDataFailsWithMessageAndTouchesNothing) {
  const auto j = VytvorJpegTest(64, 48, TBarvyTest::Rgb, false);
  const auto pj = VytvorJpegTest(64, 48, TBarvyTest::Rgb, true);
  struct Pripad {
    const std::vector<uint8_t>* zdroj;
    size_t delka;
  };
  const Pripad pripady[] = {
      {&j, 0}, {&j, 3}, {&j, 20}, {&j, 200}, {&j, j.size() / 2}, {&j, j.size() - 3}, {&pj, pj.size() / 2},
  };
  for (const Pripad& p : pripady) {
    // A preset 7-byte buffer and preset sizes show that a failed decode neither replaces the
    // buffer nor writes the sizes.
    TDataBlok rgb = TDataBlok::Alokuj(7);
    const uint8_t* puvodni = rgb.Data();
    uint32_t w = 11, h = 12;
    std::string chyba;
    EXPECT_FALSE(DekodujJpeg(p.zdroj->data(), p.delka, rgb, w, h, chyba)) << p.delka;
    EXPECT_FALSE(chyba.empty()) << p.delka;
    EXPECT_EQ(rgb.Data(), puvodni);
    EXPECT_EQ(w, 11u);
    EXPECT_EQ(h, 12u);
  }
  const std::vector<uint8_t> smeti(5000, 0x5A);
  TDataBlok rgb;
  uint32_t w = 0, h = 0;
  std::string chyba;
  EXPECT_FALSE(DekodujJpeg(smeti.data(), smeti.size(), rgb, w, h, chyba));
  EXPECT_FALSE(chyba.empty());
}

TEST(JpegDecode, HugeDeclaredSizeIsRefusedBeforeAllocating) {
  auto j = VytvorJpegTest(16, 16);
  ASSERT_LT(j.size(), 2048u);
  // Patch the frame header to 65000 x 65000.
  bool nalezeno = false;
  // 0xFFC0 starts the baseline frame header: two length bytes, one precision byte, then height and
  // width as big-endian 16-bit values at i+5 and i+7.
  for (size_t i = 2; i + 9 < j.size(); ++i) {
    if (j[i] == 0xFF && j[i + 1] == 0xC0) {
      j[i + 5] = j[i + 7] = 65000 >> 8;
      j[i + 6] = j[i + 8] = 65000 & 0xFF;
      nalezeno = true;
      break;
    }
  }
  ASSERT_TRUE(nalezeno);
  TDataBlok rgb;
  uint32_t w = 0, h = 0;
  std::string chyba;
  EXPECT_FALSE(DekodujJpeg(j.data(), j.size(), rgb, w, h, chyba));
  // The error message must name the declared size, and no pixel buffer may be allocated.
  EXPECT_NE(chyba.find("65000"), std::string::npos) << chyba;
  EXPECT_TRUE(rgb.Prazdny());
}

TEST(JpegEncode, RoundTripWithStrideAndMarker) {
  // A stride of 92 leaves two padding pixels after the 90 image pixels of each row. Pixels are
  // 0xAARRGGBB.
  const int w = 90, h = 33, krok = 92;
  std::vector<uint32_t> px(size_t(krok) * h, 0xFF000000u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[size_t(y) * krok + x] = 0xFF000000u | uint32_t(VzorekTest(x, y, 0, w, h)) << 16 |
                                 uint32_t(VzorekTest(x, y, 1, w, h)) << 8 | VzorekTest(x, y, 2, w, h);
  // Padding pixels must not leak into the image.
  for (int y = 0; y < h; ++y) px[size_t(y) * krok + w] = px[size_t(y) * krok + w + 1] = 0xFFFF00FFu;

  TExifTest exif;
  exif.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "Testovaci");
  const std::vector<uint8_t> app1 = exif.Blok();
  std::vector<uint8_t> jpeg;
  std::string chyba;
  ASSERT_TRUE(ZakodujJpeg(px.data(), w, h, krok, 95, app1, jpeg, chyba)) << chyba;
  // Exactly one APP1 (0xE1) segment must be written, with the given block as its content.
  const auto segmenty = SegmentyJpeg(jpeg, 0xE1);
  ASSERT_EQ(segmenty.size(), 1u);
  EXPECT_EQ(segmenty[0], app1);

  TDataBlok rgb;
  uint32_t dw = 0, dh = 0;
  ASSERT_TRUE(DekodujJpeg(jpeg.data(), jpeg.size(), rgb, dw, dh, chyba)) << chyba;
  ASSERT_EQ(dw, uint32_t(w));
  ASSERT_EQ(dh, uint32_t(h));
  EXPECT_LT(ChybaOdVzoru(rgb, w, h), 3.0);

  // A lower quality gives a smaller file; no marker when none is given.
  std::vector<uint8_t> mensi;
  ASSERT_TRUE(ZakodujJpeg(px.data(), w, h, krok, 30, {}, mensi, chyba)) << chyba;
  EXPECT_LT(mensi.size(), jpeg.size());
  EXPECT_TRUE(SegmentyJpeg(mensi, 0xE1).empty());
}

TEST(JpegEncode, BadArgumentsFailAndKeepOutput) {
  std::vector<uint32_t> px(16, 0xFF102030u);
  std::vector<uint8_t> vystup{1, 2, 3};
  std::string chyba;
  // Refused in turn: zero width, a stride smaller than the width, null pixels, and an APP1 block
  // of 65534 bytes that cannot fit a segment whose 16-bit length also counts its own two bytes.
  EXPECT_FALSE(ZakodujJpeg(px.data(), 0, 4, 4, 90, {}, vystup, chyba));
  EXPECT_FALSE(ZakodujJpeg(px.data(), 4, 4, 3, 90, {}, vystup, chyba));
  EXPECT_FALSE(ZakodujJpeg(nullptr, 4, 4, 4, 90, {}, vystup, chyba));
  EXPECT_FALSE(ZakodujJpeg(px.data(), 4, 4, 4, 90, std::vector<uint8_t>(65534, 0), vystup, chyba));
  EXPECT_FALSE(chyba.empty());
  // None of the failed calls changed the output vector.
  EXPECT_EQ(vystup, (std::vector<uint8_t>{1, 2, 3}));
  // Quality outside 1..100 is clamped, not refused.
  EXPECT_TRUE(ZakodujJpeg(px.data(), 4, 4, 4, 500, {}, vystup, chyba)) << chyba;
  EXPECT_TRUE(ZakodujJpeg(px.data(), 4, 4, 4, -3, {}, vystup, chyba)) << chyba;
}

}  // namespace

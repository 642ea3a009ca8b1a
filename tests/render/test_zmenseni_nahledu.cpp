#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "common/pamet.h"
#include "formats/libraw.h"
#include "formats/nacti_fit.h"
#include "render/zmenseni_nahledu.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"
#include "support/jpeg_test.h"
#include "support/libraw_fake.h"
#include "support/ser_writer.h"

namespace {

// Reduces a buffer of samples of type T.
template <class T>
std::vector<uint16_t> Zmensi(TReprezentaceDat typ, const std::vector<T>& data, uint32_t w, uint32_t h,
                             uint16_t* nw = nullptr, uint16_t* nh = nullptr, int64_t* velikost = nullptr) {
  std::vector<uint16_t> v;
  uint16_t a = 0, b = 0;
  const int64_t n = ZmensiObrazek(typ, data.data(), w, h, v, a, b);
  if (nw) *nw = a;
  if (nh) *nh = b;
  if (velikost) *velikost = n;
  return v;
}

// A sample of a FITS test picture: its own value at every pixel and plane.
uint32_t Hash(uint64_t x, uint64_t y, uint64_t k) {
  uint64_t z = x * 0x9E3779B97F4A7C15ull ^ (y + 1) * 0xC2B2AE3D27D4EB4Full ^ (k + 7) * 0x165667B19E3779F9ull;
  z ^= z >> 29;
  z *= 0xBF58476D1CE4E5B9ull;
  return static_cast<uint32_t>(z >> 32);
}

}  // namespace

TEST(ThumbnailReduction, SizesAndSteps) {
  struct Radek {
    uint64_t w, h, krok;
    uint32_t nw, nh;
  };
  const Radek tabulka[] = {
      {1000, 600, 2, 400, 240},                              // covers the top-left 800 x 480
      {800, 600, 1, 800, 600},                               // not reduced
      {801, 600, 2, 400, 299},    {300, 200, 1, 300, 200},   // never enlarged
      {1078, 1078, 2, 400, 399},                             // the other side comes out one short
      {600, 1000, 2, 240, 400},                              // portrait
      {6000, 4000, 15, 400, 266}, {1, 100000, 250, 0, 400},  // nothing left of the width: unreadable
      {0, 10, 1, 0, 0},
  };
  for (const Radek& r : tabulka) {
    const TRozmerZmenseni z = RozmerZmenseni(r.w, r.h);
    EXPECT_EQ(z.Krok, r.krok) << r.w << " x " << r.h;
    EXPECT_EQ(z.Sirka, r.nw) << r.w << " x " << r.h;
    EXPECT_EQ(z.Vyska, r.nh) << r.w << " x " << r.h;
    if (z.Sirka > 0) {
      EXPECT_LT((z.Sirka - 1) * z.Krok, r.w);
    }
    if (z.Vyska > 0) {
      EXPECT_LT((z.Vyska - 1) * z.Krok, r.h);
    }
  }
}

TEST(ThumbnailReduction, TakesEveryStepthPixelOfEveryStepthRow) {
  // 1000 x 600 16-bit: reduced pixel (c, r) is pixel (2c, 2r).
  std::vector<uint16_t> obraz(1000 * 600);
  for (uint32_t y = 0; y < 600; ++y)
    for (uint32_t x = 0; x < 1000; ++x) obraz[y * 1000 + x] = static_cast<uint16_t>(x * 61 + y * 7);
  uint16_t nw = 0, nh = 0;
  int64_t velikost = 0;
  const std::vector<uint16_t> v = Zmensi(rdU16, obraz, 1000, 600, &nw, &nh, &velikost);
  ASSERT_EQ(nw, 400);
  ASSERT_EQ(nh, 240);
  EXPECT_EQ(velikost, 400 * 240);
  for (uint32_t r = 0; r < 240; r += 17)
    for (uint32_t c = 0; c < 400; c += 13) EXPECT_EQ(v[r * 400 + c], obraz[(2 * r) * 1000 + 2 * c]);
}

TEST(ThumbnailReduction, SamplesOfEveryKind) {
  // Two pixels of each kind, not reduced.
  EXPECT_EQ(Zmensi<uint8_t>(rdU8, {255, 1}, 2, 1), (std::vector<uint16_t>{65280, 256}));
  EXPECT_EQ(Zmensi<uint8_t>(rdS8, {0x80, 0x7F}, 2, 1), (std::vector<uint16_t>{0x8000, 0x7F00}));
  EXPECT_EQ(Zmensi<uint16_t>(rdS16, {12345, 0}, 2, 1), (std::vector<uint16_t>{12345, 0}));
  EXPECT_EQ(Zmensi<uint32_t>(rdU32, {4294967295u, 65536}, 2, 1), (std::vector<uint16_t>{65535, 1}));
  // 32-bit integers are normalised over their values as the floats are (kind 8 holds v + 2^31).
  EXPECT_EQ(Zmensi<uint32_t>(rdRGB32, {0x10000, 0x20000, 0x30000}, 1, 1), (std::vector<uint16_t>{21845, 43690, 65535}));
  EXPECT_EQ(Zmensi<uint32_t>(rdS32, {0x80000000u - 100, 0x80000000u, 0x80000000u + 100}, 3, 1),
            (std::vector<uint16_t>{0, 32767, 65535}));
  EXPECT_EQ(Zmensi<uint8_t>(rdRawRGB8, {1, 2, 3}, 1, 1), (std::vector<uint16_t>{256, 512, 768}));
  EXPECT_EQ(Zmensi<uint16_t>(rdRGB16, {7, 8, 9}, 1, 1), (std::vector<uint16_t>{7, 8, 9}));
  int64_t velikost = -5;
  Zmensi<uint64_t>(rdU64, {1, 2}, 2, 1, nullptr, nullptr, &velikost);
  EXPECT_EQ(velikost, 0);  // no thumbnail is made of unsigned 64-bit data
  Zmensi<uint16_t>(rdRGB16, {7, 8, 9, 1, 2, 3}, 2, 1, nullptr, nullptr, &velikost);
  EXPECT_EQ(velikost, 2 * 6);  // a colour thumbnail counts its bytes
}

TEST(ThumbnailReduction, FloatNormalisationLeavesNaNOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Radek {
    const char* nazev;
    std::vector<float> vstup;
    std::vector<uint16_t> vystup;
  };
  const Radek tabulka[] = {
      {"first sample NaN", {nan, 0, 100, 50}, {0, 0, 65535, 32767}},
      {"NaN in the middle", {10, nan, 20}, {32767, 0, 65535}},
      {"negative minimum to 0", {-50, 0, 50}, {0, 32767, 65535}},
      {"infinities left out", {-inf, 1, 2, inf}, {0, 32767, 65535, 65535}},
      {"constant", {3, 3}, {65535, 65535}},
      {"negative constant", {-3, -3}, {0, 0}},
      {"all NaN", {nan, nan}, {0, 0}},
      {"range above 2^32 scaled down", {0, 1e12f, 5e11f}, {0, 65535, 32767}},
  };
  for (const Radek& r : tabulka) {
    const uint32_t n = static_cast<uint32_t>(r.vstup.size());
    const std::vector<uint16_t> v = Zmensi(rdF32, r.vstup, n, 1);
    ASSERT_EQ(v.size(), r.vystup.size()) << r.nazev;
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], r.vystup[i], 1) << r.nazev << " sample " << i;
  }
  // The same rule for 64-bit floats, 64-bit integers and 80-bit floats.
  EXPECT_EQ(Zmensi<double>(rdF64, {-1, std::nan(""), 1}, 3, 1), (std::vector<uint16_t>{0, 0, 65535}));
  const std::vector<uint16_t> cele = Zmensi<int64_t>(rdS64, {INT64_MIN, 0, INT64_MAX}, 3, 1);
  EXPECT_EQ(cele.front(), 0);
  EXPECT_NEAR(cele[1], 32767, 1);
  EXPECT_EQ(cele.back(), 65535);
  std::vector<uint8_t> f80(30, 0);
  const long double hodnoty[] = {-2.0L, 0.0L, 2.0L};
  for (int i = 0; i < 3; ++i) std::memcpy(f80.data() + 10 * i, &hodnoty[i], 10);
  const std::vector<uint16_t> ext = Zmensi(rdF80, f80, 3, 1);
  EXPECT_EQ(ext, (std::vector<uint16_t>{0, 32768, 65535}));
  // An isolated extreme value (one in 300) goes to its end and leaves the rest their range.
  for (const float extremni : {-1e30f, 3e38f}) {
    std::vector<float> pole(300);
    for (size_t i = 0; i < pole.size(); ++i) pole[i] = float(-100 + int(i % 201));
    pole[150] = extremni;
    const std::vector<uint16_t> v = Zmensi(rdF32, pole, 300, 1);
    EXPECT_EQ(v[150], extremni < 0 ? 0 : 65535) << extremni;
    EXPECT_EQ(v[0], 0) << extremni;        // -100, the least
    EXPECT_NEAR(v[100], 32767, 1) << extremni;
    EXPECT_EQ(v[200], 65535) << extremni;  // 100, the greatest
  }
}

TEST(ThumbnailStretch, IndividualLimits) {
  // 1,000 samples at bins 0..999, ProcentoMin 1 and ProcentoMax 99: U = 990, Lo = 1. The
  // plateau spreading adds 1 to every odd bin (its step is measured over two bins), so bin 989
  // counts 991 and the upper limit is bin 988.
  std::vector<uint64_t> k(65536);
  for (uint32_t j = 0; j < 65536; ++j) k[j] = std::min<uint32_t>(j + 1, 1000);
  uint16_t dolni = 0, horni = 0;
  IndividualniMeze(k.data(), 1, 99, dolni, horni);
  EXPECT_EQ(horni, 988);
  EXPECT_EQ(dolni, 0);
  // No bin within the upper share: the upper limit is kept.
  std::vector<uint64_t> plne(65536, 1000);
  horni = 777;
  IndividualniMeze(plne.data(), 1, 99, dolni, horni);
  EXPECT_EQ(horni, 777);
  EXPECT_EQ(dolni, 0);

  // Every sample equal: the upper limit at least 1, the lower one below it.
  for (uint16_t hodnota : {uint16_t{0}, uint16_t{300}, uint16_t{65535}}) {
    std::vector<uint64_t> c(65536, 0);
    for (uint32_t j = hodnota; j < 65536; ++j) c[j] = 500;
    uint16_t d = 0, h = 0;
    IndividualniMeze(c.data(), 1, 99, d, h);
    EXPECT_GE(h, 1) << hodnota;
    EXPECT_LT(d, h) << hodnota;
  }
}

TEST(ThumbnailStretch, BitmapFromSamples) {
  TStrukturaSouboru z;
  z.Data = {1000, 1100, 1200, 60000, 0};
  z.Sirka = 5;
  z.Vyska = 1;
  z.Velikost = 5;
  TPracovniPametNahledu pamet;
  TRoztazeniNahledu r;
  r.DolniMez = 1000;
  r.Meritko = 65535.0f / 200.0f;
  VykresliNahled(z, r, pamet);
  ASSERT_EQ(z.Bitmapa.Sirka, 5);
  ASSERT_EQ(z.Bitmapa.PixeluNaRadek, 8);  // rows padded to a multiple of 4 pixels
  const uint32_t* p = z.Bitmapa.Radek(0);
  EXPECT_EQ(p[0], 0xFF000000u);
  EXPECT_EQ(p[1], 0xFF7F7F7Fu);  // trunc(100 x 327.675) = 32767 -> 127
  EXPECT_EQ(p[2], 0xFFFFFFFFu);
  EXPECT_EQ(p[3], 0xFFFFFFFFu);
  EXPECT_EQ(p[4], 0xFF000000u);

  // Through the gamma table; colour bytes go R, G, B from the top.
  TGammaLut lut;
  for (uint32_t i = 0; i < 65536; ++i) lut[i] = static_cast<uint16_t>(65535 - i);
  TStrukturaSouboru b;
  b.Data = {0, 32768, 65535};
  b.Sirka = b.Vyska = 1;
  b.Barevny = true;
  b.Velikost = 6;
  TRoztazeniNahledu rb;
  rb.Meritko = 1;
  VykresliNahled(b, rb, pamet);
  EXPECT_EQ(b.Bitmapa.Radek(0)[0], 0xFF0080FFu);
  rb.Gamma = &lut;
  VykresliNahled(b, rb, pamet);
  EXPECT_EQ(b.Bitmapa.Radek(0)[0], 0xFFFF7F00u);

  // No samples: no bitmap (the window shows its "unreadable" picture).
  b.Velikost = -1;
  VykresliNahled(b, rb, pamet);
  EXPECT_EQ(b.Bitmapa.Sirka, 0);
}

// ---- Reading files ------------------------------------------------------------------------

namespace {

// What the reading left in a record.
struct TPrecteno {
  int64_t Velikost;
  uint16_t Sirka, Vyska;
  bool Barevny;
  std::vector<uint16_t> Data;
};

struct SouboryNahledu : ::testing::Test {
  TDocasnaSlozka slozka;
  TPracovniPametNahledu pamet;

  TPrecteno Nacti(const std::string& jmeno, int64_t velikost = 0) {
    TStrukturaSouboru z;
    z.Velikost = velikost;
    NactiNahledZDisku(slozka / jmeno, z, pamet);
    return {z.Velikost, z.Sirka, z.Vyska, z.Barevny, z.Data};
  }
  void Zapis(const std::string& jmeno, const std::vector<uint8_t>& bajty) {
    ASSERT_TRUE(TFitsPisar::ZapisBajty(slozka / jmeno, bajty)) << jmeno;
  }
};

// One FITS test picture: BITPIX, scaling, planes and size.
struct TFitsPripad {
  const char* nazev;
  int bitpix;
  double bzero;
  double bscale;
  uint64_t rovin;  // 0: NAXIS 2
  uint64_t w, h;
  double extremni = 0;  // a float picture's value at pixel (5, 3) of every plane, unless 0
};

std::vector<uint8_t> FitsSoubor(const TFitsPripad& c) {
  TFitsPisar p = TFitsPisar::Obraz(c.bitpix, c.w, c.h, c.rovin);
  if (c.bzero != 0) p.Cislo("BZERO", c.bzero);
  if (c.bscale != 1) p.Cislo("BSCALE", c.bscale);
  const uint64_t rovin = c.rovin ? c.rovin : 1;
  for (uint64_t k = 0; k < rovin; ++k)
    for (uint64_t y = 0; y < c.h; ++y)
      for (uint64_t x = 0; x < c.w; ++x) {
        const uint32_t v = Hash(x, y, k);
        switch (c.bitpix) {
          case 8:
            p.Vzorek(static_cast<uint8_t>(v));
            break;
          case 16:
            p.Vzorek(static_cast<int16_t>(v));
            break;
          case 32:
            p.Vzorek(static_cast<int32_t>(v));
            break;
          case 64:
            p.Vzorek(static_cast<int64_t>(uint64_t{v} << 31) - (int64_t{1} << 62));
            break;
          case -32:
            p.Vzorek(x == 0 && y == 0                        ? std::numeric_limits<float>::quiet_NaN()
                     : c.extremni != 0 && x == 5 && y == 3 ? float(c.extremni)
                                                             : float(v % 60000) - 1000.5f);
            break;
          case -64:
            p.Vzorek(double(v) * 1e-3 - 2e6);
            break;
          case 80:
            p.Vzorek(static_cast<long double>(v) / 7.0L);
            break;
        }
      }
  return p.Sestav();
}

}  // namespace

TEST_F(SouboryNahledu, RowReadsGiveWhatTheLoadersBufferGives) {
  // The worker reads only the rows it takes; the loader reads the whole image. Reducing the
  // loader's buffer must give the same samples.
  const TFitsPripad tabulka[] = {
      {"16-bit unsigned, step 2", 16, 32768, 1, 0, 1000, 600},
      {"16-bit signed, not reduced", 16, 0, 1, 0, 500, 300},
      {"8-bit, step 2", 8, 0, 1, 0, 900, 101},
      {"32-bit signed, step 4", 32, 0, 1, 0, 1700, 50},
      {"32-bit unsigned", 32, 2147483648.0, 1, 0, 1250, 9},
      {"16-bit colour, step 2", 16, 32768, 1, 3, 1000, 900},
      {"8-bit colour", 8, 0, 1, 3, 300, 200},
      {"32-bit float with NaN and negatives, step 3", -32, 0, 1, 0, 1201, 300},
      {"16-bit scaled to float", 16, 0.5, 0.25, 0, 820, 40},
      {"32-bit float colour", -32, 0, 1, 3, 900, 900},
      {"32-bit float with an extreme value, step 2", -32, 0, 1, 0, 1000, 700, -1e30},
      {"32-bit float colour with an extreme value", -32, 0, 1, 3, 700, 20, 3e38},
      {"64-bit float", -64, 0, 1, 0, 1000, 10},
      {"64-bit integer", 64, 0, 1, 0, 900, 20},
      {"80-bit float", 80, 0, 1, 0, 850, 3},
  };
  for (const TFitsPripad& c : tabulka) {
    Zapis("a.fits", FitsSoubor(c));
    const TPrecteno z = Nacti("a.fits");
    TNactenyObraz obraz;
    NactiFitSoubor(obraz, slozka / "a.fits", nullptr, nullptr);
    ASSERT_TRUE(obraz.Nacteno()) << c.nazev;
    uint16_t nw = 0, nh = 0;
    std::vector<uint16_t> ocekavano;
    const int64_t velikost =
        ZmensiObrazek(obraz.TypDat, obraz.Data.Data(), obraz.Sirka, obraz.Vyska, ocekavano, nw, nh);
    ASSERT_GT(velikost, 0) << c.nazev;
    EXPECT_EQ(z.Velikost, velikost) << c.nazev;
    EXPECT_EQ(z.Sirka, nw) << c.nazev;
    EXPECT_EQ(z.Vyska, nh) << c.nazev;
    EXPECT_EQ(z.Barevny, c.rovin == 3) << c.nazev;
    EXPECT_TRUE(z.Data == ocekavano) << c.nazev;
  }
}

TEST_F(SouboryNahledu, UnsignedSixtyFourBitIsNotRead) {
  TFitsPisar p = TFitsPisar::Obraz(64, 4, 2).Cislo("BZERO", 9223372036854775808.0);
  Zapis("u.fits", p.Nuly(64).Sestav());
  EXPECT_EQ(Nacti("u.fits", 0).Velikost, 0);
  EXPECT_EQ(Nacti("u.fits", -1).Velikost, -1);  // the size stays as it was
}

TEST_F(SouboryNahledu, BadInputIsUnreadableAndAllocatesNothingBig) {
  const std::vector<uint8_t> dobry = FitsSoubor({"", 16, 32768, 1, 0, 300, 200});
  std::vector<uint8_t> useknuty = dobry;
  useknuty.resize(2880 + 300 * 100 * 2);
  SerHlavicka ser;
  ser.sirka = 64;
  ser.vyska = 32;
  ser.hloubka = 16;
  SerHlavicka serSpatny = ser;
  serSpatny.colorId = 200;  // refused by the reader
  SerHlavicka serMnoho = ser;
  serMnoho.pocetSnimku = 2147483647;  // one frame in the file
  std::vector<uint8_t> nahodne(5000);
  std::mt19937 gen(7);
  for (uint8_t& b : nahodne) b = static_cast<uint8_t>(gen());

  struct Radek {
    const char* jmeno;
    std::vector<uint8_t> bajty;
    int64_t velikost;  // expected: -1 unreadable, else the size
  };
  const Radek tabulka[] = {
      {"truncated.fits", useknuty, -1},
      {"noend.fits", TFitsPisar::Obraz(16, 10, 10).BezEnd().Nuly(200).Sestav(), -1},
      {"bomb.fits", TFitsPisar::Obraz(16, 40000, 40000).Nuly(2880).Sestav(), -1},
      {"empty.fits", {}, -1},
      {"ok.fits", dobry, 300 * 200},
      {"refused.ser", SerSoubor(serSpatny, 1), -1},
      {"many.ser", SerSoubor(serMnoho, 1), 64 * 32},
      {"short.ser", SerSoubor(ser, 0, std::vector<uint8_t>(64 * 32 * 2 - 1)), -1},
      {"random.cr2", nahodne, -1},
  };
  const bool libraw = NactiLibRaw();
  for (const Radek& r : tabulka) {
    if (!libraw && std::string(r.jmeno) == "random.cr2") continue;  // reported below
    Zapis(r.jmeno, r.bajty);
    NulujNejvetsiPozadavekAlokace();
    const TPrecteno z = Nacti(r.jmeno);
    EXPECT_EQ(z.Velikost, r.velikost) << r.jmeno;
    EXPECT_EQ(z.Data.empty(), r.velikost < 0) << r.jmeno;
    EXPECT_LE(NejvetsiPozadavekAlokace(), r.bajty.size()) << r.jmeno;
  }
  UvolniLibRaw();
  if (!libraw) ADD_FAILURE() << "LibRaw could not be loaded: the random-bytes camera file was not tried";

  // A folder with an image name, a file that is gone, and a camera file without LibRaw.
  ASSERT_EQ(::mkdir((slozka / "x.fits").c_str(), 0755), 0);
  EXPECT_EQ(Nacti("x.fits").Velikost, -1);
  EXPECT_EQ(Nacti("gone.fits").Velikost, -1);
  Zapis("a.nef", nahodne);
  EXPECT_EQ(Nacti("a.nef").Velikost, -1);
}

TEST_F(SouboryNahledu, CameraFilesGiveTheirJpegPreview) {
  PouzijFalesnouLibRaw();
  Zapis("a.cr2", {1, 2, 3, 4});
  // A 2000 x 1000 preview is decoded at half size (still above 800 pixels), then reduced.
  Falesna().nahled.typ = LIBRAW_IMAGE_JPEG;
  Falesna().nahled.data = VytvorJpegTest(2000, 1000);
  TPrecteno z = Nacti("a.cr2");
  EXPECT_EQ(z.Velikost, 400 * 200 * 6);
  EXPECT_EQ(z.Sirka, 400);
  EXPECT_EQ(z.Vyska, 200);
  EXPECT_TRUE(z.Barevny);
  // Red, green and blue of the test picture's top-left corner, in that order.
  EXPECT_NEAR(z.Data[0] >> 8, VzorekTest(0, 0, 0, 2000, 1000), 12);
  EXPECT_NEAR(z.Data[1] >> 8, VzorekTest(0, 0, 1, 2000, 1000), 12);
  EXPECT_NEAR(z.Data[2] >> 8, VzorekTest(0, 0, 2, 2000, 1000), 12);
  EXPECT_EQ(Falesna().vydanoZaznamu, Falesna().uvolnenoZaznamu);
  EXPECT_EQ(Falesna().init, Falesna().close);

  // A bitmap preview, a broken JPEG, a file LibRaw refuses.
  Falesna().nahled = FalesnyObraz16(8, 8);
  EXPECT_EQ(Nacti("a.cr2").Velikost, -1);
  Falesna().nahled.typ = LIBRAW_IMAGE_JPEG;
  Falesna().nahled.data = {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3};
  EXPECT_EQ(Nacti("a.cr2").Velikost, -1);
  Falesna().vysledekOpen = -1;
  EXPECT_EQ(Nacti("a.cr2").Velikost, -1);
  EXPECT_EQ(Falesna().vydanoZaznamu, Falesna().uvolnenoZaznamu);
  EXPECT_EQ(Falesna().init, Falesna().close);
  UvolniLibRaw();
}

TEST_F(SouboryNahledu, OneWorkMemoryServesFileAfterFile) {
  // A worker keeps the rows, taken pixels, frame or camera file of the previous file in its
  // work memory. Whatever came before (a larger file, another kind, colour or mono, a file that
  // failed part way through), each thumbnail must be what a fresh work memory makes of it.
  PouzijFalesnouLibRaw();
  SerHlavicka velkySer;
  velkySer.sirka = 1900;
  velkySer.vyska = 1000;
  velkySer.hloubka = 16;
  SerHlavicka barevnySer;
  barevnySer.sirka = 320;
  barevnySer.vyska = 240;
  barevnySer.colorId = 100;
  std::vector<uint8_t> velkyRaw(100000);
  std::mt19937 gen(3);
  for (uint8_t& b : velkyRaw) b = static_cast<uint8_t>(gen());
  std::vector<uint8_t> useknuty = FitsSoubor({"", 16, 32768, 1, 0, 1700, 1100});
  useknuty.resize(useknuty.size() / 2);

  struct Radek {
    const char* jmeno;
    std::vector<uint8_t> bajty;
    bool citelny;
    std::vector<uint8_t> nahled;  // the JPEG preview of a camera file
  };
  const Radek tabulka[] = {
      {"big16.fits", FitsSoubor({"", 16, 32768, 1, 0, 1700, 1100}), true, {}},
      {"cut16.fits", useknuty, false, {}},
      {"small16.fits", FitsSoubor({"", 16, 0, 1, 0, 300, 200}), true, {}},
      {"colour16.fits", FitsSoubor({"", 16, 32768, 1, 3, 1000, 900}), true, {}},
      {"float.fits", FitsSoubor({"", -32, 0, 1, 0, 1201, 300}), true, {}},
      {"floatcolour.fits", FitsSoubor({"", -32, 0, 1, 3, 900, 900}), true, {}},
      {"big.ser", SerSoubor(velkySer, 1), true, {}},
      {"short.ser", SerSoubor(velkySer, 0, std::vector<uint8_t>(1900 * 1000 * 2 - 1)), false, {}},
      {"colour.ser", SerSoubor(barevnySer, 2), true, {}},
      {"big.cr2", velkyRaw, true, VytvorJpegTest(2000, 1000)},
      {"broken.cr2", {1, 2, 3, 4, 5, 6}, false, {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3}},
      {"small.cr2", {9, 8, 7}, true, VytvorJpegTest(600, 400, TBarvyTest::Seda)},
  };
  for (const Radek& r : tabulka) Zapis(r.jmeno, r.bajty);
  TRoztazeniNahledu roztazeni;
  roztazeni.Individualne = true;
  roztazeni.ProcentoMin = 1;
  roztazeni.ProcentoMax = 99;
  roztazeni.Generace = 1;  // one stretch for all: the table of output bytes is kept too
  auto nacti = [&](const Radek& r, TPracovniPametNahledu& p) {
    Falesna().nahled = FalesnyZaznam{};
    Falesna().nahled.typ = LIBRAW_IMAGE_JPEG;
    Falesna().nahled.data = r.nahled;
    Falesna().otevrenaData.clear();
    TStrukturaSouboru z;
    NactiNahledZDisku(slozka / r.jmeno, z, p);
    if (!r.nahled.empty()) {
      EXPECT_TRUE(Falesna().otevrenaData == r.bajty) << r.jmeno;
    }
    VykresliNahled(z, roztazeni, p);
    return std::make_tuple(z.Velikost, z.Sirka, z.Vyska, z.Barevny, z.Data, z.Bitmapa.Pixely, z.DolniMez,
                           z.HorniMez);
  };
  for (const bool obracene : {false, true}) {
    TPracovniPametNahledu pouzivana;  // a worker's, from its first file on
    for (size_t i = 0; i < std::size(tabulka); ++i) {
      const Radek& r = tabulka[obracene ? std::size(tabulka) - 1 - i : i];
      const auto pouzita = nacti(r, pouzivana);
      TPracovniPametNahledu cista;
      EXPECT_TRUE(pouzita == nacti(r, cista)) << r.jmeno << (obracene ? " (backwards)" : "");
      EXPECT_EQ(std::get<0>(pouzita) > 0, r.citelny) << r.jmeno;
    }
  }
  UvolniLibRaw();
}

/*
 * Checks common helpers against fixed cases: file kinds by extension, elapsed time, the gamma
 * table, truncation of doubles, locale-free parsing and the table of data kinds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/definice.h"
#include "common/pomocne_fce.h"

TEST(FileKind, ByExtension) {
  struct Pripad {
    const char* jmeno;
    bool fit, raw, ser;
  };
  // Case and directory parts don't matter; only the final extension counts, so a compressed FITS
  // name or a trailing dot gives no kind.
  const Pripad pripady[] = {
      {"a.fits", true, false, false},       {"a.FiTs", true, false, false},
      {"a.fit", true, false, false},        {"/x/a.FTS", true, false, false},
      {"a.fits.gz", false, false, false},   {"fits", false, false, false},
      {"a.", false, false, false},          {"a.RWL", false, true, false},
      {"a.rwl", false, true, false},        {"a.SER", false, false, true},
      {"a.ser", false, false, true},        {"a.cr3", false, true, false},
      {"a.x3f", false, true, false},        {"/data.fits/image", false, false, false},
      {"x.f\xc4\xb1ts", false, false, false},
  };
  for (const Pripad& p : pripady) {
    EXPECT_EQ(JeToFit(p.jmeno), p.fit) << p.jmeno;
    EXPECT_EQ(JeToRaw(p.jmeno), p.raw) << p.jmeno;
    EXPECT_EQ(JeToSer(p.jmeno), p.ser) << p.jmeno;
  }
  EXPECT_TRUE(ZnamaPripona("b.Dng"));
  EXPECT_FALSE(ZnamaPripona("b.jpg"));
}

TEST(Stopwatch, Milliseconds) {
  // Times are (seconds, microseconds) pairs: 12.1 s less 10.9 s gives 1200 ms.
  EXPECT_FLOAT_EQ(CasVr({10, 900000}, {12, 100000}), 1200.0f);
  EXPECT_FLOAT_EQ(CasVr({5, 10}, {5, 2010}), 2.0f);
  // An end earlier in the same second gives 0, not a negative time.
  EXPECT_FLOAT_EQ(CasVr({5, 5000}, {5, 1000}), 0.0f);
  // With the end's seconds before the start's, only the microsecond fields count: 3500 - 1000
  // gives 2.5 ms.
  EXPECT_FLOAT_EQ(CasVr({7, 1000}, {5, 3500}), 2.5f);
  EXPECT_FLOAT_EQ(CasVr({1, 0}, {1, 1234}), 1.234f);
}

TEST(GammaTable, EndsFixedAndMiddleRises) {
  TGammaLut lut;
  for (float gamma : {0.1f, 1.0f, 2.2f, 5.0f}) {
    VytvorGammaLut(lut, 1.0f / gamma);
    EXPECT_EQ(lut[0], 0);
    EXPECT_EQ(lut[65535], 65535);
    // ASSERT stops at the first drop rather than reporting every later pair.
    for (size_t i = 1; i < lut.size(); ++i) ASSERT_LE(lut[i - 1], lut[i]) << gamma;
  }
  VytvorGammaLut(lut, 1.0f / 2.2f);
  EXPECT_NEAR(lut[32768], 47824, 1);
  VytvorGammaLut(lut, 1.0f);
  for (uint32_t i : {1u, 100u, 32768u, 65534u}) EXPECT_NEAR(lut[i], i, 1);
}

TEST(Truncation, DefinedForEveryDouble) {
  EXPECT_EQ(OrezNaCele<int32_t>(2.9), 2);
  EXPECT_EQ(OrezNaCele<int32_t>(-2.9), -2);
  // NaN, infinities and truncations outside the type all give its minimum.
  EXPECT_EQ(OrezNaCele<int32_t>(NAN), INT32_MIN);
  EXPECT_EQ(OrezNaCele<int32_t>(INFINITY), INT32_MIN);
  EXPECT_EQ(OrezNaCele<int32_t>(3e9), INT32_MIN);
  EXPECT_EQ(OrezNaCele<int32_t>(-2147483648.5), INT32_MIN);
  EXPECT_EQ(OrezNaCele<int32_t>(2147483647.9), INT32_MAX);
  EXPECT_EQ(OrezNaCele<int64_t>(9.3e18), INT64_MIN);
  EXPECT_EQ(OrezNaCele<int64_t>(-9.2e18), static_cast<int64_t>(-9.2e18));
}

TEST(Parsing, LocaleFreeWholeText) {
  double d = 0;
  EXPECT_TRUE(ParsujDouble("+2.5", d));
  EXPECT_EQ(d, 2.5);
  // The whole text must be one number: a comma, empty text, trailing characters or a doubled sign
  // fail.
  EXPECT_FALSE(ParsujDouble("2,2", d));
  EXPECT_FALSE(ParsujDouble("", d));
  EXPECT_FALSE(ParsujDouble("1.0x", d));
  EXPECT_FALSE(ParsujDouble("++1", d));
  uint64_t u = 0;
  EXPECT_TRUE(ParsujUInt64("18446744073709551615", u));
  // One above the uint64 maximum overflows and fails.
  EXPECT_FALSE(ParsujUInt64("18446744073709551616", u));
  EXPECT_FALSE(ParsujUInt64("-1", u));
}

TEST(KindTable, FactsPerKind) {
  EXPECT_EQ(InfoTypu(rdF80).BajtuNaVzorek, 10);
  EXPECT_TRUE(InfoTypu(rdRawRGB8).Barevny);
  EXPECT_EQ(InfoTypu(rdRawRGB16).Trida, bh16);
  EXPECT_EQ(RozsahTridy(bh32), 4294967295u);
  int barevnych = 0;
  for (const auto& t : TabulkaTypu) barevnych += t.Barevny;
  EXPECT_EQ(barevnych, 7);
}

#include "formats/rozsah_zobrazeni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A star field's values: a background near 1000 with noise and a few stars up to 5000.
std::vector<double> Pole(size_t n) {
  std::vector<double> v(n);
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    v[i] = 1000 + double(x >> 24) - 128;
    if (i % 97 == 5) v[i] = 5000;
  }
  v[7] = 300;
  return v;
}

// The values as a buffer of kind `typ` would hold them (kinds 7 and 9: stored with BZERO 2^31,
// so the sample is the value; kind 8: BZERO 0, the sample the value + 2^31).
std::vector<uint8_t> Buffer(TReprezentaceDat typ, const std::vector<double>& hodnoty) {
  const size_t w = InfoTypu(typ).BajtuNaVzorek;
  std::vector<uint8_t> b(hodnoty.size() * w);
  for (size_t i = 0; i < hodnoty.size(); ++i) {
    uint8_t* p = b.data() + i * w;
    const double h = hodnoty[i];
    if (typ == rdU32 || typ == rdRGB32) {
      const uint32_t s = uint32_t(int64_t(h));
      std::memcpy(p, &s, 4);
    } else if (typ == rdS32) {
      const uint32_t s = uint32_t(int64_t(h) + 2147483648LL);
      std::memcpy(p, &s, 4);
    } else if (typ == rdS64) {
      const int64_t s = int64_t(h);
      std::memcpy(p, &s, 8);
    } else if (typ == rdF32) {
      const float f = float(h);
      std::memcpy(p, &f, 4);
    } else if (typ == rdF64) {
      std::memcpy(p, &h, 8);
    } else {
      const long double f = h;
      std::memcpy(p, &f, 10);
    }
  }
  return b;
}

TPrevodHodnot Prevod(TReprezentaceDat typ) {
  return PrevodFits(typ, typ == rdS32 ? 0.0 : 2147483648.0, 1.0);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct TPripad {
  const char* popis;
  TReprezentaceDat typ;
  std::vector<double> pridane;  // values added to the field of 1000
  size_t opakovani;             // each this many times
  double min, max;              // the range expected
  bool odlehle;
};

// The range of a field with values added, whole and as the rows of a file are given (pieces of
// 37 samples: blocks of 64 cut anywhere), is the field's own where the added values are
// isolated extremes and few, and takes them in otherwise.
TEST(RozsahHodnot, IsolatedExtremesAreLeftOutAndNothingElse) {
  const double m = 300, M = 5000;  // the field's range
  const std::vector<TPripad> pripady = {
      {"the field alone", rdF32, {}, 0, m, M, false},
      {"one pixel at -1e30", rdF32, {-1e30}, 1, m, M, true},
      {"one pixel at 3e38", rdF32, {3e38}, 1, m, M, true},
      {"-1e30 and 3e38 together", rdF32, {-1e30, 3e38}, 1, m, M, true},
      {"two extreme groups, 0.8% of the values", rdF64, {1e10, 1e30}, 4, m, M, true},
      {"hot pixels at 65535 are near the field", rdF32, {65535}, 5, m, 65535, false},
      {"1% at -1e30 is left out", rdF32, {-1e30}, 10, m, M, true},
      {"one more than 1% stays", rdF32, {-1e30}, 11, double(-1e30f), M, false},
      {"8 empty orders above the field's 5000", rdF64, {2097152}, 1, m, M, true},
      {"7 empty orders stay", rdF64, {2097151}, 1, m, 2097151, false},
      {"tiny values are no extremes", rdF64, {1e-30, -1e-30}, 1, -1e-30, M, false},
      {"NaN and infinities are never in the range", rdF64, {NaN, Inf, -Inf}, 20, m, M, false},
      {"the blank value -2^31 of 32-bit data", rdS32, {-2147483648.0}, 3, m, M, true},
      {"negative values near the field", rdS32, {-4000}, 3, -4000, M, false},
      {"2^32 - 1 of unsigned 32-bit data", rdU32, {4294967295.0}, 2, m, M, true},
      {"colour samples count together", rdRGB32, {4294967295.0}, 2, m, M, true},
      {"-2^63 of 64-bit data", rdS64, {-9223372036854775808.0}, 1, m, M, true},
      {"extended floats", rdF80, {1e300}, 1, m, M, true},
  };
  for (const TPripad& c : pripady) {
    SCOPED_TRACE(c.popis);
    std::vector<double> h = Pole(1000);
    for (size_t k = 0; k < c.opakovani; ++k)
      for (size_t j = 0; j < c.pridane.size(); ++j) h.insert(h.begin() + long(h.size() * (k * 7 + j * 3 + 1) % 1000), c.pridane[j]);
    const std::vector<uint8_t> b = Buffer(c.typ, h);
    const TPrevodHodnot pr = Prevod(c.typ);
    const TMezeHodnot cele = MezeHodnot(c.typ, b.data(), h.size(), pr);
    EXPECT_EQ(cele.Min, c.min);
    EXPECT_EQ(cele.Max, c.max);
    EXPECT_EQ(cele.Odlehle, c.odlehle);
    TSberRozsahu sber(c.typ, pr);
    const size_t w = InfoTypu(c.typ).BajtuNaVzorek, kus = 37;
    for (size_t i = 0; i < h.size(); i += kus) sber.Pridej(b.data() + i * w, std::min(kus, h.size() - i));
    if (sber.MozneOdlehle())
      for (size_t i = 0; i < h.size(); i += kus) sber.PridejPresne(b.data() + i * w, std::min(kus, h.size() - i));
    const TMezeHodnot poKusech = sber.Meze();
    EXPECT_EQ(poKusech.Min, c.min);
    EXPECT_EQ(poKusech.Max, c.max);
    EXPECT_EQ(poKusech.Odlehle, c.odlehle);
  }
}

TEST(RozsahHodnot, NoFiniteValueGivesAnEmptyRange) {
  const std::vector<double> h = {NaN, Inf, -Inf, NaN};
  const std::vector<uint8_t> b = Buffer(rdF64, h);
  const TMezeHodnot m = MezeHodnot(rdF64, b.data(), h.size(), {});
  EXPECT_EQ(m.Min, 0);
  EXPECT_EQ(m.Max, 0);
  EXPECT_FALSE(m.Odlehle);
}

// The display range brings the range of positive values onto the floats' scale as the float
// normalisation does, 0 .. the greatest value kept onto 0 .. 2^32 (for kind 8 through the
// storage offset), and an extreme value beyond it to the scale's top.
TEST(RozsahHodnot, TheDisplayRangeSpansTheScale) {
  for (const TReprezentaceDat typ : {rdS32, rdU32, rdS64, rdF64}) {
    SCOPED_TRACE(int(typ));
    std::vector<double> h = Pole(1000);
    h[500] = typ == rdU32 ? 4294967295.0 : typ == rdS32 ? 2147483647.0 : 1e18;
    const std::vector<uint8_t> b = Buffer(typ, h);
    const TPrevodHodnot pr = Prevod(typ);
    const TRozsahZobrazeni r = RozsahZobrazeni(MezeHodnot(typ, b.data(), h.size(), pr), pr);
    ASSERT_TRUE(r.Plati);
    const auto n = [&](size_t i) { return NaStupnici(VzorekProRozsah(typ, b.data(), i), r); };
    constexpr double Bin = 65536;
    EXPECT_NEAR(n(7), 300.0 / 5000 * 4294967296.0, Bin);
    EXPECT_NEAR(n(5), 4294967296.0, Bin);  // 5000, the greatest kept
    EXPECT_EQ(n(500), HorniMezStupnice);
  }
}

}  // namespace

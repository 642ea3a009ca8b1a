#include "render/fyzikalni_median.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/nacti_fit.h"

namespace {

template <class T>
std::vector<uint8_t> Bajty(const std::vector<T>& v) {
  std::vector<uint8_t> b(v.size() * sizeof(T));
  std::memcpy(b.data(), v.data(), b.size());
  return b;
}

// Physical samples (interleaved for colour kinds) stored as the FITS loader stores kind k.
std::vector<uint8_t> Ulozene(TReprezentaceDat k, const std::vector<double>& v, TNormalizace& n) {
  auto jako = [&](auto vzor, double posun) {
    using T = decltype(vzor);
    std::vector<T> t;
    for (double x : v) t.push_back(static_cast<T>(x + posun));
    return Bajty(t);
  };
  switch (k) {
    case rdU8: return jako(uint8_t{}, 0);
    case rdS8: return jako(uint8_t{}, 128);
    case rdU16: case rdRGB16: return jako(uint16_t{}, 0);
    case rdS16: case rdRGBS16: return jako(uint16_t{}, 32768);
    case rdU32: return jako(uint32_t{}, 0);
    case rdS32: return jako(uint32_t{}, 2147483648.0);
    case rdS64: return jako(int64_t{}, 0);
    case rdF64: return jako(double{}, 0);
    case rdF32: case rdRGBF32: {
      std::vector<float> f(v.begin(), v.end());
      double mn = v[0], mx = v[0];
      for (double x : v) mn = std::min(mn, x), mx = std::max(mx, x);
      n = UrciNormalizaci(mn, mx);
      NormalizujFloat(f.data(), f.size(), n);
      return Bajty(f);
    }
    default: ADD_FAILURE() << "kind " << k; return {};
  }
}

}  // namespace

// Every kind reports the file's values: offsets removed, the float normalisation undone.
TEST(FyzikalniMedian, EveryKindReportsTheFilesValues) {
  TFondVlaken fond(3);
  struct Pripad {
    TReprezentaceDat k;
    std::vector<double> vzorky;  // physical, interleaved R, G, B for colour kinds
    std::vector<double> ocekavane;  // per channel: minimum, median, maximum
  };
  const std::vector<double> zaporne{-100, -50, 10, 20};           // median -20
  const std::vector<double> kladne{12, 4095, 300, 301};           // median 300.5
  const std::vector<double> barevne{-10, 100, 5000, -30, 300, 7000, 20, 200, 6000, 0, 400, 5500};
  const std::vector<double> barevneOcekavane{-30, -5, 20, 100, 250, 400, 5000, 5750, 7000};
  const Pripad pripady[] = {
      {rdU8, {3, 1, 200, 7}, {1, 5, 200}},
      {rdS8, zaporne, {-100, -20, 20}},
      {rdU16, kladne, {12, 300.5, 4095}},
      {rdS16, zaporne, {-100, -20, 20}},
      {rdS16, {-32768, 32767, 0, -1}, {-32768, -0.5, 32767}},
      {rdRGBS16, barevne, barevneOcekavane},
      {rdU32, kladne, {12, 300.5, 4095}},
      {rdS32, zaporne, {-100, -20, 20}},
      {rdS32, {-2147483648.0, 2147483647.0}, {-2147483648.0, -0.5, 2147483647.0}},
      {rdS64, zaporne, {-100, -20, 20}},
      {rdF64, zaporne, {-100, -20, 20}},
      {rdF32, zaporne, {-100, -20, 20}},
      {rdF32, kladne, {12, 300.5, 4095}},
      {rdF32, {0.25, 0.5, 0.75, 1.0}, {0.25, 0.625, 1.0}},
      {rdRGBF32, barevne, barevneOcekavane},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(std::to_string(p.k) + " " + std::to_string(p.vzorky[0]));
    TNormalizace n;
    const std::vector<uint8_t> data = Ulozene(p.k, p.vzorky, n);
    const bool barevny = InfoTypu(p.k).Barevny;
    const uint32_t pixelu = static_cast<uint32_t>(p.vzorky.size() / (barevny ? 3 : 1));
    double rozsah = 1;
    for (double x : p.vzorky) rozsah = std::max(rozsah, std::fabs(x));
    TVysledekMedianu v;
    ZjistiFyzikalniMedian(fond, v, p.k, pixelu, pixelu, 1, data.data(), n, nullptr);
    for (int c = 0; c < (barevny ? 3 : 1); ++c) {
      ASSERT_TRUE(v.Platny[c]);
      // The float kinds hold their values to single precision of the file's range.
      const double tol = (p.k == rdF32 || p.k == rdRGBF32) ? 2e-6 * rozsah : 0;
      EXPECT_NEAR(v.Minimum[c], p.ocekavane[3 * c], tol) << c;
      EXPECT_NEAR(v.Median[c], p.ocekavane[3 * c + 1], tol) << c;
      EXPECT_NEAR(v.Maximum[c], p.ocekavane[3 * c + 2], tol) << c;
    }
  }
}

TEST(FyzikalniMedian, ASingleSampleIsItsOwnMedian) {
  TFondVlaken fond(2);
  for (TReprezentaceDat k : {rdU16, rdS16, rdF32}) {
    TNormalizace n;
    const double hodnota = k == rdU16 ? 8 : -8;
    const std::vector<uint8_t> data = Ulozene(k, {hodnota}, n);
    TVysledekMedianu v;
    ZjistiFyzikalniMedian(fond, v, k, 1, 1, 1, data.data(), n, nullptr);
    EXPECT_EQ(v.Median[0], v.Minimum[0]) << k;
    EXPECT_EQ(v.Median[0], hodnota) << k;
  }
}

TEST(FyzikalniMedian, InvalidChannelsAreLeftAlone) {
  TVysledekMedianu v;
  v.Platny = {true, false, false};
  v.Minimum = {32768, 5, 5};
  v.Median = {32868, 5, 5};
  v.Maximum = {40000, 5, 5};
  PrevedNaFyzikalni(v, rdS16, {});
  EXPECT_EQ(v.Minimum, (std::array<double, 3>{0, 5, 5}));
  EXPECT_EQ(v.Median, (std::array<double, 3>{100, 5, 5}));
  EXPECT_EQ(v.Maximum, (std::array<double, 3>{7232, 5, 5}));
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/definice.h"
#include "common/fond_vlaken.h"
#include "render/vypocet_medianu.h"

namespace {

// Records the progress calls as text: "P3" for a reset to 3 channels, "+" for a finished one.
class TZapisPrubehu : public IMedianProgress {
 public:
  std::string zaznam;
  int zpravy = 0;
  void MedianPripravPrubeh(int32_t pocetKanalu) override { zaznam += "P" + std::to_string(pocetKanalu); }
  void MedianAktualizujPrubeh() override { zaznam += "+"; }
  void ZpracujZpravy() override { ++zpravy; }
};

// Sample buffers written as the loaders store them.
template <class T>
std::vector<uint8_t> Bajty(const std::vector<T>& vzorky) {
  std::vector<uint8_t> b(vzorky.size() * sizeof(T));
  if (!b.empty()) std::memcpy(b.data(), vzorky.data(), b.size());
  return b;
}
std::vector<uint8_t> BajtyExtended(const std::vector<long double>& vzorky) {
  std::vector<uint8_t> b(vzorky.size() * 10);
  for (size_t i = 0; i < vzorky.size(); ++i) std::memcpy(b.data() + 10 * i, &vzorky[i], 10);
  return b;
}

// The samples of a mono image in the layout of kind k (values that every kind can hold).
std::vector<uint8_t> MonoBuffer(TReprezentaceDat k, const std::vector<int64_t>& v) {
  auto jako = [&](auto vzor) {
    using T = decltype(vzor);
    std::vector<T> t(v.begin(), v.end());
    return Bajty(t);
  };
  switch (k) {
    case rdU8: case rdS8: return jako(uint8_t{});
    case rdU16: case rdS16: return jako(uint16_t{});
    case rdU32: case rdS32: return jako(uint32_t{});
    case rdF32: return jako(float{});
    case rdS64: return jako(int64_t{});
    case rdF64: return jako(double{});
    case rdF80: return BajtyExtended(std::vector<long double>(v.begin(), v.end()));
    default: ADD_FAILURE() << "not a mono kind " << k; return {};
  }
}

constexpr TReprezentaceDat MonoDruhy[] = {rdU8, rdS8, rdU16, rdS16, rdU32, rdS32,
                                          rdF32, rdS64, rdF64, rdF80};

TVysledekMedianu Median(TFondVlaken& fond, TReprezentaceDat k, uint64_t pocet, uint32_t w, uint32_t h,
                        const std::vector<uint8_t>& data, IMedianProgress* okno = nullptr) {
  TVysledekMedianu v;
  v.Barevny = true;  // must be overwritten
  v.Median = {7, 7, 7};
  ZjistiMedian(fond, v, k, pocet, w, h, data.data(), okno);
  return v;
}

}  // namespace

// The worked cases, for every mono kind, with 1 and 8 workers.
TEST(Median, WorkedCasesForEveryMonoKind) {
  struct TPripad {
    uint32_t w, h;
    std::vector<int64_t> vzorky;
    double min, max, median;
  };
  const TPripad pripady[] = {
      {2, 2, {5, 1, 3, 2}, 1, 5, 2.5},
      {3, 1, {30, 10, 20}, 10, 30, 15},  // position n div 2 and the next, also for an odd n
      {1, 1, {8}, 8, 8, 4},              // position 0 holds 0
      {5, 1, {7, 7, 7, 7, 7}, 7, 7, 7},
      {6, 1, {0, 255, 255, 0, 1, 254}, 0, 255, 127.5},
  };
  for (unsigned n : {1u, 8u}) {
    TFondVlaken fond(n);
    for (TReprezentaceDat k : MonoDruhy) {
      for (const TPripad& p : pripady) {
        SCOPED_TRACE(testing::Message() << "kind " << k << " N " << n << " first " << p.vzorky[0]);
        TZapisPrubehu prubeh;
        const TVysledekMedianu v = Median(fond, k, p.w * p.h, p.w, p.h, MonoBuffer(k, p.vzorky), &prubeh);
        EXPECT_FALSE(v.Barevny);
        EXPECT_EQ(v.Platny, (std::array<bool, 3>{true, false, false}));
        EXPECT_EQ(v.Minimum[0], p.min);
        EXPECT_EQ(v.Maximum[0], p.max);
        EXPECT_EQ(v.Median[0], p.median);
        EXPECT_EQ(v.Median[1], 0.0);
        EXPECT_EQ(v.Maximum[2], 0.0);
        EXPECT_EQ(prubeh.zaznam, "P1+");
        EXPECT_GE(prubeh.zpravy, 2);  // before the samples are read and after
      }
    }
  }
}

TEST(Median, ColourKindsGiveEachChannelItsOwnFigures) {
  // Two pixels: R 10, 30; G 200, 100; B 0, 1.
  const std::vector<int64_t> rgb = {10, 200, 0, 30, 100, 1};
  for (unsigned n : {1u, 7u}) {
    TFondVlaken fond(n);
    for (TReprezentaceDat k : {rdRGB8, rdRGB16, rdRGBS16, rdRGB32, rdRGBF32, rdRawRGB16, rdRawRGB8}) {
      SCOPED_TRACE(testing::Message() << "kind " << k);
      std::vector<uint8_t> data;
      switch (InfoTypu(k).BajtuNaVzorek) {
        case 1: data = Bajty(std::vector<uint8_t>(rgb.begin(), rgb.end())); break;
        case 2: data = Bajty(std::vector<uint16_t>(rgb.begin(), rgb.end())); break;
        default:
          data = k == rdRGBF32 ? Bajty(std::vector<float>(rgb.begin(), rgb.end()))
                               : Bajty(std::vector<uint32_t>(rgb.begin(), rgb.end()));
      }
      // Kinds 16 and 17 count samples, the others pixels.
      const uint64_t pocet = (k == rdRawRGB16 || k == rdRawRGB8) ? 6 : 2;
      TZapisPrubehu prubeh;
      const TVysledekMedianu v = Median(fond, k, pocet, 2, 1, data, &prubeh);
      EXPECT_TRUE(v.Barevny);
      EXPECT_EQ(v.Platny, (std::array<bool, 3>{true, true, true}));
      EXPECT_EQ(v.Minimum, (std::array<double, 3>{10, 100, 0}));
      EXPECT_EQ(v.Maximum, (std::array<double, 3>{30, 200, 1}));
      EXPECT_EQ(v.Median, (std::array<double, 3>{20, 150, 0.5}));
      EXPECT_EQ(prubeh.zaznam, "P3+++");
    }
  }
}

TEST(Median, KindSixteenSharesCountPixelsAndEveryPixelReachesItsChannel) {
  // 13 x 1 pixels on 8 workers: R = i, G = 100 + i, B = 1000 - i.
  std::vector<uint16_t> s;
  for (uint16_t i = 0; i < 13; ++i) s.insert(s.end(), {i, static_cast<uint16_t>(100 + i), static_cast<uint16_t>(1000 - i)});
  TFondVlaken fond(8);
  const TVysledekMedianu v = Median(fond, rdRawRGB16, 39, 13, 1, Bajty(s));
  EXPECT_EQ(v.Minimum, (std::array<double, 3>{0, 100, 988}));
  EXPECT_EQ(v.Maximum, (std::array<double, 3>{12, 112, 1000}));
  EXPECT_EQ(v.Median, (std::array<double, 3>{5.5, 105.5, 993.5}));  // positions 6 and 7
}

// Signed kinds are ordered by their stored bit patterns, which the loaders make with the top
// bit inverted (kinds 5, 6 and 8), so that negative samples come first; kind 12 is signed.
TEST(Median, SignedStorageOrdersByTheStoredPattern) {
  TFondVlaken fond(3);
  // Words 0xFFFF and 0x0001 read as unsigned: 1 and 65535.
  TVysledekMedianu v = Median(fond, rdS16, 2, 2, 1, Bajty(std::vector<uint16_t>{0xFFFF, 0x0001}));
  EXPECT_EQ(v.Minimum[0], 1);
  EXPECT_EQ(v.Maximum[0], 65535);
  // Physical -1 and 1 as the loader stores them: 32767 and 32769.
  v = Median(fond, rdS16, 2, 2, 1, Bajty(std::vector<uint16_t>{0x7FFF, 0x8001}));
  EXPECT_EQ(v.Minimum[0], 32767);
  EXPECT_EQ(v.Maximum[0], 32769);
  // Kind 6: channel R physical -2, 5; G 0, 0; B -32768, 32767.
  v = Median(fond, rdRGBS16, 2, 2, 1,
             Bajty(std::vector<uint16_t>{32766, 32768, 0, 32773, 32768, 65535}));
  EXPECT_EQ(v.Minimum, (std::array<double, 3>{32766, 32768, 0}));
  EXPECT_EQ(v.Maximum, (std::array<double, 3>{32773, 32768, 65535}));
  // Kind 8: physical -3, 4, -2147483648 stored with the top bit inverted.
  v = Median(fond, rdS32, 3, 3, 1, Bajty(std::vector<uint32_t>{0x7FFFFFFDu, 0x80000004u, 0u}));
  EXPECT_EQ(v.Minimum[0], 0);
  EXPECT_EQ(v.Maximum[0], 2147483652.0);
  EXPECT_EQ(v.Median[0], 0x7FFFFFFDu * 0.5);  // (0 + 0x7FFFFFFD) / 2
  // Kind 2 holds the file's bytes unchanged.
  v = Median(fond, rdS8, 2, 2, 1, Bajty(std::vector<uint8_t>{0x80, 0x7F}));
  EXPECT_EQ(v.Minimum[0], 127);
  EXPECT_EQ(v.Maximum[0], 128);
  // Kind 12: signed order, and the middle pair added without overflow.
  v = Median(fond, rdS64, 4, 4, 1, Bajty(std::vector<int64_t>{-5, 3, -7, 10}));
  EXPECT_EQ(v.Minimum[0], -7);
  EXPECT_EQ(v.Maximum[0], 10);
  EXPECT_EQ(v.Median[0], -1);
  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  constexpr int64_t Min = std::numeric_limits<int64_t>::min();
  v = Median(fond, rdS64, 2, 2, 1, Bajty(std::vector<int64_t>{Max, Max}));
  EXPECT_EQ(v.Median[0], static_cast<double>(Max));
  v = Median(fond, rdS64, 2, 2, 1, Bajty(std::vector<int64_t>{Min, Min}));
  EXPECT_EQ(v.Median[0], static_cast<double>(Min));
}

// Float samples: -0.0 and +0.0 are one value, NaN samples are left out of n, and a channel
// without a number is not valid. Each case for every float kind, in both sample orders, on 1
// and 3 workers.
TEST(Median, FloatZerosAreOneValueAndNaNIsLeftOut) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  struct TPripad {
    const char* popis;
    std::vector<double> vzorky;
    bool platny;
    double min, max, median;
  };
  const TPripad pripady[] = {
      {"+0 before -0", {0.0, -0.0, 1, 2}, true, 0, 2, 0.5},
      {"-0 before +0", {-0.0, 0.0, 1, 2}, true, 0, 2, 0.5},
      {"zeros only", {0.0, -0.0, -0.0, 0.0, -0.0}, true, 0, 0, 0},
      {"zeros below negatives", {-0.0, -3, 0.0, -1}, true, -3, 0, -0.5},
      {"zeros at the top of a wide spread", {-0x1p100, 0.0, -0.0, -0.0, -0x1p101, -5}, true, -0x1p101, 0, -2.5},
      {"all equal", {2.5, 2.5, 2.5, 2.5, 2.5, 2.5, 2.5}, true, 2.5, 2.5, 2.5},
      {"NaN left out of n", {NaN, 3, 1, 2}, true, 1, 3, 1.5},
      {"all equal among NaN", {NaN, 4, 4, NaN, 4}, true, 4, 4, 4},
      {"one number", {NaN, NaN, 6}, true, 6, 6, 3},
      {"no number", {NaN, NaN}, false, 0, 0, 0},
  };
  for (unsigned n : {1u, 3u}) {
    TFondVlaken fond(n);
    for (const TPripad& p : pripady) {
      for (bool obracene : {false, true}) {
        std::vector<double> s = p.vzorky;
        if (obracene) std::reverse(s.begin(), s.end());
        const uint32_t w = uint32_t(s.size());
        for (TReprezentaceDat k : {rdF32, rdF64, rdF80}) {
          SCOPED_TRACE(testing::Message() << p.popis << ", kind " << k << (obracene ? ", reversed" : "") << ", N " << n);
          const std::vector<uint8_t> data = k == rdF32   ? Bajty(std::vector<float>(s.begin(), s.end()))
                                            : k == rdF64 ? Bajty(s)
                                                         : BajtyExtended(std::vector<long double>(s.begin(), s.end()));
          const TVysledekMedianu v = Median(fond, k, w, w, 1, data);
          EXPECT_EQ(v.Platny[0], p.platny);
          EXPECT_EQ(v.Minimum[0], p.min);
          EXPECT_EQ(v.Maximum[0], p.max);
          EXPECT_EQ(v.Median[0], p.median);
          EXPECT_FALSE(std::signbit(v.Minimum[0]) && v.Minimum[0] == 0) << "-0 reported";
          EXPECT_FALSE(std::signbit(v.Median[0]) && v.Median[0] == 0) << "-0 reported";
        }
      }
    }
  }
  // A colour image whose G channel holds no number: R and B are valid, G is not.
  TFondVlaken fond(2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const TVysledekMedianu v = Median(fond, rdRGBF32, 2, 2, 1, Bajty(std::vector<float>{1, nan, -0.0f, 3, nan, 0.0f}));
  EXPECT_EQ(v.Platny, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(v.Median, (std::array<double, 3>{2, 0, 0}));
  EXPECT_EQ(v.Maximum[2], 0.0);
}

TEST(Median, FloatKindsNeverOverflowTheMiddle) {
  TFondVlaken fond(2);
  TVysledekMedianu v;
  // The middle pair is added in the kind's precision...
  v = Median(fond, rdF32, 2, 2, 1, Bajty(std::vector<float>{16777216.0f, 1.0f}));
  EXPECT_EQ(v.Median[0], 8388608.0);  // 16777217 is not a float
  v = Median(fond, rdF64, 2, 2, 1, Bajty(std::vector<double>{16777216.0, 1.0}));
  EXPECT_EQ(v.Median[0], 8388608.5);
  // ...but two finite samples never give an infinite median.
  v = Median(fond, rdF32, 2, 2, 1, Bajty(std::vector<float>{FLT_MAX, FLT_MAX}));
  EXPECT_EQ(v.Median[0], static_cast<double>(FLT_MAX));
  v = Median(fond, rdF64, 2, 2, 1, Bajty(std::vector<double>{DBL_MAX, DBL_MAX}));
  EXPECT_EQ(v.Median[0], DBL_MAX);
  v = Median(fond, rdF80, 4, 2, 2, BajtyExtended({1e300L * 1e10L, -1.5L, 2.25L, 0.0L}));
  EXPECT_EQ(v.Minimum[0], -1.5);
  EXPECT_EQ(v.Median[0], 1.125);
  EXPECT_TRUE(std::isinf(v.Maximum[0]));
}

TEST(Median, NoStatisticsWithoutSamplesOrForKindThirteen) {
  TFondVlaken fond(4);
  const std::vector<uint8_t> data(64, 1);
  TZapisPrubehu prubeh;
  for (auto [k, pocet, w, h] : {std::tuple{rdU64, 8u, 4u, 2u}, std::tuple{rdU16, 0u, 4u, 2u},
                                std::tuple{rdU16, 8u, 0u, 2u}, std::tuple{rdRawRGB8, 2u, 1u, 1u},
                                std::tuple{static_cast<TReprezentaceDat>(18), 8u, 4u, 2u}}) {
    SCOPED_TRACE(testing::Message() << "kind " << k << " count " << pocet);
    const TVysledekMedianu v = Median(fond, k, pocet, w, h, data, &prubeh);
    EXPECT_EQ(v.Platny, (std::array<bool, 3>{}));
    EXPECT_EQ(v.Median, (std::array<double, 3>{}));
    EXPECT_EQ(v.Minimum, (std::array<double, 3>{}));
    EXPECT_EQ(v.Maximum, (std::array<double, 3>{}));
  }
  EXPECT_EQ(prubeh.zaznam, "");
  // An element count larger than the size says: only Sirka x Vyska pixels are read.
  const TVysledekMedianu v = Median(fond, rdU8, 1000, 2, 1, std::vector<uint8_t>{9, 3});
  EXPECT_EQ(v.Maximum[0], 9);
  EXPECT_EQ(v.Median[0], 6);
}

namespace {

// The statistics by a full sort, as the definition reads: s[0] = 0, s[1..n] the numbers sorted
// (NaN and infinities left out). False when the channel holds no number.
template <class E>
bool ReferencniKanal(std::vector<E> a, double& min, double& max, double& median) {
  if constexpr (std::is_floating_point_v<E>) std::erase_if(a, [](E x) { return !std::isfinite(x); });
  if (a.empty()) return false;
  std::sort(a.begin(), a.end());
  const size_t n = a.size();
  const E dolni = n / 2 ? a[n / 2 - 1] : E(0);
  const E horni = a[n / 2];
  min = static_cast<double>(a.front());
  max = static_cast<double>(a.back());
  if constexpr (std::is_floating_point_v<E>)
    median = static_cast<double>((dolni + horni) * E(0.5));
  else
    median = static_cast<double>(static_cast<__int128>(dolni) + horni) * 0.5;
  // -0.0 is reported as 0.
  min += 0.0, max += 0.0, median += 0.0;
  return true;
}

// Mode 0: repeats, NaN, infinities and a wide spread mixed; 1: twenty neighbouring values only;
// 2: a wide spread only; 3: a dense cluster of distinct values with a few far outliers; 4: both
// zeros as the smallest values below a spread (integers: as mode 1).
template <class E>
E NahodnyVzorek(std::mt19937_64& rng, int rezim) {
  const uint64_t r = rng();
  if constexpr (std::is_floating_point_v<E>) {
    if (rezim == 4) return r % 3 == 0 ? E(-0.0) : r % 3 == 1 ? E(0.0) : static_cast<E>((r >> 8) % 100000) * E(0.5);
  }
  if (rezim == 1 || rezim == 4) {
    if constexpr (std::is_floating_point_v<E>) {
      E x = E(1024);
      for (uint64_t i = r % 20; i > 0; --i) x = std::nextafter(x, E(2048));
      return x;
    } else {
      return static_cast<E>(static_cast<E>(r % 20) - (std::is_signed_v<E> ? E(10) : E(0)));
    }
  }
  if (rezim == 3 && r % 10 != 0) {
    if constexpr (std::is_floating_point_v<E>) return E(444) + static_cast<E>((r >> 8) % 100000) * E(1e-4);
    else return static_cast<E>(1000 + (r >> 8) % (1 << 20));
  }
  if constexpr (std::is_floating_point_v<E>) {
    if (rezim == 2) return static_cast<E>(static_cast<double>(static_cast<int64_t>(r)) * 1e-6);
    switch (r % 16) {
      case 0: return std::numeric_limits<E>::quiet_NaN();
      case 1: return -std::numeric_limits<E>::infinity();
      case 2: return std::numeric_limits<E>::infinity();
      case 3: return E(-0.0);
      case 4: case 5: case 6: return static_cast<E>(static_cast<int>(r >> 8) % 50);  // repeats
      default: return static_cast<E>(static_cast<double>(static_cast<int64_t>(r) >> 20) * 1e-3);
    }
  } else {
    if (rezim == 2) return static_cast<E>(r);
    return (r >> 60) < 4 ? static_cast<E>((r >> 8) % 20) : static_cast<E>(r >> 3);
  }
}

// A random image of w x h (random small sizes when 0) against a full sort of each channel.
template <class E, int C>
void PorovnejSReferenci(TReprezentaceDat k, std::mt19937_64& rng, int rezim, uint32_t w = 0, uint32_t h = 0,
                        std::initializer_list<unsigned> vlakna = {1u, 7u, 8u}) {
  if (w == 0) {
    w = 1 + static_cast<uint32_t>(rng() % 97);
    h = 1 + static_cast<uint32_t>(rng() % 61);
  }
  std::vector<E> vzorky(static_cast<size_t>(w) * h * C);
  for (E& x : vzorky) x = NahodnyVzorek<E>(rng, rezim);
  std::vector<uint8_t> data;
  if constexpr (std::is_same_v<E, long double>) data = BajtyExtended(vzorky);
  else data = Bajty(vzorky);
  const uint64_t pocet = (k == rdRawRGB16 || k == rdRawRGB8) ? vzorky.size() : static_cast<uint64_t>(w) * h;
  TVysledekMedianu ocekavano;
  for (int c = 0; c < C; ++c) {
    std::vector<E> kanal;
    for (size_t i = c; i < vzorky.size(); i += C) kanal.push_back(vzorky[i]);
    ocekavano.Platny[c] = ReferencniKanal(kanal, ocekavano.Minimum[c], ocekavano.Maximum[c], ocekavano.Median[c]);
  }
  for (unsigned n : vlakna) {
    TFondVlaken fond(n);
    const TVysledekMedianu v = Median(fond, k, pocet, w, h, data);
    SCOPED_TRACE(testing::Message() << "kind " << k << " " << w << "x" << h << " N " << n << " mode " << rezim);
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(v.Platny[c], ocekavano.Platny[c]) << c;
      if (!v.Platny[c]) continue;
      for (auto [a, b] : {std::pair{v.Minimum[c], ocekavano.Minimum[c]}, std::pair{v.Maximum[c], ocekavano.Maximum[c]},
                          std::pair{v.Median[c], ocekavano.Median[c]}})
        ASSERT_TRUE(a == b && std::signbit(a) == std::signbit(b)) << c << ": " << a << " vs " << b;
    }
  }
}

}  // namespace

TEST(Median, EveryKindMatchesAFullSortForAnyWorkerCount) {
  std::mt19937_64 rng(2106);
  for (int pokus = 0; pokus < 10; ++pokus) {
    PorovnejSReferenci<uint8_t, 1>(rdU8, rng, pokus % 5);
    PorovnejSReferenci<uint8_t, 3>(rdRGB8, rng, pokus % 5);
    PorovnejSReferenci<uint8_t, 1>(rdS8, rng, pokus % 5);
    PorovnejSReferenci<uint16_t, 1>(rdU16, rng, pokus % 5);
    PorovnejSReferenci<uint16_t, 3>(rdRGB16, rng, pokus % 5);
    PorovnejSReferenci<uint16_t, 1>(rdS16, rng, pokus % 5);
    PorovnejSReferenci<uint16_t, 3>(rdRGBS16, rng, pokus % 5);
    PorovnejSReferenci<uint32_t, 1>(rdU32, rng, pokus % 5);
    PorovnejSReferenci<uint32_t, 1>(rdS32, rng, pokus % 5);
    PorovnejSReferenci<uint32_t, 3>(rdRGB32, rng, pokus % 5);
    PorovnejSReferenci<float, 1>(rdF32, rng, pokus % 5);
    PorovnejSReferenci<float, 3>(rdRGBF32, rng, pokus % 5);
    PorovnejSReferenci<int64_t, 1>(rdS64, rng, pokus % 5);
    PorovnejSReferenci<double, 1>(rdF64, rng, pokus % 5);
    PorovnejSReferenci<long double, 1>(rdF80, rng, pokus % 5);
    PorovnejSReferenci<uint16_t, 3>(rdRawRGB16, rng, pokus % 5);
    PorovnejSReferenci<uint8_t, 3>(rdRawRGB8, rng, pokus % 5);
  }
}

// Large images are read a slice at a time: the figures are those of the whole image.
TEST(Median, ImagesOfSeveralSlicesMatchAFullSort) {
  std::mt19937_64 rng(4096);
  const uint32_t w = 1700, h = 1700;  // just over one slice of three channels
  PorovnejSReferenci<uint16_t, 3>(rdRGB16, rng, 0, w, h, {1u, 7u});
  PorovnejSReferenci<float, 3>(rdRGBF32, rng, 3, w, h, {1u, 7u});  // the middle bucket gathered
}

namespace {

// A permutation of 1..n on which a quicksort that takes the middle element of L..R as its pivot
// (Hoare scans, recursion on the left part) always picks the largest element: every step
// splits off one element, so it needs n^2 / 2 comparisons and recursion n deep.
std::vector<uint64_t> ZabijakStredovehoPivotu(size_t n) {
  std::vector<size_t> misto(n);
  for (size_t i = 0; i < n; ++i) misto[i] = i;
  std::vector<uint64_t> a(n);
  for (size_t r = n - 1; r >= 1; --r) {
    const size_t m = r / 2;
    a[misto[m]] = r + 1;
    std::swap(misto[m], misto[r]);
  }
  if (n) a[misto[0]] = 1;
  return a;
}

// The median-of-three killer permutation of 1..n (n even).
std::vector<uint64_t> ZabijakMedianuTri(size_t n) {
  const size_t k = n / 2;
  std::vector<uint64_t> a(n);
  for (size_t i = 1; i <= k; ++i) {
    a[i - 1] = i % 2 ? i : k + i - 1;
    a[k + i - 1] = 2 * i;
  }
  return a;
}

// That middle-pivot quicksort, returning its recursion depth.
size_t HloubkaStredovehoQuicksortu(std::vector<uint64_t>& a, ptrdiff_t l, ptrdiff_t r, size_t hloubka = 1) {
  size_t nejhlubsi = hloubka;
  while (r > l) {
    const uint64_t pivot = a[static_cast<size_t>(l + (r - l) / 2)];
    ptrdiff_t i = l, j = r;
    do {
      while (a[i] < pivot) ++i;
      while (pivot < a[j]) --j;
      if (i <= j) std::swap(a[i++], a[j--]);
    } while (i <= j);
    nejhlubsi = std::max(nejhlubsi, HloubkaStredovehoQuicksortu(a, l, j, hloubka + 1));
    l = i;
  }
  return nejhlubsi;
}

}  // namespace

TEST(Median, TheAdversarialPermutationsAreWhatTheyClaim) {
  std::vector<uint64_t> a = ZabijakStredovehoPivotu(2000);
  EXPECT_GE(HloubkaStredovehoQuicksortu(a, 0, 1999), 1999u);
  EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
  std::vector<uint64_t> b = ZabijakMedianuTri(2000);
  std::sort(b.begin(), b.end());
  for (size_t i = 0; i < b.size(); ++i) ASSERT_EQ(b[i], i + 1);
}

// Inputs that make naive quicksorts quadratic, at a size where quadratic work would not end
// within the test timeout: they must give the exact order statistics.
TEST(Median, AdversarialInputsOfFourMillionSamples) {
  constexpr uint32_t W = 2048, H = 2048;
  constexpr size_t N = size_t{W} * H;
  TFondVlaken fond(4);
  const std::vector<std::vector<uint64_t>> permutace = {ZabijakStredovehoPivotu(N), ZabijakMedianuTri(N)};
  for (const auto& p : permutace) {
    // A permutation of 1..N: minimum 1, maximum N, median (N/2 + N/2 + 1) / 2.
    auto over = [&](TReprezentaceDat k, const std::vector<uint8_t>& data) {
      SCOPED_TRACE(testing::Message() << "kind " << k);
      const TVysledekMedianu v = Median(fond, k, N, W, H, data);
      EXPECT_EQ(v.Minimum[0], 1);
      EXPECT_EQ(v.Maximum[0], static_cast<double>(N));
      EXPECT_EQ(v.Median[0], (N + 1) * 0.5);
    };
    over(rdU32, Bajty(std::vector<uint32_t>(p.begin(), p.end())));
    over(rdF32, Bajty(std::vector<float>(p.begin(), p.end())));
    over(rdS64, Bajty(std::vector<int64_t>(p.begin(), p.end())));
    over(rdF80, BajtyExtended(std::vector<long double>(p.begin(), p.end())));
  }
  // Constant data, counted; two alternating values, selected.
  const TVysledekMedianu konst = Median(fond, rdU16, N, W, H, Bajty(std::vector<uint16_t>(N, 4242)));
  EXPECT_EQ(konst.Median[0], 4242);
  std::vector<double> stridave(N);
  for (size_t i = 0; i < N; ++i) stridave[i] = i % 2 ? 1.0 : -1.0;
  const TVysledekMedianu s = Median(fond, rdF64, N, W, H, Bajty(stridave));
  EXPECT_EQ(s.Median[0], 0.0);
  EXPECT_EQ(s.Minimum[0], -1.0);
}

#include <gtest/gtest.h>

#include "render/definice_vlaken.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "fits_pomocne.h"

namespace {

// A described image kind: BITPIX, planes (0: none) and extra header cards.
struct TPripadDruhu {
  const char* popis;
  int bitpix;
  uint64_t rovin;
  std::vector<std::pair<std::string, std::string>> karty;
};

struct TVysledek {
  uint64_t zapsano = 0;
  std::vector<uint8_t> buffer;
  TFitsReader ctenar;
};

// Writes a BITPIX image of sirka x vyska (rovin planes when > 0) with extra cards and raw
// data, reads its header and converts it.
void Preved(TVysledek& v, int bitpix, uint64_t sirka, uint64_t vyska, uint64_t rovin,
            const std::vector<std::pair<std::string, std::string>>& karty, const std::vector<uint8_t>& data,
            unsigned vlaken = 1) {
  TFitsPisar p = TFitsPisar::Obraz(bitpix, sirka, vyska, rovin);
  for (const auto& [k, h] : karty) p.Karta(k, h);
  p.Bajty(data);
  ASSERT_EQ(v.ctenar.Otevri(ZapisFits(p)), TCtenySoubor::Vysledek::Ok);
  ASSERT_TRUE(v.ctenar.ReadHeader());
  v.buffer.assign(v.ctenar.VelikostVystupu() + 16, 0xCD);
  v.zapsano = v.ctenar.ReadImage(v.buffer.data(), v.buffer.size(), nullptr, vlaken);
}

template <class T>
T Vzorek(const TVysledek& v, size_t i) {
  T x{};
  std::memcpy(&x, v.buffer.data() + i * sizeof(T), sizeof(T));
  return x;
}
long double Vzorek80(const TVysledek& v, size_t i) {
  long double x = 0;
  std::memcpy(&x, v.buffer.data() + i * 10, 10);
  return x;
}

std::vector<uint8_t> Bajty80(std::initializer_list<long double> h) {
  std::vector<uint8_t> b;
  for (long double x : h) {
    uint8_t t[16];
    std::memcpy(t, &x, sizeof x);
    b.insert(b.end(), t, t + 10);
  }
  return b;
}

TEST(FitsConversion, IntegerKinds) {
  struct Pripad {
    const char* popis;
    int bitpix;
    std::vector<std::pair<std::string, std::string>> karty;
    std::vector<uint8_t> data;  // two samples
    TReprezentaceDat kind;
    uint64_t a, b;  // the two stored samples, as unsigned bit patterns of the output width
  };
  const Pripad pripady[] = {
      {"8-bit copied", 8, {}, {0, 200}, rdU8, 0, 200},
      {"signed bytes unchanged", 8, {{"BZERO", "-128"}}, {0, 200}, rdS8, 0, 200},
      {"16 BZERO 32768", 16, {{"BZERO", "32768"}}, {0x80, 0x00, 0x7F, 0xFF}, rdU16, 0, 65535},
      {"16 BZERO 0 top bit inverted", 16, {}, {0x80, 0x00, 0x7F, 0xFF}, rdS16, 0, 65535},
      {"16 BZERO 0, -1 and 1", 16, {}, {0xFF, 0xFF, 0x00, 0x01}, rdS16, 32767, 32769},
      {"32 BZERO 2^31", 32, {{"BZERO", "2147483648"}}, {0x80, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF}, rdU32, 0, 0xFFFFFFFFu},
      {"32 BZERO 0 top bit inverted", 32, {}, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1}, rdS32, 0x7FFFFFFFu, 0x80000001u},
      {"32 BSCALE 3 BZERO 2", 32, {{"BSCALE", "3"}, {"BZERO", "2"}}, {0, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF}, rdS64, 17,
       static_cast<uint64_t>(int64_t{-1})},
      {"8 BSCALE 2 BZERO 100", 8, {{"BSCALE", "2"}, {"BZERO", "100"}}, {200, 0}, rdS64, 500, 100},
      {"16 BSCALE 2 BZERO -7", 16, {{"BSCALE", "2"}, {"BZERO", "-7"}}, {0x80, 0x00, 0x7F, 0xFF}, rdS64,
       static_cast<uint64_t>(int64_t{-65543}), 65527},
      {"64 BZERO 0", 64, {}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0},
       rdS64, static_cast<uint64_t>(int64_t{-1}), 0x123456789ABCDEF0ull},
      {"64 BZERO 2^63", 64, {{"BZERO", "9223372036854775808"}},
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, rdU64, 0x7FFFFFFFFFFFFFFFull, 0},
      {"64 BSCALE 2 saturates", 64, {{"BSCALE", "2"}},
       {0x40, 0, 0, 0, 0, 0, 0, 0, 0xBF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, rdS64,
       0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull},
      {"64 BZERO -2^63 saturates", 64, {{"BZERO", "-9223372036854775808"}},
       {0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, rdS64, 0x8000000000000001ull,
       0x8000000000000000ull},
  };
  for (const Pripad& c : pripady) {
    TVysledek v;
    Preved(v, c.bitpix, 2, 1, 0, c.karty, c.data);
    ASSERT_EQ(v.ctenar.Kind, c.kind) << c.popis;
    const size_t w = v.ctenar.BytesPerSample;
    ASSERT_EQ(v.zapsano, 2 * w) << c.popis;
    uint64_t a = 0, b = 0;
    std::memcpy(&a, v.buffer.data(), w);
    std::memcpy(&b, v.buffer.data() + w, w);
    EXPECT_EQ(a, c.a) << c.popis;
    EXPECT_EQ(b, c.b) << c.popis;
    EXPECT_EQ(v.buffer[2 * w], 0xCD) << c.popis << ": written past the image";
  }
}

TEST(FitsConversion, FloatKinds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Pripad {
    const char* popis;
    int bitpix;
    std::vector<std::pair<std::string, std::string>> karty;
    std::vector<uint8_t> data;  // two samples
    TReprezentaceDat kind;
    double a, b;
    double mn, mx;
  };
  const Pripad pripady[] = {
      {"16 BSCALE 0.5 BZERO 10", 16, {{"BSCALE", "0.5"}, {"BZERO", "10"}}, {0xFF, 0xFE, 0x00, 0x04}, rdF32, 9.0, 12.0, 9, 12},
      {"32 BSCALE 2 BZERO 0.5", 32, {{"BSCALE", "2"}, {"BZERO", "0.5"}}, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1}, rdF32, -1.5,
       2.5, -1.5, 2.5},
      {"8 BSCALE 0.25", 8, {{"BSCALE", "0.25"}}, {255, 2}, rdF32, 63.75, 0.5, 0.5, 63.75},
      {"-32 NaN left out", -32, {}, {0x7F, 0xC0, 0, 0, 0xC1, 0x20, 0, 0}, rdF32, nan, -10.0, -10, -10},
      {"-32 infinity left out", -32, {}, {0x7F, 0x80, 0, 0, 0x3F, 0x80, 0, 0}, rdF32, INFINITY, 1.0, 1, 1},
      {"-32 nothing finite", -32, {}, {0xFF, 0x80, 0, 0, 0x7F, 0xC0, 0, 0}, rdF32, -INFINITY, nan, 0, 0},
      {"-32 scaled", -32, {{"BSCALE", "2"}, {"BZERO", "-1"}}, {0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0}, rdF32, 1.0, -5.0, -5, 1},
      {"-64 one", -64, {}, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0xC0, 0x24, 0, 0, 0, 0, 0, 0}, rdF64, 1.0, -10.0, -10, 1},
      {"-64 scaled", -64, {{"BSCALE", "0.5"}, {"BZERO", "1"}}, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0xC0, 0x24, 0, 0, 0, 0, 0, 0},
       rdF64, 1.5, -4.0, -4, 1.5},
      {"64 fractional scale", 64, {{"BSCALE", "0.5"}, {"BZERO", "0.25"}},
       {0, 0, 0, 0, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, rdF64, 1.75, -0.75, -0.75, 1.75},
      {"32 BZERO too large for 64 bits", 32, {{"BZERO", "1E19"}}, {0, 0, 0, 0, 0, 0, 0, 1}, rdF64, 1e19, 1e19 + 1, 1e19,
       1e19},
  };
  for (const Pripad& c : pripady) {
    TVysledek v;
    Preved(v, c.bitpix, 2, 1, 0, c.karty, c.data);
    ASSERT_EQ(v.ctenar.Kind, c.kind) << c.popis;
    ASSERT_EQ(v.zapsano, 2u * v.ctenar.BytesPerSample) << c.popis;
    const double a = c.kind == rdF32 ? Vzorek<float>(v, 0) : Vzorek<double>(v, 0);
    const double b = c.kind == rdF32 ? Vzorek<float>(v, 1) : Vzorek<double>(v, 1);
    if (std::isnan(c.a))
      EXPECT_TRUE(std::isnan(a)) << c.popis;
    else
      EXPECT_EQ(a, c.a) << c.popis;
    if (std::isnan(c.b))
      EXPECT_TRUE(std::isnan(b)) << c.popis;
    else
      EXPECT_EQ(b, c.b) << c.popis;
    EXPECT_EQ(v.ctenar.MinValue, c.mn) << c.popis;
    EXPECT_EQ(v.ctenar.MaxValue, c.mx) << c.popis;
  }
}

TEST(FitsConversion, AllNegativeFloats) {
  TFitsPisar p = TFitsPisar::Obraz(-32, 10, 1);
  for (int i = -10; i <= -1; ++i) p.Vzorek(static_cast<float>(i));
  TFitsReader r(ZapisFits(p));
  ASSERT_TRUE(r.ReadHeader());
  std::vector<float> b(10);
  ASSERT_EQ(r.ReadImage(b.data(), 40), 40u);
  EXPECT_EQ(r.MinValue, -10.0);
  EXPECT_EQ(r.MaxValue, -1.0);
  EXPECT_EQ(b[3], -7.0f);
}

TEST(FitsConversion, ExtendedFloats) {
  TVysledek v;
  Preved(v, 80, 3, 1, 0, {{"BSCALE", "2"}, {"BZERO", "1"}}, Bajty80({1.5L, -0.25L, 1e4000L}));
  ASSERT_EQ(v.ctenar.Kind, rdF80);
  ASSERT_EQ(v.zapsano, 30u);
  EXPECT_EQ(Vzorek80(v, 0), 4.0L);
  EXPECT_EQ(Vzorek80(v, 1), 0.5L);
  EXPECT_EQ(Vzorek80(v, 2), 2e4000L + 1);
  EXPECT_EQ(v.ctenar.MinValue, 0.5);
  EXPECT_EQ(v.ctenar.MaxValue, std::numeric_limits<double>::max());  // beyond double: clamped
  EXPECT_EQ(v.buffer[30], 0xCD);
}

TEST(FitsConversion, ThreePlanesInterleave) {
  {
    TVysledek v;
    Preved(v, 8, 2, 1, 3, {}, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(v.ctenar.Kind, rdRGB8);
    ASSERT_EQ(v.zapsano, 6u);
    EXPECT_EQ(std::vector<uint8_t>(v.buffer.begin(), v.buffer.begin() + 6), (std::vector<uint8_t>{1, 3, 5, 2, 4, 6}));
  }
  {
    // Kind 6 keeps the top bit inverted like kind 5.
    TVysledek v;
    Preved(v, 16, 1, 1, 3, {}, {0xFF, 0xFF, 0x00, 0x00, 0x7F, 0xFF});
    ASSERT_EQ(v.ctenar.Kind, rdRGBS16);
    EXPECT_EQ(Vzorek<uint16_t>(v, 0), 32767);
    EXPECT_EQ(Vzorek<uint16_t>(v, 1), 32768);
    EXPECT_EQ(Vzorek<uint16_t>(v, 2), 65535);
  }
  {
    // Scaled integers fill all three channels.
    TVysledek v;
    Preved(v, 16, 2, 1, 3, {{"BSCALE", "0.5"}}, {0, 2, 0, 4, 0, 6, 0, 8, 0, 10, 0xFF, 0xFE});
    ASSERT_EQ(v.ctenar.Kind, rdRGBF32);
    ASSERT_EQ(v.zapsano, 24u);
    const float o[] = {1, 3, 5, 2, 4, -1};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Vzorek<float>(v, i), o[i]) << i;
    EXPECT_EQ(v.ctenar.MinValue, -1.0);
    EXPECT_EQ(v.ctenar.MaxValue, 5.0);
  }
  {
    // A mono kind of three planes converts the first plane only.
    TVysledek v;
    Preved(v, 32, 2, 1, 3, {}, {0, 0, 0, 1, 0, 0, 0, 2, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    ASSERT_EQ(v.ctenar.Kind, rdS32);
    ASSERT_EQ(v.zapsano, 8u);
    EXPECT_EQ(Vzorek<uint32_t>(v, 1), 0x80000002u);
    EXPECT_EQ(v.buffer[8], 0xCD);
  }
}

TEST(FitsConversion, RefusesWhatDoesNotFit) {
  {
    // Data unit one byte short of one plane.
    TFitsPisar p = TFitsPisar::Obraz(16, 3, 2);
    p.Nuly(11).BezVyplneDat();
    TFitsReader r(ZapisFits(p));
    ASSERT_TRUE(r.ReadHeader());
    std::vector<uint8_t> b(12, 0xCD);
    EXPECT_EQ(r.ReadImage(b.data(), b.size()), 0u);
    EXPECT_EQ(b, std::vector<uint8_t>(12, 0xCD));
  }
  {
    // Three planes need all three.
    TFitsPisar p = TFitsPisar::Obraz(8, 2, 2, 3);
    p.Nuly(11).BezVyplneDat();
    TFitsReader r(ZapisFits(p));
    ASSERT_TRUE(r.ReadHeader());
    std::vector<uint8_t> b(12, 0xCD);
    EXPECT_EQ(r.ReadImage(b.data(), b.size()), 0u);
  }
  {
    // A buffer that is too small; an unusable header.
    TFitsPisar p = TFitsPisar::Obraz(16, 2, 2);
    p.Nuly(8);
    TFitsReader r(ZapisFits(p));
    ASSERT_TRUE(r.ReadHeader());
    std::vector<uint8_t> b(8);
    EXPECT_EQ(r.ReadImage(b.data(), 7), 0u);
    EXPECT_EQ(r.ReadImage(b.data(), 8), 8u);
    TFitsPisar bez = TFitsPisar::Obraz(16, 2, 2).BezEnd();
    TFitsReader r2(ZapisFits(bez.Nuly(8)));
    EXPECT_FALSE(r2.ReadHeader());
    EXPECT_EQ(r2.ReadImage(b.data(), 8), 0u);
  }
}

TEST(FitsConversion, OnePixelEveryBitpix) {
  struct Pripad {
    int bitpix;
    std::vector<uint8_t> data;
  };
  const Pripad pripady[] = {{8, {7}},
                            {16, {0, 7}},
                            {32, {0, 0, 0, 7}},
                            {64, {0, 0, 0, 0, 0, 0, 0, 7}},
                            {-32, {0x40, 0xE0, 0, 0}},
                            {-64, {0x40, 0x1C, 0, 0, 0, 0, 0, 0}},
                            {80, Bajty80({7.0L})}};
  for (const Pripad& c : pripady) {
    TVysledek v;
    Preved(v, c.bitpix, 1, 1, 0, {}, c.data);
    EXPECT_EQ(v.zapsano, v.ctenar.BytesPerSample) << c.bitpix;
    // The pixel size of the kind table is what a converter really writes.
    EXPECT_EQ(v.zapsano, VelikostPixelu(v.ctenar.Kind)) << c.bitpix;
    if (c.bitpix == 8 || c.bitpix == 16 || c.bitpix == -32) {
      std::vector<uint8_t> roviny;
      for (int i = 0; i < 3; ++i) roviny.insert(roviny.end(), c.data.begin(), c.data.end());
      TVysledek b;
      Preved(b, c.bitpix, 1, 1, 3, {{"BZERO", c.bitpix == 16 ? "32768" : "0"}}, roviny);
      ASSERT_TRUE(InfoTypu(b.ctenar.Kind).Barevny) << c.bitpix;
      EXPECT_EQ(b.zapsano, VelikostPixelu(b.ctenar.Kind)) << c.bitpix;
    }
  }
}

// A progress bar that records what it was told.
struct TZaznamPrubehu : IProgress {
  std::vector<int32_t> pozice;
  void FAktualizujPozici(int32_t p) override { pozice.push_back(p); }
  void NastavViditelny(bool) override {}
};

// Large images are converted by several threads; the result must not depend on their number.
TEST(FitsConversion, SameResultForAnyNumberOfThreads) {
  const uint64_t w = 1031, h = 1100;  // more samples than a pass keeps on one thread, odd size
  struct Pripad {
    int bitpix;
    uint64_t rovin;
    std::vector<std::pair<std::string, std::string>> karty;
  };
  const Pripad pripady[] = {{16, 0, {}},
                            {-32, 0, {{"BSCALE", "3"}}},
                            {16, 3, {{"BZERO", "32768"}}},
                            {8, 0, {{"BSCALE", "0.5"}}},
                            {64, 0, {{"BSCALE", "3"}}}};
  VytvorVlakna(7);  // runs past the first go to the recompute pool
  for (const Pripad& c : pripady) {
    const size_t sirka = static_cast<size_t>(c.bitpix < 0 ? -c.bitpix : c.bitpix) / 8;
    std::vector<uint8_t> data(w * h * (c.rovin ? c.rovin : 1) * sirka);
    uint32_t x = 1;
    for (uint8_t& b : data) {
      x = x * 1103515245u + 12345u;
      b = static_cast<uint8_t>(x >> 16);
    }
    if (c.bitpix == -32)  // keep the floats finite
      for (size_t i = 0; i < data.size(); i += 4) data[i] &= 0x3F;
    std::vector<uint8_t> prvni;
    double mn = 0, mx = 0;
    for (unsigned vlaken : {1u, 2u, 3u, 8u}) {
      TVysledek v;
      Preved(v, c.bitpix, w, h, c.rovin, c.karty, data, vlaken);
      ASSERT_EQ(v.zapsano, v.ctenar.VelikostVystupu()) << c.bitpix;
      if (prvni.empty()) {
        prvni = v.buffer;
        mn = v.ctenar.MinValue;
        mx = v.ctenar.MaxValue;
      } else {
        EXPECT_TRUE(v.buffer == prvni) << c.bitpix << " with " << vlaken << " threads";
        EXPECT_EQ(v.ctenar.MinValue, mn);
        EXPECT_EQ(v.ctenar.MaxValue, mx);
      }
    }
  }
  UvolniVlakna();
}

TEST(FitsConversion, NoProgressForTinyImages) {
  TFitsPisar p = TFitsPisar::Obraz(-32, 1, 1);
  p.Vzorek(1.0f);
  TFitsReader r(ZapisFits(p));
  ASSERT_TRUE(r.ReadHeader());
  TZaznamPrubehu prubeh;
  float b = 0;
  ASSERT_EQ(r.ReadImage(&b, 4, &prubeh), 4u);
  EXPECT_TRUE(prubeh.pozice.empty());  // one pixel: no checkpoints
  EXPECT_EQ(r.Progress, &prubeh);
}

// A clock that moves on by Krok milliseconds each time it is read.
struct TKrokoveHodiny {
  static inline int64_t ms = 0;
  static inline int64_t krok = 250;
  static std::chrono::steady_clock::time_point Ted() {
    ms += krok;
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(ms));
  }
};

struct TPripadPrubehu {
  const char* popis;
  int bitpix;
  uint64_t rovin;
  std::vector<std::pair<std::string, std::string>> karty;
  uint64_t w, h;
  std::vector<int32_t> pozice;  // what the bar is told, in order
};

// Converts a w x h image of the case (zero samples) with a clock that lets every report
// through, and returns the positions reported.
std::vector<int32_t> PoziceKonverze(const TPripadPrubehu& c, unsigned vlaken, int64_t krokHodin = 250) {
  TFitsPisar p = TFitsPisar::Obraz(c.bitpix, c.w, c.h, c.rovin);
  for (const auto& [k, hodnota] : c.karty) p.Karta(k, hodnota);
  p.Bajty(std::vector<uint8_t>(c.w * c.h * (c.rovin ? c.rovin : 1) * uint64_t(std::abs(c.bitpix) / 8), 0));
  TFitsReader r(ZapisFits(p));
  EXPECT_TRUE(r.ReadHeader());
  TKrokoveHodiny::ms = 0;
  TKrokoveHodiny::krok = krokHodin;
  r.Hodiny = &TKrokoveHodiny::Ted;
  std::vector<uint8_t> b(r.VelikostVystupu());
  TZaznamPrubehu prubeh;
  EXPECT_EQ(r.ReadImage(b.data(), b.size(), &prubeh, vlaken), b.size());
  return prubeh.pozice;
}

// Each converter family reports the percentages of its progress table: the item i just
// converted at each checkpoint (every N div 4 items of a pass, or what the family counts),
// i x 100 div N or the family's own formula, and the two passes of the colour members one
// after the other.
TEST(FitsConversion, ProgressFollowsEachFamilysTable) {
  const std::vector<std::pair<std::string, std::string>> bez;
  const TPripadPrubehu pripady[] = {
      // N = 10: the interval is 2 items, so five checkpoints.
      {"8-bit to float", 8, 0, {{"BSCALE", "0.5"}}, 5, 2, {10, 30, 50, 70, 90}},
      {"8-bit to float, N = 5", 8, 0, {{"BSCALE", "0.5"}}, 5, 1, {0, 20, 40, 60, 80}},
      {"16-bit to float", 16, 0, {{"BSCALE", "0.5"}}, 4, 2, {12, 37, 62, 87}},
      {"32-bit unsigned", 32, 0, {{"BZERO", "2147483648"}}, 4, 2, {12, 37, 62, 87}},
      {"32-bit signed", 32, 0, bez, 4, 2, {12, 37, 62, 87}},
      {"64-bit unsigned", 64, 0, {{"BZERO", "9223372036854775808"}}, 4, 2, {12, 37, 62, 87}},
      {"32-bit to float: 50 after the read", 32, 0, {{"BSCALE", "0.5"}}, 4, 2, {50, 12, 37, 62, 87}},
      {"32-bit float", -32, 0, bez, 4, 2, {10, 22, 35, 47}},
      {"16-bit colour", 16, 3, {{"BZERO", "32768"}}, 4, 2, {0, 12, 25, 37, 50, 62, 75, 87}},
      {"16-bit signed colour", 16, 3, bez, 4, 2, {0, 12, 25, 37, 50, 62, 75, 87}},
      // N = 9: the interval is (N - 1) div 4 = 2 pixels, the divisor N - 1.
      {"32-bit colour", 32, 3, {{"BZERO", "2147483648"}}, 3, 3, {10, 22, 22, 35, 43, 55, 55, 68}},
      // N = 4: the first pass counts 3N samples by (3N - 1) div 4 = 2, the second N pixels.
      {"32-bit float colour", -32, 3, bez, 2, 2, {0, 0, 9, 9, 18, 18, 25, 25}},
      {"8-bit colour to float, as its mono member", 8, 3, {{"BSCALE", "0.5"}}, 4, 2, {12, 37, 62, 87}},
      {"32-bit colour to float, as its mono member", 32, 3, {{"BSCALE", "0.5"}}, 4, 2, {50, 12, 37, 62, 87}},
      {"8-bit: no progress", 8, 0, bez, 4, 2, {}},
      {"8-bit colour: no progress", 8, 3, bez, 4, 2, {}},
      {"16-bit unsigned: no progress", 16, 0, {{"BZERO", "32768"}}, 4, 2, {}},
      {"64-bit float: no progress", -64, 0, bez, 4, 2, {}},
      {"32-bit colour of 4 pixels: interval 0", 32, 3, {{"BZERO", "2147483648"}}, 2, 2, {}},
      {"32-bit float of 3 pixels: interval 0", -32, 0, bez, 3, 1, {}},
  };
  for (const TPripadPrubehu& c : pripady) EXPECT_EQ(PoziceKonverze(c, 1), c.pozice) << c.popis;

  // A large image read on several threads reports the same checkpoints.
  VytvorVlakna(3);
  const TPripadPrubehu velke[] = {
      {"32-bit unsigned", 32, 0, {{"BZERO", "2147483648"}}, 2049, 2049, {24, 49, 74, 99}},
      {"16-bit colour", 16, 3, {{"BZERO", "32768"}}, 2049, 2049, {12, 24, 37, 49, 62, 74, 87, 99}},
  };
  for (const TPripadPrubehu& c : velke)
    for (unsigned vlaken : {1u, 4u})
      EXPECT_EQ(PoziceKonverze(c, vlaken), c.pozice) << c.popis << ", " << vlaken;
  UvolniVlakna();
}

// Reports are at least 200 ms apart: a checkpoint reached sooner after the start or after the
// last report is left out.
TEST(FitsConversion, ProgressIsReportedAtMostEvery200Ms) {
  const TPripadPrubehu c{"32-bit unsigned", 32, 0, {{"BZERO", "2147483648"}}, 4, 2, {}};
  EXPECT_EQ(PoziceKonverze(c, 1, 150), (std::vector<int32_t>{37, 87}));
  EXPECT_EQ(PoziceKonverze(c, 1, 100), (std::vector<int32_t>{37, 87}));
  EXPECT_EQ(PoziceKonverze(c, 1, 60), (std::vector<int32_t>{87}));
  EXPECT_TRUE(PoziceKonverze(c, 1, 0).empty());
}

// A long conversion offers its caller a reading step after each piece it converts, also for
// the members that move no progress bar, and its result is the same as in one piece. A member
// that reports no progress tells the share of its elements converted at its steps, rising to
// the whole; one that reports its own tells none.
TEST(FitsConversion, LongConversionsGiveReadingStepsAndTheSameSamples) {
  struct TKroky : TZaznamPrubehu {
    int kroku = 0;
    std::vector<std::pair<uint64_t, uint64_t>> podily;  // (done, of all), 0 of 0 left out
    void KrokCteni(uint64_t hotovo, uint64_t celkem) override {
      ++kroku;
      if (hotovo || celkem) podily.emplace_back(hotovo, celkem);
    }
  };
  const uint64_t w = 2049, h = 2049;  // odd: the steps' borders fall inside blocks of 64
  const TPripadDruhu pripady[] = {
      {"16-bit unsigned in place", 16, 0, {{"BZERO", "32768"}}},
      {"8-bit to float", 8, 0, {{"BSCALE", "0.5"}}},
      {"8-bit colour planes", 8, 3, {}},
  };
  for (const TPripadDruhu& c : pripady) {
    SCOPED_TRACE(c.popis);
    const uint64_t vzorku = w * h * (c.rovin ? c.rovin : 1);
    std::vector<uint8_t> data(vzorku * static_cast<uint64_t>(c.bitpix) / 8);
    uint32_t x = 7;
    for (uint8_t& b : data) {
      x = x * 1103515245u + 12345u;
      b = static_cast<uint8_t>(x >> 16);
    }
    for (unsigned vlaken : {1u, 3u}) {
      TFitsPisar p = TFitsPisar::Obraz(c.bitpix, w, h, c.rovin);
      for (const auto& [k, hodnota] : c.karty) p.Karta(k, hodnota);
      p.Bajty(data);
      TFitsReader r(ZapisFits(p));
      ASSERT_TRUE(r.ReadHeader());
      std::vector<uint8_t> b(r.VelikostVystupu());
      TKroky kroky;
      TKrokoveHodiny::krok = 250;  // every checkpoint of a member that reports is reported
      r.Hodiny = &TKrokoveHodiny::Ted;
      if (vlaken > 1) VytvorVlakna(vlaken - 1);
      ASSERT_EQ(r.ReadImage(b.data(), b.size(), &kroky, vlaken), b.size());
      if (vlaken > 1) UvolniVlakna();
      if (vlaken == 1) {
        EXPECT_GE(kroky.kroku, 9);  // after the first read, and after every piece
      } else {
        // On the pool: after the first round of one piece per run, however long it took,
        // and at the end.
        EXPECT_GE(kroky.kroku, 2);
      }
      if (!kroky.pozice.empty()) {
        EXPECT_TRUE(kroky.podily.empty());  // the member moves the bar itself
      } else {
        ASSERT_FALSE(kroky.podily.empty());
        EXPECT_EQ(kroky.podily.back(), std::make_pair(w * h, w * h));
        for (size_t i = 1; i < kroky.podily.size(); ++i) {
          EXPECT_LE(kroky.podily[i - 1].first, kroky.podily[i].first);
          EXPECT_EQ(kroky.podily[i].second, w * h);
        }
      }
      bool shoda = true;
      for (uint64_t i = 0; i < vzorku && shoda; ++i) {
        if (c.bitpix == 16) {
          const uint16_t ocekavano = static_cast<uint16_t>(((data[2 * i] << 8) | data[2 * i + 1]) ^ 0x8000);
          uint16_t v;
          std::memcpy(&v, b.data() + 2 * i, 2);
          shoda = v == ocekavano;
        } else if (c.rovin == 3) {
          const uint64_t pixel = i / 3, kanal = i % 3;
          shoda = b[i] == data[kanal * w * h + pixel];
        } else {
          float v;
          std::memcpy(&v, b.data() + 4 * i, 4);
          shoda = v == data[i] * 0.5f;
        }
        EXPECT_TRUE(shoda) << "sample " << i << " with " << vlaken << " threads";
      }
    }
  }
}

}  // namespace

TEST(FitsConversion, RowsReadAloneMatchTheWholeImage) {
  const TPripadDruhu tabulka[] = {
      {"16-bit unsigned", 16, 0, {{"BZERO", "32768"}}},
      {"8-bit", 8, 0, {}},
      {"32-bit float", -32, 0, {}},
      {"16-bit colour", 16, 3, {{"BZERO", "32768"}}},
      {"16-bit to float colour", 16, 3, {{"BSCALE", "0.5"}}},
      {"80-bit float", 80, 0, {}},
  };
  const uint64_t w = 7, h = 5;
  for (const TPripadDruhu& c : tabulka) {
    const uint64_t rovin = c.rovin ? c.rovin : 1;
    const size_t bajtu = (c.bitpix == 80 ? 10 : std::abs(c.bitpix) / 8) * w * h * rovin;
    std::vector<uint8_t> data(bajtu);
    for (size_t i = 0; i < bajtu; ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
    if (c.bitpix == 80)
      for (size_t i = 0; i < w * h; ++i) data[i * 10 + 9] = 0x3F;  // finite extended floats
    if (c.bitpix == -32)
      for (size_t i = 0; i < w * h; ++i) data[i * 4] = 0x42;  // finite floats
    TVysledek v;
    Preved(v, c.bitpix, w, h, c.rovin, c.karty, data);
    ASSERT_GT(v.zapsano, 0u) << c.popis;
    const uint64_t radek = v.zapsano / h;
    for (uint64_t y0 = 0; y0 < h; ++y0)
      for (uint64_t n = 1; y0 + n <= h; n += 2) {
        std::vector<uint8_t> b(n * radek);
        ASSERT_EQ(v.ctenar.ReadRows(y0, n, b.data(), b.size()), n * radek) << c.popis;
        EXPECT_EQ(0, std::memcmp(b.data(), v.buffer.data() + y0 * radek, b.size())) << c.popis << " " << y0;
      }
    std::vector<uint8_t> b(radek);
    EXPECT_EQ(v.ctenar.ReadRows(h, 1, b.data(), b.size()), 0u) << c.popis;
    EXPECT_EQ(v.ctenar.ReadRows(h - 1, 2, b.data(), b.size()), 0u) << c.popis;
    EXPECT_EQ(v.ctenar.ReadRows(0, 2, b.data(), b.size()), 0u) << c.popis;  // buffer too small
  }
  // A data unit shorter than the header says gives no row, not even the first.
  TFitsReader r;
  ASSERT_EQ(r.Otevri(ZapisFits(TFitsPisar::Obraz(16, 100, 100).Nuly(100).BezVyplneDat())), TCtenySoubor::Vysledek::Ok);
  ASSERT_TRUE(r.ReadHeader());
  std::vector<uint8_t> b(200);
  EXPECT_EQ(r.ReadRows(0, 1, b.data(), b.size()), 0u);
}

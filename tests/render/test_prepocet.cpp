#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "render/vlakna_prepocet_obrazu.h"
#include "testovaci_hostitel.h"

namespace {

template <class T>
std::vector<uint8_t> Bajty(T v, size_t bajtu = sizeof(T)) {
  std::vector<uint8_t> b(bajtu);
  std::memcpy(b.data(), &v, bajtu);
  return b;
}
std::vector<uint8_t> Trikrat(const std::vector<uint8_t>& b) {
  std::vector<uint8_t> r;
  for (int i = 0; i < 3; ++i) r.insert(r.end(), b.begin(), b.end());
  return r;
}

const TGammaLut& Gamma22() {
  static const std::unique_ptr<TGammaLut> lut = [] {
    auto l = std::make_unique<TGammaLut>();
    VytvorGammaLut(*l, 1.0f / 2.2f);
    return l;
  }();
  return *lut;
}

// One display job over the given elements, set up as the render dispatcher sets it.
struct TJob {
  std::unique_ptr<TVlaknoPrepoctu> u = std::make_unique<TVlaknoPrepoctu>();
  TBitmapa32 bmp;
  std::vector<uint8_t> data;

  TJob(TReprezentaceDat typ, std::vector<uint8_t> d, uint32_t sirka, uint32_t vyska, uint64_t L, uint64_t U,
       bool gamma = false, bool inv = false, uint32_t bayer = 0)
      : data(std::move(d)) {
    bmp.Nastav(int32_t(sirka), int32_t(vyska));
    std::fill(bmp.Pixely.begin(), bmp.Pixely.end(), 0x12345678u);
    const int64_t rozsah = int64_t(U) - int64_t(L) < 1 ? 1 : int64_t(U) - int64_t(L);
    u->Data = data.data();
    u->TypDat = typ;
    u->SirkaObrazu = sirka;
    u->VyskaObrazu = vyska;
    u->PrvniPrvek = 0;
    u->KonecPrvku = uint64_t(sirka) * vyska;
    u->DolniMez = L;
    u->HorniMez = U;
    u->Meritko = float(double(RozsahTridy(InfoTypu(typ).Trida)) / double(rozsah));
    u->Inverze = inv;
    u->SirkaBitmapy = sirka;
    u->DoplnekRadku = uint8_t(bmp.PixeluNaRadek - int32_t(sirka));
    u->Vystup = bmp.Pixely.data();
    u->KodBayer = bayer;
    u->AplikujKorekci = gamma;
    u->GammaLut = &Gamma22();
    u->Proved();
  }
  // The one bin of channel c that holds a count, -1 when none does, -2 when several do.
  int32_t Bin(int c) const {
    int32_t nalezen = -1;
    for (uint32_t b = 0; b < BinuHistogramuDat; ++b)
      if (u->HistogramDat[c][b]) nalezen = nalezen == -1 ? int32_t(b) : -2;
    return nalezen;
  }
  int Uroven(int c, int x = 0, int y = 0) const { return int(bmp.Radek(y)[x] >> (16 - 8 * c)) & 255; }
};

struct TPripad {
  const char* popis;
  TReprezentaceDat typ;
  uint64_t L, U;
  bool gamma, inv;
  std::vector<uint8_t> vzorek;  // one sample; colour kinds get it in all three channels
  int uroven;
  int32_t bin;  // -1: not counted
};

int G22(uint32_t y) { return Gamma22()[y] >> 8; }

}  // namespace

TEST(RecomputeWorker, MapsEveryKindToItsLevelAndBin) {
  constexpr uint64_t M32 = 4294967295u;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const double dnan = std::numeric_limits<double>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const TPripad pripady[] = {
      {"u8 black at L", rdU8, 0, 255, false, false, Bajty<uint8_t>(0), 0, 0},
      {"u8 ramp shows k-1", rdU8, 0, 255, false, false, Bajty<uint8_t>(1), 0, 256},
      {"u8 ramp 2", rdU8, 0, 255, false, false, Bajty<uint8_t>(2), 1, 512},
      {"u8 middle", rdU8, 0, 255, false, false, Bajty<uint8_t>(128), 127, 32768},
      {"u8 ramp tops out at 253", rdU8, 0, 255, false, false, Bajty<uint8_t>(254), 253, 65024},
      {"u8 white at U", rdU8, 0, 255, false, false, Bajty<uint8_t>(255), 255, 65280},
      {"u8 inverted ramp", rdU8, 0, 255, false, true, Bajty<uint8_t>(254), 2, 65024},
      {"u8 inverted white", rdU8, 0, 255, false, true, Bajty<uint8_t>(255), 0, 65280},
      {"u8 inverted black", rdU8, 0, 255, false, true, Bajty<uint8_t>(0), 255, 0},
      {"u8 gamma", rdU8, 0, 255, true, false, Bajty<uint8_t>(100), G22(100 * 255), 25600},
      {"s8 like u8", rdS8, 0, 255, false, false, Bajty<uint8_t>(254), 253, 65024},
      {"rgb8 channel tops out at 254", rdRGB8, 0, 255, false, false, Bajty<uint8_t>(254), 254, 65024},
      {"rgb8 channel k", rdRGB8, 0, 255, false, false, Bajty<uint8_t>(100), 100, 25600},
      {"rgb8 gamma k x 255", rdRGB8, 0, 255, true, false, Bajty<uint8_t>(100), G22(100 * 255), 25600},
      {"raw preview like rgb8", rdRawRGB8, 0, 255, false, true, Bajty<uint8_t>(254), 1, 65024},
      {"u16 ramp", rdU16, 0, 65535, false, false, Bajty<uint16_t>(1000), 3, 1000},
      {"u16 gamma", rdU16, 0, 65535, true, false, Bajty<uint16_t>(32768), G22(32768), 32768},
      {"u16 U equal L, at it", rdU16, 1000, 1000, false, false, Bajty<uint16_t>(1000), 255, 1000},
      {"u16 U equal L, below", rdU16, 1000, 1000, false, false, Bajty<uint16_t>(999), 0, 999},
      {"u16 U - L = 1, at L", rdU16, 1000, 1001, false, false, Bajty<uint16_t>(1000), 0, 1000},
      {"u16 U - L = 1, at U", rdU16, 1000, 1001, false, false, Bajty<uint16_t>(1001), 255, 1001},
      {"u16 scaled ramp", rdU16, 1000, 3000, false, false, Bajty<uint16_t>(2000), 127, 2000},
      {"s16 sample -1 is bin 65535 and white", rdS16, 0, 65535, false, false, Bajty<uint16_t>(0xFFFF), 255,
       65535},
      {"rgb16 channel", rdRGB16, 0, 65535, false, false, Bajty<uint16_t>(1000), 3, 1000},
      {"rgbs16 channel", rdRGBS16, 0, 65535, false, false, Bajty<uint16_t>(0x8000), 128, 32768},
      {"raw rgb16 channel", rdRawRGB16, 0, 65535, false, false, Bajty<uint16_t>(1000), 3, 1000},
      {"u32 ramp", rdU32, 0, M32, false, false, Bajty<uint32_t>(300u << 16), 1, 300},
      {"s32 zero in the middle", rdS32, 0, M32, false, false, Bajty<uint32_t>(0x80000000u), 128, 32768},
      {"rgb32 just below U is 255", rdRGB32, 0, M32, false, false, Bajty<uint32_t>(4294967294u), 255, 65535},
      {"f32 NaN is white, not counted", rdF32, 0, 1000, false, false, Bajty(nan), 255, -1},
      {"f32 NaN inverted is black", rdF32, 0, 1000, false, true, Bajty(nan), 0, -1},
      {"f32 ramp", rdF32, 0, 1u << 24, false, false, Bajty(8388608.0f), 128, 128},
      {"f32 negative clamps to bin 0", rdF32, 0, 1000, false, false, Bajty(-5.0f), 0, 0},
      {"f32 too large clamps to bin 65535", rdF32, 0, 1000, false, false, Bajty(5e9f), 255, 65535},
      {"f32 +inf", rdF32, 0, 1000, false, false, Bajty(inf), 255, 65535},
      {"f32 -inf", rdF32, 0, 1000, false, false, Bajty(-inf), 0, 0},
      {"rgbf32 channel NaN", rdRGBF32, 0, 1000, false, false, Bajty(nan), 255, -1},
      {"s64 negative is black, bin of its pattern", rdS64, 0, 100, false, false, Bajty<int64_t>(-5), 0, 65535},
      {"s64 ramps like u32", rdS64, 0, M32, false, false, Bajty<int64_t>(int64_t(1) << 31), 128, 0},
      {"s64 white", rdS64, 0, M32, false, false, Bajty<int64_t>(M32), 255, 0},
      {"f64 NaN is black, not counted", rdF64, 0, 1000, false, false, Bajty(dnan), 0, -1},
      {"f64 NaN inverted is white", rdF64, 0, 1000, false, true, Bajty(dnan), 255, -1},
      {"f64 compares with U div 255", rdF64, 255, 2550, false, false, Bajty(10.0), 255, 0},
      {"f64 compares with L div 255", rdF64, 255, 2550, false, true, Bajty(1.5), 0, 0},
      {"f64 bin shifts by 48", rdF64, 0, 1000, false, false, Bajty(std::ldexp(1.0, 50)), 255, 4},
      {"f64 negative clamps to bin 0", rdF64, 0, 1000, false, false, Bajty(-3.0), 0, 0},
      {"f80 NaN is black, not counted", rdF80, 0, 1000, false, false,
       Bajty(std::numeric_limits<long double>::quiet_NaN(), 10), 0, -1},
      {"f80 ramp in extended precision", rdF80, 0, M32, false, false, Bajty(40000.75L, 10), 156, 40000},
      {"f80 large clamps to bin 65535", rdF80, 0, 65535, false, false, Bajty(70000.5L, 10), 255, 65535},
      {"f80 negative clamps to bin 0", rdF80, 0, 65535, false, false, Bajty(-2.5L, 10), 0, 0},
  };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.popis);
    const bool barevny = InfoTypu(p.typ).Barevny;
    TJob j(p.typ, barevny ? Trikrat(p.vzorek) : p.vzorek, 1, 1, p.L, p.U, p.gamma, p.inv);
    EXPECT_FALSE(j.u->Chyba);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(j.Uroven(c), p.uroven) << "channel " << c;
    EXPECT_EQ(j.bmp.Radek(0)[0] >> 24, 0xFFu);
    EXPECT_EQ(j.Bin(0), p.bin);
    for (int c = 1; c < 3; ++c) EXPECT_EQ(j.Bin(c), barevny ? p.bin : -1) << "channel " << c;
    // The display histogram counts the written levels once per channel.
    for (int c = 0; c < 3; ++c) {
      const uint64_t cekano = (c == 0 || barevny) ? 1 : 0;
      EXPECT_EQ(j.u->HistogramVystupu[c][size_t(p.uroven)], cekano) << "channel " << c;
    }
  }
}

TEST(RecomputeWorker, ChannelsGoToTheirOwnBytesAndHistograms) {
  std::vector<uint8_t> d;
  for (uint16_t v : {uint16_t(10 << 8), uint16_t(20 << 8), uint16_t(30 << 8)}) {
    auto b = Bajty(v);
    d.insert(d.end(), b.begin(), b.end());
  }
  TJob j(rdRGB16, d, 1, 1, 0, 65535);
  EXPECT_EQ(j.bmp.Radek(0)[0], 0xFF0A141Eu);
  EXPECT_EQ(j.Bin(0), 10 << 8);
  EXPECT_EQ(j.Bin(1), 20 << 8);
  EXPECT_EQ(j.Bin(2), 30 << 8);
}

TEST(RecomputeWorker, UnsignedSixtyFourBitWritesAndCountsNothing) {
  TJob j(rdU64, Bajty<uint64_t>(12345), 1, 1, 0, 100);
  EXPECT_FALSE(j.u->Chyba);
  EXPECT_EQ(j.bmp.Radek(0)[0], 0x12345678u);
  EXPECT_EQ(j.Bin(0), -1);
  for (int c = 0; c < 3; ++c)
    for (uint64_t n : j.u->HistogramVystupu[c]) EXPECT_EQ(n, 0u);
}

TEST(RecomputeWorker, DoubleJobStoresTheDividedLimits) {
  TJob j(rdF64, Bajty(5.0), 1, 1, 255, 2550);
  EXPECT_EQ(j.u->HorniMez, 10u);
  EXPECT_EQ(j.u->DolniMez, 1u);
}

TEST(RecomputeWorker, UnknownKindOrPatternIsAnError) {
  TJob spatnyTyp(static_cast<TReprezentaceDat>(18), Bajty<uint8_t>(1), 1, 1, 0, 255);
  EXPECT_TRUE(spatnyTyp.u->Chyba);
  EXPECT_EQ(spatnyTyp.bmp.Radek(0)[0], 0x12345678u);
  TJob spatnyVzor(rdU8, std::vector<uint8_t>(4, 9), 2, 2, 0, 255, false, false, 5);
  EXPECT_TRUE(spatnyVzor.u->Chyba);
  EXPECT_EQ(spatnyVzor.bmp.Radek(0)[0], 0x12345678u);
  // A pattern has no effect on the colour and wide kinds.
  TJob barevny(rdRGB8, std::vector<uint8_t>(12, 100), 2, 2, 0, 255, false, false, kbRGGB);
  EXPECT_FALSE(barevny.u->Chyba);
  EXPECT_EQ(barevny.bmp.Radek(1)[1], 0xFF646464u);
}

TEST(RecomputeWorker, RowsArePaddedAndARangeWritesOnlyItsRows) {
  // 3 x 4 image, 16-bit: rows of 3 pixels plus 1 padding pixel; the job covers rows 2 and 3.
  std::vector<uint8_t> d;
  for (int i = 0; i < 12; ++i) {
    auto b = Bajty<uint16_t>(uint16_t(i * 256 * 20));
    d.insert(d.end(), b.begin(), b.end());
  }
  auto u = std::make_unique<TVlaknoPrepoctu>();
  TBitmapa32 bmp;
  bmp.Nastav(3, 4);
  std::fill(bmp.Pixely.begin(), bmp.Pixely.end(), 0x11111111u);
  u->Data = d.data();
  u->TypDat = rdU16;
  u->SirkaObrazu = 3;
  u->VyskaObrazu = 4;
  u->PrvniPrvek = 6;
  u->KonecPrvku = 12;
  u->HorniMez = 65535;
  u->Meritko = 1.0f;
  u->SirkaBitmapy = 3;
  u->DoplnekRadku = 1;
  u->Vystup = bmp.Radek(2);
  u->Proved();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint32_t p = bmp.Radek(y)[x];
      if (y < 2 || x == 3)
        EXPECT_EQ(p, 0x11111111u) << x << "," << y;
      else
        EXPECT_EQ(p, 0xFF000000u | uint32_t((y * 3 + x) * 20) * 0x010101u) << x << "," << y;
    }
  uint64_t soucet = 0;
  for (uint64_t n : u->HistogramDat[0]) soucet += n;
  EXPECT_EQ(soucet, 6u);
}

TEST(RecomputeWorker, HistogramOnlyCountsAndWritesNothing) {
  auto data = NahodnaData(BajtuObrazu(rdRGB16, 50), 3);
  auto u = std::make_unique<TVlaknoPrepoctu>();
  u->Data = data.data();
  u->TypDat = rdRGB16;
  u->PrvniPrvek = 10;
  u->KonecPrvku = 50;
  u->JenHistogram = true;
  u->HistogramVystupu[0][7] = 99;  // left alone by a histogram job
  u->Proved();
  EXPECT_EQ(u->HistogramVystupu[0][7], 99u);
  const uint16_t* s = reinterpret_cast<const uint16_t*>(data.data());
  std::vector<uint64_t> cekano(3 * 65536);
  for (int i = 10; i < 50; ++i)
    for (int c = 0; c < 3; ++c) ++cekano[c * 65536 + s[3 * i + c]];
  for (int c = 0; c < 3; ++c)
    for (uint32_t b = 0; b < 65536; ++b) ASSERT_EQ(u->HistogramDat[c][b], cekano[c * 65536 + b]) << c << " " << b;
}

TEST(RecomputeWorker, PlaneCopyPutsElementIAtPositionI) {
  for (int k = 0; k < PocetTypuDat; ++k) {
    const auto typ = static_cast<TReprezentaceDat>(k);
    SCOPED_TRACE(k);
    const TInfoTypu& info = InfoTypu(typ);
    const size_t b = info.BajtuNaVzorek, kanalu = info.Barevny ? 3 : 1;
    const uint64_t pixelu = 9;
    auto data = NahodnaData(BajtuObrazu(typ, pixelu), uint32_t(k));
    std::vector<std::vector<uint8_t>> roviny(3, std::vector<uint8_t>(pixelu * b, 0xEE));
    auto u = std::make_unique<TVlaknoPrepoctu>();
    u->Data = data.data();
    u->TypDat = typ;
    u->RozdelitKanaly = true;
    u->PrvniPrvek = 3;
    u->KonecPrvku = 7;
    for (size_t c = 0; c < kanalu; ++c) u->Roviny[c] = roviny[c].data();
    u->Proved();
    EXPECT_FALSE(u->Chyba);
    for (size_t c = 0; c < kanalu; ++c)
      for (uint64_t i = 0; i < pixelu; ++i)
        for (size_t j = 0; j < b; ++j) {
          const uint8_t cekano = typ == rdU64 || i < 3 || i >= 7 ? 0xEE : data[(i * kanalu + c) * b + j];
          ASSERT_EQ(roviny[c][i * b + j], cekano) << c << " " << i;
        }
  }
}

TEST(RecomputeWorker, BayerJobCountsAllThreeValuesIntoTheFirstHistogram) {
  std::vector<uint8_t> d(5 * 4, 77);
  TJob j(rdU8, d, 5, 4, 0, 255, false, false, kbGRBG);
  EXPECT_FALSE(j.u->Chyba);
  uint64_t soucet[3] = {};
  for (int c = 0; c < 3; ++c)
    for (uint64_t n : j.u->HistogramDat[c]) soucet[c] += n;
  EXPECT_EQ(soucet[0], 3u * 20u);
  EXPECT_EQ(soucet[1], 0u);
  EXPECT_EQ(soucet[2], 0u);
  uint64_t urovne[3] = {};
  for (int c = 0; c < 3; ++c)
    for (uint64_t n : j.u->HistogramVystupu[c]) urovne[c] += n;
  EXPECT_EQ(urovne[0], 20u);
  EXPECT_EQ(urovne[2], 20u);
  // An interior pixel of a flat mosaic keeps its value in all three channels: k = 77.
  EXPECT_EQ(j.bmp.Radek(1)[2], 0xFF4D4D4Du);
}

TEST(RecomputeWorker, BayerOnSixteenBitUsesTheHighByteAndByteLimits) {
  // Flat 16-bit mosaic of 0x12FF: value 0x12 = 18; limits 0x0A00..0x2000 give byte limits 10..32.
  std::vector<uint8_t> d;
  for (int i = 0; i < 16; ++i) {
    auto b = Bajty<uint16_t>(0x12FF);
    d.insert(d.end(), b.begin(), b.end());
  }
  TJob j(rdU16, d, 4, 4, 0x0A00, 0x2000, false, false, kbRGGB);
  // s = 65535 / 5632; k = trunc((18 - 10) x s) = 93.
  const int k = int(float(8) * float(65535.0 / 5632.0));
  EXPECT_EQ(j.Uroven(0, 1, 1), k);
  EXPECT_GT(j.u->HistogramDat[0][18 << 8], 0u);
  // The top-left pixel's B value is 18 / 4 = 4, below the byte lower limit: black.
  EXPECT_EQ(j.Uroven(2, 0, 0), 0);
}

/*
 * Tests the recompute worker. Each test builds display, Bayer, histogram or plane-copy jobs over
 * raw sample bytes and runs them on a TVlaknoPrepoctu record. It then compares the written pixels,
 * the display-level histograms and the data histograms with values the test works out itself.
 * Every job is set up in the same order: fill its input, mapping and output, call Priprav, store
 * it in the record's Uloha variant, then call Proved. The floating-point test flips the global
 * switch prepocet::PlovouciSAvx2 to cover both block paths, and turns it back on at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <variant>
#include <vector>

#include "common/pomocne_fce.h"
#include "render/prepocet_spolecne.h"
#include "render/vlakna_prepocet_obrazu.h"
#include "testovaci_hostitel.h"

namespace {

// Copies the first bajtu bytes of v's object representation, so an 80-bit sample can take just 10
// bytes of a long double whose sizeof may be larger; bajtu must not exceed sizeof(T).
template <class T>
std::vector<uint8_t> Bajty(T v, size_t bajtu = sizeof(T)) {
  std::vector<uint8_t> b(bajtu);
  std::memcpy(b.data(), &v, bajtu);
  return b;
}
// Repeats one sample three times so a colour kind gets the same value in every channel; a 2-byte
// sample becomes 6 bytes.
std::vector<uint8_t> Trikrat(const std::vector<uint8_t>& b) {
  std::vector<uint8_t> r;
  for (int i = 0; i < 3; ++i) r.insert(r.end(), b.begin(), b.end());
  return r;
}

// Built once, on first use, with exponent 1 / 2.2. It is returned by reference, so the pointer
// each TMapovani keeps stays valid for every job of the run.
const TGammaLut& Gamma22() {
  static const std::unique_ptr<TGammaLut> lut = [] {
    auto l = std::make_unique<TGammaLut>();
    VytvorGammaLut(*l, 1.0f / 2.2f);
    return l;
  }();
  return *lut;
}

// One display job over the given elements (a Bayer job under a pattern), set up as the render
// dispatcher sets it, run on a record of its own.
struct TJob {
  // The record is made on the heap and reached through u; Bin and Urovne read its histograms after
  // Proved.
  std::unique_ptr<TVlaknoPrepoctu> u = std::make_unique<TVlaknoPrepoctu>();
  TBitmapa32 bmp;
  std::vector<uint8_t> data;

  // Covers sirka x vyska elements from element 0; a zero bayer code (kbZadny) makes a display job,
  // any other code a Bayer job with that pattern.
  TJob(TReprezentaceDat typ, std::vector<uint8_t> d, uint32_t sirka, uint32_t vyska, uint64_t L, uint64_t U,
       bool gamma = false, bool inv = false, uint32_t bayer = 0)
      : data(std::move(d)) {
    bmp.Nastav(int32_t(sirka), int32_t(vyska));
    // A marker word that only unwritten pixels keep, so tests can see what a job left alone.
    std::fill(bmp.Pixely.begin(), bmp.Pixely.end(), 0x12345678u);
    // The range is held at 1 or more so the scale never divides by zero or a negative; with L = U
    // = 1000 it is 1, and the scale is the whole class range.
    const int64_t rozsah = int64_t(U) - int64_t(L) < 1 ? 1 : int64_t(U) - int64_t(L);
    const TVstupUlohy vstup{data, typ, 0, uint64_t(sirka) * vyska};
    const TMapovani mapovani{U, L, float(double(RozsahTridy(InfoTypu(typ).Trida)) / double(rozsah)), inv,
                             gamma ? &Gamma22() : nullptr};
    // Rows are PixeluNaRadek apart, which can exceed the width when the bitmap pads its rows.
    const TVystupPixelu vystup{bmp.Pixely.data(), uint64_t(bmp.PixeluNaRadek)};
    if (bayer == kbZadny) {
      TUlohaZobrazeni z{vstup, sirka, mapovani, vystup};
      // Priprav's result is ignored here on purpose: a refused job is still stored and run, and
      // the tests then read Chyba and the untouched marker.
      z.Priprav();
      u->Uloha = z;
    } else {
      TUlohaBayer b{vstup, sirka, vyska, bayer, mapovani, vystup};
      b.Priprav();
      u->Uloha = b;
    }
    // The job runs at once in the calling thread, so a TJob is finished when constructed.
    u->Proved();
  }
  // The display histograms the job counted.
  const THistogramyVystupu& Urovne() const {
    // A display job first; otherwise the record must hold a Bayer job, since std::get throws for
    // any other alternative.
    if (const auto* z = std::get_if<TUlohaZobrazeni>(&u->Uloha)) return z->HistogramVystupu;
    return std::get<TUlohaBayer>(u->Uloha).HistogramVystupu;
  }
  // The one bin of channel c that holds a count, -1 when none does, -2 when several do.
  int32_t Bin(int c) const {
    // Walks all BinuHistogramuDat bins; a second non-empty bin turns the result into -2 for good.
    int32_t nalezen = -1;
    for (uint32_t b = 0; b < BinuHistogramuDat; ++b)
      if (u->HistogramDat[c][b]) nalezen = nalezen == -1 ? int32_t(b) : -2;
    return nalezen;
  }
  // Channel 0 is bits 16..23, channel 1 bits 8..15 and channel 2 bits 0..7; 0xFF0A141E reads as
  // 10, 20 and 30.
  int Uroven(int c, int x = 0, int y = 0) const { return int(bmp.Radek(y)[x] >> (16 - 8 * c)) & 255; }
};

struct TPripad {
  const char* popis;
  TReprezentaceDat typ;
  uint64_t L, U;
  bool gamma, inv;
  // Raw bytes in the kind's own width, built with Bajty.
  std::vector<uint8_t> vzorek;  // one sample; colour kinds get it in all three channels
  // The level expected in each channel of the one pixel.
  int uroven;
  int32_t bin;  // -1: not counted
};

// The level of a 16-bit ramp value y after gamma: the table entry's high byte. Eight-bit cases
// pass k x 255 to spread k over the 16-bit range.
int G22(uint32_t y) { return Gamma22()[y] >> 8; }

}  // namespace

TEST(RecomputeWorker, MapsEveryKindToItsLevelAndBin) {
  // 2^32 - 1, the widest upper limit the 32-bit cases use.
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
      {"s64 negative is black, bin of its pattern", rdS64, 0, 100, false, false, Bajty<int64_t>(-5), 0,
       65535},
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
  // Each case maps a single pixel, so the single counted bin and level can be named exactly.
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.popis);
    const bool barevny = InfoTypu(p.typ).Barevny;
    // A mono kind gets the sample once, a colour kind three times.
    TJob j(p.typ, barevny ? Trikrat(p.vzorek) : p.vzorek, 1, 1, p.L, p.U, p.gamma, p.inv);
    EXPECT_FALSE(j.u->Chyba);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(j.Uroven(c), p.uroven) << "channel " << c;
    // The alpha byte is written as 0xFF for every kind, whatever the sample.
    EXPECT_EQ(j.bmp.Radek(0)[0] >> 24, 0xFFu);
    EXPECT_EQ(j.Bin(0), p.bin);
    // Mono kinds count channel 0 alone; the other two data histograms stay empty.
    for (int c = 1; c < 3; ++c) EXPECT_EQ(j.Bin(c), barevny ? p.bin : -1) << "channel " << c;
    // The display histogram counts the written levels once per channel.
    for (int c = 0; c < 3; ++c) {
      // The display histogram holds exactly one count at the written level, in every channel for
      // colour and in channel 0 only for mono.
      const uint64_t cekano = (c == 0 || barevny) ? 1 : 0;
      EXPECT_EQ(j.Urovne()[c][size_t(p.uroven)], cekano) << "channel " << c;
    }
  }
}

// The floating kinds map through a table by the ramp's value, a block of samples at a time:
// every sample of a row (whole blocks and the rest) gets the level and the bin of the
// per-sample arithmetic worked out here, with limits met exactly and just missed, NaN, both
// infinities, both zeros, values beyond every bin, and scales the controls never give (zero,
// negative, NaN, infinite, tiny, huge); the job with its data histograms known counts the
// levels alone; the AVX2 blocks and the portable ones alike.
TEST(RecomputeWorker, FloatKindsMapAsTheirSampleArithmeticOverAnyScale) {
  using LD = long double;
  // One mapping: limits, and either the scale the controls would derive from them or a fixed scale
  // s.
  struct TMapa {
    uint64_t L, U;
    bool zOvladani;  // the scale the controls give for the limits, else s
    float s;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // The first five derive their scale from the limits, including equal limits and limits at 0; the
  // rest force scales of zero, negative, NaN, infinite, tiny and huge.
  const TMapa mapy[] = {{1000000, 90000000, true, 0},      {0, 4294967295u, true, 0},
                        {123456789, 123456789, true, 0},   {0, 0, true, 0},
                        {1ull << 40, 1ull << 62, true, 0}, {5000000, 6000000, false, 0.0f},
                        {5000000, 6000000, false, -3.5f},  {5000000, 6000000, false, nan},
                        {5000000, 6000000, false, inf},    {5000000, 6000000, false, -inf},
                        {5000000, 6000000, false, 1e-30f}, {5000000, 6000000, false, 1e30f},
                        {1ull << 40, 1ull << 62, false, 1e-36f}, {1ull << 40, 1ull << 62, false, 3e38f}};
  std::mt19937_64 g(77);
  const THistogramyDat nuly = NoveHistogramyDat();
  for (const TReprezentaceDat typ : {rdF32, rdRGBF32, rdF64, rdF80}) {
    const bool barevny = InfoTypu(typ).Barevny;
    // Each row is 150 pixels; colour kinds interleave three samples per pixel.
    const size_t w = InfoTypu(typ).BajtuNaVzorek, kanalu = barevny ? 3 : 1, sirka = 150;
    for (const TMapa& m : mapy)
      for (const bool gamma : {false, true})
        for (const bool inv : {false, true}) {
          // As the controls do it, 4294967295 / (U - L) with the divisor held at 1 or more; limits
          // 1000000..90000000 give about 48.26.
          const float s = m.zOvladani ? float(4294967295.0 / double(m.U - m.L < 1 ? 1 : m.U - m.L)) : m.s;
          SCOPED_TRACE(testing::Message() << "kind " << int(typ) << " limits " << m.L << ".." << m.U
                                          << " scale " << s << " gamma " << gamma << " inverted " << inv);
          // The limits as the kind compares them, and the samples around them.
          const uint64_t Lk = typ == rdF64 ? m.L / 255 : m.L, Uk = typ == rdF64 ? m.U / 255 : m.U;
          // The limits rounded to the kind's own precision, so the nextafter neighbours below sit
          // just on either side of the values the job really compares with.
          const LD l = LD(typ == rdF80 ? LD(Lk) : typ == rdF64 ? LD(double(Lk)) : LD(float(Lk)));
          const LD u = LD(typ == rdF80 ? LD(Uk) : typ == rdF64 ? LD(double(Uk)) : LD(float(Uk)));
          // Edge values first: the limits and their neighbours, the midpoint, NaN, both
          // infinities, both zeros, values far out of range, and powers of two at bin boundaries.
          std::vector<LD> hodnoty = {l,
                                     u,
                                     std::nextafter(l, LD(1e30)),
                                     std::nextafter(u, LD(0)),
                                     std::nextafter(l, LD(0)),
                                     std::nextafter(u, LD(1e30)),
                                     (l + u) / 2,
                                     std::numeric_limits<LD>::quiet_NaN(),
                                     std::numeric_limits<LD>::infinity(),
                                     -std::numeric_limits<LD>::infinity(),
                                     0.0L,
                                     -0.0L,
                                     -1e9L,
                                     1e25L,
                                     4294967296.0L,
                                     65535.5L,
                                     0x1p48L,
                                     0x1p64L};
          // The rest of the row is random, from 0.2 below L to 0.2 above U of the range. t takes
          // 53 random bits scaled by 2^-53, so it lies in [0, 1).
          while (hodnoty.size() < sirka * kanalu) {
            const double t = std::ldexp(double(g() >> 11), -53);
            hodnoty.push_back(l + (u - l + 1) * LD(-0.2 + 1.4 * t));
          }
          std::vector<uint8_t> data(hodnoty.size() * w);
          for (size_t i = 0; i < hodnoty.size(); ++i) {
            uint8_t* p = data.data() + i * w;
            // Each value is stored rounded to the kind's width; an 80-bit value keeps the first 10
            // bytes of the long double.
            if (typ == rdF80) {
              const LD v = hodnoty[i];
              std::memcpy(p, &v, 10);
            } else if (typ == rdF64) {
              const double v = double(hodnoty[i]);
              std::memcpy(p, &v, 8);
            } else {
              const float v = float(hodnoty[i]);
              std::memcpy(p, &v, 4);
            }
          }
          // The level and the bin of one sample, worked out as the per-sample road did.
          const uint16_t* lut = gamma ? Gamma22().data() : nullptr;
          // Turns a 16-bit ramp value into a level: through the gamma table when one is set, then
          // its high byte, then inverted if asked.
          const auto z16 = [&](uint64_t y) {
            const uint32_t q = (lut ? uint32_t(lut[y]) : uint32_t(y)) >> 8;
            return int(inv ? 255 - q : q);
          };
          // A sample at or above U shows white and at or below L black; inversion swaps the two.
          const int bila = inv ? 0 : 255, cerna = inv ? 255 : 0;
          const auto uroven = [&](const uint8_t* p) -> int {
            if (typ == rdF80) {
              LD v = 0;
              std::memcpy(&v, p, 10);
              if (v >= LD(Uk)) return bila;
              if (v <= LD(Lk)) return cerna;
              // 80-bit ramp: (v - L) x s in extended precision, truncated to an integer and held
              // to 0..65535.
              return z16(uint64_t(std::clamp<int64_t>(OrezNaCele<int64_t>((v - LD(Lk)) * LD(s)), 0, 65535)));
            } else if (typ == rdF64) {
              double v;
              std::memcpy(&v, p, 8);
              if (v >= double(Uk)) return bila;
              if (v <= double(Lk)) return cerna;
              // Double ramp: the same steps in double, the scale multiplied first.
              return z16(
                  uint64_t(std::clamp<int64_t>(OrezNaCele<int64_t>(double(s) * (v - double(Lk))), 0, 65535)));
            }
            float v;
            std::memcpy(&v, p, 4);
            if (v >= float(Uk)) return bila;
            if (v <= float(Lk)) return cerna;
            // Float ramp: the product is formed in float and only then widened and truncated. The
            // result spans 32 bits and its top 16 are kept, capped at 65535. With s = 256 and v -
            // L = 2^23, the product is 2^31, giving 32768 and level 128.
            const int64_t x = OrezNaCele<int64_t>(double((v - float(Lk)) * s));
            return z16(std::min<uint64_t>(uint64_t(x) >> 16, 65535));
          };
          // Data bin of a sample. Float samples divide by 65536, below 65536 go to bin 0, and from
          // 2^32 go to 65535. Doubles do the same between 2^48 and 2^64, while 80-bit samples bin
          // directly from 1 up to 65536. A double of 2^50 lands in bin 4.
          const auto bin = [&](const uint8_t* p) -> int32_t {
            LD v = 0;
            LD od = 65536, po = 4294967296.0L, dilek = 65536;
            if (typ == rdF80) {
              std::memcpy(&v, p, 10);
              od = 1, po = 65536, dilek = 1;
            } else if (typ == rdF64) {
              double d;
              std::memcpy(&d, p, 8);
              v = d;
              od = 0x1p48L, po = 0x1p64L, dilek = 0x1p48L;
            } else {
              float f;
              std::memcpy(&f, p, 4);
              v = f;
            }
            // NaN goes into no bin at all.
            if (std::isnan(v)) return -1;
            // Negative values and minus infinity fall below the lower bound and land in bin 0.
            return v < od ? 0 : v >= po ? 65535 : int32_t(std::floor(v / dilek));
          };
          THistogramyVystupu urovne{};
          THistogramyDat biny = NoveHistogramyDat();
          std::vector<uint32_t> pixely;
          for (size_t x = 0; x < sirka; ++x) {
            int l[3];
            for (size_t c = 0; c < kanalu; ++c) {
              const uint8_t* p = data.data() + (x * kanalu + c) * w;
              l[c] = uroven(p);
              ++urovne[c][size_t(l[c])];
              if (const int32_t b = bin(p); b >= 0) ++biny[c][size_t(b)];
            }
            // A mono level fills all three colour bytes through the 0x010101 multiply; colour
            // packs its three levels into the R, G and B bytes.
            pixely.push_back(barevny
                                 ? 0xFF000000u | uint32_t(l[0]) << 16 | uint32_t(l[1]) << 8 | uint32_t(l[2])
                                 : 0xFF000000u | uint32_t(l[0]) * 0x010101u);
          }
          // The expected row must come out the same from either block path, whether the job counts
          // data histograms or is told they are known.
          for (const bool avx2 : {true, false})
            for (const bool znamy : {false, true}) {
              SCOPED_TRACE(znamy ? "data histograms known" : "counting");
              SCOPED_TRACE(avx2 ? "AVX2 blocks where the processor runs them" : "portable blocks");
              // A global switch, so each pass sets it before the job is built and run.
              prepocet::PlovouciSAvx2(avx2);
              TBitmapa32 bmp;
              bmp.Nastav(int32_t(sirka), 1);
              TUlohaZobrazeni z{{data, typ, 0, sirka},
                                uint32_t(sirka),
                                {m.U, m.L, s, inv, gamma ? &Gamma22() : nullptr},
                                {bmp.Pixely.data(), uint64_t(bmp.PixeluNaRadek)}};
              // With BezPocitani set, the data histograms must stay all zero, while the level
              // histogram is still counted.
              z.BezPocitani = znamy;
              ASSERT_TRUE(z.Priprav());
              auto r = std::make_unique<TVlaknoPrepoctu>();
              r->Uloha = z;
              r->Proved();
              ASSERT_FALSE(r->Chyba);
              // Only the row's first sirka words are compared; any padding after them is not.
              EXPECT_EQ(std::vector<uint32_t>(bmp.Pixely.begin(), bmp.Pixely.begin() + sirka), pixely);
              EXPECT_TRUE(std::get<TUlohaZobrazeni>(r->Uloha).HistogramVystupu == urovne);
              EXPECT_TRUE(r->HistogramDat == (znamy ? nuly : biny));
            }
        }
  }
  // Restores the switch so later tests run with AVX2 blocks allowed.
  prepocet::PlovouciSAvx2(true);
}

TEST(RecomputeWorker, ChannelsGoToTheirOwnBytesAndHistograms) {
  std::vector<uint8_t> d;
  // Three 16-bit samples whose high bytes are 10, 20 and 30, so with limits 0..65535 the levels
  // are those bytes and the bins the full values.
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
  // An unsigned 64-bit kind leaves the marker, counts nothing and still reports no error.
  TJob j(rdU64, Bajty<uint64_t>(12345), 1, 1, 0, 100);
  EXPECT_FALSE(j.u->Chyba);
  EXPECT_EQ(j.bmp.Radek(0)[0], 0x12345678u);
  EXPECT_EQ(j.Bin(0), -1);
  for (int c = 0; c < 3; ++c)
    for (uint64_t n : j.Urovne()[c]) EXPECT_EQ(n, 0u);
}

// Kind 14 compares with the limits divided by 255, once: the job's fields stay as they were
// given, so a record that runs it again maps the same. (Limits 10 and 100 after the division;
// divided twice they would be 0 and 5 would be white.)
TEST(RecomputeWorker, DoubleJobDividesItsLimitsOnEveryRun) {
  // The limits divide by 255 to 10 and 100, so 5.0 is at or below the lower limit and shows black.
  TJob j(rdF64, Bajty(5.0), 1, 1, 2550, 25500);
  EXPECT_EQ(j.Uroven(0), 0);
  const auto& z = std::get<TUlohaZobrazeni>(j.u->Uloha);
  // The stored mapping keeps the undivided limits, which is why the second run on the same record
  // maps 5.0 the same way.
  EXPECT_EQ(z.Mapovani.HorniMez, 25500u);
  EXPECT_EQ(z.Mapovani.DolniMez, 2550u);
  j.u->Proved();
  EXPECT_FALSE(j.u->Chyba);
  EXPECT_EQ(j.Uroven(0), 0);
}

TEST(RecomputeWorker, UnknownKindOrPatternIsAnError) {
  // Kind value 18 is refused; the job runs, reports an error and writes no pixel.
  TJob spatnyTyp(static_cast<TReprezentaceDat>(18), Bajty<uint8_t>(1), 1, 1, 0, 255);
  EXPECT_TRUE(spatnyTyp.u->Chyba);
  EXPECT_EQ(spatnyTyp.bmp.Radek(0)[0], 0x12345678u);
  // Pattern code 5 is refused the same way for a 2 x 2 mosaic.
  TJob spatnyVzor(rdU8, std::vector<uint8_t>(4, 9), 2, 2, 0, 255, false, false, 5);
  EXPECT_TRUE(spatnyVzor.u->Chyba);
  EXPECT_EQ(spatnyVzor.bmp.Radek(0)[0], 0x12345678u);
  // Only the mono integer kinds are demosaiced: the Bayer job refuses the others, and the
  // render maps them as if no pattern were chosen.
  TJob barevny(rdRGB8, std::vector<uint8_t>(12, 100), 2, 2, 0, 255, false, false, kbRGGB);
  EXPECT_TRUE(barevny.u->Chyba);
  EXPECT_EQ(barevny.bmp.Radek(1)[1], 0x12345678u);
  // Through the dispatcher, the same colour data with a pattern chosen renders as a plain display:
  // 100 becomes 0x64 in each byte.
  TFondVlaken fond(1);
  std::vector<TVlaknoPrepoctu> ulohy(1);
  TTestovaciHostitel host;
  host.Nastav(std::vector<uint8_t>(12, 100), rdRGB8, 2, 2);
  host.ovladani.HorniHranice = 255;
  host.ovladani.VybranyVzor = kbRGGB;
  ASSERT_TRUE(VykresliDataDoBitmapy(host, fond, ulohy));
  EXPECT_EQ(host.vystupy.VystupniBitmapa.Radek(1)[1], 0xFF646464u);
  EXPECT_TRUE(host.vystupy.HistogramyDatJakoPruchod);
}

// A job checks what it is given when it is set up: each case refuses one thing of a job that
// is otherwise good, and a record given a refused job does nothing and reports an error.
TEST(RecomputeWorker, JobsRefuseWhatTheyCannotDoWhenSetUp) {
  // d16 holds 16 samples of 16 bits, a 4 x 4 image; d8 holds 16 RGB8 pixels.
  const std::vector<uint8_t> d16(32, 7), d8(48, 7);
  TBitmapa32 bmp;
  bmp.Nastav(4, 4);
  std::vector<uint8_t> roviny(3 * 16);
  TKusyPrepoctu radky, liche, mimo;  // pieces of two rows, of one and a half, past the samples
  // Sixteen samples in pieces of 8 are two rows of 4; pieces of 6 end mid-row; a total of 17 runs
  // past the 16 samples.
  radky.Celkem = liche.Celkem = 16, mimo.Celkem = 17;
  radky.Kus = 8, liche.Kus = 6, mimo.Kus = 4;
  uint32_t zmenseny[4] = {}, vyrez[4] = {};
  const int32_t sloupce[2] = {0, 1}, prvniRadky[3] = {0, 1, 2};
  const TVstupUlohy v16{d16, rdU16, 0, 16}, v8{d8, rdRGB8, 0, 16};
  const TMapovani m{65535, 0};
  const TVystupPixelu vystup{bmp.Pixely.data(), uint64_t(bmp.PixeluNaRadek)};
  const TVystupPixelu::TZmenseni zm{2, zmenseny, 2, 2, 2, {vyrez, 2, 2, sloupce, prvniRadky}};
  // Both helpers start from a job that passes its check, apply one change, and wrap the result in
  // the job variant.
  const auto zobrazeni = [&](auto zmena) {
    TUlohaZobrazeni u{v16, 4, m, vystup};
    zmena(u);
    return TUlohaPrepoctu(u);
  };
  const auto bayer = [&](auto zmena) {
    TUlohaBayer u{v16, 4, 4, kbRGGB, m, vystup};
    zmena(u);
    return TUlohaPrepoctu(u);
  };
  struct TPripad {
    const char* popis;
    bool dobry;  // the check lets it through
    TUlohaPrepoctu uloha;
  };
  const TPripad pripady[] = {
      {"histogram", true, TUlohaHistogramu{v16}},
      {"histogram of an unknown kind", false, TUlohaHistogramu{{d16, TReprezentaceDat(18), 0, 16}}},
      {"histogram past the samples", false, TUlohaHistogramu{{d16, rdU16, 0, 17}}},
      {"histogram's pieces past the samples", false, TUlohaHistogramu{{d16, rdU16, 0, 0, &mimo}}},
      {"planes", true, TUlohaRovin{v8, {&roviny[0], &roviny[16], &roviny[32]}}},
      {"planes with one missing", false, TUlohaRovin{v8, {&roviny[0], &roviny[16], nullptr}}},
      {"display", true, zobrazeni([](TUlohaZobrazeni&) {})},
      {"display reduced, with a cut-out", true,
       zobrazeni([&](TUlohaZobrazeni& u) { u.Vystup.Zmenseni = zm; })},
      {"display without output", false, zobrazeni([](TUlohaZobrazeni& u) { u.Vystup.Pixely = nullptr; })},
      {"display rows longer than the output's", false, zobrazeni([](TUlohaZobrazeni& u) { u.Sirka = 5; })},
      {"display reduced without its picture", false, zobrazeni([&](TUlohaZobrazeni& u) {
         u.Vystup.Zmenseni = zm;
         u.Vystup.Zmenseni.Cil = nullptr;
       })},
      {"display reduced wider than the output", false, zobrazeni([&](TUlohaZobrazeni& u) {
         u.Vystup.Zmenseni = zm;
         u.Vystup.Zmenseni.Sirka = u.Vystup.Zmenseni.PixeluNaRadek = 3;
       })},
      {"cut-out without its columns", false, zobrazeni([&](TUlohaZobrazeni& u) {
         u.Vystup.Zmenseni = zm;
         u.Vystup.Zmenseni.Vyrez.Sloupce = nullptr;
       })},
      {"Bayer", true, bayer([](TUlohaBayer&) {})},
      {"Bayer in pieces of whole rows", true, bayer([&](TUlohaBayer& u) {
         u.Vstup = {d16, rdU16, 0, 0, &radky};
       })},
      {"Bayer of a colour kind", false, TUlohaBayer{v8, 4, 4, kbRGGB, m, vystup}},
      {"Bayer without a pattern", false, bayer([](TUlohaBayer& u) { u.Kod = kbZadny; })},
      {"Bayer with pattern 5", false, bayer([](TUlohaBayer& u) { u.Kod = 5; })},
      {"Bayer of an image larger than its samples", false, bayer([](TUlohaBayer& u) { u.Vyska = 5; })},
      {"Bayer from the middle of a row", false, bayer([](TUlohaBayer& u) { u.Vstup.PrvniPrvek = 2; })},
      {"Bayer in pieces of part rows", false, bayer([&](TUlohaBayer& u) {
         u.Vstup = {d16, rdU16, 0, 0, &liche};
       })},
      {"Bayer without output", false, bayer([](TUlohaBayer& u) { u.Vystup.Pixely = nullptr; })},
      {"no job", false, std::monostate{}},
  };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.popis);
    std::fill(bmp.Pixely.begin(), bmp.Pixely.end(), 0x12345678u);
    auto r = std::make_unique<TVlaknoPrepoctu>();
    r->Uloha = p.uloha;
    // Alternatives without Priprav, here the empty monostate, count as refused.
    const bool pripravena = std::visit(
        [](auto& u) {
          if constexpr (requires { u.Priprav(); })
            return u.Priprav();
          else
            return false;
        },
        r->Uloha);
    EXPECT_EQ(pripravena, p.dobry);
    // Every job is run, refused or not: a refused one must set Chyba and leave all pixels, padding
    // included, at the marker.
    r->Proved();
    EXPECT_EQ(r->Chyba, !p.dobry);
    if (!p.dobry) {
      for (uint32_t px : bmp.Pixely) ASSERT_EQ(px, 0x12345678u);
    }
  }
}

TEST(RecomputeWorker, RowsArePaddedAndARangeWritesOnlyItsRows) {
  // 3 x 4 image, 16-bit: rows of 3 pixels plus 1 padding pixel; the job covers rows 2 and 3.
  std::vector<uint8_t> d;
  for (int i = 0; i < 12; ++i) {
    // Sample i is i x 5120, whose high byte is i x 20, so with limits 0..65535 pixel i shows level
    // i x 20.
    auto b = Bajty<uint16_t>(uint16_t(i * 256 * 20));
    d.insert(d.end(), b.begin(), b.end());
  }
  auto u = std::make_unique<TVlaknoPrepoctu>();
  TBitmapa32 bmp;
  bmp.Nastav(3, 4);
  std::fill(bmp.Pixely.begin(), bmp.Pixely.end(), 0x11111111u);
  TUlohaZobrazeni z;
  // Elements 6 up to 12 of the 3-wide image, which are rows 2 and 3.
  z.Vstup = {d, rdU16, 6, 12};
  z.Sirka = 3;
  z.Mapovani.HorniMez = 65535;
  z.Vystup = {bmp.Pixely.data(), uint64_t(bmp.PixeluNaRadek)};
  ASSERT_TRUE(z.Priprav());
  u->Uloha = z;
  u->Proved();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint32_t p = bmp.Radek(y)[x];
      // Rows 0 and 1 lie outside the range and column 3 is row padding; both keep the marker.
      if (y < 2 || x == 3)
        EXPECT_EQ(p, 0x11111111u) << x << "," << y;
      else
        EXPECT_EQ(p, 0xFF000000u | uint32_t((y * 3 + x) * 20) * 0x010101u) << x << "," << y;
    }
  uint64_t soucet = 0;
  for (uint64_t n : u->HistogramDat[0]) soucet += n;
  // The data histogram counts only the range's six samples.
  EXPECT_EQ(soucet, 6u);
}

// A histogram job counts its range alone, whatever the record's job before it counted.
TEST(RecomputeWorker, HistogramJobCountsItsRangeAfterAnyJob) {
  // Fifty random RGB16 pixels from seed 3.
  auto data = NahodnaData(BajtuObrazu(rdRGB16, 50), 3);
  auto u = std::make_unique<TVlaknoPrepoctu>();
  TBitmapa32 bmp;
  bmp.Nastav(50, 1);
  TUlohaZobrazeni z{{data, rdRGB16, 0, 50}, 50, {65535, 0}, {bmp.Pixely.data(), uint64_t(bmp.PixeluNaRadek)}};
  ASSERT_TRUE(z.Priprav());
  u->Uloha = z;
  u->Proved();
  // Elements 10 up to 50: the counts must match these 40 pixels alone, not what the display job
  // before it left in the record.
  TUlohaHistogramu h{{data, rdRGB16, 10, 50}};
  ASSERT_TRUE(h.Priprav());
  u->Uloha = h;
  u->Proved();
  EXPECT_FALSE(u->Chyba);
  const uint16_t* s = reinterpret_cast<const uint16_t*>(data.data());
  // The expected counts are taken straight from the sample words, 65536 bins per channel.
  std::vector<uint64_t> cekano(3 * 65536);
  for (int i = 10; i < 50; ++i)
    for (int c = 0; c < 3; ++c) ++cekano[c * 65536 + s[3 * i + c]];
  for (int c = 0; c < 3; ++c)
    for (uint32_t b = 0; b < 65536; ++b)
      ASSERT_EQ(u->HistogramDat[c][b], cekano[c * 65536 + b]) << c << " " << b;
  // A range beyond the samples is refused when the job is set up.
  TUlohaHistogramu mimo{{data, rdRGB16, 10, 51}};
  EXPECT_FALSE(mimo.Priprav());
}

TEST(RecomputeWorker, PlaneCopyPutsElementIAtPositionI) {
  for (int k = 0; k < PocetTypuDat; ++k) {
    const auto typ = static_cast<TReprezentaceDat>(k);
    SCOPED_TRACE(k);
    const TInfoTypu& info = InfoTypu(typ);
    const size_t b = info.BajtuNaVzorek, kanalu = info.Barevny ? 3 : 1;
    const uint64_t pixelu = 9;
    auto data = NahodnaData(BajtuObrazu(typ, pixelu), uint32_t(k));
    // Every byte starts at 0xEE so positions outside the range show as unwritten.
    std::vector<std::vector<uint8_t>> roviny(3, std::vector<uint8_t>(pixelu * b, 0xEE));
    auto u = std::make_unique<TVlaknoPrepoctu>();
    // Elements 3 up to 7 of 9.
    TUlohaRovin r{{data, typ, 3, 7}};
    for (size_t c = 0; c < kanalu; ++c) r.Roviny[c] = roviny[c].data();
    EXPECT_TRUE(r.Priprav());
    u->Uloha = r;
    u->Proved();
    EXPECT_FALSE(u->Chyba);
    for (size_t c = 0; c < kanalu; ++c)
      for (uint64_t i = 0; i < pixelu; ++i)
        for (size_t j = 0; j < b; ++j) {
          // Element i of channel c sits at (i x kanalu + c) x b in the interleaved data and at i x
          // b in its plane; the 64-bit unsigned kind copies nothing.
          const uint8_t cekano = typ == rdU64 || i < 3 || i >= 7 ? 0xEE : data[(i * kanalu + c) * b + j];
          ASSERT_EQ(roviny[c][i * b + j], cekano) << c << " " << i;
        }
  }
}

TEST(RecomputeWorker, BayerJobCountsAllThreeValuesIntoTheFirstHistogram) {
  // A flat 5 x 4 mosaic of 77s.
  std::vector<uint8_t> d(5 * 4, 77);
  TJob j(rdU8, d, 5, 4, 0, 255, false, false, kbGRBG);
  EXPECT_FALSE(j.u->Chyba);
  uint64_t soucet[3] = {};
  for (int c = 0; c < 3; ++c)
    for (uint64_t n : j.u->HistogramDat[c]) soucet[c] += n;
  // Three values per pixel all go into the first data histogram: 3 x 20 counts, none in the other
  // two.
  EXPECT_EQ(soucet[0], 3u * 20u);
  EXPECT_EQ(soucet[1], 0u);
  EXPECT_EQ(soucet[2], 0u);
  uint64_t urovne[3] = {};
  for (int c = 0; c < 3; ++c)
    for (uint64_t n : j.Urovne()[c]) urovne[c] += n;
  // The display histograms hold one level per pixel for each of channels 0 and 2.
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
  // Limits 0x0A00 and 0x2000 become the byte limits 10 and 32 through their high bytes.
  TJob j(rdU16, d, 4, 4, 0x0A00, 0x2000, false, false, kbRGGB);
  // s = 65535 / 5632; k = trunc((18 - 10) x s) = 93.
  const int k = int(float(8) * float(65535.0 / 5632.0));
  EXPECT_EQ(j.Uroven(0, 1, 1), k);
  // The data bin is 18 << 8, the sample's high byte moved back to 16-bit position, not the raw
  // value 0x12FF.
  EXPECT_GT(j.u->HistogramDat[0][18 << 8], 0u);
  // The top-left pixel's B value is 18 / 4 = 4, below the byte lower limit: black.
  EXPECT_EQ(j.Uroven(2, 0, 0), 0);
}

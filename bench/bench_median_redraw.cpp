// Median statistics and downscaling redraw on a 6000 x 4000 image, against baselines measured
// in the same run on the same worker pool:
//   - median of 16-bit mono vs a 65,536-bin histogram count of the same samples (goal <= 2x);
//   - median of 32-bit float mono, absolute (goal < 0.5 s);
//   - averaging by 4 vs a pass that reads every word of the bitmap (goal <= 2x).
// Each figure is the best of several runs after one warm-up run: on a shared machine the best
// run is the one least disturbed by other processes, for the baselines as for the subjects.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "common/definice.h"
#include "common/fond_vlaken.h"
#include "mereni.h"
#include "render/vlakna_prekreslovani_preskakovanim.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"
#include "render/vypocet_medianu.h"

namespace {

constexpr uint32_t W = 6000, H = 4000;
constexpr uint64_t N = uint64_t{W} * H;

// Sky background with noise and a few bright stars, as a camera frame looks.
std::vector<uint16_t> Snimek16(std::mt19937& rng) {
  std::normal_distribution<float> sum(1200.0f, 40.0f);
  std::vector<uint16_t> s(N);
  for (auto& x : s) x = static_cast<uint16_t>(std::clamp(sum(rng), 0.0f, 65535.0f));
  for (int i = 0; i < 20000; ++i) s[rng() % N] = static_cast<uint16_t>(20000 + rng() % 45000);
  return s;
}

}  // namespace

int main() {
  const unsigned vlaken = PocetLogickychCpu();
  TFondVlaken fond(vlaken);
  std::mt19937 rng(42);
  std::printf("image %u x %u, %u workers\n", W, H, vlaken);

  // ---- median of 16-bit mono vs a histogram count ----
  const std::vector<uint16_t> s16 = Snimek16(rng);
  std::vector<uint64_t> histogramy(size_t{65536} * vlaken);
  std::vector<uint64_t> soucet(65536);
  uint64_t kontrola = 0;
  const auto histogram = [&] {
    const TRozdeleni r{N, vlaken};
    fond.Spust([&](unsigned i) {
      uint64_t* h = histogramy.data() + size_t{65536} * i;
      std::fill(h, h + 65536, uint64_t{0});
      const uint16_t* p = s16.data() + r.Od(i);
      const uint16_t* const konec = s16.data() + r.Od(i + 1);
      for (; p < konec; ++p) ++h[*p];
    });
    std::fill(soucet.begin(), soucet.end(), uint64_t{0});
    for (unsigned i = 0; i < vlaken; ++i)
      for (size_t b = 0; b < 65536; ++b) soucet[b] += histogramy[size_t{65536} * i + b];
    kontrola += soucet[1200];
  };
  const double tHist = Zmer({9}, histogram).nejlepsi;
  TVysledekMedianu v;
  const double tMed16 =
      Zmer({9}, [&] { ZjistiMedian(fond, v, rdU16, N, W, H, s16.data(), nullptr); }).nejlepsi;
  std::printf("histogram count 16-bit mono   %8.2f ms\n", tHist);
  std::printf("median 16-bit mono            %8.2f ms   ratio %.2f (goal <= 2)   [median %.1f]\n", tMed16,
              tMed16 / tHist, v.Median[0]);

  // ---- median of 32-bit float mono (and the other selected kinds, for reference) ----
  std::vector<float> f32(N);
  for (size_t i = 0; i < N; ++i) f32[i] = static_cast<float>(s16[i]) * 0.37f + static_cast<float>(rng() % 1000) * 1e-3f;
  const double t0 = Ted();
  ZjistiMedian(fond, v, rdF32, N, W, H, f32.data(), nullptr);
  const double tStudeny = Ted() - t0;
  const double tF32 = Zmer({5}, [&] { ZjistiMedian(fond, v, rdF32, N, W, H, f32.data(), nullptr); }).nejlepsi;
  std::printf(
      "median 32-bit float mono      %8.2f ms   (goal < 500 ms; first call %.2f ms)   [median %.3f]\n", tF32,
      tStudeny, v.Median[0]);
  std::vector<uint32_t> u32(N);
  for (size_t i = 0; i < N; ++i) u32[i] = static_cast<uint32_t>(s16[i]) << 16 | (rng() & 0xFFFF);
  const double tU32 = Zmer({5}, [&] { ZjistiMedian(fond, v, rdU32, N, W, H, u32.data(), nullptr); }).nejlepsi;
  std::printf("median 32-bit unsigned mono   %8.2f ms\n", tU32);
  // The selection's worst case: one far outlier makes the buckets so wide that the whole
  // image falls into one, and std::nth_element runs over every sample.
  for (size_t i = 0; i < N; ++i) u32[i] = 1000 + (rng() & 0xFFFF);
  u32[N / 3] = 0xFFFFFFFFu;
  const double tU32Horsi =
      Zmer({5}, [&] { ZjistiMedian(fond, v, rdU32, N, W, H, u32.data(), nullptr); }).nejlepsi;
  std::printf("  same, all in one bucket     %8.2f ms   (worst case of the bucketing)\n", tU32Horsi);
  std::vector<uint16_t> rgb16(3 * N);
  for (size_t i = 0; i < 3 * N; ++i) rgb16[i] = s16[i % N];
  const double tRgb16 =
      Zmer({5}, [&] { ZjistiMedian(fond, v, rdRGB16, N, W, H, rgb16.data(), nullptr); }).nejlepsi;
  std::printf("median 16-bit RGB             %8.2f ms\n", tRgb16);

  // ---- downscaling redraw vs a read of the whole bitmap ----
  TBitmapa32 zdroj;
  zdroj.Nastav(W, H);
  for (auto& p : zdroj.Pixely) p = 0xFF000000u | (rng() & 0xFFFFFFu);
  std::vector<uint32_t> xory(vlaken);
  const auto cteni = [&] {
    const TRozdeleni r{static_cast<uint64_t>(zdroj.Vyska), vlaken};
    fond.Spust([&](unsigned i) {
      uint32_t x = 0;
      const uint32_t* p = zdroj.Radek(static_cast<int32_t>(r.Od(i)));
      const uint32_t* konec = zdroj.Radek(static_cast<int32_t>(r.Od(i + 1)));
      for (; p < konec; ++p) x ^= *p;
      xory[i] = x;
    });
  };
  const double tCteni = Zmer({21}, cteni).nejlepsi;
  TBitmapa32 cil;
  cil.Nastav(W / 4, H / 4);
  const double tPrum4 = Zmer({21}, [&] { PrepocitejObrazPrumerovanim(fond, cil, zdroj, 4); }).nejlepsi;
  const double tPresk4 = Zmer({21}, [&] { PrepocitejObrazPreskakovanim(fond, cil, zdroj, 4); }).nejlepsi;
  TBitmapa32 cil2;
  cil2.Nastav(W / 2, H / 2);
  const double tPrum2 = Zmer({21}, [&] { PrepocitejObrazPrumerovanim(fond, cil2, zdroj, 2); }).nejlepsi;
  std::printf("parallel read of the bitmap   %8.2f ms\n", tCteni);
  std::printf("averaging by 4                %8.2f ms   ratio %.2f (goal <= 2)\n", tPrum4, tPrum4 / tCteni);
  std::printf("averaging by 2                %8.2f ms   ratio %.2f\n", tPrum2, tPrum2 / tCteni);
  std::printf("skipping by 4                 %8.2f ms   ratio %.2f\n", tPresk4, tPresk4 / tCteni);

  uint32_t x = 0;
  for (uint32_t a : xory) x ^= a;
  std::printf("(checks %llu %08x %08x)\n", static_cast<unsigned long long>(kontrola), x, cil.Radek(0)[0]);
  return 0;
}

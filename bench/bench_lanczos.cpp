// The Lanczos rebuild of a 6000 x 4000 display picture into 1500 x 1000 (goal: < 100 ms), beside
// one plain single-threaded libswscale call (BGRA to BGRA) on the same buffers in the same run,
// for a grey picture (mono data) and a colour one. The pools exist as in the viewer. The CPU
// time of the process over the wall time shows how many threads were kept busy.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "common/fond_vlaken.h"
#include "mereni.h"
#include "render/definice_vlaken.h"
#include "render/lanczos.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

constexpr int32_t W = 6000, H = 4000, CW = 1500, CH = 1000;
constexpr int Opakovani = 9;

// A stretched star field: a dark sky with noise and a few thousand bright points; in colour
// each channel has its own noise and the stars their own tint.
void Obloha(TBitmapa32& b, bool barevna) {
  std::mt19937 g(3);
  std::normal_distribution<float> sum(40.0f, 6.0f);
  for (int32_t y = 0; y < b.Vyska; ++y) {
    uint32_t* r = b.Radek(y);
    for (int32_t x = 0; x < b.Sirka; ++x) {
      const auto v = [&] { return uint32_t(std::clamp(sum(g), 0.0f, 255.0f)); };
      const uint32_t s = v();
      r[x] = 0xFF000000u | (barevna ? v() << 16 | s << 8 | v() : s * 0x010101u);
    }
  }
  std::uniform_int_distribution<int32_t> px(3, W - 4), py(3, H - 4);
  for (int s = 0; s < 5000; ++s) {
    const int32_t sx = px(g), sy = py(g);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) b.Radek(sy + dy)[sx + dx] = barevna && s % 2 ? 0xFFFFE0C0u : 0xFFFFFFFFu;
  }
}

void Pripad(bool barevna) {
  TBitmapa32 z, c, p;
  z.Nastav(W, H);
  c.Nastav(CW, CH);
  p.Nastav(CW, CH);
  Obloha(z, barevna);

  // The first call sets the scaler up; later calls of the same sizes reuse it.
  const double t0 = Ted();
  PrevzorkujLanczos(z, c);
  const double prvni = Ted() - t0;
  const TCas nas = Zmer({Opakovani}, [&] { PrevzorkujLanczos(z, c); });

  // One plain call: a single-threaded context made and freed with the call.
  const TCas prosty = Zmer({Opakovani}, [&] {
    SwsContext* k = sws_getContext(W, H, AV_PIX_FMT_BGRA, CW, CH, AV_PIX_FMT_BGRA, SWS_LANCZOS, nullptr, nullptr,
                                   nullptr);
    const uint8_t* zd[1] = {reinterpret_cast<const uint8_t*>(z.Pixely.data())};
    const int zl[1] = {z.BajtuNaRadek()};
    uint8_t* cd[1] = {reinterpret_cast<uint8_t*>(p.Pixely.data())};
    const int cl[1] = {p.BajtuNaRadek()};
    if (k) sws_scale(k, zd, zl, 0, H, cd, cl);
    sws_freeContext(k);
  });

  std::printf("%s picture\n", barevna ? "colour" : "grey");
  std::printf("  ours                       best %6.1f  median %6.1f ms  cpu %6.1f ms = %.1f threads busy  (goal < 100 ms)\n",
              nas.nejlepsi, nas.median, nas.cpu, nas.cpu / nas.median);
  std::printf("  ours, first call with the scaler's setup %.1f ms\n", prvni);
  std::printf("  one plain libswscale call  best %6.1f  median %6.1f ms  cpu %6.1f ms = %.1f threads busy\n",
              prosty.nejlepsi, prosty.median, prosty.cpu, prosty.cpu / prosty.median);
  std::printf("  ours / plain (median) %.2f\n", nas.median / prosty.median);
}

}  // namespace

int main() {
  VytvorVlakna();
  std::printf("Lanczos %d x %d -> %d x %d, %u CPUs\n", W, H, CW, CH, PocetLogickychCpu());
  Pripad(false);
  Pripad(true);
  UvolniVlakna();
  return 0;
}

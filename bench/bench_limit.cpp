// One change of a limit slider on a 6000 x 4000 16-bit mono frame, as the main window carries
// it out while the slider is dragged: the render (display mapping, data histograms, histogram
// bitmap) and the rebuild of the scaled view (the averaging redraw pool at factor 4, the view
// of a frame fitted into a window of about 1500 x 1000). Goal: under 40 ms, 25 changes a
// second. The baseline, measured in the same run on the same pool, reads every sample of its
// rows once and writes one word per pixel.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "mereni.h"
#include "render/definice_vlaken.h"
#include "render/testovaci_hostitel.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"
#include "render/vykresleni.h"

namespace {

constexpr uint32_t W = 6000, H = 4000;
constexpr int Opakovani = 21;

}  // namespace

int main() {
  VytvorVlakna();
  TFondVlaken& fond = VlaknaPrepoctu();

  // A sky of about 1500 with a gradient and noise.
  std::vector<uint8_t> data(size_t(W) * H * 2);
  uint32_t x = 12345;
  for (uint32_t y = 0; y < H; ++y)
    for (uint32_t s = 0; s < W; ++s) {
      x = x * 1103515245u + 12345u;
      const uint16_t v = static_cast<uint16_t>(1500 + (s + y) / 20 + (x >> 26));
      std::memcpy(&data[(size_t(y) * W + s) * 2], &v, 2);
    }
  TTestovaciHostitel host;
  host.Nastav(data, rdU16, W, H);
  host.ovladani.SpodniHranice = 1400;
  host.ovladani.HorniHranice = 3000;

  if (!VykresliDataDoBitmapy(host)) {
    std::fprintf(stderr, "the render refused the frame\n");
    return 1;
  }
  TBitmapa32 pohled;
  pohled.Nastav(W / 4, H / 4);
  double horni = 3000;
  const TCas zmena = Zmer({Opakovani}, [&] {
    horni = horni >= 4000 ? 3000 : horni + 10;
    host.ovladani.HorniHranice = horni;
    host.volani.clear();
    VykresliDataDoBitmapy(host);
    PrepocitejObrazPrumerovanim(VlaknaPrepoctuPrumerovanim(), pohled, host.vystupy.VystupniBitmapa, 4);
  });
  const TCas render = Zmer({Opakovani}, [&] {
    host.volani.clear();
    VykresliDataDoBitmapy(host);
  });

  TBitmapa32& bmp = host.vystupy.VystupniBitmapa;
  const uint16_t* vzorky = reinterpret_cast<const uint16_t*>(host.buffer.data());
  const TCas zaklad = Zmer({Opakovani}, [&] {
    const TRozdeleni r{H, fond.Pocet(), 2};
    fond.Spust([&](unsigned i) {
      for (uint64_t y = r.Od(i); y < r.Od(i + 1); ++y) {
        const uint16_t* s = vzorky + y * W;
        uint32_t* o = bmp.Radek(int32_t(y));
        for (uint32_t k = 0; k < W; ++k) o[k] = 0xFF000000u | s[k];
      }
    });
  });

  std::printf("limit change on %u x %u 16-bit mono, %u workers\n", W, H, fond.Pocet());
  std::printf("  baseline (read + write once)   best %7.2f ms  median %7.2f ms\n", zaklad.nejlepsi,
              zaklad.median);
  std::printf("  render alone                   best %7.2f ms  median %7.2f ms  ratio %.2f\n",
              render.nejlepsi, render.median, render.median / zaklad.median);
  std::printf("  render + view rebuild          best %7.2f ms  median %7.2f ms  ratio %.2f  (goal < 40 ms)\n",
              zmena.nejlepsi, zmena.median, zmena.median / zaklad.median);
  UvolniVlakna();
  return 0;
}

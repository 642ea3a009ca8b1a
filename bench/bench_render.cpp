// Render and histogram pass on a 6000 x 4000 frame, against baselines measured in the same run
// on the same worker pool:
//  - render baseline: every worker reads each input sample of its rows once and writes one
//    32-bit word per pixel;
//  - histogram baseline: every worker reads each input sample of its run once (a sum).
// The renders without a pattern are also timed with this image's data histograms known (after
// the histogram pass, as the viewer has them), and the Bayer render with the image's
// interpolated values known (after its first render, as on a moved slider): they then map
// without counting. The mono render with its histograms known is timed again making the fitted
// view's reduction and cut-out as well.
// Prints the best and the median time of each and their ratios to the baseline.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

#include "hvezdne_pole.h"
#include "render/bayer.h"
#include "render/definice_vlaken.h"
#include "render/geometrie_pohledu.h"
#include "render/testovaci_hostitel.h"
#include "render/vykresleni.h"

namespace {

constexpr uint32_t W = 6000, H = 4000;
constexpr int Opakovani = 21;

struct TCas {
  double nejlepsi, median;  // wall time, ms
  double cpu;               // CPU time of all threads per run, ms (median)
};

double CpuProcesu() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The machine is shared: the best of the runs shows what the code costs, the median what the
// load around it adds, and the CPU time of all threads what it costs regardless of the load.
template <class F>
TCas Zmer(F&& f) {
  std::vector<double> t, c;
  f();  // warm up
  for (int i = 0; i < Opakovani; ++i) {
    const double c0 = CpuProcesu();
    const auto a = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    c.push_back(CpuProcesu() - c0);
  }
  std::sort(t.begin(), t.end());
  std::sort(c.begin(), c.end());
  return {t.front(), t[t.size() / 2], c[c.size() / 2]};
}

std::vector<uint8_t> JakoBajty(const std::vector<uint16_t>& d) {
  std::vector<uint8_t> b(d.size() * 2);
  std::memcpy(b.data(), d.data(), b.size());
  return b;
}

// Every worker reads the samples of its rows once and writes one word per pixel.
void ZakladVykresleni(TFondVlaken& fond, const uint16_t* data, uint32_t kanalu, TBitmapa32& bmp) {
  const unsigned n = fond.Pocet();
  const TRozdeleni r{H, n, 2};
  fond.Spust([&](unsigned i) {
    const uint64_t od = r.Od(i), po = r.Od(i + 1);
    for (uint64_t y = od; y < po; ++y) {
      const uint16_t* s = data + y * W * kanalu;
      uint32_t* o = bmp.Radek(int32_t(y));
      if (kanalu == 1) {
        for (uint32_t x = 0; x < W; ++x) o[x] = 0xFF000000u | s[x];
      } else {
        for (uint32_t x = 0; x < W; ++x)
          o[x] = 0xFF000000u | uint32_t(s[3 * x] >> 8) << 16 | uint32_t(s[3 * x + 1] >> 8) << 8 | s[3 * x + 2] >> 8;
      }
    }
  });
}

// Every worker reads the samples of its run once.
uint64_t ZakladCteni(TFondVlaken& fond, const uint16_t* data, uint64_t vzorku) {
  const unsigned n = fond.Pocet();
  const TRozdeleni r{vzorku, n};
  std::vector<uint64_t> soucty(n);
  fond.Spust([&](unsigned i) {
    uint64_t s = 0;
    const uint64_t od = r.Od(i), po = r.Od(i + 1);
    for (uint64_t j = od; j < po; ++j) s += data[j];
    soucty[i] = s;
  });
  uint64_t s = 0;
  for (uint64_t v : soucty) s += v;
  return s;
}

void Radek(const char* co, TCas t, TCas zaklad, double cil) {
  std::printf("%-33s best %6.2f / %5.2f ms = %5.2f  median %6.2f / %5.2f = %5.2f  cpu %6.1f / %5.1f = %5.2f  (goal %.1f)\n",
              co, t.nejlepsi, zaklad.nejlepsi, t.nejlepsi / zaklad.nejlepsi, t.median, zaklad.median,
              t.median / zaklad.median, t.cpu, zaklad.cpu, t.cpu / zaklad.cpu, cil);
}

}  // namespace

// Optional argument: the number of workers (default: one per logical CPU).
int main(int argc, char** argv) {
  VytvorVlakna(argc > 1 ? unsigned(std::atoi(argv[1])) : 0u);
  std::printf("image %u x %u, %lld workers\n", W, H, static_cast<long long>(PocetVlaken));
  TGammaLut* gamma = new TGammaLut;
  VytvorGammaLut(*gamma, 1.0f / 2.2f);
  TFondVlaken& fond = VlaknaPrepoctu();
  volatile uint64_t stoka = 0;

  struct TPripad {
    const char* popis;
    TReprezentaceDat typ;
    uint32_t vzor;
    double cil;
  };
  const TPripad pripady[] = {
      {"16-bit mono render", rdU16, kbZadny, 2.0},
      {"16-bit RGB render", rdRGB16, kbZadny, 2.5},
      {"16-bit Bayer (RGGB) render", rdU16, kbRGGB, 3.0},
  };
  const std::vector<uint16_t> mono = HvezdnePole(W, H, 1, 1), rgb = HvezdnePole(W, H, 3, 2);
  for (const TPripad& p : pripady) {
    const std::vector<uint16_t>& d = InfoTypu(p.typ).Barevny ? rgb : mono;
    TTestovaciHostitel host;
    host.Nastav(JakoBajty(d), p.typ, W, H);
    host.ovladani.SpodniHranice = 1400;
    host.ovladani.HorniHranice = 3000;
    host.ovladani.AplikujKorekci = true;
    host.ovladani.GammaLut = gamma;
    host.ovladani.VybranyVzor = p.vzor;
    const uint16_t* data = reinterpret_cast<const uint16_t*>(host.buffer.data());
    const uint32_t kanalu = InfoTypu(p.typ).Barevny ? 3 : 1;
    const TCas zaklad = Zmer([&] { ZakladVykresleni(fond, data, kanalu, host.vystupy.VystupniBitmapa); });
    const TCas t = Zmer([&] { VykresliDataDoBitmapy(host); });
    Radek(p.popis, t, zaklad, p.cil);
    if (p.vzor == kbZadny) {
      // As in the viewer after the stretch's histogram pass, or on a moved slider: this
      // image's data histograms are known, so the render maps without counting.
      host.obraz.VerzeDat = 1;
      ZjistiHistogram(host);
      const TCas tz = Zmer([&] { VykresliDataDoBitmapy(host); });
      Radek("  ... histograms known", tz, zaklad, p.cil);
      if (kanalu == 1) {
        // As in the fitted view: the render also makes the reduction by f and a cut-out a
        // little smaller than it.
        for (uint8_t f : {uint8_t(3), uint8_t(4)}) {
          auto& z = host.vystupy.ZmenseniPohledu;
          z.Faktor = f;
          z.Sirka = int32_t(W);
          z.Vyska = int32_t(H);
          z.SirkaVyrezu = int32_t(W / f) - 179;
          z.VyskaVyrezu = int32_t(H / f) - 120;
          z.X = KrokOsy(0, W / f, z.SirkaVyrezu);
          z.Y = KrokOsy(0, H / f, z.VyskaVyrezu);
          const TCas tr = Zmer([&] { VykresliDataDoBitmapy(host); });
          char popis[64];
          std::snprintf(popis, sizeof popis, "  ... and the view's by %u", unsigned(f));
          Radek(popis, tr, zaklad, p.cil);
          z = {};
        }
      }
      host.obraz.VerzeDat = 0;
    } else {
      host.obraz.VerzeDat = 1;
      VykresliDataDoBitmapy(host);
      const TCas tz = Zmer([&] { VykresliDataDoBitmapy(host); });
      Radek("  ... counts known", tz, zaklad, p.cil);
      host.obraz.VerzeDat = 0;
      // The rows of the other instruction sets this machine has, as machines without the
      // better ones take them.
      const struct {
        TSadaBayer sada;
        const char *novy, *znamy;
      } sady[] = {{TSadaBayer::Avx2, "  ... AVX2 rows", "  ... AVX2 rows, counts known"},
                  {TSadaBayer::Prenosna, "  ... portable rows", "  ... portable rows, counts known"}};
      for (const auto& s : sady) {
        if (!TDebayerRadku::Podporuje(s.sada)) continue;
        TDebayerRadku::OmezSady(s.sada);
        Radek(s.novy, Zmer([&] { VykresliDataDoBitmapy(host); }), zaklad, p.cil);
        host.obraz.VerzeDat = 1;
        VykresliDataDoBitmapy(host);
        Radek(s.znamy, Zmer([&] { VykresliDataDoBitmapy(host); }), zaklad, p.cil);
        host.obraz.VerzeDat = 0;
      }
      TDebayerRadku::OmezSady(TSadaBayer::Avx512);
    }
    if (p.vzor == kbZadny && kanalu == 1) {
      const TCas cteni = Zmer([&] { stoka = stoka + ZakladCteni(fond, data, d.size()); });
      const TCas th = Zmer([&] { ZjistiHistogram(host); });
      Radek("16-bit mono histogram pass", th, cteni, 1.5);
    }
    if (kanalu == 3) {
      const TCas cteni = Zmer([&] { stoka = stoka + ZakladCteni(fond, data, d.size()); });
      const TCas th = Zmer([&] { ZjistiHistogram(host); });
      Radek("16-bit RGB histogram pass", th, cteni, 1.5);
    }
  }
  delete gamma;
  UvolniVlakna();
  return 0;
}

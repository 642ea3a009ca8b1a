// Render and histogram pass on a 6000 x 4000 frame of 16-bit and of 32-bit float samples (the
// floats normalised as a load leaves them), against baselines measured in the same run on the
// same worker pool:
//  - render baseline: every worker reads each input sample of its rows once and writes one
//    32-bit word per pixel;
//  - histogram baseline: every worker reads each input sample of its run once (a sum).
// The renders without a pattern are also timed with this image's data histograms known (after
// the histogram pass, as the viewer has them), and the Bayer render with the image's
// interpolated values known (after its first render, as on a moved slider): they then map
// without counting. The mono render with its histograms known is timed again making the fitted
// view's reduction and cut-out as well. The float renders with their histograms known are also
// set against the 16-bit render of the same channels with its histograms known, the two and
// the float floor timed by turns: the mono one with the goal 1.5, the colour one with none,
// since reading its samples and writing its pixels alone take more than 1.5 x the 16-bit
// colour render (twice the bytes read); the floor lines after them show that bound.
// Prints the best and the median time of each and their ratios to the baseline.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "formats/nacti_fit.h"
#include "hvezdne_pole.h"
#include "mereni.h"
#include "render/bayer.h"
#include "render/definice_vlaken.h"
#include "render/geometrie_pohledu.h"
#include "render/testovaci_hostitel.h"
#include "render/vykresleni.h"

namespace {

constexpr uint32_t W = 6000, H = 4000;
// The machine is shared: several callables are timed by turns, in rounds of a warm-up and 7
// runs of each, so that a change of the machine's load weighs on all of them alike.
constexpr TBehy Behy{21, 3};

template <class T>
std::vector<uint8_t> JakoBajty(const std::vector<T>& d) {
  std::vector<uint8_t> b(d.size() * sizeof(T));
  std::memcpy(b.data(), d.data(), b.size());
  return b;
}

// The star field as 32-bit floats normalised onto 0 .. 2^32 as a load leaves them; `k` gets the
// factor.
std::vector<float> PlovouciPole(const std::vector<uint16_t>& d, float& k) {
  std::vector<float> f(d.begin(), d.end());
  const auto [mn, mx] = std::minmax_element(f.begin(), f.end());
  const TNormalizace n = UrciNormalizaci(*mn, *mx);
  NormalizujFloat(f.data(), f.size(), n);
  k = n.Pouzit ? n.K : 1.0f;
  return f;
}

// Every worker reads the samples of its rows once and writes one word per pixel.
template <class T>
void ZakladVykresleni(TFondVlaken& fond, const T* data, uint32_t kanalu, TBitmapa32& bmp) {
  const unsigned n = fond.Pocet();
  const TRozdeleni r{H, n, 2};
  fond.Spust([&](unsigned i) {
    const uint64_t od = r.Od(i), po = r.Od(i + 1);
    for (uint64_t y = od; y < po; ++y) {
      const T* s = data + y * W * kanalu;
      uint32_t* o = bmp.Radek(int32_t(y));
      const auto b = [](T v) { return uint32_t(v) >> (sizeof(T) == 2 ? 8 : 24); };
      if (kanalu == 1) {
        for (uint32_t x = 0; x < W; ++x) o[x] = 0xFF000000u | uint32_t(s[x]);
      } else {
        for (uint32_t x = 0; x < W; ++x) o[x] = 0xFF000000u | b(s[3 * x]) << 16 | b(s[3 * x + 1]) << 8 | b(s[3 * x + 2]);
      }
    }
  });
}

// Every worker reads the samples of its run once.
template <class T>
uint64_t ZakladCteni(TFondVlaken& fond, const T* data, uint64_t vzorku) {
  const unsigned n = fond.Pocet();
  const TRozdeleni r{vzorku, n};
  std::vector<uint64_t> soucty(n);
  fond.Spust([&](unsigned i) {
    uint64_t s = 0;
    const uint64_t od = r.Od(i), po = r.Od(i + 1);
    for (uint64_t j = od; j < po; ++j) s += uint64_t(data[j]);
    soucty[i] = s;
  });
  uint64_t s = 0;
  for (uint64_t v : soucty) s += v;
  return s;
}

// A goal of 0: the row has none.
void Radek(const char* co, TCas t, TCas zaklad, double cil) {
  char goal[32] = "no goal";
  if (cil > 0) std::snprintf(goal, sizeof goal, "goal %.1f", cil);
  std::printf("%-33s best %6.2f / %5.2f ms = %5.2f  median %6.2f / %5.2f = %5.2f  cpu %6.1f / %5.1f = %5.2f  (%s)\n",
              co, t.nejlepsi, zaklad.nejlepsi, t.nejlepsi / zaklad.nejlepsi, t.median, zaklad.median,
              t.median / zaklad.median, t.cpu, zaklad.cpu, t.cpu / zaklad.cpu, goal);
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
      {"-32 mono render", rdF32, kbZadny, 2.0},
      {"-32 RGB render", rdRGBF32, kbZadny, 2.5},
  };
  const std::vector<uint16_t> mono = HvezdnePole(W, H, 1, 1), rgb = HvezdnePole(W, H, 3, 2);
  float kMono = 1, kRgb = 1;
  const std::vector<float> monoF = PlovouciPole(mono, kMono), rgbF = PlovouciPole(rgb, kRgb);
  // The frame of a kind: the star field, its float samples the 16-bit ones times k, and the same
  // stretch of the same sky.
  const auto nastav = [&](TTestovaciHostitel& host, TReprezentaceDat typ, uint32_t vzor) {
    const bool barevny = InfoTypu(typ).Barevny, plovouci = InfoTypu(typ).Plovouci;
    const float k = barevny ? kRgb : kMono;
    if (plovouci)
      host.Nastav(JakoBajty(barevny ? rgbF : monoF), typ, W, H);
    else
      host.Nastav(JakoBajty(barevny ? rgb : mono), typ, W, H);
    host.ovladani.SpodniHranice = plovouci ? 1400.0 * k : 1400;
    host.ovladani.HorniHranice = plovouci ? 3000.0 * k : 3000;
    host.ovladani.AplikujKorekci = true;
    host.ovladani.GammaLut = gamma;
    host.ovladani.VybranyVzor = vzor;
  };
  for (const TPripad& p : pripady) {
    const bool barevny = InfoTypu(p.typ).Barevny, plovouci = InfoTypu(p.typ).Plovouci;
    TTestovaciHostitel host;
    nastav(host, p.typ, p.vzor);
    const uint32_t kanalu = barevny ? 3 : 1;
    const uint64_t vzorku = uint64_t(W) * H * kanalu;
    const uint16_t* data16 = reinterpret_cast<const uint16_t*>(host.buffer.data());
    const float* dataF = reinterpret_cast<const float*>(host.buffer.data());
    const auto zakladVykresleni = [&] {
      if (plovouci)
        ZakladVykresleni(fond, dataF, kanalu, host.vystupy.VystupniBitmapa);
      else
        ZakladVykresleni(fond, data16, kanalu, host.vystupy.VystupniBitmapa);
    };
    const auto zakladCteni = [&] {
      stoka = stoka + (plovouci ? ZakladCteni(fond, dataF, vzorku) : ZakladCteni(fond, data16, vzorku));
    };
    const TCas zaklad = Zmer(Behy, zakladVykresleni);
    const TCas t = Zmer(Behy, [&] { VykresliDataDoBitmapy(host); });
    Radek(p.popis, t, zaklad, p.cil);
    if (p.vzor == kbZadny) {
      // As in the viewer after the stretch's histogram pass, or on a moved slider: this
      // image's data histograms are known, so the render maps without counting.
      host.obraz.VerzeDat = 1;
      ZjistiHistogram(host);
      const TCas tz = Zmer(Behy, [&] { VykresliDataDoBitmapy(host); });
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
          const TCas tr = Zmer(Behy, [&] { VykresliDataDoBitmapy(host); });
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
      const TCas tz = Zmer(Behy, [&] { VykresliDataDoBitmapy(host); });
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
        Radek(s.novy, Zmer(Behy, [&] { VykresliDataDoBitmapy(host); }), zaklad, p.cil);
        host.obraz.VerzeDat = 1;
        VykresliDataDoBitmapy(host);
        Radek(s.znamy, Zmer(Behy, [&] { VykresliDataDoBitmapy(host); }), zaklad, p.cil);
        host.obraz.VerzeDat = 0;
      }
      TDebayerRadku::OmezSady(TSadaBayer::Avx512);
    }
    if (p.vzor == kbZadny) {
      const TCas cteni = Zmer(Behy, zakladCteni);
      const TCas th = Zmer(Behy, [&] { ZjistiHistogram(host); });
      char popis[64];
      std::snprintf(popis, sizeof popis, "%s %s histogram pass", plovouci ? "-32" : "16-bit", barevny ? "RGB" : "mono");
      Radek(popis, th, cteni, 1.5);
    }
  }
  // The float renders against the 16-bit ones of the same size and channels, both with their
  // histograms known, as a step through a night's frames renders them, timed by turns with what
  // no float render can beat: the float samples read once and the pixels written once.
  for (const auto& [popis, f, u, cil] : {std::tuple{"mono", rdF32, rdU16, 1.5}, std::tuple{"RGB", rdRGBF32, rdRGB16, 0.0}}) {
    TTestovaciHostitel hf, hu;
    nastav(hf, f, kbZadny);
    nastav(hu, u, kbZadny);
    for (TTestovaciHostitel* h : {&hf, &hu}) {
      h->obraz.VerzeDat = 1;
      ZjistiHistogram(*h);
    }
    const float* dataF = reinterpret_cast<const float*>(hf.buffer.data());
    const auto [tu, tf, podlaha] = ZmerStridave(
        Behy, [&] { VykresliDataDoBitmapy(hu); }, [&] { VykresliDataDoBitmapy(hf); },
        [&] { ZakladVykresleni(fond, dataF, InfoTypu(f).Barevny ? 3 : 1, hf.vystupy.VystupniBitmapa); });
    char radek[64];
    std::snprintf(radek, sizeof radek, "-32 %s against 16-bit %s", popis, popis);
    Radek(radek, tf, tu, cil);
    std::printf("-32 %s floor (read the samples, write the pixels) against the 16-bit render: best %.2f, median %.2f\n",
                popis, podlaha.nejlepsi / tu.nejlepsi, podlaha.median / tu.median);
  }
  delete gamma;
  UvolniVlakna();
  return 0;
}

// One picture written in every storage a FITS file offers looks the same in each: loaded as the
// window loads it and shown under the automatic stretch, every display bitmap is the 16-bit
// file's within one level; so is every thumbnail under its individual stretch; and the pixel
// readout gives the file's value, at an extreme pixel too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "formats/nacti_fit.h"
#include "render/definice_vlaken.h"
#include "render/hodnota_pixelu.h"
#include "render/roztazeni_histogramu.h"
#include "render/vykresleni.h"
#include "render/zmenseni_nahledu.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"
#include "testovaci_hostitel.h"

namespace {

// Wider than a thumbnail keeps, so that thumbnails take every second pixel.
constexpr uint32_t W = 1000, H = 700;

// A star field: a sky near 1000 with noise of about 30 and 400 stars up to the top of the
// range. Even whole numbers 0 .. 65534, so that every storage holds them exactly (BSCALE 2
// too). Plane k of a colour picture is dimmer by k quarters.
std::vector<double> HvezdnePole(int rovina) {
  std::vector<double> v(size_t(W) * H);
  uint32_t x = 2024;
  const auto nahoda = [&x] {
    x = x * 1664525u + 1013904223u;
    return double(x >> 8) / double(1u << 24);
  };
  for (double& p : v) p = 1000 + 30 * (nahoda() + nahoda() + nahoda() + nahoda() - 2) * 1.7;
  for (int s = 0; s < 400; ++s) {
    const double cx = nahoda() * W, cy = nahoda() * H, vrchol = 300 + 70000 * std::pow(nahoda(), 3);
    for (int dy = -7; dy <= 7; ++dy)
      for (int dx = -7; dx <= 7; ++dx) {
        const int64_t px = int64_t(cx) + dx, py = int64_t(cy) + dy;
        if (px < 0 || py < 0 || px >= W || py >= H) continue;
        const double r2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
        v[size_t(py) * W + size_t(px)] += vrchol * std::exp(-r2 / 4.5);
      }
  }
  for (double& p : v) p = 2 * std::round(std::clamp(p * (4 - rovina) / 4, 0.0, 65534.0) / 2);
  return v;
}

// A storage: its BITPIX and cards, the file's value of a picture value, how a file value is
// stored, and extreme file values at given pixels.
struct TUlozeni {
  const char* popis;
  int bitpix;
  bool barevne;
  std::vector<std::pair<const char*, const char*>> karty;
  std::function<double(double)> hodnota;
  std::function<void(TFitsPisar&, double)> zapis;
  std::vector<std::pair<size_t, double>> zvlastni;  // pixel, file value
};

// The window's shares of the automatic stretch: 1 per mille below, 99 per cent above.
constexpr double ProMinimum = 1, ProMaximum = 99;

constexpr size_t Kraj = 123 + 45 * W;  // the pixel of an extreme value
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

std::vector<TUlozeni> Ulozeni() {
  const auto i16 = [](double nula, double meritko) {
    return [=](TFitsPisar& p, double h) { p.Vzorek(int16_t(std::llround((h - nula) / meritko))); };
  };
  const auto i32 = [](double nula) { return [=](TFitsPisar& p, double h) { p.Vzorek(int32_t(std::llround(h - nula))); }; };
  const auto i64 = [](TFitsPisar& p, double h) { p.Vzorek(int64_t(h)); };
  const auto f32 = [](TFitsPisar& p, double h) { p.Vzorek(float(h)); };
  const auto f64 = [](TFitsPisar& p, double h) { p.Vzorek(h); };
  const auto sam = [](double v) { return v; };
  const auto jedna32 = [](double v) { return double(float(v / 65534)); };
  const auto jedna64 = [](double v) { return v / 65534; };
  return {
      {"BITPIX 16 with BZERO 32768", 16, false, {{"BZERO", "32768"}}, sam, i16(32768, 1), {}},
      {"BITPIX 16 shifted by -20000", 16, false, {{"BZERO", "12768"}}, [](double v) { return v - 20000; },
       i16(12768, 1), {}},
      {"BITPIX 16 with BSCALE 2", 16, false, {{"BSCALE", "2"}}, sam, i16(0, 2), {}},
      {"BITPIX -32", -32, false, {}, sam, f32, {}},
      {"BITPIX -32 in 0..1", -32, false, {}, jedna32, f32, {}},
      {"BITPIX -32 with a NaN and an infinity", -32, false, {}, sam, f32, {{Kraj, NaN}, {Kraj + 1, Inf}}},
      {"BITPIX -32 with -1e30", -32, false, {}, sam, f32, {{Kraj, double(-1e30f)}}},
      {"BITPIX 32", 32, false, {}, sam, i32(0), {}},
      {"BITPIX 32 with BZERO 2^31", 32, false, {{"BZERO", "2147483648"}}, sam, i32(2147483648.0), {}},
      {"BITPIX 32 with the BLANK -2^31", 32, false, {{"BLANK", "-2147483648"}}, sam, i32(0),
       {{Kraj, -2147483648.0}}},
      {"BITPIX 64", 64, false, {}, sam, i64, {}},
      {"BITPIX -64", -64, false, {}, sam, f64, {}},
      {"BITPIX -64 in 0..1", -64, false, {}, jedna64, f64, {}},
      {"BITPIX -64 with 3e38", -64, false, {}, sam, f64, {{Kraj, 3e38}}},
      {"RGB BITPIX 16 with BZERO 32768", 16, true, {{"BZERO", "32768"}}, sam, i16(32768, 1), {}},
      {"RGB BITPIX 32 with BZERO 2^31", 32, true, {{"BZERO", "2147483648"}}, sam, i32(2147483648.0),
       {{Kraj, 4294967295.0}}},
      {"RGB BITPIX -32", -32, true, {}, sam, f32, {}},
      // No kind holds three planes of 64-bit floats: the first plane is shown.
      {"RGB BITPIX -64", -64, true, {}, sam, f64, {{Kraj, -3e300}}},
  };
}

// The file's value of every sample (planes one after another).
std::vector<double> HodnotySouboru(const TUlozeni& u, const std::vector<std::vector<double>>& roviny) {
  std::vector<double> h;
  for (size_t k = 0; k < (u.barevne ? 3u : 1u); ++k) {
    for (double v : roviny[k]) h.push_back(u.hodnota(v));
    for (const auto& [kde, z] : u.zvlastni) h[k * W * H + kde] = z;
  }
  return h;
}

struct TPohled {
  std::vector<uint32_t> bitmapa, nahled;
};

// The file loaded as the window loads it, stretched automatically and rendered; its
// thumbnail under the individual stretch.
TPohled Ukaz(const std::string& cesta, TNactenyObraz& o) {
  NactiFitSoubor(o, cesta, nullptr, nullptr, true);
  EXPECT_TRUE(o.Nacteno());
  TTestovaciHostitel h;
  h.Ukaz(o);
  h.obraz.VerzeDat = 3;
  h.vystupy.VystupniBitmapa.Nastav(int32_t(o.Sirka), int32_t(o.Vyska));
  if (o.HistogramDat.empty())
    EXPECT_TRUE(ZjistiHistogram(h));
  else
    EXPECT_TRUE(PrevezmiHistogramDat(h.vystupy, std::vector<uint64_t>(o.HistogramDat), h.obraz.VerzeDat));
  const THistogramyDat& d = h.vystupy.HistogramyDat;
  const TAutomatickeLimity l =
      SpocitejAutomatickeLimity({d[0].data(), o.Barevny() ? d[1].data() : nullptr, o.Barevny() ? d[2].data() : nullptr},
                                o.BitovaHloubka(), ProMinimum, ProMaximum, 0, 0);
  h.ovladani.HorniHranice = l.Horni;
  h.ovladani.SpodniHranice = l.Spodni;
  EXPECT_TRUE(VykresliDataDoBitmapy(h));
  TPohled p;
  p.bitmapa = h.vystupy.VystupniBitmapa.Pixely;
  TStrukturaSouboru z;
  TPracovniPametNahledu pamet;
  NactiNahledZDisku(cesta, z, pamet);
  TRoztazeniNahledu r;
  r.Individualne = true;
  r.ProcentoMin = ProMinimum;
  r.ProcentoMax = ProMaximum;
  VykresliNahled(z, r, pamet);
  p.nahled = z.Bitmapa.Pixely;
  return p;
}

// The share of pixels whose channels all lie within one level of the reference's.
double PodilShodnych(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  size_t shodnych = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    bool shoda = true;
    for (int posun = 0; posun <= 16; posun += 8)
      shoda = shoda && std::abs(int((a[i] >> posun) & 255) - int((b[i] >> posun) & 255)) <= 1;
    shodnych += shoda;
  }
  return double(shodnych) / double(a.size());
}

// The numbers of a readout text ("R = r\n G = g\n B = b" for colour).
std::vector<double> Cisla(const std::string& text) {
  std::vector<double> c;
  const char* p = text.c_str();
  while (*p) {
    if (*p == 'R' || *p == 'G' || *p == 'B' || *p == '=' || *p == ' ' || *p == '\n') {
      ++p;
      continue;
    }
    char* konec = nullptr;
    c.push_back(std::strtod(p, &konec));
    if (konec == p) return {};
    p = konec;
  }
  return c;
}

class JedenObraz : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(VytvorVlakna(4), ""); }
  void TearDown() override { UvolniVlakna(); }
};

TEST_F(JedenObraz, EveryStorageShowsTheSamePictureAndTheFilesValues) {
  const std::vector<std::vector<double>> roviny = {HvezdnePole(0), HvezdnePole(1), HvezdnePole(2)};
  TDocasnaSlozka slozka;
  TPohled mono, barva;
  for (const TUlozeni& u : Ulozeni()) {
    SCOPED_TRACE(u.popis);
    TFitsPisar p = TFitsPisar::Obraz(u.bitpix, W, H, u.barevne ? 3 : 0);
    for (const auto& [k, h] : u.karty) p.Karta(k, h);
    const std::vector<double> hodnoty = HodnotySouboru(u, roviny);
    for (double h : hodnoty) u.zapis(p, h);
    const std::string cesta = slozka / "obraz.fits";
    ASSERT_TRUE(p.Zapis(cesta));
    TNactenyObraz o;
    const TPohled v = Ukaz(cesta, o);
    ASSERT_TRUE(o.Nacteno());
    TPohled& vzor = o.Barevny() ? barva : mono;
    if (vzor.bitmapa.empty()) {
      vzor = v;  // the 16-bit file comes first
    } else {
      EXPECT_GE(PodilShodnych(v.bitmapa, vzor.bitmapa), 0.999);
      EXPECT_GE(PodilShodnych(v.nahled, vzor.nahled), 0.999);
    }
    // The readout at the extreme pixel, a sky pixel, a star and the last pixel.
    THodnotySouboru soubor;
    soubor.Nastav(cesta, o.Otisk);
    const TVzorkyObrazu vzorky{o.Data.Data(), o.Data.Velikost(), o.TypDat, o.Sirka, o.Vyska,
                               o.Normalizace, o.Prevod,       {},       &soubor};
    size_t hvezda = 0;
    for (size_t i = 0; i < W * H; ++i)
      if (roviny[0][i] > roviny[0][hvezda]) hvezda = i;
    for (const size_t i : {Kraj, Kraj + 1, size_t(0), hvezda, size_t(W) * H - 1}) {
      const std::vector<double> c = Cisla(HodnotaPixelu(vzorky, int64_t(i % W), int64_t(i / W)));
      ASSERT_EQ(c.size(), o.Barevny() ? 3u : 1u) << "pixel " << i;
      for (size_t k = 0; k < c.size(); ++k) {
        const double h = hodnoty[k * W * H + i];
        if (!std::isfinite(h))
          EXPECT_TRUE(std::isnan(h) ? std::isnan(c[k]) : c[k] == h) << "pixel " << i;
        else
          EXPECT_NEAR(c[k], h, o.TypDat == rdRGBF32 ? 6e-7 : 6e-11) << "pixel " << i << ", channel " << k;
      }
    }
  }
}

}  // namespace

// Stepping through a folder of 6000 x 4000 16-bit FITS files (in the page cache) in the main
// window: from the list's selection change to the painted fitted view, against loading and
// rendering the same file without a window, in the same run (goal: the window adds at most
// 50 %). Also the Lanczos rebuild of a 6000 x 4000 picture into 1500 x 1000 (goal: < 100 ms).
#include <stdlib.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/definice.h"
#include "formats/nacti_fit.h"
#include "render/definice_vlaken.h"
#include "render/lanczos.h"
#include "render/testovaci_hostitel.h"
#include "render/vykresleni.h"
#include "support/fits_writer.h"
#include "ui/okna.h"

namespace {

constexpr uint32_t W = 6000, H = 4000;
constexpr int Souboru = 4;
constexpr int Kroku = 16;

double Ted() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char domov[] = "/tmp/kelvora-bench-home-XXXXXX";
  char slozka[] = "/tmp/kelvora-bench-view-XXXXXX";
  if (!mkdtemp(domov) || !mkdtemp(slozka)) return 1;
  setenv("HOME", domov, 1);
  const std::string adresar = std::string(slozka) + "/";
  {
    std::vector<int16_t> v(static_cast<size_t>(W) * H);
    for (int f = 0; f < Souboru; ++f) {
      uint32_t x = 12345u + static_cast<uint32_t>(f);
      for (auto& s : v) {
        x = x * 1664525u + 1013904223u;
        s = static_cast<int16_t>(x >> 16);
      }
      if (!TFitsPisar::Obraz(16, W, H)
               .Cislo("BZERO", 32768)
               .Data(v)
               .Zapis(adresar + "s" + std::to_string(f) + ".fits"))
        return 1;
    }
  }
  QApplication app(argc, argv);
  VytvorSdilenyStav();
  VytvorVlakna();

  // Without a window: load and render.
  std::vector<double> bezOkna;
  {
    TTestovaciHostitel h;
    h.ovladani.HorniHranice = 65535;
    TNactenyObraz obraz;
    for (int i = 0; i < Kroku; ++i) {
      const double t0 = Ted();
      obraz = TNactenyObraz{};
      NactiFitSoubor(obraz, adresar + "s" + std::to_string(i % Souboru) + ".fits", nullptr, nullptr);
      h.Ukaz(obraz);
      if (!obraz.Nacteno() || !VykresliDataDoBitmapy(h)) return 1;
      h.volani.clear();
      bezOkna.push_back(Ted() - t0);
    }
  }

  // Two steps of the window's load besides the reader and the render, alone: refilling the
  // display bitmap of the same size, and the histogram pass over the data.
  std::vector<double> vyplneni, histogram;
  {
    TTestovaciHostitel h;
    TNactenyObraz obraz;
    NactiFitSoubor(obraz, adresar + "s0.fits", nullptr, nullptr);
    h.Ukaz(obraz);
    h.vystupy.VystupniBitmapa.Nastav(W, H);
    for (int i = 0; i < Kroku; ++i) {
      const double t0 = Ted();
      h.vystupy.VystupniBitmapa.Nastav(W, H);
      const double t1 = Ted();
      if (!ZjistiHistogram(h)) return 1;
      vyplneni.push_back(t1 - t0);
      histogram.push_back(Ted() - t1);
    }
  }

  // In the window: selection change to the painted fitted view.
  std::vector<double> vOkne, vyber, nacteni, prepocet, prekresleni;
  double cestaVyrezu = 0;
  {
    auto okna = std::make_unique<TOkna>();
    Tfrm_hlavni& hl = *okna->frm_hlavni;
    hl.PrvotniSpusteni();
    hl.resize(1600, 1000);
    hl.show();
    QCoreApplication::processEvents();
    hl.Pohled->cbSkalovani->setChecked(true);
    hl.Soubory->NactiAdresar(adresar, "s0.fits");
    QCoreApplication::processEvents();
    for (int i = 1; i <= Kroku; ++i) {
      const double t0 = Ted();
      hl.Soubory->SeznamSouboru->setCurrentRow(i % Souboru);
      const double t1 = Ted();
      hl.Pohled->pbVystup->repaint();
      vOkne.push_back(Ted() - t0);
      vyber.push_back(t1 - t0);
      nacteni.push_back(hl.Zobrazeny.CasNacteni);
      prepocet.push_back(hl.Vykresleni->Vystupy().CasPrepoctu);
      prekresleni.push_back(hl.Pohled->CasPrekresleni);
      if (hl.Seznam->IndexAktualnihoSouboru != i % Souboru || hl.Zobrazeny.SouborNelzeNacist() != 0) return 1;
    }
    cestaVyrezu = static_cast<int>(hl.Pohled->PosledniCestaVyrezu);
    std::printf("view %d x %d, zoom %d %%, cut-out %d x %d (path %d, factor %d)\n", hl.Pohled->pbVystup->width(),
                hl.Pohled->pbVystup->height(), hl.Pohled->PriblizeniProcenta, hl.Pohled->BitmapaVyrezu.Sirka,
                hl.Pohled->BitmapaVyrezu.Vyska,
                static_cast<int>(cestaVyrezu), hl.Pohled->PosledniFaktorVyrezu);
    std::printf(
        "in the window (medians): selection change to rendered %.1f ms, of which load %.1f ms and render"
        " %.1f ms (with the navigation picture); paint with the cut-out rebuild %.1f ms\n",
        Median(vyber), Median(nacteni), Median(prepocet), Median(prekresleni));
    bool zavreno = false;
    hl.FormCloseQuery(zavreno);
  }
  const double b = Median(bezOkna), o = Median(vOkne);
  std::printf(
      "6000 x 4000 16-bit FITS: load + render %.1f ms; list step to painted view %.1f ms; window adds %.0f "
      "%%\n",
      b, o, (o / b - 1) * 100);

  std::printf("alone: display bitmap refill %.1f ms, histogram pass %.1f ms\n", Median(vyplneni),
              Median(histogram));

  // Lanczos 6000 x 4000 -> 1500 x 1000.
  TBitmapa32 z, c;
  z.Nastav(W, H);
  uint32_t x = 7;
  for (auto& p : z.Pixely) {
    x = x * 1664525u + 1013904223u;
    p = 0xFF000000u | (x >> 8);
  }
  c.Nastav(1500, 1000);
  std::vector<double> lanczos;
  for (int i = 0; i < 7; ++i) {
    const double t0 = Ted();
    if (!PrevzorkujLanczos(z, c)) return 1;
    lanczos.push_back(Ted() - t0);
  }
  std::printf("Lanczos 6000 x 4000 -> 1500 x 1000: %.1f ms (median of 7)\n", Median(lanczos));

  UvolniVlakna();
  ZrusSdilenyStav();
  std::system(("rm -rf '" + std::string(slozka) + "' '" + domov + "'").c_str());
  return 0;
}

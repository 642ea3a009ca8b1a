// Stepping through a folder of 6000 x 4000 16-bit FITS star fields (in the page cache) in the
// main window with the automatic stretch: from the list's selection change to the painted
// fitted view, the messages left after it run as the event loop runs them, with the repaint
// passes of the window it takes, in a folder of 10 entries and in one of 100,000. Measured in the
// same run: the same steps without a window (load into a new record while the previous image
// lives, as the window does, the data histogram the load counted, the stretch's limits and the
// render into the kept display bitmap with the reduction and cut-out the view asks for), measured
// after each window, and the floor: a parallel read of the file and a
// parallel write of a display-size buffer; the read with the histogram counted
// against the read and the histogram pass after it; and the fitted cut-out's rebuild alone:
// an averaging pass and a one-thread stretch, the pool's averaging stretch, and the pool's
// stretch of the reduction the render made. Goals: a step <= 1.3 x the steps without a window
// and <= 3 x the floor, one repaint pass, and the step among 100,000 files within 10 % of the
// step among 10. The same steps (window, without a window, floor) are measured for folders of
// 32-bit float star fields (BITPIX -32), 64-bit float ones (BITPIX -64), 32-bit integer ones
// (BITPIX 32) and 16-bit colour ones (NAXIS3 = 3), and every kind's window step is set against
// its own floor (goal 2.0).
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "common/definice.h"
#include "formats/FitsReader.h"
#include "formats/nacti_fit.h"
#include "hvezdne_pole.h"
#include "render/definice_vlaken.h"
#include "render/roztazeni_histogramu.h"
#include "render/testovaci_hostitel.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"
#include "render/vykresleni.h"
#include "support/fits_writer.h"
#include "ui/okna/okna.h"
#include "ui/rizeni/obraz_bitmapy.h"
#include "mereni.h"
#include "okno_mereni.h"

namespace {

constexpr uint32_t W = 6000, H = 4000;
constexpr int Souboru = 4;
constexpr int Kroku = 16;

// The kinds of star field stepped through: files <predpona>0.fits .. <predpona>3.fits.
struct TDruhPole {
  const char* popis;
  const char* predpona;
};
constexpr TDruhPole Druhy[] = {
    {"16-bit mono", "s"}, {"-32", "f"}, {"-64", "d"}, {"32-bit", "i"}, {"16-bit colour", "c"}};

// The star fields of a kind written as a camera would: 16-bit with BZERO 32768, -32 and -64
// floats and 32-bit integers of the same values, colour as three 16-bit planes.
bool ZapisPole(const std::string& cesta, const TDruhPole& d, uint32_t semeno) {
  const bool barevny = d.predpona[0] == 'c';
  const std::vector<uint16_t> pole = HvezdnePole(W, H, barevny ? 3 : 1, semeno);
  switch (d.predpona[0]) {
    case 'f': return TFitsPisar::Obraz(-32, W, H).Data(std::vector<float>(pole.begin(), pole.end())).Zapis(cesta);
    case 'd': return TFitsPisar::Obraz(-64, W, H).Data(std::vector<double>(pole.begin(), pole.end())).Zapis(cesta);
    case 'i': return TFitsPisar::Obraz(32, W, H).Data(std::vector<int32_t>(pole.begin(), pole.end())).Zapis(cesta);
    default: break;
  }
  // The planes one after another.
  std::vector<int16_t> v(pole.size());
  const size_t pixelu = size_t(W) * H;
  for (size_t i = 0; i < v.size(); ++i) {
    const size_t c = barevny ? i % 3 : 0, k = barevny ? i / 3 : i;
    v[c * pixelu + k] = static_cast<int16_t>(int32_t(pole[i]) - 32768);
  }
  return TFitsPisar::Obraz(16, W, H, barevny ? 3 : 0).Cislo("BZERO", 32768).Data(v).Zapis(cesta);
}

// Reads the whole file with `vlaken` threads, each a contiguous part, into a kept buffer.
bool CtiParalelne(const std::string& cesta, std::vector<uint8_t>& buffer, unsigned vlaken) {
  const int fd = open(cesta.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return false;
  }
  const size_t n = static_cast<size_t>(st.st_size);
  buffer.resize(n);
  std::vector<std::thread> t;
  std::vector<char> ok(vlaken, 0);
  for (unsigned i = 0; i < vlaken; ++i)
    t.emplace_back([&, i] {
      size_t od = n * i / vlaken;
      const size_t po = n * (i + 1) / vlaken;
      while (od < po) {
        const ssize_t r = pread(fd, buffer.data() + od, po - od, static_cast<off_t>(od));
        if (r <= 0) return;
        od += static_cast<size_t>(r);
      }
      ok[i] = 1;
    });
  for (auto& v : t) v.join();
  close(fd);
  return std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
}

// The four star fields of a kind (prefix `predpona`) linked into a new sub-folder `jmeno` of
// `adresar`, with empty entries after them (by name) up to `zaznamu` entries. Returns the
// sub-folder, empty on failure.
std::string SlozkaSPoli(const std::string& adresar, const std::string& jmeno, int zaznamu,
                        const std::string& predpona = "s") {
  const std::string slozka = adresar + jmeno;
  if (mkdir(slozka.c_str(), 0755) != 0) return {};
  for (int f = 0; f < Souboru; ++f) {
    const std::string j = predpona + std::to_string(f) + ".fits";
    if (link((adresar + j).c_str(), (slozka + j).c_str()) != 0) return {};
  }
  for (int i = Souboru; i < zaznamu; ++i) {
    char j[32];
    std::snprintf(j, sizeof j, "z%06d.fits", i);
    const int fd = open((slozka + j).c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) return {};
    close(fd);
  }
  return slozka;
}

// What the window's steps took, per step.
struct TKroky {
  std::vector<double> krok, vyber, nacteni, prepocet, prekresleni, pruchodu;
};

// The reduction and cut-out the fitted view last asked of the render: the steps without a
// window ask the same, so that both do the same work.
TVystupyVykresleni::TZmenseniPohledu pozadavekPohledu;

// The window on `slozka`, fitted with the automatic stretch, stepped over the star fields by
// the list's selection; each step runs the messages it leaves as the event loop does.
bool Krokuj(TOkna& okna, const std::string& slozka, TKroky& k, const std::string& predpona = "s") {
  Tfrm_hlavni& hl = OtevriOkno(okna);
  TProhlizec& P = *okna.prohlizec;
  hl.Limity->rbAutomaticky->setChecked(true);
  P.NactiAdresar(slozka, predpona + "0.fits");
  while (P.Zaneprazdneno() || P.Prace().PocetCekajicich() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
  if (P.Seznam().SouboryVSeznamu() == 0 || P.Obraz().SouborNelzeNacist() != 0) {
    std::fprintf(stderr, "%s: the first file did not load\n", slozka.c_str());
    return false;
  }
  // Pictures rebuilt for the new image and paints of the view, counted per step.
  int prestaveno = 0, namalovano = 0;
  QObject::connect(hl.Pohled, &TPohled::Prekresleno, [&] { ++prestaveno; });
  QObject::connect(hl.Pohled, &TPohled::Namalovano, [&] { ++namalovano; });
  for (int i = 1; i <= Kroku; ++i) {
    prestaveno = namalovano = 0;
    const int pruchoduPred = hl.Malovani->Pruchodu();
    const double t0 = Ted();
    P.Seznam().NastavAktualni(i % Souboru, QItemSelectionModel::ClearAndSelect);
    const double t1 = Ted();
    // What the event loop does next: the messages left, among them any paint still pending.
    QCoreApplication::processEvents();
    k.krok.push_back(Ted() - t0);
    // Whatever the step leaves for later passes runs too before its passes are counted.
    for (int j = 0; j < 5; ++j) QCoreApplication::processEvents();
    // The new image's picture, rebuilt once (the cut-out the render made) and painted.
    if (prestaveno != 1 || namalovano < 1 || !hl.Pohled->PosledniVyrezZVykresleni) {
      std::fprintf(stderr, "step %d: the picture rebuilt %d times, painted %d times, %s\n", i, prestaveno,
                   namalovano, hl.Pohled->PosledniVyrezZVykresleni ? "the render's cut-out" : "stretched at paint");
      return false;
    }
    k.vyber.push_back(t1 - t0);
    k.nacteni.push_back(P.Obraz().CasNacteni);
    k.prepocet.push_back(P.Vykresleni().Vystupy().CasPrepoctu);
    k.prekresleni.push_back(P.Pohled().CasPrekresleni);
    k.pruchodu.push_back(hl.Malovani->Pruchodu() - pruchoduPred);
    if (P.Seznam().IndexAktualnihoSouboru != i % Souboru || P.Obraz().SouborNelzeNacist() != 0) return false;
  }
  pozadavekPohledu = P.Vykresleni().Vystupy().ZmenseniPohledu;
  return pozadavekPohledu.Faktor != 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char domov[] = "/tmp/kelvora-bench-home-XXXXXX";
  char slozka[] = "/tmp/kelvora-bench-view-XXXXXX";
  if (!mkdtemp(domov) || !mkdtemp(slozka)) return 1;
  setenv("HOME", domov, 1);
  const std::string adresar = std::string(slozka) + "/";
  auto cestaDruhu = [&](const char* predpona, int i) {
    return adresar + predpona + std::to_string(i % Souboru) + ".fits";
  };
  auto cesta = [&](int i) { return cestaDruhu("s", i); };
  for (const TDruhPole& d : Druhy)
    for (int f = 0; f < Souboru; ++f) {
      const uint32_t semeno = 11u + 10u * uint32_t(&d - Druhy) + static_cast<uint32_t>(f);
      if (!ZapisPole(cestaDruhu(d.predpona, f), d, semeno)) return 1;
    }
  // The files stay in the page cache; their write-back must not run while the steps are timed.
  sync();
  QApplication app(argc, argv);
  VytvorSdilenyStav();
  VytvorVlakna();
  const TVolbyZobrazeni volby;  // the stretch's default percentages

  // The floor of a kind: a parallel read of its file (as many threads as the loader uses) and a
  // parallel write of a display-size buffer, both kept from step to step.
  struct TPodlaha {
    std::vector<double> cteni, zapis;
    double Soucet() const { return Median(cteni) + Median(zapis); }
  };
  auto Podlaha = [&](const char* predpona, TPodlaha& p) {
    std::vector<uint8_t> soubor;
    TBitmapa32 displej;
    displej.Nastav(W, H);
    TFondVlaken& fond = VlaknaPrepoctu();
    const unsigned vlakenCteni = std::min(4u, PocetLogickychCpu());
    for (int i = 0; i < Kroku; ++i) {
      const double t0 = Ted();
      if (!CtiParalelne(cestaDruhu(predpona, i), soubor, vlakenCteni)) return false;
      const double t1 = Ted();
      const uint32_t px = 0xFF000000u | uint32_t(i);
      fond.Spust([&](unsigned k) {
        const TRozdeleni r{static_cast<uint64_t>(H), fond.Pocet()};
        for (uint64_t y = r.Od(k); y < r.Od(k + 1); ++y) std::fill_n(displej.Radek(int32_t(y)), W, px);
      });
      p.zapis.push_back(Ted() - t1);
      p.cteni.push_back(t1 - t0);
    }
    return true;
  };
  TPodlaha podlahy[std::size(Druhy)];

  // Without a window: the window's steps on the same files.
  auto BezOkna = [&](const char* predpona, std::vector<double>& kroky) {
    TTestovaciHostitel h;
    TNactenyObraz obraz;
    for (int i = 0; i < Kroku; ++i) {
      const double t0 = Ted();
      TNactenyObraz novy;
      NactiFitSoubor(novy, cestaDruhu(predpona, i), nullptr, nullptr, true);
      if (!novy.Nacteno()) return false;
      obraz = std::move(novy);
      h.Ukaz(obraz);
      h.obraz.VerzeDat = uint64_t(i) + 1;
      if (!PrevezmiHistogramDat(h.vystupy, std::move(obraz.HistogramDat), h.obraz.VerzeDat)) return false;
      const THistogramyDat& hd = h.vystupy.HistogramyDat;
      const bool barevny = obraz.Barevny();
      const TAutomatickeLimity l = SpocitejAutomatickeLimity(
          {hd[0].data(), barevny ? hd[1].data() : nullptr, barevny ? hd[2].data() : nullptr},
          obraz.BitovaHloubka(), volby.ProMinimum, volby.ProMaximum, RozsahTridy(obraz.BitovaHloubka()), 0);
      h.ovladani.HorniHranice = l.Horni;
      h.ovladani.SpodniHranice = l.Spodni;
      h.vystupy.ZmenseniPohledu = pozadavekPohledu;
      if (!VykresliDataDoBitmapy(h)) return false;
      h.volani.clear();
      kroky.push_back(Ted() - t0);
    }
    return true;
  };
  std::vector<double> bezOknaDruhu[std::size(Druhy)];
  // As the application starts: the shared state and the workers made anew.
  auto OdZnovu = [] {
    ZrusSdilenyStav();
    VytvorSdilenyStav();
    VytvorVlakna();
  };
  // The floor and the steps without a window of kind d, measured again after each of its
  // windows, so that what drifts over the run (heat, the other load of the machine) weighs on
  // the window and on what it is set against alike.
  auto Srovnani = [&](size_t d) {
    OdZnovu();
    return Podlaha(Druhy[d].predpona, podlahy[d]) && BezOkna(Druhy[d].predpona, bezOknaDruhu[d]);
  };

  // Two steps of the window's load besides the reader and the render, alone: refilling the
  // display bitmap of the same size (fresh pages), and the histogram pass over the data.
  std::vector<double> vyplneni, histogram;
  {
    TTestovaciHostitel h;
    TNactenyObraz obraz;
    NactiFitSoubor(obraz, cesta(0), nullptr, nullptr);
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

  // The reader alone into a kept buffer, with the histogram counted as it converts, against the
  // read without it followed by the histogram pass.
  std::vector<double> sHistogramem, bezHistogramu, pruchod;
  {
    TTestovaciHostitel h;
    TNactenyObraz obraz;
    NactiFitSoubor(obraz, cesta(0), nullptr, nullptr);
    h.Ukaz(obraz);
    std::vector<uint64_t> histogram;
    for (int i = 0; i < Kroku; ++i) {
      for (int s = 0; s < 2; ++s) {
        TFitsReader r(cesta(i));
        if (!r.ReadHeader()) return 1;
        // The loader's threads for each: with the count, and for a conversion alone.
        const unsigned vlaken = VlaknaCteniFits(r.Kind, s == 0);
        const double t0 = Ted();
        const uint64_t n = r.ReadImage(obraz.Data.Data(), obraz.Data.Velikost(), nullptr, vlaken,
                                       s == 0 ? &histogram : nullptr);
        const double t1 = Ted();
        if (n == 0 || (s == 0 && histogram.empty())) return 1;
        if (s == 0) {
          sHistogramem.push_back(t1 - t0);
        } else {
          if (!ZjistiHistogram(h)) return 1;
          bezHistogramu.push_back(t1 - t0);
          pruchod.push_back(Ted() - t1);
        }
      }
    }
  }

  // In the window: selection change to the painted fitted view, in a folder of the four star
  // fields among 10 entries, and among 100,000.
  const std::string deset = SlozkaSPoli(adresar, "deset/", 10), stoTisic = SlozkaSPoli(adresar, "sto_tisic/", 100000);
  if (deset.empty() || stoTisic.empty()) return 1;
  int vysledek = 0;
  TKroky k10, k100k;
  double cestaVyrezu = 0;
  // Each window starts as the application does: the shut-down of the one before released the
  // workers. The two folders take turns, so that what warms up over the run favours neither.
  auto Okno = [&](const std::string& slozka, TKroky& k, size_t d = 0) {
    OdZnovu();
    auto okna = std::make_unique<TOkna>();
    if (!Krokuj(*okna, slozka, k, Druhy[d].predpona)) vysledek = 1;
    bool zavreno = false;
    okna->frm_hlavni->FormCloseQuery(zavreno);
    if (!Srovnani(d)) vysledek = 1;
  };
  Okno(stoTisic, k100k);
  Okno(deset, k10);
  Okno(stoTisic, k100k);
  OdZnovu();
  {
    auto okna = std::make_unique<TOkna>();
    Tfrm_hlavni& hl = *okna->frm_hlavni;
    TProhlizec& P = *okna->prohlizec;
    if (!Krokuj(*okna, deset, k10)) vysledek = 1;
    cestaVyrezu = static_cast<int>(hl.Pohled->PosledniCestaVyrezu);
    std::printf("view %d x %d, zoom %d %%, cut-out %d x %d (path %d, factor %d)\n", hl.Pohled->pbVystup->width(),
                hl.Pohled->pbVystup->height(), P.Pohled().PriblizeniProcenta, P.Pohled().BitmapaVyrezu.Sirka,
                P.Pohled().BitmapaVyrezu.Vyska,
                static_cast<int>(cestaVyrezu), hl.Pohled->PosledniFaktorVyrezu);
    std::printf(
        "in the window (medians): selection change to rendered %.1f ms, of which load %.1f ms and render"
        " %.1f ms (with the reduction and the cut-out for the view); paint with the cut-out taken %.1f ms;"
        " repaint passes of the window per step %.0f (goal 1)\n",
        Median(k10.vyber), Median(k10.nacteni), Median(k10.prepocet), Median(k10.prekresleni), Median(k10.pruchodu));
    // The fitted cut-out's rebuild from the last display bitmap, alone: the averaging pass and
    // the toolkit's stretch on the calling thread (as the view did), against the stretch that
    // averages the rows it takes on the pool.
    {
      const TBitmapa32& zdroj = P.Vykresleni().ZdrojPohledu();
      const uint8_t f = hl.Pohled->PosledniFaktorVyrezu;
      TBitmapa32 mensi, vyrez;
      mensi.Nastav(zdroj.Sirka / f, zdroj.Vyska / f);
      vyrez.Nastav(P.Pohled().BitmapaVyrezu.Sirka, P.Pohled().BitmapaVyrezu.Vyska);
      const QRectF cela(0, 0, mensi.Sirka, mensi.Vyska);
      const TBitmapa32* zmenseny = ZmensenyVystup(P.Vykresleni().Vystupy(), f);
      if (!zmenseny) return 1;  // the render made the view's reduction
      std::vector<double> predtim, prumer, ted;
      for (int i = 0; i < Kroku; ++i) {
        const double t0 = Ted();
        PrepocitejObrazPrumerovanim(VlaknaPrepoctuPrumerovanim(), mensi, zdroj, f);
        RoztahniCast(mensi, cela, vyrez, false);
        const double t1 = Ted();
        RoztahniPrumer(VlaknaPrepoctuPrumerovanim(), zdroj, f, cela, vyrez);
        const double t2 = Ted();
        RoztahniCast(VlaknaPrepoctuPrumerovanim(), *zmenseny, cela, vyrez);
        ted.push_back(Ted() - t2);
        prumer.push_back(t2 - t1);
        predtim.push_back(t1 - t0);
      }
      std::printf("cut-out rebuild alone: averaging pass + one-thread stretch %.1f ms, averaging stretch on the"
                  " pool %.1f ms, stretch of the render's reduction %.1f ms (%.2f x the first)\n",
                  Median(predtim), Median(prumer), Median(ted), Median(ted) / Median(predtim));
    }
    bool zavreno = false;
    hl.FormCloseQuery(zavreno);
  }
  if (!Srovnani(0)) return 1;
  // The other kinds, each in folders of 10 in two windows.
  TKroky kDruhu[std::size(Druhy)];
  for (size_t d = 1; d < std::size(Druhy); ++d) {
    const std::string sl = SlozkaSPoli(adresar, std::string(Druhy[d].predpona) + "_deset/", 10, Druhy[d].predpona);
    if (sl.empty()) return 1;
    for (int kolo = 0; kolo < 2; ++kolo) Okno(sl, kDruhu[d], d);
  }
  kDruhu[0] = k10;
  const double podlaha = podlahy[0].Soucet();
  const double b = Median(bezOknaDruhu[0]), o = Median(k10.krok), o100k = Median(k100k.krok);
  std::printf("floor: parallel read of the file %.1f ms + parallel write of the display bitmap %.1f ms = %.1f ms\n",
              Median(podlahy[0].cteni), Median(podlahy[0].zapis), podlaha);
  std::printf("without a window: load with the histogram counted, stretch and render %.1f ms\n", b);
  std::printf("list step to painted view %.1f ms = %.2f x without a window (goal 1.3), %.2f x the floor (goal 3)\n",
              o, o / b, o / podlaha);
  std::printf("list step in a folder of 100,000 files %.1f ms = %.3f x the folder of 10 (goal within 1.10);"
              " repaint passes per step %.0f\n",
              o100k, o100k / o, Median(k100k.pruchodu));
  std::printf("alone: display bitmap refill %.1f ms, histogram pass %.1f ms\n", Median(vyplneni),
              Median(histogram));
  std::printf("read with the histogram counted %.1f ms against read %.1f ms + histogram pass %.1f ms (%.2f x)\n",
              Median(sHistogramem), Median(bezHistogramu), Median(pruchod),
              Median(sHistogramem) / (Median(bezHistogramu) + Median(pruchod)));
  std::printf("list step to painted view against its kind's floor (4-thread read of the file + display write):\n");
  for (size_t d = 0; d < std::size(Druhy); ++d) {
    const TKroky& k = kDruhu[d];
    const TPodlaha& p = podlahy[d];
    std::printf("  %-14s step %5.1f ms (load %5.1f, render %5.1f), without a window %5.1f ms, floor %4.1f + %4.1f ="
                " %5.1f ms: %.2f x the floor (goal 2.0), repaint passes per step %.0f\n",
                Druhy[d].popis, Median(k.krok), Median(k.nacteni), Median(k.prepocet), Median(bezOknaDruhu[d]),
                Median(p.cteni), Median(p.zapis), p.Soucet(), Median(k.krok) / p.Soucet(), Median(k.pruchodu));
  }

  UvolniVlakna();
  ZrusSdilenyStav();
  std::system(("rm -rf '" + std::string(slozka) + "' '" + domov + "'").c_str());
  return vysledek;
}

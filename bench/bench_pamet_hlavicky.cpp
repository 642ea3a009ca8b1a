// The memory a large FITS header costs in the main window: a file of 360,000 cards (a header of
// 28.8 MB, the longest one read, over a tiny image) is shown with its header table, then the window moves on to a
// small file. Printed against the header's size in the file: the heap in use and the resident
// memory while the header is shown, their peak during its load, and what stays after moving on.
// Goal: while shown, the heap in use <= 1.5 x the header's size; after moving on, <= 0.1 x.
//
// Usage: bench_pamet_hlavicky [cards]
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/definice.h"
#include "render/definice_vlaken.h"
#include "support/fits_writer.h"
#include "ui/okna/okna.h"
#include "okno_mereni.h"

namespace {

// Resident memory in kB: now (VmRSS) or the peak since the last reset (VmHWM).
long Status(const char* pole) {
  std::ifstream f("/proc/self/status");
  std::string radek;
  while (std::getline(f, radek))
    if (radek.rfind(pole, 0) == 0) return std::atol(radek.c_str() + std::char_traits<char>::length(pole));
  return -1;
}
void VynulujSpicku() { std::ofstream("/proc/self/clear_refs") << "5"; }
// Bytes the program holds from malloc, small blocks and large mapped ones.
double Halda() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd);
}

// A header of `karet` cards, END included, as an observatory's pipeline writes long ones:
// keyword cards with string values and comments, HISTORY and COMMENT lines, full or nearly.
void ZapisVelky(const std::string& cesta, size_t karet) {
  TFitsPisar p = TFitsPisar::Obraz(16, 4, 4);
  char t[96];
  for (size_t i = p.PocetKaret(); i + 1 < karet; ++i) {
    switch (i % 4) {
      case 0:
        std::snprintf(t, sizeof t, "'calibration step %06zu applied' / pipeline stage", i);
        p.Karta("P" + std::to_string(i % 10000000), t);
        break;
      case 1:
        std::snprintf(t, sizeof t, "HISTORY frame %zu combined from the darks of the night, sigma 3.0", i);
        p.Surova(t);
        break;
      case 2:
        std::snprintf(t, sizeof t, "%20.6f / [deg] pointing of sample %zu", double(i) * 1e-3, i);
        p.Karta("Q" + std::to_string(i % 10000000), t);
        break;
      default:
        std::snprintf(t, sizeof t, "COMMENT %zu", i);
        p.Surova(t);
    }
  }
  p.Nuly(4 * 4 * 2);
  p.Zapis(cesta);
}

void CekejNaKlid(TProhlizec& p) {
  while (p.Zaneprazdneno() || p.Prace().PocetCekajicich() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  const size_t karet = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 360000;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char domov[] = "/tmp/kelvora-bench-home-XXXXXX";
  char slozka[] = "/tmp/kelvora-bench-header-XXXXXX";
  if (!mkdtemp(domov) || !mkdtemp(slozka)) return 1;
  setenv("HOME", domov, 1);
  struct TUklid {
    std::string a, b;
    ~TUklid() {
      std::filesystem::remove_all(a);
      std::filesystem::remove_all(b);
    }
  } uklid{domov, slozka};
  const std::string adresar = std::string(slozka) + "/";
  ZapisVelky(adresar + "a_big.fits", karet);
  if (!TFitsPisar::Obraz(16, 64, 48).Nuly(64 * 48 * 2).Zapis(adresar + "b_small.fits")) return 1;
  const double hlavicka = double(karet) * 80;

  QApplication app(argc, argv);
  VytvorSdilenyStav();
  int vysledek = 0;
  {
    TOkna okna;
    OtevriOkno(okna);
    TProhlizec& P = *okna.prohlizec;
    if (!P.Volby().UkazInformace) P.PrepniInformace();  // the header table is shown
    P.NactiAdresar(adresar, "b_small.fits");
    CekejNaKlid(P);
    malloc_trim(0);
    const double halda0 = Halda();
    const long rss0 = Status("VmRSS:");

    VynulujSpicku();
    P.Seznam().NastavAktualni(0, QItemSelectionModel::ClearAndSelect);
    CekejNaKlid(P);
    const double halda1 = Halda();
    const long rss1 = Status("VmRSS:"), spicka = Status("VmHWM:");
    const int radku = P.Parametry().PocetRadku();

    P.Seznam().NastavAktualni(1, QItemSelectionModel::ClearAndSelect);
    CekejNaKlid(P);
    const double halda2 = Halda();
    const long rss2 = Status("VmRSS:");

    const double mb = 1e6, kb = 1e3;
    std::printf("header of %zu cards (%.1f MB), %d rows shown\n", karet, hlavicka / mb, radku);
    std::printf("shown: heap +%.1f MB (%.2f x the header, goal 1.5), resident +%.1f MB (%.2f x), peak resident"
                " during the load +%.1f MB (%.2f x)\n",
                (halda1 - halda0) / mb, (halda1 - halda0) / hlavicka, (rss1 - rss0) * kb / mb,
                (rss1 - rss0) * kb / hlavicka, (spicka - rss0) * kb / mb, (spicka - rss0) * kb / hlavicka);
    std::printf("moved on: heap +%.1f MB (%.2f x, goal 0.1), resident +%.1f MB (%.2f x)\n", (halda2 - halda0) / mb,
                (halda2 - halda0) / hlavicka, (rss2 - rss0) * kb / mb, (rss2 - rss0) * kb / hlavicka);
    if (size_t(radku) + 1 != karet) {
      std::fprintf(stderr, "the header table shows %d rows of %zu cards\n", radku, karet - 1);
      vysledek = 1;
    }
    bool zavreno = false;
    okna.frm_hlavni->FormCloseQuery(zavreno);
  }
  UvolniVlakna();
  return vysledek;
}

// Thumbnail runs, measured in one run of this program:
//  1. the thumbnails of a folder of 200 star fields of 6000 x 4000 16-bit FITS in the page cache
//     against a parallel plain read of the same files on as many threads (goal <= 1.5);
//  2. the same 200 thumbnails stretched again after a limit change, no file access (goal <= 50 ms);
//  3. the resident memory that 1,000 thumbnails of such files add (goal <= 0.7 MB per file);
//  4. runs over 200, 800 and 2,000 such files: the time per file at 2,000 over that at 200
//     (goal <= 1.2), and the fresh pages each file faults in.
// The folder holds a few distinct files under many names (hard links), so that it fits the
// page cache of a shared machine; every name is opened and read as a file of its own.
//
// Usage: bench_nahledy [files of 1 and 2, default 200] [distinct files, default 4]
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/soubor_io.h"
#include "mereni.h"
#include "render/definice_vlaken.h"
#include "render/vlakna_nahledy.h"
#include "render/zmenseni_nahledu.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"

namespace {
constexpr uint32_t Sirka = 6000, Vyska = 4000;

// A star field: sky background with noise and a few thousand stars of Gaussian profile.
std::vector<uint8_t> HvezdnePole(uint32_t semeno) {
  std::vector<uint16_t> obraz(size_t{Sirka} * Vyska);
  std::mt19937 gen(semeno);
  std::normal_distribution<float> sum(1200.0f, 40.0f);
  for (uint16_t& v : obraz) v = static_cast<uint16_t>(std::clamp(sum(gen), 0.0f, 65535.0f));
  std::uniform_real_distribution<float> poloha(0, 1), jas(0, 1);
  for (int i = 0; i < 3000; ++i) {
    const float cx = poloha(gen) * Sirka, cy = poloha(gen) * Vyska;
    const float vrchol = 2000.0f + 60000.0f * std::pow(jas(gen), 4.0f), sigma = 1.2f + 2.0f * jas(gen);
    for (int dy = -8; dy <= 8; ++dy)
      for (int dx = -8; dx <= 8; ++dx) {
        const int x = int(cx) + dx, y = int(cy) + dy;
        if (x < 0 || y < 0 || x >= int(Sirka) || y >= int(Vyska)) continue;
        uint16_t& v = obraz[size_t(y) * Sirka + size_t(x)];
        const float p = vrchol * std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
        v = static_cast<uint16_t>(std::min(65535.0f, v + p));
      }
  }
  TFitsPisar p = TFitsPisar::Obraz(16, Sirka, Vyska);
  p.Karta("BZERO", "32768");
  for (uint16_t v : obraz) p.Vzorek(static_cast<int16_t>(int32_t(v) - 32768));
  return p.Sestav();
}

// The window as a run sees it: its own records and paths, no progress bar.
class THostitel : public IHostitelNahledu {
 public:
  TVstupBehuNahledu vstup{1150, 2500, bh16, false, 1, 99};
  std::vector<std::string> cesty;
  std::unique_ptr<std::vector<TStrukturaSouboru>> zaznamy;
  std::atomic<bool> koncime{false}, vytvarim{false};

  TVstupBehuNahledu VstupBehu() override { return vstup; }
  size_t PocetSouboru() override { return cesty.size(); }
  TStrukturaSouboru* Zaznam(size_t p) override { return &(*zaznamy)[p]; }
  std::string CestaSouboru(size_t p) override { return cesty[p]; }
  const TGammaLut* Gamma() override { return nullptr; }
  std::atomic<bool>& Koncime() override { return koncime; }
  std::atomic<bool>& VytvarimNahledy() override { return vytvarim; }
  void ZacniPrubeh(int32_t) override {}
  void PosunPrubeh(int32_t) override {}
  void PrekresliNahled(size_t) override {}
  void ObnovMrizku() override {}
  void ZpracujZpravy() override {}
};

// Every file read whole on `vlaken` threads, each into its own buffer that is already mapped.
double ParalelniCteni(const std::vector<std::string>& cesty, unsigned vlaken, size_t velikost) {
  std::vector<std::vector<uint8_t>> buffery(vlaken, std::vector<uint8_t>(velikost, 1));
  std::atomic<size_t> dalsi{0};
  std::atomic<bool> chyba{false};
  const double t0 = Ted();
  std::vector<std::thread> t;
  for (unsigned i = 0; i < vlaken; ++i)
    t.emplace_back([&, i] {
      for (size_t j; (j = dalsi++) < cesty.size();) {
        TCtenySoubor f;
        if (f.Otevri(cesty[j]) != TCtenySoubor::Vysledek::Ok || !f.Cti(0, buffery[i].data(), f.Velikost()))
          chyba = true;
      }
    });
  for (auto& v : t) v.join();
  if (chyba) std::fprintf(stderr, "plain read failed\n");
  return Ted() - t0;
}

size_t RezidentniBajty() {
  long stranek = 0, rezidentni = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &stranek, &rezidentni) != 2) rezidentni = 0;
    std::fclose(f);
  }
  return static_cast<size_t>(rezidentni) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Minor page faults of the process so far (every thread).
long NoveStranky() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// Runs over the first 200, 800 and 2,000 files of `cesty`, `kol` rounds. In a round each size
// runs until 2,000 files are done (10 runs of 200, 3 of 800, one of 2,000), its runs spread
// evenly over the round between those of the other sizes, so that every size is timed over as
// long and as mixed a stretch of a busy machine's time. Every run gets new records, as after a
// folder read, whose samples and bitmaps are new pages (see main); the fresh pages per file
// show what the runs faulted in. False when a thumbnail is missing.
bool BehyPodleVelikosti(const std::vector<std::string>& cesty, int kol) {
  const size_t velikosti[] = {200, 800, 2000};
  constexpr size_t N = std::size(velikosti);
  // The round's runs: (place in the round, size), run b of a size's `behu` at (b + 0.5) / behu.
  std::vector<std::pair<double, size_t>> poradi;
  for (size_t k = 0; k < N; ++k) {
    const size_t behu = (velikosti[N - 1] + velikosti[k] - 1) / velikosti[k];
    for (size_t b = 0; b < behu; ++b) poradi.emplace_back((double(b) + 0.5) / double(behu), k);
  }
  std::sort(poradi.begin(), poradi.end());
  std::vector<double> naSoubor[N], stranek[N];
  THostitel h;
  bool ok = true;
  for (int kolo = 0; kolo < kol; ++kolo) {
    double cas[N] = {};
    long nove[N] = {};
    size_t souboru[N] = {};
    for (const auto& [misto, k] : poradi) {
      const size_t n = velikosti[k];
      h.zaznamy.reset();
      h.cesty.assign(cesty.begin(), cesty.begin() + static_cast<std::ptrdiff_t>(n));
      h.zaznamy = std::make_unique<std::vector<TStrukturaSouboru>>(n);
      const long s0 = NoveStranky();
      const double t0 = Ted();
      SpustVytvareniNahledu(-1, h);
      cas[k] += Ted() - t0;
      nove[k] += NoveStranky() - s0;
      souboru[k] += n;
      for (const TStrukturaSouboru& z : *h.zaznamy) ok = ok && z.Velikost == 400 * 266;
    }
    for (size_t k = 0; k < N; ++k) {
      naSoubor[k].push_back(cas[k] / double(souboru[k]));
      stranek[k].push_back(double(nove[k]) / double(souboru[k]));
    }
  }
  h.zaznamy.reset();
  for (size_t k = 0; k < N; ++k)
    std::printf("  runs over %4zu files  %.3f ms per file  %5.1f fresh pages per file\n", velikosti[k],
                Median(naSoubor[k]), Median(stranek[k]));
  std::printf(
      "  time per file at %zu over at %zu: ratio %.3f (goal <= 1.2); the samples and bitmap a record keeps "
      "are %.1f pages\n",
      velikosti[N - 1], velikosti[0], Median(naSoubor[N - 1]) / Median(naSoubor[0]),
      (400.0 * 266 * 2 + 400.0 * 266 * 4) / double(sysconf(_SC_PAGESIZE)));
  return ok;
}

std::vector<std::string> Slozka(const TDocasnaSlozka& s, const std::vector<std::string>& vzory, size_t pocet,
                                const std::string& predpona) {
  std::vector<std::string> cesty;
  for (size_t i = 0; i < pocet; ++i) {
    cesty.push_back(s / (predpona + std::to_string(i) + ".fits"));
    if (::link(vzory[i % vzory.size()].c_str(), cesty.back().c_str()) != 0) std::perror("link");
  }
  return cesty;
}

}  // namespace

int main(int argc, char** argv) {
  // Blocks the size of a record's samples and bitmap are mapped and unmapped one by one, as in a
  // viewer that has freed no big block yet. Otherwise the allocator decides from what was freed
  // before whether a run finds the previous records' pages still faulted in (for 200 files it
  // does, for 800 it does not), and runs would not pay for their records' own pages alike.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  const size_t souboru = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  const size_t ruznych = std::max<size_t>(1, argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 4);
  VytvorVlakna();
  const unsigned vlaken = static_cast<unsigned>(PocetVlakenNahledu);
  TDocasnaSlozka slozka;
  std::vector<std::string> vzory;
  for (size_t i = 0; i < ruznych; ++i) {
    vzory.push_back(slozka / ("vzor" + std::to_string(i) + ".fits"));
    if (!TFitsPisar::ZapisBajty(vzory.back(), HvezdnePole(static_cast<uint32_t>(i + 1)))) return 1;
  }
  TCtenySoubor f;
  f.Otevri(vzory[0]);
  const size_t velikost = f.Velikost();
  const std::vector<std::string> cesty = Slozka(slozka, vzory, souboru, "f");
  std::printf("thumbnail runs: %zu star fields of %u x %u 16-bit FITS (%.1f MB, %zu distinct), %u workers\n",
              souboru, Sirka, Vyska, velikost / 1e6, ruznych, vlaken);
  ParalelniCteni(cesty, vlaken, velikost);  // into the page cache

  // Memory first, while the process has freed nothing yet: the records exist before the run,
  // as after a folder read.
  const size_t tisic = 1000;
  THostitel m;
  m.cesty = Slozka(slozka, vzory, tisic, "m");
  m.zaznamy = std::make_unique<std::vector<TStrukturaSouboru>>(tisic);
  const size_t pred = RezidentniBajty();
  SpustVytvareniNahledu(-1, m);
  const size_t po = RezidentniBajty();
  std::printf(
      "  resident memory of %zu thumbnails: %.1f MB, %.3f MB per file (goal <= 0.7; samples + bitmap %.3f "
      "MB)\n",
      tisic, (po - pred) / 1e6, (po - pred) / 1e6 / tisic, (400.0 * 266 * 2 + 400.0 * 266 * 4) / 1e6);
  m.zaznamy.reset();

  THostitel h;
  h.cesty = cesty;
  std::vector<double> nahledy, cteni, roztazeni, individualne;
  for (int i = 0; i < 7; ++i) {
    h.zaznamy = std::make_unique<std::vector<TStrukturaSouboru>>(souboru);
    h.vstup.Individualne = false;
    double t0 = Ted();
    SpustVytvareniNahledu(-1, h);
    nahledy.push_back(Ted() - t0);
    cteni.push_back(ParalelniCteni(cesty, vlaken, velikost));
    for (int k = 0; k < 3; ++k) {
      h.vstup.SpodniHranice = 1100 + 10 * k;  // a limit change
      t0 = Ted();
      SpustVytvareniNahledu(-1, h);
      roztazeni.push_back(Ted() - t0);
    }
    h.vstup.Individualne = true;
    t0 = Ted();
    SpustVytvareniNahledu(-1, h);
    individualne.push_back(Ted() - t0);
  }
  {
    // One thread drawing the same 200 thumbnails in a loop, for comparison.
    TPracovniPametNahledu pamet;
    const TMezeBehuNahledu mz = MezeBehuNahledu(1130, 2500, bh16);
    TRoztazeniNahledu r{mz.DolniMez, mz.Meritko, false, 1, 99, nullptr};
    std::vector<double> t;
    for (int i = 0; i < 5; ++i) {
      const double t0 = Ted();
      for (size_t p = 0; p < souboru; ++p) VykresliNahled((*h.zaznamy)[p], r, pamet);
      t.push_back(Ted() - t0);
    }
    std::printf("  (one thread drawing them in a loop %6.2f ms)\n", Median(t));
  }
  bool ok = true;
  for (size_t p = 0; p < souboru; ++p) ok = ok && (*h.zaznamy)[p].Velikost == 400 * 266;
  const double n = Median(nahledy), c = Median(cteni);
  std::printf(
      "  thumbnails %8.1f ms  plain parallel read %8.1f ms  ratio %.3f (goal <= 1.5)  %.2f ms per file\n", n,
      c, n / c, n / souboru);
  std::printf(
      "  stretched again after a limit change %6.2f ms (goal <= 50), by their own histograms %6.2f ms\n",
      Median(roztazeni), Median(individualne));
  h.zaznamy.reset();

  ok = BehyPodleVelikosti(Slozka(slozka, vzory, 2000, "s"), 5) && ok;

  UvolniVlakna();
  if (!ok) std::fprintf(stderr, "a thumbnail is missing\n");
  return ok ? 0 : 1;
}

// Sorting a folder of 100,000 files, as a night's exposures are named, against sorting the same
// names as plain strings in the same run; then the file list's own sort and fill of the list
// box on a folder of those files (goal: sorted and listed within 0.3 s).
#include <stdlib.h>

#include <QApplication>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/seznam_souboru.h"
#include "ui/panely/panel_souboru.h"
#include "ui/rizeni/rizeni_seznamu.h"
#include "mereni.h"

namespace {

constexpr int Souboru = 100000;
constexpr int Opakovani = 7;

// The scan's order: a shuffle of names that share long prefixes, several targets and filters.
std::vector<TSoubor> Sken() {
  std::mt19937 g(100000);
  const char* cile[] = {"M31", "NGC7000", "IC1396", "M42"};
  const char* filtry[] = {"L", "R", "G", "B", "Ha", "OIII"};
  std::vector<TSoubor> v;
  v.reserve(Souboru);
  for (int i = 0; i < Souboru; ++i) {
    char jmeno[96];
    std::snprintf(jmeno, sizeof jmeno, "%s_Light_%s_300s_Bin1_gain100_%05d_-10.0C.fits", cile[i % 4],
                  filtry[(i / 4) % 6], i / 24);
    // Frames of a night, a few seconds apart; some share their time stamp.
    v.push_back({jmeno, 45000.0 + double(i / 3) * 3.5e-5, static_cast<uint32_t>(i)});
  }
  std::shuffle(v.begin(), v.end(), g);
  for (uint32_t i = 0; i < v.size(); ++i) v[i].Index = i;
  return v;
}

struct THostitel : IHostitelSeznamu {
  void PredCtenimAdresare(const std::string&) override {}
  void SeznamNaplnen() override {}
  void NeniCoZobrazit() override {}
  void PoCteniAdresare(size_t) override {}
  void NactiSoubor(const std::string&) override {}
};

// The file list on a folder of the scan's names (empty files), shown by the list box: each run
// reads the folder again (not timed), then sorts the list and fills the list box.
void SerazenoAVypsano(const std::vector<TSoubor>& sken, int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char slozka[] = "/tmp/kelvora-bench-sort-XXXXXX";
  if (!mkdtemp(slozka)) return;
  const std::string adresar = std::string(slozka) + "/";
  for (const TSoubor& f : sken) std::ofstream(adresar + f.Jmeno).put('x');
  {
    QApplication app(argc, argv);
    VytvorSdilenyStav();
    TModelSeznamu model;
    TStavPrace prace;
    TVolbyZobrazeni volby;
    THostitel hostitel;
    TRizeniSeznamu rizeni(model, volby, prace, hostitel);
    TSeznamSouboruBox seznam;
    seznam.setUniformItemSizes(true);
    seznam.setModel(&model);
    seznam.resize(300, 800);
    seznam.show();
    for (const bool podleCasu : {false, true}) {
      volby.Razeni = podleCasu ? TRazeni::PodleCasu : TRazeni::PodleNazvu;
      const double t = MedianVlastnichCasu(Opakovani, [&] {
        model.NactiAdresar(adresar);
        QCoreApplication::processEvents();
        const double t0 = Ted();
        rizeni.ZmenitRazeni();
        QCoreApplication::processEvents();
        return Ted() - t0;
      });
      std::printf("file list, %d files %-8s sorted and listed %7.1f ms  (goal <= 300 ms)\n",
                  seznam.model()->rowCount(), podleCasu ? "by time" : "by name", t);
    }
    ZrusSdilenyStav();
  }
  std::system(("rm -rf '" + std::string(slozka) + "'").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<TSoubor> sken = Sken();
  std::vector<std::string> jmena;
  for (const TSoubor& s : sken) jmena.push_back(s.Jmeno);

  const double zaklad = MedianVlastnichCasu(Opakovani, [&] {
    std::vector<std::string> v = jmena;
    const double t0 = Ted();
    std::sort(v.begin(), v.end());
    return Ted() - t0;
  });
  std::printf("%d names, std::sort of the strings alone: %.1f ms\n", Souboru, zaklad);
  struct {
    const char* popis;
    bool podleCasu, vzestupne;
  } const pripady[] = {{"by name, ascending", false, true},
                       {"by name, descending", false, false},
                       {"by time, newest first", true, false}};
  for (const auto& p : pripady) {
    const double t = MedianVlastnichCasu(Opakovani, [&] {
      std::vector<TSoubor> v = sken;
      const double t0 = Ted();
      SeradSoubory(v, p.podleCasu, p.vzestupne);
      return Ted() - t0;
    });
    std::printf("sorted %-22s %7.1f ms = %5.2f x the strings alone\n",
                p.popis, t, t / zaklad);
  }
  SerazenoAVypsano(sken, argc, argv);
  return 0;
}

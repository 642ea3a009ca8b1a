// Saving edited headers of many large FITS files, over the files and into copies, against
// copying the same files with copy_file_range, all in the page cache, measured in one run.
// Goals: overwrite <= 1.5 x and copies <= 1.3 x the copy. Also prints the peak memory the
// saves add (the data are streamed file to file, never whole in memory).
//
// Usage: bench_zapis_hlavicky [folder [files]]; the folder defaults to /dev/shm (memory, so
// the figures are those of the page cache), the number of files to 100 of 6000 x 4000 x 16 bit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/zapis_hlavicky.h"
#include "support/fits_writer.h"
#include "support/obloha.h"
#include "mereni.h"

namespace {

constexpr uint32_t Sirka = 6000, Vyska = 4000;
constexpr int Kol = 3;

// The star field as the file stores it: signed 16-bit big-endian with BZERO 32768.
std::vector<uint8_t> DataHvezdnehoPole() {
  const std::vector<uint16_t> obraz = HvezdnePole(Sirka, Vyska, 4000, 7);
  std::vector<uint8_t> bajty(obraz.size() * 2);
  for (size_t i = 0; i < obraz.size(); ++i) {
    const uint16_t s = static_cast<uint16_t>(obraz[i] - 32768);
    bajty[2 * i] = static_cast<uint8_t>(s >> 8);
    bajty[2 * i + 1] = static_cast<uint8_t>(s);
  }
  return bajty;
}

bool KopirujSoubor(const std::string& z, const std::string& na) {
  const int a = ::open(z.c_str(), O_RDONLY | O_CLOEXEC);
  const int b = ::open(na.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = a >= 0 && b >= 0;
  struct stat st {};
  if (ok) ok = ::fstat(a, &st) == 0;
  for (off_t zbyva = st.st_size; ok && zbyva > 0;) {
    const ssize_t n = ::copy_file_range(a, nullptr, b, nullptr, static_cast<size_t>(zbyva), 0);
    ok = n > 0;
    zbyva -= n;
  }
  if (a >= 0) ::close(a);
  if (b >= 0) ::close(b);
  return ok;
}

// Peak resident memory in kB since the last reset.
long Spicka() {
  std::ifstream f("/proc/self/status");
  std::string radek;
  while (std::getline(f, radek))
    if (radek.rfind("VmHWM:", 0) == 0) return std::atol(radek.c_str() + 6);
  return -1;
}
void VynulujSpicku() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const std::string zaklad = argc > 1 ? argv[1] : (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
  const int pocet = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
  std::string vzor = zaklad + "/kelvora_bench_XXXXXX";
  if (!::mkdtemp(vzor.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string slozka = vzor + "/";
  const std::string kopie = slozka + "kopie/";
  fs::create_directory(kopie);
  struct TUklid {
    std::string s;
    ~TUklid() { fs::remove_all(s); }
  } uklid{vzor};

  {
    TFitsPisar p = TFitsPisar::Obraz(16, Sirka, Vyska);
    p.Karta("BZERO", "32768").Karta("BSCALE", "1").Karta("OBJECT", "'M31     '").Karta("EXPTIME", "300.0");
    p.Karta("DATE-OBS", "'2024-10-01T21:14:03'").Karta("INSTRUME", "'ZWO ASI2600MM'").Vypln(20);
    p.Bajty(DataHvezdnehoPole());
    const std::vector<uint8_t> soubor = p.Sestav();
    for (int i = 0; i < pocet; ++i) {
      char jmeno[32];
      std::snprintf(jmeno, sizeof jmeno, "light_%03d.fits", i);
      if (!TFitsPisar::ZapisBajty(slozka + jmeno, soubor)) {
        std::fprintf(stderr, "cannot write %s\n", jmeno);
        return 1;
      }
    }
  }
  std::vector<std::string> jmena;
  for (int i = 0; i < pocet; ++i) {
    char jmeno[32];
    std::snprintf(jmeno, sizeof jmeno, "light_%03d.fits", i);
    jmena.push_back(jmeno);
  }
  const double mb = static_cast<double>(pocet) * (fs::file_size(slozka + jmena[0])) / 1e6;
  std::printf("%d files of %.1f MB in %s\n", pocet, mb / pocet, zaklad.c_str());

  std::vector<TEditovanySoubor> karty(jmena.size());
  int kolo = 0;
  // Reads every header and edits OBJECT: what the editor holds when the user saves.
  auto priprav = [&](std::vector<TUkladanySoubor>& seznam) {
    seznam.clear();
    for (size_t i = 0; i < jmena.size(); ++i) {
      if (!NactiHlavicku(slozka + jmena[i], karty[i])) return false;
      karty[i].NastavHodnotu("OBJECT", "M" + std::to_string(31 + kolo));
      seznam.push_back({jmena[i], &karty[i]});
    }
    ++kolo;
    return true;
  };

  std::vector<double> tKopie, tPrepis, tZaklad;
  long pametKopie = 0, pametPrepis = 0;
  for (int k = 0; k < Kol; ++k) {
    // Baseline: copy_file_range of the whole files.
    double t0 = Ted();
    for (const std::string& j : jmena)
      if (!KopirujSoubor(slozka + j, kopie + j)) return 1;
    tZaklad.push_back(Ted() - t0);
    fs::remove_all(kopie);
    fs::create_directory(kopie);

    std::vector<TUkladanySoubor> seznam;
    TCilUkladani cil;
    cil.Adresar = kopie;
    cil.Kopie = true;
    cil.Pripona = "kopie";
    if (!priprav(seznam)) return 1;
    VynulujSpicku();
    long pred = Spicka();
    t0 = Ted();
    TVysledekUkladani v = UlozZmenySouboru(slozka, seznam, cil);
    tKopie.push_back(Ted() - t0);
    pametKopie = std::max(pametKopie, Spicka() - pred);
    if (!v.Uplne()) {
      std::fprintf(stderr, "%s\n", PopisUkladani(v).c_str());
      return 1;
    }
    fs::remove_all(kopie);
    fs::create_directory(kopie);

    cil.Kopie = false;
    cil.Adresar = slozka;
    if (!priprav(seznam)) return 1;
    VynulujSpicku();
    pred = Spicka();
    t0 = Ted();
    v = UlozZmenySouboru(slozka, seznam, cil);
    tPrepis.push_back(Ted() - t0);
    pametPrepis = std::max(pametPrepis, Spicka() - pred);
    if (!v.Uplne()) {
      std::fprintf(stderr, "%s\n", PopisUkladani(v).c_str());
      return 1;
    }
  }

  const double z = Median(tZaklad), c = Median(tKopie), p = Median(tPrepis);
  std::printf("copy_file_range of the files:   %8.1f ms  (%.2f GB/s)\n", z, mb / z);
  std::printf("save into copies:               %8.1f ms  ratio %.2f (goal <= 1.3)\n", c, c / z);
  std::printf("save over the files:            %8.1f ms  ratio %.2f (goal <= 1.5)\n", p, p / z);
  std::printf("best of %d: copies %.2f, overwrite %.2f\n", Kol, Nejlepsi(tKopie) / Nejlepsi(tZaklad),
              Nejlepsi(tPrepis) / Nejlepsi(tZaklad));
  std::printf("peak memory added by a save: copies %ld kB, overwrite %ld kB (one file: %.0f kB)\n", pametKopie,
              pametPrepis, mb / pocet * 1e3);
  return 0;
}

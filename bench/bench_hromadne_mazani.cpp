// The bulk-deletion scan (load + per-channel median + judgement of each file) against a plain
// read of the same files, both from the page cache, measured in one run:
//   - 200 mono 6000 x 4000 BITPIX 16 star fields (goal <= 2.0 x the read);
//   - colour 6000 x 4000 x 3 BITPIX 16 star fields (goal <= 3.0 x the read);
//   - mono 6000 x 4000 BITPIX -32 star fields (no goal: the figure is printed);
// and the longest time between two points where the window could process messages (goal
// <= 200 ms, so the progress keeps moving). The files live in /dev/shm (memory, so in the page
// cache by construction) and are removed afterwards. Arguments: [mono files [colour files]];
// fewer are used when the machine has not enough free memory for them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/pamet.h"
#include "mereni.h"
#include "render/definice_vlaken.h"
#include "render/hromadne_mazani.h"
#include "support/fits_writer.h"

namespace {

constexpr uint32_t Sirka = 6000, Vyska = 4000;
constexpr int Kol = 5;

// A camera frame: sky with noise, a few thousand stars, as big-endian BITPIX 16 with BZERO
// 32768, or as BITPIX -32 with the same values; each file gets its own sky level and noise.
void ZapisSnimek(const std::string& cesta, uint32_t rovin, uint32_t cislo, std::vector<uint8_t>& data,
                 int bitpix) {
  const uint64_t vzorku = uint64_t{Sirka} * Vyska * rovin;
  const size_t w = bitpix == 16 ? 2 : 4;
  data.resize(vzorku * w);
  uint32_t x = 2463534242u + cislo * 7919u;
  const int pozadi = cislo % 25 == 7 ? 9000 : 1200 + static_cast<int>(cislo % 11) * 7;  // a few bright frames
  for (uint64_t i = 0; i < vzorku; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    int v = pozadi + static_cast<int>(x & 127) - 64;
    if ((x >> 8) % 4096 == 0) v += 20000 + static_cast<int>((x >> 20) & 16383);  // a star
    v = std::clamp(v, 0, 65535);
    if (bitpix == 16) {
      const uint16_t ulozeny = static_cast<uint16_t>(v - 32768);
      data[2 * i] = static_cast<uint8_t>(ulozeny >> 8);
      data[2 * i + 1] = static_cast<uint8_t>(ulozeny);
    } else {
      const uint32_t b = std::bit_cast<uint32_t>(static_cast<float>(v) + 0.25f);
      for (int k = 0; k < 4; ++k) data[4 * i + k] = static_cast<uint8_t>(b >> (24 - 8 * k));
    }
  }
  TFitsPisar p = TFitsPisar::Obraz(bitpix, Sirka, Vyska, rovin == 3 ? 3 : 0);
  if (bitpix == 16) p.Karta("BZERO", "32768");
  const std::vector<uint8_t> hlavicka = p.Sestav();
  std::ofstream f(cesta, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(hlavicka.data()), static_cast<std::streamsize>(hlavicka.size()));
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  const size_t vypln = (2880 - data.size() % 2880) % 2880;
  const std::vector<char> nuly(vypln, 0);
  f.write(nuly.data(), static_cast<std::streamsize>(vypln));
}

// A plain read of a whole file into a buffer that is already mapped.
bool CtiCele(const std::string& cesta, uint8_t* buffer, size_t kapacita) {
  const int fd = ::open(cesta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t hotovo = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer + hotovo, kapacita - hotovo);
    if (n <= 0) break;
    hotovo += static_cast<size_t>(n);
  }
  ::close(fd);
  return hotovo > 0;
}

uint64_t VolnaPametMB() {
  std::ifstream f("/proc/meminfo");
  std::string klic, jednotka;
  uint64_t kb = 0;
  while (f >> klic >> kb >> jednotka)
    if (klic == "MemAvailable:") return kb / 1024;
  return 0;
}

// The scan's window: counts the lines and notes the longest pause between message points.
class THost : public IPrubehSkenu {
 public:
  uint64_t radku = 0, mimo = 0;
  double nejdelsiPauza = 0;
  const char* pauzaOd = "";
  const char* pauzaDo = "";
  double posledni = Ted();
  const char* posledniBod = "start";

  void Bod(const char* kde) {
    const double ted = Ted();
    if (ted - posledni > nejdelsiPauza) {
      nejdelsiPauza = ted - posledni;
      pauzaOd = posledniBod;
      pauzaDo = kde;
    }
    posledni = ted;
    posledniBod = kde;
  }
  void ZpracujZpravy() override { Bod("messages"); }
  bool Zastavit() const override { return false; }
  void PoziceSouboru(uint64_t) override { Bod("next file"); }
  void ZacatekSouboru(std::string_view) override { Bod("file start"); }
  void Radek(std::string_view, const TRadekSkenu& r) override {
    ++radku;
    mimo += r.Posudek == TPosudek::MimoRozsah;
  }
  void MedianPripravPrubeh(int32_t) override { Bod("median start"); }
  void MedianAktualizujPrubeh() override { Bod("median channel"); }
};

// cil 0: no goal, the figure is printed.
bool Porovnej(const char* nazev, uint32_t rovin, int bitpix, uint64_t pozadovano, double cil) {
  const uint64_t mbSouboru = uint64_t{Sirka} * Vyska * rovin * (bitpix == 16 ? 2 : 4) / 1000000 + 1;
  const uint64_t volno = VolnaPametMB();
  // Keep 6 GB for the rest of the machine and the benchmark's own buffers.
  const uint64_t vejde = volno > 6000 ? (volno - 6000) / mbSouboru : 0;
  const uint64_t pocet = std::min(pozadovano, vejde);
  if (pocet < 2) {
    std::printf("%s: not enough free memory (%llu MB available)\n", nazev, static_cast<unsigned long long>(volno));
    return false;
  }
  const std::string slozka = "/dev/shm/kelvora_bench_mazani_" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(slozka);
  std::vector<TSouborKeSkenu> soubory;
  std::vector<uint8_t> data;
  for (uint64_t i = 0; i < pocet; ++i) {
    char jmeno[32];
    std::snprintf(jmeno, sizeof jmeno, "light_%04llu.fits", static_cast<unsigned long long>(i));
    ZapisSnimek(slozka + jmeno, rovin, static_cast<uint32_t>(i), data, bitpix);
    soubory.push_back({jmeno, false, {}});
  }
  data = {};

  TVysledekMedianu reference;
  reference.Barevny = rovin == 3;
  reference.Platny = {true, rovin == 3, rovin == 3};
  reference.Median = {1235, rovin == 3 ? 1235.0 : 0.0, rovin == 3 ? 1235.0 : 0.0};
  const TMeze meze = MezeZTolerance(reference, 10);

  const size_t velikost = static_cast<size_t>(std::filesystem::file_size(slozka + soubory[0].Jmeno));
  TDataBlok buffer = TDataBlok::Alokuj(velikost);
  std::memset(buffer.Data(), 0, velikost);
  std::vector<double> cteni, sken;
  double pauza = 0;
  std::string pauzaKde;
  uint64_t radku = 0, mimo = 0;
  for (int k = 0; k < Kol; ++k) {
    double t0 = Ted();
    for (const TSouborKeSkenu& s : soubory)
      if (!CtiCele(slozka + s.Jmeno, buffer.Data(), velikost)) return false;
    cteni.push_back(Ted() - t0);

    THost host;
    t0 = Ted();
    host.posledni = t0;
    Skenuj(VlaknaPrepoctu(), slozka, soubory, UINT64_MAX, meze, false, host);
    sken.push_back(Ted() - t0);
    if (host.nejdelsiPauza > pauza) {
      pauza = host.nejdelsiPauza;
      pauzaKde = std::string(host.pauzaOd) + " -> " + host.pauzaDo;
    }
    radku = host.radku;
    mimo = host.mimo;
  }
  if (!std::getenv("KELVORA_BENCH_KEEP")) std::filesystem::remove_all(slozka);

  const double c = Nejlepsi(cteni);
  const double s = Nejlepsi(sken);
  std::vector<double> pomery;  // each round's scan against its own read
  for (int k = 0; k < Kol; ++k) pomery.push_back(sken[k] / cteni[k]);
  char cilText[32] = "no goal";
  if (cil > 0) std::snprintf(cilText, sizeof cilText, "goal <= %.1f", cil);
  std::printf("%-34s %3llu files of %5.1f MB: read %8.1f ms (%5.1f ms/file)  scan %8.1f ms (%5.1f ms/file)  "
              "ratio best %.2f, median of rounds %.2f (%s)\n",
              nazev, static_cast<unsigned long long>(pocet), velikost / 1e6, c, c / pocet, s, s / pocet, s / c,
              Median(pomery), cilText);
  std::printf("%-34s %llu lines, %llu out of range; longest pause between message points %.1f ms (goal <= 200; %s)\n",
              "", static_cast<unsigned long long>(radku), static_cast<unsigned long long>(mimo), pauza, pauzaKde.c_str());
  return radku == pocet;
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t mono = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 200;
  const uint64_t barevnych = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 64;
  VytvorVlakna();
  std::printf("bulk-deletion scan vs plain read, %u x %u, best and median of %d rounds, files in memory, %lld workers\n", Sirka,
              Vyska, Kol, static_cast<long long>(PocetVlaken));
  bool ok = Porovnej("mono BITPIX 16", 1, 16, mono, 2.0);
  ok = Porovnej("colour BITPIX 16 (3 planes)", 3, 16, barevnych, 3.0) && ok;
  ok = Porovnej("mono BITPIX -32", 1, -32, mono / 2, 0) && ok;
  UvolniVlakna();
  UvolniRezervuPameti();
  return ok ? 0 : 1;
}

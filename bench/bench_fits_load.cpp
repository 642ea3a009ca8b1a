// FITS load against a plain read of the same file, both from the page cache, measured in one
// run: a 6000 x 4000 BITPIX 16 image (the goal is a load within 1.3 x the read) and, for
// information, the same size as BITPIX -32 (conversion plus the float normalisation), and the
// reader alone on one thread (as a thumbnail worker runs it).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/pamet.h"
#include "formats/FitsReader.h"
#include "formats/nacti_fit.h"
#include "render/definice_vlaken.h"
#include "support/fits_writer.h"
#include "mereni.h"

namespace {
constexpr uint32_t Sirka = 6000, Vyska = 4000;
constexpr int Opakovani = 21;

bool VytvorSoubor(const std::string& cesta, int bitpix) {
  const size_t w = static_cast<size_t>(bitpix < 0 ? -bitpix : bitpix) / 8;
  std::vector<uint8_t> data(static_cast<size_t>(Sirka) * Vyska * w);
  uint32_t x = 12345;
  for (size_t i = 0; i < data.size(); i += w) {
    x = x * 1664525u + 1013904223u;
    if (bitpix == -32) {
      float f = static_cast<float>(static_cast<int32_t>(x >> 8)) * 1e-3f;  // about -8e3 .. 8e3
      uint32_t u;
      std::memcpy(&u, &f, 4);
      u = __builtin_bswap32(u);
      std::memcpy(&data[i], &u, 4);
    } else {
      data[i] = static_cast<uint8_t>(x >> 24);
      data[i + 1] = static_cast<uint8_t>(x >> 16);
    }
  }
  TFitsPisar p = TFitsPisar::Obraz(bitpix, Sirka, Vyska);
  if (bitpix == 16) p.Karta("BZERO", "32768");
  return p.Bajty(data).Zapis(cesta);
}

// A plain read of the whole file into a buffer that is already mapped.
bool CtiCele(const std::string& cesta, uint8_t* buffer, size_t kapacita) {
  const int fd = ::open(cesta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  fstat(fd, &st);
  size_t delka = std::min(static_cast<size_t>(st.st_size), kapacita), hotovo = 0;
  while (hotovo < delka) {
    const ssize_t n = ::read(fd, buffer + hotovo, delka - hotovo);
    if (n <= 0) break;
    hotovo += static_cast<size_t>(n);
  }
  ::close(fd);
  return hotovo == delka;
}

bool Porovnej(const char* nazev, int bitpix) {
  const std::string cesta = "/tmp/kelvora_bench_" + std::to_string(bitpix < 0 ? -bitpix : bitpix) +
                            (bitpix < 0 ? "f" : "") + ".fits";
  if (!VytvorSoubor(cesta, bitpix)) {
    std::fprintf(stderr, "cannot write %s\n", cesta.c_str());
    return false;
  }
  struct stat st {};
  stat(cesta.c_str(), &st);
  const size_t velikost = static_cast<size_t>(st.st_size);
  TDataBlok cil = TDataBlok::Alokuj(velikost);
  std::memset(cil.Data(), 0, velikost);
  CtiCele(cesta, cil.Data(), velikost);  // into the page cache

  TDataBlok jedno = TDataBlok::Alokuj(velikost);
  std::memset(jedno.Data(), 0, velikost);
  std::vector<double> cteni, nacteni, jednoVlakno;
  for (int i = 0; i < Opakovani; ++i) {
    const double t0 = Ted();
    const bool ok = CtiCele(cesta, cil.Data(), velikost);
    const double t1 = Ted();
    TNactenyObraz obraz;
    NactiFitSoubor(obraz, cesta, nullptr, nullptr);
    const double t2 = Ted();
    if (!ok || !obraz.Nacteno()) {
      std::fprintf(stderr, "%s: read %d, load status %d (%s)\n", nazev, ok, KodChyby(obraz.Stav), obraz.Duvod.c_str());
      return false;
    }
    TFitsReader r(cesta);
    const double t3 = Ted();
    const bool hlavicka = r.ReadHeader();
    const uint64_t zapsano = r.ReadImage(jedno.Data(), velikost, nullptr, 1);
    const double t4 = Ted();
    if (!hlavicka || zapsano == 0) {
      std::fprintf(stderr, "%s: one-thread read failed\n", nazev);
      return false;
    }
    cteni.push_back(t1 - t0);
    nacteni.push_back(t2 - t1);
    jednoVlakno.push_back(t4 - t3);
  }
  const double c = Median(cteni), n = Median(nacteni), j = Median(jednoVlakno);
  std::printf("%-26s %6.1f MB  read() %6.2f ms  NactiFitSoubor %6.2f ms  ratio %.2f  (reader on 1 thread %6.2f ms, ratio %.2f)\n",
              nazev, velikost / 1e6, c, n, n / c, j, j / c);
  std::remove(cesta.c_str());
  return true;
}
}  // namespace

int main() {
  VytvorVlakna();  // the loader spreads large files over the recompute pool, as in the viewer
  std::printf("FITS load vs plain read, %u x %u, median of %d runs, page cache warm\n", Sirka, Vyska, Opakovani);
  bool ok = Porovnej("BITPIX 16 (goal <= 1.3)", 16);
  ok = Porovnej("BITPIX -32 (information)", -32) && ok;
  UvolniVlakna();
  UvolniRezervuPameti();
  return ok ? 0 : 1;
}

// Writes the seed inputs of the fuzz targets, one folder per target under the folder given:
// inputs that once tripped a target's check or that reach a path mutation seldom finds. The
// fuzz runs read each folder along with the target's growing corpus.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/snimky_noci.h"

namespace {

struct TSemeno {
  const char* cil;    // the fuzz target
  const char* jmeno;  // the input's file name
  std::vector<uint8_t> vstup;
};

// fuzz_nahled: mode byte 0 (the rest is a FITS file), then the option byte, then the file.
std::vector<uint8_t> Nahled(uint8_t volby, const std::vector<uint8_t>& soubor) {
  std::vector<uint8_t> v{0, volby};
  v.insert(v.end(), soubor.begin(), soubor.end());
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::vector<uint8_t> u64 = FitsBezStatistiky().Sestav();  // BITPIX 64, BZERO 2^63: kind 13
  const TSemeno semena[] = {
      {"fuzz_nahled", "kind13_size17", Nahled(0, u64)},
      {"fuzz_nahled", "kind13_size0", Nahled(1, u64)},
  };
  namespace fs = std::filesystem;
  for (const TSemeno& s : semena) {
    const fs::path slozka = fs::path(argv[1]) / s.cil;
    std::error_code chyba;
    fs::create_directories(slozka, chyba);
    const std::string cesta = (slozka / s.jmeno).string();
    if (chyba || !TFitsPisar::ZapisBajty(cesta, s.vstup)) {
      std::fprintf(stderr, "cannot write %s\n", cesta.c_str());
      return 1;
    }
  }
  return 0;
}

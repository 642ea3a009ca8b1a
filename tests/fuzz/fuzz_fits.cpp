// libFuzzer target: bytes as a FITS file through the header reader, the conversion and the
// loader. An input whose first byte is odd is read as a recipe instead: seven bytes choose the
// header's BITPIX, NAXIS, sizes, BZERO, BSCALE and EXTEND, the rest is the data unit, so that
// every converter is reached. The file lives in a memfd opened by its /proc path.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/pamet.h"
#include "formats/FitsReader.h"
#include "support/fits_writer.h"
#include "formats/nacti_fit.h"

namespace {
std::vector<uint8_t> Recept(const uint8_t* d, size_t n) {
  static const char* const bitpix[] = {"8", "16", "32", "64", "-32", "-64", "80", "12"};
  static const char* const bzero[] = {"", "0", "-128", "32768", "2147483648", "9223372036854775808", "0.5", "1E19"};
  static const char* const bscale[] = {"", "1", "2", "0.5", "0", "-1", "3", "1D0"};
  std::string h = FitsKarta("SIMPLE", "T") + FitsKarta("BITPIX", bitpix[d[1] % 8]);
  const bool tri = d[2] & 1;
  h += FitsKarta("NAXIS", tri ? "3" : "2");
  h +=
      FitsKarta("NAXIS1", std::to_string(1 + d[3] % 64)) + FitsKarta("NAXIS2", std::to_string(1 + d[4] % 64));
  if (tri) h += FitsKarta("NAXIS3", std::to_string(d[2] >> 1 & 3));
  if (*bzero[d[5] % 8]) h += FitsKarta("BZERO", bzero[d[5] % 8]);
  if (*bscale[d[6] % 8]) h += FitsKarta("BSCALE", bscale[d[6] % 8]);
  if (d[2] & 8) h += FitsKarta("EXTEND", "T");
  if (!(d[2] & 16)) h += FitsKarta("END", "").substr(0, 3) + std::string(77, ' ');
  h.resize((h.size() + 2879) / 2880 * 2880, ' ');
  std::vector<uint8_t> f(h.begin(), h.end());
  f.insert(f.end(), d + 7, d + n);
  return f;
}

int SouborVstupu() {
  static const int fd = memfd_create("fuzz_fits", MFD_CLOEXEC);
  return fd;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> recept;
  if (size >= 7 && (data[0] & 1)) {
    recept = Recept(data, size);
    data = recept.data();
    size = recept.size();
  }
  const int fd = SouborVstupu();
  if (fd < 0) return 0;
  if (ftruncate(fd, 0) != 0) return 0;
  for (size_t hotovo = 0; hotovo < size;) {
    const ssize_t n = pwrite(fd, data + hotovo, size - hotovo, static_cast<off_t>(hotovo));
    if (n <= 0) return 0;
    hotovo += static_cast<size_t>(n);
  }
  const std::string cesta = "/proc/self/fd/" + std::to_string(fd);

  {
    TFitsReader r(cesta);
    if (r.ReadHeader()) {
      // The caller's own size check: only what the file can hold is allocated.
      const uint64_t vystup = r.VelikostVystupu();
      if (vystup != 0 && r.VelikostVstupu() <= size) {
        TDataBlok b = TDataBlok::Alokuj(static_cast<size_t>(vystup));
        if (b) r.ReadImage(b.Data(), b.Velikost(), nullptr, 1 + size % 3);
      }
    }
    // Whatever the header said, ReadImage refuses a buffer that is too small.
    uint8_t maly[16];
    r.ReadImage(maly, sizeof maly);
  }

  TNactenyObraz obraz;
  NactiFitSoubor(obraz, cesta, nullptr, nullptr);
  if (obraz.Nacteno() && obraz.Data.Velikost() > 10 * size + 64) __builtin_trap();
  return 0;
}

// libFuzzer target: the SER header checks and frame reads on arbitrary file contents.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/rozhrani.h"
#include "formats/SER_format.h"

namespace {
class Tabulka : public IKeyValueTable {
 public:
  void Vyprazdni() override { n_ = 0; }
  void PridejRadek(std::string_view k, std::string_view h) override {
    ++n_;
    delka_ += k.size() + h.size();
  }
  int PocetRadku() const override { return n_; }
  std::string Klic(int) const override { return {}; }
  std::string Hodnota(int) const override { return {}; }

 private:
  int n_ = 0;
  size_t delka_ = 0;
};

// The input lives in an anonymous in-memory file, opened by path like any image file.
int Soubor() {
  static const int fd = memfd_create("fuzz_ser", MFD_CLOEXEC);
  return fd;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = Soubor();
  if (fd < 0) std::abort();
  if (ftruncate(fd, 0) != 0 || (size && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
    std::abort();
  const std::string cesta = "/proc/self/fd/" + std::to_string(fd);

  Tabulka tabulka;
  TSERsoubor ser;
  const uint64_t snimku = ser.OtevriSerSoubor(cesta, size % 2 ? &tabulka : nullptr);
  if (snimku == 0) return 0;
  // A successful open guarantees frame 0 lies in the file: its size is bounded by the input.
  if (ser.VelikostSnimku() > size) std::abort();
  if (ser.PocetPixelu() == 0 || ser.Sirka() > 65535 || ser.Vyska() > 65535) std::abort();
  std::vector<uint8_t> buf(ser.VelikostSnimku());
  if (!ser.NactiSerSnimek(0, buf.data(), buf.size())) std::abort();
  if (buf.size() > 1 && ser.NactiSerSnimek(0, buf.data(), buf.size() - 1)) std::abort();
  for (uint64_t i : {uint64_t(1), uint64_t(2), snimku - 1, snimku, snimku + 1, ~uint64_t(0)}) {
    const bool ok = ser.NactiSerSnimek(i, buf.data(), buf.size());
    if (ok && (i >= snimku || 178 + (i + 1) * buf.size() > size)) std::abort();
  }
  ser.ZavriSerSoubor();
  if (ser.NactiSerSnimek(0, buf.data(), buf.size())) std::abort();
  return 0;
}

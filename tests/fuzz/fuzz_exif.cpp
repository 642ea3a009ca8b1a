// libFuzzer target: the EXIF reader and writer and the JPEG decoder on hostile bytes.
// The first byte picks the decoder's scaling and how the rest is read; the rest is used as a
// whole JPEG file, as the TIFF data of an EXIF block, and as FITS header lines for an export.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/definice.h"
#include "common/pamet.h"
#include "formats/exif.h"
#include "formats/jpeg.h"

namespace {

class TTabulka : public IKeyValueTable {
 public:
  void Vyprazdni() override { radky_.clear(); }
  void PridejRadek(std::string_view k, std::string_view h) override { radky_.emplace_back(k, h); }
  int PocetRadku() const override { return static_cast<int>(radky_.size()); }
  std::string Klic(int r) const override { return radky_[static_cast<size_t>(r)].first; }
  std::string Hodnota(int r) const override { return radky_[static_cast<size_t>(r)].second; }

 private:
  std::vector<std::pair<std::string, std::string>> radky_;
};

std::vector<uint8_t> JpegSBlokem(const uint8_t* d, size_t n) {
  std::vector<uint8_t> j = {0xFF,
                            0xD8,
                            0xFF,
                            0xE1,
                            static_cast<uint8_t>((n + 8) >> 8),
                            static_cast<uint8_t>((n + 8) & 0xFF),
                            'E',
                            'x',
                            'i',
                            'f',
                            0,
                            0};
  j.insert(j.end(), d, d + n);
  j.insert(j.end(), {0xFF, 0xD9});
  return j;
}

// "KEY=value" lines.
void RadkyFits(std::string_view text, TTabulka& t) {
  while (!text.empty()) {
    const size_t konec = text.find('\n');
    const std::string_view radek = text.substr(0, konec);
    const size_t rovno = radek.find('=');
    if (rovno != std::string_view::npos) t.PridejRadek(radek.substr(0, rovno), radek.substr(rovno + 1));
    if (konec == std::string_view::npos) break;
    text.remove_prefix(konec + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  VytvorSdilenyStav();
  // The reader lists tag names on standard output.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* vstup, size_t n) {
  if (n == 0) return 0;
  const uint8_t rezim = vstup[0];
  const uint8_t* d = vstup + 1;
  --n;
  Sdileny().NactenyExif.reset();
  std::string chyba;

  TDataBlok rgb;
  uint32_t w = 0, h = 0;
  if (DekodujJpeg(d, n, rgb, w, h, chyba, 1 << (rezim & 3)) && rgb.Velikost() != size_t{w} * h * 3)
    __builtin_trap();

  TTabulka t;
  PrectiExif(d, n, &t, chyba);
  if (n <= 65533 - 6) {
    const std::vector<uint8_t> j = JpegSBlokem(d, n);
    PrectiExif(j.data(), j.size(), &t, chyba);
    // Export of what was read, read back.
    std::vector<uint8_t> v;
    if (VlozExif(j, &t, tosRaw, v, chyba)) PrectiExif(v.data(), v.size(), &t, chyba);
  }
  if (rezim & 4) {
    TTabulka fits;
    RadkyFits(std::string_view(reinterpret_cast<const char*>(d), n), fits);
    const std::vector<uint8_t> j = JpegSBlokem(nullptr, 0);
    std::vector<uint8_t> v;
    if (VlozExif(j, &fits, tosFits, v, chyba)) PrectiExif(v.data(), v.size(), &t, chyba);
  }
  return 0;
}

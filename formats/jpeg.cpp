#include "formats/jpeg.h"

bool DekodujJpeg(const uint8_t*, size_t, TDataBlok&, uint32_t&, uint32_t&, std::string& chyba, int) {
  chyba = "JPEG decoding not available";
  return false;
}

bool ZakodujJpeg(const uint32_t*, int, int, int, int, const std::vector<uint8_t>&, std::vector<uint8_t>&,
                 std::string& chyba) {
  chyba = "JPEG encoding not available";
  return false;
}

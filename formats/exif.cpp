#include "formats/exif.h"

struct TExifZnacky {};

bool PrectiExif(const uint8_t*, size_t, IKeyValueTable*, std::string& chyba) {
  chyba = "EXIF reading not available";
  return false;
}

bool UlozExif(const std::vector<uint8_t>&, const IKeyValueTable*, const std::string&, TTypOtevrenehoSouboru,
              std::string& chyba) {
  chyba = "EXIF writing not available";
  return false;
}

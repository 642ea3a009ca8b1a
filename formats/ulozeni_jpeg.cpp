#include "formats/ulozeni_jpeg.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/soubor_io.h"
#include "formats/exif.h"
#include "formats/jpeg.h"

namespace {

// The empty file a claim created, removed again when the export fails: only while it is still
// that empty file, so that nothing someone else put there meanwhile is lost.
struct TZabraneJmeno {
  std::string cesta;
  dev_t zarizeni = 0;
  ino_t uzel = 0;

  void Uvolni() const {
    struct stat st {};
    if (::lstat(cesta.c_str(), &st) == 0 && st.st_dev == zarizeni && st.st_ino == uzel && st.st_size == 0)
      ::unlink(cesta.c_str());
  }
};

// Claims the first free name by creating it exclusively, as an empty file: any existing entry
// of that name, a dangling symbolic link too, is passed over. The names only grow, so the search
// ends at the length limit at the latest.
TVysledekExportu Zaber(std::string_view slozka, std::string_view zaklad, std::string_view vlozka,
                       TZabraneJmeno& zabrane) {
  std::string predpona(slozka);
  if (!predpona.empty() && predpona.back() != '/') predpona += '/';
  predpona += zaklad;
  predpona += vlozka;
  TVysledekExportu v;
  for (uint64_t n = 1;; ++n) {
    v.Cesta = fmt::format("{}{}.jpg", predpona, n);
    if (v.Cesta.size() > NejdelsiCestaExportu) {
      v.Chyba = TChybaExportu::DlouhaCesta;
      v.Duvod = fmt::format("the name would be longer than {} bytes", NejdelsiCestaExportu);
      return v;
    }
    int fd;
    do fd = ::open(v.Cesta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      struct stat st {};
      const bool ok = ::fstat(fd, &st) == 0;
      const int cislo = errno;
      ::close(fd);
      if (!ok) {
        ::unlink(v.Cesta.c_str());
        v.Chyba = TChybaExportu::Vytvoreni;
        v.Duvod = PopisChybySystemu(cislo);
        return v;
      }
      zabrane = {v.Cesta, st.st_dev, st.st_ino};
      return v;
    }
    if (errno != EEXIST) {
      v.Chyba = TChybaExportu::Vytvoreni;
      v.Duvod = PopisChybySystemu(errno);
      return v;
    }
  }
}

}  // namespace

std::string ZakladJmenaExportu(std::string_view jmenoSouboru) {
  return std::string(jmenoSouboru.substr(0, jmenoSouboru.find('.')));
}

TVysledekExportu UlozJpeg(const TObrazExportu& obraz, int kvalita, const TExifExportu* exif,
                          std::string_view slozka, std::string_view zaklad, std::string_view vlozka) {
  TVysledekExportu v;
  std::vector<uint8_t> jpeg;
  if (!ZakodujJpeg(obraz.Pixely, obraz.Sirka, obraz.Vyska, obraz.PixeluNaRadek, kvalita, {}, jpeg, v.Duvod)) {
    v.Chyba = TChybaExportu::Kodovani;
    return v;
  }
  TZabraneJmeno zabrane;
  v = Zaber(slozka, zaklad, vlozka, zabrane);
  if (!v.Ok()) return v;
  // Both writers go through a temporary file renamed over the claimed name, so the name never
  // holds a partial picture; neither flushes, as nothing of the user's is replaced.
  const bool ok = exif ? UlozExif(jpeg, exif->Tabulka, v.Cesta, exif->Typ, v.Duvod)
                       : ZapisSouborBezpecne(v.Cesta, jpeg.data(), jpeg.size(), false, v.Duvod);
  if (!ok) {
    zabrane.Uvolni();
    v.Chyba = TChybaExportu::Zapis;
  }
  return v;
}

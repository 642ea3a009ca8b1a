// JPEG exports: a picture encoded at a chosen quality and written into a folder under the first
// free numbered name (base + infix + n + ".jpg"), never over an existing file. User-interface
// thread: the EXIF of a camera image comes from the shared state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/definice.h"
#include "common/rozhrani.h"

enum class TChybaExportu : uint8_t {
  Zadna,
  Kodovani,     // the picture could not be encoded
  DlouhaCesta,  // the next name would be longer than NejdelsiCestaExportu bytes
  Vytvoreni,    // the folder refused a new file (rights, read-only, missing, full)
  Zapis,        // the file could not be written (disk full, size limit, I/O error, EXIF block)
};

struct TVysledekExportu {
  TChybaExportu Chyba = TChybaExportu::Zadna;
  std::string Cesta;  // the file written; on failure the name it failed on (empty for Kodovani)
  std::string Duvod;  // why it failed, in English
  bool Ok() const { return Chyba == TChybaExportu::Zadna; }
};

inline constexpr size_t NejdelsiCestaExportu = 255;
inline constexpr std::string_view VlozkaVyrezu = "_";                 // the view and the whole image
inline constexpr std::string_view VlozkaSachovnice = "_sachovnice_";  // the five-tile picture

// The base of an export's name: the shown file's name before its first '.' (all of it when it
// has none; empty when it starts with '.').
std::string ZakladJmenaExportu(std::string_view jmenoSouboru);

// An RGB32 picture (words 0xFFRRGGBB, row stride in pixels); not owned.
struct TObrazExportu {
  const uint32_t* Pixely = nullptr;
  int32_t Sirka = 0;
  int32_t Vyska = 0;
  int32_t PixeluNaRadek = 0;
};

// What the EXIF block is made from (UlozExif): the header table and the kind of the open file.
struct TExifExportu {
  const IKeyValueTable* Tabulka = nullptr;
  TTypOtevrenehoSouboru Typ = tosZadny;
};

// Encodes the picture at `kvalita` (1..100), takes the first free name slozka + zaklad + vlozka +
// n + ".jpg" (n = 1, 2, ...; an existing entry of any kind, a dangling symbolic link too, is
// passed over; `slozka` may end with '/' or not) and writes the file, with an EXIF block when
// `exif` is given. Ends with DlouhaCesta once the name would exceed 255 bytes. On failure no
// file of the export is left behind (neither the claimed name nor a temporary file) and no
// existing file is touched.
TVysledekExportu UlozJpeg(const TObrazExportu& obraz, int kvalita, const TExifExportu* exif,
                          std::string_view slozka, std::string_view zaklad, std::string_view vlozka);

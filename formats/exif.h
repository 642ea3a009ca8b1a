// EXIF reading (camera previews) and writing (exports), with libexif. User-interface thread only
// (both touch the shared state); the pure helpers below may be called from anywhere.
#pragma once

#include <libexif/exif-data.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/definice.h"
#include "common/rozhrani.h"

// The tag set of the last camera preview read (Sdileny().NactenyExif): copies of the tags that
// had a display text, in their IFDs and in the byte order of the block they came from. Owns one
// reference to Data.
struct TExifZnacky {
  ExifData* Data = nullptr;

  TExifZnacky() = default;
  TExifZnacky(const TExifZnacky&) = delete;
  TExifZnacky& operator=(const TExifZnacky&) = delete;
  ~TExifZnacky();
};

// Reads the EXIF block of a whole JPEG file: each tag with a display text goes into the table
// (name, text; exposure time as "1/125 s"), its name onto standard output (one per line) and a
// copy into a new Sdileny().NactenyExif; tag 274 sets Sdileny().JPG_Orientace (1..8, else 0).
// Every IFD is listed, in the order 0, EXIF, GPS, interoperability, 1 (the thumbnail's), file
// order within each; a tag without a name of its own is listed as "Tag 0x" and its number.
// A JPEG without an EXIF block, or a block without tags, leaves the table, NactenyExif and
// JPG_Orientace as they were. Display texts are in the C locale whatever the process locale.
// A damaged block gives the tags that could be read. False with a message only when the data
// are no JPEG stream or memory runs out. `tabulka` may be null (nothing is listed).
bool PrectiExif(const uint8_t* jpeg, size_t delka, IKeyValueTable* tabulka, std::string& chyba);

// Builds the EXIF block for an export and returns `jpeg` with it as an APP1 segment (after SOI
// and any APP0; an EXIF APP1 already there is replaced). Typ 2 (camera RAW): the tags of
// NactenyExif, with Orientation written as 1, MakerNote, the tags of IFD 1 and the tags without
// a name in their IFD dropped, and the pixel dimensions fitted to the JPEG; any other typ: tags made from the FITS keywords "EXPTIME", "DATE-OBS",
// "FOCALLEN", "APTDIA" and "INSTRUME" of the table (null = none). A block over 65,533 bytes is
// refused. On failure vystup is left as it was.
bool VlozExif(const std::vector<uint8_t>& jpeg, const IKeyValueTable* tabulka, TTypOtevrenehoSouboru typ,
              std::vector<uint8_t>& vystup, std::string& chyba);

// VlozExif, then writes the export file `cesta` through a temporary file in the same folder,
// renamed over the target (an export's new name, claimed empty by the caller). Not flushed with
// fsync: an export replaces no data. On any failure the target is untouched and no temporary
// file is left.
bool UlozExif(const std::vector<uint8_t>& jpeg, const IKeyValueTable* tabulka, const std::string& cesta,
              TTypOtevrenehoSouboru typ, std::string& chyba);

// --- Value rewrites (pure) ---

// A FITS number at the start of a header value ([sign] digits [. digits] [E|D [sign] digits]),
// followed by nothing, blanks or a "/" comment. False when the value is no such number.
bool CisloFits(std::string_view hodnota, double& cislo);
// The text of a FITS string value: between the apostrophes, '' standing for one apostrophe,
// the comment after the closing apostrophe left out. A value without a closing apostrophe is cut
// at its first "/" and loses one leading apostrophe.
std::string TextFits(std::string_view hodnota);
// "2021-07-03T21:13:45.123" (a FITS date, quoted or not) -> "03. 07. 2021 21:13:45.123";
// empty when the value holds no year, month and day.
std::string DatumFits(std::string_view hodnota);
// Exposure time from its "e/f" display text: "1/125" -> "1/125", "30/1" -> "30", "13/10" -> "1.3",
// "10/1250" -> "1/125". Without a denominator the text is returned unchanged; 0/f gives "0".
std::string TextExpozice(std::string_view zobrazeni);
// Shortest general decimal form with 15 significant digits: 5 -> "5", 1000/203 -> "4.92610837438424".
std::string KratkeCislo(double x);
// Nearest fraction with 32-bit numerator and denominator (continued fractions). False for values
// that are not finite, not above 0, too large, or that round to 0.
bool NaZlomek(double x, uint32_t& citatel, uint32_t& jmenovatel);

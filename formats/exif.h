// EXIF reading (camera previews) and writing (exports), with libexif.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/definice.h"
#include "common/rozhrani.h"

// Reads the EXIF block of a whole JPEG file into the table (name, display text), prints each
// listed tag's name on standard output, replaces Sdileny().NactenyExif and sets
// Sdileny().JPG_Orientace. A JPEG without tags leaves the table and NactenyExif as they were.
// False with a message when the block cannot be parsed.
bool PrectiExif(const uint8_t* jpeg, size_t delka, IKeyValueTable* tabulka, std::string& chyba);

// Writes `jpeg` (an encoded export) to `cesta` with an EXIF block: for a camera image (typ 2)
// the tags of NactenyExif, otherwise tags made from the FITS keywords of the header table.
bool UlozExif(const std::vector<uint8_t>& jpeg, const IKeyValueTable* tabulka, const std::string& cesta,
              TTypOtevrenehoSouboru typ, std::string& chyba);

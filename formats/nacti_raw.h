// Camera RAW files through LibRaw: the embedded JPEG preview (fast, 8-bit) or the full decode
// (16-bit RGB in the camera's colour space, no brightening).
#pragma once

#include <cstdint>
#include <string>

#include "common/definice.h"
#include "common/rozhrani.h"

// The first words of the message shown when reading or decoding raised an error (the same in
// both languages); the full message is this, a line feed and the error's text.
inline constexpr const char* PrefixChybyRaw = "Nastala chyba: ";

// Files above this size are refused (status 1).
inline constexpr uint64_t NejvetsiRawSoubor = uint64_t(2) << 30;

// Loads `cesta` into `obraz`. User-interface thread only (it calls prubeh->ZpracujZpravy()
// after each position, and prubeh->KrokCteni between the pieces of the file's read and at the
// decoder's own progress steps, where the library offers them).
//
// nahled true: the embedded JPEG preview, kind 17 (rdRawRGB8), class 0; progress 10, 20, 40, 60.
// nahled false: the full decode, kind 16 (rdRawRGB16), class 1; progress 10, 20, 60, 80.
// Nacteno: obraz.Data holds 3 x W x H interleaved R, G, B samples, rows from the top, and Sirka,
// Vyska, TypDat and PocetPrvku (= 3 x W x H) are set; BZero and BScale are not written.
// Otherwise only Stav, Duvod and ChybaDekodovani are meaningful: ChybiLibRaw when LibRaw is not
// available (nothing else is touched), NelzePouzit for every other failure.
//
// When a table is handed it is emptied and Sdileny().NactenyExif cleared first; it then receives
// the EXIF rows of the embedded preview (in both modes; none when the file has no JPEG preview).
// A file that LibRaw does not accept or that has no usable preview or image fails with
// ChybaDekodovani false. An error raised while reading or decoding (unreadable file, broken
// JPEG, failing library or EXIF reader) fails with ChybaDekodovani true and the error's text in
// Duvod: the window shows it in the message box (TextChybyRaw).
void NactiRawSoubor(TNactenyObraz& obraz, const std::string& cesta, IProgress* prubeh,
                    IKeyValueTable* parametry, bool nahled);

// The message of an error raised while decoding: PrefixChybyRaw, "\n" and the error's text;
// empty when the failure raised none.
std::string TextChybyRaw(const TNactenyObraz& obraz);

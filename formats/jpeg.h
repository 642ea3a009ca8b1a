// JPEG decoding and encoding with libjpeg-turbo. Errors never exit the process: they come back
// as false with the library's message. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/pamet.h"

// Decodes a whole JPEG file held in memory into interleaved 8-bit RGB rows, top row first, no
// padding (3 x sirka x vyska bytes; greyscale and CMYK expanded to RGB). `deleni` 1, 2, 4 or 8
// uses the decoder's DCT scaling (thumbnails); sirka and vyska are the scaled size. With
// `delsiStranaNad` above 0 the scaling is chosen instead: the coarsest of 1/8, 1/4 and 1/2 whose
// longer side stays above that many pixels, else none.
// A truncated stream is an error. Declared sizes are checked against the data before anything
// is allocated: more than 1024 pixels per byte of file (beyond a first 2^20 pixels), or more
// than 2^28 pixels, is refused. On failure rgb, sirka and vyska are left as they were.
bool DekodujJpeg(const uint8_t* data, size_t delka, TDataBlok& rgb, uint32_t& sirka, uint32_t& vyska,
                 std::string& chyba, int deleni = 1, uint32_t delsiStranaNad = 0);

// Encodes an RGB32 bitmap (words 0xFFRRGGBB, row stride in pixels) at the given quality (1..100,
// clamped). `app1`, when not empty, is written as an APP1 marker (an EXIF block starting
// "Exif\0\0", at most 65,533 bytes). On failure vystup is left as it was.
bool ZakodujJpeg(const uint32_t* pixely, int sirka, int vyska, int pixeluNaRadek, int kvalita,
                 const std::vector<uint8_t>& app1, std::vector<uint8_t>& vystup, std::string& chyba);

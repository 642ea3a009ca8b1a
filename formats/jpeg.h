// JPEG decoding and encoding with libjpeg-turbo. Errors never exit the process: they come back
// as false with the library's message. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/pamet.h"

// Decodes a whole JPEG file held in memory into interleaved 8-bit RGB rows (greyscale and
// CMYK expanded to RGB). `deleni` 1, 2, 4 or 8 uses the decoder's DCT scaling (thumbnails).
bool DekodujJpeg(const uint8_t* data, size_t delka, TDataBlok& rgb, uint32_t& sirka, uint32_t& vyska,
                 std::string& chyba, int deleni = 1);

// Encodes an RGB32 bitmap (words 0xFFRRGGBB, row stride in pixels) at the given quality (1..100).
// `app1`, when not empty, is written as an APP1 marker (an EXIF block starting "Exif\0\0").
bool ZakodujJpeg(const uint32_t* pixely, int sirka, int vyska, int pixeluNaRadek, int kvalita,
                 const std::vector<uint8_t>& app1, std::vector<uint8_t>& vystup, std::string& chyba);

// Writes SER video files for the tests: a 178-byte little-endian header and frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SerHlavicka {
  std::string fileId = "KELVORATEST";  // at most 14 bytes are written
  int32_t luId = 0;
  int32_t colorId = 0;
  int32_t littleEndian = 0;
  int32_t sirka = 1;
  int32_t vyska = 1;
  int32_t hloubka = 8;
  int32_t pocetSnimku = 1;
  std::string pozorovatel;  // at most 40 bytes each
  std::string pristroj;
  std::string dalekohled;
  int64_t cas = 0;
  int64_t casUtc = 0;
};

// The 178 header bytes.
std::vector<uint8_t> SerHlavickaBajty(const SerHlavicka& h);
// Bytes of one frame as the header describes it: 1 or 2 bytes per sample (depth <= 8 or not),
// 3 samples per pixel for ColorID 100 and 101. Sample s of frame i holds (s * 7 + i * 13)
// masked to the depth, 16-bit samples little-endian.
std::vector<uint8_t> SerSnimek(const SerHlavicka& h, uint32_t snimek);
// Header followed by `snimku` frames made by SerSnimek (the header's FrameCount is written as
// given, so it may claim more or fewer frames than the file holds), then `pripojit` extra bytes.
std::vector<uint8_t> SerSoubor(const SerHlavicka& h, uint32_t snimku,
                               const std::vector<uint8_t>& pripojit = {});

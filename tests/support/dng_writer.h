// Writes small DNG files for the tests: an uncompressed 16-bit CFA image (RGGB) in a sub-IFD
// and, in IFD 0, a baseline JPEG preview that can carry an EXIF APP1 block. Also the JPEG and
// EXIF pieces on their own, made with libjpeg and libexif directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An EXIF APP1 payload ("Exif\0\0" + TIFF) with Make, Model, Orientation, ExposureTime
// (cas_citatel / cas_jmenovatel), FNumber 2.8, ISO 200 and DateTimeOriginal.
std::vector<uint8_t> ExifApp1Testu(uint16_t orientace = 1, uint32_t casCitatel = 1,
                                   uint32_t casJmenovatel = 125);

// Baseline JPEG of w x h pixels with `slozek` (1 grey or 3 RGB) interleaved 8-bit samples;
// `app1` (when not empty) is written as the first marker after SOI.
std::vector<uint8_t> ZakodujJpegTestu(const std::vector<uint8_t>& pixely, uint32_t sirka, uint32_t vyska,
                                      int slozek, int kvalita, const std::vector<uint8_t>& app1 = {});
// Decodes a JPEG with libjpeg into interleaved RGB (false on error).
bool DekodujJpegTestu(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& rgb, uint32_t& sirka,
                      uint32_t& vyska);

// The preview's pixels: a smooth colour gradient, or a noisy texture that compresses like a
// photograph (for size-realistic benchmarks).
std::vector<uint8_t> ObrazekNahleduTestu(uint32_t sirka, uint32_t vyska, int slozek, bool sum);

struct DngParametry {
  uint32_t sirka = 64;  // CFA image, even sizes
  uint32_t vyska = 48;
  bool nahled = true;  // embed a JPEG preview
  uint32_t nahledSirka = 40;
  uint32_t nahledVyska = 30;
  int nahledSlozek = 3;    // 1: greyscale preview
  bool nahledSum = false;  // noisy preview texture
  int kvalita = 92;
  bool exif = true;  // EXIF APP1 in the preview
  uint16_t orientace = 1;
  size_t oriznoutJpeg = 0;     // when not 0: keep only this many bytes of the preview JPEG
  bool bezKvantovani = false;  // rename the DQT markers: the header parses, decoding fails
};

struct DngSoubor {
  std::vector<uint8_t> bajty;          // the whole file
  std::vector<uint8_t> jpeg;           // the preview JPEG as embedded
  std::vector<uint8_t> pixelyNahledu;  // what was encoded into it
};
DngSoubor VytvorDng(const DngParametry& p);

// Bilinear demosaicing of a colour-filter mosaic into R, G, B byte triples.
//
// Works on 8-bit values: the most significant byte of each little-endian sample (the byte at
// offset bytes-per-sample - 1). A neighbour outside the image counts as 0 while the divisor
// stays 4 or 2, so edge pixels come out darker in their interpolated channels. Row type A
// (the first pair of colours of the pattern) is every even image row, column parity is image
// column parity; neighbours in rows outside the demosaiced range are read from the source.
// An odd width demosaics its last column alone, with a right neighbour of 0. Nothing outside
// the image is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/definice.h"

// Pattern codes: which colours sit at (even, odd) columns of even rows / of odd rows.
enum TKodBayer : uint32_t {
  kbZadny = 0,
  kbRGGB = 1,  // R G / G B
  kbGRBG = 2,  // G R / B G
  kbGBRG = 3,  // G B / R G
  kbBGGR = 4,  // B G / G R
};

// The kinds a chosen pattern demosaics: 8- and 16-bit integer mono samples.
constexpr bool DemozaikujeSe(TReprezentaceDat t) {
  return t == rdU8 || t == rdS8 || t == rdU16 || t == rdS16;
}

// Counts banks of a Bayer row: BankyBayer banks of 3 x 256 counts (R, G, B by 8-bit value);
// eight neighbouring columns count into eight banks, so that increments of one value do not
// wait for each other. The caller sums the banks.
inline constexpr int BankyBayer = 8;
inline constexpr size_t VelikostBankyBayer = 3 * 256;

// Instruction sets a row can be demosaiced with.
enum class TSadaBayer : uint8_t {
  Prenosna,  // SSE2 where the compiler has it, otherwise scalar
  Avx2,      // AVX2, BMI1, BMI2 and POPCNT
  Avx512,    // AVX-512 F, BW, VBMI and VBMI2
};

// Row-at-a-time demosaicer that keeps the 8-bit values of the last three rows it read, so rows
// demosaiced in increasing order read each source row once. One instance per thread; its
// buffers are kept for the next image.
class TDebayerRadku {
 public:
  TDebayerRadku();

  // Whether this machine can run `s`.
  static bool Podporuje(TSadaBayer s);
  // Chooses the instruction set of the following rows; false (and nothing changed) if the
  // machine cannot run it. Without a choice, each Zacni takes the best supported set up to the
  // cap of OmezSady.
  bool Sada(TSadaBayer s);
  // Hook for benchmarks and tests: caps the default set of demosaicers in this process from
  // their next Zacni on (initially Avx512, no cap).
  static void OmezSady(TSadaBayer nejvyssi);
  TSadaBayer Sada() const { return sada_; }

  // `obraz` is the sample of pixel (0, 0). False (and nothing set up) for a code other than
  // 1..4 or a sample size of 0.
  bool Zacni(uint32_t kod, uint32_t sirka, uint32_t vyska, uint8_t bajtuNaVzorek, const uint8_t* obraz);
  // The levels of the 8-bit values for the following rows: pixel words are
  // 0xFF000000 | urovne[r] << 16 | urovne[g] << 8 | urovne[b] (256 entries).
  void Urovne(const uint8_t* urovne);
  // Demosaics image row y < vyska and maps it in the same pass into the pixels `o`; the
  // interpolated r, g, b are counted into the banks at `pocty` (BankyBayer x VelikostBankyBayer
  // counts; null: not counted).
  void Radek(uint32_t y, uint32_t* pocty, uint32_t* o);

 private:
  using TRadekVzoru = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint32_t, uint8_t*, uint8_t*,
                               uint8_t*);
  // Demosaics and maps one row in a single pass, then counts it unless the counts are null.
  using TRadekMapy = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint32_t, const uint8_t*, uint8_t*,
                              uint32_t*, uint32_t*);
  const uint8_t* Hodnoty(int64_t y);
  void Vyber();  // the row routines of kod_ and sada_

  TSadaBayer sada_;
  bool zvolena_ = false;  // sada_ set by Sada
  uint32_t kod_ = kbZadny;
  TRadekVzoru sudy_ = nullptr;   // even image rows
  TRadekVzoru lichy_ = nullptr;  // odd image rows
  TRadekMapy mapa_[2][2] = {};   // [odd row][counting], null for the portable set
  uint32_t sirka_ = 0;
  uint32_t vyska_ = 0;
  uint8_t bajtu_ = 1;
  const uint8_t* obraz_ = nullptr;
  // Three value rows and one zero row, each sirka + 2 bytes with a 0 at both ends.
  std::vector<uint8_t> radky_;
  int64_t radekVSlotu_[3] = {-1, -1, -1};
  // One demosaiced row: red, green and blue planes of sirka bytes, and 2 x sirka + 128 bytes of
  // room.
  std::vector<uint8_t> roviny_;
  uint8_t urovne_[256] = {};
  uint32_t tabulka_[3 * 256] = {};  // the level of each channel's value at its place in the word
};

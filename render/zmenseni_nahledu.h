// The thumbnail of one file: its picture read through the readers and reduced to at most 400
// pixels on the longer side as 16-bit samples, and those samples stretched into the thumbnail
// bitmap. Nothing here keeps state between calls or touches shared state: any thread may call
// these functions, each on the record and the work memory it is handed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/definice.h"
#include "common/pamet.h"

inline constexpr uint32_t DelsiStranaNahledu = 400;

// Reduction of a W x H picture: reduced pixel (c, r) is pixel (c x Krok, r x Krok). Pictures
// of at most 800 pixels on the longer side keep their size (Krok 1); larger ones get
// Krok = trunc(W / 400) of the longer side W, 400 pixels on it and trunc(other x 400 / W) on
// the other (computed in double, so that side may come out one short). A size of 0 on either
// side means nothing can be made.
struct TRozmerZmenseni {
  uint64_t Krok = 1;
  uint32_t Sirka = 0;
  uint32_t Vyska = 0;
};
TRozmerZmenseni RozmerZmenseni(uint64_t sirka, uint64_t vyska);

// Reduces the W x H pixels `data` of data kind `typ` (the layout of a sample buffer) into
// 16-bit samples, three per pixel (R, G, B) for the colour kinds:
//   8-bit kinds: the byte shifted left by 8; 16-bit kinds as they are; the 32-bit integer
//   kinds (by their FITS values: kinds 7 and 9 as they are, kind 8 less 2^31), the
//   floating-point kinds 10, 11, 14, 15 and the 64-bit integers of kind 12 normalised over the
//   range of the taken samples' values (MezeHodnot: NaN, infinities and isolated extreme
//   values left out; a negative minimum shifted to 0; then scaled so the maximum reaches
//   65535; values beyond the range give 0 or 65535, NaN gives 0).
// Returns the size as the record counts it (pixels of a mono thumbnail, bytes of a colour one),
// 0 when no samples are made (kind 13, or a reduced size of 0). `vystup` is replaced.
int64_t ZmensiObrazek(TReprezentaceDat typ, const void* data, uint32_t sirka, uint32_t vyska,
                      std::vector<uint16_t>& vystup, uint16_t& novaSirka, uint16_t& novaVyska);

// Memory one thumbnail worker reuses from file to file; each file overwrites what it uses.
struct TPracovniPametNahledu {
  std::vector<uint8_t> Radky;    // rows read from a FITS file
  TDataBlok Soubor;              // frame 0 of a SER file, or a whole camera file
  std::vector<uint8_t> Vybrane;  // the taken pixels, in the file's sample layout
  std::vector<uint64_t> Histogram = std::vector<uint64_t>(65536);
  std::vector<uint8_t> Urovne = std::vector<uint8_t>(65536);  // output byte of each 16-bit sample
  // The stretch Urovne was made for.
  uint64_t UrovneGenerace = 0;
  uint16_t UrovneDolni = 0;
  float UrovneMeritko = 0;

  // Gives back the memory of whole frames and files, which may be large: a worker keeps it
  // while its run has files for it, not between runs.
  void UvolniSoubor() { Soubor = TDataBlok{}; }
};

// Reads the file at `cesta` (a FITS image, the embedded JPEG preview of a camera file, or
// frame 0 of a SER file, by the name's extension) and fills the record's reduced samples:
// Data, Sirka, Vyska, Barevny and Velikost (-1 when the file cannot be read or yields no
// samples). A FITS file of kind 13 is not read and keeps its size. FITS images are read row by
// row, only the rows that are taken (floating-point kinds 10 and 11 read every row, twice when
// it may hold isolated extreme values: they are rescaled as the loader rescales them, by the
// range of the whole image, first). Never throws.
void NactiNahledZDisku(const std::string& cesta, TStrukturaSouboru& zaznam, TPracovniPametNahledu& pamet);

// How a run stretches its thumbnails.
struct TRoztazeniNahledu {
  uint64_t DolniMez = 0;  // lower limit on the 16-bit scale (taken as a 16-bit value)
  float Meritko = 1;
  bool Individualne = false;         // each thumbnail by the automatic stretch of its own samples
  double ProcentoMin = 0;            // the automatic stretch's lower share (per mille)
  double ProcentoMax = 0;            // and upper share (per cent)
  const TGammaLut* Gamma = nullptr;  // the gamma table, or none
  // Names this stretch and gamma table for the work memory's table of output bytes, which is
  // then reused while the next thumbnail has the same limits; 0 makes it anew every time.
  uint64_t Generace = 0;
};

// The individual limits from the running counts `behouci` (65,536 bins, changed in place by the
// plateau spreading), by the rule of the automatic stretch: HorniMez the highest bin whose count
// stays within the upper share (kept when none does; at least 1), DolniMez the lowest bin that
// reaches the lower share (kept when none does), below HorniMez.
void IndividualniMeze(uint64_t* behouci, double procentoMin, double procentoMax, uint16_t& dolniMez,
                      uint16_t& horniMez);

// Draws the record's thumbnail bitmap from its reduced samples: x = trunc((s - D) x f) within
// 0..65535, through the gamma table when one is given, shifted right by 8 into R, G and B.
// A record without samples (Velikost < 1) gets an empty bitmap: the window shows its
// "unreadable" picture for it. With the individual stretch the record's DolniMez and HorniMez
// are written. Never throws (no memory: the record becomes unreadable).
void VykresliNahled(TStrukturaSouboru& zaznam, const TRoztazeniNahledu& roztazeni,
                    TPracovniPametNahledu& pamet);

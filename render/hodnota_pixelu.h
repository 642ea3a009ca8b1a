// The pixel readout of the side pane's loupe: the text of one pixel's sample (or three
// samples) of the shown image's sample buffer, for every data kind, in the file's physical
// units. Reads only inside the image and only what the buffer holds. Thread-agnostic; the
// caller makes sure the buffer is not released meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/definice.h"

// A data kind with no value to show (the readout is "???").
inline constexpr int32_t TypBezHodnoty = 18;

// A view of the shown image's samples.
struct TVzorkyObrazu {
  const uint8_t* Data = nullptr;
  size_t Bajtu = 0;                // bytes the buffer holds
  int32_t TypDat = TypBezHodnoty;  // TReprezentaceDat, or TypBezHodnoty
  uint32_t Sirka = 0, Vyska = 0;   // pixels
  TNormalizace Normalizace;        // how float samples (kinds 10, 11) were rescaled
};

// The text of pixel (x, y): empty outside the image; "???" for TypBezHodnoty or when the
// buffer does not hold the pixel. Colour kinds give "R = r", line feed, " G = g", line feed,
// " B = b". Values:
//   - integers in decimal; kinds 2, 5, 6 and 8 with their storage offset removed (signed);
//   - kinds 10, 14 and 15 fixed-point with 10 decimals, kind 11 with 6; kinds 10 and 11 with
//     the load's normalisation undone and rounded to float, the precision the samples had.
// Numbers are written locale-free.
std::string HodnotaPixelu(const TVzorkyObrazu& o, int64_t x, int64_t y);

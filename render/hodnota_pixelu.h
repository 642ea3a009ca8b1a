// The pixel readout of the side pane's loupe: the text of one pixel's sample (or three
// samples) of the shown image, for every data kind, in the file's physical units. Reads only
// inside the image and only what the buffer holds. Thread-agnostic; the caller makes sure the
// buffer is not released meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/definice.h"
#include "common/soubor_io.h"
#include "render/rotace.h"

class TFitsReader;

// A data kind with no value to show (the readout is "???").
inline constexpr int32_t TypBezHodnoty = 18;

// The file's values of a FITS image read from the file itself, sample by sample: the
// normalised floats of kinds 10 and 11 no longer hold them exactly. The file is opened at the
// first value asked for and kept open; a value is read only while the file is as it was when
// the image was loaded. One thread at a time.
class THodnotySouboru {
 public:
  THodnotySouboru();
  ~THodnotySouboru();
  THodnotySouboru(const THodnotySouboru&) = delete;
  THodnotySouboru& operator=(const THodnotySouboru&) = delete;

  // The file the image was loaded from and its state then; another one closes the file open.
  void Nastav(const std::string& cesta, const TOtiskSouboru& otisk);
  // Sample i of the data unit (the planes one after another) as the file's value
  // BZERO + BSCALE x stored value; false when the file is no longer as it was or cannot be
  // read.
  bool Hodnota(uint64_t i, double& v);

 private:
  std::string cesta_;
  TOtiskSouboru otisk_;
  std::unique_ptr<TFitsReader> ctenar_;
  bool nelze_ = false;  // the file was found changed or unreadable: it is not tried again
};

// A view of the shown image's samples.
struct TVzorkyObrazu {
  const uint8_t* Data = nullptr;
  size_t Bajtu = 0;                // bytes the buffer holds
  int32_t TypDat = TypBezHodnoty;  // TReprezentaceDat, or TypBezHodnoty
  uint32_t Sirka = 0, Vyska = 0;   // pixels
  TNormalizace Normalizace;        // how float samples (kinds 10, 11) were rescaled
  TPrevodHodnot Prevod = {};       // how the integer samples give the file's values
  TStavRotace Rotace = {};         // the buffer's turn and mirror against the file
  THodnotySouboru* Soubor = nullptr;  // the values of kinds 10 and 11 from their file, or none
};

// The text of pixel (x, y): empty outside the image; "???" for TypBezHodnoty or when the
// buffer does not hold the pixel. Colour kinds give "R = r", line feed, " G = g", line feed,
// " B = b". Values:
//   - the integer kinds (0 to 9, 16, 17) through Prevod, in decimal (with 10 decimals where
//     the offset is fractional); kind 12 in decimal;
//   - kinds 10, 14 and 15 fixed-point with 10 decimals, kind 11 with 6; kinds 10 and 11 as
//     the file holds them (Soubor, the pixel taken back through Rotace), or, when it cannot
//     be read, with the load's normalisation undone and rounded to float.
// Numbers are written locale-free.
std::string HodnotaPixelu(const TVzorkyObrazu& o, int64_t x, int64_t y);

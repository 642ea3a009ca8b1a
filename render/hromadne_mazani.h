// Culling a folder by per-channel medians: the accepted ranges, the judgement of one file, the
// scan over the listed files and the move of the files found out of range.
//
// All statistics here are in the files' physical units (render/fyzikalni_median), so that
// files of different storage (BITPIX 16 with or without BZERO, floats normalised per file)
// are judged alike. User-interface thread only: the scan runs the median on the recompute
// pool and lets the toolkit process pending messages through its host between the steps.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/definice.h"
#include "common/fond_vlaken.h"
#include "common/rozhrani.h"
#include "render/vypocet_medianu.h"

// The accepted median range of each channel R (or mono), G, B; both bounds belong to it.
struct TMeze {
  std::array<double, 3> Minimum{};
  std::array<double, 3> Maximum{};
};

// The ranges of the tolerance mode: p = procenta x 0.01 rounded to single precision, and for
// every channel of the reference median +- p x |median| (a negative median gets a range around
// it, nothing is clamped). The G and B ranges of a mono reference are 0 .. 0.
TMeze MezeZTolerance(const TVysledekMedianu& reference, double procenta);

// Statistics that can be judged: R valid and, for a colour image, G and B valid too.
bool PlatnaStatistika(const TVysledekMedianu& v);

enum class TPosudek : uint8_t { VRozsahu, MimoRozsah, Neposouzen };

// In range when minimum <= median <= maximum holds for each of R, G and B, where a comparison
// with a value that is not a number counts as passed; a mono file's G and B medians count as
// 0. Statistics that are not valid are not judged.
TPosudek Posud(const TMeze& meze, const TVysledekMedianu& v);

// The statistics cached in a per-file record (the R flag is the key), with the colour flag and
// the channels that have a value as the computation gave them: a colour image with a channel
// without a value is not judged, as when the scan measures the file itself.
bool StatistikaZeZaznamu(const TStrukturaSouboru& zaznam, TVysledekMedianu& v);

// The statistics of a file in its physical values (render/fyzikalni_median): a FITS file from
// its stored samples, a camera RAW file loaded through the shared loader (its embedded preview
// when `nahled`). Returns the load status: 0 measured, 3 the file is gone, 1 for a file that
// is neither (SER frames are never loaded here) or without memory, else the loader's own.
// `okno` (may be null) receives the median's progress and lets messages run between the steps.
uint8_t ZjistiStatistikuSouboru(TFondVlaken& fond, TVysledekMedianu& v, const std::string& cesta, bool nahled,
                                IMedianProgress* okno);

// One listed file as the scan sees it: its name and the statistics the main window cached.
struct TSouborKeSkenu {
  std::string Jmeno;
  bool Znam = false;
  TVysledekMedianu Statistika;
};

// What the scan found for one file.
struct TRadekSkenu {
  TPosudek Posudek = TPosudek::Neposouzen;
  uint8_t Stav = 0;              // the load status; not 0 when the file could not be loaded
  TVysledekMedianu Statistika;   // the statistics judged
};

// The window that runs a scan: median progress, message processing, cancel and the lines.
class IPrubehSkenu : public IMedianProgress {
 public:
  // True once the user asked to stop (read after pending messages were processed).
  virtual bool Zastavit() const = 0;
  // The scan reached list index `index` (the reference too).
  virtual void PoziceSouboru(uint64_t index) = 0;
  // The statistics of `jmeno` are being gathered.
  virtual void ZacatekSouboru(std::string_view jmeno) = 0;
  // One line of the result: a judged file, or a file that could not be loaded or judged.
  virtual void Radek(std::string_view jmeno, const TRadekSkenu& radek) = 0;
};

struct TVysledekSkenu {
  bool Zruseno = false;
  std::vector<uint64_t> MimoRozsah;  // list indexes, in list order
};

// Judges every listed file but the reference by its medians: cached statistics are used as
// they are; otherwise a SER file is passed over without a line, and FITS and camera files are
// loaded (camera files as their preview when `nahled`) and measured. A file that cannot be
// loaded, or whose statistics are not valid, gets a line and is neither judged nor moved.
TVysledekSkenu Skenuj(TFondVlaken& fond, const std::string& adresar, std::span<const TSouborKeSkenu> soubory,
                      uint64_t reference, const TMeze& meze, bool nahled, IPrubehSkenu& host);

// Moves the files of the given list indexes aside with their companions (common/presun_souboru)
// in list order; a file that cannot be moved is passed over. Returns how many are in
// "_smazano_" afterwards (a file moved earlier as another's companion counts).
uint64_t PresunMimoRozsah(const std::string& adresar, std::span<const TSouborKeSkenu> soubory,
                          std::span<const uint64_t> mimoRozsah);

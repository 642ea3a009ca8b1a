// Per-channel minimum, median and maximum of a loaded sample buffer.
//
// The samples are ordered as the buffer stores them: kinds 2, 5, 6 and 8 by their bit patterns
// read as unsigned numbers (kinds 5, 6 and 8 hold the sample with its top bit inverted, so the
// order is that of the physical values and the figures are the stored ones), kind 12 as signed
// 64-bit, the float kinds by value, -0.0 and +0.0 as one value (reported as 0). NaN samples are
// left out: n counts the numbers of a channel, and a channel without a number is not valid.
// Kind 13 has no statistics.
//
// The median of n sorted samples s[1..n] is (s[n / 2] + s[n / 2 + 1]) / 2 with s[0] = 0, for an
// odd n as well: 10, 20, 30 give 15, a single sample v gives v / 2.
#pragma once

#include <array>
#include <cstdint>

#include "common/definice.h"
#include "render/fond_vlaken.h"

// The statistics of one image. Channel 0 is R or the only channel of a mono image.
struct TVysledekMedianu {
  bool Barevny = false;
  std::array<bool, 3> Platny{};
  std::array<double, 3> Median{};
  std::array<double, 3> Minimum{};
  std::array<double, 3> Maximum{};
};

// Progress of one computation, called synchronously on the calling thread: first
// MedianPripravPrubeh with the number of channels to come (1 or 3: position 0, maximum
// pocetKanalu), then MedianAktualizujPrubeh once per finished channel. ZpracujZpravy lets the
// toolkit process pending messages before the samples are read, after, and within each pass
// over the buffer after every slice of some million samples (kind 15: between its passes).
class IMedianProgress {
 public:
  virtual ~IMedianProgress() = default;
  virtual void MedianPripravPrubeh(int32_t pocetKanalu) = 0;
  virtual void MedianAktualizujPrubeh() = 0;
  virtual void ZpracujZpravy() {}
};

// Computes the statistics of Data (kind Typ, Sirka x Vyska pixels; Pocet is the element count
// as the loaders give it: pixels, three times that for kinds 16 and 17) and writes them into
// Vysledek, which starts zeroed. The samples are read on the workers of `fond`; the buffer is
// only read and must hold the pixels that both Pocet and Sirka x Vyska count. Okno receives the
// progress; null = none. Runs on one dispatching thread (the user-interface thread). An
// allocation failure throws std::bad_alloc on this thread, never inside a worker; the buffer
// and the pool are left as they were.
//
// Okno->ZpracujZpravy() lets the toolkit run pending messages while Data is in use, so until
// the call returns nothing may load, rotate, release or otherwise change the buffer, nor use
// the pool: the caller keeps such requests waiting (the main window's busy state) or runs the
// call from a modal window that cannot start them.
void ZjistiMedian(TFondVlaken& fond, TVysledekMedianu& Vysledek, TReprezentaceDat Typ,
                  uint64_t Pocet, uint32_t Sirka, uint32_t Vyska, const void* Data,
                  IMedianProgress* Okno);

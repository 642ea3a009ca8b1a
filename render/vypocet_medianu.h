// Per-channel minimum, median and maximum of a loaded sample buffer.
//
// ZjistiMedian orders and reports the samples as the buffer stores them: kinds 2, 5, 6 and 8
// by their bit patterns read as unsigned numbers (kinds 5, 6 and 8 hold the sample with its
// top bit inverted, so the order is that of the physical values and the figures are the
// stored ones), kind 12 as signed 64-bit, the float kinds by value, -0.0 and +0.0 as one value
// (reported as 0). NaN and infinite samples are left out: n counts the finite numbers of a
// channel, and a channel without one is not valid. Kind 13 has no statistics. The median of
// n sorted samples s[1..n] is (s[n / 2] + s[n / 2 + 1]) / 2 with s[0] = 0, in the precision of
// the kind, for an odd n as well: 10, 20, 30 give 15, a single sample v gives v / 2.
//
// ZjistiFyzikalniMedian and ZjistiMedianRovin report the file's values instead: every sample s
// stands for v = Nula + Meritko x (s - Posun) of a TPrevodHodnot, computed in double (an
// extended float in extended precision); the minimum and maximum are those values, the median
// is the mean in double of the values at the same two positions, and a single value is its own
// median. Samples whose value is not finite are left out too.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "common/definice.h"
#include "common/fond_vlaken.h"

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

// As ZjistiMedian, in the file's values through `Prevod` (identity for buffers that hold
// physical values: SER frames, camera images, FITS kinds 12, 14, 15).
void ZjistiFyzikalniMedian(TFondVlaken& fond, TVysledekMedianu& Vysledek, TReprezentaceDat Typ,
                           uint64_t Pocet, uint32_t Sirka, uint32_t Vyska, const void* Data,
                           const TPrevodHodnot& Prevod, IMedianProgress* Okno);

// The same for `Rovin` planes (1, or 3 for a colour image) of `Pixelu` samples each, one after
// another, of the mono kind `Prvek` (0, 3, 7, 10, 12, 14 or 15: the samples that
// TFitsReader::ReadStoredSamples gives).
void ZjistiMedianRovin(TFondVlaken& fond, TVysledekMedianu& Vysledek, TReprezentaceDat Prvek, uint32_t Rovin,
                       uint64_t Pixelu, const void* Data, const TPrevodHodnot& Prevod, IMedianProgress* Okno);

// Counts of 8- or 16-bit samples (`prvek` 0 or 3) of `kanalu` channels (1 or 3), gathered on the
// pool a run of samples at a time, for the statistics of samples that are never all in memory
// at once (a FITS data unit read slice by slice). The result is that of ZjistiMedianRovin on
// all the samples counted. Throws std::bad_alloc without memory for the counts. One thread.
class TPoctyVzorku {
 public:
  TPoctyVzorku(TFondVlaken& fond, TReprezentaceDat prvek, int kanalu);
  ~TPoctyVzorku();
  TPoctyVzorku(const TPoctyVzorku&) = delete;
  TPoctyVzorku& operator=(const TPoctyVzorku&) = delete;

  // Counts `pocet` consecutive samples of channel `kanal` (0 .. kanalu - 1) at `data`.
  void Pridej(int kanal, const void* data, uint64_t pocet);
  // The statistics of everything counted, as the file's values through `Prevod`; the channels
  // are reported to `Okno` as ZjistiMedian reports them.
  void Zapis(TVysledekMedianu& Vysledek, const TPrevodHodnot& Prevod, IMedianProgress* Okno);

 private:
  TFondVlaken& fond_;
  bool sestnactibitove_;
  int kanalu_;
  std::unique_ptr<uint64_t[]> pocty_;
};

// The range of the file's values that the display of a class-2 image spans: every finite value
// but isolated extreme ones, and the display range (TRozsahZobrazeni) made from it.
//
// The rule. A finite value's order is the binary exponent of its magnitude as a double (0 for
// zero and the subnormal ones). Extreme values are left out of the range when
//  - each of them has an order more than MezeraRadu above the order of every other finite
//    value (at least MezeraRadu empty orders lie between the two groups, so the extreme
//    magnitudes are more than 2^MezeraRadu times every other one), and
//  - together they are at most one in OdlehlychNejvyse of the finite values;
// of several such splits the one that leaves out the most values counts. NaN and infinities
// are never in the range. A frame without such values keeps the range of all its finite
// values, the one the float normalisation always took.
//
// Found cheaply: a pass over the samples takes the smallest and largest finite value and, for
// each block of up to 64 samples, the order of its largest finite magnitude. Only when those
// block orders show such a split (they do whenever the samples do) does a second pass count
// the samples by order. Any thread; a call with more than one thread runs on the recompute
// pool (ProvedVBezich's rules) and must come from the user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "common/definice.h"
#include "common/histogram_dat.h"

inline constexpr int MezeraRadu = 8;
inline constexpr uint64_t OdlehlychNejvyse = 100;
// Orders of the finite doubles: their biased binary exponents 0 .. 2046.
inline constexpr int RaduHodnot = 2047;

// The range of the values: Min and Max of the finite values kept (both 0 when there is none);
// Odlehle when extreme values were left out.
struct TMezeHodnot {
  double Min = 0;
  double Max = 0;
  bool Odlehle = false;
};

// The lowest order t at which `pocty` (counts per order, RaduHodnot of them) splits as the rule
// says: the counts at t and above sum to 1 .. `nejvic`, the MezeraRadu orders below t are
// empty, some order below them is not. -1 when there is no such split.
int RadOdlehlych(const uint64_t* pocty, uint64_t nejvic);

// The cheap statistics: blocks of samples counted by the order of their largest finite
// magnitude, and the finite samples counted. They tell whether the samples may hide extreme
// values: they do whenever the samples do.
class TRadyBloku {
 public:
  TRadyBloku();
  // A block of `konecnych` finite samples (at least one) whose largest magnitude is `velikost`.
  void PridejBlok(double velikost, uint64_t konecnych);
  // The blocks of `pocet` 32-bit floats at x: their magnitudes alone, a lean pass.
  void PridejFloat(const float* x, uint64_t pocet);
  void Pridej(const TRadyBloku& jine);
  bool MozneOdlehle() const;
  uint64_t Konecnych() const { return konecnych_; }

 private:
  std::vector<uint64_t> bloky_;
  uint64_t konecnych_ = 0;
};

// Statistics gathered piece by piece (the rows of a file), in the samples' values: the value of
// a sample s of kind `typ` is Nula + Meritko x (s - Posun) of `prevod` for the integer kinds,
// the float itself for the floating ones. Kinds 7 to 12, 14 and 15; colour samples count
// together.
class TSberRozsahu {
 public:
  TSberRozsahu(TReprezentaceDat typ, const TPrevodHodnot& prevod);
  // The cheap statistics of `pocet` samples at `data`.
  void Pridej(const void* data, uint64_t pocet);
  // Whether the statistics so far may hide extreme values; then the samples must all go
  // through PridejPresne before Meze.
  bool MozneOdlehle() const;
  // The samples counted by order (each sample once).
  void PridejPresne(const void* data, uint64_t pocet);
  // The range by the rule: from the orders' counts once PridejPresne ran, else all finite values.
  TMezeHodnot Meze() const;
  // The statistics of another collector of the same kind added in.
  void Pridej(const TSberRozsahu& jiny);

 private:
  TReprezentaceDat typ_;
  TPrevodHodnot prevod_;
  double min_, max_;
  TRadyBloku rady_;
  // By order, once PridejPresne ran: samples, smallest and largest value.
  std::vector<uint64_t> pocty_;
  std::vector<double> minRadu_, maxRadu_;
};

// The range of `pocet` samples of kind `typ` at `data`, on up to `vlaken` threads.
TMezeHodnot MezeHodnot(TReprezentaceDat typ, const void* data, uint64_t pocet, const TPrevodHodnot& prevod,
                       unsigned vlaken = 1);

// The display range of a buffer of a kind that has one (MaRozsahZobrazeni) whose values span
// `meze`: the float normalisation's shift and factor for that range (UrciNormalizaci), with
// the storage offset of `prevod` (whose Meritko is 1 for these kinds) folded into the shift.
TRozsahZobrazeni RozsahZobrazeni(const TMezeHodnot& meze, const TPrevodHodnot& prevod);

// Sample i of a buffer of such a kind as the display range takes it: the buffer's sample in
// double (unsigned for kinds 7, 8 and 9), not the file's value.
double VzorekProRozsah(TReprezentaceDat typ, const void* data, uint64_t i);

// The values n of N samples at p (T stored in W bytes; N = 0: of the `pocet` given) under the
// display range `r`, as NaStupnici gives them, in loops the compiler runs on vectors.
template <class T, size_t W = sizeof(T), size_t N = 0>
inline void NaStupniciBloku(const uint8_t* __restrict p, size_t pocet, const TRozsahZobrazeni& r,
                            float* __restrict n) {
  const size_t m = N ? N : pocet;
  if constexpr (std::is_same_v<T, uint32_t>) {
    // s taken as the signed s - 2^31, which converts on vectors, and 2^31 added to the shift:
    // the sum is the same (both are exact, the shift of these kinds being a whole number).
    const TRozsahZobrazeni r2{true, r.Posun + 2147483648.0, r.K};
    for (size_t j = 0; j < m; ++j)
      n[j] = NaStupnici(static_cast<double>(static_cast<int32_t>(CtiVzorek<uint32_t>(p + j * 4) ^ 0x80000000u)), r2);
  } else {
    for (size_t j = 0; j < m; ++j) n[j] = NaStupnici(static_cast<double>(CtiVzorek<T, W>(p + j * W)), r);
  }
}

// Counts `prvku` elements of Kanalu samples (T of W bytes) at p under the display range `r` as
// their values n count (PocitejPlovouci's banks): the histograms of such a buffer.
template <class T, int Kanalu, size_t W = sizeof(T)>
void PocitejNaStupnici(const uint8_t* p, uint64_t prvku, const TRozsahZobrazeni& r, uint32_t* __restrict pocty) {
  constexpr size_t Blok = 64, N = Blok * Kanalu;
  float n[N];
  for (uint64_t i = 0; i < prvku; i += Blok, p += N * W) {
    const uint64_t m = prvku - i < Blok ? prvku - i : Blok;
    if (m == Blok) {
      ZadejPredem(p, N * W);
      NaStupniciBloku<T, W, N>(p, N, r, n);
    } else {
      NaStupniciBloku<T, W>(p, m * Kanalu, r, n);
    }
    PocitejPlovouci<float, Kanalu>(reinterpret_cast<const uint8_t*>(n), m, pocty);
  }
}

// The data histograms of `vzorku` samples of such a kind at `data` under the display range `r`
// (interleaved R, G, B when `barevny`), as the histogram pass counts them: each sample in the
// bin of its n, NaN in none; 65,536 bins per channel one after the other, on up to `vlaken`
// threads. Left empty when the counters cannot be had or a channel has 2^32 samples or more.
void PocitejSRozsahem(TReprezentaceDat typ, const void* data, uint64_t vzorku, const TRozsahZobrazeni& r,
                      unsigned vlaken, bool barevny, std::vector<uint64_t>& histogram);

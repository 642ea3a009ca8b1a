// The data histogram's bins and the counting of samples into them, shared by the readers that
// count while they read and the recompute workers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "common/paralelne.h"

// Bins of one data histogram: one per 16-bit sample value (a 32-bit sample counts by its
// upper half).
inline constexpr uint32_t BinuHistogramuDat = 65536;

// ---- The bins of the floating kinds ---------------------------------------------------------

// What a floating sample is multiplied by for its bin: 2^-16 for 32-bit floats (kinds 10, 11),
// 2^-48 for 64-bit ones (kind 14), 1 for 80-bit ones (kind 15).
template <class F>
inline constexpr F NaBin = std::is_same_v<F, float> ? F(0x1p-16) : std::is_same_v<F, double> ? F(0x1p-48) : F(1);

// No bin: a NaN sample is not counted.
inline constexpr uint32_t BinNan = BinuHistogramuDat;

// The data-histogram bin of a floating sample v: v x NaBin truncated, held within 0..65535
// (negative values and -Inf in bin 0, +Inf in bin 65535); BinNan for NaN. The scaling by a
// power of two is exact wherever the bin is not 0.
template <class F>
inline uint32_t BinPlovouci(F v) {
  const F x = v * NaBin<F>;
  const F y = x > F(0) ? (x < F(65535) ? x : F(65535)) : F(0);
  return v != v ? BinNan : uint32_t(int32_t(y));
}

// ---- Counting -------------------------------------------------------------------------------

// Counts bin(0) .. bin(n - 1) into the counters at `a` and `b` by turns, value i into `a` when
// i is even: two banks, so that increments of one value (the background of a frame) do not
// wait for each other. The caller adds the banks up.
template <class F>
inline void PocitejDoDvouBank(uint64_t n, uint32_t* __restrict a, uint32_t* __restrict b, const F& bin) {
  uint64_t i = 0;
#pragma GCC unroll 4
  for (; i + 2 <= n; i += 2) {
    ++a[bin(i)];
    ++b[bin(i + 1)];
  }
  if (i < n) ++a[bin(i)];
}

// Counters of one bank of a reader's count: one per bin and, last, one that the NaN samples of
// the floating kinds count into and nothing reads.
inline constexpr size_t PocitadelBanky = BinuHistogramuDat + 1;
// Banks of one run's counters: the two a mono pass counts into by turns, or one per channel.
inline constexpr size_t BankBehu = 3;

// The counter of an integer sample of a kind a reader counts: an 8- or 16-bit sample by its
// value, a 32-bit one by its upper half (the floating kinds count by BinPlovouci).
template <class T>
inline uint32_t Pocitadlo(T v) {
  static_assert(std::is_unsigned_v<T> && sizeof(T) <= 4);
  if constexpr (sizeof(T) == 4)
    return uint32_t(v >> 16);
  else
    return uint32_t(v);
}
// Counters in use per bank.
template <class T>
inline constexpr size_t HodnotPocitadel = sizeof(T) == 1 ? 256 : BinuHistogramuDat;

// A sample stored in W bytes (an 80-bit float in 10).
template <class T, size_t W = sizeof(T)>
inline T CtiVzorek(const uint8_t* p) {
  T v{};
  std::memcpy(&v, p, W);
  return v;
}

// Counts n mono T samples of W bytes at p into the first two banks at `pocty` (`Banka`
// counters apart) by turns.
template <class T, size_t W = sizeof(T), size_t Banka = PocitadelBanky>
void PocitejMono(const uint8_t* p, uint64_t n, uint32_t* __restrict pocty) {
  PocitejDoDvouBank(n, pocty, pocty + Banka, [p](uint64_t i) { return Pocitadlo(CtiVzorek<T, W>(p + i * W)); });
}
// Counts n interleaved R, G, B pixels of T samples of W bytes at p, each channel into its bank.
template <class T, size_t W = sizeof(T), size_t Banka = PocitadelBanky>
void PocitejRGB(const uint8_t* p, uint64_t n, uint32_t* __restrict pocty) {
#pragma GCC unroll 4
  for (uint64_t i = 0; i < n; ++i, p += 3 * W) {
    ++pocty[Pocitadlo(CtiVzorek<T, W>(p))];
    ++pocty[Banka + Pocitadlo(CtiVzorek<T, W>(p + W))];
    ++pocty[2 * Banka + Pocitadlo(CtiVzorek<T, W>(p + 2 * W))];
  }
}

// Counts the bins b of m elements of Kanalu samples: mono samples by turns into the first two
// banks at `pocty`, colour pixels (Kanalu 3) each channel into its bank.
template <int Kanalu>
inline void PocitejBiny(const uint32_t* __restrict b, uint64_t m, uint32_t* __restrict pocty) {
  if constexpr (Kanalu == 1) {
    PocitejDoDvouBank(m, pocty, pocty + PocitadelBanky, [b](uint64_t j) { return b[j]; });
  } else {
    static_assert(Kanalu == 3);
    for (uint64_t j = 0; j < m; ++j) {
      ++pocty[b[3 * j]];
      ++pocty[PocitadelBanky + b[3 * j + 1]];
      ++pocty[2 * PocitadelBanky + b[3 * j + 2]];
    }
  }
}

// How far ahead of a block of floating samples the block-wise passes ask for the samples to
// come: their vector arithmetic otherwise waits on memory.
inline constexpr size_t PredemBajtu = 4096;
// Asks for the n bytes PredemBajtu after p to come into the cache. They may lie past the end of
// the samples: the address is only a hint, nothing is read from it.
inline void ZadejPredem(const uint8_t* p, size_t n) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p) + PredemBajtu;
  for (size_t k = 0; k < n; k += 64) __builtin_prefetch(reinterpret_cast<const void*>(a + k), 0, 0);
}

// Counts n elements of floating samples (T of W bytes) at p as PocitejBiny does. The bins of a
// block of elements are computed at once, in a form the compiler vectorises.
template <class T, int Kanalu, size_t W = sizeof(T)>
void PocitejPlovouci(const uint8_t* p, uint64_t n, uint32_t* __restrict pocty) {
  static_assert(std::is_floating_point_v<T> && (Kanalu == 1 || Kanalu == 3));
  constexpr size_t Blok = 64, N = Blok * Kanalu;
  uint32_t b[N];
  for (uint64_t i = 0; i < n; i += Blok, p += N * W) {
    const uint64_t m = n - i < Blok ? n - i : Blok;
    if (m == Blok) {
      ZadejPredem(p, N * W);
      for (size_t j = 0; j < N; ++j) b[j] = BinPlovouci(CtiVzorek<T, W>(p + j * W));
    } else {
      for (size_t j = 0; j < m * Kanalu; ++j) b[j] = BinPlovouci(CtiVzorek<T, W>(p + j * W));
    }
    PocitejBiny<Kanalu>(b, m, pocty);
  }
}

// Counts n elements of Kanalu (1 or 3) T samples of W bytes at p into the banks at `pocty`
// (`Banka` counters apart): floating samples by their bins, integer ones by their counters.
template <class T, int Kanalu, size_t W = sizeof(T), size_t Banka = PocitadelBanky>
void PocitejPrvky(const uint8_t* p, uint64_t n, uint32_t* __restrict pocty) {
  if constexpr (std::is_floating_point_v<T>) {
    static_assert(Banka == PocitadelBanky);
    PocitejPlovouci<T, Kanalu, W>(p, n, pocty);
  } else if constexpr (Kanalu == 1) {
    PocitejMono<T, W, Banka>(p, n, pocty);
  } else {
    static_assert(Kanalu == 3);
    PocitejRGB<T, W, Banka>(p, n, pocty);
  }
}

// The counters of the runs of one counting pass over samples (at most MaxBehu runs, each run
// by one thread at a time). A run takes its counters when it first counts, from a store kept
// from pass to pass, so that counting faults in no fresh pages; they go back zeroed.
class TPocitadlaBehu {
 public:
  TPocitadlaBehu() = default;
  TPocitadlaBehu(const TPocitadlaBehu&) = delete;
  TPocitadlaBehu& operator=(const TPocitadlaBehu&) = delete;
  // Gives back what Secti did not.
  ~TPocitadlaBehu();

  // The counters of run `beh` (< MaxBehu): BankBehu banks of PocitadelBanky, zero when first
  // given; null when no memory could be had, and then the pass has no histogram.
  uint32_t* Beh(unsigned beh);
  // Adds the second bank of run `beh` into its first, the first `hodnot` counters, while they
  // are in that run's cache (a mono pass, at the end of the run).
  void SlozBanky(unsigned beh, size_t hodnot);

  // Adds the runs' counts up into `histogram` (when given, and when `uplny` and every run had
  // its counters; else it is emptied): `kanalu` x 65,536 bins, channel c's from bank c (mono:
  // both first banks), counter k in bin k << `posun`; `hodnot` counters per bank in use. The
  // counters are split by value among at most `vlaken` runs (see ProvedVBezich), each adding
  // every run's counts of its values and zeroing them, and the counters go back. False when
  // no histogram was made.
  bool Secti(std::vector<uint64_t>* histogram, bool uplny, int kanalu, size_t hodnot, int posun, unsigned vlaken);

 private:
  void Vrat();
  uint32_t* pocty_[MaxBehu] = {};
  bool slozeno_[MaxBehu] = {};
  bool chybi_[MaxBehu] = {};
};

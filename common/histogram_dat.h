// The data histogram's bins and the counting of samples into them, shared by the readers that
// count while they read and the recompute workers.
#pragma once

#include <cstdint>

// Bins of one data histogram: one per 16-bit sample value (a 32-bit sample counts by its
// upper half).
inline constexpr uint32_t BinuHistogramuDat = 65536;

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

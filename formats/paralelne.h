// Splitting one large pass over samples across a few short-lived threads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <thread>

inline constexpr unsigned MaxBehu = 8;
// Below this many elements a pass stays on the calling thread.
inline constexpr uint64_t PrahParalelne = uint64_t{1} << 20;

// Runs prace(od, do_, beh) over [0, n) split into at most `vlaken` (<= MaxBehu) runs whose
// boundaries are multiples of `zarovnani`: run 0 on the calling thread, the others on helper
// threads that are joined before return. A run whose thread cannot be started is done on the
// calling thread. The runs must not depend on each other. Returns the number of runs.
template <class F>
unsigned ProvedVBezich(uint64_t n, unsigned vlaken, uint64_t zarovnani, const F& prace) {
  unsigned t = n >= PrahParalelne ? std::clamp(vlaken, 1u, MaxBehu) : 1u;
  uint64_t kus = t > 1 ? n / t / zarovnani * zarovnani : n;
  if (kus == 0) {
    t = 1;
    kus = n;
  }
  std::thread pomocnici[MaxBehu];
  for (unsigned i = 1; i < t; ++i) {
    const uint64_t od = i * kus, do_ = i + 1 == t ? n : (i + 1) * kus;
    try {
      pomocnici[i] = std::thread([&prace, i, od, do_] { prace(od, do_, i); });
    } catch (...) {
      prace(od, do_, i);
    }
  }
  prace(0, kus, 0u);
  for (unsigned i = 1; i < t; ++i)
    if (pomocnici[i].joinable()) pomocnici[i].join();
  return t;
}

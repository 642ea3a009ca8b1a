// Splitting one large pass over samples across the recompute pool.
#pragma once

#include <algorithm>
#include <cstdint>

#include "render/definice_vlaken.h"

inline constexpr unsigned MaxBehu = 8;
// Below this many elements a pass stays on the calling thread.
inline constexpr uint64_t PrahParalelne = uint64_t{1} << 20;

// Runs prace(od, do_, beh) over [0, n) split into at most `vlaken` (<= MaxBehu) runs whose
// boundaries are multiples of `zarovnani`. Run 0 is done on the calling thread (it may report
// progress); the others on the recompute pool's workers while it exists, else one after another
// on the calling thread. Only the user-interface thread may ask for more than one run. The runs
// must not depend on each other. Below `prah` elements everything is one run. Returns the
// number of runs.
template <class F>
unsigned ProvedVBezich(uint64_t n, unsigned vlaken, uint64_t zarovnani, const F& prace,
                       uint64_t prah = PrahParalelne) {
  unsigned t = n >= prah ? std::clamp(vlaken, 1u, MaxBehu) : 1u;
  TFondVlaken* fond = t > 1 && VlaknaVytvorena() ? &VlaknaPrepoctu() : nullptr;
  if (fond) t = std::min(t, fond->Pocet() + 1);
  uint64_t kus = t > 1 ? n / t / zarovnani * zarovnani : n;
  if (kus == 0) {
    t = 1;
    kus = n;
  }
  auto beh = [&](unsigned i) {
    const uint64_t od = i * kus, do_ = i + 1 == t ? n : (i + 1) * kus;
    prace(od, do_, i);
  };
  if (fond) {
    fond->SpustSVolajicim([&](unsigned i) { if (i + 1 < t) beh(i + 1); }, [&] { beh(0); });
  } else {
    for (unsigned i = 0; i < t; ++i) beh(i);
  }
  return t;
}

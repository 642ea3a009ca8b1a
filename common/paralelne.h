// Splitting one large pass over samples across the recompute pool.
#pragma once

#include <algorithm>
#include <cstdint>

#include "common/fond_vlaken.h"

// The pool the passes below run on: the recompute pool, which VytvorVlakna
// (render/definice_vlaken) registers here once it exists and UvolniVlakna clears before it
// goes; null while there is none. Set only by the thread that creates and releases the pools.
TFondVlaken* FondBehu();
void NastavFondBehu(TFondVlaken* fond);

inline constexpr unsigned MaxBehu = 8;
// Below this many elements a pass stays on the calling thread.
inline constexpr uint64_t PrahParalelne = uint64_t{1} << 20;

// The number of runs ProvedVBezich makes of n elements with these arguments.
inline unsigned PocetBehu(uint64_t n, unsigned vlaken, uint64_t zarovnani, uint64_t prah = PrahParalelne) {
  unsigned t = n >= prah ? std::clamp(vlaken, 1u, MaxBehu) : 1u;
  if (t > 1)
    if (const TFondVlaken* fond = FondBehu()) t = std::min(t, fond->Pocet() + 1);
  return t > 1 && n / t / zarovnani * zarovnani == 0 ? 1u : t;
}

// Runs prace(od, do_, beh) over [0, n) split into at most `vlaken` (<= MaxBehu) runs whose
// boundaries are multiples of `zarovnani`. Run 0 is done on the calling thread; the others on
// the recompute pool's workers while it exists, else one after another on the calling thread.
// While the runs go on, the recompute pool is inside a job: no run may let messages be
// processed (a message handler may post a job of its own) or post to that pool. Only the
// user-interface thread may ask for more than one run. The runs must not depend on each
// other. Below `prah` elements everything is one run. Returns the number of runs.
template <class F>
unsigned ProvedVBezich(uint64_t n, unsigned vlaken, uint64_t zarovnani, const F& prace,
                       uint64_t prah = PrahParalelne) {
  const unsigned t = PocetBehu(n, vlaken, zarovnani, prah);
  TFondVlaken* fond = t > 1 ? FondBehu() : nullptr;
  const uint64_t kus = t > 1 ? n / t / zarovnani * zarovnani : n;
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

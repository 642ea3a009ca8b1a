/*
 * Builds the gamma lookup table and holds the one process-wide TSdilenyStav in a unique_ptr.
 */
#include "common/definice.h"

#include <cassert>
#include <cmath>

void VytvorGammaLut(TGammaLut& lut, float gammaKorekce) {
  const double e = gammaKorekce;
  lut[0] = 0;
  for (uint32_t i = 1; i < 65535; ++i) {
    const double v = std::pow(static_cast<double>(i) / 65535.0, e) * 65535.0;
    // Clamps to 0..65535 and sends NaN to 0; gamma correction 0.5 at i = 16384 gives about
    // 32767.8, stored as 32767.
    lut[i] = v >= 65535.0 ? 65535 : v <= 0.0 || std::isnan(v) ? 0 : static_cast<uint16_t>(v);
  }
  lut[65535] = 65535;
}

namespace {
std::unique_ptr<TSdilenyStav> g_stav;
}

void VytvorSdilenyStav() { g_stav = std::make_unique<TSdilenyStav>(); }
void ZrusSdilenyStav() { g_stav.reset(); }
TSdilenyStav& Sdileny() {
  assert(g_stav && "VytvorSdilenyStav() not called");
  return *g_stav;
}

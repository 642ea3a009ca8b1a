/*
 * Fills a 16-bit frame with a noisy, graded background and then adds Gaussian stars, all drawn
 * from one Mersenne Twister seeded by `semeno`.
 */
#include "support/obloha.h"

#include <algorithm>
#include <cmath>
#include <random>

std::vector<uint16_t> HvezdnePole(uint32_t sirka, uint32_t vyska, uint32_t hvezd, uint32_t semeno) {
  std::mt19937 g(semeno);
  // The read noise has a standard deviation of 25.
  std::normal_distribution<float> sum(0.0f, 25.0f);
  std::vector<uint16_t> d(size_t(sirka) * vyska);
  for (uint32_t y = 0; y < vyska; ++y)
    for (uint32_t x = 0; x < sirka; ++x) {
      // The background rises from 1500 on the top row towards 1800 on the bottom row.
      const float v = 1500.0f + 300.0f * float(y) / float(vyska) + sum(g);
      d[size_t(y) * sirka + x] = uint16_t(std::clamp(v, 0.0f, 65535.0f));
    }
  // Each star needs a 6-pixel margin, so frames under 16 pixels on either side get background
  // only.
  if (sirka < 16 || vyska < 16) return d;
  // Centres from 6 to size-7 keep the whole 13 x 13 stamp inside the frame.
  std::uniform_int_distribution<uint32_t> px(6, sirka - 7), py(6, vyska - 7);
  std::uniform_real_distribution<float> u01(0.0f, 1.0f);
  for (uint32_t s = 0; s < hvezd; ++s) {
    const uint32_t sx = px(g), sy = py(g);
    const float jas = 500.0f + 64000.0f * std::pow(u01(g), 6.0f);  // many faint, few bright
    // This is 2σ², with σ running from 0.8 at zero brightness to 2.3 at 64500; jas 500 gives σ ≈
    // 0.81.
    const float sigma2 = 2.0f * (0.8f + 1.5f * jas / 64500.0f) * (0.8f + 1.5f * jas / 64500.0f);
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) {
        uint16_t& p = d[size_t(int(sy) + dy) * sirka + size_t(int(sx) + dx)];
        // Clamped at 65535, so overlapping bright stars saturate instead of wrapping around.
        p = uint16_t(std::min(65535.0f, float(p) + jas * std::exp(-float(dx * dx + dy * dy) / sigma2)));
      }
  }
  return d;
}

// A 16-bit star field for the benchmarks: a sky of about 1500 with noise, a gradient and 20,000
// stars, with as many repeated values as real frames have.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

inline std::vector<uint16_t> HvezdnePole(uint32_t w, uint32_t h, uint32_t kanalu, uint32_t semeno) {
  std::mt19937 g(semeno);
  std::normal_distribution<float> sum(0.0f, 30.0f);
  std::vector<uint16_t> d(size_t(w) * h * kanalu);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      for (uint32_t c = 0; c < kanalu; ++c) {
        const float v = 1500.0f + 200.0f * float(c) + 0.05f * float(x + y) + sum(g);
        d[(size_t(y) * w + x) * kanalu + c] = uint16_t(std::clamp(v, 0.0f, 65535.0f));
      }
  std::uniform_int_distribution<uint32_t> px(8, w - 9), py(8, h - 9);
  std::uniform_real_distribution<float> jas(2000.0f, 60000.0f);
  for (int s = 0; s < 20000; ++s) {
    const uint32_t sx = px(g), sy = py(g);
    const float a = jas(g);
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) {
        const float v = a * std::exp(-float(dx * dx + dy * dy) / 3.0f);
        for (uint32_t c = 0; c < kanalu; ++c) {
          uint16_t& p = d[(size_t(sy + dy) * w + sx + dx) * kanalu + c];
          p = uint16_t(std::min(65535.0f, float(p) + v));
        }
      }
  }
  return d;
}

// A star field as a camera records it, for benchmarks: a sky background of about 1500 with
// read noise and a faint gradient, and Gaussian stars of every brightness up to saturation.
#pragma once

#include <cstdint>
#include <vector>

// 16-bit mono samples, row by row; the same field for the same seed.
std::vector<uint16_t> HvezdnePole(uint32_t sirka, uint32_t vyska, uint32_t hvezd, uint32_t semeno);

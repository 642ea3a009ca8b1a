/*
 * Builds SER test files byte by byte. SerHlavickaBajty places the header fields at fixed offsets
 * in a zeroed 178-byte buffer. SerSnimek fills one frame with a predictable ramp. SerSoubor joins
 * the header, frames numbered from 0 and any trailing bytes. Every integer is written least
 * significant byte first.
 */
#include "ser_writer.h"

#include <algorithm>

namespace {
void I32(std::vector<uint8_t>& v, size_t pos, int32_t x) {
  const auto u = static_cast<uint32_t>(x);
  for (int i = 0; i < 4; ++i) v[pos + i] = static_cast<uint8_t>(u >> (8 * i));
}
void I64(std::vector<uint8_t>& v, size_t pos, int64_t x) {
  const auto u = static_cast<uint64_t>(x);
  for (int i = 0; i < 8; ++i) v[pos + i] = static_cast<uint8_t>(u >> (8 * i));
}
void Znaky(std::vector<uint8_t>& v, size_t pos, size_t delka, const std::string& s) {
  // Copies at most delka bytes. A shorter string leaves the rest of the field at the zeros the
  // buffer started with, and a longer one is cut with no terminator.
  std::copy_n(s.begin(), std::min(delka, s.size()), v.begin() + static_cast<std::ptrdiff_t>(pos));
}
}  // namespace

std::vector<uint8_t> SerHlavickaBajty(const SerHlavicka& h) {
  // Layout: a 14-byte id, seven 4-byte integers ending at 42, three 40-byte texts ending at 162,
  // then two 8-byte times ending at 178.
  std::vector<uint8_t> v(178, 0);
  Znaky(v, 0, 14, h.fileId);
  I32(v, 14, h.luId);
  I32(v, 18, h.colorId);
  I32(v, 22, h.littleEndian);
  I32(v, 26, h.sirka);
  I32(v, 30, h.vyska);
  I32(v, 34, h.hloubka);
  I32(v, 38, h.pocetSnimku);
  Znaky(v, 42, 40, h.pozorovatel);
  Znaky(v, 82, 40, h.pristroj);
  Znaky(v, 122, 40, h.dalekohled);
  I64(v, 162, h.cas);
  I64(v, 170, h.casUtc);
  return v;
}

std::vector<uint8_t> SerSnimek(const SerHlavicka& h, uint32_t snimek) {
  const bool dva = h.hloubka > 8;
  // Negative sizes count as 0 and give an empty frame; ColorID 100 and 101 give three samples per
  // pixel.
  const uint64_t vzorku = uint64_t(std::max(h.sirka, 0)) * uint64_t(std::max(h.vyska, 0)) *
                          (h.colorId == 100 || h.colorId == 101 ? 3 : 1);
  const int hloubka = std::clamp(h.hloubka, 1, 16);
  // The depth is clamped to 1..16 so the shift stays inside 32 bits; depth 12 gives the mask 4095.
  const uint32_t maska = (1u << hloubka) - 1;
  std::vector<uint8_t> v(vzorku * (dva ? 2 : 1));
  for (uint64_t s = 0; s < vzorku; ++s) {
    // Example: sample 3 of frame 2 is 3*7 + 2*13 = 47, and at depth 12 a value of 5000 becomes
    // 5000 & 4095 = 904.
    const uint32_t x = static_cast<uint32_t>(s * 7 + uint64_t(snimek) * 13) & maska;
    if (dva) {
      v[2 * s] = static_cast<uint8_t>(x);
      v[2 * s + 1] = static_cast<uint8_t>(x >> 8);
    } else {
      v[s] = static_cast<uint8_t>(x);
    }
  }
  return v;
}

std::vector<uint8_t> SerSoubor(const SerHlavicka& h, uint32_t snimku, const std::vector<uint8_t>& pripojit) {
  std::vector<uint8_t> v = SerHlavickaBajty(h);
  for (uint32_t i = 0; i < snimku; ++i) {
    const std::vector<uint8_t> s = SerSnimek(h, i);
    v.insert(v.end(), s.begin(), s.end());
  }
  v.insert(v.end(), pripojit.begin(), pripojit.end());
  return v;
}

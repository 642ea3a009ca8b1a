#include "render/hodnota_pixelu.h"

#include <array>
#include <charconv>
#include <cstring>

#include "common/pomocne_fce.h"

namespace {

template <class T>
T Cti(const uint8_t* p) {
  T v{};
  std::memcpy(&v, p, sizeof(T));
  return v;
}

long double Cti80(const uint8_t* p) {
  static_assert(sizeof(long double) >= 10);
  long double v = 0;
  std::memcpy(&v, p, 10);
  return v;
}

template <class T>
std::string Cele(T v) {
  std::array<char, 24> b;
  const auto r = std::to_chars(b.data(), b.data() + b.size(), v);
  return std::string(b.data(), r.ptr);
}

template <class T>
std::string Pevne(T v, int desetin) {
  // Fixed notation of the largest long double needs about 4,950 digits.
  std::array<char, 5200> b;
  const auto r = std::to_chars(b.data(), b.data() + b.size(), v, std::chars_format::fixed, desetin);
  if (r.ec != std::errc{}) return "???";
  return std::string(b.data(), r.ptr);
}

// The text of sample i of the buffer.
std::string Vzorek(const TVzorkyObrazu& o, size_t i) {
  const uint8_t* d = o.Data;
  switch (o.TypDat) {
    case rdU8:
    case rdRGB8:
    case rdRawRGB8: return Cele(unsigned{d[i]});
    case rdS8: return Cele(int64_t{d[i]} - PosunUlozeni(rdS8));
    case rdU16:
    case rdRGB16:
    case rdRawRGB16: return Cele(unsigned{Cti<uint16_t>(d + 2 * i)});
    case rdS16:
    case rdRGBS16: return Cele(int64_t{Cti<uint16_t>(d + 2 * i)} - PosunUlozeni(rdS16));
    case rdU32:
    case rdRGB32: return Cele(Cti<uint32_t>(d + 4 * i));
    case rdS32: return Cele(int64_t{Cti<uint32_t>(d + 4 * i)} - PosunUlozeni(rdS32));
    case rdF32: return Pevne(FyzikalniFloat(Cti<float>(d + 4 * i), o.Normalizace), 10);
    case rdRGBF32: return Pevne(FyzikalniFloat(Cti<float>(d + 4 * i), o.Normalizace), 6);
    case rdS64: return Cele(Cti<int64_t>(d + 8 * i));
    case rdU64: return Cele(Cti<uint64_t>(d + 8 * i));
    case rdF64: return Pevne(Cti<double>(d + 8 * i), 10);
    case rdF80: return Pevne(Cti80(d + 10 * i), 10);
    default: return "???";
  }
}

}  // namespace

std::string HodnotaPixelu(const TVzorkyObrazu& o, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || static_cast<uint64_t>(x) >= o.Sirka || static_cast<uint64_t>(y) >= o.Vyska) return {};
  if (!PlatnyTyp(o.TypDat) || !o.Data) return "???";
  const TInfoTypu& info = InfoTypu(static_cast<TReprezentaceDat>(o.TypDat));
  const uint64_t p = static_cast<uint64_t>(y) * o.Sirka + static_cast<uint64_t>(x);
  const uint64_t vzorku = info.Barevny ? 3 : 1;
  // The pixel's last byte must lie in the buffer.
  uint64_t konec = 0;
  if (!NasobBezpecne(p + 1, vzorku * info.BajtuNaVzorek, konec) || konec > o.Bajtu) return "???";
  if (!info.Barevny) return Vzorek(o, p);
  return "R = " + Vzorek(o, 3 * p) + "\n G = " + Vzorek(o, 3 * p + 1) + "\n B = " + Vzorek(o, 3 * p + 2);
}

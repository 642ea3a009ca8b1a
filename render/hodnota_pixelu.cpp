#include "render/hodnota_pixelu.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/pomocne_fce.h"
#include "formats/FitsReader.h"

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

// The file's value of an integer sample s: Nula + Meritko x (s - Posun), exact as an integer
// where the factor is 1 and the offset whole.
std::string CelaHodnota(int64_t s, const TPrevodHodnot& p) {
  const int64_t d = s - p.Posun;
  if (p.Meritko == 1 && p.Nula == std::trunc(p.Nula) && std::fabs(p.Nula) <= 0x1p62)
    return Cele(static_cast<int64_t>(p.Nula) + d);
  return Pevne(p.Nula + p.Meritko * static_cast<double>(d), 10);
}

// A float sample of kinds 10 and 11: from the file when it can be read there. Buffer sample
// `i` is channel c of pixel (x, y).
std::string FloatHodnota(const TVzorkyObrazu& o, size_t i, int64_t x, int64_t y, int c, int desetin) {
  if (o.Soubor) {
    const TStavRotace& r = o.Rotace;
    PolohaPredTransformaci(x, y, o.Sirka, o.Vyska, r.UhelRotace, r.PrevracenoHorizontalne, r.PrevracenoVertikalne);
    // The loaded image is Vyska wide after an odd number of quarter turns.
    const uint64_t w = r.UhelRotace % 180 ? o.Vyska : o.Sirka;
    const uint64_t j = uint64_t(c) * o.Sirka * o.Vyska + uint64_t(y) * w + uint64_t(x);
    if (double v = 0; o.Soubor->Hodnota(j, v)) return Pevne(v, desetin);
  }
  return Pevne(FyzikalniFloat(Cti<float>(o.Data + 4 * i), o.Normalizace), desetin);
}

// The text of sample i of the buffer, channel c of pixel (x, y).
std::string Vzorek(const TVzorkyObrazu& o, size_t i, int64_t x, int64_t y, int c) {
  const uint8_t* d = o.Data;
  switch (o.TypDat) {
    case rdU8:
    case rdRGB8:
    case rdRawRGB8:
    case rdS8: return CelaHodnota(d[i], o.Prevod);
    case rdU16:
    case rdRGB16:
    case rdRawRGB16:
    case rdS16:
    case rdRGBS16: return CelaHodnota(Cti<uint16_t>(d + 2 * i), o.Prevod);
    case rdU32:
    case rdRGB32:
    case rdS32: return CelaHodnota(Cti<uint32_t>(d + 4 * i), o.Prevod);
    case rdF32: return FloatHodnota(o, i, x, y, c, 10);
    case rdRGBF32: return FloatHodnota(o, i, x, y, c, 6);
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
  if (!info.Barevny) return Vzorek(o, p, x, y, 0);
  return "R = " + Vzorek(o, 3 * p, x, y, 0) + "\n G = " + Vzorek(o, 3 * p + 1, x, y, 1) +
         "\n B = " + Vzorek(o, 3 * p + 2, x, y, 2);
}

THodnotySouboru::THodnotySouboru() = default;
THodnotySouboru::~THodnotySouboru() = default;

void THodnotySouboru::Nastav(const std::string& cesta, const TOtiskSouboru& otisk) {
  if (cesta == cesta_ && otisk == otisk_) return;
  cesta_ = cesta;
  otisk_ = otisk;
  ctenar_.reset();
  nelze_ = false;
}

bool THodnotySouboru::Hodnota(uint64_t i, double& v) {
  if (nelze_ || otisk_.Velikost < 0) return false;
  TOtiskSouboru ted;
  if (!ctenar_) {
    auto r = std::make_unique<TFitsReader>();
    nelze_ = r->Otevri(cesta_) != TCtenySoubor::Vysledek::Ok || !r->ReadHeader() || !r->DataVSouboru();
    if (nelze_) return false;
    ctenar_ = std::move(r);
  }
  // The file written over in place since the load holds other values.
  if (!OtiskFd(ctenar_->Fd(), ted) || !(ted == otisk_)) {
    nelze_ = true;
    return false;
  }
  const TReprezentaceDat druh = ctenar_->DruhUlozenych();
  uint8_t b[16] = {};
  if (i >= ctenar_->PocetVzorku() || ctenar_->ReadStoredSamples(i, 1, b, sizeof b) == 0) return false;
  double s = 0;
  switch (druh) {
    case rdU8: s = b[0]; break;
    case rdU16: s = Cti<uint16_t>(b); break;
    case rdU32: s = Cti<uint32_t>(b); break;
    case rdS64: s = static_cast<double>(Cti<int64_t>(b)); break;
    case rdF32: s = Cti<float>(b); break;
    case rdF64: s = Cti<double>(b); break;
    case rdF80: s = static_cast<double>(Cti80(b)); break;
    default: return false;
  }
  const TPrevodHodnot p = ctenar_->PrevodUlozenych();
  v = p.Nula + p.Meritko * (s - static_cast<double>(p.Posun));
  return true;
}

#include "formats/FitsReader.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/histogram_dat.h"
#include "common/pamet.h"
#include "common/paralelne.h"
#include "common/pomocne_fce.h"

static_assert(LDBL_MANT_DIG == 64, "BITPIX 80 needs the x86 80-bit extended float as long double");
static_assert(std::endian::native == std::endian::little, "the converters assume a little-endian host");

// ---------------------------------------------------------------------------------------------
// Header

namespace {

std::string_view Orez(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
  return s;
}

bool Cislice(char c) { return c >= '0' && c <= '9'; }

// A number value: the characters up to the first "/", keeping only + - . 0-9 E e and
// skipping every other one (blanks, quotes, letters); the FITS exponent letter D is read as E.
bool CtiCislo(std::string_view hodnota, double& v) {
  char text[80];
  size_t n = 0;
  for (char c : hodnota) {
    if (c == '/') break;
    if (Cislice(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e')
      text[n++] = c;
    else if (c == 'D' || c == 'd')
      text[n++] = 'E';
    if (n == sizeof text) break;
  }
  return ParsujDouble(std::string_view(text, n), v);
}

// True when what follows an integer value is nothing, blanks or a "/" comment: "16.5",
// "16E0" or "16 x" are no integers.
bool KonecCelehoCisla(std::string_view zbytek) {
  const size_t z = zbytek.find_first_not_of(' ');
  return z == std::string_view::npos || zbytek[z] == '/';
}

// The run of decimal digits at the start of the value; false when there is none, it
// overflows 64 bits or the value is no integer.
bool CtiCele(std::string_view hodnota, uint64_t& v) {
  size_t n = 0;
  while (n < hodnota.size() && Cislice(hodnota[n])) ++n;
  return n > 0 && KonecCelehoCisla(hodnota.substr(n)) && ParsujUInt64(hodnota.substr(0, n), v);
}

// The run of "-" and digits at the start of the value when it is one of the seven BITPIX
// values and the whole integer value, else 0.
int8_t CtiBitPix(std::string_view hodnota) {
  size_t n = 0;
  while (n < hodnota.size() && (Cislice(hodnota[n]) || hodnota[n] == '-')) ++n;
  if (!KonecCelehoCisla(hodnota.substr(n))) return 0;
  const std::string_view t = hodnota.substr(0, n);
  struct TBitPix {
    std::string_view text;
    int8_t hodnota;
  };
  static constexpr TBitPix platne[] = {{"8", 8},   {"16", 16},   {"32", 32}, {"-32", -32},
                                       {"64", 64}, {"-64", -64}, {"80", 80}};
  for (const TBitPix& b : platne)
    if (t == b.text) return b.hodnota;
  return 0;
}

constexpr double Dva63 = 9223372036854775808.0;
bool VejdeSeDoInt64(double x) { return x >= -Dva63 && x < Dva63; }
bool Zlomek(double x) { return !(x == std::trunc(x)); }

}  // namespace

TReprezentaceDat UrciDruhDat(int bitpix, double bscale, double bzero) {
  switch (bitpix) {
    case 8:
    case 16:
    case 32:
    case 64: {
      struct TRadek {
        TReprezentaceDat prima, zvlastni;
        double zvlastniBZero;  // the offset of the other signedness (BITPIX 16: any non-zero)
      };
      const TRadek r = bitpix == 8    ? TRadek{rdU8, rdS8, -128.0}
                       : bitpix == 16 ? TRadek{rdS16, rdU16, 0.0}
                       : bitpix == 32 ? TRadek{rdS32, rdU32, 2147483648.0}
                                      : TRadek{rdS64, rdU64, Dva63};
      if (bscale == 1.0 && bzero == 0.0) return r.prima;
      if (bscale == 1.0 && (bitpix == 16 ? bzero != 0.0 : bzero == r.zvlastniBZero)) return r.zvlastni;
      if (Zlomek(bscale) || Zlomek(bzero)) return bitpix == 64 ? rdF64 : rdF32;
      // Whole-number scaling: exact 64-bit integer arithmetic needs both factors in range.
      if (!VejdeSeDoInt64(bscale) || !VejdeSeDoInt64(bzero)) return rdF64;
      return rdS64;
    }
    case -32:
      return rdF32;
    case -64:
      return rdF64;
    case 80:
      return rdF80;
    default:
      return rdU8;
  }
}

TCtenySoubor::Vysledek TFitsReader::Otevri(const std::string& cesta) {
  pouzitelna_ = false;
  return soubor_.Otevri(cesta);
}

void TFitsReader::Free() {
  soubor_.Zavri();
  HeaderLines.clear();
  HeaderLines.shrink_to_fit();
  pouzitelna_ = false;
}

void TFitsReader::InterpretujKartu(std::string_view klic, std::string_view hodnota) {
  double d = 0;
  uint64_t u = 0;
  if (klic == "EXTEND") {
    Extend = true;
  } else if (klic == "BZERO") {
    if (CtiCislo(hodnota, d))
      BZero = d;
    else
      pouzitelna_ = false;
  } else if (klic == "BSCALE") {
    if (CtiCislo(hodnota, d)) {
      BScale = d;
      if (!(d > 0)) pouzitelna_ = false;
    } else {
      pouzitelna_ = false;
    }
  } else if (klic == "BITPIX") {
    const int8_t b = CtiBitPix(hodnota);
    if (b != 0)
      BitPix = b;
    else
      pouzitelna_ = false;
  } else if (klic == "NAXIS") {
    if (CtiCele(hodnota, u)) {
      Naxis = u;
      if (u != 2 && u != 3) pouzitelna_ = false;
    } else {
      pouzitelna_ = false;
    }
  } else if (klic == "NAXIS1" || klic == "NAXIS2" || klic == "NAXIS3") {
    uint64_t& cil = klic[5] == '1' ? Naxis1 : klic[5] == '2' ? Naxis2 : Naxis3;
    if (CtiCele(hodnota, u)) {
      cil = u;
      if (u == 0) pouzitelna_ = false;
    } else {
      pouzitelna_ = false;
    }
  }
}

bool TFitsReader::ReadHeader() {
  HeaderLines.clear();
  HeaderLineCount = 0;
  pouzitelna_ = false;
  EndSeen = false;
  const uint64_t velikost = soubor_.Velikost();
  if (!MaSoubor() || velikost < VelikostBloku) return false;

  Naxis1 = Naxis2 = Naxis = 0;
  Naxis3 = 1;
  Kind = rdU8;
  Extend = false;
  BZero = 0;
  BScale = 0;
  BitPix = 0;
  MinValue = MaxValue = 0;
  pouzitelna_ = true;

  char blok[VelikostBloku];
  uint64_t pozice = 0;  // after the last card read
  while (pozice < velikost && !EndSeen) {
    if (pozice >= MaxBlokuHlavicky * VelikostBloku) {
      pouzitelna_ = false;
      break;
    }
    const size_t delka = static_cast<size_t>(std::min<uint64_t>(VelikostBloku, velikost - pozice));
    if (!soubor_.Cti(pozice, blok, delka)) {
      pouzitelna_ = false;
      break;
    }
    size_t k = 0;
    for (; k + VelikostKarty <= delka; k += VelikostKarty) {
      const std::string_view karta(blok + k, VelikostKarty);
      const size_t konecKlice = std::min(karta.find_first_of(" ="), karta.size());
      const std::string_view klic = karta.substr(0, konecKlice);
      if (klic == "END") {
        EndSeen = true;
        k += VelikostKarty;
        break;
      }
      size_t zacatek = konecKlice;
      while (zacatek < karta.size() && (karta[zacatek] == ' ' || karta[zacatek] == '=')) ++zacatek;
      const std::string_view hodnota = karta.substr(zacatek);
      const std::string_view orezana = Orez(hodnota);
      TFitHeaderLine& radek = HeaderLines.emplace_back();
      std::memcpy(radek.Card.data(), karta.data(), VelikostKarty);
      radek.DelkaKlice = static_cast<uint8_t>(klic.size());
      radek.ZacatekHodnoty = static_cast<uint8_t>(orezana.data() - karta.data());
      radek.DelkaHodnoty = static_cast<uint8_t>(orezana.size());
      InterpretujKartu(klic, hodnota);
    }
    pozice += k;
    if (!EndSeen && k < delka) {
      // The file ends inside a card.
      pouzitelna_ = false;
      break;
    }
  }

  if (BScale == 0) BScale = 1;
  if (!EndSeen || Naxis1 == 0 || Naxis2 == 0 || BitPix == 0) pouzitelna_ = false;
  Kind = UrciDruhDat(BitPix, BScale, BZero);
  if (Naxis == 3 && Naxis3 == 3) {
    switch (Kind) {
      case rdU8: Kind = rdRGB8; break;
      case rdU16: Kind = rdRGB16; break;
      case rdS16: Kind = rdRGBS16; break;
      case rdU32: Kind = rdRGB32; break;
      case rdF32: Kind = rdRGBF32; break;
      default: break;  // only the first plane is converted
    }
  }
  DataOffset = (pozice + VelikostBloku - 1) / VelikostBloku * VelikostBloku;
  BytesPerSample = InfoTypu(Kind).BajtuNaVzorek;
  HeaderLineCount = HeaderLines.size();
  return pouzitelna_;
}

uint64_t TFitsReader::PocetPixelu() const {
  uint64_t n = 0;
  return NasobBezpecne(Naxis1, Naxis2, n) ? n : 0;
}

uint64_t TFitsReader::PocetRovin() const { return InfoTypu(Kind).Barevny ? 3 : 1; }

uint64_t TFitsReader::SirkaVstupu() const {
  return BitPix == 80 ? 10 : static_cast<uint64_t>(BitPix < 0 ? -BitPix : BitPix) / 8;
}

uint64_t TFitsReader::VelikostVstupu() const {
  uint64_t a = 0, b = 0;
  if (!NasobBezpecne(PocetPixelu(), PocetRovin(), a) || !NasobBezpecne(a, SirkaVstupu(), b)) return 0;
  return b;
}

uint64_t TFitsReader::PocetVzorku() const {
  uint64_t a = 0;
  return NasobBezpecne(PocetPixelu(), PocetRovin(), a) ? a : 0;
}

TReprezentaceDat TFitsReader::DruhUlozenych() const {
  switch (BitPix) {
    case 16: return rdU16;
    case 32: return rdU32;
    case 64: return rdS64;
    case -32: return rdF32;
    case -64: return rdF64;
    case 80: return rdF80;
    default: return rdU8;
  }
}

TPrevodHodnot TFitsReader::PrevodUlozenych() const {
  const TReprezentaceDat prvek = DruhUlozenych();
  const int64_t posun = prvek == rdU16 ? 32768 : prvek == rdU32 ? 2147483648LL : 0;
  return {posun, BZero, BScale};
}

bool TFitsReader::DataVSouboru() const {
  const uint64_t celkem = VelikostVstupu();
  uint64_t konec = 0;
  return PocetPixelu() != 0 && celkem != 0 && SectiBezpecne(DataOffset, celkem, konec) && konec <= soubor_.Velikost();
}

uint64_t TFitsReader::VelikostVystupu() const {
  uint64_t a = 0, b = 0;
  if (!NasobBezpecne(PocetPixelu(), PocetRovin(), a) || !NasobBezpecne(a, BytesPerSample, b)) return 0;
  return b;
}

// ---------------------------------------------------------------------------------------------
// Sample conversion: one kernel template over (stored sample, output sample, operation).

namespace {

constexpr size_t Blok = 64;  // samples per kernel step: a fixed count the compiler vectorises

// Stored samples. FITS integers and IEEE floats are big-endian; BITPIX 80 samples are x86
// extended floats kept in the order they are stored (least significant byte first).
inline uint8_t Obrat(uint8_t v) { return v; }
inline uint16_t Obrat(uint16_t v) { return __builtin_bswap16(v); }
inline uint32_t Obrat(uint32_t v) { return __builtin_bswap32(v); }
inline uint64_t Obrat(uint64_t v) { return __builtin_bswap64(v); }

// Blok words of sizeof(S) bytes from p, each with its byte order reversed, into v. SSE2 (every
// x86-64) has no byte shuffle and the compiler leaves 32- and 64-bit swaps scalar, so the words
// are turned with 16-bit shuffles and shifts.
template <class S>
inline void NactiObraceneSlova(const uint8_t* p, void* v) {
  auto* cil = static_cast<uint8_t*>(v);
#if defined(__SSE2__)
  if constexpr (sizeof(S) >= 2) {
    for (size_t k = 0; k < Blok * sizeof(S); k += 16) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
      if constexpr (sizeof(S) == 4) {
        x = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xB1), 0xB1);  // swap the words of each dword
      } else if constexpr (sizeof(S) == 8) {
        x = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0x1B), 0x1B);  // reverse the words of each qword
      }
      x = _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cil + k), x);
    }
    return;
  }
#endif
  for (size_t j = 0; j < Blok; ++j) {
    S w;
    std::memcpy(&w, p + j * sizeof(S), sizeof w);
    w = Obrat(w);
    std::memcpy(cil + j * sizeof(S), &w, sizeof w);
  }
}

template <class Typ, class S = Typ>
struct VstupBE {
  using T = Typ;
  using Slovo = S;
  static constexpr size_t W = sizeof(S);
  static T Nacti(const uint8_t* p) {
    S s;
    std::memcpy(&s, p, sizeof s);
    return std::bit_cast<T>(Obrat(s));
  }
  // Blok samples.
  static void NactiBlok(const uint8_t* p, T* v) { NactiObraceneSlova<S>(p, v); }
};
using VstupU8 = VstupBE<uint8_t>;
using VstupU16 = VstupBE<uint16_t>;
using VstupU32 = VstupBE<uint32_t>;
using VstupU64 = VstupBE<uint64_t>;
using VstupI16 = VstupBE<int16_t, uint16_t>;
using VstupI32 = VstupBE<int32_t, uint32_t>;
using VstupI64 = VstupBE<int64_t, uint64_t>;
using VstupF32 = VstupBE<float, uint32_t>;
using VstupF64 = VstupBE<double, uint64_t>;
struct VstupF80 {
  using T = long double;
  static constexpr size_t W = 10;
  static T Nacti(const uint8_t* p) {
    long double x = 0;
    std::memcpy(&x, p, W);
    return x;
  }
  static void NactiBlok(const uint8_t* p, T* v) {
    for (size_t j = 0; j < Blok; ++j) v[j] = Nacti(p + j * W);
  }
};

// Output samples in host order.
template <class Typ>
struct Vystup {
  using T = Typ;
  static constexpr size_t W = sizeof(Typ);
  static void Uloz(uint8_t* p, T v) { std::memcpy(p, &v, sizeof v); }
  static void UlozBlok(uint8_t* p, const T* v) { std::memcpy(p, v, Blok * sizeof(T)); }
};
struct VystupF80 {
  using T = long double;
  static constexpr size_t W = 10;
  static void Uloz(uint8_t* p, T v) { std::memcpy(p, &v, W); }
  static void UlozBlok(uint8_t* p, const T* v) {
    for (size_t j = 0; j < Blok; ++j) Uloz(p + j * W, v[j]);
  }
};

// Operations on one stored value.
struct OpKopie {
  template <class V>
  V operator()(V v) const { return v; }
};
// Inverts the top bit: the stored signed value plus 2^(bits-1), read as unsigned.
struct OpPreklop {
  template <class U>
  U operator()(U v) const {
    static_assert(std::is_unsigned_v<U>);
    return static_cast<U>(v ^ (U{1} << (sizeof(U) * 8 - 1)));
  }
};
// The value unchanged in another type (BSCALE 1, BZERO 0).
template <class O>
struct OpPrevod {
  template <class V>
  O operator()(V v) const { return static_cast<O>(v); }
};
// v x BSCALE + BZERO in the precision A, stored as O.
template <class O, class A>
struct OpMeritko {
  A s, z;
  template <class V>
  O operator()(V v) const { return static_cast<O>(static_cast<A>(v) * s + z); }
};
// BZERO + BSCALE x v exactly, saturated to the signed 64-bit range.
struct OpCele64 {
  int64_t s, z;
  template <class V>
  int64_t operator()(V v) const {
    const __int128 r = static_cast<__int128>(v) * s + z;
    if (r > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (r < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
  }
};

// Smallest and largest finite value seen.
struct TMinMax {
  long double lo = std::numeric_limits<long double>::infinity();
  long double hi = -std::numeric_limits<long double>::infinity();
  void Pridej(const TMinMax& o) {
    lo = std::min(lo, o.lo);
    hi = std::max(hi, o.hi);
  }
};

// Minimum and maximum of the finite values (NaN and infinities are left out), kept per lane.
template <class T, bool Sleduj = std::is_floating_point_v<T>>
struct TPruhy {
  static constexpr bool Sleduje = true;
  T lo = std::numeric_limits<T>::infinity();
  T hi = -std::numeric_limits<T>::infinity();
  void PridejBlok(const T* o) {
    for (size_t j = 0; j < Blok; ++j) PridejJeden(o[j]);
  }
  void PridejJeden(T x) {
    if (std::fabs(x) <= std::numeric_limits<T>::max()) {
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  }
  void Do(TMinMax& mm) const {
    mm.lo = std::min<long double>(mm.lo, lo);
    mm.hi = std::max<long double>(mm.hi, hi);
  }
};

#if defined(__SSE2__)
// The same in SSE2 registers for 32- and 64-bit floats (the compiler keeps neither a float
// reduction nor lane arrays in registers by itself). min/max take the kept value when the new
// one is NaN; infinities are masked out.
template <class T, class V, class Sada>
struct TPruhySse {
  static constexpr bool Sleduje = true;
  static constexpr size_t Pruhu = 16 / sizeof(T);
  V lo = Sada::Vsude(std::numeric_limits<T>::infinity());
  V hi = Sada::Vsude(-std::numeric_limits<T>::infinity());
  void PridejBlok(const T* o) {
    const V mez = Sada::Vsude(std::numeric_limits<T>::max());
    V l = lo, h = hi;
    for (size_t j = 0; j < Blok; j += Pruhu) {
      const V x = Sada::Nacti(o + j);
      const V ok = Sada::MensiRovno(Sada::Abs(x), mez);
      l = Sada::Min(Sada::Vyber(ok, x, l), l);
      h = Sada::Max(Sada::Vyber(ok, x, h), h);
    }
    lo = l;
    hi = h;
  }
  void PridejJeden(T x) {
    if (std::fabs(x) <= std::numeric_limits<T>::max()) {
      lo = Sada::Min(Sada::Vsude(x), lo);
      hi = Sada::Max(Sada::Vsude(x), hi);
    }
  }
  void Do(TMinMax& mm) const {
    T l[Pruhu], h[Pruhu];
    Sada::Uloz(l, lo);
    Sada::Uloz(h, hi);
    for (size_t j = 0; j < Pruhu; ++j) {
      mm.lo = std::min<long double>(mm.lo, l[j]);
      mm.hi = std::max<long double>(mm.hi, h[j]);
    }
  }
};
struct SadaF32 {
  static __m128 Vsude(float x) { return _mm_set1_ps(x); }
  static __m128 Nacti(const float* p) { return _mm_loadu_ps(p); }
  static void Uloz(float* p, __m128 v) { _mm_storeu_ps(p, v); }
  static __m128 Abs(__m128 x) { return _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF))); }
  static __m128 MensiRovno(__m128 a, __m128 b) { return _mm_cmple_ps(a, b); }
  static __m128 Vyber(__m128 m, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
  static __m128 Min(__m128 a, __m128 b) { return _mm_min_ps(a, b); }
  static __m128 Max(__m128 a, __m128 b) { return _mm_max_ps(a, b); }
};
struct SadaF64 {
  static __m128d Vsude(double x) { return _mm_set1_pd(x); }
  static __m128d Nacti(const double* p) { return _mm_loadu_pd(p); }
  static void Uloz(double* p, __m128d v) { _mm_storeu_pd(p, v); }
  static __m128d Abs(__m128d x) {
    return _mm_and_pd(x, _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll)));
  }
  static __m128d MensiRovno(__m128d a, __m128d b) { return _mm_cmple_pd(a, b); }
  static __m128d Vyber(__m128d m, __m128d a, __m128d b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
  static __m128d Min(__m128d a, __m128d b) { return _mm_min_pd(a, b); }
  static __m128d Max(__m128d a, __m128d b) { return _mm_max_pd(a, b); }
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-attributes"  // the vector types as template arguments
template <>
struct TPruhy<float, true> : TPruhySse<float, __m128, SadaF32> {};
template <>
struct TPruhy<double, true> : TPruhySse<double, __m128d, SadaF64> {};
#pragma GCC diagnostic pop
#endif

template <class T>
struct TPruhy<T, false> {
  static constexpr bool Sleduje = false;
  void PridejBlok(const T*) {}
  void PridejJeden(T) {}
  void Do(TMinMax&) const {}
};

// Converts samples [od, do_) of one plane. In place (src == dst, same width) every sample is
// read and written at once. Otherwise a block is read whole before it is written, so dst may
// overlap src as long as output sample i never lies past input sample i + Blok unread.
template <class In, class Out, class Op>
void PrevedUsek(const uint8_t* src, uint8_t* dst, uint64_t od, uint64_t do_, const Op& op, TMinMax& mm) {
  using TI = typename In::T;
  using TO = typename Out::T;
  TPruhy<TO> pruhy;
  uint64_t i = od;
  if (In::W == Out::W && In::W <= 2 && src == dst && !TPruhy<TO>::Sleduje) {
    // The compiler swaps bytes of 16-bit words in vectors itself.
    for (; i + Blok <= do_; i += Blok) {
      uint8_t* p = dst + i * Out::W;
      for (size_t j = 0; j < Blok; ++j) Out::Uloz(p + j * Out::W, op(In::Nacti(p + j * In::W)));
    }
  } else {
    for (; i + Blok <= do_; i += Blok) {
      TI v[Blok];
      In::NactiBlok(src + i * In::W, v);
      if constexpr (std::is_same_v<Op, OpPrevod<TI>>) {
        pruhy.PridejBlok(v);
        Out::UlozBlok(dst + i * Out::W, v);
      } else {
        TO o[Blok];
        for (size_t j = 0; j < Blok; ++j) o[j] = op(v[j]);
        pruhy.PridejBlok(o);
        Out::UlozBlok(dst + i * Out::W, o);
      }
    }
  }
  for (; i < do_; ++i) {
    const TO o = op(In::Nacti(src + i * In::W));
    pruhy.PridejJeden(o);
    Out::Uloz(dst + i * Out::W, o);
  }
  pruhy.Do(mm);
}

// Converts pixels [od, do_) of three planes (R, G, B of n pixels each, one after the other in
// src) into interleaved R, G, B output samples.
template <class In, class Out, class Op>
void PrevedUsekRGB(const uint8_t* src, uint64_t n, uint8_t* dst, uint64_t od, uint64_t do_, const Op& op,
                   TMinMax& mm) {
  using TI = typename In::T;
  using TO = typename Out::T;
  const uint8_t* r = src;
  const uint8_t* g = src + n * In::W;
  const uint8_t* b = src + 2 * n * In::W;
  TPruhy<TO> pruhy;
  uint64_t i = od;
  for (; i + Blok <= do_; i += Blok) {
    TI v[3][Blok];
    TO o[3 * Blok];
    In::NactiBlok(r + i * In::W, v[0]);
    In::NactiBlok(g + i * In::W, v[1]);
    In::NactiBlok(b + i * In::W, v[2]);
    for (size_t j = 0; j < Blok; ++j) {
      o[3 * j] = op(v[0][j]);
      o[3 * j + 1] = op(v[1][j]);
      o[3 * j + 2] = op(v[2][j]);
    }
    for (size_t k = 0; k < 3; ++k) pruhy.PridejBlok(o + k * Blok);
    for (size_t k = 0; k < 3; ++k) Out::UlozBlok(dst + (3 * i + k * Blok) * Out::W, o + k * Blok);
  }
  for (; i < do_; ++i) {
    for (size_t k = 0; k < 3; ++k) {
      const TO o = op(In::Nacti(src + (k * n + i) * In::W));
      pruhy.PridejJeden(o);
      Out::Uloz(dst + (3 * i + k) * Out::W, o);
    }
  }
  pruhy.Do(mm);
}

// One pass of the progress a member of the converter family reports, over Nasobek x N items
// (N the pixels): whenever the count of items reaches the checkpoint interval
// (IntervalN x N - IntervalOdecet) div 4 it restarts, and the item i just converted gives the
// percentage Zaklad + (i div Delitel) x 100 div (JmenovatelN x N - JmenovatelOdecet). An
// interval of 0 reports nothing.
struct TPruchodPrubehu {
  uint8_t Nasobek, IntervalN, IntervalOdecet, Zaklad, Delitel, JmenovatelN, JmenovatelOdecet;
};
// A member's progress: PoCteni once right after the read (-1: never), then its passes. The
// conversion itself is one pass over the N pixels (or samples); a member of two passes has the
// first pass's checkpoints in its first half and the second's in its second half.
struct TPrubehClena {
  int8_t PoCteni;
  uint8_t Pruchodu;
  TPruchodPrubehu Pruchod[2];
};

// Progress of one conversion: the member's checkpoints, each reported on the calling thread
// when the elements done pass it, at most every 200 ms (by `hodiny`, the steady clock when
// null); and every fine step of the conversion as a reading step (for every member). Never
// inside a job of the recompute pool.
class TPrubeh {
 public:
  using THodiny = TFitsReader::THodiny;
  TPrubeh(IProgress* p, const TPrubehClena& c, uint64_t pixelu, THodiny hodiny)
      : p_(c.Pruchodu > 0 || c.PoCteni >= 0 ? p : nullptr), kroky_(p), hodiny_(hodiny) {
    if (!p_) return;
    posledni_ = Ted();
    if (c.PoCteni >= 0) body_.push_back({0, c.PoCteni});
    for (uint8_t q = 0; q < c.Pruchodu; ++q) {
      const TPruchodPrubehu& r = c.Pruchod[q];
      const uint64_t polozek = r.Nasobek * pixelu;
      const uint64_t nInterval = r.IntervalN * pixelu, nJmenovatel = r.JmenovatelN * pixelu;
      const uint64_t interval = nInterval > r.IntervalOdecet ? (nInterval - r.IntervalOdecet) / 4 : 0;
      if (interval == 0 || nJmenovatel <= r.JmenovatelOdecet) continue;
      const uint64_t jmenovatel = nJmenovatel - r.JmenovatelOdecet;
      for (uint64_t i = interval - 1; i < polozek; i += interval) {
        // Where item i of this pass lies in the one pass over the pixels, rounded up.
        const unsigned __int128 citatel = (unsigned __int128)(q * polozek + i + 1) * pixelu;
        const unsigned __int128 delitel = (unsigned __int128)c.Pruchodu * polozek;
        const uint64_t prah = uint64_t((citatel + delitel - 1) / delitel);
        body_.push_back({prah, int32_t(r.Zaklad + (i / r.Delitel) * 100 / jmenovatel)});
      }
    }
  }
  // `hotovo` elements of the pass are converted: the checkpoints up to there.
  void Hotovo(uint64_t hotovo) {
    for (; dalsi_ < body_.size() && body_[dalsi_].prah <= hotovo; ++dalsi_) Bod(body_[dalsi_].procento);
  }
  // A reading step, `hotovo` of the pass's `celkem` elements converted: the caller is told the
  // share only when the member reports no progress of its own.
  void Krok(uint64_t hotovo = 0, uint64_t celkem = 0) {
    if (!kroky_) return;
    if (p_)
      kroky_->KrokCteni(0, 0);
    else
      kroky_->KrokCteni(hotovo, celkem);
  }

 private:
  struct TBod {
    uint64_t prah;  // elements done
    int32_t procento;
  };
  std::chrono::steady_clock::time_point Ted() const {
    return hodiny_ ? hodiny_() : std::chrono::steady_clock::now();
  }
  void Bod(int32_t procento) {
    const auto ted = Ted();
    if (ted - posledni_ < std::chrono::milliseconds(200)) return;
    posledni_ = ted;
    p_->FAktualizujPozici(procento);
  }
  IProgress* p_;
  IProgress* kroky_;
  THodiny hodiny_;
  std::chrono::steady_clock::time_point posledni_{};
  std::vector<TBod> body_;
  size_t dalsi_ = 0;
};

// Elements of one piece of a conversion: read, converted and counted while they are in the
// near caches (well under a millisecond).
constexpr uint64_t PrvkuNaKus = uint64_t{1} << 18;
static_assert(PrvkuNaKus % Blok == 0);
// The pieces go to the pool's runs in batches of about this long: between two batches the
// calling thread, outside any job of the pool, reports the progress and offers a reading step.
// The first batch, of one piece per run, measures the pace (a read from a slow disk that
// takes a piece's time many times over still gives a step after each round of pieces).
constexpr std::chrono::milliseconds CasDavky{20};
constexpr uint64_t KusuNaBehPrvniDavky = 1;

// Runs cti(od, do_) and then prace(od, do_, mm, run) over [0, n) cut into pieces of PrvkuNaKus
// elements, which the runs (the calling thread and helper threads) take in order as each gets
// free, so a thread the machine holds up leaves its share to the others. The pieces go out in
// batches of about CasDavky; after each batch, while no run is going on, the calling thread
// reports the checkpoints that the elements done have passed and offers a reading step. Without
// the pool a batch is one piece. Each run then calls konec(run) unless a read failed. False when
// a read failed.
struct TBezKonce {
  void operator()(unsigned) const {}
};
template <class C, class F, class K = TBezKonce>
bool Proved(uint64_t n, unsigned vlaken, TPrubeh& prubeh, TMinMax& mm, const C& cti, const F& prace,
            const K& konec = {}) {
  TMinMax dilci[MaxBehu];
  std::atomic<bool> chyba{false};
  const uint64_t kusu = std::max<uint64_t>(1, (n + PrvkuNaKus - 1) / PrvkuNaKus);
  std::atomic<uint64_t> dalsi{0}, hotovo{0};  // pieces handed out, elements converted
  const unsigned behu = PocetBehu(n, vlaken, Blok);
  // Runs that take turns on the calling thread are no job of the pool: one piece at a time.
  const bool naFondu = behu > 1 && FondBehu();
  uint64_t naDavku = naFondu ? behu * KusuNaBehPrvniDavky : 1;
  for (uint64_t zacatek = 0, hranice; zacatek < kusu; zacatek = hranice) {
    hranice = std::min(kusu, zacatek + naDavku);
    const auto start = std::chrono::steady_clock::now();
    const bool posledni = hranice == kusu;
    dalsi.store(zacatek, std::memory_order_relaxed);
    ProvedVBezich(n, vlaken, Blok, [&](uint64_t, uint64_t, unsigned beh) {
      for (uint64_t i; !chyba && (i = dalsi.fetch_add(1, std::memory_order_relaxed)) < hranice;) {
        const uint64_t od = i * PrvkuNaKus, do_ = std::min(n, od + PrvkuNaKus);
        if (!cti(od, do_)) {
          chyba = true;
          return;
        }
        prace(od, do_, dilci[beh], beh);
        hotovo.fetch_add(do_ - od, std::memory_order_relaxed);
      }
      if (posledni && !chyba) konec(beh);
    });
    if (chyba) return false;
    if (naFondu) {
      const auto us =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
      const double kusuZaCas = double(hranice - zacatek) *
                               double(std::chrono::microseconds(CasDavky).count()) /
                               double(std::max<int64_t>(1, us.count()));
      naDavku = uint64_t(std::clamp(kusuZaCas, double(behu), double(kusu)));
    }
    prubeh.Hotovo(hotovo.load(std::memory_order_relaxed));
    prubeh.Krok(hotovo.load(std::memory_order_relaxed), n);
  }
  for (unsigned i = 0; i < behu; ++i) mm.Pridej(dilci[i]);
  return true;
}

struct TUloha {
  const TCtenySoubor& soubor;
  uint64_t offset;
  uint64_t pixelu;
  uint64_t rozestupRovin;  // bytes from one colour plane's first sample to the next plane's
  bool barevny;
  uint8_t* dst;
  unsigned vlaken;
  TPrubeh& prubeh;
  double bscale, bzero;
  TMinMax mm;
  // The runs' counters, or null when the histogram is not counted.
  TPocitadlaBehu* pocty = nullptr;
};

// True for the output samples whose data histogram the conversion counts.
template <class T>
constexpr bool Pocitany = std::is_floating_point_v<T> || (std::is_unsigned_v<T> && sizeof(T) <= 4);

// Samples counted per pass over freshly converted samples, which are then still in the
// nearest cache.
constexpr uint64_t VzorkuNaPocitani = 4096;

// Converts [od, do_) with `prevod(a, b)` in steps of VzorkuNaPocitani elements, each counted
// (mono: by turns into two banks, colour: each channel into its bank) right after it is
// converted, when run `beh` has its counters; else converts it whole.
template <class Out, class P>
void PrevedAPocitej(TUloha& u, uint64_t od, uint64_t do_, unsigned beh, const P& prevod) {
  using TO = typename Out::T;
  uint32_t* pocty = nullptr;
  if constexpr (Pocitany<TO>)
    if (u.pocty) pocty = u.pocty->Beh(beh);
  if (!pocty) return prevod(od, do_);
  const uint64_t kanalu = u.barevny ? 3 : 1;
  for (uint64_t a = od; a < do_; a += VzorkuNaPocitani) {
    const uint64_t b = std::min(do_, a + VzorkuNaPocitani);
    prevod(a, b);
    if constexpr (Pocitany<TO>) {
      const uint8_t* p = u.dst + a * kanalu * Out::W;
      if (u.barevny)
        PocitejPrvky<TO, 3, Out::W>(p, b - a, pocty);
      else
        PocitejPrvky<TO, 1, Out::W>(p, b - a, pocty);
    }
  }
}

// One member: reads the data unit and converts it. Returns the bytes written.
template <class In, class Out, class Op>
uint64_t Spust(TUloha& u, const Op& op) {
  const uint64_t vzorku = u.pixelu * (u.barevny ? 3 : 1);  // sizes were checked by the caller
  const uint64_t vstup = vzorku * In::W;
  const uint64_t vystup = vzorku * Out::W;
  const auto nic = [](uint64_t, uint64_t) { return true; };
  if (!u.barevny) {
    static_assert(In::W <= Out::W, "no member narrows its samples");
    if constexpr (In::W == Out::W) {
      // Same width: each run reads its samples straight into the buffer and converts them
      // there.
      const auto cti = [&](uint64_t od, uint64_t do_) {
        return u.soubor.Cti(u.offset + od * In::W, u.dst + od * In::W, (do_ - od) * In::W);
      };
      using TO = typename Out::T;
      const auto prace = [&](uint64_t od, uint64_t do_, TMinMax& mm, unsigned beh) {
        PrevedAPocitej<Out>(u, od, do_, beh, [&](uint64_t a, uint64_t b) {
          if constexpr (!std::is_same_v<Op, OpKopie>) PrevedUsek<In, Out>(u.dst, u.dst, a, b, op, mm);
        });
      };
      // Each run adds its second bank into its first while both are in its own cache.
      const auto konec = [&](unsigned beh) {
        if (u.pocty) u.pocty->SlozBanky(beh, HodnotPocitadel<TO>);
      };
      return Proved(vzorku, u.vlaken, u.prubeh, u.mm, cti, prace, konec) ? vystup : 0;
    } else {
      // Wider output: one read into the end of the buffer (in pieces, each a reading step),
      // converted forward; output sample i never reaches input sample i + 1, so nothing unread
      // is overwritten, but the runs depend on each other and stay on one thread.
      uint8_t* src = u.dst + (vystup - vstup);
      if (!u.soubor.CtiPoKusech(u.offset, src, vstup, [&](uint64_t) { u.prubeh.Krok(); })) return 0;
      const auto prace = [&](uint64_t od, uint64_t do_, TMinMax& mm, unsigned beh) {
        PrevedAPocitej<Out>(u, od, do_, beh, [&](uint64_t a, uint64_t b) {
          PrevedUsek<In, Out>(src, u.dst, a, b, op, mm);
        });
      };
      return Proved(vzorku, 1, u.prubeh, u.mm, nic, prace) ? vystup : 0;
    }
  }
  // Three planes: each run reads its pixels' slices of the three planes a piece at a time into
  // a small buffer and interleaves them from there, so no copy of the whole data unit is made.
  constexpr uint64_t PixeluNaKus = 16384;  // of a plane, read at a time
  std::atomic<bool> chyba{false};
  const auto prace = [&](uint64_t od, uint64_t do_, TMinMax& mm, unsigned beh) {
    // Each thread's buffer serves all the pieces it takes.
    thread_local std::vector<uint8_t> kus;
    kus.resize(3 * PixeluNaKus * In::W);
    for (uint64_t a = od; a < do_ && !chyba; a += PixeluNaKus) {
      const uint64_t m = std::min(PixeluNaKus, do_ - a);
      for (uint64_t k = 0; k < 3; ++k)
        if (!u.soubor.Cti(u.offset + k * u.rozestupRovin + a * In::W, kus.data() + k * m * In::W, m * In::W)) {
          chyba = true;
          return;
        }
      PrevedAPocitej<Out>(u, a, a + m, beh, [&](uint64_t x, uint64_t y) {
        PrevedUsekRGB<In, Out>(kus.data(), m, u.dst + 3 * a * Out::W, x - a, y - a, op, mm);
      });
    }
  };
  return Proved(u.pixelu, u.vlaken, u.prubeh, u.mm, nic, prace) && !chyba ? vystup : 0;
}

// The operation of a member, made from the header's scaling where it scales.
template <class Op>
struct JeMeritko : std::false_type {};
template <class O, class A>
struct JeMeritko<OpMeritko<O, A>> : std::true_type {
  using Presnost = A;
};
template <class Op>
Op Operace(const TUloha& u) {
  if constexpr (JeMeritko<Op>::value) {
    using A = typename JeMeritko<Op>::Presnost;
    return Op{static_cast<A>(u.bscale), static_cast<A>(u.bzero)};
  } else {
    return Op{};
  }
}

// Each member reads In, writes Out and applies Op to every stored value.
template <class In, class Out, class Op>
uint64_t Preved(TUloha& u) {
  return Spust<In, Out>(u, Operace<Op>(u));
}
// Stored floats: unchanged when BSCALE is 1 and BZERO 0, else scaled in the precision A.
template <class In, class Out, class A>
uint64_t PrevedFloat(TUloha& u) {
  using T = typename Out::T;
  if (u.bscale == 1.0 && u.bzero == 0.0) return Spust<In, Out>(u, OpPrevod<T>{});
  return Spust<In, Out>(u, OpMeritko<T, A>{static_cast<A>(u.bscale), static_cast<A>(u.bzero)});
}
// Integers into signed 64-bit values: BZERO + BSCALE x v exactly, with whole-number scaling.
template <class In>
uint64_t PrevedCele64(TUloha& u) {
  if constexpr (std::is_same_v<In, VstupI64>)
    if (u.bscale == 1.0 && u.bzero == 0.0) return Spust<In, Vystup<int64_t>>(u, OpPrevod<int64_t>{});
  if (!VejdeSeDoInt64(u.bscale) || !VejdeSeDoInt64(u.bzero) || Zlomek(u.bscale) || Zlomek(u.bzero)) return 0;
  return Spust<In, Vystup<int64_t>>(u, OpCele64{static_cast<int64_t>(u.bscale), static_cast<int64_t>(u.bzero)});
}

// The converter family: the one list of the (BITPIX, kind) pairs that have a converter, each
// with its conversion and the progress it reports. Kind 11 from integers uses the colour form
// of the mono member of its width.
struct TClen {
  int8_t BitPix;
  TReprezentaceDat Kind;
  uint64_t (*Prevod)(TUloha&);
  TPrubehClena Prubeh;
};
using F32 = OpMeritko<float, double>;
using F64 = OpMeritko<double, double>;
// The progress of the members (i x 100 div N at the quarters; the two-pass members as their
// two passes); kind 11 from integers reports as the mono member of its width.
constexpr TPrubehClena Bez{-1, 0, {}};
constexpr TPrubehClena Cele{-1, 1, {{1, 1, 0, 0, 1, 1, 0}}};
constexpr TPrubehClena PoCteniPolovina{50, 1, {{1, 1, 0, 0, 1, 1, 0}}};
constexpr TPrubehClena SingleToSingle{-1, 1, {{1, 1, 0, 10, 2, 1, 0}}};
constexpr TPrubehClena WordToRGB{-1, 2, {{1, 1, 0, 0, 2, 1, 0}, {1, 1, 0, 50, 2, 1, 0}}};
constexpr TPrubehClena DWordToRGB{-1, 2, {{1, 1, 1, 10, 3, 1, 1}, {1, 1, 1, 43, 3, 1, 1}}};
constexpr TPrubehClena SingleToSingleRGB{-1, 2, {{3, 3, 1, 0, 4, 3, 1}, {1, 3, 1, 25, 4, 1, 1}}};
constexpr TClen Cleny[] = {
    {8, rdU8, Preved<VstupU8, Vystup<uint8_t>, OpKopie>, Bez},                   // ReadByteToByte
    {8, rdRGB8, Preved<VstupU8, Vystup<uint8_t>, OpKopie>, Bez},                 // ReadByteToByteRGB
    {8, rdS8, Preved<VstupU8, Vystup<uint8_t>, OpKopie>, Bez},                   // ReadByteToShortInt
    {8, rdF32, Preved<VstupU8, Vystup<float>, F32>, Cele},                       // ReadByteToSingle
    {8, rdRGBF32, Preved<VstupU8, Vystup<float>, F32>, Cele},                    // ReadByteToSingleRGB
    {8, rdS64, PrevedCele64<VstupU8>, Bez},                                      // ReadByteToInt64
    {8, rdF64, Preved<VstupU8, Vystup<double>, F64>, Bez},                       // ReadByteToDouble
    {16, rdU16, Preved<VstupU16, Vystup<uint16_t>, OpPreklop>, Bez},             // ReadWordToWord
    {16, rdS16, Preved<VstupU16, Vystup<uint16_t>, OpPreklop>, Bez},             // ReadWordToSmallInt
    {16, rdRGB16, Preved<VstupU16, Vystup<uint16_t>, OpPreklop>, WordToRGB},     // ReadWordToRGB
    {16, rdRGBS16, Preved<VstupU16, Vystup<uint16_t>, OpPreklop>, WordToRGB},    // ReadWordToSmallIntRGB
    {16, rdF32, Preved<VstupI16, Vystup<float>, F32>, Cele},                     // ReadWordToSingle
    {16, rdRGBF32, Preved<VstupI16, Vystup<float>, F32>, Cele},                  // ReadWordToSingleRGB
    {16, rdS64, PrevedCele64<VstupI16>, Bez},                                    // ReadWordToInt64
    {16, rdF64, Preved<VstupI16, Vystup<double>, F64>, Bez},                     // ReadWordToDouble
    {32, rdU32, Preved<VstupU32, Vystup<uint32_t>, OpPreklop>, Cele},            // ReadDWordToDWord
    {32, rdS32, Preved<VstupU32, Vystup<uint32_t>, OpPreklop>, Cele},            // ReadDWordToInteger
    {32, rdRGB32, Preved<VstupU32, Vystup<uint32_t>, OpPreklop>, DWordToRGB},    // ReadDWordToRGB
    {32, rdF32, Preved<VstupI32, Vystup<float>, F32>, PoCteniPolovina},          // ReadDWordToSingle
    {32, rdRGBF32, Preved<VstupI32, Vystup<float>, F32>, PoCteniPolovina},       // ReadDWordToSingleRGB
    {32, rdS64, PrevedCele64<VstupI32>, Bez},                                    // ReadDWordToInt64
    {32, rdF64, Preved<VstupI32, Vystup<double>, F64>, Bez},                     // ReadDWordToDouble
    {-32, rdF32, PrevedFloat<VstupF32, Vystup<float>, double>, SingleToSingle},  // ReadSingleToSingle
    {-32, rdRGBF32, PrevedFloat<VstupF32, Vystup<float>, double>,
     SingleToSingleRGB},                                               // ReadSingleToSingleRGB
    {64, rdS64, PrevedCele64<VstupI64>, Bez},                          // ReadQWordToInt64
    {64, rdU64, Preved<VstupU64, Vystup<uint64_t>, OpPreklop>, Cele},  // ReadQWordToQWord
    {64, rdF64, Preved<VstupI64, Vystup<double>, F64>, Bez},           // ReadQWordToDouble
    {-64, rdF64, PrevedFloat<VstupF64, Vystup<double>, double>, Bez},  // ReadDoubleToDouble
    {80, rdF80, PrevedFloat<VstupF80, VystupF80, long double>, Bez},   // ReadExtendedToExtended
};

const TClen* NajdiClena(int8_t bitpix, TReprezentaceDat kind) {
  for (const TClen& c : Cleny)
    if (c.BitPix == bitpix && c.Kind == kind) return &c;
  return nullptr;
}

}  // namespace

bool PocitaHistogramPriCteni(TReprezentaceDat kind) {
  switch (kind) {
    case rdU8: case rdRGB8: case rdS8: case rdU16: case rdRGB16: case rdS16: case rdRGBS16:
    case rdU32: case rdS32: case rdRGB32: case rdF64: case rdF80:
      return true;
    default:
      return false;
  }
}

uint64_t TFitsReader::ReadImage(void* buffer, uint64_t kapacita, IProgress* progress, unsigned vlaken,
                                std::vector<uint64_t>* histogram) {
  Progress = progress;
  return Preved(0, Naxis2, buffer, kapacita, progress, vlaken, histogram);
}

uint64_t TFitsReader::ReadRows(uint64_t prvni, uint64_t pocet, void* buffer, uint64_t kapacita) {
  if (pocet == 0 || prvni >= Naxis2 || pocet > Naxis2 - prvni) {
    MinValue = MaxValue = 0;
    return 0;
  }
  return Preved(prvni, pocet, buffer, kapacita, nullptr, 1, nullptr);
}

uint64_t TFitsReader::Preved(uint64_t prvni, uint64_t radku, void* buffer, uint64_t kapacita, IProgress* progress,
                             unsigned vlaken, std::vector<uint64_t>* histogram) {
  MinValue = MaxValue = 0;
  if (histogram) histogram->clear();
  if (!pouzitelna_ || !MaSoubor() || !buffer || !PlatnyTyp(Kind)) return 0;
  const TClen* clen = NajdiClena(BitPix, Kind);
  if (!clen) return 0;
  // The whole data unit must lie in the file, whichever rows are converted.
  if (!DataVSouboru()) return 0;
  const uint64_t celkem = VelikostVstupu();
  // Rows lie within the data unit, so these products cannot overflow.
  const uint64_t pixelu = Naxis1 * radku;
  const uint64_t rovin = PocetRovin();
  const uint64_t vstup = pixelu * rovin * SirkaVstupu();
  const uint64_t vystup = pixelu * rovin * BytesPerSample;
  if (pixelu == 0 || vystup > kapacita || vstup > SIZE_MAX || vystup > SIZE_MAX) return 0;

  TPrubeh prubeh(progress, clen->Prubeh, pixelu, Hodiny);
  // Every run counts fewer than 2^32 samples of a channel into its 32-bit counters.
  const bool pocitat = histogram && PocitaHistogramPriCteni(Kind) && pixelu <= UINT32_MAX;
  TPocitadlaBehu pocty;
  const bool barevny = InfoTypu(Kind).Barevny;
  TUloha u{soubor_, DataOffset + prvni * Naxis1 * SirkaVstupu(), pixelu, celkem / rovin, barevny,
           static_cast<uint8_t*>(buffer), vlaken, prubeh, BScale, BZero, {}, pocitat ? &pocty : nullptr};
  const uint64_t zapsano = clen->Prevod(u);
  if (pocitat) {
    const bool bajty = BytesPerSample == 1;
    pocty.Secti(histogram, zapsano != 0, barevny ? 3 : 1, bajty ? 256 : BinuHistogramuDat, bajty ? 8 : 0, vlaken);
  }
  if (zapsano != 0 && InfoTypu(Kind).Plovouci && u.mm.lo <= u.mm.hi) {
    constexpr long double m = std::numeric_limits<double>::max();
    MinValue = static_cast<double>(std::clamp(u.mm.lo, -m, m));
    MaxValue = static_cast<double>(std::clamp(u.mm.hi, -m, m));
  }
  return zapsano;
}

uint64_t TFitsReader::ReadStoredSamples(uint64_t prvni, uint64_t pocet, void* buffer, uint64_t kapacita,
                                        unsigned vlaken) {
  MinValue = MaxValue = 0;
  if (!pouzitelna_ || !MaSoubor() || !buffer || pocet == 0 || !PlatnyTyp(Kind)) return 0;
  if (!DataVSouboru()) return 0;
  const uint64_t vzorku = PocetVzorku(), w = SirkaVstupu();
  if (prvni >= vzorku || pocet > vzorku - prvni || pocet * w > kapacita || pocet * w > SIZE_MAX) return 0;
  TPrubeh prubeh(nullptr, Bez, pocet, nullptr);
  TUloha u{soubor_, DataOffset + prvni * w,
           pocet,   0,
           false,   static_cast<uint8_t*>(buffer),
           vlaken,  prubeh,
           1,       0,
           {},      nullptr};
  switch (BitPix) {
    case 8: return Spust<VstupU8, Vystup<uint8_t>>(u, OpKopie{});
    case 16: return Spust<VstupU16, Vystup<uint16_t>>(u, OpPreklop{});
    case 32: return Spust<VstupU32, Vystup<uint32_t>>(u, OpPreklop{});
    case 64: return Spust<VstupI64, Vystup<int64_t>>(u, OpPrevod<int64_t>{});
    case -32: return Spust<VstupF32, Vystup<float>>(u, OpPrevod<float>{});
    case -64: return Spust<VstupF64, Vystup<double>>(u, OpPrevod<double>{});
    case 80: return Spust<VstupF80, VystupF80>(u, OpPrevod<long double>{});
    default: return 0;
  }
}

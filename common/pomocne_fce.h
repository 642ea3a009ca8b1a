// Small helpers every subsystem uses: file-kind tests, the stopwatch, locale-free number
// parsing, checked size arithmetic and defined float-to-integer truncation.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>

// File-kind tests by the name's extension (from the last '.' after the last '/', upper-cased
// ASCII letters only, compared exactly).
bool JeToFit(std::string_view jmeno);
bool JeToRaw(std::string_view jmeno);
bool JeToSer(std::string_view jmeno);
// The extension of a name without the dot, upper-cased (empty when there is none).
std::string_view Pripona(std::string_view jmeno);
// True when the name's extension is one of the 43 known ones.
bool ZnamaPripona(std::string_view jmeno);

// A wall-clock time stamp as seconds and microseconds.
struct TCasovaZnacka {
  int64_t s = 0;
  int64_t us = 0;
};
TCasovaZnacka TedVr();
// Milliseconds from start to end (0 for an end earlier within the same second).
float CasVr(TCasovaZnacka zacatek, TCasovaZnacka konec);

// Locale-free parsing ("." decimal point). One leading '+' is allowed; the whole text must be
// consumed. A 'D' exponent is not accepted here (callers map it).
bool ParsujDouble(std::string_view text, double& vysledek);
bool ParsujUInt64(std::string_view text, uint64_t& vysledek);
bool ParsujInt64(std::string_view text, int64_t& vysledek);

// a x b without overflow; false when it does not fit.
inline bool NasobBezpecne(uint64_t a, uint64_t b, uint64_t& r) { return !__builtin_mul_overflow(a, b, &r); }
inline bool SectiBezpecne(uint64_t a, uint64_t b, uint64_t& r) { return !__builtin_add_overflow(a, b, &r); }

// Truncation toward zero that is defined for every double: NaN and values outside the range
// of I give the most negative value of I (what x86's conversion instruction yields).
template <std::signed_integral I>
constexpr I OrezNaCele(double x) {
  constexpr double dolni = static_cast<double>(std::numeric_limits<I>::min());
  // 2^(bits-1) exactly; every double below it truncates into range.
  constexpr double horni = -dolni;
  if (!(x > dolni - 1.0 && x < horni)) return std::numeric_limits<I>::min();
  return static_cast<I>(x);
}
// The same for extended precision (kind 15 samples are long double).
template <std::signed_integral I>
constexpr I OrezNaCele(long double x) {
  constexpr long double dolni = static_cast<long double>(std::numeric_limits<I>::min());
  constexpr long double horni = -dolni;
  if (!(x > dolni - 1.0L && x < horni)) return std::numeric_limits<I>::min();
  return static_cast<I>(x);
}

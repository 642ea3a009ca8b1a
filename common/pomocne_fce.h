// Small helpers every subsystem uses: file-kind tests, the stopwatch, locale-free number
// parsing and writing, checked size arithmetic, defined float-to-integer truncation, and the
// coordinates text file.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

class IMessageBox;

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

// x in fixed-point notation with one decimal, rounded, "." as the decimal point, a leading "-"
// for negative values, no padding: 12.26 -> "12.3", 7 -> "7.0".
std::string JednoDesetinne(double x);

// The coordinates text file: SoucasnyAdresar + "souradnice" or "coordinates" (text 75 of the
// language in force) + ".txt", one line per saved point, appended, never truncated.
enum class TChybaSouradnic : uint8_t {
  Zadna = 0,
  NelzeVytvorit = 1,  // the file is missing and cannot be created
  NelzeOtevrit = 2,   // the name exists but cannot be opened for appending (read-only, a folder)
  NelzeZapsat = 3,    // the line was not written whole, or closing failed
};
// One line: the name (control characters replaced by a blank), a tab, x, a tab, y, a line
// feed; x and y as JednoDesetinne writes them.
std::string RadekSouradnic(std::string_view jmeno, float x, float y);
// Appends the line to the file at `cesta` with one write on a descriptor opened for appending
// (created when missing), so that it never interleaves with another program's appends. Only a
// regular file is written to.
TChybaSouradnic PripojSouradnice(const std::string& cesta, std::string_view jmeno, float x, float y);
// The message text of an error (STR_NELZE_VYTVORIT_SOUBOR, STR_NELZE_OTEVRIT_SOUBOR,
// STR_NELZE_ZAPSAT_DO_SOUBORU; empty for none).
const std::string& TextChybySouradnic(TChybaSouradnic chyba);
// UlozSouradniceDoSouboru: appends the point to the current folder's coordinates file; an
// error is shown in `okno` (none: not shown) with the title STR_CHYBA and OK, and returned.
// User-interface thread only.
TChybaSouradnic UlozSouradniceDoSouboru(std::string_view jmeno, float x, float y, IMessageBox* okno);

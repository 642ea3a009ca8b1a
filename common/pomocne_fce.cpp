/*
 * Shared helpers built on a few primitives. The extension tests match the text after the name's
 * last dot against index ranges of the Pripony table, and the stopwatch subtracts gettimeofday
 * stamps. The parsers wrap std::from_chars, so the locale never matters. UlozSouradniceDoSouboru
 * builds the path from the current folder, PripojSouradnice appends the formatted line with one
 * write, and a failure is mapped to its message text for the window.
 */
#include "common/pomocne_fce.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstring>

#include "common/definice.h"
#include "common/jazyk.h"
#include "common/rozhrani.h"

namespace {
// The extension with its dot, or empty.
std::string_view PriponaSTeckou(std::string_view jmeno) {
  // A dot before the last slash lies in a folder name, so "a.b/c" has no extension while
  // "dir/.cfg" gives ".cfg".
  const size_t lomitko = jmeno.rfind('/');
  const size_t tecka = jmeno.rfind('.');
  if (tecka == std::string_view::npos) return {};
  if (lomitko != std::string_view::npos && tecka < lomitko) return {};
  return jmeno.substr(tecka);
}

// Upper-case ASCII comparison of an extension (without the dot) with a table entry.
bool RovnaSe(std::string_view pripona, const char* vzor) {
  const size_t n = std::strlen(vzor);
  if (pripona.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = pripona[i];
    // Only the extension's ASCII letters are upper-cased; the table entry is compared exactly as
    // stored.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != vzor[i]) return false;
  }
  return true;
}

bool NektereZ(std::string_view jmeno, int od, int po) {
  std::string_view p = PriponaSTeckou(jmeno);
  if (p.empty()) return false;
  p.remove_prefix(1);
  // Both bounds are inclusive indices into Pripony: JeToFit checks entries 0 through 2,
  // ZnamaPripona every entry.
  for (int i = od; i <= po; ++i)
    if (RovnaSe(p, Pripony[static_cast<size_t>(i)])) return true;
  return false;
}
}  // namespace

std::string_view Pripona(std::string_view jmeno) {
  std::string_view p = PriponaSTeckou(jmeno);
  return p.empty() ? p : p.substr(1);
}

bool JeToFit(std::string_view jmeno) { return NektereZ(jmeno, 0, 2); }
bool JeToRaw(std::string_view jmeno) { return NektereZ(jmeno, PrvniRawPripona, PosledniRawPripona); }
bool JeToSer(std::string_view jmeno) { return NektereZ(jmeno, SerPripona, SerPripona); }
bool ZnamaPripona(std::string_view jmeno) { return NektereZ(jmeno, 0, PocetPripon - 1); }

TCasovaZnacka TedVr() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

float CasVr(TCasovaZnacka zacatek, TCasovaZnacka konec) {
  int64_t ds = konec.s - zacatek.s;
  int64_t dus = konec.us - zacatek.us;
  // Borrowing a second: start {5 s, 900000 us} and end {7 s, 100000 us} give ds 2 and dus -800000,
  // then ds 1 and dus 200000, so 1200.0 ms. With no second to borrow, the end is earlier and the
  // result is 0.
  if (dus < 0) {
    if (ds > 0) {
      dus += 1000000;
      ds -= 1;
    } else {
      return 0.0f;
    }
  }
  int64_t m = dus / 1000;
  if (ds > 0) m += ds * 1000;
  return static_cast<float>(static_cast<double>(m) + static_cast<double>(dus % 1000) * 0.001);
}

namespace {
template <class T>
bool ParsujCislo(std::string_view text, T& vysledek) {
  // Only one '+' is stripped: "++1" still fails because from_chars itself accepts no '+', and "+"
  // alone becomes empty.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  if (text.front() == '-' && std::is_unsigned_v<T>) return false;
  T v{};
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Any trailing text fails the parse, "1.5x" included, and on any failure vysledek keeps its old
  // value.
  if (ec != std::errc{} || ptr != text.data() + text.size()) return false;
  vysledek = v;
  return true;
}
}  // namespace

bool ParsujDouble(std::string_view text, double& vysledek) { return ParsujCislo(text, vysledek); }
bool ParsujUInt64(std::string_view text, uint64_t& vysledek) { return ParsujCislo(text, vysledek); }
bool ParsujInt64(std::string_view text, int64_t& vysledek) { return ParsujCislo(text, vysledek); }

std::string JednoDesetinne(double x) {
  std::array<char, 400> b;  // fixed notation of the largest double with one decimal fits
  const auto r = std::to_chars(b.data(), b.data() + b.size(), x, std::chars_format::fixed, 1);
  return std::string(b.data(), r.ptr);
}

std::string RadekSouradnic(std::string_view jmeno, float x, float y) {
  std::string r(jmeno);
  for (char& c : r)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  r += '\t';
  r += JednoDesetinne(x);
  r += '\t';
  r += JednoDesetinne(y);
  r += '\n';
  return r;
}

TChybaSouradnic PripojSouradnice(const std::string& cesta, std::string_view jmeno, float x, float y) {
  const std::string radek = RadekSouradnic(jmeno, x, y);
  // Non-blocking, so that a FIFO of that name neither blocks nor is written to.
  const int fd = ::open(cesta.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    struct stat st {};
    // lstat tells an existing name from a missing one without following a symbolic link, so a
    // dangling link reports NelzeOtevrit.
    return ::lstat(cesta.c_str(), &st) == 0 ? TChybaSouradnic::NelzeOtevrit : TChybaSouradnic::NelzeVytvorit;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return TChybaSouradnic::NelzeOtevrit;
  }
  ssize_t n;
  do {
    n = ::write(fd, radek.data(), radek.size());
  } while (n < 0 && errno == EINTR);
  const bool zapsano = n == static_cast<ssize_t>(radek.size());
  // A failed close may mean the line never reached the file.
  const bool zavreno = ::close(fd) == 0;
  return zapsano && zavreno ? TChybaSouradnic::Zadna : TChybaSouradnic::NelzeZapsat;
}

const std::string& TextChybySouradnic(TChybaSouradnic chyba) {
  // Returned for Zadna and for any value outside the enumeration.
  static const std::string zadny;
  switch (chyba) {
    case TChybaSouradnic::NelzeVytvorit: return STR_NELZE_VYTVORIT_SOUBOR;
    case TChybaSouradnic::NelzeOtevrit: return STR_NELZE_OTEVRIT_SOUBOR;
    case TChybaSouradnic::NelzeZapsat: return STR_NELZE_ZAPSAT_DO_SOUBORU;
    case TChybaSouradnic::Zadna: break;
  }
  return zadny;
}

TChybaSouradnic UlozSouradniceDoSouboru(std::string_view jmeno, float x, float y, IMessageBox* okno) {
  const std::string& adresar = Sdileny().SoucasnyAdresar;
  // Without a folder the name would land in the working directory.
  const TChybaSouradnic chyba =
      adresar.empty() ? TChybaSouradnic::NelzeVytvorit
                      : PripojSouradnice(adresar + std::string(Preklad(75)) + ".txt", jmeno, x, y);
  // The button value 0 asks for OK alone; the error is returned whether or not it was shown.
  if (chyba != TChybaSouradnic::Zadna && okno) okno->Zobraz(TextChybySouradnic(chyba), STR_CHYBA, 0);
  return chyba;
}

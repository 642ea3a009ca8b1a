/*
 * Keeps an INI file as a list of lines, each with its own ending, so that reading or writing one
 * key touches only that key's line and Text gives back everything else byte for byte. Nacti reads
 * the file and hands the bytes to NastavText, which splits them into lines. Every typed read goes
 * through Hodnota and NajdiKlic, which scan the lines again on each call. Every typed write goes
 * through ZapisText. Uloz follows symbolic links with CilOdkazu and writes Text through
 * TNovySoubor.
 */
#include "common/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/novy_soubor.h"
#include "common/pomocne_fce.h"
#include "common/soubor_io.h"

namespace {

// NastavText strips this mark from the front and Text puts it back, so the mark never becomes part
// of the first line's key or section name.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Only spaces and tabs count as blanks, so a stray "\r" inside a line is kept. The result is a
// view into `s` and lives no longer than the string behind it.
std::string_view Orizni(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Folds only 'a'–'z' by subtracting 32 ('a' 97 becomes 'A' 65); bytes of 128 and above, such as
// UTF-8 letters, must match exactly.
bool StejneJmeno(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The name of a section header line, or none.
std::optional<std::string_view> Sekce(std::string_view radek) {
  radek = Orizni(radek);
  if (radek.empty() || radek.front() != '[') return std::nullopt;
  // Only the first "]" ends the name, and anything after it is ignored: "[ Obecne ] ; note" gives
  // "Obecne". A line "[name" without "]" is neither a section here nor a key in Klic.
  const size_t konec = radek.find(']');
  if (konec == std::string_view::npos) return std::nullopt;
  return Orizni(radek.substr(1, konec - 1));
}

// A key line: its key and where its value starts (after the "=" and the blanks after it).
struct TKlic {
  std::string_view Klic;
  size_t ZacatekHodnoty;
};
// Comment and header lines are rejected by the trimmed text, but the "=" and the value start are
// found in the untrimmed line, so ZacatekHodnoty indexes `radek` itself. Example: in "  Jas = 5"
// the "=" is at 6 and the value starts at 8, with key "Jas".
std::optional<TKlic> Klic(std::string_view radek) {
  const std::string_view o = Orizni(radek);
  if (o.empty() || o.front() == ';' || o.front() == '#' || o.front() == '[') return std::nullopt;
  const size_t rovnase = radek.find('=');
  if (rovnase == std::string_view::npos) return std::nullopt;
  const std::string_view klic = Orizni(radek.substr(0, rovnase));
  // A line such as "=5" has no key and is therefore not a key line.
  if (klic.empty()) return std::nullopt;
  size_t z = rovnase + 1;
  while (z < radek.size() && (radek[z] == ' ' || radek[z] == '\t')) ++z;
  return TKlic{klic, z};
}

bool JePrazdny(std::string_view radek) { return Orizni(radek).empty(); }

// Builds "path: action: system description" for the error code passed in.
std::string Chyba(const std::string& cesta, const char* co, int kod) {
  return cesta + ": " + co + ": " + PopisChybySystemu(kod);
}

// Where a path ends once every symbolic link on it is followed, its last one too when that
// points to a file that does not exist yet (realpath gives up there): 0 and the path in `cil`,
// or the errno of the link that cannot be followed (ELOOP for a loop).
int CilOdkazu(const std::string& cesta, std::string& cil) {
  cil = cesta;
  // At most 40 links are followed; a longer chain is reported like a loop.
  for (int skoku = 0; skoku < 40; ++skoku) {
    struct stat st {};
    // A path that does not exist, or is not a link, ends the walk with success, so a link to a
    // file not yet created yields that file's path.
    if (::lstat(cil.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    // st_size is the target's length, and it is 0 for some links, in which case PATH_MAX is used.
    // The extra byte lets a target longer than expected, such as one changed between lstat and
    // readlink, be detected below.
    std::string odkaz(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t n = ::readlink(cil.c_str(), odkaz.data(), odkaz.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) >= odkaz.size()) return ENAMETOOLONG;  // changed while read
    odkaz.resize(static_cast<size_t>(n));
    // An empty target names nothing to follow.
    if (odkaz.empty()) return ENOENT;
    // A relative target is relative to the link's folder.
    cil = odkaz.front() == '/' ? odkaz : SlozkaCesty(cil) + "/" + odkaz;
  }
  return ELOOP;
}

}  // namespace

// std::to_chars in fixed notation with no precision writes the fewest digits that read back as the
// same double: 2.2 gives "2.2" and 1e20 gives "100000000000000000000". If the conversion fails,
// the result is "0".
std::string FormatujFloat(double hodnota) {
  char buf[400];  // fixed notation of the largest double needs 309 digits
  const auto [konec, ec] = std::to_chars(buf, buf + sizeof buf, hodnota, std::chars_format::fixed);
  if (ec != std::errc{}) return "0";
  return std::string(buf, konec);
}

bool TIniSoubor::Nacti(const std::string& cesta, std::string* chyba) {
  // Clearing first means every failing return below leaves an empty INI, and a missing file yields
  // an empty one.
  NastavText({});
  TCtenySoubor soubor;
  switch (soubor.Otevri(cesta)) {
    case TCtenySoubor::Vysledek::Ok: break;
    case TCtenySoubor::Vysledek::Neexistuje: return true;
    case TCtenySoubor::Vysledek::NeniSoubor:
      if (chyba) *chyba = cesta + ": not a regular file";
      return false;
    case TCtenySoubor::Vysledek::NelzeOtevrit:
      if (chyba) *chyba = Chyba(cesta, "cannot open", errno);
      return false;
  }
  // Checked before the buffer is allocated, so anything above MaxVelikost (16 MiB) is refused
  // without being read.
  if (soubor.Velikost() > MaxVelikost) {
    if (chyba) *chyba = cesta + ": file too large";
    return false;
  }
  std::string obsah(static_cast<size_t>(soubor.Velikost()), '\0');
  // An empty file skips the read and parses as no lines.
  if (!obsah.empty() && !soubor.Cti(0, obsah.data(), obsah.size())) {
    if (chyba) *chyba = Chyba(cesta, "cannot read", errno);
    return false;
  }
  NastavText(obsah);
  return true;
}

void TIniSoubor::NastavText(std::string_view obsah) {
  radky_.clear();
  // substr clamps to the text's length, so content shorter than three bytes simply does not match.
  bom_ = obsah.substr(0, kBom.size()) == kBom;
  if (bom_) obsah.remove_prefix(kBom.size());
  // Each "\n" ends a line, and a "\r" right before it becomes part of that line's ending. Example:
  // "a\r\nb\n" gives {"a","\r\n"} and {"b","\n"} with no empty line after them, so Text reproduces
  // it exactly. A final line without "\n" gets an empty ending.
  while (!obsah.empty()) {
    const size_t lf = obsah.find('\n');
    if (lf == std::string_view::npos) {
      radky_.push_back({std::string(obsah), {}});
      break;
    }
    const bool crlf = lf > 0 && obsah[lf - 1] == '\r';
    radky_.push_back({std::string(obsah.substr(0, crlf ? lf - 1 : lf)), crlf ? "\r\n" : "\n"});
    obsah.remove_prefix(lf + 1);
  }
}

std::string TIniSoubor::Text() const {
  std::string s;
  if (bom_) s += kBom;
  for (const TRadek& r : radky_) {
    s += r.Text;
    s += r.Konec;
  }
  return s;
}

// The ending used for new lines is the first one the file uses, or "\n" for a file with none (an
// empty file, or a single line without an ending).
std::string_view TIniSoubor::KonecRadku() const {
  for (const TRadek& r : radky_)
    if (!r.Konec.empty()) return r.Konec;
  return "\n";
}

long TIniSoubor::NajdiKlic(std::string_view sekce, std::string_view klic) const {
  bool vSekci = sekce.empty();  // keys before the first header belong to the unnamed section
  for (size_t i = 0; i < radky_.size(); ++i) {
    // Each header resets the state, so every section with a matching name is searched, repeated
    // ones too; the first matching key in file order wins.
    if (const auto s = Sekce(radky_[i].Text)) {
      vSekci = StejneJmeno(*s, sekce);
      continue;
    }
    if (!vSekci) continue;
    if (const auto k = Klic(radky_[i].Text); k && StejneJmeno(k->Klic, klic)) return static_cast<long>(i);
  }
  return -1;
}

std::optional<std::string> TIniSoubor::Hodnota(std::string_view sekce, std::string_view klic) const {
  const long i = NajdiKlic(sekce, klic);
  if (i < 0) return std::nullopt;
  const std::string& t = radky_[static_cast<size_t>(i)].Text;
  // Klic cannot fail here, because NajdiKlic returned this index only after Klic accepted the
  // line. The value is trimmed at both ends, so "a = x ;c " gives "x ;c".
  return std::string(Orizni(std::string_view(t).substr(Klic(t)->ZacatekHodnoty)));
}

std::string TIniSoubor::CtiText(std::string_view sekce, std::string_view klic, std::string_view vychozi) const {
  auto h = Hodnota(sekce, klic);
  return h ? std::move(*h) : std::string(vychozi);
}

int32_t TIniSoubor::CtiInteger(std::string_view sekce, std::string_view klic, int32_t vychozi) const {
  // Reads the value as 64 bits, with INT64_MIN marking a missing key, then keeps only values
  // inside int32_t: "3000000000" or a missing key gives `vychozi`.
  const int64_t v = CtiInt64(sekce, klic, static_cast<int64_t>(INT64_MIN));
  if (v == INT64_MIN || v < INT32_MIN || v > INT32_MAX) return vychozi;
  return static_cast<int32_t>(v);
}

int64_t TIniSoubor::CtiInt64(std::string_view sekce, std::string_view klic, int64_t vychozi) const {
  const auto h = Hodnota(sekce, klic);
  int64_t v = 0;
  return h && ParsujInt64(*h, v) ? v : vychozi;
}

double TIniSoubor::CtiFloat(std::string_view sekce, std::string_view klic, double vychozi) const {
  const auto h = Hodnota(sekce, klic);
  double v = 0;
  // A parsed infinity or NaN also gives the default.
  return h && ParsujDouble(*h, v) && std::isfinite(v) ? v : vychozi;
}

bool TIniSoubor::CtiBool(std::string_view sekce, std::string_view klic, bool vychozi) const {
  const auto h = Hodnota(sekce, klic);
  if (!h || h->empty()) return vychozi;
  // Only the first character counts: "1", "10" and "1x" are true, while "0", "true" and "yes" are
  // false.
  return h->front() == '1';
}

void TIniSoubor::ZapisText(std::string_view sekce, std::string_view klic, std::string_view hodnota) {
  std::string h(hodnota);
  // Line breaks become blanks so the value stays on its key's line; a raw "\n" would split the
  // line, and the rest would be read back as another line.
  for (char& c : h)
    if (c == '\r' || c == '\n') c = ' ';

  const long nalezeny = NajdiKlic(sekce, klic);
  if (nalezeny >= 0) {
    std::string& t = radky_[static_cast<size_t>(nalezeny)].Text;
    // Cutting at ZacatekHodnoty keeps the key's spelling and spacing up to the old value: "  Jas =
    // 5" written with "12" becomes "  Jas = 12".
    t.resize(Klic(t)->ZacatekHodnoty);
    t += h;
    return;
  }
  const std::string konec(KonecRadku());
  TRadek novy{std::string(klic) + "=" + h, konec};

  // Where the section starts and where its last key is.
  long zahlavi = sekce.empty() ? -1 : -2;  // -1: the unnamed section at the top
  long posledni = -1;
  for (size_t i = 0; i < radky_.size(); ++i) {
    if (const auto s = Sekce(radky_[i].Text)) {
      // The next header after the target section (or after the unnamed top part) stops the scan,
      // so only the first section of that name receives the key.
      if (zahlavi != -2) break;  // the end of the section
      if (StejneJmeno(*s, sekce)) zahlavi = static_cast<long>(i);
      continue;
    }
    // posledni ends as the last key line of that section; comments and blank lines after it do not
    // move it.
    if (zahlavi != -2 && Klic(radky_[i].Text)) posledni = static_cast<long>(i);
  }
  if (zahlavi == -2) {
    // A new section at the end, after one blank line.
    if (!radky_.empty()) {
      // A last line without an ending gets one first, or the new lines would be glued onto it.
      if (radky_.back().Konec.empty()) radky_.back().Konec = konec;
      if (!JePrazdny(radky_.back().Text)) radky_.push_back({{}, konec});
    }
    radky_.push_back({"[" + std::string(sekce) + "]", konec});
    radky_.push_back(std::move(novy));
    return;
  }
  // The new key goes right after the section's last key, or right after its header if it has none.
  // For the unnamed section without keys that is index 0, the very top of the file. Example: a
  // header at 3 and keys at 4 and 5 put the new line at 6.
  const size_t kam = static_cast<size_t>((posledni >= 0 ? posledni : zahlavi) + 1);
  // When the line before has no ending (the file's last line), it gets one so the new line starts
  // on its own.
  if (kam > 0 && radky_[kam - 1].Konec.empty()) radky_[kam - 1].Konec = konec;
  radky_.insert(radky_.begin() + static_cast<long>(kam), std::move(novy));
}

void TIniSoubor::ZapisInteger(std::string_view sekce, std::string_view klic, int64_t hodnota) {
  ZapisText(sekce, klic, std::to_string(hodnota));
}

void TIniSoubor::ZapisFloat(std::string_view sekce, std::string_view klic, double hodnota) {
  ZapisText(sekce, klic, FormatujFloat(hodnota));
}

void TIniSoubor::ZapisBool(std::string_view sekce, std::string_view klic, bool hodnota) {
  ZapisText(sekce, klic, hodnota ? "1" : "0");
}

bool TIniSoubor::Uloz(const std::string& cesta, std::string* chyba) const {
  auto selhani = [&](std::string zprava) {
    if (chyba) *chyba = std::move(zprava);
    return false;
  };
  // Checked first, before any file call sees an empty path.
  if (cesta.empty()) return selhani("no file to write to");
  // Write next to the real file when the path is a symbolic link, so the link stays.
  std::string cil;
  if (const int kod = CilOdkazu(cesta, cil)) return selhani(Chyba(cesta, "cannot follow the link", kod));
  struct stat st {};
  mode_t prava;
  // An existing target keeps all its mode bits, special ones included; a new file gets 0666 minus
  // the mask AktualniMaska returns.
  if (::stat(cil.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return selhani(cil + ": not a regular file");
    prava = st.st_mode & 07777;
  } else {
    prava = 0666 & ~AktualniMaska();
  }

  TNovySoubor soubor;
  std::string duvod;
  // The text is built before the temporary file is created. The three calls stop at the first
  // failure, and that call's reason in `duvod` is returned.
  const std::string text = Text();
  if (!soubor.Vytvor(cil, prava, duvod) || !soubor.Zapis(text.data(), text.size(), duvod) ||
      !soubor.Dokonci(TNovySoubor::Nahrazeni::Nahradit, duvod))
    return selhani(std::move(duvod));
  return true;
}

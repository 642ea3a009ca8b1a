/*
 * Turns a keyword and a value as typed into an 80-byte FITS card, or into the reason it cannot be
 * one. SestavKartu checks the keyword with OverKlic, then has UpravHodnotu rewrite the value, and
 * writes the card only after both pass, so a refused card leaves `karta` untouched. UpravHodnotu
 * sorts the value: commentary text stays as typed, a quoted string must close with only a comment
 * after it, numbers, logicals and complex pairs are kept, and anything else is quoted. The helpers
 * in the unnamed namespace are string scanners with no shared state.
 */
#include "formats/karty_fits.h"

#include <fmt/format.h>

#include <cstring>

#include "common/jazyk.h"

namespace {

// Strips only spaces. A tab around a keyword stays and is then refused by OverKlic as ZnakKlice.
std::string_view OrezMezery(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool Cislice(char c) { return c >= '0' && c <= '9'; }

bool Tisknutelne(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
  return true;
}

// A FITS integer or real: [+-] digits [. digits] or [+-] . digits, then [EeDd [+-] digits].
bool Cislo(std::string_view s) {
  // Digits on both sides of the point are counted together, so "5." and ".5" pass but "+" and "."
  // alone do not. An exponent needs at least one digit: "1E" is refused and "1D-3" passes. The
  // whole text must be used up, so "12a" is refused.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t cislic = 0;
  while (i < s.size() && Cislice(s[i])) ++i, ++cislic;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && Cislice(s[i])) ++i, ++cislic;
  }
  if (cislic == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < s.size() && Cislice(s[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == s.size();
}

// "(re, im)" with two numbers.
bool Komplexni(std::string_view s) {
  // "(1,2)" is the shortest possible pair, at 5 characters.
  if (s.size() < 5 || s.front() != '(' || s.back() != ')') return false;
  s = s.substr(1, s.size() - 2);
  // Splits at the first comma, so with a second comma the right part fails Cislo.
  const size_t carka = s.find(',');
  return carka != std::string_view::npos && Cislo(OrezMezery(s.substr(0, carka))) &&
         Cislo(OrezMezery(s.substr(carka + 1)));
}

// The end of a quoted FITS string that starts at s[0] (the index after its closing quote), or
// npos when it does not close.
size_t KonecRetezce(std::string_view s) {
  // Starts at 1, past the opening quote. For "'it''s' / c", the quotes at 3 and 4 are skipped as a
  // pair, and the quote at 6 returns 7.
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] != '\'') continue;
    if (i + 1 < s.size() && s[i + 1] == '\'') {
      ++i;  // a doubled quote stands for one
      continue;
    }
    return i + 1;
  }
  return std::string_view::npos;
}

// Nothing, or a comment after the value.
bool JenKomentar(std::string_view zbytek) {
  zbytek = OrezMezery(zbytek);
  return zbytek.empty() || zbytek.front() == '/';
}

}  // namespace

std::string_view OrezKlic(std::string_view klic) { return OrezMezery(klic); }

bool KomentarovyKlic(std::string_view klic) {
  klic = OrezKlic(klic);
  return klic.empty() || klic == "COMMENT" || klic == "HISTORY";
}

TChybaKarty OverKlic(std::string_view klic) {
  klic = OrezKlic(klic);
  if (klic.size() > 8) return TChybaKarty::DlouhyKlic;
  for (char c : klic)
    if (!((c >= 'A' && c <= 'Z') || Cislice(c) || c == '_' || c == '-')) return TChybaKarty::ZnakKlice;
  if (klic == "END") return TChybaKarty::KlicEnd;
  return TChybaKarty::Zadna;
}

// 70 is 80 columns less 8 for the keyword and 2 for "= ", and 72 is 80 less the keyword alone.
size_t MaxDelkaHodnoty(std::string_view klic) { return KomentarovyKlic(klic) ? 72 : 70; }

TChybaKarty UpravHodnotu(std::string_view klic, std::string_view hodnota, std::string& vysledek) {
  // Checked on the untrimmed value, so a tab or non-ASCII byte anywhere refuses the card.
  if (!Tisknutelne(hodnota)) return TChybaKarty::ZnakHodnoty;
  if (KomentarovyKlic(klic)) {
    // Commentary text stands as typed; only trailing blanks are insignificant.
    while (!hodnota.empty() && hodnota.back() == ' ') hodnota.remove_suffix(1);
    if (hodnota.size() > 72) return TChybaKarty::DlouhaHodnota;
    vysledek.assign(hodnota);
    return TChybaKarty::Zadna;
  }
  const std::string_view h = OrezMezery(hodnota);
  bool jakoZadano = false;
  if (!h.empty() && h.front() == '\'') {
    const size_t konec = KonecRetezce(h);
    if (konec == std::string_view::npos || !JenKomentar(h.substr(konec))) return TChybaKarty::NeukoncenyRetezec;
    jakoZadano = true;
  } else {
    const size_t lomitko = h.find('/');
    const std::string_view v = OrezMezery(h.substr(0, lomitko));
    // v is the part before the first "/". A blank value, or one holding only a comment, counts as
    // typed.
    jakoZadano = v.empty() || v == "T" || v == "F" || Cislo(v) || Komplexni(v);
  }
  if (jakoZadano && !h.empty() && h.front() != '\'') {
    // Numbers and logicals in fixed format: right-justified to column 30, as the mandatory
    // keywords require; the comment follows after one blank.
    const size_t lomitko = h.find('/');
    const std::string_view v = OrezMezery(h.substr(0, lomitko));
    // Example: "42 / c" becomes 18 blanks, "42", a blank and "/ c", so the number ends at column
    // 30.
    if (!v.empty() && v.size() <= 20) {
      vysledek.assign(20 - v.size(), ' ');
      vysledek += v;
      if (lomitko != std::string_view::npos) (vysledek += ' ') += h.substr(lomitko);
      // When the padded form is too long, the value is kept unpadded as typed, and it is still
      // checked against 70 below.
      if (vysledek.size() <= 70) return TChybaKarty::Zadna;
    }
    vysledek.assign(h);
  } else if (jakoZadano) {
    vysledek.assign(h);
  } else {
    // Example: O'Hara becomes 'O''Hara, padded to 9 characters, then closed: "'O''Hara '", 8
    // characters inside the quotes.
    vysledek = "'";
    for (char c : h) {
      vysledek += c;
      if (c == '\'') vysledek += '\'';
    }
    if (vysledek.size() < 9) vysledek.resize(9, ' ');
    vysledek += '\'';
  }
  if (vysledek.size() > 70) return TChybaKarty::DlouhaHodnota;
  return TChybaKarty::Zadna;
}

TChybaKarty SestavKartu(std::string_view klic, std::string_view hodnota, TKarta& karta) {
  if (const TChybaKarty k = OverKlic(klic); k != TChybaKarty::Zadna) return k;
  std::string h;
  if (const TChybaKarty v = UpravHodnotu(klic, hodnota, h); v != TChybaKarty::Zadna) return v;
  klic = OrezKlic(klic);
  // Reached only after both checks passed, and the value is at most 72 or 70 characters, so the
  // copies below stay inside the 80 bytes.
  karta.fill(' ');
  std::memcpy(karta.data(), klic.data(), klic.size());
  if (KomentarovyKlic(klic)) {
    // Index 8 is column 9 for commentary; other values start at index 10, column 11.
    std::memcpy(karta.data() + 8, h.data(), h.size());
  } else {
    karta[8] = '=';
    std::memcpy(karta.data() + 10, h.data(), h.size());
  }
  return TChybaKarty::Zadna;
}

std::string TextChybyKarty(TChybaKarty chyba, std::string_view klic) {
  switch (chyba) {
    case TChybaKarty::Zadna: return {};
    case TChybaKarty::DlouhyKlic: return std::string(TextZpravy(TZprava::KlicDlouhy));
    case TChybaKarty::ZnakKlice: return std::string(TextZpravy(TZprava::KlicZnaky));
    case TChybaKarty::KlicEnd: return std::string(TextZpravy(TZprava::KlicEnd));
    case TChybaKarty::DlouhaHodnota:
      // The message gets the limit for this keyword, 70 or 72.
      return fmt::format(fmt::runtime(TextZpravy(TZprava::HodnotaDlouha)), MaxDelkaHodnoty(klic));
    case TChybaKarty::ZnakHodnoty: return std::string(TextZpravy(TZprava::HodnotaZnaky));
    case TChybaKarty::NeukoncenyRetezec: return std::string(TextZpravy(TZprava::RetezecNeukonceny));
  }
  return {};
}

// Header cards as the user types them: the checks that keep every written card a valid FITS
// card, and the 80 bytes a card is written as. Pure functions, any thread.
//
// A keyword is at most 8 characters of A-Z, 0-9, "_" and "-", never "END"; blanks around it
// are dropped. COMMENT, HISTORY and the blank keyword are commentary: the text follows the
// keyword from column 9 (at most 72 characters, no "= "). Every other card is the keyword padded
// to 8 columns, "= " and the value from column 11 (at most 70 characters). A value typed as a
// FITS number, logical (T, F) or complex pair, or as a quoted string, each optionally followed by
// "/ comment", is written as typed (a number or logical right-justified to column 30, the fixed
// format, when the card has room); any other text is a string: quoted, its quotes doubled, and
// padded inside the quotes to 8 characters. Only printable ASCII is allowed in a card.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class TChybaKarty : uint8_t {
  Zadna,
  DlouhyKlic,          // more than 8 characters
  ZnakKlice,           // a character other than A-Z, 0-9, "_", "-" (lower case too)
  KlicEnd,             // "END" ends the header and cannot be a card of it
  DlouhaHodnota,       // the card would not fit in 80 characters
  ZnakHodnoty,         // a character outside printable ASCII
  NeukoncenyRetezec,   // a value that starts with a quote is not a complete FITS string
};

using TKarta = std::array<char, 80>;

// The keyword with the blanks around it removed, as it is checked and written.
std::string_view OrezKlic(std::string_view klic);
TChybaKarty OverKlic(std::string_view klic);
// COMMENT, HISTORY or the blank keyword (after OrezKlic).
bool KomentarovyKlic(std::string_view klic);

// The value as it will stand in the card (see above), or the reason it cannot.
TChybaKarty UpravHodnotu(std::string_view klic, std::string_view hodnota, std::string& vysledek);

// The card for a keyword and a value; `karta` is set only when the result is Zadna.
TChybaKarty SestavKartu(std::string_view klic, std::string_view hodnota, TKarta& karta);

// The message for a refused card, in the language in force (empty for Zadna).
std::string TextChybyKarty(TChybaKarty chyba, std::string_view klic);

// The largest number of value characters a card of this keyword holds (70, or 72 for
// commentary).
size_t MaxDelkaHodnoty(std::string_view klic);

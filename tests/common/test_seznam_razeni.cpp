/*
 * Tests the preferred key order for a table of key/value rows. SeradParametry pulls the rows named
 * in a priority list to the front, in list order, and keeps the other rows in their old order. The
 * list is stored as text separated by semicolons under [RAZENI] seznam= in an INI file, read and
 * written by the functions tested below. Tabulka and Radky convert between TTabulkaHodnot and
 * plain pairs so that whole tables can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/seznam_razeni.h"
#include "support/pomocne_soubory.h"
#include "common/tabulka_hodnot.h"

namespace {

using TRadky = std::vector<std::pair<std::string, std::string>>;
using TKlice = std::vector<std::string>;

TTabulkaHodnot Tabulka(const TRadky& radky) {
  TTabulkaHodnot t;
  for (const auto& [k, v] : radky) t.PridejRadek(k, v);
  return t;
}
TRadky Radky(const TTabulkaHodnot& t) {
  TRadky r;
  for (int i = 0; i < t.PocetRadku(); ++i) r.emplace_back(t.Klic(i), t.Hodnota(i));
  return r;
}

TEST(SeznamRazeni, PreferredKeysComeFirstEachOnce) {
  struct TPripad {
    TKlice priorita;
    TRadky pred, po;
  };
  const TRadky fits{{"SIMPLE", "T"}, {"BITPIX", "16"}, {"NAXIS", "2"}, {"FILTER", "'R'"}, {"EXPTIME", "30"}};
  const TRadky komentare{{"A", "1"}, {"COMMENT", "first"}, {"B", "2"}, {"COMMENT", "second"}};
  // Each priority key moves only the first row with that key: the second COMMENT stays in place. A
  // key listed twice counts once, and keys that match no row are ignored. An empty list leaves the
  // table as it is.
  const TPripad pripady[] = {
      {{"EXPTIME", "FILTER"},
       fits,
       {{"EXPTIME", "30"}, {"FILTER", "'R'"}, {"SIMPLE", "T"}, {"BITPIX", "16"}, {"NAXIS", "2"}}},
      {{"COMMENT"}, komentare, {{"COMMENT", "first"}, {"A", "1"}, {"B", "2"}, {"COMMENT", "second"}}},
      {{"EXPTIME", "EXPTIME"},
       fits,
       {{"EXPTIME", "30"}, {"SIMPLE", "T"}, {"BITPIX", "16"}, {"NAXIS", "2"}, {"FILTER", "'R'"}}},
      {{"MISSING", "exptime", " EXPTIME", "NAXIS"},  // exact comparison: case and blanks count
       fits,
       {{"NAXIS", "2"}, {"SIMPLE", "T"}, {"BITPIX", "16"}, {"FILTER", "'R'"}, {"EXPTIME", "30"}}},
      {{}, fits, fits},
      {{"A"}, {}, {}},
  };
  for (const TPripad& p : pripady) {
    TTabulkaHodnot t = Tabulka(p.pred);
    SeradParametry(t, p.priorita);
    EXPECT_EQ(Radky(t), p.po) << testing::PrintToString(p.priorita);
  }
}

TEST(SeznamRazeni, LongTextsAreCutOnlyWhenReorderedAndNeverInsideACharacter) {
  const std::string dlouha(300, 'v');
  // 254 bytes of "x" fill bytes 1 to 254, and the two-byte "č" fills bytes 255 and 256.
  const std::string ceska = std::string(254, 'x') + "čř";  // "č" would straddle byte 255
  TTabulkaHodnot t = Tabulka({{"A", dlouha}, {"B", ceska}});
  // With an empty list nothing is reordered, so the 300-byte value is kept whole.
  SeradParametry(t, {});
  EXPECT_EQ(t.Hodnota(0), dlouha);
  // Once rows are reordered, every value is cut, not only the moved ones. A goes to 255 bytes; B
  // goes to 254, because cutting at 255 would split "č".
  SeradParametry(t, {"B"});
  EXPECT_EQ(Radky(t), (TRadky{{"B", std::string(254, 'x')}, {"A", std::string(255, 'v')}}));
}

TEST(SeznamRazeni, StoredTextSplitsAtEverySemicolon) {
  struct TPripad {
    const char* text;
    TKlice klice;
  };
  // A final ";" adds no empty key, but ";" alone gives one empty key and "" gives none. Blanks
  // inside a key are kept as written.
  const TPripad pripady[] = {
      {"EXPTIME;DATE-OBS;FILTER", {"EXPTIME", "DATE-OBS", "FILTER"}},
      {"EXPTIME;;FILTER", {"EXPTIME", "", "FILTER"}},
      {"EXPTIME;", {"EXPTIME"}},
      {";", {""}},
      {"", {}},
      {" A ; B", {" A ", " B"}},
  };
  for (const TPripad& p : pripady) {
    EXPECT_EQ(RozdelSeznamRazeni(p.text), p.klice) << p.text;
    TIniSoubor ini;
    ini.NastavText(std::string("[RAZENI]\nseznam=") + p.text + "\n");
    // The INI layer trims the blanks around a value.
    if (p.text[0] != ' ') {
      // Reads the same text back through a TIniSoubor, so parsing the INI file and splitting the
      // list must agree.
      EXPECT_EQ(NactiSeznamRazeni(ini), p.klice) << p.text;
    }
  }
  EXPECT_EQ(SpojSeznamRazeni({"EXPTIME", "", "FILTER"}), "EXPTIME;;FILTER");
  EXPECT_EQ(SpojSeznamRazeni({}), "");
  // Each key is cut to 255 bytes when the text is split.
  EXPECT_EQ(RozdelSeznamRazeni(std::string(300, 'k')), TKlice{std::string(255, 'k')});
  // An INI without the section gives an empty list.
  EXPECT_TRUE(NactiSeznamRazeni(TIniSoubor{}).empty());
}

TEST(SeznamRazeni, SavingWritesOnlyItsKey) {
  TDocasnaSlozka d;
  const std::string cesta = d / "nastaveni.ini";
  // The comment line, the other section and the CRLF line ends must all survive the save.
  ZapisCelySoubor(cesta, "; mine\r\n[nastaveni]\r\ngamma=2.2\r\n[RAZENI]\r\nseznam=OLD\r\n");
  std::string chyba;
  ASSERT_TRUE(UlozSeznamRazeni(cesta, {"EXPTIME", "FILTER"}, chyba)) << chyba;
  EXPECT_EQ(CtiCelySoubor(cesta), "; mine\r\n[nastaveni]\r\ngamma=2.2\r\n[RAZENI]\r\nseznam=EXPTIME;FILTER\r\n");
  // An empty list still writes the key, with nothing after "=".
  ASSERT_TRUE(UlozSeznamRazeni(cesta, {}, chyba)) << chyba;
  EXPECT_NE(CtiCelySoubor(cesta).find("seznam=\r\n"), std::string::npos);
  // A missing file gets the section.
  ASSERT_TRUE(UlozSeznamRazeni(d / "novy.ini", {"A"}, chyba)) << chyba;
  // A new file is written with LF line ends and only the one section.
  EXPECT_EQ(CtiCelySoubor(d / "novy.ini"), "[RAZENI]\nseznam=A\n");
}

}  // namespace

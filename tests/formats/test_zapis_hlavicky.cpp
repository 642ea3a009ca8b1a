// Edited FITS headers written over the file or into copies: every written file is read back by
// CFITSIO (the same cards, the data bytes unchanged) and passes fitsverify; every failure leaves
// the source byte-identical.
#include <fcntl.h>
#include <fitsio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formats/zapis_hlavicky.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"
#include "support/pomocne_soubory.h"

namespace {

// Expected cards go through FitsSurovaKarta, the same function CtiCfitsio applies to each record
// CFITSIO returns, so both sides of every card comparison are normalised alike.
std::string Karta(std::string_view text) { return FitsSurovaKarta(text); }
// Copies all size() bytes of the card, so embedded or missing NUL bytes cannot shorten the
// compared text.
std::string Text(const TKarta& k) { return std::string(k.data(), k.size()); }

// ---------------------------------------------------------------------------------------------
// Cards as typed

struct TPripadKarty {
  const char* klic;
  std::string hodnota;
  // The result SestavKartu must return; only for Zadna is the built card compared with karta.
  TChybaKarty chyba;
  std::string karta;  // expected text (padded to 80) when valid
};

TEST(KartyFits, TypedCardsAreValidOrRefused) {
  // These sit on each side of the 80-column limit: "OBJECT  = '" is 11 columns, so 68 characters
  // plus the closing quote end exactly at 80 and 69 overflow; "HISTORY " is 8 columns, so 72
  // characters fit and 73 do not.
  const std::string s68(68, 'x'), s69(69, 'x'), c72(72, 'c'), c73(73, 'c');
  // Unquoted numbers of 70 and 71 digits: after the 10 columns of "N       = ", 70 digits fill the
  // card exactly and 71 overflow.
  const std::string n70 = "1" + std::string(69, '0'), n71 = "1" + std::string(70, '0');
  // The expected texts show the rules: a value that is not a number, logical, complex or quoted
  // string is quoted and padded to 8 characters ("M31" becomes 'M31     '), inner quotes are
  // doubled, and an unquoted " / " stays inside the string. "'abc''" counts as unterminated
  // because its last two quotes are one escaped quote.
  const TPripadKarty pripady[] = {
      {"DATE", "'2024-01-01'", TChybaKarty::Zadna, "DATE    = '2024-01-01'"},
      {" DATE ", "  '2024-01-01'  ", TChybaKarty::Zadna, "DATE    = '2024-01-01'"},
      {"EXPTIME", "30", TChybaKarty::Zadna, "EXPTIME =                   30"},
      {"EXPTIME", "30.5   / seconds", TChybaKarty::Zadna, "EXPTIME =                 30.5 / seconds"},
      {"X", "-1.5D+03", TChybaKarty::Zadna, "X       =             -1.5D+03"},
      {"X", ".5e3", TChybaKarty::Zadna, "X       =                 .5e3"},
      {"FLAG", "T", TChybaKarty::Zadna, "FLAG    =                    T"},
      {"Z", "(1.5, -2)", TChybaKarty::Zadna, "Z       =            (1.5, -2)"},
      {"UNDEF", "", TChybaKarty::Zadna, "UNDEF   ="},
      {"UNDEF", "/ no value", TChybaKarty::Zadna, "UNDEF   = / no value"},
      {"OBJECT", "M31", TChybaKarty::Zadna, "OBJECT  = 'M31     '"},
      {"OBJECT", "O'Brien", TChybaKarty::Zadna, "OBJECT  = 'O''Brien'"},
      {"OBJECT", "1e", TChybaKarty::Zadna, "OBJECT  = '1e      '"},
      {"OBJECT", "TRUE", TChybaKarty::Zadna, "OBJECT  = 'TRUE    '"},
      {"OBJECT", "M31 / not a comment", TChybaKarty::Zadna, "OBJECT  = 'M31 / not a comment'"},
      {"OBJECT", "'it''s' / a comment", TChybaKarty::Zadna, "OBJECT  = 'it''s' / a comment"},
      {"OBJECT", "'abc", TChybaKarty::NeukoncenyRetezec, ""},
      {"OBJECT", "'abc''", TChybaKarty::NeukoncenyRetezec, ""},
      {"OBJECT", "'abc' def", TChybaKarty::NeukoncenyRetezec, ""},
      {"OBJECT", s68, TChybaKarty::Zadna, "OBJECT  = '" + s68 + "'"},
      {"OBJECT", s69, TChybaKarty::DlouhaHodnota, ""},
      {"N", n70, TChybaKarty::Zadna, "N       = " + n70},
      {"N", n71, TChybaKarty::DlouhaHodnota, ""},
      {"OBJECT", "Přední", TChybaKarty::ZnakHodnoty, ""},
      {"OBJECT", "a\tb", TChybaKarty::ZnakHodnoty, ""},
      {"COMMENT", "free text = 5 / x", TChybaKarty::Zadna, "COMMENT free text = 5 / x"},
      {"HISTORY", c72, TChybaKarty::Zadna, "HISTORY " + c72},
      {"HISTORY", c73, TChybaKarty::DlouhaHodnota, ""},
      {"", "blank keyword", TChybaKarty::Zadna, "        blank keyword"},
      {"DATE-OBS", "1", TChybaKarty::Zadna, "DATE-OBS=                    1"},
      {"TOO_LONG1", "1", TChybaKarty::DlouhyKlic, ""},
      {"NAXIS12345", "1", TChybaKarty::DlouhyKlic, ""},
      {"END", "1", TChybaKarty::KlicEnd, ""},
      {"exptime", "1", TChybaKarty::ZnakKlice, ""},
      {"A B", "1", TChybaKarty::ZnakKlice, ""},
      {"A=B", "1", TChybaKarty::ZnakKlice, ""},
  };
  for (const TPripadKarty& p : pripady) {
    SCOPED_TRACE(std::string(p.klic) + " / " + p.hodnota);
    TKarta k;
    // Prefilling with '#' makes any byte SestavKartu leaves unwritten show up in the comparison
    // with the space-padded expected card.
    k.fill('#');
    // ASSERT stops the test at the first wrong result, because the card and message checks below
    // assume the right branch.
    ASSERT_EQ(SestavKartu(p.klic, p.hodnota, k), p.chyba);
    if (p.chyba != TChybaKarty::Zadna) {
      // For refused cards only the existence of a message is checked, not its wording.
      EXPECT_FALSE(TextChybyKarty(p.chyba, p.klic).empty());
      continue;
    }
    EXPECT_EQ(Text(k), Karta(p.karta));
    // CFITSIO finds the same value and no illegal character.
    char karta[81];
    std::memcpy(karta, k.data(), 80);
    // CFITSIO's record functions take NUL-terminated strings, so the 80 bytes are copied into an
    // 81-byte buffer.
    karta[80] = 0;
    int status = 0;
    fits_test_record(karta, &status);
    EXPECT_EQ(status, 0);
    // The COMMENT, HISTORY and blank-keyword cases hold free text after column 8 and no value
    // indicator, so fits_parse_value is applied only to the other keywords.
    if (!KomentarovyKlic(p.klic)) {
      char hodnota[FLEN_VALUE], komentar[FLEN_COMMENT];
      // CFITSIO routines return at once when status is already nonzero on entry, so it is reset
      // before each separate check.
      status = 0;
      fits_parse_value(karta, hodnota, komentar, &status);
      EXPECT_EQ(status, 0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Files

// The data unit of a 2D 16-bit image: a pattern of every byte value.
std::vector<uint8_t> Vzor(size_t bajtu) {
  std::vector<uint8_t> d(bajtu);
  // Because 7 is odd, i * 7 runs through all 256 byte values in every 256 positions; the i / 251
  // term shifts the pattern so it does not simply repeat every 256 bytes. For example, i = 251
  // gives 1758, stored as 222.
  for (size_t i = 0; i < bajtu; ++i) d[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return d;
}

// The data unit is 30 × 20 × 2 = 1200 bytes.
constexpr uint64_t W = 30, H = 20;

// A value right-justified to column 30 (the fixed format the mandatory keywords need).
std::string Pevny(std::string_view v) { return std::string(20 - v.size(), ' ') + std::string(v); }

// A valid image file with `karet` cards before END (SIMPLE .. NAXIS2, OBJECT, then COMMENT fill).
TFitsPisar Obraz16(uint64_t w, uint64_t h) {
  TFitsPisar p;
  // These five mandatory cards come first, so an OBJECT card added next is card six, index 5 in
  // Zaznamy, which the tests below edit.
  p.Karta("SIMPLE", Pevny("T")).Karta("BITPIX", Pevny("16")).Karta("NAXIS", Pevny("2"));
  p.Karta("NAXIS1", Pevny(std::to_string(w))).Karta("NAXIS2", Pevny(std::to_string(h)));
  return p;
}
TFitsPisar Soubor(size_t karet, std::string_view objekt = "'M31     '") {
  TFitsPisar p = Obraz16(W, H);
  // An empty objekt leaves out the OBJECT card entirely.
  if (!objekt.empty()) p.Karta("OBJECT", objekt);
  // karet must be at least the cards already added: Soubor(12) has 6 cards here and pads with 6
  // more.
  p.Vypln(karet - p.PocetKaret());
  p.Bajty(Vzor(W * H * 2));
  return p;
}

std::string Bajty(const std::string& cesta) { return CtiCelySoubor(cesta); }

// The file's header cards as CFITSIO reads them, its data bytes from CFITSIO's data start, and
// fitsverify's verdict.
struct TCteni {
  std::vector<std::string> Karty;
  std::string Data;
  // Stays -1 when CFITSIO cannot open the file, so the header-size check fails as well.
  long long ZacatekDat = -1;
};

TCteni CtiCfitsio(const std::string& cesta) {
  TCteni c;
  fitsfile* f = nullptr;
  int status = 0;
  // On failure the empty result is returned, and every comparison the caller makes with it fails
  // too.
  if (fits_open_file(&f, cesta.c_str(), READONLY, &status)) {
    ADD_FAILURE() << cesta << ": CFITSIO cannot open it (" << status << ")";
    return c;
  }
  int n = 0;
  // CFITSIO reports the number of existing keywords, END not counted, which matches the cards the
  // writer is expected to produce.
  fits_get_hdrspace(f, &n, nullptr, &status);
  for (int i = 1; i <= n; ++i) {
    char karta[FLEN_CARD];
    fits_read_record(f, i, karta, &status);
    c.Karty.push_back(FitsSurovaKarta(karta));
  }
  LONGLONG zacatek = 0, hlavicka = 0, konec = 0;
  // For the primary HDU the data start offset equals the header size in bytes, which OverZapsany
  // compares with the expected header size.
  fits_get_hduaddrll(f, &hlavicka, &zacatek, &konec, &status);
  fits_close_file(f, &status);
  // Since CFITSIO skips calls after an error, this one check after close covers the reads above.
  EXPECT_EQ(status, 0) << cesta;
  c.ZacatekDat = zacatek;
  const std::string b = Bajty(cesta);
  // A data start past the end of the file leaves Data empty, which then fails the data comparison.
  if (static_cast<size_t>(zacatek) <= b.size()) c.Data = b.substr(static_cast<size_t>(zacatek));
  return c;
}

void OverFitsverify(const std::string& cesta) {
  // -q and -e make fitsverify quiet and limit it to errors; stderr is merged so the failure
  // message shows the whole report.
  const std::string prikaz = "fitsverify -q -e '" + cesta + "' 2>&1";
  FILE* p = popen(prikaz.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string vystup;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) vystup += buf;
  // pclose returns the shell's wait status; the check requires a normal exit with status 0.
  const int stav = pclose(p);
  EXPECT_TRUE(WIFEXITED(stav) && WEXITSTATUS(stav) == 0) << cesta << ":\n" << vystup;
}

// The cards the writer should produce: the source's cards after the edit, in order.
std::vector<std::string> OcekavaneKarty(const TEditovanySoubor& s) {
  std::vector<std::string> k;
  for (const TZaznamHodnot& z : s.Zaznamy) {
    // Deleted records produce no card.
    if (z.Smazat) continue;
    if (!z.Zmeneny()) {
      // Unchanged records are expected back byte for byte as read, not rebuilt.
      k.push_back(Text(z.Karta));
      continue;
    }
    TKarta t;
    // Changed records are expected in the form SestavKartu builds from Klic and Hodnota.
    EXPECT_EQ(SestavKartu(z.Klic, z.Hodnota, t), TChybaKarty::Zadna);
    k.push_back(Text(t));
  }
  return k;
}

// The written file holds exactly `karty`, its header is `velikostHlavicky` bytes, its data are
// the source's, and fitsverify finds no error.
void OverZapsany(const std::string& cesta, const std::vector<std::string>& karty, size_t velikostHlavicky,
                 const std::string& data) {
  SCOPED_TRACE(cesta);
  const TCteni c = CtiCfitsio(cesta);
  EXPECT_EQ(c.Karty, karty);
  EXPECT_EQ(c.ZacatekDat, static_cast<long long>(velikostHlavicky));
  EXPECT_TRUE(c.Data == data) << "data differ";
  OverFitsverify(cesta);
}

// Runs `zmena` on the file and puts its modification time back.
void BezZmenyCasu(const std::string& cesta, const std::function<void()>& zmena) {
  struct stat st {};
  ASSERT_EQ(stat(cesta.c_str(), &st), 0);
  zmena();
  // The first entry leaves the access time alone; the second restores the saved modification time
  // to the nanosecond, so only the file's bytes can reveal the change.
  const timespec casy[2] = {{0, UTIME_OMIT}, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, cesta.c_str(), casy, 0), 0);
}

// The source's data start right after its own header.
std::string DataZdroje(const std::string& bajty, size_t hlavicka) { return bajty.substr(hlavicka); }

struct TPripadVelikosti {
  size_t karet;
  bool smazatJednu;
  // Headers grow in 2880-byte blocks of 36 cards, END included: cards + 1 rounded up to a multiple
  // of 36, times 80.
  size_t hlavicka;  // bytes of the new header
};

TEST(ZapisHlavicky, HeaderSizesFollowTheCardCountAndTheDataMoveWithIt) {
  // Each case traced: 35 + END = 36 cards, one block; 36 + END = 37, two blocks; 36 − 1 + END =
  // 36, one block; 37 + END = 38, two blocks; 72 − 1 + END = 72, exactly two blocks.
  const TPripadVelikosti pripady[] = {
      {35, false, 2880},  // 35 + END fill one block exactly
      {36, false, 5760},  // END starts a second block
      {36, true, 2880},   // one deleted: back to one block, the data move up
      {37, false, 5760},
      {72, true, 2880 * 2},
  };
  // Each case runs once overwriting the source and once writing a copy.
  for (bool kopie : {false, true}) {
    for (const TPripadVelikosti& p : pripady) {
      SCOPED_TRACE((kopie ? "copies, " : "overwrite, ") + std::to_string(p.karet) + (p.smazatJednu ? " - 1" : ""));
      TDocasnaSlozka d;
      const TFitsPisar zdroj = Soubor(p.karet);
      ASSERT_TRUE(zdroj.Zapis(d / "a.fits"));
      const std::string puvodni = Bajty(d / "a.fits");
      TEditovanySoubor s;
      ASSERT_TRUE(NactiHlavicku(d / "a.fits", s));
      ASSERT_EQ(s.PocetZaznamu(), p.karet);
      if (p.smazatJednu) {
        s.Zaznamy.back().Smazat = true;
      } else {
        // Index 5 is the OBJECT card, and "M33" is written as 'M33     '.
        s.Zaznamy[5].Hodnota = "M33";  // OBJECT
      }
      // Computed before saving, because a successful save leaves the records unchanged again.
      const std::vector<std::string> karty = OcekavaneKarty(s);

      TCilUkladani cil;
      cil.Kopie = kopie;
      // Pripona is used only when Kopie is set; a.fits then becomes a_kopie.fits.
      cil.Pripona = "kopie";
      cil.Adresar = d.Cesta() + "/";
      const TVysledekUkladani v = UlozZmenySouboru(d.Cesta() + "/", {{"a.fits", &s}}, cil);
      ASSERT_TRUE(v.Uplne()) << PopisUkladani(v);
      ASSERT_EQ(v.Zapsane, std::vector<std::string>{"a.fits"});
      const std::string cesta = kopie ? d / "a_kopie.fits" : d / "a.fits";
      // The data are compared with the source's bytes after the source header, so they must have
      // moved when the header size changed.
      OverZapsany(cesta, karty, p.hlavicka, DataZdroje(puvodni, zdroj.VelikostHlavicky()));
      if (kopie) {
        EXPECT_EQ(Bajty(d / "a.fits"), puvodni);
      }
      // The cards are those on disk now: nothing is left to save.
      EXPECT_FALSE(s.Zmeneny());
      // Only the target, plus the source when copying, may remain in the folder.
      EXPECT_EQ(d.Soubory().size(), kopie ? 2u : 1u) << "no temporary file left";
    }
  }
}

TEST(ZapisHlavicky, BatchEditOfThreeFilesIntoCopiesInANewFolder) {
  TDocasnaSlozka d;
  const std::string jmena[] = {"a.fits", "b.fits", "c.fits"};
  ASSERT_TRUE(Soubor(12).Zapis(d / jmena[0]));
  ASSERT_TRUE(Soubor(40, "'NGC 7000'").Zapis(d / jmena[1]));
  // Without OBJECT this file has 11 cards.
  ASSERT_TRUE(Soubor(12, "").Zapis(d / jmena[2]));  // no OBJECT card
  std::string puvodni[3];
  TEditovanySoubor s[3];
  std::vector<TUkladanySoubor> seznam;
  for (int i = 0; i < 3; ++i) {
    puvodni[i] = Bajty(d / jmena[i]);
    ASSERT_TRUE(NactiHlavicku(d / jmena[i], s[i]));
    // NastavHodnotu succeeds for all three files, including the one that lacks the keyword.
    EXPECT_TRUE(s[i].NastavHodnotu("OBJECT", "M31"));
    s[i].PridejKartu("TELESCOP", "'X'");
    seznam.push_back({jmena[i], &s[i]});
  }
  // In the third file OBJECT was appended, so it sits just before the TELESCOP card added after
  // it.
  EXPECT_EQ(s[2].Zaznamy[s[2].PocetZaznamu() - 2].Klic, "OBJECT");  // added where it was missing
  EXPECT_FALSE(s[2].Zaznamy[s[2].PocetZaznamu() - 2].ZeSouboru);
  std::vector<std::string> karty[3];
  for (int i = 0; i < 3; ++i) karty[i] = OcekavaneKarty(s[i]);

  TCilUkladani cil;
  cil.Kopie = true;
  // The prefix is trimmed and joined with an underscore, giving new_a.fits and so on.
  cil.Predpona = " new ";
  cil.Adresar = d / "out/deeper/still";
  std::string chyba;
  // None of the three nested folders exist yet, so all are created before saving.
  ASSERT_TRUE(VytvorSlozku(cil.Adresar, chyba)) << chyba;
  size_t posledni = 0;
  // The callback receives a count; its last value must be 3, one for each file.
  const TVysledekUkladani v = UlozZmenySouboru(d.Cesta() + "/", seznam, cil, [&](size_t n) { posledni = n; });
  ASSERT_TRUE(v.Uplne()) << PopisUkladani(v);
  EXPECT_EQ(posledni, 3u);
  for (int i = 0; i < 3; ++i) {
    const std::string kopie = cil.Adresar + "/new_" + jmena[i];
    // a and c end with 13 cards (one block); b goes from 40 to 42 (two blocks), and its source
    // header was two blocks as well.
    OverZapsany(kopie, karty[i], karty[i].size() < 36 ? 2880 : 5760,
                DataZdroje(puvodni[i], i == 1 ? 5760 : 2880));
    EXPECT_EQ(Bajty(d / jmena[i]), puvodni[i]);
    // The value as CFITSIO reads it.
    fitsfile* f = nullptr;
    int status = 0;
    char objekt[FLEN_VALUE] = {};
    fits_open_file(&f, kopie.c_str(), READONLY, &status);
    // Reading as TSTRING removes the quotes and trailing blanks, so the padded 'M31     ' reads
    // back as M31.
    fits_read_key(f, TSTRING, "OBJECT", objekt, nullptr, &status);
    fits_close_file(f, &status);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(objekt, "M31");
  }
}

TEST(ZapisHlavicky, TargetNamesAndFolders) {
  struct TPripad {
    bool kopie;
    const char *predpona, *pripona, *adresar, *jmeno, *cesta;
  };
  // The expected paths show the rules: the suffix goes before the last extension, or at the end
  // when there is none; blank affixes give the original name; a missing slash after the folder is
  // added; without Kopie the affixes are ignored but the folder still applies.
  const TPripad pripady[] = {
      {true, " new ", "", "/d/", "M31.fits", "/d/new_M31.fits"},
      {true, "", "kopie", "/d/", "M31.fits", "/d/M31_kopie.fits"},
      {true, "", "kopie", "/d", "a.b.fits", "/d/a.b_kopie.fits"},
      {true, "p", "s", "/d/", "bez_pripony", "/d/p_bez_pripony_s"},
      {true, "  ", "  ", "/d/", "x.fit", "/d/x.fit"},
      {false, "p", "s", "/jinam/", "x.fit", "/jinam/x.fit"},
  };
  for (const TPripad& p : pripady) {
    TCilUkladani c;
    c.Kopie = p.kopie;
    c.Predpona = p.predpona;
    c.Pripona = p.pripona;
    c.Adresar = p.adresar;
    EXPECT_EQ(CilovaCesta(c, p.jmeno), p.cesta) << p.jmeno;
  }
}

// Every refused or failed save: the reason, the source byte-identical, nothing else written.
TEST(ZapisHlavicky, RefusedTargetsAndChangedSourcesWriteNothing) {
  struct TPripad {
    const char* nazev;
    std::function<void(const TDocasnaSlozka&, TCilUkladani&)> priprav;
    TDuvodUkladani duvod;
  };
  const TPripad pripady[] = {
      {"copy onto its own source", [](const TDocasnaSlozka&, TCilUkladani& c) { c.Kopie = true; },
       TDuvodUkladani::CilJeZdroj},
      {"copy onto another listed file", [](const TDocasnaSlozka&, TCilUkladani& c) {
         c.Kopie = true;
         // "b" + "_" + "a.fits" gives b_a.fits, the second file in the save list.
         c.Predpona = "b";  // a.fits -> b_a.fits, which is listed
       },
       TDuvodUkladani::CilJeVSeznamu},
      {"copy onto a file outside the list", [](const TDocasnaSlozka& d, TCilUkladani& c) {
         c.Kopie = true;
         c.Pripona = "k";
         ZapisCelySoubor(d / "a_k.fits", "someone's file");
       },
       TDuvodUkladani::CilExistuje},
      {"the same name in another folder", [](const TDocasnaSlozka& d, TCilUkladani& c) {
         // Without Kopie the name stays a.fits, and that name already exists in the other folder.
         ASSERT_EQ(mkdir((d / "jinam").c_str(), 0755), 0);
         ZapisCelySoubor(d / "jinam/a.fits", "someone's file");
         c.Adresar = d / "jinam";
       },
       TDuvodUkladani::CilExistuje},
      {"source deleted", [](const TDocasnaSlozka& d, TCilUkladani&) { ASSERT_EQ(unlink((d / "a.fits").c_str()), 0); },
       TDuvodUkladani::Chybi},
      {"source replaced by another program", [](const TDocasnaSlozka& d, TCilUkladani&) {
         ASSERT_TRUE(Soubor(12, "'OTHER   '").Zapis(d / "novy"));
         // rename replaces the source with a different file that has a different OBJECT value.
         ASSERT_EQ(rename((d / "novy").c_str(), (d / "a.fits").c_str()), 0);
       },
       TDuvodUkladani::ZmenenNaDisku},
      // Rewritten in place by a program that keeps the size and the time stamp: the header
      // bytes tell.
      {"source rewritten in place", [](const TDocasnaSlozka& d, TCilUkladani&) {
         BezZmenyCasu(d / "a.fits", [&] {
           const int fd = open((d / "a.fits").c_str(), O_WRONLY);
           ASSERT_GE(fd, 0);
           // Offset 5 × 80 + 10 = 410 is column 11 of card six, OBJECT; ten bytes replace the
           // quoted value with one of the same length.
           ASSERT_EQ(pwrite(fd, "'M42     '", 10, 5 * 80 + 10), 10);
           close(fd);
         });
       },
       TDuvodUkladani::ZmenenNaDisku},
      {"END gone from the source", [](const TDocasnaSlozka& d, TCilUkladani&) {
         BezZmenyCasu(d / "a.fits", [&] { ASSERT_TRUE(Soubor(12).BezEnd().Zapis(d / "a.fits")); });
       },
       TDuvodUkladani::BezEnd},
  };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    TDocasnaSlozka d;
    ASSERT_TRUE(Soubor(12).Zapis(d / "a.fits"));
    // b_a.fits is both a listed file and the name the "b" prefix produces for a copy of a.fits.
    ASSERT_TRUE(Soubor(12).Zapis(d / "b_a.fits"));
    TEditovanySoubor a, b;
    ASSERT_TRUE(NactiHlavicku(d / "a.fits", a));
    ASSERT_TRUE(NactiHlavicku(d / "b_a.fits", b));
    // Only a is edited, so b is neither written nor skipped and Preskocene holds one entry.
    a.Zaznamy[5].Hodnota = "M33";
    TCilUkladani cil;
    cil.Adresar = d.Cesta();
    p.priprav(d, cil);
    const std::vector<std::string> pred = d.Soubory();
    std::vector<std::string> obsah;
    // "/" marks entries that are not regular files, such as the jinam folder, so they are still
    // compared by name.
    auto bajty = [&](const std::string& j) { return std::filesystem::is_regular_file(d / j) ? Bajty(d / j) : "/"; };
    for (const std::string& j : pred) obsah.push_back(bajty(j));

    const TVysledekUkladani v = UlozZmenySouboru(d.Cesta() + "/", {{"a.fits", &a}, {"b_a.fits", &b}}, cil);
    EXPECT_TRUE(v.Zapsane.empty());
    ASSERT_EQ(v.Preskocene.size(), 1u);
    EXPECT_EQ(v.Preskocene[0].first, "a.fits");
    EXPECT_EQ(v.Preskocene[0].second.Duvod, p.duvod);
    EXPECT_NE(PopisUkladani(v).find("a.fits"), std::string::npos);
    // A refused save keeps the edit so it can be saved again later.
    EXPECT_TRUE(a.Zmeneny()) << "the edit is kept for another try";
    EXPECT_EQ(d.Soubory(), pred);
    for (size_t i = 0; i < pred.size(); ++i) EXPECT_EQ(bajty(pred[i]), obsah[i]) << pred[i];
  }
}

TEST(ZapisHlavicky, AFailedWriteStopsTheSaveAndLeavesEveryFileAsItWas) {
  struct TPripad {
    const char* nazev;
    bool kopie;
    bool slozkaJenProCteni;
    // Limits in these cases are 4096 bytes per file.
    rlim_t limit;  // file-size limit in the child (0: none)
  };
  const TPripad pripady[] = {
      {"overwrite in a read-only folder", false, true, 0},
      {"copies into a read-only folder", true, true, 0},
      {"overwrite on a full disk", false, false, 4096},
      {"copies on a full disk", true, false, 4096},
  };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    TDocasnaSlozka d;
    const std::string slozka = d / "s";
    ASSERT_EQ(mkdir(slozka.c_str(), 0755), 0);
    const std::string jmena[] = {"a.fits", "b.fits"};
    std::string puvodni[2];
    TEditovanySoubor s[2];
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(Soubor(12).Zapis(slozka + "/" + jmena[i]));
      puvodni[i] = Bajty(slozka + "/" + jmena[i]);
      ASSERT_TRUE(NactiHlavicku(slozka + "/" + jmena[i], s[i]));
      s[i].Zaznamy[5].Hodnota = "M33";
    }
    TCilUkladani cil;
    cil.Kopie = p.kopie;
    cil.Pripona = "k";
    cil.Adresar = slozka;
    if (p.slozkaJenProCteni) {
      // Removing write permission from the folder makes both overwriting and copying fail at the
      // first file.
      ASSERT_EQ(chmod(slozka.c_str(), 0555), 0);
    }
    EXPECT_TRUE(VDetskemProcesu([&] {
      if (p.limit) {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit r{p.limit, p.limit};
        // If the limit cannot be set, returning false fails the case instead of letting it pass
        // without a limit.
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) return false;
      }
      const TVysledekUkladani v = UlozZmenySouboru(slozka + "/", {{jmena[0], &s[0]}, {jmena[1], &s[1]}}, cil);
      const std::string popis = PopisUkladani(v);
      // Stopped at the first file, with its name and the system's reason.
      return v.Zapsane.empty() && v.ChybnySoubor == "a.fits" && v.Chyba.Duvod == TDuvodUkladani::ChybaZapisu &&
             !v.Chyba.Detail.empty() && popis.find("a.fits") != std::string::npos;
    }));
    // Write permission is restored so the folder can be checked here and removed afterwards.
    chmod(slozka.c_str(), 0755);
    // Only a.fits and b.fits: no temporary file and no a_k.fits copy.
    EXPECT_EQ(ObsahSlozky(slozka).size(), 2u) << "no temporary file left";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Bajty(slozka + "/" + jmena[i]), puvodni[i]);
  }
}

TEST(ZapisHlavicky, KeepsPermissionsAndWritesThroughASymbolicLink) {
  TDocasnaSlozka d;
  ASSERT_TRUE(Soubor(12).Zapis(d / "a.fits"));
  ASSERT_EQ(chmod((d / "a.fits").c_str(), 0640), 0);
  // A relative link in the same folder; the save goes through its name.
  ASSERT_EQ(symlink("a.fits", (d / "odkaz.fits").c_str()), 0);
  TEditovanySoubor s;
  ASSERT_TRUE(NactiHlavicku(d / "odkaz.fits", s));
  s.Zaznamy[5].Hodnota = "M33";
  TCilUkladani cil;
  cil.Adresar = d.Cesta();
  ASSERT_TRUE(UlozZmenySouboru(d.Cesta() + "/", {{"odkaz.fits", &s}}, cil).Uplne());
  struct stat st {};
  ASSERT_EQ(lstat((d / "odkaz.fits").c_str(), &st), 0);
  // The link must still be a link, not replaced by a regular file.
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat((d / "a.fits").c_str(), &st), 0);
  // The target keeps its 0640 mode after being rewritten.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_NE(Bajty(d / "a.fits").find("'M33     '"), std::string::npos);
}

// A save killed at any moment leaves the file as it was or as the complete new version.
TEST(ZapisHlavicky, AProcessKilledWhileSavingLeavesNoHalfFile) {
  TDocasnaSlozka d;
  const TFitsPisar zdroj = [] {
    TFitsPisar p = Obraz16(2048, 2048);
    p.Karta("OBJECT", "'A       '");
    // 2048 × 2048 × 2 = 8,388,608 data bytes make each save long enough for a kill to land inside
    // it.
    p.Bajty(Vzor(2048 * 2048 * 2));
    return p;
  }();
  ASSERT_TRUE(zdroj.Zapis(d / "a.fits"));
  const std::string stavA = Bajty(d / "a.fits");
  std::string stavB = stavA;
  const size_t kde = stavB.find("'A       '");
  // Both values are 10 bytes long, so stavA and stavB have the same size and differ only here.
  stavB.replace(kde, 10, "'B       '");

  // Six kills, at 0, 7, 14, 21, 28 and 35 ms after the first save finishes.
  for (int pokus = 0; pokus < 6; ++pokus) {
    int trubka[2];
    ASSERT_EQ(pipe(trubka), 0);
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      close(trubka[0]);
      TEditovanySoubor s;
      // The child saves in an endless loop, ending only when killed or through _exit codes 2 to 4
      // on failure.
      for (int i = 0;; ++i) {
        if (!NactiHlavicku(d / "a.fits", s)) _exit(2);
        // Hodnota read from the file is the quoted card value; writing bare "B" or "A" produces 'B
        // ' or 'A       ', so the file alternates between stavB and stavA.
        s.Zaznamy[5].Hodnota = s.Zaznamy[5].Hodnota == "'A       '" ? "B" : "A";
        TCilUkladani cil;
        cil.Adresar = d.Cesta();
        if (!UlozZmenySouboru(d.Cesta() + "/", {{"a.fits", &s}}, cil).Uplne()) _exit(3);
        // The parent is signalled only once, after the first complete save.
        if (i == 0 && write(trubka[1], "x", 1) != 1) _exit(4);
      }
    }
    close(trubka[1]);
    char c;
    // Blocks until that first save is done.
    ASSERT_EQ(read(trubka[0], &c, 1), 1);  // the first save is done; the next ones run
    usleep(static_cast<useconds_t>(pokus * 7000));
    kill(pid, SIGKILL);
    int stav = 0;
    waitpid(pid, &stav, 0);
    close(trubka[0]);
    // A child that died through _exit instead of the kill means a save failed.
    EXPECT_TRUE(WIFSIGNALED(stav)) << "the child stopped by itself: " << stav;
    const std::string ted = Bajty(d / "a.fits");
    EXPECT_TRUE(ted == stavA || ted == stavB) << "a half file after kill " << pokus;
    // Killed saves may leave only entries whose names start with '.', beside a.fits.
    for (const std::string& j : d.Soubory()) EXPECT_TRUE(j == "a.fits" || j[0] == '.') << j;
  }
  // The next save removes what the killed saves left beside the file.
  TEditovanySoubor s;
  ASSERT_TRUE(NactiHlavicku(d / "a.fits", s));
  s.Zaznamy[5].Hodnota = "C";
  TCilUkladani cil;
  cil.Adresar = d.Cesta();
  ASSERT_TRUE(UlozZmenySouboru(d.Cesta() + "/", {{"a.fits", &s}}, cil).Uplne());
  // After a normal save, a.fits is the only entry left.
  EXPECT_EQ(d.Soubory(), std::vector<std::string>{"a.fits"});
}

}  // namespace

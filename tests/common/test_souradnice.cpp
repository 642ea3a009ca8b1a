/*
 * Tests saving the coordinates of a point. RadekSouradnic formats one line: the name, a tab, x, a
 * tab, y, each number with one decimal and a '.' point. UlozSouradniceDoSouboru appends that line
 * to a file in Sdileny().SoucasnyAdresar whose name depends on the language in force, and shows
 * any failure through an IMessageBox. TZadnaOkna lets NastavJazykHl run without windows, and
 * TZaznamZprav records each message. The fixture recreates the shared state for each test and sets
 * Czech again at the end, because Jazyk changes the language for every later test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "common/definice.h"
#include "common/jazyk.h"
#include "common/pomocne_fce.h"
#include "common/rozhrani.h"
#include "support/pomocne_soubory.h"

namespace {

struct TZadnaOkna : IJazykOken {
  void NastavTitulekAplikace(std::string_view) override {}
  void NastavText(std::string_view, std::string_view, TDruhTextu, std::string_view) override {}
  void NastavTextPanelu(int, std::string_view) override {}
  void AktualizujTextPanelu(int, std::string_view) override {}
};

struct TZaznamZprav : IMessageBox {
  std::vector<std::pair<std::string, std::string>> zpravy;  // text, title
  // Records the text and title and always answers 1, whatever the buttons.
  int32_t Zobraz(const std::string& text, const std::string& titulek, TTlacitka) override {
    zpravy.emplace_back(text, titulek);
    return 1;
  }
};

// Sets both KonfJazyk and the language texts; the name of the coordinates file follows this
// choice.
void Jazyk(TJazyk j) {
  TZadnaOkna okna;
  KonfJazyk = j;
  NastavJazykHl(j, okna);
}

class Coordinates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops any shared state left by an earlier test before building a new one.
    ZrusSdilenyStav();
    VytvorSdilenyStav();
    // Saves go into this test's temporary folder.
    Sdileny().SoucasnyAdresar = slozka_.Cesta() + "/";
  }
  void TearDown() override { Jazyk(jzCestina); }
  TDocasnaSlozka slozka_;
};

TEST(CoordinatesLine, OneDecimalLocaleFreeAndNoControlCharacters) {
  struct Pripad {
    const char* jmeno;
    float x, y;
    const char* radek;
  };
  // Rounding to one decimal: 1023.96 gives 1024.0 and 12.26 gives 12.3. A tab, CR, LF or DEL in
  // the name each become one blank, so every point stays on one line with exactly two tabs.
  const Pripad pripady[] = {
      {"M31.fits", 1023.96f, 5, "M31.fits\t1024.0\t5.0\n"},
      {"a.fit", 12.26f, 7, "a.fit\t12.3\t7.0\n"},
      {"a.fit", -0.5f, 4000.5f, "a.fit\t-0.5\t4000.5\n"},
      {"snímek č. 1.fit", 0, 0.25f, "snímek č. 1.fit\t0.0\t0.2\n"},  // 0.25 halves to even, as printf does
      {"a\tb\rc\nd\x7f.fit", 1, 2, "a b c d .fit\t1.0\t2.0\n"},
  };
  for (const Pripad& p : pripady) EXPECT_EQ(RadekSouradnic(p.jmeno, p.x, p.y), p.radek) << p.jmeno;
}

TEST_F(Coordinates, AppendedToTheFileOfTheLanguageInForce) {
  Jazyk(jzCestina);
  TZaznamZprav zpravy;
  // Each save appends; nothing is shown, and the second line follows the first.
  EXPECT_EQ(UlozSouradniceDoSouboru("a.fits", 1023.96f, 5, &zpravy), TChybaSouradnic::Zadna);
  EXPECT_EQ(UlozSouradniceDoSouboru("b.fits", 10.5f, 20, &zpravy), TChybaSouradnic::Zadna);
  EXPECT_EQ(CtiCelySoubor(slozka_ / "souradnice.txt"), "a.fits\t1024.0\t5.0\nb.fits\t10.5\t20.0\n");
  // After switching to English, saves go to a different file and the Czech file is left as it was.
  Jazyk(jzAnglictina);
  EXPECT_EQ(UlozSouradniceDoSouboru("c.fits", 1, 2, &zpravy), TChybaSouradnic::Zadna);
  EXPECT_EQ(CtiCelySoubor(slozka_ / "coordinates.txt"), "c.fits\t1.0\t2.0\n");
  EXPECT_EQ(CtiCelySoubor(slozka_ / "souradnice.txt"), "a.fits\t1024.0\t5.0\nb.fits\t10.5\t20.0\n");
  EXPECT_TRUE(zpravy.zpravy.empty());
  // Text the user wrote into the file stays; nothing is truncated.
  ZapisCelySoubor(slozka_ / "coordinates.txt", "# mine");
  EXPECT_EQ(UlozSouradniceDoSouboru("d.fits", 3, 4, &zpravy), TChybaSouradnic::Zadna);
  // No newline is added before the new line, so the user's text and the line meet directly.
  EXPECT_EQ(CtiCelySoubor(slozka_ / "coordinates.txt"), "# mine" "d.fits\t3.0\t4.0\n");
}

TEST_F(Coordinates, FailuresAreShownAndChangeNothing) {
  struct Pripad {
    const char* popis;
    TJazyk jazyk;
    std::function<void(const std::string& slozka, const std::string& soubor)> priprav;
    TChybaSouradnic chyba;
    const char* text;
    const char* titulek;
  };
  // Each case breaks the folder or the target name in one way. A read-only folder cannot create
  // the file. A read-only file, a folder or a FIFO of that name cannot be opened. Each case shows
  // exactly one message, in the language in force.
  const Pripad pripady[] = {
      {"read-only folder", jzCestina, [](auto& s, auto&) { chmod(s.c_str(), 0555); }, TChybaSouradnic::NelzeVytvorit,
       "Nelze vytvořit soubor", "Chyba"},
      {"read-only folder", jzAnglictina, [](auto& s, auto&) { chmod(s.c_str(), 0555); },
       TChybaSouradnic::NelzeVytvorit, "Can not create file", "Error"},
      {"read-only file", jzCestina,
       [](auto&, auto& f) {
         ZapisCelySoubor(f, "old\n");
         chmod(f.c_str(), 0444);
       },
       TChybaSouradnic::NelzeOtevrit, "Nelze otevřít stávající soubor", "Chyba"},
      {"a folder of that name", jzCestina, [](auto&, auto& f) { mkdir(f.c_str(), 0755); },
       TChybaSouradnic::NelzeOtevrit, "Nelze otevřít stávající soubor", "Chyba"},
      // A FIFO would block an ordinary open until a reader comes.
      {"a FIFO of that name", jzCestina, [](auto&, auto& f) { mkfifo(f.c_str(), 0644); },
       TChybaSouradnic::NelzeOtevrit, "Nelze otevřít stávající soubor", "Chyba"},
  };
  for (const Pripad& p : pripady) {
    // A separate folder for each case, because chmod and mkfifo would get in the way of later
    // cases.
    TDocasnaSlozka slozka;
    Sdileny().SoucasnyAdresar = slozka.Cesta() + "/";
    Jazyk(p.jazyk);
    const std::string soubor = slozka / (p.jazyk == jzCestina ? "souradnice.txt" : "coordinates.txt");
    p.priprav(slozka.Cesta(), soubor);
    // The listing is taken before the save so that the check below catches any file it created.
    const std::vector<std::string> pred = ObsahSlozky(slozka.Cesta());
    // lstat does not follow a link and S_ISREG leaves out the folder and the FIFO, so only a
    // regular file is read.
    auto obsah = [&] {  // of a regular file only (reading a FIFO would block)
      struct stat st {};
      return lstat(soubor.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? CtiCelySoubor(soubor) : std::string();
    };
    const std::string predtim = obsah();
    // Without the administrator's right to ignore permissions.
    EXPECT_TRUE(VDetskemProcesu([&] {
      TZaznamZprav zpravy;
      // Exactly one message with the expected text and title must have been shown.
      return UlozSouradniceDoSouboru("a.fits", 1, 2, &zpravy) == p.chyba && zpravy.zpravy.size() == 1 &&
             zpravy.zpravy[0].first == p.text && zpravy.zpravy[0].second == p.titulek;
    })) << p.popis;
    // The failed save left no new entry in the folder.
    EXPECT_EQ(ObsahSlozky(slozka.Cesta()), pred) << p.popis;
    // The contents of an existing file are unchanged.
    EXPECT_EQ(obsah(), predtim) << p.popis;
  }

  // A write that fails (the file size limit reached): error 3.
  Sdileny().SoucasnyAdresar = slozka_.Cesta() + "/";
  Jazyk(jzCestina);
  // The file already holds 100 bytes, so under the limit set below no further byte can be written.
  ZapisCelySoubor(slozka_ / "souradnice.txt", std::string(100, 'x'));
  EXPECT_TRUE(VDetskemProcesu([&] {
    // Ignoring SIGXFSZ makes a write past the limit fail with an error, where the signal would
    // otherwise end the process.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit r{100, 100};
    TZaznamZprav zpravy;
    // With the limit in place, the save must fail at the write step and show "Nelze zapsat do
    // souboru".
    return setrlimit(RLIMIT_FSIZE, &r) == 0 &&
           UlozSouradniceDoSouboru("a.fits", 1, 2, &zpravy) == TChybaSouradnic::NelzeZapsat &&
           zpravy.zpravy.size() == 1 && zpravy.zpravy[0].first == "Nelze zapsat do souboru";
  }));
  // Outside the limited process, the file still holds exactly the 100 bytes it had before.
  EXPECT_EQ(CtiCelySoubor(slozka_ / "souradnice.txt"), std::string(100, 'x'));
}

}  // namespace

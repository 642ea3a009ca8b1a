/*
 * Tests the settings layer. It reads an INI text into a TNastaveni, replacing bad or out-of-range
 * values with defaults, and writes the settings back into an existing file while keeping whatever
 * else that file holds. It also checks that saving fails with a reason and leaves the old file
 * untouched, that the settings path is found from HOME, XDG_CONFIG_HOME and the account's home,
 * that panel widths convert between stored units and pixels, and that a stored window is placed on
 * a screen rectangle. Tests that read through a path take the first-start language from LANG, so
 * they set LANG first.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "common/nastaveni.h"
#include "support/pomocne_soubory.h"

namespace {

// Reads settings from in-memory text, with the LANG value passed in rather than taken from the
// environment. The default "en_US.UTF-8" makes English the first-start language unless a case asks
// otherwise.
TNastaveni Z(const std::string& text, const char* lang = "en_US.UTF-8") {
  TIniSoubor ini;
  ini.NastavText(text);
  return NactiNastaveni(ini, lang);
}

// Field-by-field equality, so a failure names the field.
void OcekavejStejne(const TNastaveni& a, const TNastaveni& b) {
// Streams the field's name into the failure message. A field added to TNastaveni needs an entry
// here, or the round-trip checks below will not cover it.
#define K(pole) EXPECT_EQ(a.pole, b.pole) << #pole
  K(Shora); K(Zleva); K(Sirka); K(Vyska); K(Maximalizovano); K(Jazyk); K(SirkaPanelu);
  K(VlastniLimit); K(Limit1Max); K(Limit1Pozice); K(Limit2Pozice); K(Gamma); K(GammaKorekce);
  K(Pamatovat); K(ProMinimum); K(ProMaximum); K(Skalovat); K(Inverzne); K(UkazInformace);
  K(SirkaInformaci); K(Razeni); K(Vzestupne); K(KvalitaKom); K(Interpolace); K(MetodaPrekresleni);
  K(Zobrazeni); K(ExifRotace); K(BarevneSchema); K(B1); K(B2); K(B3); K(B4); K(Bayer);
#undef K
}

}  // namespace

// The defaults of a default-constructed TNastaveni are the reference. Empty text, and sections
// that hold only a comment, must give exactly them.
TEST(Nastaveni, AnEmptyOrMissingFileGivesTheDefaults) {
  TNastaveni v;
  EXPECT_EQ(v.Shora, 100);
  EXPECT_EQ(v.Sirka, 1000);
  EXPECT_EQ(v.Vyska, 650);
  EXPECT_EQ(v.SirkaPanelu, 275);
  EXPECT_EQ(v.Limit1Max, 65535);
  EXPECT_EQ(v.Gamma, 2.2);
  EXPECT_EQ(v.Pamatovat, TPolitikaLimitu::Pamatovat);
  EXPECT_EQ(v.ProMaximum, 99);
  EXPECT_EQ(v.SirkaInformaci, 270);
  EXPECT_EQ(v.KvalitaKom, 4);
  EXPECT_EQ(v.Interpolace, TInterpolace::PoKliknuti);
  EXPECT_EQ(v.MetodaPrekresleni, TMetodaPrekresleni::Prumerovani);
  EXPECT_EQ(v.B4, 41160u);
  OcekavejStejne(Z(""), v);
  OcekavejStejne(Z("[okno]\n[nastaveni]\n; nothing\n"), v);

  TDocasnaSlozka d;
  std::string chyba;
  // The path overload takes the first-start language from LANG. "C" gives English, which matches
  // the default-constructed Jazyk.
  setenv("LANG", "C", 1);
  // A file that does not exist is not an error: the reason stays empty.
  OcekavejStejne(NactiNastaveni(d / "chybi.ini", &chyba), v);
  EXPECT_EQ(chyba, "");
  // An unreadable file: the defaults, with the reason.
  ASSERT_EQ(mkdir((d / "slozka.ini").c_str(), 0755), 0);
  OcekavejStejne(NactiNastaveni(d / "slozka.ini", &chyba), v);
  EXPECT_NE(chyba, "");
}

TEST(Nastaveni, FirstStartLanguageFollowsLang) {
  // The table fixes the mapping case by case: "cs_CZ.UTF-8", "cs_cz" and "CZ" are Czech, while
  // "cs" alone, "C", empty and unset (nullptr) are English.
  const std::pair<const char*, TJazyk> pripady[] = {
      {"cs_CZ.UTF-8", jzCestina}, {"cs_cz", jzCestina}, {"CZ", jzCestina}, {"en_US.UTF-8", jzAnglictina},
      {"C", jzAnglictina},        {"", jzAnglictina},   {nullptr, jzAnglictina}, {"cs", jzAnglictina},
  };
  for (const auto& [lang, jazyk] : pripady) {
    EXPECT_EQ(VychoziJazyk(lang), jazyk) << (lang ? lang : "(unset)");
    // With no jazyk key in the file, the same mapping decides the language.
    EXPECT_EQ(Z("", lang).Jazyk, jazyk) << (lang ? lang : "(unset)");
  }
  // A stored language wins over LANG; only the exact "CZE" is Czech, an empty value is English.
  EXPECT_EQ(Z("[nastaveni]\njazyk=ENG\n", "cs_CZ.UTF-8").Jazyk, jzAnglictina);
  // The stored value is compared case-sensitively, so "cze" counts as English even under a Czech
  // LANG.
  EXPECT_EQ(Z("[nastaveni]\njazyk=cze\n", "cs_CZ.UTF-8").Jazyk, jzAnglictina);
  EXPECT_EQ(Z("[nastaveni]\njazyk=\n", "cs_CZ.UTF-8").Jazyk, jzAnglictina);
  EXPECT_EQ(Z("[nastaveni]\njazyk=CZE\n", "en_US").Jazyk, jzCestina);

  // Through the environment, as at start-up.
  TDocasnaSlozka d;
  setenv("LANG", "cs_CZ.UTF-8", 1);
  // The fresh folder holds no file, so the language comes from LANG alone, read from the
  // environment at the time of the call.
  EXPECT_EQ(NactiNastaveni(d / "nastaveni.ini").Jazyk, jzCestina);
  unsetenv("LANG");
  EXPECT_EQ(NactiNastaveni(d / "nastaveni.ini").Jazyk, jzAnglictina);
}

TEST(Nastaveni, BadValuesGiveTheDefaults) {
  struct Pripad {
    const char* radky;  // lines of [nastaveni] (or a whole file when it starts with "[")
    std::function<bool(const TNastaveni&)> plati;
  };
  using N = const TNastaveni&;
  // Rules the cases pin down: gamma is kept only within 0.1..9.9 with a dot decimal; booleans
  // count only "1" as true; integers must be whole and fit in their type. Out-of-range enums fall
  // back to their default. kvalita_kom beyond its range gives 0, but non-numeric text gives 4. The
  // proMinimum and proMaximum percentages are clamped, and nan gives the default. limit1max is
  // read only when vlastnilimit=1, and is clamped to 1..4294967295. Section and key names ignore
  // case, and spaces around values are trimmed.
  const Pripad pripady[] = {
      {"gamma=nan", [](N n) { return n.Gamma == 2.2; }},
      {"gamma=inf", [](N n) { return n.Gamma == 2.2; }},
      {"gamma=0.09", [](N n) { return n.Gamma == 2.2; }},
      {"gamma=10", [](N n) { return n.Gamma == 2.2; }},
      {"gamma=2,2", [](N n) { return n.Gamma == 2.2; }},
      {"gamma=", [](N n) { return n.Gamma == 2.2; }},
      {"gamma=0.1", [](N n) { return n.Gamma == 0.1; }},
      {"gamma=9.9", [](N n) { return n.Gamma == 9.9; }},
      {"gamma=1.8", [](N n) { return n.Gamma == 1.8; }},
      {"gamma_korekce=true", [](N n) { return !n.GammaKorekce; }},
      {"gamma_korekce=1", [](N n) { return n.GammaKorekce; }},
      {"vzestupne=", [](N n) { return n.Vzestupne; }},
      {"vzestupne=false", [](N n) { return !n.Vzestupne; }},
      {"razeni=0", [](N n) { return n.Razeni == TRazeni::PodleCasu; }},
      {"razeni=", [](N n) { return n.Razeni == TRazeni::PodleNazvu; }},
      {"sirkapanelu=abc", [](N n) { return n.SirkaPanelu == 275; }},
      {"sirkapanelu=300.5", [](N n) { return n.SirkaPanelu == 275; }},
      {"sirkapanelu=99999999999", [](N n) { return n.SirkaPanelu == 275; }},
      {"sirkapanelu=320", [](N n) { return n.SirkaPanelu == 320; }},
      {"pamatovat=0", [](N n) { return n.Pamatovat == TPolitikaLimitu::Pamatovat; }},
      {"pamatovat=4", [](N n) { return n.Pamatovat == TPolitikaLimitu::Pamatovat; }},
      {"pamatovat=1", [](N n) { return n.Pamatovat == TPolitikaLimitu::Nepamatovat; }},
      {"pamatovat=3", [](N n) { return n.Pamatovat == TPolitikaLimitu::Automaticky; }},
      {"kvalita_kom=x", [](N n) { return n.KvalitaKom == 4; }},
      {"kvalita_kom=7", [](N n) { return n.KvalitaKom == 0; }},   // no item checked: "70%" stays
      {"kvalita_kom=-1", [](N n) { return n.KvalitaKom == 0; }},
      {"kvalita_kom=6", [](N n) { return n.KvalitaKom == 6; }},
      {"metoda_prekresleni=3", [](N n) { return n.MetodaPrekresleni == TMetodaPrekresleni::Prumerovani; }},
      {"metoda_prekresleni=0", [](N n) { return n.MetodaPrekresleni == TMetodaPrekresleni::Systemova; }},
      {"bayer=5", [](N n) { return n.Bayer == TVzorBayer::Zadny; }},
      {"bayer=4", [](N n) { return n.Bayer == TVzorBayer::BGGR; }},
      {"interpolace=3", [](N n) { return n.Interpolace == TInterpolace::PoKliknuti; }},
      {"interpolace=256", [](N n) { return n.Interpolace == TInterpolace::PoKliknuti; }},
      {"interpolace=0", [](N n) { return n.Interpolace == TInterpolace::Vypnuto; }},
      {"zobrazeni=9", [](N n) { return n.Zobrazeni == TRezimZobrazeni::Skryto; }},
      {"zobrazeni=2", [](N n) { return n.Zobrazeni == TRezimZobrazeni::Lupa; }},
      {"barevne_schema=5", [](N n) { return n.BarevneSchema == 5; }},  // kept as read
      {"b1=-2147483643", [](N n) { return n.B1 == 0x80000005u; }},
      // A custom colour that is no colour: its default, and the default scheme in force.
      {"barevne_schema=1\nb1=16777215\nb4=0",
       [](N n) { return n.BarevneSchema == 1 && n.B1 == 0xFFFFFFu && n.B4 == 0; }},
      {"barevne_schema=1\nb2=abc", [](N n) { return n.BarevneSchema == 0 && n.B2 == 90; }},
      {"barevne_schema=1\nb3=16777216", [](N n) { return n.BarevneSchema == 0 && n.B3 == 90; }},
      {"barevne_schema=1\nb4=-1", [](N n) { return n.BarevneSchema == 0 && n.B4 == 41160; }},
      {"barevne_schema=1\nb1=", [](N n) { return n.BarevneSchema == 0 && n.B1 == 30; }},
      {"proMinimum=150", [](N n) { return n.ProMinimum == 99.9; }},
      {"proMinimum=-1", [](N n) { return n.ProMinimum == 0; }},
      {"proMinimum=nan", [](N n) { return n.ProMinimum == 1; }},
      {"proMaximum=0", [](N n) { return n.ProMaximum == 0.1; }},
      {"proMaximum=99.5", [](N n) { return n.ProMaximum == 99.5; }},
      {"vlastnilimit=0\nlimit1max=1000", [](N n) { return n.Limit1Max == 65535; }},
      {"vlastnilimit=1\nlimit1max=1000", [](N n) { return n.Limit1Max == 1000; }},
      {"vlastnilimit=1\nlimit1max=0", [](N n) { return n.Limit1Max == 1; }},
      {"vlastnilimit=1\nlimit1max=99999999999", [](N n) { return n.Limit1Max == 4294967295; }},
      {"vlastnilimit=1\nlimit1max=4294967295.5", [](N n) { return n.Limit1Max == 65535; }},
      {"limit1pozice=70000\nlimit2pozice=-5", [](N n) { return n.Limit1Pozice == 70000 && n.Limit2Pozice == -5; }},
      {"[okno]\nshora=abc\nsirka=\nmaximalizovano=yes",
       [](N n) { return n.Shora == 100 && n.Sirka == 1000 && !n.Maximalizovano; }},
      {"[okno]\nzleva=-20\nvyska=2000\nmaximalizovano=1",
       [](N n) { return n.Zleva == -20 && n.Vyska == 2000 && n.Maximalizovano; }},
      {"[OKNO]\nSHORA = 7 ", [](N n) { return n.Shora == 7; }},
  };
  for (const Pripad& p : pripady) {
    // A case that does not start with "[" is put under [nastaveni]. For example, "gamma=nan"
    // becomes "[nastaveni]\ngamma=nan\n".
    const std::string text = p.radky[0] == '[' ? p.radky : std::string("[nastaveni]\n") + p.radky + "\n";
    // The case's own text names a failure.
    EXPECT_TRUE(p.plati(Z(text))) << p.radky;
  }
}

// With no earlier text, the output is fixed byte for byte. Keys follow the write order, a blank
// line separates sections, lines end in LF, and enums are written as numbers (pamatovat=2,
// interpolace=1). Czech is written as "CZE".
TEST(Nastaveni, AFreshFileIsWrittenInTheOrderOfWriting) {
  TIniSoubor ini;
  TNastaveni n;
  n.Jazyk = jzCestina;
  ZapisNastaveni(ini, n);
  EXPECT_EQ(ini.Text(),
            "[okno]\nmaximalizovano=0\nshora=100\nzleva=100\nsirka=1000\nvyska=650\n\n"
            "[nastaveni]\nsirkapanelu=275\nlimit1max=65535\nlimit1pozice=65535\nlimit2pozice=0\n"
            "vlastnilimit=0\ngamma_korekce=0\ngamma=2.2\npamatovat=2\nproMinimum=1\nproMaximum=99\n"
            "skalovat=0\ninverzne=0\nukazinformace=0\nsirkainformaci=270\nzobrazeni=0\nrazeni=1\n"
            "vzestupne=1\nkvalita_kom=4\ninterpolace=1\nmetoda_prekresleni=2\njazyk=CZE\nexif_rotace=0\n"
            "barevne_schema=0\nb1=30\nb2=90\nb3=90\nb4=41160\nbayer=0\n");
}

// A file with CRLF endings, comments, unknown keys and foreign sections goes through load, change
// and save.
TEST(Nastaveni, RoundTripKeepsEverythingElseInTheFile) {
  TDocasnaSlozka d;
  const std::string cesta = d / "nastaveni.ini";
  ZapisCelySoubor(cesta,
                  "; kept comment\r\n"
                  "[okno]\r\n"
                  "shora=5\r\n"
                  "neznamy=ponechat ; i tohle\r\n"
                  "\r\n"
                  "[RAZENI]\r\n"
                  "seznam=EXPTIME;DATE-OBS\r\n"
                  "\r\n"
                  "[nastaveni]\r\n"
                  "gamma=1.8\r\n"
                  "jazyk=ENG\r\n"
                  "[cizi]\r\n"
                  "x=1\r\n");
  TNastaveni n = NactiNastaveni(cesta);
  EXPECT_EQ(n.Shora, 5);
  EXPECT_EQ(n.Gamma, 1.8);
  n.Shora = 40;
  n.Maximalizovano = true;
  n.Gamma = 3.3;
  n.Jazyk = jzCestina;
  n.Bayer = TVzorBayer::GBRG;
  n.KvalitaKom = 6;
  n.Pamatovat = TPolitikaLimitu::Automaticky;
  n.B4 = 0x80000008u;

  // The sort-order window writes its key while the viewer runs; the settings write keeps it.
  TIniSoubor razeni;
  // A second TIniSoubor changes [RAZENI] between the load and the save. The save must merge into
  // the file as it is on disk at that moment, so "OBJECT;EXPTIME" survives.
  ASSERT_TRUE(razeni.Nacti(cesta));
  razeni.ZapisText("RAZENI", "seznam", "OBJECT;EXPTIME");
  ASSERT_TRUE(razeni.Uloz(cesta));

  std::string chyba;
  ASSERT_TRUE(UlozNastaveni(cesta, n, chyba)) << chyba;
  const std::string text = CtiCelySoubor(cesta);
  // rfind with position 0 returning 0 checks for a prefix: the comment and the unknown key keep
  // their places around the changed shora.
  EXPECT_EQ(text.rfind("; kept comment\r\n[okno]\r\nshora=40\r\nneznamy=ponechat ; i tohle\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("\r\n\r\n[RAZENI]\r\nseznam=OBJECT;EXPTIME\r\n\r\n[nastaveni]\r\ngamma=3.3\r\njazyk=CZE\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("[cizi]\r\nx=1\r\n"), std::string::npos) << text;
  // Keys missing from the file, such as maximalizovano, are added. Every line, old or new, must
  // still end in CRLF.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
    }
  }
  // Reading back gives every changed field, including B4 with its top bit set.
  OcekavejStejne(NactiNastaveni(cesta), n);

  // Written again unchanged, the file stays byte-identical.
  ASSERT_TRUE(UlozNastaveni(cesta, n, chyba)) << chyba;
  // A second save with nothing changed must not alter a single byte.
  EXPECT_EQ(CtiCelySoubor(cesta), text);
}

TEST(Nastaveni, AFailedWriteKeepsTheOldFile) {
  TDocasnaSlozka d;
  const std::string slozka = d / "kelvora";
  ASSERT_EQ(mkdir(slozka.c_str(), 0755), 0);
  const std::string cesta = slozka + "/nastaveni.ini";
  const std::string stary = "[nastaveni]\nbayer=1\n[RAZENI]\nseznam=A\n";
  ZapisCelySoubor(cesta, stary);
  TNastaveni n;
  n.Bayer = TVzorBayer::BGGR;

  // A read-only folder: the save is expected to fail with a reason. The old content must stay, and
  // no temporary may be left in the folder.
  ASSERT_EQ(chmod(slozka.c_str(), 0555), 0);
  EXPECT_TRUE(VDetskemProcesu([&] {
    std::string chyba;
    return !UlozNastaveni(cesta, n, chyba) && !chyba.empty();
  }));
  ASSERT_EQ(chmod(slozka.c_str(), 0755), 0);
  EXPECT_EQ(CtiCelySoubor(cesta), stary);
  EXPECT_EQ(ObsahSlozky(slozka), std::vector<std::string>{"nastaveni.ini"});

  // A file that exists but cannot be read is not replaced by one without its content.
  ASSERT_EQ(chmod(cesta.c_str(), 0), 0);
  EXPECT_TRUE(VDetskemProcesu([&] {
    std::string chyba;
    return !UlozNastaveni(cesta, n, chyba) && !chyba.empty();
  }));
  ASSERT_EQ(chmod(cesta.c_str(), 0644), 0);
  EXPECT_EQ(CtiCelySoubor(cesta), stary);

  // A missing folder is made with its parents; one that cannot be made is an error.
  std::string chyba;
  // Missing folders on the way, here "nova" and "kelvora", are created.
  EXPECT_TRUE(UlozNastaveni(d / "nova/kelvora/nastaveni.ini", n, chyba)) << chyba;
  EXPECT_EQ(ObsahSlozky(d / "nova/kelvora"), std::vector<std::string>{"nastaveni.ini"});
  std::ofstream(d / "soubor") << "x";
  // A regular file stands where a folder is needed, so the folder cannot be made and the save
  // fails with a reason.
  EXPECT_FALSE(UlozNastaveni(d / "soubor/kelvora/nastaveni.ini", n, chyba));
  EXPECT_NE(chyba, "");
}

TEST(Nastaveni, PathAndFolder) {
  struct Pripad {
    const char *home, *xdg, *ucet;
    std::string cesta;
  };
  // XDG_CONFIG_HOME counts only when it is non-empty and absolute. HOME falls back to the
  // account's home when it is unset or empty. With no usable home and no usable XDG, the path is
  // empty.
  const Pripad pripady[] = {
      {"/home/ja", nullptr, nullptr, "/home/ja/.config/kelvora/nastaveni.ini"},
      {"/home/ja", "/xdg", nullptr, "/xdg/kelvora/nastaveni.ini"},
      {"/home/ja", "", nullptr, "/home/ja/.config/kelvora/nastaveni.ini"},
      {"/home/ja", "relative", nullptr, "/home/ja/.config/kelvora/nastaveni.ini"},
      {"/home/ja", nullptr, "/home/ucet", "/home/ja/.config/kelvora/nastaveni.ini"},
      // No HOME, or an empty one: the account's home; never a folder at the root.
      {nullptr, nullptr, "/home/ucet", "/home/ucet/.config/kelvora/nastaveni.ini"},
      {"", nullptr, "/home/ucet", "/home/ucet/.config/kelvora/nastaveni.ini"},
      {nullptr, "/xdg", nullptr, "/xdg/kelvora/nastaveni.ini"},
      // No home at all: no settings file.
      {nullptr, nullptr, nullptr, ""},
      {"", "", "", ""},
      {nullptr, "relative", "", ""},
  };
  for (const Pripad& p : pripady)
    EXPECT_EQ(CestaKonfSouboru(p.home, p.xdg, p.ucet), p.cesta)
        << (p.home ? p.home : "(none)") << " " << (p.xdg ? p.xdg : "(none)") << " "
        << (p.ucet ? p.ucet : "(none)");
  const passwd* ucet = getpwuid(getuid());
  ASSERT_NE(ucet, nullptr);
  // The account's home is the home folder in the password entry of the current user id.
  EXPECT_EQ(DomovUctu(), ucet->pw_dir);
  std::string chyba;
  // An empty path writes nothing and reports a reason.
  EXPECT_FALSE(UlozNastaveni("", TNastaveni{}, chyba));  // no file: nothing is written anywhere
  EXPECT_NE(chyba, "");

  TDocasnaSlozka d;
  const char* home = getenv("HOME");
  const char* xdg = getenv("XDG_CONFIG_HOME");
  // Copies are taken because setenv may overwrite the strings getenv returned.
  const std::string puvodniHome = home ? home : "", puvodniXdg = xdg ? xdg : "";
  setenv("HOME", d.Cesta().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  // A fresh account has no ".config": it is made with the settings folder.
  EXPECT_EQ(PripravKonfSoubor(), d / ".config/kelvora/nastaveni.ini");
  struct stat st {};
  EXPECT_EQ(stat((d / ".config/kelvora").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // A second call, with the folders already there, returns the same path.
  EXPECT_EQ(PripravKonfSoubor(), d / ".config/kelvora/nastaveni.ini");  // already there
  setenv("XDG_CONFIG_HOME", (d / "xdg/a").c_str(), 1);
  // An absolute XDG_CONFIG_HOME takes over, and its missing parent folders are made as well.
  EXPECT_EQ(PripravKonfSoubor(), d / "xdg/a/kelvora/nastaveni.ini");
  EXPECT_EQ(stat((d / "xdg/a/kelvora").c_str(), &st), 0);
  // The original environment is restored so that later tests see their own HOME and
  // XDG_CONFIG_HOME.
  if (home) {
    setenv("HOME", puvodniHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  if (xdg) {
    setenv("XDG_CONFIG_HOME", puvodniXdg.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(Nastaveni, PanelWidthsSurviveRoundTrips) {
  EXPECT_EQ(SirkaZPixelu(400, 1.25), 320);
  EXPECT_EQ(SirkaNaPixely(320, 1.25), 400);
  // 275 × 1.5 = 412.5, which rounds to 413 rather than being cut to 412.
  EXPECT_EQ(SirkaNaPixely(275, 1.5), 413);  // nearest, not cut
  for (double pomer : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
    // Stored to pixels and back must return the stored value exactly. This holds for every width
    // 100..2000 at each listed scale.
    for (int32_t ulozena = 100; ulozena <= 2000; ++ulozena) {
      // A stored width comes back as stored, however often the window opens and closes.
      ASSERT_EQ(SirkaZPixelu(SirkaNaPixely(ulozena, pomer), pomer), ulozena) << pomer << " " << ulozena;
    }
    // Starting from pixels, one conversion may lose precision, but after that the stored value
    // must be stable.
    for (int32_t px = 100; px <= 2000; ++px) {
      const int32_t s = SirkaZPixelu(px, pomer);
      ASSERT_EQ(SirkaZPixelu(SirkaNaPixely(s, pomer), pomer), s) << pomer << " " << px;
    }
  }
  // A zero, negative, nan or infinite (HUGE_VAL) ratio is treated as 1, so the width passes
  // through unchanged.
  for (double pomer : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    EXPECT_EQ(SirkaNaPixely(300, pomer), 300);
    EXPECT_EQ(SirkaZPixelu(300, pomer), 300);
  }
  // INT32_MAX × 4 does not fit in int32_t. The result saturates at the limit instead of wrapping,
  // and the same holds for INT32_MIN.
  EXPECT_EQ(SirkaNaPixely(INT32_MAX, 4.0), INT32_MAX);
  EXPECT_EQ(SirkaNaPixely(INT32_MIN, 4.0), INT32_MIN);
}

TEST(Nastaveni, GeometryIsPlacedOnTheScreen) {
  struct Pripad {
    int32_t zleva, shora, sirka, vyska;
    TObdelnik obrazovka;
    TObdelnik vysledek;
    int32_t nejmeneSirka = 1, nejmeneVyska = 1;  // the window's own minimum size
  };
  const TObdelnik fhd{0, 0, 1920, 1080};
  // Worked cases: x=5000 on a 1920-wide screen moves to 1920-1000=920, and y=3000 moves to
  // 1080-650=430. A negative origin moves to the screen's corner. A size too large shrinks to the
  // screen, and zero or negative sizes become 1.
  const Pripad pripady[] = {
      {100, 100, 1000, 650, fhd, {100, 100, 1000, 650}},
      {5000, 3000, 1000, 650, fhd, {920, 430, 1000, 650}},   // off to the right and below
      {-400, -50, 1000, 650, fhd, {0, 0, 1000, 650}},
      {0, 0, 4000, 3000, fhd, {0, 0, 1920, 1080}},          // larger than the screen
      {0, 0, 0, -5, fhd, {0, 0, 1, 1}},
      {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, fhd, {0, 0, 1920, 1080}},
      {100, 100, 1000, 650, {1920, 30, 1280, 1000}, {1920, 100, 1000, 650}},  // second screen
      {100, 100, 1000, 650, {0, 0, 0, 0}, {0, 0, 1, 1}},
      // Placed with the size the window gets from its minimum, not with the stored one.
      {5000, 5000, 100, 100, {0, 0, 1600, 1000}, {592, 320, 1008, 680}, 1008, 680},
      {5000, 5000, -1, 100, {0, 0, 1600, 1000}, {592, 320, 1008, 680}, 1008, 680},
      {300, 200, 1200, 800, {0, 0, 1600, 1000}, {300, 200, 1200, 800}, 1008, 680},
      {-300, 900, 1000, 650, {100, 50, 1600, 1000}, {100, 370, 1008, 680}, 1008, 680},
      // A minimum larger than the screen: the top left of the screen.
      {500, 500, 100, 100, {0, 0, 800, 600}, {0, 0, 1008, 680}, 1008, 680},
  };
  for (const Pripad& p : pripady) {
    TNastaveni n;
    n.Zleva = p.zleva;
    n.Shora = p.shora;
    n.Sirka = p.sirka;
    n.Vyska = p.vyska;
    const TObdelnik r = UmistiNaObrazovku(n, p.obrazovka, p.nejmeneSirka, p.nejmeneVyska);
    EXPECT_EQ(r.Zleva, p.vysledek.Zleva) << p.zleva;
    EXPECT_EQ(r.Shora, p.vysledek.Shora) << p.shora;
    EXPECT_EQ(r.Sirka, p.vysledek.Sirka) << p.sirka;
    EXPECT_EQ(r.Vyska, p.vysledek.Vyska) << p.vyska;
  }
}

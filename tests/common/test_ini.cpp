#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ini.h"
#include "support/pomocne_soubory.h"

namespace {
TIniSoubor Z(const std::string& text) {
  TIniSoubor ini;
  ini.NastavText(text);
  return ini;
}
}  // namespace

TEST(Ini, UntouchedContentIsWrittenBackByteForByte) {
  using namespace std::string_literals;
  const std::string texty[] = {
      "",
      "\n",
      "[a]\nx=1\n",
      "[a]\r\nx=1\r\n\r\n; comment\r\n[b]\r\ny = 2 ; not a comment\r\n",
      "\xEF\xBB\xBF[a]\nx=1",
      "no section\nk=v\n[a\n=nokey\n  [ spaced ]  \n\tk\t=\tv\t\n#x=1\n",
      "[a]\nx=1\r\ny=2\nlast without ending",
      "bin\0ary\xff\n"s,
      "\r\n\r\n",
      "x=\r",
  };
  for (const std::string& t : texty) EXPECT_EQ(Z(t).Text(), t) << t;
}

TEST(Ini, ValuesAreFoundByNameAndReadVerbatim) {
  const TIniSoubor ini = Z(
      "top=0\n"
      "[okno]\r\n"
      "Shora = 12 \r\n"
      "shora=99\r\n"
      "; sirka=1\r\n"
      "#vyska=1\n"
      "seznam=A;B ; C=D\n"
      "prazdne=\n"
      "[nastaveni\n"
      "uvnitr=1\n"
      "[ RAZENI ]\n"
      "seznam=\"EXPTIME,DATE-OBS\"\n"
      "[okno]\n"
      "druha=2\n");
  struct Pripad {
    const char* sekce;
    const char* klic;
    std::optional<std::string> hodnota;
  };
  const Pripad pripady[] = {
      {"okno", "shora", "12"},               // trimmed, case-insensitive, the first one counts
      {"OKNO", "SHORA", "12"},
      {"okno", "sirka", std::nullopt},       // comment lines are no keys
      {"okno", "vyska", std::nullopt},
      {"okno", "seznam", "A;B ; C=D"},      // ";" and "=" inside a value stay
      {"okno", "prazdne", ""},
      {"okno", "uvnitr", "1"},               // "[nastaveni" without "]" is no header
      {"nastaveni", "uvnitr", std::nullopt},
      {"RAZENI", "seznam", "\"EXPTIME,DATE-OBS\""},  // quotes are kept
      {"okno", "druha", "2"},                // a repeated section is still that section
      {"", "top", "0"},                      // keys before the first header
      {"okno", "top", std::nullopt},
      {"jina", "shora", std::nullopt},
  };
  for (const Pripad& p : pripady) EXPECT_EQ(ini.Hodnota(p.sekce, p.klic), p.hodnota) << p.sekce << "/" << p.klic;
}

TEST(Ini, TypedReads) {
  struct Pripad {
    const char* hodnota;
    int32_t integer;  // default 7
    int64_t int64;    // default -7
    double plovouci;  // default 2.5
    bool logicka;     // default true
  };
  const Pripad pripady[] = {
      {"12", 12, 12, 12, true},
      {"+12", 12, 12, 12, false},
      {"-3", -3, -3, -3, false},
      {"1", 1, 1, 1, true},
      {"1abc", 7, -7, 2.5, true},
      {"0", 0, 0, 0, false},
      {"true", 7, -7, 2.5, false},  // only a leading "1" is true
      {"", 7, -7, 2.5, true},       // empty: the default
      {"2.2", 7, -7, 2.2, false},
      {"2,2", 7, -7, 2.5, false},
      {"1e1", 7, -7, 10, true},
      {"nan", 7, -7, 2.5, false},
      {"inf", 7, -7, 2.5, false},
      {"-infinity", 7, -7, 2.5, false},
      {"0x10", 7, -7, 2.5, false},
      {"2147483648", 7, 2147483648, 2147483648.0, false},
      {"-2147483648", INT32_MIN, INT32_MIN, -2147483648.0, false},
      {"9223372036854775808", 7, -7, 9223372036854775808.0, false},
      {"12 34", 7, -7, 2.5, true},
      {"++1", 7, -7, 2.5, false},
  };
  for (const Pripad& p : pripady) {
    const TIniSoubor ini = Z(std::string("[s]\nk=") + p.hodnota + "\n");
    EXPECT_EQ(ini.CtiInteger("s", "k", 7), p.integer) << p.hodnota;
    EXPECT_EQ(ini.CtiInt64("s", "k", -7), p.int64) << p.hodnota;
    EXPECT_DOUBLE_EQ(ini.CtiFloat("s", "k", 2.5), p.plovouci) << p.hodnota;
    EXPECT_EQ(ini.CtiBool("s", "k", true), p.logicka) << p.hodnota;
  }
  const TIniSoubor prazdny = Z("");
  EXPECT_EQ(prazdny.CtiInteger("s", "k", 7), 7);
  EXPECT_FALSE(prazdny.CtiBool("s", "k", false));
  EXPECT_EQ(prazdny.CtiText("s", "k", "CZE"), "CZE");
}

TEST(Ini, FloatsAreWrittenWithNoMoreDigitsThanNeeded) {
  const std::pair<double, const char*> pripady[] = {
      {2.2, "2.2"}, {99.9, "99.9"}, {1, "1"}, {0.1, "0.1"}, {-0.5, "-0.5"},
      {1e21, "1000000000000000000000"}, {0.000001, "0.000001"}, {1.0 / 3, "0.3333333333333333"},
  };
  for (const auto& [v, t] : pripady) EXPECT_EQ(FormatujFloat(v), t);
}

TEST(Ini, WritesChangeOnlyWhatTheyWrite) {
  struct Pripad {
    const char* pred;
    const char* sekce;
    const char* klic;
    const char* hodnota;
    const char* po;
  };
  const Pripad pripady[] = {
      // An existing key keeps its spelling, its place, the blanks before the value and its ending.
      {"[a]\r\nK = 1 \r\ny=2\r\n", "a", "k", "5", "[a]\r\nK = 5\r\ny=2\r\n"},
      // A new key goes after the section's last key, before the blank line and the next section.
      {"[a]\nx=1\n; note\n\n[b]\ny=2\n", "a", "z", "3", "[a]\nx=1\nz=3\n; note\n\n[b]\ny=2\n"},
      {"[a]\n[b]\n", "a", "z", "3", "[a]\nz=3\n[b]\n"},
      // A new section is appended after one blank line, in the file's line ending.
      {"[a]\r\nx=1\r\n", "b", "y", "2", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
      {"[a]\nx=1\n\n", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
      {"[a]\nx=1", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
      {"[a]\nx=1", "a", "y", "2", "[a]\nx=1\ny=2\n"},
      {"", "okno", "shora", "100", "[okno]\nshora=100\n"},
      // Line breaks in a value cannot break the file.
      {"[a]\n", "a", "t", "1\r\n2\n3", "[a]\nt=1  2 3\n"},
      // A repeated section: the key of the first one is written.
      {"[a]\nx=1\n[a]\nx=2\n", "a", "x", "9", "[a]\nx=9\n[a]\nx=2\n"},
      {"\xEF\xBB\xBF[a]\n", "a", "x", "1", "\xEF\xBB\xBF[a]\nx=1\n"},
  };
  for (const Pripad& p : pripady) {
    TIniSoubor ini = Z(p.pred);
    ini.ZapisText(p.sekce, p.klic, p.hodnota);
    EXPECT_EQ(ini.Text(), p.po) << p.pred;
    EXPECT_EQ(ini.CtiText(p.sekce, p.klic, "?"), Z(p.po).CtiText(p.sekce, p.klic, "!"));
  }
  TIniSoubor ini = Z("");
  ini.ZapisBool("s", "b", true);
  ini.ZapisInteger("s", "i", -4294967296);
  ini.ZapisFloat("s", "f", 2.2);
  EXPECT_EQ(ini.Text(), "[s]\nb=1\ni=-4294967296\nf=2.2\n");
}

TEST(Ini, ReadingFiles) {
  TDocasnaSlozka d;
  TIniSoubor ini;
  std::string chyba;
  ini.NastavText("[a]\nx=1\n");
  EXPECT_TRUE(ini.Nacti(d / "chybi.ini", &chyba));  // missing: empty, and no error
  EXPECT_EQ(ini.Text(), "");

  ZapisCelySoubor(d / "a.ini", "[a]\r\nx=1\r\n");
  EXPECT_TRUE(ini.Nacti(d / "a.ini", &chyba));
  EXPECT_EQ(ini.CtiInteger("a", "x", 0), 1);

  // Not a regular file, or far too large: an error, never a hang or a huge allocation.
  ASSERT_EQ(mkdir((d / "slozka.ini").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((d / "fifo.ini").c_str(), 0644), 0);
  const int fd = open((d / "velky.ini").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(TIniSoubor::MaxVelikost + 1)), 0);
  close(fd);
  for (const char* jmeno : {"slozka.ini", "fifo.ini", "velky.ini"}) {
    ini.NastavText("[a]\nx=1\n");
    chyba.clear();
    EXPECT_FALSE(ini.Nacti(d / jmeno, &chyba)) << jmeno;
    EXPECT_FALSE(chyba.empty()) << jmeno;
    EXPECT_EQ(ini.Text(), "") << jmeno;
  }
}

TEST(Ini, SavingReplacesTheFileAtomically) {
  TDocasnaSlozka d;
  const std::string cesta = d / "n.ini";
  std::string chyba;
  TIniSoubor ini = Z("[a]\r\nx=1\r\n");
  ASSERT_TRUE(ini.Uloz(cesta, &chyba)) << chyba;
  EXPECT_EQ(CtiCelySoubor(cesta), "[a]\r\nx=1\r\n");
  struct stat st {};
  const mode_t maska = umask(0);
  umask(maska);
  ASSERT_EQ(stat(cesta.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~maska);

  // An existing file keeps its permissions; a symbolic link stays a link to the new content.
  ASSERT_EQ(chmod(cesta.c_str(), 0600), 0);
  ASSERT_EQ(symlink("n.ini", (d / "odkaz.ini").c_str()), 0);
  ini.ZapisText("a", "x", "2");
  ASSERT_TRUE(ini.Uloz(d / "odkaz.ini", &chyba)) << chyba;
  ASSERT_EQ(lstat((d / "odkaz.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(cesta.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(CtiCelySoubor(cesta), "[a]\r\nx=2\r\n");
  EXPECT_EQ(ObsahSlozky(d.Cesta()).size(), 2u);  // no temporary file left
}

// Settings kept elsewhere and linked in (dotfiles): whatever the link names is written, the
// links stay links, even when the file they name does not exist yet.
TEST(Ini, SavingThroughLinksWritesTheFileTheyName) {
  TDocasnaSlozka d;
  ASSERT_EQ(mkdir((d / "dotfiles").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((d / "config").c_str(), 0755), 0);
  struct Pripad {
    const char* popis;
    std::vector<std::pair<std::string, std::string>> odkazy;  // link, what it points to
    std::string cil;  // the file that receives the content
  };
  const Pripad pripady[] = {
      {"to a missing file, relative", {{"config/a.ini", "../dotfiles/a.ini"}}, "dotfiles/a.ini"},
      {"to a missing file, absolute", {{"config/b.ini", d / "dotfiles/b.ini"}}, "dotfiles/b.ini"},
      {"a chain ending at a missing file",
       {{"config/c.ini", "c2.ini"}, {"config/c2.ini", "../dotfiles/c.ini"}},
       "dotfiles/c.ini"},
  };
  for (const Pripad& p : pripady) {
    for (const auto& [odkaz, kam] : p.odkazy)
      ASSERT_EQ(symlink(kam.c_str(), (d / odkaz).c_str()), 0) << odkaz;
    std::string chyba;
    ASSERT_TRUE(Z("[a]\nx=1\n").Uloz(d / p.odkazy.front().first, &chyba)) << p.popis << ": " << chyba;
    struct stat st {};
    for (const auto& [odkaz, kam] : p.odkazy) {
      ASSERT_EQ(lstat((d / odkaz).c_str(), &st), 0) << p.popis;
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << p.popis << ": " << odkaz;
    }
    EXPECT_EQ(CtiCelySoubor(d / p.cil), "[a]\nx=1\n") << p.popis;
    EXPECT_EQ(CtiCelySoubor(d / p.odkazy.front().first), "[a]\nx=1\n") << p.popis;
  }
  EXPECT_EQ(ObsahSlozky(d / "dotfiles"), (std::vector<std::string>{"a.ini", "b.ini", "c.ini"}));

  // A loop, or a link into a folder that is not there: an error, and the link stays.
  ASSERT_EQ(symlink("smycka2.ini", (d / "config/smycka.ini").c_str()), 0);
  ASSERT_EQ(symlink("smycka.ini", (d / "config/smycka2.ini").c_str()), 0);
  ASSERT_EQ(symlink("../nic/x.ini", (d / "config/nikam.ini").c_str()), 0);
  for (const char* odkaz : {"config/smycka.ini", "config/nikam.ini"}) {
    std::string chyba;
    EXPECT_FALSE(Z("[a]\nx=1\n").Uloz(d / odkaz, &chyba)) << odkaz;
    EXPECT_NE(chyba, "") << odkaz;
    struct stat st {};
    ASSERT_EQ(lstat((d / odkaz).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << odkaz;
  }
  EXPECT_EQ(ObsahSlozky(d / "config").size(), 7u);  // the links alone, no temporary file

  std::string chyba;
  EXPECT_FALSE(Z("[a]\n").Uloz("", &chyba));  // no path, no file anywhere
  EXPECT_NE(chyba, "");
}

TEST(Ini, AFailedSaveLeavesTheOldFileAndReportsIt) {
  TDocasnaSlozka d;
  const std::string slozka = d / "ro";
  ASSERT_EQ(mkdir(slozka.c_str(), 0755), 0);
  const std::string cesta = slozka + "/n.ini";
  const std::string stary = "; old\r\n[a]\r\nx=1\r\n";
  ZapisCelySoubor(cesta, stary);
  TIniSoubor ini = Z(stary);
  ini.ZapisText("a", "x", std::string(200000, '9'));

  auto selze = [&] {
    std::string chyba;
    return !ini.Uloz(cesta, &chyba) && chyba.find(cesta) != std::string::npos;
  };
  // A read-only folder.
  ASSERT_EQ(chmod(slozka.c_str(), 0555), 0);
  EXPECT_TRUE(VDetskemProcesu(selze));
  ASSERT_EQ(chmod(slozka.c_str(), 0755), 0);
  // A write that fails half-way (file size limit).
  EXPECT_TRUE(VDetskemProcesu([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit r{4096, 4096};
    return setrlimit(RLIMIT_FSIZE, &r) == 0 && selze();
  }));
  EXPECT_EQ(CtiCelySoubor(cesta), stary);
  EXPECT_EQ(ObsahSlozky(slozka), std::vector<std::string>{"n.ini"});  // no temporary file left

  // The target is a folder, or its folder is missing.
  ASSERT_EQ(mkdir((d / "slozka.ini").c_str(), 0755), 0);
  std::string chyba;
  EXPECT_FALSE(ini.Uloz(d / "slozka.ini", &chyba));
  EXPECT_FALSE(chyba.empty());
  chyba.clear();
  EXPECT_FALSE(ini.Uloz(d / "chybi/n.ini", &chyba));
  EXPECT_FALSE(chyba.empty());
}

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "common/novy_soubor.h"
#include "support/docasna_slozka.h"
#include "support/pomocne_soubory.h"

namespace {

std::string Hex8(unsigned v) {
  char t[16];
  std::snprintf(t, sizeof t, "%08x", v);
  return t;
}

// The id of a process that has ended.
pid_t SkoncenyProces() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  int stav = 0;
  waitpid(pid, &stav, 0);
  return pid;
}

std::set<std::string> Mnozina(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

// Temporaries of "a.fits" that ended processes left behind go with the next file written for
// it; a temporary that may be in use, another file's, and every name that merely looks like one
// stay.
TEST(NovySoubor, RemovesOnlyTheStaleTemporariesOfItsTarget) {
  TDocasnaSlozka d;
  ZapisCelySoubor(d / "a.fits", "old");
  const std::string mrtvy = Hex8(static_cast<unsigned>(SkoncenyProces()));
  const std::string zbytek = "00000000a00000001";  // time and counter: 17 digits
  const std::string opustene[] = {".a.fits." + mrtvy + zbytek, ".a.fits." + mrtvy + "0123456789abcdef0"};
  const std::string zustanou[] = {
      ".a.fits." + Hex8(1) + zbytek,                                   // a process that runs
      ".a.fits." + Hex8(static_cast<unsigned>(getpid())) + zbytek,     // this process
      ".a.fits." + mrtvy + "fffffffff00000002",                        // locked below
      ".b.fits." + mrtvy + zbytek,                                     // another file's
      ".a.fits." + mrtvy + zbytek.substr(1),                           // 24 digits
      ".a.fits." + mrtvy + "0000000A000000001",                        // upper case
      ".a.fits." + mrtvy + zbytek + "x",
      "a.fits." + mrtvy + zbytek,                                      // not hidden
      ".a.fits" + mrtvy + zbytek,
      ".a.fit." + mrtvy + zbytek,
  };
  for (const std::string& j : opustene) ZapisCelySoubor(d / j, "partial");
  for (const std::string& j : zustanou) ZapisCelySoubor(d / j, "keep");
  const std::string slozka = ".a.fits." + mrtvy + "00000000b00000003";  // not a file
  ASSERT_EQ(mkdir((d / slozka).c_str(), 0755), 0);
  const int zamceny = open((d / zustanou[2]).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(zamceny, 0);
  ASSERT_EQ(flock(zamceny, LOCK_EX), 0);

  TNovySoubor n;
  std::string chyba;
  ASSERT_TRUE(n.Vytvor(d / "a.fits", 0644, chyba)) << chyba;
  ASSERT_TRUE(n.Zapis("new", 3, chyba)) << chyba;
  ASSERT_TRUE(n.Dokonci(TNovySoubor::Nahrazeni::Nahradit, chyba)) << chyba;
  close(zamceny);

  std::set<std::string> ocekavane(std::begin(zustanou), std::end(zustanou));
  ocekavane.insert("a.fits");
  ocekavane.insert(slozka);
  EXPECT_EQ(Mnozina(d.Soubory()), ocekavane);
  EXPECT_EQ(CtiCelySoubor(d / "a.fits"), "new");
  for (const std::string& j : zustanou) EXPECT_EQ(CtiCelySoubor(d / j), "keep") << j;
}

// A replacement passes through a temporary name of that pattern, naming this process: what a
// kill at that moment leaves is what a later write removes.
TEST(NovySoubor, AReplacementPassesThroughATemporaryNameOfThisProcess) {
  TDocasnaSlozka d;
  ZapisCelySoubor(d / "a.fits", "old");
  const int in = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(in, 0);
  ASSERT_GE(inotify_add_watch(in, d.Cesta().c_str(), IN_CREATE | IN_MOVED_FROM), 0);
  TNovySoubor n;
  std::string chyba;
  ASSERT_TRUE(n.Vytvor(d / "a.fits", 0644, chyba) && n.Zapis("new", 3, chyba) &&
              n.Dokonci(TNovySoubor::Nahrazeni::Nahradit, chyba))
      << chyba;
  std::vector<std::string> jmena;
  alignas(inotify_event) char buf[4096];
  for (ssize_t delka; (delka = read(in, buf, sizeof buf)) > 0;)
    for (char* p = buf; p < buf + delka;) {
      const auto* u = reinterpret_cast<const inotify_event*>(p);
      if (u->len) jmena.emplace_back(u->name);
      p += sizeof(inotify_event) + u->len;
    }
  close(in);
  ASSERT_FALSE(jmena.empty());
  const std::string zacatek = ".a.fits." + Hex8(static_cast<unsigned>(getpid()));
  for (const std::string& j : jmena) {
    EXPECT_EQ(j.size(), zacatek.size() + 17) << j;
    EXPECT_EQ(j.rfind(zacatek, 0), 0u) << j;
    EXPECT_EQ(j.find_first_not_of("0123456789abcdef", std::string(".a.fits.").size()), std::string::npos)
        << j;
  }
  EXPECT_EQ(d.Soubory(), std::vector<std::string>{"a.fits"});
}

// A target whose name has the longest length a folder entry allows is replaced as any other;
// its temporaries hold the name's first 228 bytes.
TEST(NovySoubor, ATargetOfTheLongestNameIsReplacedAndItsStaleTemporariesGo) {
  TDocasnaSlozka d;
  const std::string jmeno = std::string(250, 'n') + ".fits";
  ZapisCelySoubor(d / jmeno, "old");
  const std::string opusteny =
      "." + jmeno.substr(0, 228) + "." + Hex8(static_cast<unsigned>(SkoncenyProces())) + "00000000a00000001";
  ASSERT_EQ(opusteny.size(), 255u);
  ZapisCelySoubor(d / opusteny, "partial");
  TNovySoubor n;
  std::string chyba;
  ASSERT_TRUE(n.Vytvor(d / jmeno, 0644, chyba) && n.Zapis("new", 3, chyba) &&
              n.Dokonci(TNovySoubor::Nahrazeni::Nahradit, chyba))
      << chyba;
  EXPECT_EQ(d.Soubory(), std::vector<std::string>{jmeno});
  EXPECT_EQ(CtiCelySoubor(d / jmeno), "new");
}

}  // namespace

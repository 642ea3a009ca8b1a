/*
 * Tests TPresouvac, which moves a chosen file and its companions (other names that begin with the
 * file's name prefix) into a "_smazano_" subfolder of its working folder. Nacti and Strom read a
 * folder into a TStrom map of relative path to contents, and Vytvor builds a folder from such a
 * map. This lets each case set up the disk, call Presun once per listed name and compare the whole
 * tree afterwards. The companion rule is also checked directly through JePruvodce and
 * PredponaPruvodcu. Other tests check the result Presun returns, the refusal to work inside or
 * without the folder, and a read-only folder.
 */
#include "common/presun_souboru.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "support/pomocne_soubory.h"

namespace {

using C = TChybaPresunu;

// A folder tree as text: relative path -> "file bytes", "<dir>" or "-> link target".
using TStrom = std::map<std::string, std::string>;

// Walks one folder level and recurses into subfolders. relativne is either empty or ends in "/",
// so r is always a key such as "_smazano_/m_files/p.txt". A failed ASSERT only leaves the current
// call, so the test goes on with a partial map.
void Nacti(const std::string& koren, const std::string& relativne, TStrom& strom) {
  for (const std::string& jmeno : ObsahSlozky(koren + relativne)) {
    const std::string r = relativne + jmeno;
    const std::string cesta = koren + r;
    struct stat st;
    // lstat, not stat, records a link as "-> target" instead of following it; the case where
    // _smazano_ is a link to "jinde" depends on this.
    ASSERT_EQ(::lstat(cesta.c_str(), &st), 0) << cesta;
    if (S_ISLNK(st.st_mode)) {
      char cil[512] = {};
      // readlink writes no terminating zero; the zeroed buffer and the limit of 511 bytes leave
      // one. An empty target fails the assert.
      ASSERT_GT(::readlink(cesta.c_str(), cil, sizeof cil - 1), 0);
      strom[r] = std::string("-> ") + cil;
    } else if (S_ISDIR(st.st_mode)) {
      strom[r] = "<dir>";
      // A folder's own entry is stored before its contents, and the "/" makes the nested keys
      // match the ones the cases write.
      Nacti(koren, r + "/", strom);
    } else {
      strom[r] = CtiCelySoubor(cesta);
    }
  }
}

// The trailing "/" added here is what lets Nacti build a full path as koren + r.
TStrom Strom(const std::string& koren) {
  TStrom s;
  Nacti(koren + "/", "", s);
  return s;
}

// Writes the tree (entries in path order, so folders come before their contents).
void Vytvor(const std::string& koren, const TStrom& strom) {
  for (const auto& [r, obsah] : strom) {
    const std::string cesta = koren + "/" + r;
    // Only the exact text "<dir>" means a folder, so a case cannot describe a file with those five
    // bytes.
    if (obsah == "<dir>")
      ASSERT_EQ(::mkdir(cesta.c_str(), 0755), 0) << cesta;
    else if (obsah.starts_with("-> "))
      ASSERT_EQ(::symlink(obsah.substr(3).c_str(), cesta.c_str()), 0) << cesta;
    else
      ZapisCelySoubor(cesta, obsah);
  }
}

}  // namespace

// The table gives the rule. The name must start with the prefix (case counts) and go on with a
// character that is not an ASCII letter or digit. "1_", "1." and "1 " pass, while "10", "1b" and
// "1é" do not. The name must not equal the prefix alone, the file itself or "_smazano_". An empty
// prefix has no companions.
TEST(PresunSouboru, CompanionRule) {
  struct Pripad {
    const char* soubor;
    const char* jmeno;
    bool pruvodce;
  };
  const Pripad pripady[] = {
      {"light_1.fits", "light_1.xml", true},
      {"light_1.fits", "light_1.fits.bak", true},
      {"light_1.fits", "light_1_notes.txt", true},
      {"light_1.fits", "light_1 copy.fits", true},
      {"light_1.fits", "light_10.fits", false},
      {"light_1.fits", "light_1b.fits", false},
      {"light_1.fits", "light_1é.txt", false},  // a letter beyond ASCII
      {"light_1.fits", "light_1", false},       // the prefix alone continues with nothing
      {"light_1.fits", "light_1.fits", false},  // the file itself
      {"light_1.fits", "Light_1.xml", false},
      {"M31.2024.fits", "M31.2024.xml", true},
      {"M31.2024.fits", "M31.2025.fits", false},
      {".fits", ".fits.bak", false},  // empty prefix: no companions
      {"_smazano.fits", "_smazano_", false},
      {"x.fits", ".", false},
      {"x.fits", "..", false},
  };
  // Both names go into the failure message, because one file name is used by many rows.
  for (const Pripad& p : pripady) EXPECT_EQ(JePruvodce(p.soubor, p.jmeno), p.pruvodce) << p.soubor << " / " << p.jmeno;
  // The prefix ends at the last dot, so "M31.2024.fits" keeps "M31.2024"; with no dot the whole
  // name is the prefix.
  EXPECT_EQ(PredponaPruvodcu("M31.2024.fits"), "M31.2024");
  EXPECT_EQ(PredponaPruvodcu("bez_tecky"), "bez_tecky");
}

// Every case starts from a folder on disk, moves files and compares the whole tree, bytes and
// all, afterwards: nothing may be lost, replaced or written outside the folder.
TEST(PresunSouboru, MovesFilesAndCompanionsWithoutReplacingAnything) {
  // presunout and chyby run in step: the i-th name passed to Presun must give the i-th error, and
  // po is the full tree after all the moves.
  struct Pripad {
    const char* nazev;
    TStrom pred;
    std::vector<std::string> presunout;
    std::vector<C> chyby;
    TStrom po;
  };
  // Cases by outcome. A name already taken in _smazano_ stops the file (CilExistuje) but only
  // holds back that companion. _smazano_ as a file or a link is refused with nothing touched. A
  // missing name gives Neexistuje while later names still move. img1_b.fits, moved earlier as a
  // companion of img1.fits, still reports Zadna. Names that are not plain files of the folder give
  // NeplatneJmeno.
  const Pripad pripady[] = {
      {"companions follow, a longer number stays",
       {{"light_1.fits", "A"}, {"light_1.xml", "B"}, {"light_10.fits", "C"}, {"light_1.fits.bak", "D"}},
       {"light_1.fits"},
       {C::Zadna},
       {{"_smazano_", "<dir>"},
        {"_smazano_/light_1.fits", "A"},
        {"_smazano_/light_1.xml", "B"},
        {"_smazano_/light_1.fits.bak", "D"},
        {"light_10.fits", "C"}}},
      {"a file of that name in _smazano_ is never replaced",
       {{"a.fits", "new"}, {"a.xml", "x"}, {"_smazano_", "<dir>"}, {"_smazano_/a.fits", "old"}},
       {"a.fits"},
       {C::CilExistuje},
       {{"a.fits", "new"}, {"a.xml", "x"}, {"_smazano_", "<dir>"}, {"_smazano_/a.fits", "old"}}},
      {"a companion whose name is taken stays, the file moves",
       {{"a.fits", "new"}, {"a.xml", "x"}, {"_smazano_", "<dir>"}, {"_smazano_/a.xml", "old"}},
       {"a.fits"},
       {C::Zadna},
       {{"a.xml", "x"}, {"_smazano_", "<dir>"}, {"_smazano_/a.fits", "new"}, {"_smazano_/a.xml", "old"}}},
      {"_smazano_ as a regular file",
       {{"a.fits", "A"}, {"_smazano_", "not a folder"}},
       {"a.fits"},
       {C::SmazaneNeniSlozka},
       {{"a.fits", "A"}, {"_smazano_", "not a folder"}}},
      {"_smazano_ as a link to another folder",
       {{"a.fits", "A"}, {"jinde", "<dir>"}, {"_smazano_", "-> jinde"}},
       {"a.fits"},
       {C::SmazaneNeniSlozka},
       {{"a.fits", "A"}, {"jinde", "<dir>"}, {"_smazano_", "-> jinde"}}},
      {"a listed file gone before the move, the others go on",
       {{"a.fits", "A"}, {"c.fits", "C"}},
       {"a.fits", "b.fits", "c.fits"},
       {C::Zadna, C::Neexistuje, C::Zadna},
       {{"_smazano_", "<dir>"}, {"_smazano_/a.fits", "A"}, {"_smazano_/c.fits", "C"}}},
      {"a file moved before as a companion counts as moved",
       {{"img1.fits", "A"}, {"img1_b.fits", "B"}},
       {"img1.fits", "img1_b.fits"},
       {C::Zadna, C::Zadna},
       {{"_smazano_", "<dir>"}, {"_smazano_/img1.fits", "A"}, {"_smazano_/img1_b.fits", "B"}}},
      {"a companion folder moves whole; names that are no files are refused",
       {{"m.fits", "M"}, {"m_files", "<dir>"}, {"m_files/p.txt", "P"}},
       {"m.fits", "_smazano_", ".", "..", "", "m_files/p.txt"},
       {C::Zadna, C::NeplatneJmeno, C::NeplatneJmeno, C::NeplatneJmeno, C::NeplatneJmeno, C::NeplatneJmeno},
       {{"_smazano_", "<dir>"},
        {"_smazano_/m.fits", "M"},
        {"_smazano_/m_files", "<dir>"},
        {"_smazano_/m_files/p.txt", "P"}}},
      {"a name without a prefix moves alone",
       {{".fits", "A"}, {".fits.bak", "B"}},
       {".fits"},
       {C::Zadna},
       {{"_smazano_", "<dir>"}, {"_smazano_/.fits", "A"}, {".fits.bak", "B"}}},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    // A fresh temporary folder for each case, so no case sees files left by another.
    TDocasnaSlozka slozka;
    Vytvor(slozka.Cesta(), p.pred);
    // Here the path ends in "/"; other tests pass it without one, so both forms are accepted.
    TPresouvac presouvac(slozka.Cesta() + "/");
    // Stops the case if the two lists differ in length, because the loop below indexes chyby by
    // the position in presunout.
    ASSERT_EQ(p.presunout.size(), p.chyby.size());
    for (size_t i = 0; i < p.presunout.size(); ++i)
      EXPECT_EQ(presouvac.Presun(p.presunout[i]).Chyba, p.chyby[i]) << p.presunout[i];
    // The whole tree is compared, so a file written anywhere else, or lost, also fails.
    EXPECT_EQ(Strom(slozka.Cesta()), p.po);
  }
}

TEST(PresunSouboru, ReportsWhatMovedWithTheFile) {
  TDocasnaSlozka slozka;
  Vytvor(slozka.Cesta(), {{"a.fits", "A"}, {"a.xml", "X"}, {"a.txt", "T"}, {"_smazano_", "<dir>"}, {"_smazano_/a.txt", "old"}});
  // Without a trailing "/", unlike the table test.
  TPresouvac presouvac(slozka.Cesta());
  const TPresunutiSouboru v = presouvac.Presun("a.fits");
  EXPECT_TRUE(v.Presunut());
  EXPECT_FALSE(v.DrivePresunut);
  // a.xml goes with the file and is listed in Pruvodci.
  EXPECT_EQ(v.Pruvodci, std::vector<std::string>{"a.xml"});
  // a.txt stays because _smazano_/a.txt already exists; it is reported in NepresunutiPruvodci and
  // not as an error.
  EXPECT_EQ(v.NepresunutiPruvodci, std::vector<std::string>{"a.txt"});
  // A second mover reuses the folder that is there.
  ZapisCelySoubor(slozka / "b.fits", "B");
  // A second mover on the same folder finds _smazano_ already there and uses it.
  TPresouvac druhy(slozka.Cesta());
  EXPECT_TRUE(druhy.Presun("b.fits").Presunut());
  EXPECT_EQ(CtiCelySoubor(slozka / "_smazano_/b.fits"), "B");
}

TEST(PresunSouboru, NeverRunsInsideTheDeletedFolder) {
  TDocasnaSlozka slozka;
  Vytvor(slozka.Cesta(), {{"_smazano_", "<dir>"}, {"_smazano_/a.fits", "A"}});
  const TStrom pred = Strom(slozka.Cesta());
  // Both spellings of the path are detected as the deleted folder itself.
  for (const std::string& cesta : {slozka / "_smazano_", slozka / "_smazano_/"}) {
    TPresouvac presouvac(cesta);
    // Stav reports the refusal right after construction, before any Presun.
    EXPECT_EQ(presouvac.Stav(), C::UvnitrSmazanych);
    EXPECT_EQ(presouvac.Presun("a.fits").Chyba, C::UvnitrSmazanych);
  }
  // A folder that does not exist gives SlozkaNedostupna at the time of the move.
  TPresouvac chybi(slozka / "neni");
  EXPECT_EQ(chybi.Presun("a.fits").Chyba, C::SlozkaNedostupna);
  EXPECT_EQ(Strom(slozka.Cesta()), pred);
}

// In a 0555 folder, neither creating _smazano_ nor renaming into it can succeed.
TEST(PresunSouboru, ReadOnlyFolderMovesNothing) {
  // With and without an existing _smazano_; the moves run without the right to ignore modes.
  for (const bool maSmazane : {false, true}) {
    SCOPED_TRACE(maSmazane);
    TDocasnaSlozka slozka;
    TStrom pred{{"a.fits", "A"}, {"a.xml", "X"}, {"b.fits", "B"}};
    if (maSmazane) pred["_smazano_"] = "<dir>";
    Vytvor(slozka.Cesta(), pred);
    ASSERT_EQ(::chmod(slozka.Cesta().c_str(), 0555), 0);
    // Without _smazano_, creating it is the first step to fail; with it, the rename fails. b.fits
    // must fail the same way as a.fits.
    const C ocekavana = maSmazane ? C::NelzePresunout : C::SmazaneNelzeVytvorit;
    EXPECT_TRUE(VDetskemProcesu([&] {
      TPresouvac presouvac(slozka.Cesta());
      return presouvac.Presun("a.fits").Chyba == ocekavana && presouvac.Presun("b.fits").Chyba == ocekavana;
    }));
    ::chmod(slozka.Cesta().c_str(), 0755);
    EXPECT_EQ(Strom(slozka.Cesta()), pred);
  }
}

/*
 * Tests the folder's image list. SeradSoubory orders TSoubor entries by name or by time, ascending
 * or descending. Names compare as unsigned bytes, and entries with equal times fall back to their
 * names. The whole entry moves, so Index still points to the record it came from. A second test
 * compares the sort with a plain exchange sort on random lists with no ties. NactiPolozkyAdresare
 * scans a folder, lists the entries with known extensions whatever their case, numbers them in
 * scan order and gives each its time stamp.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/seznam_souboru.h"
#include "support/docasna_slozka.h"

namespace {

std::vector<TSoubor> Seznam(std::initializer_list<std::pair<const char*, double>> polozky) {
  std::vector<TSoubor> v;
  // Index is the position in the initializer list, so after sorting it shows where each entry
  // started.
  for (auto [jmeno, cas] : polozky) v.push_back({jmeno, cas, static_cast<uint32_t>(v.size())});
  return v;
}

std::vector<std::string> Jmena(const std::vector<TSoubor>& v) {
  std::vector<std::string> j;
  for (const TSoubor& s : v) j.push_back(s.Jmeno);
  return j;
}

}  // namespace

// The list's order for both keys and directions.
TEST(FileListSort, ByNameAndTimeInBothDirections) {
  struct Pripad {
    const char* popis;
    std::vector<TSoubor> sken;
    bool podleCasu, vzestupne;
    std::vector<std::string> ocekavane;
  };
  // Worked orders from the cases. "img1.fits" < "img10.fits" < "img2.fits" because '.' (0x2E) is
  // below '0' (0x30). 'B' (0x42) comes before 'a' (0x61). A first byte of 0xC3 comes after 'z'
  // (0x7A). Equal times sort by name ascending, even when the newest come first.
  const Pripad pripady[] = {
      {"'.' sorts before '0'",
       Seznam({{"img2.fits", 0}, {"img10.fits", 0}, {"img1.fits", 0}}),
       false,
       true,
       {"img1.fits", "img10.fits", "img2.fits"}},
      {"descending by name",
       Seznam({{"img1.fits", 0}, {"img2.fits", 0}, {"img10.fits", 0}}),
       false,
       false,
       {"img2.fits", "img10.fits", "img1.fits"}},
      {"a prefix comes first, ascending",
       Seznam({{"a.fits", 0}, {"a.fit", 0}}),
       false,
       true,
       {"a.fit", "a.fits"}},
      {"a prefix comes first, ascending (other scan)",
       Seznam({{"a.fit", 0}, {"a.fits", 0}}),
       false,
       true,
       {"a.fit", "a.fits"}},
      {"a prefix comes last, descending",
       Seznam({{"a.fit", 0}, {"a.fits", 0}}),
       false,
       false,
       {"a.fits", "a.fit"}},
      {"upper case before lower case", Seznam({{"a.fit", 0}, {"B.fit", 0}}), false, true, {"B.fit", "a.fit"}},
      {"UTF-8 bytes compare unsigned",
       Seznam({{"\xc3\xa1.fit", 0}, {"z.fit", 0}}),
       false,
       true,
       {"z.fit", "\xc3\xa1.fit"}},
      {"time ascending", Seznam({{"c", 3}, {"a", 1}, {"b", 2}}), true, true, {"a", "b", "c"}},
      {"time descending: newest first", Seznam({{"a", 1}, {"c", 3}, {"b", 2}}), true, false, {"c", "b", "a"}},
      {"equal times by name", Seznam({{"x", 2}, {"z", 1}, {"y", 1}}), true, true, {"y", "z", "x"}},
      {"equal times by name, newest first", Seznam({{"x", 2}, {"y", 2}, {"z", 1}, {"w", 2}}), true, false,
       {"w", "x", "y", "z"}},
      {"one file", Seznam({{"only", 5}}), true, false, {"only"}},
  };
  for (const Pripad& p : pripady) {
    // The sort works on a copy, so p.sken stays in scan order for the lookup below.
    std::vector<TSoubor> v = p.sken;
    SeradSoubory(v, p.podleCasu, p.vzestupne);
    EXPECT_EQ(Jmena(v), p.ocekavane) << p.popis;
    // Whole entries move: each keeps the index of its record.
    for (const TSoubor& s : v) {
      // The names within one case are distinct, so find_if finds the entry's only origin.
      const auto puvodni =
          std::find_if(p.sken.begin(), p.sken.end(), [&](const TSoubor& t) { return t.Jmeno == s.Jmeno; });
      EXPECT_EQ(s.Index, puvodni->Index) << p.popis;
    }
  }
}

// The order of the Part's exchange sort wherever it is defined (no two entries tie): the same
// lists, shuffled, give the same order, as an exchange sort written out plainly leaves it.
TEST(FileListSort, SameOrderAsAnExchangeSortWithoutTies) {
  // For each position i, any later entry that must come before it is swapped in. Without ties this
  // gives a full order.
  auto vymenou = [](std::vector<TSoubor> v, bool podleCasu, bool vzestupne) {
    auto pred = [&](const TSoubor& j, const TSoubor& i) {  // entry j must come before entry i
      // Only times are compared here; equal times are never produced, so the name tie break is not
      // needed.
      if (podleCasu) return vzestupne ? i.Datum > j.Datum : i.Datum < j.Datum;
      // Only the shared length is compared. When one name is a prefix of the other this returns
      // false, which is why the names below have equal length.
      for (size_t k = 0; k < std::min(j.Jmeno.size(), i.Jmeno.size()); ++k) {
        const auto bj = static_cast<unsigned char>(j.Jmeno[k]), bi = static_cast<unsigned char>(i.Jmeno[k]);
        if (bj != bi) return vzestupne ? bj < bi : bj > bi;
      }
      return false;
    };
    for (size_t i = 0; i + 1 < v.size(); ++i)
      for (size_t j = i + 1; j < v.size(); ++j)
        if (pred(v[j], v[i])) std::swap(v[i], v[j]);
    return v;
  };
  // A fixed seed gives the same lists on every run.
  std::mt19937 g(3103);
  for (int pokus = 0; pokus < 20; ++pokus) {
    // Names of equal length never tie as prefixes; times are distinct.
    std::vector<TSoubor> sken;
    for (uint32_t i = 0; i < 300; ++i) {
      std::string jmeno(6, ' ');
      // Bytes from 0x21 up to 0x21+199 = 0xE8: no blanks or control characters, and bytes above
      // 0x7F test the unsigned comparison.
      for (char& c : jmeno) c = static_cast<char>(0x21 + g() % 200);
      // Times are i × 0.37 plus at most 0.0999, which is less than the 0.37 step, so no two times
      // are equal.
      sken.push_back({jmeno + ".fits", double(i) * 0.37 + double(g() % 1000) * 1e-4, i});
    }
    // Sorting and then unique drop repeated names, so no two names tie. Index keeps the original
    // i.
    std::sort(sken.begin(), sken.end(), [](const TSoubor& a, const TSoubor& b) { return a.Jmeno < b.Jmeno; });
    sken.erase(std::unique(sken.begin(), sken.end(), [](const TSoubor& a, const TSoubor& b) { return a.Jmeno == b.Jmeno; }),
               sken.end());
    // Shuffling gives both sorts an input that is not already in order.
    std::shuffle(sken.begin(), sken.end(), g);
    for (bool podleCasu : {false, true})
      for (bool vzestupne : {false, true}) {
        std::vector<TSoubor> v = sken;
        SeradSoubory(v, podleCasu, vzestupne);
        // ASSERT ends the test at the first combination that differs, with the key and direction
        // in the message.
        ASSERT_EQ(Jmena(v), Jmena(vymenou(sken, podleCasu, vzestupne))) << podleCasu << vzestupne;
      }
  }
}

// Which directory entries the scan lists, with their time stamps.
TEST(FolderScan, KnownExtensionsOfRegularFilesAndFolders) {
  TDocasnaSlozka d;
  // Matching ignores case (FIT, fit, Fit, FTS). A name with non-ASCII bytes is listed as long as
  // its extension matches.
  const std::vector<std::string> listovane = {"a.FIT", "b.fit", "c.Fit",        "d.rwl",
                                              "e.ser", "f.FTS", "\xff\xfe.fits"};
  for (const std::string& j : listovane) std::ofstream(d.Cesta(j)) << "x";
  // These are not listed: a second extension after the known one, another extension, a bare name
  // equal to an extension, and ".bak".
  for (const char* j : {"g.fits.gz", "h.txt", "fits", "i.fits.bak"}) std::ofstream(d.Cesta(j)) << "x";
  ASSERT_EQ(::mkdir(d.Cesta("d.fits").c_str(), 0755), 0);  // a folder with a known extension is listed
  // A folder without a known extension is not listed.
  ASSERT_EQ(::mkdir(d.Cesta("sub").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(d.Cesta("p.fits").c_str(), 0644), 0);  // a FIFO is never an image
  // A known time stamp: 1 January 2001 00:00 UTC is day 36892.
  const timespec casy[2] = {{978307200, 0}, {978307200, 0}};
  // Sets both the access and the modification time of a.FIT to the same known second.
  ASSERT_EQ(::utimensat(AT_FDCWD, d.Cesta("a.FIT").c_str(), casy, 0), 0);

  // The scan is given a folder path ending in "/".
  const std::vector<TSoubor> v = NactiPolozkyAdresare(d.Cesta() + "/");
  std::vector<std::string> jmena = Jmena(v);
  std::sort(jmena.begin(), jmena.end());
  std::vector<std::string> ocekavane = listovane;
  ocekavane.push_back("d.fits");
  std::sort(ocekavane.begin(), ocekavane.end());
  EXPECT_EQ(jmena, ocekavane);
  for (size_t i = 0; i < v.size(); ++i) {
    // Index numbers the entries in the order the scan returns them.
    EXPECT_EQ(v[i].Index, i);
    if (v[i].Jmeno == "a.FIT") {
      EXPECT_DOUBLE_EQ(v[i].Datum, 36892.0);
    }
  }
  // A folder that is missing gives an empty list and no error.
  EXPECT_TRUE(NactiPolozkyAdresare(d.Cesta() + "/missing/").empty());
}

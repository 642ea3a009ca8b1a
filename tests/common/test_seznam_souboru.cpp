#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/seznam_souboru.h"
#include "support/docasna_slozka.h"

namespace {

std::vector<TSoubor> Seznam(std::initializer_list<std::pair<const char*, double>> polozky) {
  std::vector<TSoubor> v;
  for (auto [jmeno, cas] : polozky) v.push_back({jmeno, cas, static_cast<uint32_t>(v.size())});
  return v;
}

std::vector<std::string> Jmena(const std::vector<TSoubor>& v) {
  std::vector<std::string> j;
  for (const TSoubor& s : v) j.push_back(s.Jmeno);
  return j;
}

}  // namespace

// The list's order exactly as its exchange sort leaves it, for both keys and directions.
TEST(FileListSort, ByNameAndTimeInBothDirections) {
  struct Pripad {
    const char* popis;
    std::vector<TSoubor> sken;
    bool podleCasu, vzestupne;
    std::vector<std::string> ocekavane;
  };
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
      {"a prefix keeps the scan order, ascending",
       Seznam({{"a.fits", 0}, {"a.fit", 0}}),
       false,
       true,
       {"a.fits", "a.fit"}},
      {"a prefix keeps the scan order, ascending (other scan)",
       Seznam({{"a.fit", 0}, {"a.fits", 0}}),
       false,
       true,
       {"a.fit", "a.fits"}},
      {"a prefix keeps the scan order, descending",
       Seznam({{"a.fits", 0}, {"a.fit", 0}}),
       false,
       false,
       {"a.fits", "a.fit"}},
      {"a prefix keeps the scan order, descending (other scan)",
       Seznam({{"a.fit", 0}, {"a.fits", 0}}),
       false,
       false,
       {"a.fit", "a.fits"}},
      {"upper case before lower case", Seznam({{"a.fit", 0}, {"B.fit", 0}}), false, true, {"B.fit", "a.fit"}},
      {"UTF-8 bytes compare unsigned",
       Seznam({{"\xc3\xa1.fit", 0}, {"z.fit", 0}}),
       false,
       true,
       {"z.fit", "\xc3\xa1.fit"}},
      {"time ascending", Seznam({{"c", 3}, {"a", 1}, {"b", 2}}), true, true, {"a", "b", "c"}},
      {"time descending: newest first", Seznam({{"a", 1}, {"c", 3}, {"b", 2}}), true, false, {"c", "b", "a"}},
      {"equal times next to each other stay",
       Seznam({{"x", 2}, {"y", 1}, {"z", 1}}),
       true,
       true,
       {"y", "z", "x"}},
      // The exchange sort is not stable: an exchange with a third entry can reorder equal times.
      {"equal times moved by an exchange",
       Seznam({{"x", 2}, {"y", 2}, {"z", 1}}),
       true,
       true,
       {"z", "y", "x"}},
      {"one file", Seznam({{"only", 5}}), true, false, {"only"}},
  };
  for (const Pripad& p : pripady) {
    std::vector<TSoubor> v = p.sken;
    SeradSoubory(v, p.podleCasu, p.vzestupne);
    EXPECT_EQ(Jmena(v), p.ocekavane) << p.popis;
    // Whole entries move: each keeps the index of its record.
    for (const TSoubor& s : v) {
      const auto puvodni =
          std::find_if(p.sken.begin(), p.sken.end(), [&](const TSoubor& t) { return t.Jmeno == s.Jmeno; });
      EXPECT_EQ(s.Index, puvodni->Index) << p.popis;
    }
  }
}

// Which directory entries the scan lists, with their time stamps.
TEST(FolderScan, KnownExtensionsOfRegularFilesAndFolders) {
  TDocasnaSlozka d;
  const std::vector<std::string> listovane = {"a.FIT", "b.fit", "c.Fit",        "d.rwl",
                                              "e.ser", "f.FTS", "\xff\xfe.fits"};
  for (const std::string& j : listovane) std::ofstream(d.Cesta(j)) << "x";
  for (const char* j : {"g.fits.gz", "h.txt", "fits", "i.fits.bak"}) std::ofstream(d.Cesta(j)) << "x";
  ASSERT_EQ(::mkdir(d.Cesta("d.fits").c_str(), 0755), 0);  // a folder with a known extension is listed
  ASSERT_EQ(::mkdir(d.Cesta("sub").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(d.Cesta("p.fits").c_str(), 0644), 0);  // a FIFO is never an image
  // A known time stamp: 1 January 2001 00:00 UTC is day 36892.
  const timespec casy[2] = {{978307200, 0}, {978307200, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, d.Cesta("a.FIT").c_str(), casy, 0), 0);

  const std::vector<TSoubor> v = NactiPolozkyAdresare(d.Cesta() + "/");
  std::vector<std::string> jmena = Jmena(v);
  std::sort(jmena.begin(), jmena.end());
  std::vector<std::string> ocekavane = listovane;
  ocekavane.push_back("d.fits");
  std::sort(ocekavane.begin(), ocekavane.end());
  EXPECT_EQ(jmena, ocekavane);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].Index, i);
    if (v[i].Jmeno == "a.FIT") EXPECT_DOUBLE_EQ(v[i].Datum, 36892.0);
  }
  EXPECT_TRUE(NactiPolozkyAdresare(d.Cesta() + "/missing/").empty());
}

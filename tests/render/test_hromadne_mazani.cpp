/*
 * Tests bulk culling of frames by their median. Posud judges one file's statistics against a range
 * built by MezeZTolerance or given as per-channel bounds, and StatistikaZeZaznamu turns a cached
 * record into such statistics. Skenuj walks a folder's file list on a thread pool, reports each
 * file through an IPrubehSkenu host and returns the indices judged out of range. PresunMimoRozsah
 * takes those indices and moves the files, with their same-stem companions, into "_smazano_".
 * THost turns every reported line into text so a whole scan compares with one expected list, and
 * hosts derived from it delete files or ask for a stop mid-scan.
 */
#include "render/hromadne_mazani.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "formats/libraw.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"
#include "render/fyzikalni_median.h"
#include "support/ser_writer.h"
#include "support/snimky_noci.h"

namespace {

// A median that is not a number; the range rule lets it pass as in range.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
using P = TPosudek;

// Only channel R is filled; G and B stay 0. Passing platny false marks R invalid, which leaves the
// file not judged.
TVysledekMedianu Mono(double median, bool platny = true) {
  TVysledekMedianu v;
  v.Platny = {platny, false, false};
  v.Median = {median, 0, 0};
  return v;
}
// All three channels valid, so each is compared with its own band.
TVysledekMedianu Barevny(double r, double g, double b) {
  TVysledekMedianu v;
  v.Barevny = true;
  v.Platny = {true, true, true};
  v.Median = {r, g, b};
  return v;
}

// Records what the scan reports, one text per line, and can ask to stop at a given index.
class THost : public IPrubehSkenu {
 public:
  // The scan stops only once PoziceSouboru reports this index; the default is never reached by the
  // short lists here.
  uint64_t zastavitNa = UINT64_MAX;
  bool zastavit = false;
  std::vector<std::string> radky;
  std::vector<uint64_t> pozice;

  // The scan polls this; it turns true only after the chosen position is reported, so the stop
  // lands while that file is being measured.
  bool Zastavit() const override { return zastavit; }
  void PoziceSouboru(uint64_t index) override {
    pozice.push_back(index);
    if (index == zastavitNa) zastavit = true;
  }
  void ZacatekSouboru(std::string_view) override {}
  void Radek(std::string_view jmeno, const TRadekSkenu& r) override {
    std::string t(jmeno);
    // A nonzero status replaces the verdict; in the expectations a truncated frame gives 1, an
    // unreadable camera file 2 and a missing file 3.
    if (r.Stav != 0) {
      t += " status " + std::to_string(r.Stav);
    } else {
      // Indexed by the TPosudek value, so the order must follow in, out, not judged.
      static const char* const posudky[] = {"in", "out", "not judged"};
      t += std::string(" ") + posudky[static_cast<int>(r.Posudek)];
      // A file that is not judged has no median to show; the others show R, e.g. 1600 as "1600.0".
      if (r.Posudek != P::Neposouzen) t += " " + Cislo(r.Statistika.Median[0]);
    }
    radky.push_back(t);
  }
  void MedianPripravPrubeh(int32_t) override {}
  void MedianAktualizujPrubeh() override {}

  // One decimal keeps every line exactly comparable, e.g. -300 becomes "-300.0".
  static std::string Cislo(double x) {
    char t[40];
    std::snprintf(t, sizeof t, "%.1f", x);
    return t;
  }
};

// Small frames keep each load and median fast across the many files written below.
constexpr uint32_t W = 40, H = 30;
std::vector<double> Pole(double pozadi) { return HvezdnePole(pozadi, W, H); }
TFitsPisar Fits(TUlozeni u, const std::vector<double>& v) { return FitsSnimek(u, W, H, v); }

// The whole file as bytes, so moved files can be checked to be unchanged.
std::string Obsah(const std::string& cesta) {
  std::ifstream f(cesta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every entry starts with no cached statistics, so the scan has to load the file itself.
std::vector<TSouborKeSkenu> Seznam(const std::vector<std::string>& jmena) {
  std::vector<TSouborKeSkenu> s;
  for (const std::string& j : jmena) s.push_back({j, false, {}});
  return s;
}

}  // namespace

TEST(HromadneMazani, RangeRule) {
  struct Pripad {
    const char* nazev;
    TMeze meze;
    TVysledekMedianu soubor;
    P posudek;
  };
  // 5 % around 1000, about 950 to 1050.
  const TMeze pet = MezeZTolerance(Mono(1000), 5);
  const TMeze zaporne = MezeZTolerance(Mono(-200), 10);
  // Each channel gets its own band: R 900..1100, G 1800..2200, B -55..-45.
  const TMeze barevne = MezeZTolerance(Barevny(1000, 2000, -50), 10);
  // Explicit bounds per channel, minimum first; both ends count as in range.
  const TMeze hodnoty{{10, 20, 30}, {11, 21, 31}};
  const Pripad pripady[] = {
      {"5 %: 1050 is in", pet, Mono(1050), P::VRozsahu},
      {"5 %: 950 is in", pet, Mono(950), P::VRozsahu},
      {"5 %: 1050.1 is out", pet, Mono(1050.1), P::MimoRozsah},
      {"5 %: 949.9 is out", pet, Mono(949.9), P::MimoRozsah},
      {"negative median: around it", zaporne, Mono(-185), P::VRozsahu},
      {"negative median: -221 is out", zaporne, Mono(-221), P::MimoRozsah},
      {"negative median: -179 is out", zaporne, Mono(-179), P::MimoRozsah},
      {"negative median: 0 is out", zaporne, Mono(0), P::MimoRozsah},
      {"colour, each channel on its own", barevne, Barevny(1090, 1810, -54), P::VRozsahu},
      {"colour, G out", barevne, Barevny(1000, 2201, -50), P::MimoRozsah},
      {"colour, negative B out", barevne, Barevny(1000, 2000, -44), P::MimoRozsah},
      {"colour reference, mono file: G and B 0 are out", barevne, Mono(1000), P::MimoRozsah},
      {"mono reference, colour file: G and B above 0..0", pet, Barevny(1000, 1, 1), P::MimoRozsah},
      {"mono reference, colour file of zeros in G and B", pet, Barevny(1000, 0, 0), P::VRozsahu},
      {"values: both bounds belong to the range", hodnoty, Barevny(10, 21, 30), P::VRozsahu},
      {"values: just below a minimum", hodnoty, Barevny(10, 19.99, 30), P::MimoRozsah},
      {"a median that is not a number passes", pet, Mono(NaN), P::VRozsahu},
      {"R not valid: not judged", pet, Mono(1000, false), P::Neposouzen},
      {"colour with B not valid: not judged", barevne,
       [] {
         // The lambda builds a colour result whose B alone is invalid, which is enough to leave it
         // not judged.
         TVysledekMedianu v = Barevny(1000, 2000, 0);
         v.Platny[2] = false;
         return v;
       }(),
       P::Neposouzen},
  };
  for (const Pripad& p : pripady) EXPECT_EQ(Posud(p.meze, p.soubor), p.posudek) << p.nazev;
  // The tolerance is taken in single precision, the range symmetric around the median.
  EXPECT_DOUBLE_EQ(pet.Minimum[0], 1000 - 1000 * double(0.05f));
  EXPECT_DOUBLE_EQ(pet.Maximum[0], 1000 + 1000 * double(0.05f));
  // A mono reference leaves G and B at 0..0, which is why a colour file with G = 1 is out.
  EXPECT_EQ(pet.Minimum[1], 0);
  EXPECT_EQ(pet.Maximum[2], 0);
  // The half-width uses the median's magnitude: -200 plus or minus 20 gives -220..-180, so -185 is
  // in and -179 and -221 are out.
  EXPECT_DOUBLE_EQ(zaporne.Minimum[0], -200 - 200 * double(0.1f));
  EXPECT_DOUBLE_EQ(zaporne.Maximum[0], -200 + 200 * double(0.1f));
}

TEST(HromadneMazani, CachedStatisticsComeFromTheRecord) {
  TStrukturaSouboru z;
  TVysledekMedianu v;
  // A record with no known median gives no statistics.
  EXPECT_FALSE(StatistikaZeZaznamu(z, v));
  z.MedianZnam = {true, false, false};
  z.Median = {5, 0, 0};
  ASSERT_TRUE(StatistikaZeZaznamu(z, v));
  EXPECT_FALSE(v.Barevny);
  z.MedianZnam = {true, true, true};
  z.MedianBarevny = true;
  z.Median = {5, 6, 7};
  ASSERT_TRUE(StatistikaZeZaznamu(z, v));
  EXPECT_TRUE(v.Barevny);
  EXPECT_EQ(v.Median, z.Median);
  // A colour image whose B channel has no value stays colour: it is not judged, as the file
  // itself would not be.
  z.MedianZnam = {true, true, false};
  // Two known channels are still colour, and the missing B makes Posud return not judged.
  ASSERT_TRUE(StatistikaZeZaznamu(z, v));
  EXPECT_TRUE(v.Barevny);
  EXPECT_EQ(Posud(MezeZTolerance(Mono(5), 10), v), P::Neposouzen);
}

// A folder that mixes files in and out of range with files that cannot be judged.
TEST(HromadneMazani, ScanListsEveryFileOnceWithItsOutcome) {
  TDocasnaSlozka d;
  const std::string slozka = d.Cesta() + "/";
  ASSERT_TRUE(Fits(TUlozeni::U16, Pole(1000)).Zapis(d / "ref.fits"));
  ASSERT_TRUE(Fits(TUlozeni::U16, Pole(1040)).Zapis(d / "in.fits"));
  ASSERT_TRUE(Fits(TUlozeni::U16, Pole(1600)).Zapis(d / "bright.fits"));
  ASSERT_TRUE(Fits(TUlozeni::S16, Pole(-300)).Zapis(d / "negative.fits"));
  // The frame written without its last 3000 bytes fails to load and reports status 1.
  ASSERT_TRUE(Fits(TUlozeni::U16, Pole(1000)).UberKonec(3000).Zapis(d / "broken.fits"));
  // A file that loads but gives no statistics, reported as not judged.
  ASSERT_TRUE(FitsBezStatistiky().Zapis(d / "u64.fits"));
  {
    std::vector<float> f(W * H, 1000);
    // Two NaN samples are left out of the median, still 1000; the all-NaN frame has no median and
    // is not judged.
    f[5] = f[17] = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(TFitsPisar::Obraz(-32, W, H).Data(f).Zapis(d / "fewnan.fits"));
    std::fill(f.begin(), f.end(), std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(TFitsPisar::Obraz(-32, W, H).Data(f).Zapis(d / "allnan.fits"));  // no number at all
  }
  SerHlavicka ser;
  ASSERT_TRUE(TFitsPisar::ZapisBajty(d / "clip.ser", SerSoubor(ser, 1)));
  ASSERT_TRUE(TFitsPisar::ZapisBajty(d / "camera.cr2", {1, 2, 3}));
  // With raw support off, the camera file fails with status 2.
  PodporaRaw = false;

  // Entries sorted by name; gone.fits and video.ser do not exist on disk.
  std::vector<TSouborKeSkenu> soubory = Seznam({"allnan.fits", "bright.fits", "broken.fits", "cached.fits",
                                                "camera.cr2", "clip.ser", "fewnan.fits", "gone.fits", "in.fits",
                                                "negative.fits", "ref.fits", "u64.fits", "video.ser"});
  // Judged on the given statistics alone: 1090 lies within 900..1100.
  soubory[3].Znam = true;  // statistics from the main window, the file itself not needed
  soubory[3].Statistika = Mono(1090);
  // Against the mono reference G and B of 1 exceed 0..0, so this entry is out.
  soubory[12].Znam = true;  // a SER file is judged on its cached frame
  soubory[12].Statistika = Barevny(1000, 1, 1);

  TFondVlaken fond(3);
  const TMeze meze = MezeZTolerance(Mono(1000), 10);
  THost host;
  // Index 10 is ref.fits, which gets no line; clip.ser gets none either.
  const TVysledekSkenu v = Skenuj(fond, slozka, soubory, 10, meze, false, host);
  EXPECT_FALSE(v.Zruseno);
  // bright.fits, negative.fits and video.ser, by their positions in the list.
  EXPECT_EQ(v.MimoRozsah, (std::vector<uint64_t>{1, 9, 12}));
  const std::vector<std::string> ocekavane{
      "allnan.fits not judged", "bright.fits out 1600.0", "broken.fits status 1",     "cached.fits in 1090.0",
      "camera.cr2 status 2",    "fewnan.fits in 1000.0",  "gone.fits status 3",       "in.fits in 1040.0",
      "negative.fits out -300.0", "u64.fits not judged",  "video.ser out 1000.0",
  };
  EXPECT_EQ(host.radky, ocekavane);
  // Positions are reported for every entry, including those that get no line.
  EXPECT_EQ(host.pozice.size(), soubory.size());
}

TEST(HromadneMazani, CancelledScanKeepsTheLinesSoFar) {
  TDocasnaSlozka d;
  const std::string slozka = d.Cesta() + "/";
  for (const char* j : {"a.fits", "b.fits", "c.fits", "d.fits"}) ASSERT_TRUE(Fits(TUlozeni::U16, Pole(5000)).Zapis(d / j));
  const std::vector<TSouborKeSkenu> soubory = Seznam({"a.fits", "b.fits", "c.fits", "d.fits"});
  TFondVlaken fond(2);
  THost host;
  // a.fits is the reference (index 0) and gets no line; the stop comes during c.fits, whose result
  // is dropped.
  host.zastavitNa = 2;  // asked while the third file is measured
  const TVysledekSkenu v = Skenuj(fond, slozka, soubory, 0, MezeZTolerance(Mono(1000), 10), false, host);
  EXPECT_TRUE(v.Zruseno);
  EXPECT_EQ(host.radky, std::vector<std::string>{"b.fits out 5000.0"});
  EXPECT_EQ(v.MimoRozsah, std::vector<uint64_t>{1});
  // A stop during the last file cancels the scan too.
  THost posledni;
  posledni.zastavitNa = 3;
  // Stopping at the last index still marks the scan cancelled rather than finished.
  EXPECT_TRUE(Skenuj(fond, slozka, soubory, 0, MezeZTolerance(Mono(1000), 10), false, posledni).Zruseno);
}

// Files deleted by another program while the scan runs, before or after their turn, and a name
// already taken in "_smazano_": each is left as it is, and the others are judged and moved.
TEST(HromadneMazani, FilesGoneOrTakenDuringTheScanAreLeftAndTheOthersGoOn) {
  // When c.fits begins, a.fits is deleted after its verdict and d.fits before it, so d reports
  // status 3 while a stays in the out list.
  struct TMazajici : THost {
    std::string slozka;
    void ZacatekSouboru(std::string_view jmeno) override {
      if (jmeno == "c.fits") {
        std::filesystem::remove(slozka + "a.fits");  // judged already
        std::filesystem::remove(slozka + "d.fits");  // still to come
      }
    }
  };
  TDocasnaSlozka d;
  const std::string slozka = d.Cesta() + "/";
  ASSERT_TRUE(Fits(TUlozeni::U16, Pole(1000)).Zapis(d / "ref.fits"));
  for (const char* j : {"a.fits", "b.fits", "c.fits", "d.fits", "e.fits"})
    ASSERT_TRUE(Fits(TUlozeni::U16, Pole(3000)).Zapis(d / j));
  std::filesystem::create_directory(d / "_smazano_");
  // An existing file under e's name makes e's move fail; e stays in place and the old file is
  // kept.
  ASSERT_TRUE(TFitsPisar::ZapisBajty(d / "_smazano_/e.fits", {'o', 'l', 'd'}));
  const std::string b = Obsah(d / "b.fits"), c = Obsah(d / "c.fits"), e = Obsah(d / "e.fits");

  const std::vector<TSouborKeSkenu> soubory = Seznam({"a.fits", "b.fits", "c.fits", "d.fits", "e.fits", "ref.fits"});
  TFondVlaken fond(2);
  TMazajici host;
  host.slozka = slozka;
  const TVysledekSkenu v = Skenuj(fond, slozka, soubory, 5, MezeZTolerance(Mono(1000), 10), false, host);
  EXPECT_EQ(host.radky, (std::vector<std::string>{"a.fits out 3000.0", "b.fits out 3000.0", "c.fits out 3000.0",
                                                  "d.fits status 3", "e.fits out 3000.0"}));
  ASSERT_EQ(v.MimoRozsah, (std::vector<uint64_t>{0, 1, 2, 4}));
  // Only b and c move: a is gone and e's name is taken.
  EXPECT_EQ(PresunMimoRozsah(slozka, soubory, v.MimoRozsah), 2u);
  EXPECT_EQ(Obsah(d / "_smazano_/b.fits"), b);
  EXPECT_EQ(Obsah(d / "_smazano_/c.fits"), c);
  EXPECT_EQ(Obsah(d / "_smazano_/e.fits"), "old");
  EXPECT_EQ(Obsah(d / "e.fits"), e);
  EXPECT_FALSE(std::filesystem::exists(d / "_smazano_/a.fits"));
  EXPECT_TRUE(std::filesystem::exists(d / "ref.fits"));
}

// Reading a large frame lets the window process messages during the read, not only around
// its statistics; a stop asked there leaves the frame unjudged and ends the scan.
TEST(HromadneMazani, MessagesRunDuringALongLoad) {
  // cte is true from the start of a file until its median step, i.e. during the read itself, and
  // counts message calls there.
  struct TPocitadlo : THost {
    bool zastavitHned = false;
    bool cte = false;
    int behemCteni = 0;
    void ZacatekSouboru(std::string_view) override { cte = true; }
    void MedianPripravPrubeh(int32_t) override { cte = false; }
    void ZpracujZpravy() override {
      behemCteni += cte;
      // The stop is raised at the first message call after the file's position is reported.
      if (zastavitHned && !pozice.empty()) zastavit = true;
    }
  };
  TDocasnaSlozka d;
  const std::string slozka = d.Cesta() + "/";
  // About nine million pixels, enough for the read to run in several steps.
  const uint32_t w = 3001, h = 3001;  // some million pixels: several reading steps
  ASSERT_TRUE(FitsSnimek(TUlozeni::U16, w, h, HvezdnePole(1000, w, h)).Zapis(d / "big.fits"));
  const std::vector<TSouborKeSkenu> soubory = Seznam({"big.fits"});
  TFondVlaken fond(2);
  const TMeze meze = MezeZTolerance(Mono(1000), 10);

  TPocitadlo host;
  EXPECT_FALSE(Skenuj(fond, slozka, soubory, UINT64_MAX, meze, false, host).Zruseno);
  EXPECT_EQ(host.radky, std::vector<std::string>{"big.fits in 1000.0"});
  // At least three message calls must happen while the file is read.
  EXPECT_GE(host.behemCteni, 3);

  TPocitadlo stop;
  stop.zastavitHned = true;
  EXPECT_TRUE(Skenuj(fond, slozka, soubory, UINT64_MAX, meze, false, stop).Zruseno);
  // A stop during the read leaves the frame with no line at all.
  EXPECT_TRUE(stop.radky.empty());
}

// One night's folder stored three ways culls the same files, and moves them whole.
TEST(HromadneMazani, SameFolderInEveryStorageCullsTheSameFiles) {
  struct Noc {
    std::vector<double> pozadi;  // sky per frame; frame 0 is the reference
    std::vector<TUlozeni> ulozeni;
    std::vector<std::string> mimo;
  };
  const Noc noci[] = {
      {{1000, 1010, 990, 1500, 1005, 2000, 1095, 700, 905},
       {TUlozeni::U16, TUlozeni::S16, TUlozeni::F32},
       {"light_4.fits", "light_6.fits", "light_8.fits"}},
      // Bias-subtracted frames: a range around a negative median.
      {{-20, -21, -19, -40, -23, 5, -17, -20},
       {TUlozeni::S16, TUlozeni::F32},
       {"light_4.fits", "light_5.fits", "light_6.fits", "light_7.fits"}},
  };
  for (const Noc& noc : noci) {
    for (const TUlozeni u : noc.ulozeni) {
      SCOPED_TRACE(std::to_string(noc.pozadi[0]) + " storage " + std::to_string(static_cast<int>(u)));
      TDocasnaSlozka d;
      const std::string slozka = d.Cesta() + "/";
      std::map<std::string, std::string> puvodni;  // every file's bytes
      std::vector<std::string> jmena;
      for (size_t i = 0; i < noc.pozadi.size(); ++i) {
        const std::string jmeno = "light_" + std::to_string(i + 1) + ".fits";
        // A same-stem companion that must move together with its frame.
        const std::string bok = "light_" + std::to_string(i + 1) + ".xml";
        ASSERT_TRUE(Fits(u, Pole(noc.pozadi[i])).Zapis(d / jmeno));
        ASSERT_TRUE(TFitsPisar::ZapisBajty(d / bok, {uint8_t('<'), uint8_t(i)}));
        puvodni[jmeno] = Obsah(d / jmeno);
        puvodni[bok] = Obsah(d / bok);
        jmena.push_back(jmeno);
      }
      TFondVlaken fond(4);
      TVysledekMedianu reference;
      // The reference median is measured from frame 0 itself; 0 is the success result.
      ASSERT_EQ(ZjistiStatistikuSouboru(fond, reference, d / jmena[0], false, nullptr), 0);
      EXPECT_NEAR(reference.Median[0], noc.pozadi[0], 1e-3);

      const std::vector<TSouborKeSkenu> soubory = Seznam(jmena);
      THost host;
      const TVysledekSkenu v = Skenuj(fond, slozka, soubory, 0, MezeZTolerance(reference, 10), false, host);
      std::vector<std::string> mimo;
      for (uint64_t i : v.MimoRozsah) mimo.push_back(jmena[i]);
      EXPECT_EQ(mimo, noc.mimo);
      EXPECT_EQ(PresunMimoRozsah(slozka, soubory, v.MimoRozsah), noc.mimo.size());

      // Each file is byte for byte where it belongs; the moved ones took their companions.
      for (const auto& [jmeno, bajty] : puvodni) {
        // A companion is mapped to its frame by the stem before the first dot, so it is expected
        // wherever its frame went.
        const std::string fits = jmeno.substr(0, jmeno.find('.')) + ".fits";
        const bool presunut = std::find(noc.mimo.begin(), noc.mimo.end(), fits) != noc.mimo.end();
        EXPECT_EQ(Obsah(presunut ? d / ("_smazano_/" + jmeno) : d / jmeno), bajty) << jmeno;
        EXPECT_EQ(std::filesystem::exists(presunut ? d / jmeno : d / ("_smazano_/" + jmeno)), false) << jmeno;
      }
    }
  }
}

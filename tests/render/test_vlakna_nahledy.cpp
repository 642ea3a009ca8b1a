/*
 * Tests the thumbnail run, which fills one record per file on the worker pools. THostitel stands
 * in for the main window and supplies the paths, records, stretch input and flags, and it counts
 * progress steps, paints and message calls. Each test starts a run with SpustVytvareniNahledu and
 * compares the records with Reference, which makes the same thumbnail on the calling thread.
 * Stops, nested starts, list reloads and file changes are injected from priZpravach, which runs
 * each time the waiting run processes messages. The pools are released after every test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "render/definice_vlaken.h"
#include "render/vlakna_nahledy.h"
#include "render/zmenseni_nahledu.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"
#include "support/ser_writer.h"

namespace {

// The main window as a run sees it: its own list of records and paths, flags and counters.
class THostitel : public IHostitelNahledu {
 public:
  // The stretch each run reads through VstupBehu. Reference reads the same fields, so a test that
  // edits them between runs changes both sides alike.
  TVstupBehuNahledu vstup{1000, 30000, bh16, false, 1, 99};
  std::vector<std::string> cesty;
  // Held by pointer so a test can drop the records mid-run (see ClosingDuringARun); after that
  // PocetSouboru reports 0 and Zaznam returns null.
  std::unique_ptr<std::vector<TStrukturaSouboru>> zaznamy;
  const TGammaLut* gamma = nullptr;
  std::atomic<bool> koncime{false};
  std::atomic<bool> vytvarim{false};
  std::chrono::milliseconds krok{200};
  int32_t maximum = -1;          // ZacniPrubeh
  std::vector<int32_t> prubeh;   // PosunPrubeh
  std::vector<int> prekresleni;  // PrekresliNahled per position
  int zpravy = 0;
  std::function<void()> priZpravach;
  std::function<void(size_t)> priPrekresleni;

  void NovySeznam(std::vector<std::string> c) {
    cesty = std::move(c);
    // Makes fresh default records and zeroes the paint counts, so pointers to the old records
    // dangle; a run must be stopped before this is called.
    zaznamy = std::make_unique<std::vector<TStrukturaSouboru>>(cesty.size());
    prekresleni.assign(cesty.size(), 0);
  }
  TStrukturaSouboru& Z(size_t p) { return (*zaznamy)[p]; }

  TVstupBehuNahledu VstupBehu() override { return vstup; }
  size_t PocetSouboru() override { return zaznamy ? cesty.size() : 0; }
  TStrukturaSouboru* Zaznam(size_t p) override {
    return zaznamy && p < zaznamy->size() ? &(*zaznamy)[p] : nullptr;
  }
  std::string CestaSouboru(size_t p) override { return cesty.at(p); }
  const TGammaLut* Gamma() override { return gamma; }
  std::atomic<bool>& Koncime() override { return koncime; }
  std::atomic<bool>& VytvarimNahledy() override { return vytvarim; }
  void ZacniPrubeh(int32_t m) override { maximum = m; }
  void PosunPrubeh(int32_t h) override { prubeh.push_back(h); }
  // Checks that a paint only happens once the record is marked ready, and that it never happens
  // past the list. The test hook then sees the finished record.
  void PrekresliNahled(size_t p) override {
    ASSERT_LT(p, prekresleni.size());
    ++prekresleni[p];
    // What a paint reads of a ready record.
    EXPECT_TRUE(Z(p).NahledHotov.load(std::memory_order_acquire));
    if (priPrekresleni) priPrekresleni(p);
  }
  void ObnovMrizku() override {}
  void ZpracujZpravy() override {
    ++zpravy;
    if (priZpravach) priZpravach();
  }
  // The same wait step is used whatever is asked; tests lower it to 1 ms so the message hook fires
  // many times per run.
  std::chrono::milliseconds KrokCekani(bool) override { return krok; }
};

// What a record holds after a run: compared between runs.
struct TOtisk {
  // -1 for files that could not be read, as the tests expect.
  int64_t velikost;
  std::vector<uint16_t> data;
  std::vector<uint32_t> pixely;
  bool operator==(const TOtisk&) const = default;
};
TOtisk Otisk(const TStrukturaSouboru& z) { return {z.Velikost, z.Data, z.Bitmapa.Pixely}; }

// The thumbnail of one file made directly, without the threads.
TOtisk Reference(const std::string& cesta, const THostitel& h) {
  TStrukturaSouboru z;
  TPracovniPametNahledu pamet;
  // The data is loaded fresh from disk, so the file must still exist. The host's gamma pointer
  // must be set before the call, just as for the run it is compared with.
  NactiNahledZDisku(cesta, z, pamet);
  const TMezeBehuNahledu m =
      MezeBehuNahledu(h.vstup.SpodniHranice, h.vstup.HorniHranice, h.vstup.BitovaHloubka);
  TRoztazeniNahledu r{m.DolniMez,          m.Meritko,           h.vstup.Individualne,
                      h.vstup.ProcentoMin, h.vstup.ProcentoMax, h.gamma};
  VykresliNahled(z, r, pamet);
  return Otisk(z);
}

// A folder of test files shared by the tests: FITS images of several kinds, a SER clip and
// broken files.
class Slozka {
 public:
  // Built on first use and kept until exit, so the files are written once for all tests in the
  // program.
  static Slozka& Jedna() {
    static Slozka s;
    return s;
  }
  std::vector<std::string> cesty;
  std::vector<std::string> male;  // many small FITS files for the stop/start tests
  TDocasnaSlozka slozka;

 private:
  Slozka() {
    auto obraz = [](int bitpix, uint64_t w, uint64_t h, uint64_t rovin, uint32_t semeno) {
      TFitsPisar p = TFitsPisar::Obraz(bitpix, w, h, rovin);
      // Samples are written shifted down by 32768 below, so BZERO restores values in 0..65535.
      if (bitpix == 16) p.Cislo("BZERO", 32768);
      std::mt19937 gen(semeno);
      // Zero planes counts as one. For example, a16 writes 1000*600 samples and d16rgb writes
      // 420*300*3.
      for (uint64_t i = 0; i < w * h * (rovin ? rovin : 1); ++i) {
        // Every 97th sample gets 60000 added over noise of 0..4999, giving bright outliers that a
        // percentile stretch must handle.
        const uint32_t v = gen() % 5000 + (i % 97 == 0 ? 60000 : 0);  // a faint field with stars
        if (bitpix == 8)
          p.Vzorek(static_cast<uint8_t>(v >> 8));
        else if (bitpix == 16)
          p.Vzorek(static_cast<int16_t>(int32_t(v) - 32768));
        else
          p.Vzorek(static_cast<float>(v) - 100.0f);
      }
      return p.Sestav();
    };
    auto zapis = [&](const std::string& jmeno, const std::vector<uint8_t>& b) {
      EXPECT_TRUE(TFitsPisar::ZapisBajty(slozka / jmeno, b));
      return slozka / jmeno;
    };
    // The order is fixed: tests index broken.fits as 4, e.ser as 5 and empty.ser as 7.
    cesty.push_back(zapis("a16.fits", obraz(16, 1000, 600, 0, 1)));
    cesty.push_back(zapis("b8.fit", obraz(8, 300, 200, 0, 2)));
    cesty.push_back(zapis("c32f.fts", obraz(-32, 900, 500, 0, 3)));
    cesty.push_back(zapis("d16rgb.fits", obraz(16, 420, 300, 3, 4)));
    cesty.push_back(zapis("broken.fits", std::vector<uint8_t>(100, 'x')));
    SerHlavicka ser;
    ser.sirka = 640;
    ser.vyska = 480;
    ser.hloubka = 12;
    cesty.push_back(zapis("e.ser", SerSoubor(ser, 2)));
    cesty.push_back(zapis("f16.fits", obraz(16, 1601, 900, 0, 5)));
    cesty.push_back(zapis("empty.ser", {}));
    for (int i = 0; i < 60; ++i)
      male.push_back(zapis("m" + std::to_string(i) + ".fits", obraz(16, 400, 300, 0, 100 + i)));
  }
};

// TearDown releases the pools, so a test that created or released them leaves nothing for the next
// one.
struct BehyNahledu : ::testing::Test {
  THostitel h;
  void TearDown() override { UvolniVlakna(); }
};

}  // namespace

TEST(ThumbnailRunLimits, FromTheSlidersByClass) {
  struct Radek {
    double s, h;
    TBitovaHloubka trida;
    uint64_t dolni;
    double jmenovatel, citatel;
  };
  // For example, the first row gives 10*255 = 2550 and a scale of 65535/(51000-2550), so 8-bit
  // sliders are scaled by 255. The fourth row gives 3*65536/65536 = 3, so 32-bit sliders are
  // divided by 65536. The third row truncates 1000.7 to 1000.
  const Radek tabulka[] = {
      {10, 200, bh8, 2550, 51000 - 2550, 65535},
      {5, 200, bh16, 5, 195, 65535},  // a typed maximum: still 16-bit positions
      {1000.7, 30000, bh16, 1000, 29000, 65535},
      {3 * 65536.0, 100 * 65536.0, bh32, 3, 97 * 65536.0, 4294967295.0},
      {7, 7, bh16, 7, 1, 65535},  // a denominator of 0 counts as 1
  };
  for (const Radek& r : tabulka) {
    const TMezeBehuNahledu m = MezeBehuNahledu(r.s, r.h, r.trida);
    EXPECT_EQ(m.DolniMez, r.dolni) << r.s << " " << r.h;
    // The scale is compared as a float, exactly as the code under test stores it.
    EXPECT_EQ(m.Meritko, static_cast<float>(r.citatel / r.jmenovatel)) << r.s << " " << r.h;
  }
}

TEST_F(BehyNahledu, AllFilesGetTheirThumbnails) {
  VytvorVlakna(3);
  h.NovySeznam(Slozka::Jedna().cesty);
  // Whenever messages run during a run, the busy flag must still be set.
  h.priZpravach = [&] { EXPECT_TRUE(h.vytvarim || !BehNahleduAktivni()); };
  SpustVytvareniNahledu(-1, h);
  EXPECT_FALSE(h.vytvarim);
  EXPECT_FALSE(BehNahleduAktivni());
  // The progress maximum counts every file, unreadable ones included.
  EXPECT_EQ(h.maximum, static_cast<int32_t>(h.cesty.size()));
  for (size_t p = 0; p < h.cesty.size(); ++p) {
    const TStrukturaSouboru& z = h.Z(p);
    EXPECT_TRUE(z.NahledHotov) << h.cesty[p];
    EXPECT_EQ(h.prekresleni[p], 1) << h.cesty[p];
    EXPECT_TRUE(Otisk(z) == Reference(h.cesty[p], h)) << h.cesty[p];
  }
  EXPECT_EQ(h.Z(4).Velikost, -1);  // broken.fits
  EXPECT_EQ(h.Z(7).Velikost, -1);  // empty.ser
  EXPECT_EQ(h.Z(5).Velikost, 640 * 480);
  EXPECT_EQ(h.Z(3).Velikost, 420 * 300 * 6);
}

TEST_F(BehyNahledu, OneAndEightWorkersMakeTheSameThumbnails) {
  TGammaLut lut;
  VytvorGammaLut(lut, 1.0f / 2.2f);
  for (const bool individualne : {false, true}) {
    std::vector<TOtisk> otisky[2];
    for (int i = 0; i < 2; ++i) {
      // Pools are created again in each round, which releases the previous ones first.
      VytvorVlakna(i == 0 ? 1 : 8);
      h.NovySeznam(Slozka::Jedna().cesty);
      h.vstup.Individualne = individualne;
      h.gamma = &lut;
      SpustVytvareniNahledu(-1, h);
      for (size_t p = 0; p < h.cesty.size(); ++p) otisky[i].push_back(Otisk(h.Z(p)));
    }
    EXPECT_TRUE(otisky[0] == otisky[1]) << "individual " << individualne;
  }
}

TEST_F(BehyNahledu, EmptyListOneFileAndNoRun) {
  VytvorVlakna(4);
  // No run active: stopping returns at once.
  ZastavVytvareniNahledu();
  EXPECT_FALSE(h.vytvarim);

  h.NovySeznam({});
  h.priZpravach = [&] { EXPECT_FALSE(h.vytvarim); };
  SpustVytvareniNahledu(-1, h);
  // With an empty list the progress bar is never started.
  EXPECT_EQ(h.maximum, -1);  // the progress bar is not touched
  EXPECT_TRUE(h.prubeh.empty());

  h.NovySeznam(Slozka::Jedna().cesty);
  h.priZpravach = nullptr;
  SpustVytvareniNahledu(-1, h);
  const TOtisk pred = Otisk(h.Z(0));
  h.maximum = -1;
  h.prubeh.clear();
  h.vstup.SpodniHranice = 0;  // another stretch, for one file
  // A single position repaints only that record and leaves the progress bar alone. Record 2 is
  // painted twice in total, record 0 once.
  SpustVytvareniNahledu(2, h);
  EXPECT_EQ(h.maximum, -1);
  EXPECT_TRUE(h.prubeh.empty());
  EXPECT_EQ(h.prekresleni[2], 2);
  EXPECT_EQ(h.prekresleni[0], 1);
  EXPECT_TRUE(Otisk(h.Z(0)) == pred);  // the others stay as they were
  EXPECT_TRUE(Otisk(h.Z(2)) == Reference(h.cesty[2], h));
  // A position past the list makes nothing.
  SpustVytvareniNahledu(100, h);
  EXPECT_FALSE(h.vytvarim);
}

TEST_F(BehyNahledu, AnotherStretchRedrawsWithoutReadingTheFiles) {
  VytvorVlakna(2);
  TDocasnaSlozka kopie;
  std::vector<std::string> cesty;
  for (const std::string& c : Slozka::Jedna().cesty) {
    const std::string k = kopie / c.substr(c.rfind('/') + 1);
    // Hard links let the copies be removed while the originals stay readable for Reference.
    ASSERT_EQ(::link(c.c_str(), k.c_str()), 0);
    cesty.push_back(k);
  }
  h.NovySeznam(cesty);
  SpustVytvareniNahledu(-1, h);
  // With the copies gone, the second run can only use data kept from the first, yet it must match
  // a fresh read under the new stretch.
  for (const std::string& c : cesty) ::unlink(c.c_str());
  h.vstup = {0, 2000, bh16, false, 1, 99};
  SpustVytvareniNahledu(-1, h);
  for (size_t p = 0; p < cesty.size(); ++p) {
    EXPECT_TRUE(h.Z(p).NahledHotov);
    EXPECT_TRUE(Otisk(h.Z(p)) == Reference(Slozka::Jedna().cesty[p], h)) << cesty[p];
  }
}

TEST_F(BehyNahledu, StopsAndNestedStartsAtRandomMoments) {
  VytvorVlakna(4);
  const std::vector<std::string>& male = Slozka::Jedna().male;
  std::vector<TOtisk> reference;
  for (const std::string& c : male) reference.push_back(Reference(c, h));
  h.krok = std::chrono::milliseconds(1);
  // Every paint, however interrupted the run, must show the final thumbnail and never a partial
  // one.
  h.priPrekresleni = [&](size_t p) { EXPECT_TRUE(Otisk(h.Z(p)) == reference[p]) << p; };
  // A fixed seed gives the same sequence of choices each time; only thread timing varies.
  std::mt19937 gen(12345);
  int hloubka = 0;
  h.priZpravach = [&] {
    const unsigned k = gen() % 100;
    // About 10% of calls stop the run, 4% nest a full run, 4% nest one position, 3% stop and
    // reload the list; hloubka caps nesting at three.
    if (k < 10) {
      ZastavVytvareniNahledu();
      EXPECT_FALSE(BehNahleduAktivni());
    } else if (k < 14 && hloubka < 3) {
      ++hloubka;
      SpustVytvareniNahledu(-1, h);
      --hloubka;
    } else if (k < 18 && hloubka < 3) {
      ++hloubka;
      SpustVytvareniNahledu(static_cast<int32_t>(gen() % male.size()), h);
      --hloubka;
    } else if (k < 21) {
      // The folder is read again: the run is stopped before the records go.
      ZastavVytvareniNahledu();
      h.NovySeznam(male);
    }
  };
  h.NovySeznam(male);
  for (int i = 0; i < 40; ++i) {
    // Every fifth outer run asks for one random position instead of all files.
    SpustVytvareniNahledu(i % 5 == 0 ? static_cast<int32_t>(gen() % male.size()) : -1, h);
    EXPECT_FALSE(BehNahleduAktivni());
    EXPECT_FALSE(h.vytvarim);
  }
  // Whatever happened, a run to its end gives every file its thumbnail.
  h.priZpravach = nullptr;
  SpustVytvareniNahledu(-1, h);
  for (size_t p = 0; p < male.size(); ++p) EXPECT_TRUE(Otisk(h.Z(p)) == reference[p]) << p;
}

TEST_F(BehyNahledu, ClosingDuringARun) {
  const std::vector<std::string>& male = Slozka::Jedna().male;
  h.krok = std::chrono::milliseconds(1);
  // Koncime set: the run ends, files not yet handed out stay without a thumbnail.
  VytvorVlakna(2);
  h.NovySeznam(male);
  // The closing flag is set at the first message call; files not yet handed out are left without a
  // thumbnail.
  h.priZpravach = [&] { h.koncime = true; };
  SpustVytvareniNahledu(-1, h);
  ZastavVytvareniNahledu();
  EXPECT_FALSE(h.vytvarim);
  h.koncime = false;

  // The threads released from inside the wait: the wait returns, later runs do nothing.
  h.NovySeznam(male);
  h.priZpravach = [&] {
    // Releasing the pools and dropping the records from inside the wait must still let the wait
    // return.
    UvolniVlakna();
    h.zaznamy.reset();
  };
  SpustVytvareniNahledu(-1, h);
  EXPECT_FALSE(h.vytvarim);
  h.priZpravach = nullptr;
  h.NovySeznam(male);
  SpustVytvareniNahledu(-1, h);
  // With no pools, a later run leaves record 0 unmade.
  EXPECT_FALSE(h.Z(0).NahledHotov);
}

TEST_F(BehyNahledu, FilesChangingUnderTheRun) {
  VytvorVlakna(4);
  TDocasnaSlozka pracovni;
  const std::vector<std::string>& male = Slozka::Jedna().male;
  std::vector<std::string> cesty;
  std::vector<uint8_t> obsah;
  for (size_t i = 0; i < male.size(); ++i) {
    cesty.push_back(pracovni / ("f" + std::to_string(i) + ".fits"));
    ASSERT_EQ(::link(male[i].c_str(), cesty.back().c_str()), 0);
  }
  // A valid 8-bit 50x40 picture that differs from the 400x300 originals.
  const std::vector<uint8_t> jiny = TFitsPisar::Obraz(8, 50, 40).Nuly(2000).Sestav();
  h.krok = std::chrono::milliseconds(1);
  size_t dalsi = 0;
  h.priZpravach = [&] {
    // Replaced by another picture, cut short, or deleted while the workers read.
    if (dalsi >= cesty.size()) return;
    const std::string& c = cesty[dalsi];
    ::unlink(c.c_str());
    if (dalsi % 3 == 0) TFitsPisar::ZapisBajty(c, jiny);
    if (dalsi % 3 == 1) TFitsPisar::ZapisBajty(c, std::vector<uint8_t>(3000, ' '));
    ++dalsi;
  };
  h.NovySeznam(cesty);
  SpustVytvareniNahledu(-1, h);
  for (size_t p = 0; p < cesty.size(); ++p) {
    const int64_t v = h.Z(p).Velikost;
    // A record may fail, or hold the original or the replacement, but never a size that mixes the
    // two.
    EXPECT_TRUE(v == -1 || v == 400 * 300 || v == 50 * 40) << p << ": " << v;
  }
}

/*
 * Tests the per-channel minimum, median and maximum of physical values (stored samples passed
 * through the FITS mapping). ZjistiMedianFits measures them from a file and ZjistiFyzikalniMedian
 * from a loaded buffer. A fixture writes a set of frames with reference figures once, and its
 * tests compare those figures to the last bit. The other tests build buffers and files by hand for
 * each storage kind, for scales that overflow, for frames read in many slices, and for files that
 * cannot be measured. Each measurement runs on a TFondVlaken, so the figures are checked on one
 * worker and on several.
 */
#include "render/fyzikalni_median.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "formats/FitsReader.h"
#include "formats/nacti_fit.h"
#include "render/hromadne_mazani.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"
#include "support/noc_astropy.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Copies typed samples as raw bytes in the machine's order, so they can be handed to the
// byte-pointer measuring calls.
template <class T>
std::vector<uint8_t> Bajty(const std::vector<T>& v) {
  std::vector<uint8_t> b(v.size() * sizeof(T));
  std::memcpy(b.data(), v.data(), b.size());
  return b;
}

// Per channel minimum, median, maximum.
using TTrojice = std::vector<std::array<double, 3>>;
// Takes one channel for mono and three for colour, keeping only the channels marked valid, so a
// channel with no figures is absent from the list rather than compared.
TTrojice Trojice(const TVysledekMedianu& v) {
  TTrojice t;
  for (int c = 0; c < (v.Barevny ? 3 : 1); ++c)
    if (v.Platny[c]) t.push_back({v.Minimum[c], v.Median[c], v.Maximum[c]});
  return t;
}

// Frames of astropy with numpy's figures, written once for every test here.
class TAstropy : public testing::Test {
 protected:
  // Runs once before the suite's tests. A failure to write the frames is kept in chyba_ rather
  // than asserted here, and each test then reports it from SetUp.
  static void SetUpTestSuite() {
    slozka_ = new TDocasnaSlozka;
    std::string chyba;
    ocekavane_ = new std::vector<TOcekavanaStatistika>;
    if (!NapisNocAstropy(slozka_->Cesta(), *ocekavane_, chyba)) chyba_ = new std::string(chyba);
  }
  static void TearDownTestSuite() {
    delete slozka_;
    delete ocekavane_;
    delete chyba_;
  }
  void SetUp() override {
    // Stops every test of the suite when the setup failed. *chyba_ is read only in the failure
    // message, which gtest builds only when the assertion fails.
    ASSERT_EQ(chyba_, nullptr) << *chyba_;
  }
  static std::string Cesta(const std::string& jmeno) { return *slozka_ / jmeno; }
  // Expected figures in the shape that Trojice gives, one triple per channel of the frame.
  static TTrojice Numpy(const TOcekavanaStatistika& o) {
    TTrojice t;
    for (int c = 0; c < o.Kanalu; ++c) t.push_back(o.Hodnoty[c]);
    return t;
  }

  // Heap objects behind static pointers: they outlive single tests, are made in SetUpTestSuite and
  // deleted in TearDownTestSuite. chyba_ stays null while the setup succeeds.
  static TDocasnaSlozka* slozka_;
  static std::vector<TOcekavanaStatistika>* ocekavane_;
  static std::string* chyba_;
};
TDocasnaSlozka* TAstropy::slozka_ = nullptr;
std::vector<TOcekavanaStatistika>* TAstropy::ocekavane_ = nullptr;
std::string* TAstropy::chyba_ = nullptr;

}  // namespace

// Every frame, read from its stored samples, gives numpy's float64 figures to the last bit;
// where the loaded buffer holds the file's values (every kind but the normalised floats), the
// buffer gives them too. On one worker and on several.
TEST_F(TAstropy, EveryStorageGivesNumpysFiguresExactly) {
  // A lower bound on the frame count, so the loop cannot pass by comparing nothing.
  ASSERT_GE(ocekavane_->size(), 60u);
  // The same frames are measured on one worker and on three, because the figures must not depend
  // on how the work is split.
  for (unsigned vlaken : {1u, 3u}) {
    TFondVlaken fond(vlaken);
    for (const TOcekavanaStatistika& o : *ocekavane_) {
      SCOPED_TRACE(o.Jmeno + ", workers " + std::to_string(vlaken));
      TVysledekMedianu v;
      ASSERT_EQ(ZjistiMedianFits(fond, v, Cesta(o.Jmeno), nullptr), TStavNacteni::Nacteno);
      EXPECT_EQ(v.Barevny, o.Kanalu == 3);
      EXPECT_EQ(Trojice(v), Numpy(o));

      TNactenyObraz obraz;
      NactiFitSoubor(obraz, Cesta(o.Jmeno), nullptr, nullptr);
      ASSERT_TRUE(obraz.Nacteno());
      // Loaded normalised floats no longer hold the file's values, so only the other kinds are
      // also measured from the buffer.
      if (obraz.TypDat == rdF32 || obraz.TypDat == rdRGBF32) continue;
      TVysledekMedianu b;
      // Here each buffer sample goes through obraz.Prevod, the loader's mapping, and must give the
      // same figures as the file path.
      ZjistiFyzikalniMedian(fond, b, obraz.TypDat, obraz.PocetPrvku, obraz.Sirka, obraz.Vyska,
                            obraz.Data.Data(), obraz.Prevod, nullptr);
      EXPECT_EQ(Trojice(b), Numpy(o)) << "from the buffer of kind " << obraz.TypDat;
    }
  }
}

// One night stored seven ways: every frame has the same figures in every storage.
TEST_F(TAstropy, OnePictureHasOneSetOfFiguresInEveryStorage) {
  std::map<std::string, TTrojice> podleSnimku;  // "noc_<n>" -> figures
  int porovnano = 0;
  TFondVlaken fond(2);
  for (const TOcekavanaStatistika& o : *ocekavane_) {
    if (o.Jmeno.rfind("noc_", 0) != 0) continue;
    // The key is the suffix from the last underscore. For example, noc_s16_3.fits gives _3.fits,
    // so every storage of frame 3 shares one key.
    const std::string snimek = o.Jmeno.substr(o.Jmeno.rfind('_'));
    TVysledekMedianu v;
    ASSERT_EQ(ZjistiMedianFits(fond, v, Cesta(o.Jmeno), nullptr), TStavNacteni::Nacteno);
    // The first storage seen for a frame stores its figures, and every later storage is compared
    // with them.
    auto [i, novy] = podleSnimku.emplace(snimek, Trojice(v));
    if (!novy) {
      EXPECT_EQ(Trojice(v), i->second) << o.Jmeno;
      ++porovnano;
    }
  }
  // 8 frames in 7 storages: one storage per frame sets the figures and the other 6 are compared, 6
  // × 8 = 48.
  EXPECT_EQ(porovnano, 6 * 8);
}

// The night culled at 5 % around its reference, and in values mode at the reference's own
// medians: every storage moves the same frames, and the reference's copy always stays.
TEST_F(TAstropy, EveryStorageGetsTheSameVerdictsAtTheBoundary) {
  // A host that never asks to stop and ignores every report, so Skenuj goes through the whole
  // list.
  struct TTichy : IPrubehSkenu {
    bool Zastavit() const override { return false; }
    void PoziceSouboru(uint64_t) override {}
    void ZacatekSouboru(std::string_view) override {}
    void Radek(std::string_view, const TRadekSkenu&) override {}
    void MedianPripravPrubeh(int32_t) override {}
    void MedianAktualizujPrubeh() override {}
  } host;
  TFondVlaken fond(2);
  for (const char* ulozeni : {"u16", "s16", "s16z100", "h16", "s32", "f32", "f64"}) {
    SCOPED_TRACE(ulozeni);
    std::vector<TSouborKeSkenu> soubory(8);
    for (int i = 0; i < 8; ++i)
      soubory[i].Jmeno = std::string("noc_") + ulozeni + "_" + std::to_string(i) + ".fits";
    TVysledekMedianu reference;
    // Frame 0 of each storage serves as the reference, and the call must return 0 before its
    // median is used.
    ASSERT_EQ(ZjistiStatistikuSouboru(fond, reference, Cesta(soubory[0].Jmeno), false, nullptr), 0);
    EXPECT_EQ(reference.Median[0], 1000.0);

    // Around a median of 1000, 5 % is 50. Frames 3 and 5, whose medians are 1050.5 and 949.5,
    // therefore fall out by half a unit.
    const TVysledekSkenu tolerance = Skenuj(fond, slozka_->Cesta() + "/", soubory, 0,
                                            MezeZTolerance(reference, 5), false, host);
    EXPECT_EQ(tolerance.MimoRozsah, (std::vector<uint64_t>{3, 5, 7}));  // 1050.5, 949.5, 700
    TMeze hodnoty;
    hodnoty.Minimum = hodnoty.Maximum = reference.Median;
    // Minimum and maximum both equal the reference's medians, so only a frame with exactly those
    // medians stays. Frame 0 is the reference itself, and frame 1 also stays.
    const TVysledekSkenu presne = Skenuj(fond, slozka_->Cesta() + "/", soubory, 0, hodnoty, false, host);
    EXPECT_EQ(presne.MimoRozsah, (std::vector<uint64_t>{2, 3, 4, 5, 6, 7}));
  }
}

// Buffers of every integer kind report the file's values through the FITS mapping, BZERO
// included; infinities and NaN are left out, a single value is its own median, -0 is 0.
TEST(FyzikalniMedian, BuffersGiveTheFilesValues) {
  TFondVlaken fond(3);
  struct TPripad {
    const char* popis;
    TReprezentaceDat k;
    double bzero, bscale;
    std::vector<uint8_t> data;
    TTrojice ocekavane;
  };
  const std::vector<uint16_t> slova{0x8000 - 900, 0x8000 + 999, 0x8000 + 9,
                                    0x8000 + 10};  // stored -900, 999, 9, 10
  // Worked case for BZERO 100: the stored values -900, 9, 10 and 999 become -800, 109, 110 and
  // 1099, so the median of the even count is (109 + 110) / 2 = 109.5. For BITPIX 8 with BZERO
  // -128, the bytes 0, 128, 130 and 255 become -128, 0, 2 and 127, so the median is 1.
  const TPripad pripady[] = {
      {"BITPIX 16, BZERO 100", rdU16, 100, 1, Bajty(slova), {{-800, 109.5, 1099}}},
      {"BITPIX 16, BZERO 32768", rdU16, 32768, 1, Bajty(slova), {{31868, 32777.5, 33767}}},
      {"BITPIX 16", rdS16, 0, 1, Bajty(slova), {{-900, 9.5, 999}}},
      {"BITPIX 8, BZERO -128", rdS8, -128, 1, std::vector<uint8_t>{0, 255, 128, 130}, {{-128, 1, 127}}},
      {"BITPIX 32",
       rdS32,
       0,
       1,
       Bajty(std::vector<uint32_t>{0, 0xFFFFFFFF, 0x80000000, 0x80000001}),
       {{-2147483648.0, 0.5, 2147483647.0}}},
      {"BITPIX 32, BZERO 2^31",
       rdU32,
       2147483648.0,
       1,
       Bajty(std::vector<uint32_t>{0, 0xFFFFFFFF, 7, 9}),
       {{0, 8, 4294967295.0}}},
      {"one sample", rdS16, 0, 1, Bajty(std::vector<uint16_t>{0x8000 - 8}), {{-8, -8, -8}}},
      {"zeros", rdS16, 0, 1, Bajty(std::vector<uint16_t>{0x8000, 0x8000}), {{0, 0, 0}}},
      {"physical 64-bit", rdS64, 0, 1, Bajty(std::vector<int64_t>{-5, 7, 1, 2}), {{-5, 1.5, 7}}},
      {"doubles with sentinels",
       rdF64,
       0,
       1,
       Bajty(std::vector<double>{Inf, -Inf, NaN, 3, -1e30, 5, -0.0, 2, 4}),
       {{-1e30, 2.5, 5}}},
      {"colour",
       rdRGBS16,
       0,
       1,
       Bajty(std::vector<uint16_t>{0x8000, 0x8001, 0x8002, 0x7FFF, 0x8003, 0x8004}),
       {{-1, -0.5, 0}, {1, 2, 3}, {2, 3, 4}}},
  };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.popis);
    // Pixel count from the byte size. The colour case has 12 bytes, which make two pixels of
    // interleaved samples: R gets 0 and -1, G gets 1 and 3, B gets 2 and 4, hence its three
    // triples.
    const uint32_t pixelu = static_cast<uint32_t>(p.data.size() / VelikostPixelu(p.k));
    TVysledekMedianu v;
    // The buffer is one row, pixelu wide and 1 high.
    ZjistiFyzikalniMedian(fond, v, p.k, pixelu, pixelu, 1, p.data.data(), PrevodFits(p.k, p.bzero, p.bscale),
                          nullptr);
    EXPECT_EQ(Trojice(v), p.ocekavane);
    // In the doubles case the finite samples are -1e30, -0, 2, 3, 4 and 5, giving a median of 2.5.
    // No figure may come back as negative zero.
    for (double x : {v.Minimum[0], v.Median[0], v.Maximum[0]}) EXPECT_FALSE(x == 0 && std::signbit(x));
  }
}

// A scale that makes some values overflow leaves those values out, as numpy's finite filter
// does; nothing finite turns into an infinite figure.
TEST(FyzikalniMedian, ValuesThatOverflowAreLeftOut) {
  TFondVlaken fond(2);
  TVysledekMedianu v;
  const double m = std::ldexp(1.0, 1020);
  const std::vector<uint8_t> slova =
      Bajty(std::vector<uint16_t>{0x8000 + 1, 0x8000 + 2, 0x8000 + 30000, 0x8000 - 30000});
  ZjistiFyzikalniMedian(fond, v, rdS16, 4, 4, 1, slova.data(), {32768, 0, m}, nullptr);
  // Only the stored 1 and 2 stay finite. 30000 × 2^1020 is past the largest double (just under
  // 2^1024), so both ±30000 drop out, and the median of m and 2m is 1.5m.
  EXPECT_EQ(Trojice(v), (TTrojice{{m, 1.5 * m, 2 * m}}));
  const double f = std::ldexp(1.0, 997);
  const std::vector<uint8_t> plovouci = Bajty(std::vector<float>{1, 2, 3e38f, -3e38f, 4, 5});
  ZjistiFyzikalniMedian(fond, v, rdF32, 6, 6, 1, plovouci.data(), {0, 0, f}, nullptr);
  // 3e38 is about 2^128, and times 2^997 it overflows, so 1, 2, 4 and 5 remain, with median 3.
  EXPECT_EQ(Trojice(v), (TTrojice{{f, 3 * f, 5 * f}}));
}

// Frames of several read slices per plane, counted slice by slice or measured whole, give the
// figures of their loaded buffers.
TEST(FyzikalniMedian, FramesOfManySlicesGiveTheirBuffersFigures) {
  TDocasnaSlozka d;
  TFondVlaken fond(3);
  const uint64_t w = 1100, h = 1000;
  uint32_t x = 12345;
  // A fixed linear congruential sequence, so every run writes the same samples.
  const auto dalsi = [&x] { return x = x * 1664525u + 1013904223u; };
  for (int bitpix : {8, 16, 32, -32}) {
    for (uint64_t rovin : {uint64_t{0}, uint64_t{3}}) {
      SCOPED_TRACE(std::to_string(bitpix) + (rovin ? " colour" : " mono"));
      TFitsPisar p = TFitsPisar::Obraz(bitpix, w, h, rovin);
      if (bitpix == 16) p.Karta("BZERO", "32768");
      for (uint64_t i = 0; i < w * h * (rovin ? 3 : 1); ++i) {
        const uint32_t r = dalsi() >> 8;
        // Plane p gets 1000 + 500p plus 0 to 299, and about one sample in a thousand gets 20000
        // more, which puts the maximum far from the median.
        const uint32_t hodnota = 1000 + (i / (w * h)) * 500 + r % 300 + (r % 1000 == 0 ? 20000 : 0);
        // The 8-bit case keeps only the value modulo 256.
        if (bitpix == 8) p.Vzorek(static_cast<uint8_t>(hodnota % 256));
        if (bitpix == 16) p.Vzorek(static_cast<int16_t>(hodnota - 32768));
        // The shift by -5000 makes part of the 32-bit values negative.
        if (bitpix == 32) p.Vzorek(static_cast<int32_t>(hodnota) - 5000);
        // Quarters of integers below 2^24 are exact in a float, so no rounding enters the figures.
        if (bitpix == -32) p.Vzorek(static_cast<float>(hodnota) * 0.25f);
      }
      ASSERT_TRUE(p.Zapis(d / "a.fits"));
      TVysledekMedianu v;
      ASSERT_EQ(ZjistiMedianFits(fond, v, d / "a.fits", nullptr), TStavNacteni::Nacteno);
      TNactenyObraz obraz;
      NactiFitSoubor(obraz, d / "a.fits", nullptr, nullptr);
      ASSERT_TRUE(obraz.Nacteno());
      if (obraz.TypDat == rdF32 || obraz.TypDat == rdRGBF32) {
        // Normalised: the file's floats are what the stored samples give.
        obraz.Prevod = {};
        TFitsReader r(d / "a.fits");
        ASSERT_TRUE(r.ReadHeader());
        // Overwrites the loaded buffer with the file's stored samples, and the read must fill it
        // whole.
        ASSERT_EQ(r.ReadStoredSamples(0, r.PocetVzorku(), obraz.Data.Data(), obraz.Data.Velikost()),
                  obraz.Data.Velikost());
        TVysledekMedianu b;
        // The empty mapping {} takes the stored floats as they are, one plane of w × h samples per
        // channel.
        ZjistiMedianRovin(fond, b, rdF32, rovin ? 3 : 1, w * h, obraz.Data.Data(), {}, nullptr);
        EXPECT_EQ(Trojice(v), Trojice(b));
        continue;
      }
      TVysledekMedianu b;
      ZjistiFyzikalniMedian(fond, b, obraz.TypDat, obraz.PocetPrvku, obraz.Sirka, obraz.Vyska,
                            obraz.Data.Data(), obraz.Prevod, nullptr);
      EXPECT_EQ(Trojice(v), Trojice(b));
      EXPECT_EQ(v.Barevny, obraz.Barevny());  // BITPIX 32 of three planes is read as its first plane
    }
  }
}

// What cannot be measured says why, as the loader does; a file that changed since it was
// loaded is not measured at all.
TEST(FyzikalniMedian, FilesThatCannotBeMeasured) {
  TDocasnaSlozka d;
  TFondVlaken fond(2);
  const std::vector<int16_t> vzorky(16, 5);
  ASSERT_TRUE(TFitsPisar::Obraz(16, 4, 4).Data(vzorky).Zapis(d / "dobry.fits"));
  // 15 samples where a 4 × 4 image needs 16.
  ASSERT_TRUE(
      TFitsPisar::Obraz(16, 4, 4).Data(std::vector<int16_t>(15, 5)).BezVyplneDat().Zapis(d / "kratky.fits"));
  TFitsPisar rozsireni;
  // A header with no image axes that announces extensions. It must be reported as RozsirenaData,
  // not as unreadable.
  rozsireni.Karta("SIMPLE", "T").Karta("BITPIX", "16").Karta("NAXIS", "0").Karta("EXTEND", "T");
  ASSERT_TRUE(rozsireni.Zapis(d / "rozsireni.fits"));

  TVysledekMedianu v;
  EXPECT_EQ(ZjistiMedianFits(fond, v, d / "nic.fits", nullptr), TStavNacteni::NelzePrecist);
  EXPECT_EQ(ZjistiMedianFits(fond, v, d / "kratky.fits", nullptr), TStavNacteni::NelzePouzit);
  EXPECT_EQ(ZjistiMedianFits(fond, v, d / "rozsireni.fits", nullptr), TStavNacteni::RozsirenaData);
  EXPECT_EQ(ZjistiMedianFits(fond, v, d.Cesta(), nullptr), TStavNacteni::NelzePouzit);  // a folder
  // After these failed calls no channel is valid.
  EXPECT_EQ(v.Platny, (std::array<bool, 3>{}));

  TNactenyObraz obraz;
  NactiFitSoubor(obraz, d / "dobry.fits", nullptr, nullptr);
  ASSERT_TRUE(obraz.Nacteno());
  // Passing the Otisk taken at load measures the file only while it is still the loaded one.
  // Unchanged, all three figures are 5.
  EXPECT_EQ(ZjistiMedianFits(fond, v, d / "dobry.fits", nullptr, &obraz.Otisk), TStavNacteni::Nacteno);
  EXPECT_EQ(Trojice(v), (TTrojice{{5, 5, 5}}));
  // Another file under the name.
  ASSERT_TRUE(TFitsPisar::Obraz(16, 4, 4).Data(std::vector<int16_t>(16, 6)).Zapis(d / "novy.fits"));
  // The rename puts a different file under the same name, so the Otisk no longer matches. Nothing
  // is measured, and every channel stays invalid.
  std::filesystem::rename(d / "novy.fits", d / "dobry.fits");
  EXPECT_EQ(ZjistiMedianFits(fond, v, d / "dobry.fits", nullptr, &obraz.Otisk), TStavNacteni::NelzePouzit);
  EXPECT_EQ(v.Platny, (std::array<bool, 3>{}));
}

/*
 * Tests reading and writing EXIF blocks in JPEG images. PrectiExif parses the block into one table
 * row per tag that is not empty, with a name and a display text, and prints each name on standard
 * output. When tags are found, it sets Sdileny().JPG_Orientace and keeps the tag set in
 * Sdileny().NactenyExif for later exports. VlozExif and UlozExif add a block to an encoded JPEG.
 * With tosFits the block is built from the table's FITS keywords through the parsing helpers
 * tested first; with tosRaw it is copied from the kept camera set. UlozExif then writes the result
 * to a file. The fixture creates the shared state before each test and drops it after.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <libexif/exif-content.h>
#include <libexif/exif-entry.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/definice.h"
#include "formats/exif.h"
#include "formats/jpeg.h"
#include "support/docasna_slozka.h"
#include "support/jpeg_test.h"
#include "support/tabulka.h"

namespace {

class Exif : public ::testing::Test {
 protected:
  void SetUp() override { VytvorSdilenyStav(); }
  void TearDown() override { ZrusSdilenyStav(); }

  // Reads `jpeg` with PrectiExif; returns the lines written to standard output.
  std::vector<std::string> Precti(const std::vector<uint8_t>& jpeg, TTestovaTabulka& t,
                                  bool ocekavejOk = true) {
    std::string chyba;
    // CaptureStdout must come before the call and GetCapturedStdout after it, so that everything
    // PrectiExif prints is split into lines.
    testing::internal::CaptureStdout();
    const bool ok = PrectiExif(jpeg.data(), jpeg.size(), &t, chyba);
    std::istringstream vystup(testing::internal::GetCapturedStdout());
    // A failed read shows PrectiExif's error text; a test that feeds junk passes false here.
    EXPECT_EQ(ok, ocekavejOk) << chyba;
    std::vector<std::string> radky;
    for (std::string r; std::getline(vystup, r);) radky.push_back(r);
    return radky;
  }
};

// Tags of a kept tag set, over every IFD.
size_t ZnacekVSade(const TExifZnacky& z) {
  size_t n = 0;
  // A set without Data counts as zero tags; otherwise the entries of every IFD are added up.
  for (int i = 0; z.Data && i < EXIF_IFD_COUNT; ++i) n += z.Data->ifd[i]->count;
  return n;
}

std::vector<uint8_t> JpegSExif(const TExifTest& exif) {
  // The block is placed in a small 24×16 RGB JPEG, because only the EXIF part is under test.
  return VytvorJpegTest(24, 16, TBarvyTest::Rgb, false, exif.Blok());
}

std::vector<uint8_t> CtiSoubor(const std::string& cesta) {
  std::ifstream f(cesta, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Cases that show the rule. Whole seconds lose their "/1". Values of one second or more become
// decimals (13/10 gives 1.3). Values under one become 1/n (3/1000 gives 1/333, since 1000/3 is
// 333.3). A zero denominator and text without a slash stay as written.
TEST(ExifRewrite, ExposureText) {
  const std::pair<const char*, const char*> pripady[] = {
      {"1/125", "1/125"},   {"30/1", "30"}, {"13/10", "1.3"},    {"3/1000", "1/333"},
      {"10/1250", "1/125"}, {"20/10", "2"}, {"4/3", "1.333333"}, {"2/5", "1/2"},
      {"0/5", "0"},         {"5/0", "5/0"}, {"30", "30"},        {"", ""},
      {"1/1", "1"},
  };
  for (const auto& [vstup, vysledek] : pripady) EXPECT_EQ(TextExpozice(vstup), vysledek) << vstup;
}

TEST(ExifRewrite, FitsNumber) {
  struct Pripad {
    const char* hodnota;
    bool ok;
    double cislo;
  };
  // A FITS value may have a sign, a leading or trailing '.', an E or D exponent, trailing blanks
  // and a "/" comment. A leading blank, a unit, quotes, a missing mantissa or exponent, and an
  // overflow are refused.
  const Pripad pripady[] = {
      {"30.0 / exposure time", true, 30},
      {"30", true, 30},
      {"1.5E+02", true, 150},
      {"1.5D-3 / old writer", true, 0.0015},
      {"2.5e1", true, 25},
      {"+2", true, 2},
      {"-2", true, -2},
      {".5", true, 0.5},
      {"5.", true, 5},
      {"30.0   ", true, 30},
      {"30.0/x", true, 30},
      {" 30", false, 0},
      {"1.2.3", false, 0},
      {"30s", false, 0},
      {"'30'", false, 0},
      {"E5", false, 0},
      {"1E", false, 0},
      {"1E999", false, 0},
      {"", false, 0},
      {".", false, 0},
  };
  for (const Pripad& p : pripady) {
    double x = -99;
    EXPECT_EQ(CisloFits(p.hodnota, x), p.ok) << p.hodnota;
    if (p.ok) {
      EXPECT_DOUBLE_EQ(x, p.cislo) << p.hodnota;
    }
  }
}

TEST(ExifRewrite, FitsString) {
  // A quoted value ends at the closing quote, and '' inside it stands for one quote, so a "/"
  // inside the quotes is kept. Without a closing quote, or without quotes, the text runs up to "/"
  // and keeps the blank before it.
  const std::pair<const char*, const char*> pripady[] = {
      {"'Canon EOS 6D'", "Canon EOS 6D"},
      {"'Canon EOS 6D' / camera", "Canon EOS 6D"},
      {"'O''Neil cam'", "O'Neil cam"},
      {"'A/B camera' / comment", "A/B camera"},
      {"'  spaced  '", "  spaced  "},
      {"'unterminated / comment", "unterminated "},
      {"plain / comment", "plain "},
      {"''", ""},
      {"", ""},
      {"/ only a comment", ""},
  };
  for (const auto& [vstup, vysledek] : pripady) EXPECT_EQ(TextFits(vstup), vysledek) << vstup;
}

TEST(ExifRewrite, Date) {
  // A year-month-day date becomes day. month. year, with a time after "T" added as written. Zero
  // padding is kept as given, and any other form gives an empty text.
  const std::pair<const char*, const char*> pripady[] = {
      {"'2021-07-03T21:13:45.123'", "03. 07. 2021 21:13:45.123"},
      {"'2021-07-03T21:13:45.123' / UTC start", "03. 07. 2021 21:13:45.123"},
      {"'2023-11-05'", "05. 11. 2023"},
      {"2023-11-05 / unquoted", "05. 11. 2023"},
      {"'2023-1-5'", "5. 1. 2023"},
      {"'2021-07-03T'", "03. 07. 2021"},
      {"'05/11/23'", ""},  // old form: no year-month-day to rewrite
      {"'tonight'", ""},
      {"", ""},
  };
  for (const auto& [vstup, vysledek] : pripady) EXPECT_EQ(DatumFits(vstup), vysledek) << vstup;
}

TEST(ExifRewrite, ShortestFormAndFractions) {
  // KratkeCislo gives the shortest text that reads back: 400/80 prints as "5", and 1000/203 needs
  // 15 significant digits.
  EXPECT_EQ(KratkeCislo(400.0 / 80.0), "5");
  EXPECT_EQ(KratkeCislo(1000.0 / 203.0), "4.92610837438424");
  EXPECT_EQ(KratkeCislo(2.8), "2.8");

  struct Pripad {
    double x;
    bool ok;
    uint32_t c, j;
  };
  // NaZlomek turns a positive finite number into a fraction of two 32-bit values. It refuses zero,
  // negative numbers, NaN, infinity, values above 4294967295 such as 5e9, and values as small as
  // 1e-12.
  const Pripad pripady[] = {
      {30, true, 30, 1},
      {0.001, true, 1, 1000},
      {1.5, true, 3, 2},
      {0.3, true, 3, 10},
      {1000.0 / 203, true, 1000, 203},
      {4294967295.0, true, 4294967295u, 1},
      {0, false, 0, 0},
      {-1, false, 0, 0},
      {NAN, false, 0, 0},
      {INFINITY, false, 0, 0},
      {5e9, false, 0, 0},
      {1e-12, false, 0, 0},
  };
  for (const Pripad& p : pripady) {
    uint32_t c = 0, j = 0;
    EXPECT_EQ(NaZlomek(p.x, c, j), p.ok) << p.x;
    if (p.ok) {
      EXPECT_EQ(c, p.c) << p.x;
      EXPECT_EQ(j, p.j) << p.x;
    }
  }
  uint32_t c = 0, j = 0;
  // The 15-digit text from KratkeCislo turns back into a fraction within 1e-13 of its value.
  ASSERT_TRUE(NaZlomek(4.92610837438424, c, j));
  EXPECT_NEAR(double(c) / j, 4.92610837438424, 1e-13);
}

TEST_F(Exif, FortyTagsThreeEmptyGiveThirtySevenRows) {
  TExifTest e;
  e.Text(EXIF_IFD_0, EXIF_TAG_IMAGE_DESCRIPTION, "")  // empty
      .Text(EXIF_IFD_0, EXIF_TAG_MAKE, "Testmaker")
      .Text(EXIF_IFD_0, EXIF_TAG_MODEL, "Model X")
      .Kratke(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 8)
      .Zlomek(EXIF_IFD_0, EXIF_TAG_X_RESOLUTION, 300, 1)
      .Zlomek(EXIF_IFD_0, EXIF_TAG_Y_RESOLUTION, 300, 1)
      .Kratke(EXIF_IFD_0, EXIF_TAG_RESOLUTION_UNIT, 2)
      .Text(EXIF_IFD_0, EXIF_TAG_SOFTWARE, "fw 1.0")
      .Text(EXIF_IFD_0, EXIF_TAG_DATE_TIME, "2024:01:02 03:04:05")
      .Text(EXIF_IFD_0, EXIF_TAG_ARTIST, "")  // empty
      .Kratke(EXIF_IFD_0, EXIF_TAG_YCBCR_POSITIONING, 2)
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 1, 125)
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, 28, 10)
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_PROGRAM, 2)
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, 800)
      .Surove(EXIF_IFD_EXIF, EXIF_TAG_EXIF_VERSION, EXIF_FORMAT_UNDEFINED, {'0', '2', '3', '0'})
      .Text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2024:01:02 03:04:05")
      .Text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED, "2024:01:02 03:04:05")
      .Surove(EXIF_IFD_EXIF, EXIF_TAG_COMPONENTS_CONFIGURATION, EXIF_FORMAT_UNDEFINED, {1, 2, 3, 0})
      .SZlomek(EXIF_IFD_EXIF, EXIF_TAG_SHUTTER_SPEED_VALUE, 7, 1)
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_APERTURE_VALUE, 3, 1)
      .SZlomek(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_BIAS_VALUE, 0, 1)
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_MAX_APERTURE_VALUE, 3, 1)
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_METERING_MODE, 5)
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_FLASH, 16)
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH, 50, 1)
      .Text(EXIF_IFD_EXIF, EXIF_TAG_SUB_SEC_TIME, "")  // empty
      .Text(EXIF_IFD_EXIF, EXIF_TAG_SUB_SEC_TIME_ORIGINAL, "12")
      .Text(EXIF_IFD_EXIF, EXIF_TAG_SUB_SEC_TIME_DIGITIZED, "12")
      .Surove(EXIF_IFD_EXIF, EXIF_TAG_FLASH_PIX_VERSION, EXIF_FORMAT_UNDEFINED, {'0', '1', '0', '0'})
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_COLOR_SPACE, 1)
      .Dlouhe(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, 6000)
      .Dlouhe(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, 4000)
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_PLANE_X_RESOLUTION, 4000, 1)
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_PLANE_Y_RESOLUTION, 4000, 1)
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_PLANE_RESOLUTION_UNIT, 3)
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_CUSTOM_RENDERED, 0)
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_MODE, 1)
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_WHITE_BALANCE, 0)
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_SCENE_CAPTURE_TYPE, 0);
  const auto jpeg = JpegSExif(e);
  // The built JPEG holds all 40 tags, including the three empty texts, so any row missing later
  // was left out by the reader.
  ASSERT_EQ(TExifCteni(jpeg).PocetZnacek(), 40u);

  // The table starts with an old row; a read that finds tags replaces it, which is why exactly 37
  // rows remain.
  TTestovaTabulka t{{"stary", "radek"}};
  const auto vypis = Precti(jpeg, t);
  ASSERT_EQ(t.PocetRadku(), 37);
  ASSERT_EQ(vypis.size(), 37u);
  for (int r = 0; r < 37; ++r) {
    // The printed lines match the table keys one to one and in the same order.
    EXPECT_EQ(vypis[size_t(r)], t.Klic(r));
    EXPECT_FALSE(t.Hodnota(r).empty()) << t.Klic(r);
  }
  auto hodnota = [&](const std::string& klic) {
    for (const auto& [k, v] : t.Radky())
      if (k == klic) return v;
    return std::string("(none)");
  };
  EXPECT_EQ(hodnota("ExposureTime"), "1/125 s");
  EXPECT_EQ(hodnota("FNumber"), "f/2.8");
  EXPECT_EQ(hodnota("Make"), "Testmaker");
  // An empty Artist gives no row, so the lookup falls back to "(none)".
  EXPECT_EQ(hodnota("Artist"), "(none)");
  EXPECT_EQ(Sdileny().JPG_Orientace, 8);
  ASSERT_TRUE(Sdileny().NactenyExif);
  // The kept set also holds 37 tags, so the empty tags are dropped from it as well.
  EXPECT_EQ(ZnacekVSade(*Sdileny().NactenyExif), 37u);
}

TEST_F(Exif, ExposureTimesAsShown) {
  const std::pair<std::pair<uint32_t, uint32_t>, const char*> pripady[] = {
      {{1, 125}, "1/125 s"}, {{30, 1}, "30 s"}, {{13, 10}, "1.3 s"}, {{3, 1000}, "1/333 s"}};
  for (const auto& [zlomek, text] : pripady) {
    TExifTest e;
    e.Zlomek(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, zlomek.first, zlomek.second);
    TTestovaTabulka t;
    Precti(JpegSExif(e), t);
    ASSERT_EQ(t.PocetRadku(), 1);
    EXPECT_EQ(t.Klic(0), "ExposureTime");
    EXPECT_EQ(t.Hodnota(0), text);
  }
}

// 262 is 0x0106, whose low byte is 6. Getting 0 instead of 6 shows that the full 16-bit value is
// read and refused. Getting 0 instead of the 3 set beforehand shows that a bad value resets the
// orientation.
TEST_F(Exif, OrientationInTheBlocksByteOrder) {
  struct Pripad {
    ExifByteOrder poradi;
    uint16_t hodnota;
    uint8_t orientace;
  };
  for (Pripad p : {Pripad{EXIF_BYTE_ORDER_MOTOROLA, 6, 6}, Pripad{EXIF_BYTE_ORDER_INTEL, 6, 6},
                   Pripad{EXIF_BYTE_ORDER_MOTOROLA, 8, 8}, Pripad{EXIF_BYTE_ORDER_INTEL, 262, 0}}) {
    TExifTest e(p.poradi);
    e.Kratke(EXIF_IFD_0, EXIF_TAG_ORIENTATION, p.hodnota).Text(EXIF_IFD_0, EXIF_TAG_MAKE, "M");
    Sdileny().JPG_Orientace = 3;
    TTestovaTabulka t;
    Precti(JpegSExif(e), t);
    EXPECT_EQ(Sdileny().JPG_Orientace, p.orientace) << p.hodnota;
  }
}

TEST_F(Exif, NoTagsLeaveEverythingAsItWas) {
  TExifTest bezZnacek;
  // Three inputs without tags: no APP1 segment, a block with no entries, and a block cut after its
  // first eight bytes.
  const std::vector<std::vector<uint8_t>> jpegy = {
      VytvorJpegTest(8, 8), JpegSExif(bezZnacek),
      VytvorJpegTest(8, 8, TBarvyTest::Rgb, false, {'E', 'x', 'i', 'f', 0, 0, 'M', 'M'})};
  for (const auto& jpeg : jpegy) {
    auto predchozi = std::make_shared<TExifZnacky>();
    Sdileny().NactenyExif = predchozi;
    Sdileny().JPG_Orientace = 6;
    TTestovaTabulka t{{"EXPTIME", "30"}};
    // Nothing is printed, the old row stays, and both the kept set (the same pointer) and the
    // orientation are left as they were.
    EXPECT_TRUE(Precti(jpeg, t).empty());
    EXPECT_EQ(t.Radky(), (std::vector<std::pair<std::string, std::string>>{{"EXPTIME", "30"}}));
    EXPECT_EQ(Sdileny().NactenyExif, predchozi);
    EXPECT_EQ(Sdileny().JPG_Orientace, 6);
  }
  // Data that are no JPEG: an error, still nothing touched.
  const std::vector<uint8_t> smeti(100, 7);
  TTestovaTabulka t{{"EXPTIME", "30"}};
  // Input that is no JPEG makes PrectiExif return false, and the table keeps its row.
  Precti(smeti, t, false);
  EXPECT_EQ(t.PocetRadku(), 1);
}

// A damaged block gives what could be read and nothing else: a cut block only rows of the whole
// block (never a value cut short or made up), a garbled one no more rows than the block has room
// for entries, each listed once on standard output with its display text.
TEST_F(Exif, DamagedBlocksGiveOnlyWhatCouldBeRead) {
  TExifTest e;
  e.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "Maker")
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 1, 60)
      .Text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2024:01:02 03:04:05");
  const auto blok = e.Blok();
  TTestovaTabulka cely;
  Precti(VytvorJpegTest(8, 8, TBarvyTest::Rgb, false, blok), cely);
  ASSERT_EQ(cely.PocetRadku(), 3);
  const auto radky = cely.Radky();
  auto OcekavejVypis = [](const TTestovaTabulka& t, const std::vector<std::string>& vypis) {
    ASSERT_EQ(vypis.size(), size_t(t.PocetRadku()));
    for (int r = 0; r < t.PocetRadku(); ++r) {
      EXPECT_EQ(vypis[size_t(r)], t.Klic(r));
      EXPECT_FALSE(t.Hodnota(r).empty()) << t.Klic(r);
    }
  };
  // Cuts the block every 5 bytes from byte 6 onward. Each cut may only give rows that also come
  // from the whole block, with the same values.
  for (size_t n = 6; n < blok.size(); n += 5) {
    SCOPED_TRACE(testing::Message() << "cut at " << n);
    std::vector<uint8_t> kus(blok.begin(), blok.begin() + n);
    TTestovaTabulka t;
    const auto vypis = Precti(VytvorJpegTest(8, 8, TBarvyTest::Rgb, false, kus), t);
    OcekavejVypis(t, vypis);
    for (const auto& r : t.Radky())
      EXPECT_NE(std::find(radky.begin(), radky.end(), r), radky.end()) << r.first << " = " << r.second;
  }
  // Entries whose bytes are garbled (offsets pointing far away, unknown tags and formats).
  for (size_t od = 12; od < 24; ++od) {
    SCOPED_TRACE(testing::Message() << "garbled from " << od);
    std::vector<uint8_t> zly = blok;
    for (size_t i = od; i + 4 < zly.size(); i += 12) zly[i] = 0xFF;
    TTestovaTabulka t;
    const auto vypis = Precti(VytvorJpegTest(8, 8, TBarvyTest::Rgb, false, zly), t);
    OcekavejVypis(t, vypis);
    // There can be no more rows than there are 12-byte entries in the block.
    EXPECT_LE(size_t(t.PocetRadku()), blok.size() / 12);
  }
}

// Tags of the thumbnail's IFD and tags without a name are listed like the others; an export
// copies neither.
TEST_F(Exif, ThumbnailAndUnknownTagsAreListedButNotExported) {
  TExifTest e(EXIF_BYTE_ORDER_MOTOROLA);
  e.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "Testmaker")
      .Text(EXIF_IFD_EXIF, static_cast<ExifTag>(0xC6FE), "mystery")
      .Zlomek(EXIF_IFD_1, EXIF_TAG_X_RESOLUTION, 72, 1)
      .Kratke(EXIF_IFD_1, EXIF_TAG_RESOLUTION_UNIT, 2);
  TTestovaTabulka t;
  const auto vypis = Precti(JpegSExif(e), t);
  // A tag without a name is shown as "Tag 0x" plus its number, and IFD 1 tags are listed after the
  // others. ResolutionUnit 2 is shown as "Inch".
  EXPECT_EQ(t.Radky(), (std::vector<std::pair<std::string, std::string>>{{"Make", "Testmaker"},
                                                                         {"Tag 0xC6FE", "mystery"},
                                                                         {"XResolution", "72"},
                                                                         {"ResolutionUnit", "Inch"}}));
  EXPECT_EQ(vypis, (std::vector<std::string>{"Make", "Tag 0xC6FE", "XResolution", "ResolutionUnit"}));
  ASSERT_TRUE(Sdileny().NactenyExif);
  EXPECT_EQ(ZnacekVSade(*Sdileny().NactenyExif), 4u);

  std::vector<uint8_t> v;
  std::string chyba;
  // A tosRaw export with no table copies from the set kept by the read above.
  ASSERT_TRUE(VlozExif(VytvorJpegTest(16, 8), nullptr, tosRaw, v, chyba)) << chyba;
  TExifCteni r(v);
  EXPECT_EQ(r.Text(EXIF_IFD_0, EXIF_TAG_MAKE), "Testmaker");
  EXPECT_EQ(r.Znacka(EXIF_IFD_EXIF, static_cast<ExifTag>(0xC6FE)), nullptr);
  // Only Make is copied; the unnamed tag and the IFD 1 tags are left out.
  EXPECT_EQ(r.PocetZnacek(), 1u);  // Make alone: IFD 1 and the unknown tag stay behind
}

TEST_F(Exif, DisplayTextsIgnoreTheProcessLocale) {
  TExifTest e;
  e.Zlomek(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, 28, 10)
      .Kratke(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 6)
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_PROGRAM, 2)
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH, 503, 10)
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 13, 10);
  const auto jpeg = JpegSExif(e);
  TTestovaTabulka vC;
  Precti(jpeg, vC);
  // Reference rows read in the "C" locale.
  ASSERT_EQ(vC.PocetRadku(), 5);

  TDocasnaSlozka slozka;
  // Builds a Czech UTF-8 locale into the temporary folder, and LOCPATH points setlocale there. If
  // the build fails, setlocale fails too and the test is skipped, which is why the result of
  // system is not checked.
  const std::string prikaz =
      "localedef -c -i cs_CZ -f UTF-8 '" + slozka.Cesta("cs_CZ.UTF-8") + "' >/dev/null 2>&1";
  [[maybe_unused]] const int stav = std::system(prikaz.c_str());
  setenv("LOCPATH", slozka.Cesta("").c_str(), 1);
  if (!setlocale(LC_ALL, "cs_CZ.UTF-8")) {
    unsetenv("LOCPATH");
    GTEST_SKIP() << "no Czech locale could be built with localedef";
  }
  char cislo[16];
  // Formats a number under the new locale to prove that it uses a decimal comma.
  std::snprintf(cislo, sizeof cislo, "%.1f", 2.8);
  TTestovaTabulka vCs;
  Precti(jpeg, vCs);
  // The locale and LOCPATH are reset before the checks, so a failure cannot leave them in force
  // for later tests.
  setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  EXPECT_STREQ(cislo, "2,8");  // the locale was in force
  EXPECT_EQ(vCs.Radky(), vC.Radky());
}

// --- Writing ---

std::vector<uint8_t> Export(int w = 40, int h = 30) {
  // A solid 40×30 picture encoded at quality 90 with no EXIF block, as the base for every export.
  std::vector<uint32_t> px(size_t(w) * h, 0xFF336699u);
  std::vector<uint8_t> jpeg;
  std::string chyba;
  EXPECT_TRUE(ZakodujJpeg(px.data(), w, h, w, 90, {}, jpeg, chyba)) << chyba;
  return jpeg;
}

TEST_F(Exif, FitsKeywordsBecomeTags) {
  TDocasnaSlozka slozka;
  const std::string cesta = slozka.Cesta("M31_1.jpg");
  // Only the first EXPTIME counts (30, not 99). FOCALLEN "1.0E3" gives 1000/1, and FNumber is
  // focal length over APTDIA, 1000/203. SIMPLE makes no tag, so 5 tags are written in all.
  TTestovaTabulka t{{"SIMPLE", "T"},
                    {"EXPTIME", "30.0 / exposure time"},
                    {"EXPTIME", "99"},
                    {"DATE-OBS", "'2021-07-03T21:13:45.123' / start"},
                    {"FOCALLEN", "1.0E3"},
                    {"APTDIA", "203 / mm"},
                    {"INSTRUME", "'ZWO ASI294MC Pro' / camera"}};
  const auto jpeg = Export();
  std::string chyba;
  ASSERT_TRUE(UlozExif(jpeg, &t, cesta, tosFits, chyba)) << chyba;
  // Only the JPEG itself is in the folder, so no temporary file is left behind.
  EXPECT_EQ(slozka.Soubory(), std::vector<std::string>{"M31_1.jpg"});
  const auto soubor = CtiSoubor(cesta);
  TExifCteni r(soubor);
  ASSERT_TRUE(r.MaBlok());
  const ExifRational exp = r.Zlomek(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME);
  EXPECT_EQ(exp.numerator, 30u);
  EXPECT_EQ(exp.denominator, 1u);
  EXPECT_EQ(r.Text(EXIF_IFD_0, EXIF_TAG_DATE_TIME), "03. 07. 2021 21:13:45.123");
  const ExifRational ohnisko = r.Zlomek(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH);
  EXPECT_EQ(ohnisko.numerator, 1000u);
  EXPECT_EQ(ohnisko.denominator, 1u);
  const ExifRational clona = r.Zlomek(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER);
  EXPECT_NEAR(double(clona.numerator) / clona.denominator, 1000.0 / 203, 1e-12);
  EXPECT_EQ(r.Text(EXIF_IFD_0, EXIF_TAG_MODEL), "ZWO ASI294MC Pro");
  EXPECT_EQ(r.PocetZnacek(), 5u);

  // The picture itself is unchanged and still decodes.
  TDataBlok rgb;
  uint32_t w = 0, h = 0;
  ASSERT_TRUE(DekodujJpeg(soubor.data(), soubor.size(), rgb, w, h, chyba)) << chyba;
  EXPECT_EQ(w, 40u);
  EXPECT_EQ(h, 30u);
  // JFIF first, then the EXIF block.
  ASSERT_GE(soubor.size(), 6u);
  // Bytes 0 and 1 are the start marker and byte 2 is 0xFF, so byte 3 is the marker of the first
  // segment: APP0, the JFIF header.
  EXPECT_EQ(soubor[3], 0xE0);
  // Exactly one APP1 segment holds the EXIF block.
  EXPECT_EQ(SegmentyJpeg(soubor, 0xE1).size(), 1u);
}

TEST_F(Exif, MissingOrZeroValuesWriteNoTag) {
  struct Pripad {
    TTestovaTabulka tabulka;
    bool expozice, ohnisko, clona;
  };
  // FNumber needs a focal length and an aperture that are both positive: 400 and 80 give 5/1. A
  // bad FOCALLEN drops both tags. A lowercase key, an empty instrument and a date that cannot be
  // read write nothing.
  const Pripad pripady[] = {
      {{{"FOCALLEN", "400"}}, false, true, false},
      {{{"FOCALLEN", "400"}, {"APTDIA", "80"}}, false, true, true},
      {{{"FOCALLEN", "400"}, {"APTDIA", "0"}}, false, true, false},
      {{{"FOCALLEN", "0"}, {"APTDIA", "80"}}, false, false, false},
      {{{"EXPTIME", "0.0"}}, false, false, false},
      {{{"EXPTIME", "0.001"}, {"FOCALLEN", "1.2.3"}, {"APTDIA", "80"}}, true, false, false},
      {{{"exptime", "30"}, {"INSTRUME", "''"}, {"DATE-OBS", "'soon'"}}, false, false, false},
      {{}, false, false, false},
  };
  for (const Pripad& p : pripady) {
    std::vector<uint8_t> v;
    std::string chyba;
    ASSERT_TRUE(VlozExif(Export(), &p.tabulka, tosFits, v, chyba)) << chyba;
    TExifCteni r(v);
    // Even a table that gives no tags still produces an EXIF block.
    ASSERT_TRUE(r.MaBlok());
    EXPECT_EQ(r.Znacka(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME) != nullptr, p.expozice);
    EXPECT_EQ(r.Znacka(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH) != nullptr, p.ohnisko);
    EXPECT_EQ(r.Znacka(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER) != nullptr, p.clona);
    EXPECT_EQ(r.PocetZnacek(), size_t(p.expozice + p.ohnisko + p.clona));
    if (p.clona) {
      const ExifRational c = r.Zlomek(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER);
      EXPECT_EQ(c.numerator, 5u);
      EXPECT_EQ(c.denominator, 1u);
    }
  }
  std::vector<uint8_t> v;
  std::string chyba;
  // A tosSer export with no table writes a block with no tags.
  ASSERT_TRUE(VlozExif(Export(), nullptr, tosSer, v, chyba)) << chyba;
  EXPECT_EQ(TExifCteni(v).PocetZnacek(), 0u);
}

TEST_F(Exif, CameraTagsAreCopiedUpright) {
  TExifTest e(EXIF_BYTE_ORDER_MOTOROLA);
  e.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "Testmaker")
      .Kratke(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 6)
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 1, 250)
      .Kratke(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, 6000)
      .Dlouhe(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, 4000)
      .Surove(EXIF_IFD_EXIF, EXIF_TAG_MAKER_NOTE, EXIF_FORMAT_UNDEFINED, std::vector<uint8_t>(300, 0x42))
      .Text(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF), "N");
  TTestovaTabulka t;
  Precti(JpegSExif(e), t);
  ASSERT_TRUE(Sdileny().NactenyExif);
  // The kept set holds all 7 tags, the maker note and the GPS tag included.
  ASSERT_EQ(ZnacekVSade(*Sdileny().NactenyExif), 7u);

  TDocasnaSlozka slozka;
  const std::string cesta = slozka.Cesta("IMG_1.jpg");
  std::string chyba;
  TTestovaTabulka fits{{"EXPTIME", "99"}};  // ignored for a camera image
  // The export is 48×32 and tosRaw ignores the FITS table, so EXPTIME 99 never appears.
  ASSERT_TRUE(UlozExif(Export(48, 32), &fits, cesta, tosRaw, chyba)) << chyba;
  TExifCteni r(CtiSoubor(cesta));
  ASSERT_TRUE(r.MaBlok());
  // The camera block's byte order is kept.
  EXPECT_EQ(r.Poradi(), EXIF_BYTE_ORDER_MOTOROLA);
  EXPECT_EQ(r.Text(EXIF_IFD_0, EXIF_TAG_MAKE), "Testmaker");
  // The orientation is written as 1, since the exported pixels are already upright.
  EXPECT_EQ(r.Kratke(EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
  EXPECT_EQ(r.Zlomek(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME).denominator, 250u);
  // The pixel sizes become the export's 48×32, and X is read back as a long value although the
  // camera wrote it as a short one.
  EXPECT_EQ(r.Dlouhe(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), 48u);
  EXPECT_EQ(r.Dlouhe(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), 32u);
  EXPECT_EQ(r.Znacka(EXIF_IFD_EXIF, EXIF_TAG_MAKER_NOTE), nullptr);
  EXPECT_EQ(r.Text(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF)), "N");
  // 6 tags: the 7 kept ones without the maker note.
  EXPECT_EQ(r.PocetZnacek(), 6u);
  // The kept set itself is not changed by an export.
  EXPECT_EQ(ZnacekVSade(*Sdileny().NactenyExif), 7u);

  // Without a kept set: an EXIF block without tags.
  Sdileny().NactenyExif.reset();
  std::vector<uint8_t> v;
  // With no kept set, a tosRaw export still writes a block, but with no tags.
  ASSERT_TRUE(VlozExif(Export(), nullptr, tosRaw, v, chyba)) << chyba;
  TExifCteni prazdny(v);
  EXPECT_TRUE(prazdny.MaBlok());
  EXPECT_EQ(prazdny.PocetZnacek(), 0u);
}

TEST_F(Exif, ExistingExifBlockIsReplaced) {
  TExifTest stary;
  stary.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "Old");
  std::vector<uint32_t> px(64, 0xFF000000u);
  std::vector<uint8_t> jpeg;
  std::string chyba;
  // This JPEG already carries a block with Make set to "Old".
  ASSERT_TRUE(ZakodujJpeg(px.data(), 8, 8, 8, 90, stary.Blok(), jpeg, chyba)) << chyba;
  TTestovaTabulka t{{"INSTRUME", "'New'"}};
  std::vector<uint8_t> v;
  ASSERT_TRUE(VlozExif(jpeg, &t, tosFits, v, chyba)) << chyba;
  // The old block is not kept next to the new one: there is still exactly one APP1 segment.
  EXPECT_EQ(SegmentyJpeg(v, 0xE1).size(), 1u);
  TExifCteni r(v);
  EXPECT_EQ(r.Text(EXIF_IFD_0, EXIF_TAG_MODEL), "New");
  // None of the old tags survive; the new block holds only what the table gives.
  EXPECT_EQ(r.Znacka(EXIF_IFD_0, EXIF_TAG_MAKE), nullptr);
}

TEST_F(Exif, OversizedBlockIsRefusedAndNothingWritten) {
  auto velky = std::make_shared<TExifZnacky>();
  TExifTest e;
  std::vector<uint8_t> komentar(66000, 'x');
  // The first 8 bytes are the character code field that a UserComment begins with; the rest makes
  // the block bigger than one segment can hold.
  std::memcpy(komentar.data(), "ASCII\0\0\0", 8);
  e.Surove(EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT, EXIF_FORMAT_UNDEFINED, komentar);
  velky->Data = e.Data();
  // Takes a libexif reference for the second holder of the same ExifData.
  exif_data_ref(velky->Data);
  Sdileny().NactenyExif = velky;

  TDocasnaSlozka slozka;
  std::string chyba;
  EXPECT_FALSE(UlozExif(Export(), nullptr, slozka.Cesta("a_1.jpg"), tosRaw, chyba));
  // A JPEG segment length is 16 bits and counts its own 2 bytes, so at most 65533 bytes of data
  // fit. The error names this limit.
  EXPECT_NE(chyba.find("65533"), std::string::npos) << chyba;
  // The refusal comes before any file is created.
  EXPECT_TRUE(slozka.Soubory().empty());
}

TEST_F(Exif, WriteFailuresLeaveNoPartialFile) {
  TDocasnaSlozka slozka;
  TTestovaTabulka t{{"EXPTIME", "10"}};
  std::string chyba;
  // A missing subfolder makes the save fail with an error text.
  EXPECT_FALSE(UlozExif(Export(), &t, slozka.Cesta("missing/x_1.jpg"), tosFits, chyba));
  EXPECT_FALSE(chyba.empty());
  // The target is a folder: the rename fails, the temporary file goes.
  ASSERT_EQ(mkdir(slozka.Cesta("x_1.jpg").c_str(), 0755), 0);
  chyba.clear();
  EXPECT_FALSE(UlozExif(Export(), &t, slozka.Cesta("x_1.jpg"), tosFits, chyba));
  EXPECT_FALSE(chyba.empty());
  // The folder of that name is still there, and no temporary file is left next to it.
  EXPECT_EQ(slozka.Soubory(), std::vector<std::string>{"x_1.jpg"});
  // Not a JPEG stream.
  EXPECT_FALSE(UlozExif(std::vector<uint8_t>(10, 1), &t, slozka.Cesta("y_1.jpg"), tosFits, chyba));
  // Data that is not a JPEG also writes nothing.
  EXPECT_EQ(slozka.Soubory(), std::vector<std::string>{"x_1.jpg"});
  // A claimed (empty) export name is replaced.
  { std::ofstream(slozka.Cesta("z_1.jpg")); }
  ASSERT_TRUE(UlozExif(Export(), &t, slozka.Cesta("z_1.jpg"), tosFits, chyba)) << chyba;
  // An empty file with the export's name is replaced by the full JPEG.
  EXPECT_GT(CtiSoubor(slozka.Cesta("z_1.jpg")).size(), 100u);
  EXPECT_EQ(slozka.Soubory(), (std::vector<std::string>{"x_1.jpg", "z_1.jpg"}));
}

}  // namespace

/*
 * Tests UlozJpeg, which encodes an RGB picture and writes it into a folder as base + infix +
 * number + ".jpg", taking the first free number and never replacing an existing entry. The quality
 * is checked by comparing the file's luminance quantisation table with the one libjpeg builds for
 * that quality, and the picture by decoding it back and measuring the mean error against the test
 * pattern. EXIF data, built either from FITS keywords or from camera tags read earlier by
 * PrectiExif, is read back both by TExifCteni and by the external exiftool program. Failures are
 * checked to leave no file behind and to leave existing files untouched. The fixture creates the
 * shared state before each test and removes it afterwards.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/definice.h"
#include "formats/exif.h"
#include "formats/jpeg.h"
#include "formats/ulozeni_jpeg.h"
#include "support/docasna_slozka.h"
#include "support/jpeg_test.h"
#include "support/tabulka.h"

namespace {

// Reads the whole file into bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> CtiSoubor(const std::string& cesta) {
  std::ifstream f(cesta, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void ZapisSoubor(const std::string& cesta, const std::string& obsah) { std::ofstream(cesta) << obsah; }

// A small picture of the test pattern, with a padded row stride.
struct TObrazek {
  int sirka, vyska, krok;
  std::vector<uint32_t> px;
  // The stride rounds the width up to a multiple of 4, e.g. 61 → 64; each pixel is 0xFF in the top
  // byte and channels 0, 1, 2 of the pattern below it, and the padding pixels stay 0.
  explicit TObrazek(int w = 40, int h = 24) : sirka(w), vyska(h), krok((w + 3) & ~3), px(size_t(krok) * h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[size_t(y) * krok + x] = 0xFF000000u | uint32_t(VzorekTest(x, y, 0, w, h)) << 16 |
                                   uint32_t(VzorekTest(x, y, 1, w, h)) << 8 | VzorekTest(x, y, 2, w, h);
  }
  TObrazExportu Export() const { return {px.data(), sirka, vyska, krok}; }
};

TVysledekExportu Uloz(const std::string& slozka, std::string_view zaklad, std::string_view vlozka,
                      const TExifExportu* exif = nullptr, int kvalita = 90) {
  // Built once and reused by every call.
  static const TObrazek obrazek;
  return UlozJpeg(obrazek.Export(), kvalita, exif, slozka, zaklad, vlozka);
}

// The luminance quantisation table a file was written with, read by libjpeg itself.
std::vector<int> TabulkaKvantovani(const std::vector<uint8_t>& jpeg) {
  jpeg_decompress_struct ci{};
  jpeg_error_mgr chyby{};
  ci.err = jpeg_std_error(&chyby);
  jpeg_create_decompress(&ci);
  jpeg_mem_src(&ci, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  // Only the header is parsed; table 0 is the luminance table, and if it is absent the result is
  // empty and will not match.
  jpeg_read_header(&ci, TRUE);
  std::vector<int> t;
  if (ci.quant_tbl_ptrs[0])
    for (int i = 0; i < DCTSIZE2; ++i) t.push_back(ci.quant_tbl_ptrs[0]->quantval[i]);
  jpeg_destroy_decompress(&ci);
  return t;
}

// The luminance table libjpeg makes for a quality, for comparison.
std::vector<int> TabulkaProKvalitu(int kvalita) {
  jpeg_compress_struct ci{};
  jpeg_error_mgr chyby{};
  ci.err = jpeg_std_error(&chyby);
  jpeg_create_compress(&ci);
  ci.in_color_space = JCS_RGB;
  ci.input_components = 3;
  jpeg_set_defaults(&ci);
  // The standard quality scaling with baseline forced on; the export's table is expected to equal
  // this one entry for entry.
  jpeg_set_quality(&ci, kvalita, TRUE);
  std::vector<int> t;
  for (int i = 0; i < DCTSIZE2; ++i) t.push_back(ci.quant_tbl_ptrs[0]->quantval[i]);
  jpeg_destroy_compress(&ci);
  return t;
}

// The tags exiftool reads from a file, numerically (-n), as "Name" -> "value".
std::map<std::string, std::string> Exiftool(const std::string& cesta) {
  std::map<std::string, std::string> m;
  // The path is wrapped in single quotes for the shell, and error output is merged into the same
  // stream, where lines without " : " are skipped.
  const std::string prikaz = "exiftool -n -s -EXIF:all '" + cesta + "' 2>&1";
  FILE* p = popen(prikaz.c_str(), "r");
  if (!p) return m;
  char radek[4096];
  while (std::fgets(radek, sizeof radek, p)) {
    std::string r(radek);
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    const size_t dvojtecka = r.find(" : ");
    if (dvojtecka == std::string::npos) continue;
    std::string klic = r.substr(0, dvojtecka);
    while (!klic.empty() && klic.back() == ' ') klic.pop_back();
    m[klic] = r.substr(dvojtecka + 3);
  }
  // pclose gives the command's exit status, which is non-zero when exiftool is missing or fails.
  EXPECT_EQ(pclose(p), 0) << "exiftool (package libimage-exiftool-perl) must be installed";
  return m;
}

class ExportJpeg : public ::testing::Test {
 protected:
  void SetUp() override { VytvorSdilenyStav(); }
  void TearDown() override { ZrusSdilenyStav(); }
  TDocasnaSlozka slozka;
};

TEST(ExportName, BaseIsTheNameBeforeItsFirstDot) {
  const std::pair<const char*, const char*> pripady[] = {
      {"M31.2024.fits", "M31"}, {"noext", "noext"}, {".hidden.fits", ""}, {"a b.ser", "a b"}, {"", ""}};
  for (auto [jmeno, zaklad] : pripady) EXPECT_EQ(ZakladJmenaExportu(jmeno), zaklad) << jmeno;
}

TEST_F(ExportJpeg, TakesTheFirstFreeNumberAndNeverOverwrites) {
  struct Pripad {
    std::vector<std::string> existuji;
    std::string zaklad, vlozka, ocekavane;
  };
  // Each infix has its own numbering, the lowest free number fills a gap, and a folder holding a
  // candidate name makes that number taken.
  const Pripad pripady[] = {
      {{"M31_1.jpg", "M31_2.jpg"}, "M31", "_", "M31_3.jpg"},
      {{"M31_1.jpg", "M31_2.jpg"}, "M31", "_sachovnice_", "M31_sachovnice_1.jpg"},  // counted apart
      {{"M31_1.jpg", "M31_3.jpg"}, "M31", "_", "M31_2.jpg"},                        // a gap is taken
      {{}, "", "_", "_1.jpg"},
      {{"x_1.jpg/"}, "x", "_", "x_2.jpg"},  // a folder of that name is passed over
  };
  for (const Pripad& p : pripady) {
    TDocasnaSlozka s;
    for (const std::string& e : p.existuji) {
      // A trailing '/' marks an entry to create as a folder rather than a file.
      if (e.back() == '/')
        ASSERT_EQ(mkdir(s.Cesta(e.substr(0, e.size() - 1)).c_str(), 0755), 0);
      else
        ZapisSoubor(s.Cesta(e), "keep " + e);
    }
    // Here the folder is passed with a trailing slash, and elsewhere without one; in both cases
    // the result is expected to equal the folder helper's own path.
    const TVysledekExportu v = Uloz(s.Cesta() + "/", p.zaklad, p.vlozka);
    ASSERT_TRUE(v.Ok()) << v.Duvod;
    EXPECT_EQ(v.Cesta, s.Cesta(p.ocekavane));
    for (const std::string& e : p.existuji)
      if (e.back() != '/') {
        const auto obsah = CtiSoubor(s.Cesta(e));
        EXPECT_EQ(std::string(obsah.begin(), obsah.end()), "keep " + e);
      }
    // Exactly one new entry, so no temporary file remains after a save.
    EXPECT_EQ(s.Soubory().size(), p.existuji.size() + 1);  // nothing else: no temporary file
  }
  // A dangling symbolic link holds its name: it is neither followed nor replaced.
  ASSERT_EQ(symlink(slozka.Cesta("elsewhere.jpg").c_str(), slozka.Cesta("L_1.jpg").c_str()), 0);
  const TVysledekExportu v = Uloz(slozka.Cesta(), "L", "_");
  ASSERT_TRUE(v.Ok()) << v.Duvod;
  EXPECT_EQ(v.Cesta, slozka.Cesta("L_2.jpg"));
  EXPECT_EQ(slozka.Soubory(), (std::vector<std::string>{"L_1.jpg", "L_2.jpg"}));
}

TEST_F(ExportJpeg, TheNumberSearchEndsAtTheLengthLimit) {
  // A base that leaves room for one digit: after _1 .. _9 the next name is too long.
  const std::string predpona = slozka.Cesta() + "/";
  // The base is sized so that folder + base + "_1.jpg" is exactly NejdelsiCestaExportu; "_9.jpg"
  // is the same length and "_10.jpg" is one character too long.
  const std::string zaklad(NejdelsiCestaExportu - predpona.size() - std::string("_1.jpg").size(), 'b');
  for (int n = 1; n <= 8; ++n) ZapisSoubor(slozka.Cesta(zaklad + "_" + std::to_string(n) + ".jpg"), "x");
  const TVysledekExportu devaty = Uloz(predpona, zaklad, "_");
  ASSERT_TRUE(devaty.Ok()) << devaty.Duvod;
  EXPECT_EQ(devaty.Cesta.size(), NejdelsiCestaExportu);
  const TVysledekExportu desaty = Uloz(predpona, zaklad, "_");
  EXPECT_EQ(desaty.Chyba, TChybaExportu::DlouhaCesta);
  EXPECT_FALSE(desaty.Duvod.empty());
  // Eight files written by hand plus the ninth save; the refused tenth save created nothing.
  EXPECT_EQ(slozka.Soubory().size(), 9u);
  // A base that is too long from the start.
  EXPECT_EQ(Uloz(predpona, std::string(300, 'c'), "_").Chyba, TChybaExportu::DlouhaCesta);
  EXPECT_EQ(slozka.Soubory().size(), 9u);
}

TEST_F(ExportJpeg, PictureDecodesBackAtTheChosenQuality) {
  const TObrazek o(61, 37);
  // At each quality the quantisation table has to match libjpeg's, and the mean absolute error per
  // channel has to stay below 3.
  for (int kvalita : {70, 85, 100}) {
    const TVysledekExportu v = UlozJpeg(o.Export(), kvalita, nullptr, slozka.Cesta(), "q", "_");
    ASSERT_TRUE(v.Ok()) << v.Duvod;
    const auto jpeg = CtiSoubor(v.Cesta);
    EXPECT_EQ(TabulkaKvantovani(jpeg), TabulkaProKvalitu(kvalita)) << kvalita;
    TDataBlok rgb;
    uint32_t w = 0, h = 0;
    std::string chyba;
    ASSERT_TRUE(DekodujJpeg(jpeg.data(), jpeg.size(), rgb, w, h, chyba)) << chyba;
    ASSERT_EQ(w, 61u);
    ASSERT_EQ(h, 37u);
    double soucet = 0;
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k)
          soucet += std::abs(int(rgb.Data()[(size_t(y) * w + x) * 3 + k]) - int(VzorekTest(x, y, k, 61, 37)));
    EXPECT_LT(soucet / (w * h * 3), 3.0) << kvalita;
    // Without EXIF (the five-tile picture) there is no APP1 block.
    EXPECT_TRUE(SegmentyJpeg(jpeg, 0xE1).empty());
  }
  // Nothing to encode: nothing written.
  const TVysledekExportu prazdny = UlozJpeg({o.px.data(), 0, 0, 0}, 90, nullptr, slozka.Cesta(), "e", "_");
  EXPECT_EQ(prazdny.Chyba, TChybaExportu::Kodovani);
  EXPECT_EQ(slozka.Soubory().size(), 3u);
}

TEST_F(ExportJpeg, ExifFromFitsKeywordsReadsBackInBothReaders) {
  // FITS values keep their quotes and "/ comment" parts, which the export has to strip; FNumber 5
  // is the focal length over the aperture, 400 / 80.
  TTestovaTabulka t{{"EXPTIME", "120.0 / s"},
                    {"DATE-OBS", "'2023-11-05'"},
                    {"FOCALLEN", "400"},
                    {"APTDIA", "80"},
                    {"INSTRUME", "'Test Cam'"}};
  // The EXIF is taken from this table as FITS keywords.
  const TExifExportu exif{&t, tosFits};
  const TVysledekExportu v = Uloz(slozka.Cesta(), "M31", "_", &exif);
  ASSERT_TRUE(v.Ok()) << v.Duvod;
  const TExifCteni r(CtiSoubor(v.Cesta));
  ASSERT_TRUE(r.MaBlok());
  EXPECT_EQ(r.Text(EXIF_IFD_0, EXIF_TAG_MODEL), "Test Cam");
  EXPECT_EQ(r.Text(EXIF_IFD_0, EXIF_TAG_DATE_TIME), "05. 11. 2023");
  EXPECT_EQ(r.Zlomek(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME).numerator, 120u);
  const auto m = Exiftool(v.Cesta);
  EXPECT_EQ(m.at("Model"), "Test Cam");
  EXPECT_EQ(m.at("ModifyDate"), "05. 11. 2023");
  EXPECT_EQ(m.at("ExposureTime"), "120");
  EXPECT_EQ(m.at("FocalLength"), "400");
  EXPECT_EQ(m.at("FNumber"), "5");
  EXPECT_EQ(m.count("Orientation"), 0u);  // none written: the default, upright
}

TEST_F(ExportJpeg, CameraTagsAreCopiedWithOrientationOne) {
  TExifTest e;
  e.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "Testmaker")
      .Kratke(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 8)
      .Zlomek(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 1, 250);
  // A small camera JPEG whose orientation tag is 8; PrectiExif reads it into the shared state,
  // with its printed output captured so it stays out of the test log.
  const auto nahled = VytvorJpegTest(16, 16, TBarvyTest::Rgb, false, e.Blok());
  std::string chyba;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(PrectiExif(nahled.data(), nahled.size(), nullptr, chyba)) << chyba;
  testing::internal::GetCapturedStdout();
  // With no table and the tosRaw source, the export copies the tags PrectiExif read above, but
  // writes the orientation as 1; exposure 1/250 reads back as 0.004.
  const TExifExportu exif{nullptr, tosRaw};
  const TVysledekExportu v = Uloz(slozka.Cesta(), "IMG_0001", "_", &exif);
  ASSERT_TRUE(v.Ok()) << v.Duvod;
  EXPECT_EQ(TExifCteni(CtiSoubor(v.Cesta)).Kratke(EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
  const auto m = Exiftool(v.Cesta);
  EXPECT_EQ(m.at("Orientation"), "1");
  EXPECT_EQ(m.at("Make"), "Testmaker");
  EXPECT_EQ(m.at("ExposureTime"), "0.004");
}

// Runs `f` as an unprivileged user when the tests run as root (root ignores folder rights).
template <class F>
bool BezPrav(F f) {
  // Not running as root, so folder rights already apply and f runs in this process.
  if (geteuid() != 0) return f();
  const pid_t pid = fork();
  if (pid == 0) {
    // The group is dropped before the user, since without root the later setgid would fail; _exit
    // ends the child without running the parent's exit handlers.
    const bool ok = setgid(65534) == 0 && setuid(65534) == 0 && f();
    _exit(ok ? 0 : 1);
  }
  int stav = 0;
  waitpid(pid, &stav, 0);
  return WIFEXITED(stav) && WEXITSTATUS(stav) == 0;
}

TEST_F(ExportJpeg, FailuresLeaveNoFileAndTouchNothing) {
  ZapisSoubor(slozka.Cesta("M31_1.jpg"), "the first export");
  const auto puvodni = CtiSoubor(slozka.Cesta("M31_1.jpg"));
  // A read-only folder makes creating M31_2.jpg fail, and the result still names the path that was
  // tried.
  ASSERT_EQ(chmod(slozka.Cesta().c_str(), 0555), 0);
  EXPECT_TRUE(BezPrav([&] {
    const TVysledekExportu v = Uloz(slozka.Cesta(), "M31", "_");
    return v.Chyba == TChybaExportu::Vytvoreni && !v.Duvod.empty() && v.Cesta == slozka.Cesta("M31_2.jpg");
  }));
  // The rights are restored before the folder is listed and before the fixture removes the folder.
  ASSERT_EQ(chmod(slozka.Cesta().c_str(), 0755), 0);
  EXPECT_EQ(slozka.Soubory(), std::vector<std::string>{"M31_1.jpg"});

  // A full disk: a file size limit far below the picture's size.
  TTestovaTabulka t{{"EXPTIME", "10"}};
  const TExifExportu exif{&t, tosFits};
  const TObrazek velky(600, 400);
  rlimit puvodniLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &puvodniLimit), 0);
  // SIGXFSZ is ignored so that exceeding the limit turns into a write error instead of ending the
  // process; 2000 bytes is far below a 600 × 400 picture at quality 95.
  const auto puvodniSignal = signal(SIGXFSZ, SIG_IGN);
  rlimit maly = puvodniLimit;
  maly.rlim_cur = 2000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &maly), 0);
  const TVysledekExportu sExif = UlozJpeg(velky.Export(), 95, &exif, slozka.Cesta(), "M31", "_");
  const TVysledekExportu bezExif =
      UlozJpeg(velky.Export(), 95, nullptr, slozka.Cesta(), "M31", "_sachovnice_");
  // The limit and the signal handler are restored right after both saves, before any check.
  setrlimit(RLIMIT_FSIZE, &puvodniLimit);
  signal(SIGXFSZ, puvodniSignal);
  // Both saves, with and without EXIF, fail as write errors whose reason mentions "too large", and
  // neither leaves a partial file.
  for (const TVysledekExportu* v : {&sExif, &bezExif}) {
    EXPECT_EQ(v->Chyba, TChybaExportu::Zapis);
    EXPECT_NE(v->Duvod.find("too large"), std::string::npos) << v->Duvod;
  }
  EXPECT_EQ(slozka.Soubory(), std::vector<std::string>{"M31_1.jpg"});
  EXPECT_EQ(CtiSoubor(slozka.Cesta("M31_1.jpg")), puvodni);

  // A folder that is gone.
  EXPECT_EQ(Uloz(slozka.Cesta("missing"), "M31", "_").Chyba, TChybaExportu::Vytvoreni);
}

}  // namespace

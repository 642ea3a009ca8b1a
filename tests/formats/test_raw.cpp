/*
 * Tests NactiRawSoubor, which loads camera raw files through LibRaw, either as a full 16-bit RGB
 * decode or as the embedded JPEG preview decoded to 8-bit RGB. RawTest installs a fake LibRaw
 * whose Falesna() record lets each case choose the image, preview and return codes. The fake also
 * counts the calls, handles and records, so OcekavejUklizeno can check that everything opened was
 * closed. RawSkutecnaTest runs against an installed LibRaw on DNG files built by VytvorDng, and
 * skips itself without one. TextChybyRaw gives the message to show, which starts with the prefix
 * below or is empty when nothing is to be shown.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "formats/exif.h"
#include "formats/jpeg.h"
#include "formats/libraw.h"
#include "formats/nacti_raw.h"
#include "support/dng_writer.h"
#include "support/libraw_fake.h"
#include "support/ser_raw_pomoc.h"

namespace {

// Every message shown begins with PrefixChybyRaw and a newline.
const std::string Prefix = std::string(PrefixChybyRaw) + "\n";

// The EXIF tag set of an earlier camera file.
std::shared_ptr<TExifZnacky> NejakyExif() {
  // A tag set with empty EXIF data, used only to see whether a load drops Sdileny().NactenyExif.
  auto z = std::make_shared<TExifZnacky>();
  z->Data = exif_data_new();
  return z;
}

struct RawTest : ::testing::Test {
  TDocasnaSlozka slozka;
  TabulkaVPameti tabulka;
  PrubehVPameti prubeh;
  std::string chyba;

  // The shared state exists before the fake library is installed, and TearDown undoes the two
  // steps in reverse order.
  void SetUp() override {
    VytvorSdilenyStav();
    PouzijFalesnouLibRaw();
  }
  void TearDown() override {
    UvolniLibRaw();
    ZrusSdilenyStav();
  }
  std::string Zapis(const std::vector<uint8_t>& bajty, const char* jmeno = "a.dng") {
    const std::string cesta = slozka.Cesta(jmeno);
    ZapisSouborTestu(cesta, bajty);
    return cesta;
  }
  // With sTabulkou false, both the bar and the table are passed as null.
  TNactenyObraz Nacti(const std::string& cesta, bool nahled, bool sTabulkou = true) {
    TNactenyObraz o;
    NactiRawSoubor(o, cesta, sTabulkou ? &prubeh : nullptr, sTabulkou ? &tabulka : nullptr, nahled);
    chyba = TextChybyRaw(o);
    return o;
  }
  // Every handle opened was closed, every record handed out released.
  void OcekavejUklizeno() {
    const FalesnaLibRaw& f = Falesna();
    // init calls must equal close calls, and records handed out must equal records released.
    EXPECT_EQ(f.init, f.close);
    EXPECT_EQ(f.vydanoZaznamu, f.uvolnenoZaznamu);
  }
};

TEST_F(RawTest, WithoutLibRawStatusTwoTouchesNothing) {
  // Without LibRaw, the missing file is never opened: the status is ChybiLibRaw, no message, and
  // the old row, old EXIF and bar are all kept.
  UvolniLibRaw();
  ASSERT_FALSE(PodporaRaw);
  tabulka.PridejRadek("old", "row");
  Sdileny().NactenyExif = NejakyExif();
  for (bool nahled : {true, false}) {
    const TNactenyObraz o = Nacti(slozka.Cesta("missing.cr2"), nahled);
    EXPECT_EQ(o.Stav, TStavNacteni::ChybiLibRaw);
    EXPECT_TRUE(o.Data.Prazdny());
    EXPECT_TRUE(chyba.empty());
  }
  EXPECT_EQ(tabulka.vyprazdneni, 0);
  EXPECT_EQ(tabulka.radky.size(), 1u);
  EXPECT_TRUE(prubeh.pozice_.empty());
  EXPECT_TRUE(Sdileny().NactenyExif);
}

TEST_F(RawTest, FullDecodeCopiesTheImage) {
  // 5 × 3 pixels of 16-bit RGB: 45 samples, 90 bytes.
  const FalesnyZaznam z = FalesnyObraz16(5, 3);
  Falesna().obraz = z;
  Falesna().nahled.existuje = false;  // no preview: loads without EXIF rows
  const std::vector<uint8_t> soubor = {1, 2, 3, 4, 5, 6, 7};
  tabulka.PridejRadek("old", "row");
  const TNactenyObraz o = Nacti(Zapis(soubor), false);
  ASSERT_EQ(o.Stav, TStavNacteni::Nacteno) << chyba;
  EXPECT_TRUE(chyba.empty());
  EXPECT_EQ(o.Sirka, 5u);
  EXPECT_EQ(o.Vyska, 3u);
  EXPECT_EQ(o.TypDat, rdRawRGB16);
  EXPECT_EQ(o.BitovaHloubka(), bh16);
  EXPECT_EQ(o.PocetPrvku, 45u);
  // The buffer may be larger than the pixels, so only its first 90 bytes are compared.
  ASSERT_GE(o.Data.Velikost(), 90u);
  EXPECT_EQ(std::memcmp(o.Data.Data(), z.data.data(), 90), 0);
  // The fake received the file's exact bytes through an in-memory open.
  EXPECT_EQ(Falesna().otevrenaData, soubor);  // the whole file handed over from memory
  // Full decode settings: 16 bits out, auto-brightness off, output colour 0, and the processed
  // image freed once.
  EXPECT_EQ(Falesna().outputBps, 16);
  EXPECT_EQ(Falesna().noAutoBright, 1);
  EXPECT_EQ(Falesna().outputColor, 0);
  EXPECT_EQ(Falesna().freeImage, 1);
  // Four progress positions, with messages processed at each. The table is emptied once at the
  // start and gets no rows, since there is no preview.
  EXPECT_EQ(prubeh.pozice_, (std::vector<int32_t>{10, 20, 60, 80}));
  EXPECT_EQ(prubeh.zpravy, 4);
  EXPECT_EQ(tabulka.vyprazdneni, 1);
  EXPECT_TRUE(tabulka.radky.empty());
  OcekavejUklizeno();
}

// The file's read and the decoder's progress callbacks on the load's own thread are reading
// steps, between the progress positions; a library without the callback decodes all the same.
TEST_F(RawTest, TheReadAndTheDecodersOwnStepsAreReadingSteps) {
  struct TZaznam : IProgress {
    std::string udalosti;
    void FAktualizujPozici(int32_t p) override { udalosti += std::to_string(p) + " "; }
    void NastavViditelny(bool) override {}
    // A call with both counts zero is logged as "step", and one with either count nonzero as
    // "share".
    void KrokCteni(uint64_t hotovo, uint64_t celkem) override {
      udalosti += hotovo || celkem ? "share " : "step ";
    }
  };
  const std::string cesta = Zapis({1, 2, 3});
  for (bool sePrubehem : {true, false}) {
    SCOPED_TRACE(sePrubehem);
    TLibRawFunkce f = FalesneFunkce();
    if (!sePrubehem) f.libraw_set_progress_handler = nullptr;
    PouzijLibRawFunkce(f);
    Falesna().obraz = FalesnyObraz16(2, 2);
    Falesna().nahled.existuje = false;
    TZaznam zaznam;
    TNactenyObraz o;
    NactiRawSoubor(o, cesta, &zaznam, nullptr, false);
    EXPECT_EQ(o.Stav, TStavNacteni::Nacteno);
    // The first step is the file's read. The fake decoder adds two steps between 20 and 60, and
    // without the progress handler only the read remains.
    EXPECT_EQ(zaznam.udalosti, sePrubehem ? "step 10 20 step step 60 80 " : "step 10 20 60 80 ");
  }
}

TEST_F(RawTest, FullDecodeWithABitmapPreviewHasNoExif) {
  Falesna().obraz = FalesnyObraz16(2, 2);
  // A bitmap preview gives no EXIF rows, because only a JPEG preview is read for them.
  Falesna().nahled = FalesnyObraz16(1, 1);  // a bitmap, not a JPEG
  const TNactenyObraz o = Nacti(Zapis({0}), false);
  EXPECT_EQ(o.Stav, TStavNacteni::Nacteno);
  EXPECT_TRUE(tabulka.radky.empty());
  OcekavejUklizeno();
}

// Images the full decode refuses (status 1, nothing shown), each released.
TEST_F(RawTest, FullDecodeRefusesUnusableImages) {
  struct Pripad {
    const char* nazev;
    FalesnyZaznam z;
  };
  // Builds a valid 4 × 2 image and applies one change to it.
  auto S = [](auto zmena) {
    FalesnyZaznam z = FalesnyObraz16(4, 2);
    zmena(z);
    return z;
  };
  const Pripad pripady[] = {
      {"no image", S([](FalesnyZaznam& z) { z.existuje = false; })},
      {"one colour", S([](FalesnyZaznam& z) { z.barvy = 1; })},
      {"four colours", S([](FalesnyZaznam& z) { z.barvy = 4; })},
      {"8 bits", S([](FalesnyZaznam& z) { z.bity = 8; })},
      {"short data_size", S([](FalesnyZaznam& z) { z.dataSize = 4 * 2 * 3 * 2 - 1; })},
      {"JPEG record", S([](FalesnyZaznam& z) { z.typ = LIBRAW_IMAGE_JPEG; })},
      {"width 0", S([](FalesnyZaznam& z) { z.sirka = 0; })},
      {"height 0", S([](FalesnyZaznam& z) { z.vyska = 0; })},
  };
  const std::string cesta = Zapis({9, 9});
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    // A fresh fake for each case resets the counters the checks below rely on.
    PouzijFalesnouLibRaw();
    Falesna().obraz = p.z;
    const TNactenyObraz o = Nacti(cesta, false);
    EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
    EXPECT_TRUE(o.Data.Prazdny());
    EXPECT_TRUE(chyba.empty());
    // The image record is freed exactly once, even when it is refused.
    EXPECT_EQ(Falesna().freeImage, 1);
    OcekavejUklizeno();
  }
}

// Previews the preview mode refuses (status 1, nothing shown).
TEST_F(RawTest, PreviewModeRefusesMissingOrBitmapPreviews) {
  const std::string cesta = Zapis({1});
  for (int pripad = 0; pripad < 3; ++pripad) {
    SCOPED_TRACE(pripad);
    PouzijFalesnouLibRaw();
    if (pripad == 0) Falesna().nahled.existuje = false;
    if (pripad == 1) Falesna().nahled = FalesnyObraz16(2, 2);
    // The three cases are no preview, a bitmap preview, and unpack_thumb failing.
    if (pripad == 2) Falesna().vysledekUnpackThumb = -1;
    const TNactenyObraz o = Nacti(cesta, true);
    EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
    EXPECT_TRUE(chyba.empty());
    EXPECT_EQ(Falesna().freeImage, 1);
    OcekavejUklizeno();
  }
}

// A failed unpack or processing of a file the library accepted is a decoding error: the
// message, status 1, no image, every handle and record released.
TEST_F(RawTest, FailedUnpackOrProcessingGivesTheErrorMessage) {
  const std::string cesta = Zapis({4, 5, 6});
  // Either unpack fails, or unpack succeeds and processing fails; the failing code must appear in
  // the message.
  for (const auto& [unpack, process] : {std::pair{-100008, 0}, std::pair{0, -100007}}) {
    SCOPED_TRACE(testing::Message() << "unpack " << unpack << " process " << process);
    PouzijFalesnouLibRaw();
    Falesna().obraz = FalesnyObraz16(4, 2);
    Falesna().vysledekUnpack = unpack;
    Falesna().vysledekProcess = process;
    const TNactenyObraz o = Nacti(cesta, false);
    EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
    EXPECT_TRUE(o.Data.Prazdny());
    EXPECT_EQ(chyba.rfind(Prefix, 0), 0u) << chyba;
    EXPECT_NE(chyba.find(std::to_string(unpack ? unpack : process)), std::string::npos) << chyba;
    // Processing never runs after a failed unpack.
    EXPECT_EQ(Falesna().process, unpack ? 0 : 1);  // nothing runs after a failed step
    EXPECT_EQ(Falesna().freeImage, 1);
    OcekavejUklizeno();
  }
}

// A load started while another one lets messages be processed (its first progress report)
// reads its own file; the first load still decodes its own bytes.
TEST_F(RawTest, ANestedLoadNeverSharesTheFileBuffer) {
  // The nested file is larger, so if the loads shared one buffer, the outer load's bytes would be
  // overwritten.
  const std::vector<uint8_t> vnejsi(1000, 0x11), vnoreny(3u << 20, 0x22);  // the second is larger
  const std::string cestaVnejsi = Zapis(vnejsi, "outer.cr2"), cestaVnoreny = Zapis(vnoreny, "inner.cr2");
  Falesna().obraz = FalesnyObraz16(2, 2);
  struct TVnoreni : PrubehVPameti {
    std::string cesta;
    TNactenyObraz vnoreny;
    bool probehlo = false;
    // Starts the nested load on the first message processing only.
    void ZpracujZpravy() override {
      PrubehVPameti::ZpracujZpravy();
      if (probehlo) return;
      probehlo = true;
      NactiRawSoubor(vnoreny, cesta, nullptr, nullptr, false);
    }
  } p;
  p.cesta = cestaVnoreny;
  TNactenyObraz o;
  NactiRawSoubor(o, cestaVnejsi, &p, nullptr, false);
  ASSERT_TRUE(p.probehlo);
  EXPECT_EQ(o.Stav, TStavNacteni::Nacteno) << o.Duvod;
  EXPECT_EQ(p.vnoreny.Stav, TStavNacteni::Nacteno) << p.vnoreny.Duvod;
  ASSERT_EQ(Falesna().vsechnaOtevrena.size(), 2u);
  // vsechnaOtevrena keeps the bytes each open received, in order.
  EXPECT_EQ(Falesna().vsechnaOtevrena[0], vnoreny);  // the nested load opens first...
  EXPECT_EQ(Falesna().vsechnaOtevrena[1], vnejsi);   // ...and the outer one still has its bytes
  OcekavejUklizeno();
}

TEST_F(RawTest, FileTheLibraryRefusesIsStatusOneWithoutMessage) {
  Falesna().vysledekOpen = -2;  // LIBRAW_FILE_UNSUPPORTED
  tabulka.PridejRadek("old", "row");
  Sdileny().NactenyExif = NejakyExif();
  for (bool nahled : {true, false}) {
    const TNactenyObraz o = Nacti(Zapis({1, 2, 3}), nahled);
    EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
    EXPECT_TRUE(chyba.empty());
  }
  // Both loads stop right after position 10, and the table and old EXIF are dropped at that point.
  EXPECT_TRUE(tabulka.radky.empty());  // emptied at the start of each load, with the old EXIF
  EXPECT_FALSE(Sdileny().NactenyExif);
  EXPECT_EQ(prubeh.pozice_, (std::vector<int32_t>{10, 10}));
  OcekavejUklizeno();
}

// Errors while reading the file come back as the message to show.
TEST_F(RawTest, UnreadableFilesGiveTheErrorMessage) {
  const std::string adresar = slozka.Cesta("dir.nef");
  ASSERT_EQ(mkdir(adresar.c_str(), 0700), 0);
  // A missing path and a directory both fail while reading, with a message. init is never reached.
  for (const std::string& cesta : {slozka.Cesta("missing.nef"), adresar}) {
    SCOPED_TRACE(cesta);
    const TNactenyObraz o = Nacti(cesta, true);
    EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
    EXPECT_EQ(chyba.rfind(Prefix, 0), 0u) << chyba;
    EXPECT_GT(chyba.size(), Prefix.size());
  }
  EXPECT_EQ(Falesna().init, 0);

  // A failing init is also reported with the message.
  Falesna().initSelze = true;
  const TNactenyObraz o = Nacti(Zapis({1}), true);
  EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
  EXPECT_EQ(chyba.rfind(Prefix, 0), 0u) << chyba;
}

TEST_F(RawTest, FilesOverTwoGibibytesAreRefusedBeforeReading) {
  const std::string cesta = slozka.Cesta("big.arw");
  const int fd = open(cesta.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  // One byte over the limit is refused before init, and no bytes reach the library.
  ASSERT_EQ(ftruncate(fd, off_t(NejvetsiRawSoubor) + 1), 0);  // sparse: takes no disk space
  close(fd);
  const TNactenyObraz o = Nacti(cesta, true);
  EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
  EXPECT_EQ(Falesna().init, 0);
  EXPECT_TRUE(Falesna().otevrenaData.empty());
}

TEST_F(RawTest, CorruptPreviewJpegGivesTheErrorMessage) {
  // A JPEG cut inside its header: no decoder can make a picture of it.
  std::vector<uint8_t> jpeg =
      ZakodujJpegTestu(ObrazekNahleduTestu(16, 16, 3, false), 16, 16, 3, 90, ExifApp1Testu());
  // Cut to 300 bytes, inside the JPEG header.
  jpeg.resize(300);
  FalesnyZaznam z;
  z.typ = LIBRAW_IMAGE_JPEG;
  z.data = jpeg;
  Falesna().nahled = z;
  const TNactenyObraz o = Nacti(Zapis({1}), true);
  EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
  EXPECT_TRUE(o.Data.Prazdny());
  EXPECT_EQ(chyba.rfind(Prefix, 0), 0u) << chyba;
  EXPECT_GT(chyba.size(), Prefix.size());
  OcekavejUklizeno();
}

TEST_F(RawTest, PreviewModeDecodesTheJpeg) {
  const std::vector<uint8_t> pixely = ObrazekNahleduTestu(24, 10, 1, false);  // greyscale preview
  FalesnyZaznam z;
  z.typ = LIBRAW_IMAGE_JPEG;
  z.data = ZakodujJpegTestu(pixely, 24, 10, 1, 95);
  Falesna().nahled = z;
  // Without the table, no EXIF rows are collected, yet the preview still decodes.
  const TNactenyObraz o = Nacti(Zapis({1}), true, false);
  ASSERT_EQ(o.Stav, TStavNacteni::Nacteno) << chyba;
  EXPECT_EQ(o.Sirka, 24u);
  EXPECT_EQ(o.Vyska, 10u);
  EXPECT_EQ(o.TypDat, rdRawRGB8);
  EXPECT_EQ(o.BitovaHloubka(), bh8);
  EXPECT_EQ(o.PocetPrvku, 720u);
  ASSERT_GE(o.Data.Velikost(), 720u);
  // 24 × 10 = 240 pixels. The tolerance of 6 allows for JPEG loss.
  for (size_t i = 0; i < 240; ++i) {  // grey expanded to three equal samples
    EXPECT_EQ(o.Data.Data()[3 * i], o.Data.Data()[3 * i + 1]);
    EXPECT_EQ(o.Data.Data()[3 * i], o.Data.Data()[3 * i + 2]);
    EXPECT_NEAR(o.Data.Data()[3 * i], pixely[i], 6);
  }
  EXPECT_EQ(Falesna().unpack, 0);  // the preview mode never unpacks the sensor data
  EXPECT_EQ(Falesna().process, 0);
  OcekavejUklizeno();
}

// ---- the real library, on DNG files written by the tests ----------------------------------

struct RawSkutecnaTest : RawTest {
  // Replaces the fake with the installed library and skips the test if it cannot be loaded.
  // TearDown is inherited.
  void SetUp() override {
    VytvorSdilenyStav();
    if (!NactiLibRaw()) GTEST_SKIP() << "LibRaw (libraw20) cannot be loaded on this machine";
  }
};

TEST_F(RawSkutecnaTest, JunkWithARawExtensionIsStatusOne) {
  std::vector<uint8_t> smeti(5000);
  // Repeatable junk bytes, not a valid raw file.
  for (size_t i = 0; i < smeti.size(); ++i) smeti[i] = static_cast<uint8_t>(i * 31 + 7);
  for (const char* jmeno : {"junk.cr2", "junk.nef", "junk.dng"}) {
    for (bool nahled : {true, false}) {
      SCOPED_TRACE(jmeno);
      const TNactenyObraz o = Nacti(Zapis(smeti, jmeno), nahled);
      EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
      EXPECT_TRUE(chyba.empty()) << chyba;  // not accepted by the library: nothing shown
    }
  }
  // An empty file is refused too.
  const TNactenyObraz o = Nacti(Zapis({}, "empty.dng"), true);
  EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
}

TEST_F(RawSkutecnaTest, FullDecodeOfADng) {
  DngParametry p;
  const DngSoubor dng = VytvorDng(p);
  const TNactenyObraz o = Nacti(Zapis(dng.bajty), false, false);
  ASSERT_EQ(o.Stav, TStavNacteni::Nacteno) << chyba;
  EXPECT_EQ(o.TypDat, rdRawRGB16);
  EXPECT_EQ(o.BitovaHloubka(), bh16);
  EXPECT_EQ(o.Sirka, p.sirka);
  EXPECT_EQ(o.Vyska, p.vyska);
  EXPECT_EQ(o.PocetPrvku, uint64_t(3) * o.Sirka * o.Vyska);
  uint64_t soucet = 0;
  const auto* s = o.Data.Jako<uint16_t>();
  for (uint64_t i = 0; i < o.PocetPrvku; ++i) soucet += s[i];
  // A nonzero sum shows that the decode produced real pixel data.
  EXPECT_GT(soucet, 0u);
}

TEST_F(RawSkutecnaTest, FullDecodeReadsTheExifOfThePreview) {
  const DngSoubor dng = VytvorDng(DngParametry{});
  const TNactenyObraz o = Nacti(Zapis(dng.bajty), false);
  ASSERT_EQ(o.Stav, TStavNacteni::Nacteno) << chyba;
  EXPECT_EQ(prubeh.pozice_, (std::vector<int32_t>{10, 20, 60, 80}));
  // kroku must be above 1: the read plus at least one library step.
  EXPECT_GT(prubeh.kroku, 1);  // the file's read is one; the library's own steps follow
  bool model = false;
  for (const auto& [k, h] : tabulka.radky) model |= k == "Model" && h == "Test DNG";
  EXPECT_TRUE(model);
  EXPECT_TRUE(Sdileny().NactenyExif);
}

TEST_F(RawSkutecnaTest, PreviewOfADng) {
  DngParametry p;
  // EXIF orientation 6 ends up in Sdileny().JPG_Orientace, while the preview keeps its stored
  // width and height.
  p.orientace = 6;
  const DngSoubor dng = VytvorDng(p);
  const TNactenyObraz o = Nacti(Zapis(dng.bajty), true);
  ASSERT_EQ(o.Stav, TStavNacteni::Nacteno) << chyba;
  EXPECT_EQ(o.TypDat, rdRawRGB8);
  EXPECT_EQ(o.BitovaHloubka(), bh8);
  EXPECT_EQ(o.Sirka, p.nahledSirka);
  EXPECT_EQ(o.Vyska, p.nahledVyska);
  EXPECT_EQ(o.PocetPrvku, uint64_t(3) * p.nahledSirka * p.nahledVyska);
  std::vector<uint8_t> ocekavane;
  uint32_t w = 0, h = 0;
  ASSERT_TRUE(DekodujJpegTestu(dng.jpeg, ocekavane, w, h));
  // Each sample must match a reference decode of the same JPEG within 2.
  for (size_t i = 0; i < ocekavane.size(); ++i) ASSERT_NEAR(o.Data.Data()[i], ocekavane[i], 2) << i;
  // Preview mode reports 40 where the full decode reports 60 and 80.
  EXPECT_EQ(prubeh.pozice_, (std::vector<int32_t>{10, 20, 40, 60}));
  EXPECT_EQ(prubeh.zpravy, 4);
  bool expozice = false;
  for (const auto& [k, v] : tabulka.radky) expozice |= k == "ExposureTime" && v == "1/125 s";
  EXPECT_TRUE(expozice);
  EXPECT_EQ(Sdileny().JPG_Orientace, 6);
}

// LibRaw itself checks the preview's JPEG header: a preview cut short is refused by the
// library (status 1, nothing shown); one whose header parses but cannot be decoded reaches the
// decoder and gives the error message.
TEST_F(RawSkutecnaTest, BrokenPreviewJpegs) {
  DngParametry p;
  // Cut at 300 bytes, the library itself refuses the preview, so no message is shown.
  p.oriznoutJpeg = 300;
  TNactenyObraz o = Nacti(Zapis(VytvorDng(p).bajty), true);
  EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
  EXPECT_TRUE(chyba.empty()) << chyba;

  p = DngParametry{};
  // Without quantisation tables, the header parses but the decoder fails, which gives a message.
  p.bezKvantovani = true;
  o = Nacti(Zapis(VytvorDng(p).bajty), true);
  EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
  EXPECT_TRUE(o.Data.Prazdny());
  EXPECT_EQ(chyba.rfind(Prefix, 0), 0u) << "message: " << chyba;
  EXPECT_GT(chyba.size(), Prefix.size());
}

TEST_F(RawSkutecnaTest, DngWithoutJpegPreview) {
  DngParametry p;
  p.nahled = false;  // a small uncompressed RGB thumbnail instead
  const DngSoubor dng = VytvorDng(p);
  const std::string cesta = Zapis(dng.bajty);
  TNactenyObraz o = Nacti(cesta, true);
  // Preview mode refuses the uncompressed thumbnail. The full decode still loads, with no EXIF
  // rows.
  EXPECT_EQ(o.Stav, TStavNacteni::NelzePouzit);
  EXPECT_TRUE(chyba.empty()) << chyba;
  o = Nacti(cesta, false);
  EXPECT_EQ(o.Stav, TStavNacteni::Nacteno) << chyba;
  EXPECT_TRUE(tabulka.radky.empty());
}

}  // namespace

/*
 * Drives TUlozeniSnimku through TOknoUlozeni, an IZdrojUlozeni serving three solid-colour bitmaps,
 * a folder, a file name and a header table, and through TZpravy, which records every message
 * instead of showing it. The tests check the JPEG quality taken from the option item, the numbered
 * names chosen beside files already present, the pixels and EXIF model written, the message and
 * empty folder after a failed write, and that exports asked while busy run only when the work ends
 * and only if the same image is still shown.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "formats/jpeg.h"
#include "okno_prehravani_test.h"
#include "support/docasna_slozka.h"
#include "support/jpeg_test.h"
#include "support/tabulka.h"
#include "ui/rizeni/ulozeni_snimku.h"

namespace {

class TZpravy : public IMessageBox {
 public:
  std::vector<std::string> texty;
  // Keeps the text and answers 1 without showing anything.
  int32_t Zobraz(const std::string& text, const std::string&, TTlacitka) override {
    texty.push_back(text);
    return 1;
  }
};

// The window as the exports see it: three pictures of distinct colours, a folder, a header.
class TOknoUlozeni : public TZaneprazdneniTest<IZdrojUlozeni> {
 public:
  // Indexed by the export's `co`: 0 the view, 1 the whole image, 2 the chessboard; widths of 30,
  // 40 and 50 tell the exports apart.
  std::array<TBitmapa32, 3> obrazy;
  // The exports are named from the part before the first dot, so this gives M31_1.jpg and not a
  // name with 2024 in it.
  std::string slozka, jmeno = "M31.2024.fits";
  // INSTRUME holds 'Cam' in quotes, and the EXIF model is expected to read Cam without them.
  TTestovaTabulka tabulka{{"EXPTIME", "30"}, {"INSTRUME", "'Cam'"}};
  // The number of the shown image; changing it while an export waits makes that export write
  // nothing.
  uint64_t cislo = 1;
  TZpravy zpravy;

  TOknoUlozeni() {
    const uint32_t barvy[3] = {0xFF2040C0u, 0xFFC04020u, 0xFF20C040u};
    for (int i = 0; i < 3; ++i) {
      obrazy[i].Nastav(30 + 10 * i, 20);
      std::fill(obrazy[i].Pixely.begin(), obrazy[i].Pixely.end(), barvy[i]);
    }
  }
  TObrazExportu ObrazUlozeni(int co) override {
    const TBitmapa32& b = obrazy.at(size_t(co));
    // An empty bitmap yields a null pointer, which the exporter treats as nothing rendered.
    return {b.Pixely.empty() ? nullptr : b.Pixely.data(), b.Sirka, b.Vyska, b.PixeluNaRadek};
  }
  // The chessboard is copied pixel by pixel from the third bitmap into an ARGB32 image.
  QImage ObrazSachovnice() override {
    const TBitmapa32& b = obrazy[2];
    QImage q(b.Sirka, b.Vyska, QImage::Format_ARGB32);
    for (int y = 0; y < b.Vyska; ++y)
      for (int x = 0; x < b.Sirka; ++x) q.setPixel(x, y, b.Pixely[size_t(y) * b.PixeluNaRadek + x]);
    return q;
  }
  std::string SlozkaUlozeni() const override { return slozka; }
  std::string JmenoZobrazeneho() const override { return jmeno; }
  const IKeyValueTable* ParametryUlozeni() const override { return &tabulka; }
  TTypOtevrenehoSouboru TypZobrazeneho() const override { return tosFits; }
  uint64_t CisloZobrazeneho() const override { return cislo; }
  IMessageBox* OknoZprav() override { return &zpravy; }
};

std::vector<uint8_t> CtiSoubor(const std::string& cesta) {
  std::ifstream f(cesta, std::ios::binary);
  // A missing file gives an empty vector rather than an error.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

class Ulozeni : public ::testing::Test {
 protected:
  TDocasnaSlozka slozka;
  TOknoUlozeni okno;
  TVolbyZobrazeni volby;
  std::unique_ptr<TUlozeniSnimku> ulozeni;

  void SetUp() override {
    okno.slozka = slozka.Cesta() + "/";
    // Item 4 is the one that gives the default quality of 90.
    volby.KvalitaKom = 4;
    ulozeni = std::make_unique<TUlozeniSnimku>(okno, volby);
  }
};

TEST_F(Ulozeni, QualityComesFromTheChosenItem) {
  EXPECT_EQ(ulozeni->KvalitaJpeg(), 90);
  // The shown items fit 70 plus 5 per item up to 100, and an item past the list, 200, still gives
  // 100.
  const std::pair<int, int> pripady[] = {{0, 70}, {3, 85}, {5, 95}, {6, 100}, {200, 100}};
  for (auto [polozka, kvalita] : pripady) {
    volby.KvalitaKom = static_cast<uint8_t>(polozka);
    EXPECT_EQ(ulozeni->KvalitaJpeg(), kvalita) << polozka;
  }
}

TEST_F(Ulozeni, TheThreeExportsTakeTheirNamesAndPictures) {
  // With M31_1 and M31_2 already there, the first view export takes 3 and the next takes 4, while
  // the chessboard keeps its own count from 1.
  for (const char* e : {"M31_1.jpg", "M31_2.jpg"}) std::ofstream(slozka.Cesta(e)) << "keep";
  struct Krok {
    int co;
    const char* jmeno;
    int sirka;
    bool exif;
  };
  const Krok kroky[] = {
      {1, "M31_3.jpg", 40, true},  // the whole image
      {0, "M31_4.jpg", 30, true},  // the view
      {2, "M31_sachovnice_1.jpg", 50, false},
  };
  for (const Krok& k : kroky) {
    if (k.co == 2)
      ulozeni->mi_UlozSachovniciClick();
    else
      ulozeni->mi_UlozZobrazeniDoJpg(k.co);
    ASSERT_EQ(ulozeni->PosledniSoubor(), slozka.Cesta(k.jmeno));
    const auto jpeg = CtiSoubor(slozka.Cesta(k.jmeno));
    TDataBlok rgb;
    uint32_t w = 0, h = 0;
    std::string chyba;
    ASSERT_TRUE(DekodujJpeg(jpeg.data(), jpeg.size(), rgb, w, h, chyba)) << chyba;
    EXPECT_EQ(int(w), k.sirka);
    EXPECT_EQ(h, 20u);
    const uint32_t barva = okno.obrazy[size_t(k.co)].Pixely[0];
    // Red and blue of the first pixel are compared within 4 to allow for JPEG loss.
    EXPECT_NEAR(rgb.Data()[0], int(barva >> 16 & 255), 4) << k.jmeno;
    EXPECT_NEAR(rgb.Data()[2], int(barva & 255), 4) << k.jmeno;
    const TExifCteni r(jpeg);
    // The chessboard carries no EXIF block, so the model is read only for the other two.
    EXPECT_EQ(r.MaBlok(), k.exif) << k.jmeno;
    if (k.exif) {
      EXPECT_EQ(r.Text(EXIF_IFD_0, EXIF_TAG_MODEL), "Cam");
    }
  }
  EXPECT_TRUE(okno.zpravy.texty.empty());
  // The file already there is never overwritten.
  EXPECT_EQ(CtiSoubor(slozka.Cesta("M31_1.jpg")), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST_F(Ulozeni, AFailureIsShownAndLeavesNothing) {
  // A folder that does not exist makes the write fail; the message names the full path and the
  // system's error text.
  okno.slozka = slozka.Cesta("gone") + "/";
  ulozeni->mi_UlozZobrazeniDoJpg(1);
  ASSERT_EQ(okno.zpravy.texty.size(), 1u);
  EXPECT_NE(okno.zpravy.texty[0].find(slozka.Cesta("gone/M31_1.jpg")), std::string::npos)
      << okno.zpravy.texty[0];
  EXPECT_NE(okno.zpravy.texty[0].find("No such file or directory"), std::string::npos)
      << okno.zpravy.texty[0];
  EXPECT_TRUE(ulozeni->PosledniSoubor().empty());
  EXPECT_TRUE(slozka.Soubory().empty());
  // Nothing rendered yet: nothing to export, nothing said.
  okno.slozka = slozka.Cesta() + "/";
  // An empty bitmap for the whole image means nothing is written and no second message is added.
  okno.obrazy[1] = TBitmapa32{};
  ulozeni->mi_UlozZobrazeniDoJpg(1);
  EXPECT_TRUE(slozka.Soubory().empty());
  EXPECT_EQ(okno.zpravy.texty.size(), 1u);
}

TEST_F(Ulozeni, AnExportAskedWhileBusyActsOnItsImageOrNotAtAll) {
  okno.zaneprazdneno = true;
  // Posted with singleShot, both exports arrive while the window is busy and are held back until
  // Konec.
  QTimer::singleShot(0, ulozeni.get(), [this] { ulozeni->mi_UlozZobrazeniDoJpg(1); });
  QTimer::singleShot(0, ulozeni.get(), [this] { ulozeni->mi_UlozSachovniciClick(); });
  QCoreApplication::processEvents();
  EXPECT_TRUE(slozka.Soubory().empty());
  okno.Konec();
  // Both held exports are written once the work ends, each under its own numbering.
  EXPECT_EQ(slozka.Soubory(), (std::vector<std::string>{"M31_1.jpg", "M31_sachovnice_1.jpg"}));
  // Asked for one image, and another one is shown when the work ends: nothing is written.
  okno.zaneprazdneno = true;
  ulozeni->mi_UlozZobrazeniDoJpg(0);
  // The export was asked for image 1, and image 2 is shown when the work ends, so the folder keeps
  // its two files.
  okno.cislo = 2;
  okno.Konec();
  EXPECT_EQ(slozka.Soubory().size(), 2u);
}

}  // namespace

// The slideshow, the SER player and the JPEG exports in the main window: files loaded and
// played as the user does, with files gone from the folder meanwhile.
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "formats/jpeg.h"
#include "okno_fixture.h"
#include "support/fits_writer.h"
#include "support/ser_raw_pomoc.h"
#include "support/ser_writer.h"

namespace {

class TPrehravaniOkna : public TOknoTest {
 protected:
  void ZapisSer(const std::string& jmeno, uint32_t hlavicka, uint32_t snimku) {
    SerHlavicka h;
    h.hloubka = 16;
    h.sirka = 24;
    h.vyska = 16;
    h.pocetSnimku = hlavicka;
    hlavicka_ = h;
    ZapisSouborTestu(Slozka() + jmeno, SerSoubor(h, snimku));
  }
  void ZapisFits(const std::string& jmeno, uint32_t w = 20, uint32_t h = 12) {
    std::vector<int16_t> v(size_t(w) * h);
    for (size_t i = 0; i < v.size(); ++i) v[i] = int16_t(i * 37 % 3000);
    ASSERT_TRUE(TFitsPisar::Obraz(16, w, h).Karta("TELESCOP", "'Scope'").Data(v).Zapis(Slozka() + jmeno));
  }
  TPanelSerPrehravani& Ser() { return *H().pnl_ser_prehravani; }
  // Plays with a clock that runs a second ahead at every look, so every frame is due at once;
  // returns when the player stops (false when it does not).
  bool HrajDoKonce() {
    auto cas = TPrehravacSer::TCas::clock::now();
    Ser().NastavHodiny([cas]() mutable { return cas += std::chrono::seconds(1); });
    Ser().tl_ser_prehravaniClick();
    for (int i = 0; i < 2000 && Ser().Prehrava(); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    Dokonci();
    return !Ser().Prehrava();
  }
  bool ZobrazenSnimek(uint32_t i) {
    const std::vector<uint8_t> s = SerSnimek(hlavicka_, i);
    const auto& d = Snimek().DataObrazu;
    return d.Velikost() == s.size() && std::memcmp(d.Data(), s.data(), s.size()) == 0;
  }
  SerHlavicka hlavicka_;
};

TEST_F(TPrehravaniOkna, SerPlaysToTheEndInEitherDirectionWithTheControlsHeld) {
  ZapisSer("v.ser", 6, 6);
  Otevri("v.ser");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  Ser().tl_ser_dopreduClick();  // the last frame: play starts again at frame 1
  EXPECT_EQ(Ser().lbl_ser_cislo_snimku->text(), "6/6");
  bool drzeno = false;
  QTimer::singleShot(0, &H(), [&] {
    drzeno = Ser().Prehrava() && !H().Informace->pnl_median->tl_median->isEnabled() && !H().Soubory->SeznamSouboru->isEnabled();
  });
  ASSERT_TRUE(HrajDoKonce());
  EXPECT_TRUE(drzeno);
  EXPECT_TRUE(H().Informace->pnl_median->tl_median->isEnabled());
  EXPECT_TRUE(H().Soubory->SeznamSouboru->isEnabled());
  EXPECT_EQ(Snimek().AktualniSnimekSer, 6u);
  EXPECT_EQ(Ser().lbl_ser_cislo_snimku->text(), "6/6");
  EXPECT_TRUE(ZobrazenSnimek(5));

  Ser().tl_ser_smerClick();
  ASSERT_TRUE(HrajDoKonce());
  EXPECT_EQ(Ser().lbl_ser_cislo_snimku->text(), "1/6");
  EXPECT_TRUE(ZobrazenSnimek(0));
}

// FrameCount claims 8 frames, the file holds 3: play stops at the last frame it holds.
TEST_F(TPrehravaniOkna, SerLongerInItsHeaderThanOnDiskStopsAtTheLastWholeFrame) {
  ZapisSer("v.ser", 8, 3);
  Otevri("v.ser");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  ASSERT_TRUE(HrajDoKonce());
  EXPECT_EQ(Ser().lbl_ser_cislo_snimku->text(), "3/8");
  EXPECT_TRUE(ZobrazenSnimek(2));
}

TEST_F(TPrehravaniOkna, SerGoneWhilePlayingOrAFolderReadStopsThePlayer) {
  ZapisSer("v.ser", 50, 50);
  Otevri("v.ser");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  QTimer::singleShot(0, &H(), [&] { ::unlink((Slozka() + "v.ser").c_str()); });
  ASSERT_TRUE(HrajDoKonce());
  EXPECT_NE(Snimek().SouborNelzeNacist(), 0);
  EXPECT_FALSE(Snimek().SerSoubor);
  EXPECT_TRUE(H().pnl_ser_prehravani->isHidden());
  EXPECT_TRUE(H().Soubory->SeznamSouboru->isEnabled());

  ZapisSer("w.ser", 50, 50);
  Otevri("w.ser");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  Ser().tb_ser_fps->NastavPozici(1);
  Ser().tl_fps_okClick();
  Ser().tl_ser_prehravaniClick();
  ASSERT_TRUE(Ser().Prehrava());
  Otevri("w.ser");
  EXPECT_FALSE(Ser().Prehrava());
  EXPECT_TRUE(H().Informace->pnl_median->tl_median->isEnabled());
}

// a.fits, b.fits (deleted after the start), c.ser, d.fits: b's failure is shown, the SER file is
// passed over, and the slideshow stops after the last file.
TEST_F(TPrehravaniOkna, SlideshowShowsAFailureAndGoesOnPastSerFiles) {
  for (const char* j : {"a.fits", "b.fits", "d.fits"}) ZapisFits(j);
  ZapisSer("c.ser", 2, 2);
  Otevri("a.fits");
  TPanelPrehravani& p = *H().pnl_ovl_prehravani;
  ASSERT_FALSE(H().mi_RezimPrehravani->isChecked());
  H().mi_RezimPrehravani->trigger();
  EXPECT_FALSE(p.isHidden());
  EXPECT_TRUE(H().Horni->pnl_ovl_raw->isHidden());
  p.seProdlevaPrehravani->setValue(0);
  p.tl_pre_spust_zastavClick();
  ASSERT_TRUE(p.Prehrava());
  EXPECT_EQ(p.CasovacPrehravani->interval(), 100);
  EXPECT_FALSE(H().Soubory->SeznamSouboru->isEnabled());
  ::unlink((Slozka() + "b.fits").c_str());

  p.CasovacPrehravaniTimer();
  Dokonci();
  EXPECT_EQ(V().Seznam().AktualniRadek(), 1);
  EXPECT_NE(Snimek().SouborNelzeNacist(), 0);
  EXPECT_TRUE(p.Prehrava());
  p.CasovacPrehravaniTimer();
  Dokonci();
  EXPECT_EQ(V().Seznam().AktualniRadek(), 3);
  EXPECT_EQ(Snimek().SouborNelzeNacist(), 0);
  EXPECT_EQ(Snimek().TypOtevrenehoSouboru, tosFits);
  EXPECT_TRUE(p.CasovacPrehravani->isActive());
  p.CasovacPrehravaniTimer();
  EXPECT_FALSE(p.Prehrava());
  EXPECT_TRUE(H().Soubory->SeznamSouboru->isEnabled());
  // Leaving the slideshow mode gives the camera controls their place back.
  ASSERT_TRUE(H().mi_RezimPrehravani->isChecked());
  H().mi_RezimPrehravani->trigger();
  EXPECT_TRUE(p.isHidden());
  EXPECT_FALSE(H().Horni->pnl_ovl_raw->isHidden());
}

std::vector<uint8_t> Cti(const std::string& cesta) {
  std::ifstream f(cesta, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Mean absolute difference between decoded RGB and a bitmap of the same size.
double PrumernaChyba(const TDataBlok& rgb, const TBitmapa32& b) {
  double soucet = 0;
  for (int y = 0; y < b.Vyska; ++y)
    for (int x = 0; x < b.Sirka; ++x) {
      const uint32_t p = b.Pixely[size_t(y) * b.PixeluNaRadek + x];
      const uint8_t* q = rgb.Data() + (size_t(y) * b.Sirka + x) * 3;
      soucet += std::abs(q[0] - int(p >> 16 & 255)) + std::abs(q[1] - int(p >> 8 & 255)) + std::abs(q[2] - int(p & 255));
    }
  return soucet / (3.0 * b.Sirka * b.Vyska);
}

// The whole image of a turned FITS file is written turned, the view next to it, the five-tile
// picture at the side pane's size; a later export takes the next number.
TEST_F(TPrehravaniOkna, ExportsWriteNumberedJpegFilesOfWhatIsShown) {
  H().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&H()));
  ZapisFits("M31.2024.fits", 20, 12);
  Otevri("M31.2024.fits");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  V().Rotace().RotaceMenu(TOperaceRotace::Doleva);
  Dokonci();
  H().mi_UlozCelySnimek->trigger();
  H().mi_UlozCelySnimek->trigger();
  H().Informace->pbSachovnice->mi_ZobrazSachovniciClick();
  Dokonci();
  H().Informace->pbSachovnice->mi_UlozSachovnici->trigger();
  Dokonci();
  const auto pw = uint32_t(H().Informace->pbSachovnice->width()), ph = uint32_t(H().Informace->pbSachovnice->height());
  ASSERT_GT(pw * ph, 0u);
  struct TOcekavano {
    const char* jmeno;
    uint32_t sirka, vyska;
  };
  for (const TOcekavano& o : {TOcekavano{"M31_1.jpg", 12, 20}, TOcekavano{"M31_2.jpg", 12, 20},
                              TOcekavano{"M31_sachovnice_1.jpg", pw, ph}}) {
    const std::vector<uint8_t> jpeg = Cti(Slozka() + o.jmeno);
    TDataBlok rgb;
    uint32_t w = 0, h = 0;
    std::string chyba;
    ASSERT_TRUE(DekodujJpeg(jpeg.data(), jpeg.size(), rgb, w, h, chyba)) << o.jmeno << ": " << chyba;
    ASSERT_EQ(w, o.sirka) << o.jmeno;
    ASSERT_EQ(h, o.vyska) << o.jmeno;
    if (o.sirka == 12) {
      EXPECT_LT(PrumernaChyba(rgb, V().Vykresleni().Vystupy().VystupniBitmapa), 4.0) << o.jmeno;
    }
  }
  H().mi_UlozVyrez->trigger();
  Dokonci();
  const std::vector<uint8_t> vyrez = Cti(Slozka() + "M31_3.jpg");
  TDataBlok rgb;
  uint32_t w = 0, h = 0;
  std::string chyba;
  ASSERT_TRUE(DekodujJpeg(vyrez.data(), vyrez.size(), rgb, w, h, chyba)) << chyba;
  EXPECT_EQ(int(w), V().Pohled().BitmapaVyrezu.Sirka);
  EXPECT_EQ(int(h), V().Pohled().BitmapaVyrezu.Vyska);
}

// Zoomed in, the cut-out holds a margin around what is in sight; the view's export holds only
// the part in sight.
TEST_F(TPrehravaniOkna, ZoomedViewExportsThePartInSight) {
  H().resize(900, 700);
  H().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&H()));
  ZapisFits("big.fits", 600, 400);
  Otevri("big.fits");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  H().Pohled->NastavPriblizeni(400);
  Dokonci();
  H().Pohled->pbVystup->repaint();
  const TPravouhelnik v = H().Pohled->Viditelne();
  ASSERT_GT(V().Pohled().BitmapaVyrezu.Sirka, v.w);
  H().mi_UlozVyrez->trigger();
  Dokonci();
  const std::vector<uint8_t> jpeg = Cti(Slozka() + "big_1.jpg");
  TDataBlok rgb;
  uint32_t w = 0, h = 0;
  std::string chyba;
  ASSERT_TRUE(DekodujJpeg(jpeg.data(), jpeg.size(), rgb, w, h, chyba)) << chyba;
  EXPECT_EQ(int(w), v.w);
  EXPECT_EQ(int(h), v.h);
}

}  // namespace

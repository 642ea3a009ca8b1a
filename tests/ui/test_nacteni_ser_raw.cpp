// SER videos and camera files loaded by the main window.
#include <QTimer>
#include <cstring>
#include <functional>

#include "formats/libraw.h"
#include "okno_fixture.h"
#include "support/dng_writer.h"
#include "support/fits_writer.h"
#include "support/libraw_fake.h"
#include "support/ser_raw_pomoc.h"
#include "support/ser_writer.h"

namespace {

class TNacteniSer : public TOknoTest {
 protected:
  void ZapisSer(const std::string& jmeno, const SerHlavicka& h, uint32_t snimku) {
    ZapisSouborTestu(Slozka() + jmeno, SerSoubor(h, snimku));
  }
  void Nacti(const std::string& jmeno) {
    V().Nacitani().NactiSoubor(jmeno);
  }
};

// Mono 16-bit and RGB 8-bit videos: frame 0 in a buffer of one frame, the header rows, the
// figures in the status bar, the player's bar in place of the slideshow and RAW controls.
TEST_F(TNacteniSer, VideoShowsFrameZeroWithItsHeaderAndThePlayerBar) {
  struct TPripad {
    int32_t colorId, hloubka;
    TReprezentaceDat typ;
    const char* panel3;
    double maximum;
  };
  const TPripad pripady[] = {
      {0, 16, rdU16, "16 bit integer", 65535},
      {100, 8, rdRGB8, "8 bit RGB integer", 255},
  };
  Jazyk(jzAnglictina);
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.colorId);
    SerHlavicka h;
    h.colorId = p.colorId;
    h.hloubka = p.hloubka;
    h.sirka = 40;
    h.vyska = 30;
    h.pocetSnimku = 5;
    h.pozorovatel = "Observer A";
    ZapisSer("v.ser", h, 5);
    // A typed maximum in force under the keep policy is dropped for the video.
    H().Limity->rbPamatovat->setChecked(true);
    Volby().VlastniLimit = true;
    H().Limity->HorniHranice->NastavMaximum(1000);
    // The slideshow panel in place of the RAW controls is left.
    V().NastavRezimPrehravani(true);
    ASSERT_TRUE(H().mi_RezimPrehravani->isChecked());
    ASSERT_FALSE(H().pnl_ovl_prehravani->isHidden());
    ASSERT_TRUE(H().Horni->pnl_ovl_raw->isHidden());
    Otevri("v.ser");

    const TZobrazenyObraz& z = Snimek();
    ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
    EXPECT_EQ(z.TypOtevrenehoSouboru, tosSer);
    EXPECT_EQ(z.TypDatObrazu, p.typ);
    EXPECT_EQ(z.PocetPrvkuObrazu, 40u * 30u);
    EXPECT_EQ(z.PocetSnimkuSer, 5u);
    EXPECT_EQ(z.AktualniSnimekSer, 1u);
    ASSERT_TRUE(z.SerSoubor);
    const std::vector<uint8_t> snimek = SerSnimek(h, 0);
    ASSERT_EQ(z.DataObrazu.Velikost(), snimek.size());
    EXPECT_EQ(std::memcmp(z.DataObrazu.Data(), snimek.data(), snimek.size()), 0);
    // The frame reader the player uses: a later frame, and nothing past the last one.
    EXPECT_TRUE(V().Nacitani().NactiSnimekSer(4));
    const std::vector<uint8_t> posledni = SerSnimek(h, 4);
    EXPECT_EQ(std::memcmp(z.DataObrazu.Data(), posledni.data(), posledni.size()), 0);
    EXPECT_FALSE(V().Nacitani().NactiSnimekSer(5));

    ASSERT_EQ(H().Informace->vlParametry->PocetRadku(), 13);
    EXPECT_EQ(H().Informace->vlParametry->Klic(0), "Capture program");
    EXPECT_EQ(H().Informace->vlParametry->Klic(8), "Observer");
    EXPECT_EQ(H().Informace->vlParametry->Hodnota(8), "Observer A");
    EXPECT_EQ(H().StavovyRadek->TextPanelu(2).toStdString(), "Resolution 40 × 30 (0.0 Mpix)");
    EXPECT_EQ(H().StavovyRadek->TextPanelu(3).toStdString(), p.panel3);

    EXPECT_EQ(H().Limity->HorniHranice->Maximum(), p.maximum);
    EXPECT_FALSE(V().Volby().VlastniLimit);
    EXPECT_EQ(H().Limity->tl_Limity->text().toDouble(), p.maximum);
    EXPECT_EQ(H().pnl_ser_prehravani->tb_ser_ukazatel->Maximum(), 5);
    EXPECT_EQ(H().pnl_ser_prehravani->tb_ser_ukazatel->Pozice(), 1);
    EXPECT_EQ(H().pnl_ser_prehravani->lbl_ser_cislo_snimku->text(), "1/5");
    EXPECT_FALSE(H().pnl_ser_prehravani->isHidden());
    EXPECT_TRUE(H().pnl_ser_prehravani->pnl_ser_fps->isHidden());
    EXPECT_FALSE(H().mi_RezimPrehravani->isEnabled());
    EXPECT_FALSE(H().mi_RezimPrehravani->isChecked());
    EXPECT_TRUE(H().pnl_ovl_prehravani->isHidden());
    EXPECT_FALSE(H().Horni->pnl_ovl_raw->isHidden());
    EXPECT_FALSE(H().pnl_ovl_prehravani->isEnabled());
    EXPECT_FALSE(H().Horni->pnl_ovl_raw->isEnabled());
    EXPECT_FALSE(H().mi_Editor->isEnabled());
    EXPECT_FALSE(H().mi_HromadneMazani->isEnabled());
    EXPECT_EQ(H().Prepinace->MenuItem10->isEnabled(), p.typ == rdU16);  // no Bayer pattern on RGB frames
    EXPECT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Sirka, 40);
    EXPECT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Vyska, 30);
    EXPECT_FALSE(V().Prace().Bezi(TPrace::Nacitani));
    EXPECT_FALSE(V().Prace().Zaneprazdneno());
  }

  // The header keys follow the interface language.
  Jazyk(jzCestina);
  Nacti("v.ser");
  ASSERT_EQ(H().Informace->vlParametry->PocetRadku(), 13);
  EXPECT_EQ(H().Informace->vlParametry->Klic(0), "Záznamový program");
  EXPECT_EQ(H().Informace->vlParametry->Klic(3), "Endian");
  EXPECT_EQ(H().Informace->vlParametry->Klic(12), "Počáteční čas snímání (UTC)");

  // A FITS file next closes the reader and brings the slideshow and RAW controls back.
  ASSERT_TRUE(TFitsPisar::Obraz(16, 8, 8).Nuly(8 * 8 * 2).Zapis(Slozka() + "a.fits"));
  Nacti("a.fits");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  EXPECT_FALSE(Snimek().SerSoubor);
  EXPECT_EQ(Snimek().PocetSnimkuSer, 0u);
  EXPECT_TRUE(H().pnl_ser_prehravani->isHidden());
  EXPECT_TRUE(H().mi_RezimPrehravani->isEnabled());
  EXPECT_TRUE(H().Horni->pnl_ovl_raw->isEnabled());
  EXPECT_TRUE(H().mi_Editor->isEnabled());
}

// Videos the window cannot show fail with code 1 and leave no rows, no buffer and no reader.
TEST_F(TNacteniSer, UnusableVideosFailAndClearTheHeader) {
  Jazyk(jzAnglictina);
  SerHlavicka h;
  h.sirka = 4;
  h.vyska = 3;
  ZapisSouborTestu(Slozka() + "header_only.ser", SerHlavickaBajty(h));
  SerHlavicka nula = h;
  nula.pocetSnimku = 0;  // the reader writes its 13 rows before it refuses
  ZapisSer("no_frames.ser", nula, 1);
  SerHlavicka siroka = h;
  siroka.sirka = 70000;  // wider than the window can show
  siroka.vyska = 1;
  ZapisSer("wide.ser", siroka, 1);
  Otevri("");
  for (const char* jmeno : {"header_only.ser", "no_frames.ser", "wide.ser"}) {
    SCOPED_TRACE(jmeno);
    Nacti(jmeno);
    EXPECT_EQ(Snimek().SouborNelzeNacist(), 1);
    EXPECT_EQ(H().StavovyRadek->TextPanelu(2), "File is corrupted or has an unsupported format!");
    EXPECT_EQ(H().Informace->vlParametry->PocetRadku(), 0);
    EXPECT_EQ(Snimek().PocetPrvkuObrazu, 0u);
    EXPECT_TRUE(Snimek().DataObrazu.Prazdny());
    EXPECT_FALSE(Snimek().SerSoubor);
    EXPECT_TRUE(H().pnl_ser_prehravani->isHidden());
    EXPECT_FALSE(H().mi_Editor->isEnabled());
    EXPECT_FALSE(V().Prace().Bezi(TPrace::Nacitani));
    EXPECT_FALSE(V().Prace().Zaneprazdneno());
  }
}

class TNacteniKamery : public TNacteniSer {
 protected:
  void TearDown() override {
    UvolniLibRaw();
    TNacteniSer::TearDown();
  }
  // Records the message boxes shown while `akce` runs and closes each with OK.
  std::vector<std::pair<QString, QString>> Zpravy(const std::function<void()>& akce) {
    std::vector<std::pair<QString, QString>> zpravy;
    Tfrm_dialog& d = *okna_->frm_dialog;
    QTimer hlidac;
    hlidac.setInterval(5);
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
      if (!d.isVisible()) return;
      zpravy.emplace_back(d.Label1->toPlainText(), d.windowTitle());
      d.tl_OK->click();
    });
    hlidac.start();
    akce();
    return zpravy;
  }
};

// A DNG written by the tests through the real library: the embedded preview as kind 17 with
// its EXIF rows, the switch to the full decode as kind 16, and the EXIF turn.
TEST_F(TNacteniKamery, DngInPreviewAndFullMode) {
  if (!NactiLibRaw()) GTEST_SKIP() << "LibRaw (libraw20) cannot be loaded on this machine";
  Jazyk(jzAnglictina);
  DngParametry p;
  p.orientace = 6;
  const DngSoubor dng = VytvorDng(p);
  ZapisSouborTestu(Slozka() + "a.dng", dng.bajty);
  Otevri("a.dng");

  const TZobrazenyObraz& z = Snimek();
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  EXPECT_EQ(z.TypOtevrenehoSouboru, tosRaw);
  EXPECT_EQ(z.TypDatObrazu, rdRawRGB8);
  EXPECT_EQ(z.BitovaHloubkaObrazu(), bh8);
  EXPECT_EQ(z.SirkaObrazu, p.nahledSirka);
  EXPECT_EQ(z.VyskaObrazu, p.nahledVyska);
  EXPECT_EQ(z.PocetPrvkuObrazu, 3u * p.nahledSirka * p.nahledVyska);
  EXPECT_EQ(H().StavovyRadek->TextPanelu(2).toStdString(), "Resolution 40 × 30 (0.0 Mpix)");
  EXPECT_EQ(H().StavovyRadek->TextPanelu(3), "8 bit integer");
  EXPECT_EQ(H().Limity->HorniHranice->Maximum(), 255);
  EXPECT_EQ(Sdileny().JPG_Orientace, 6);
  EXPECT_EQ(z.Rotace.UhelRotace, 0);
  bool model = false;
  for (int r = 0; r < H().Informace->vlParametry->PocetRadku(); ++r)
    model |= H().Informace->vlParametry->Klic(r) == "Model" && H().Informace->vlParametry->Hodnota(r) == "Test DNG";
  EXPECT_TRUE(model);
  EXPECT_FALSE(H().mi_Editor->isEnabled());
  EXPECT_TRUE(H().mi_HromadneMazani->isEnabled());
  EXPECT_FALSE(H().Prepinace->MenuItem10->isEnabled());
  EXPECT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Sirka, int32_t(p.nahledSirka));
  const std::vector<uint8_t> nahled(z.DataObrazu.Data(), z.DataObrazu.Data() + z.PocetPrvkuObrazu);

  // With the EXIF item checked, orientation 6 turns the preview a quarter left: the old
  // top-right pixel becomes the top-left one, and the angle stays 0.
  H().mi_ignoruj_otaceni_z_exifu->setChecked(true);
  V().Seznam().IndexAktualnihoSouboru = -1;
  H().Soubory->SeznamSouboruClick();
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  EXPECT_EQ(z.SirkaObrazu, p.nahledVyska);
  EXPECT_EQ(z.VyskaObrazu, p.nahledSirka);
  EXPECT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Sirka, int32_t(p.nahledVyska));
  EXPECT_EQ(z.Rotace.UhelRotace, 0);
  const size_t vpravoNahore = 3 * (p.nahledSirka - 1);
  EXPECT_EQ(std::memcmp(z.DataObrazu.Data(), nahled.data() + vpravoNahore, 3), 0);
  // Orientation 8 turns it a quarter right: the old bottom-left pixel comes to the top left.
  DngParametry p8 = p;
  p8.orientace = 8;
  ZapisSouborTestu(Slozka() + "b.dng", VytvorDng(p8).bajty);
  Nacti("b.dng");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  EXPECT_EQ(Sdileny().JPG_Orientace, 8);
  EXPECT_EQ(z.SirkaObrazu, p.nahledVyska);
  EXPECT_EQ(z.Rotace.UhelRotace, 0);
  const size_t vlevoDole = 3 * size_t(p.nahledSirka) * (p.nahledVyska - 1);
  EXPECT_EQ(std::memcmp(z.DataObrazu.Data(), nahled.data() + vlevoDole, 3), 0);
  H().mi_ignoruj_otaceni_z_exifu->setChecked(false);
  std::remove((Slozka() + "b.dng").c_str());
  Nacti("a.dng");
  ASSERT_EQ(z.SirkaObrazu, p.nahledSirka);  // not turned with the item unchecked

  // The full decode: a click on the other radio button reloads the file as kind 16 and clears
  // its cached medians.
  TStrukturaSouboru& zaznam = V().Seznam().Zaznam(V().Seznam().VnitrniSeznam()[0].Index);
  zaznam.MedianZnam = {true, true, true};
  H().Horni->rbSurove->setChecked(true);
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  EXPECT_EQ(z.TypDatObrazu, rdRawRGB16);
  EXPECT_EQ(z.BitovaHloubkaObrazu(), bh16);
  EXPECT_EQ(H().StavovyRadek->TextPanelu(3), "16 bit integer");
  EXPECT_EQ(H().Limity->HorniHranice->Maximum(), 65535);
  EXPECT_EQ(zaznam.MedianZnam, (std::array<bool, 3>{}));
  EXPECT_EQ(z.PocetPrvkuObrazu, 3u * z.SirkaObrazu * z.VyskaObrazu);
  EXPECT_GE(z.SirkaObrazu * z.VyskaObrazu, 30u * 40u);

  // On a FITS file the switch does nothing.
  ASSERT_TRUE(TFitsPisar::Obraz(16, 8, 8).Nuly(8 * 8 * 2).Zapis(Slozka() + "b.fits"));
  H().Horni->rbNahled->setChecked(true);
  Nacti("b.fits");
  Snimek().CasNacteni = -1;
  H().Horni->rbSurove->setChecked(true);
  EXPECT_EQ(Snimek().CasNacteni, -1);
  EXPECT_EQ(z.TypOtevrenehoSouboru, tosFits);
}

// The library's failures through the fake table: a file it does not accept fails quietly, a
// preview that cannot be decoded shows the error box first; both give code 1 and its text.
TEST_F(TNacteniKamery, FailuresOfTheLibrary) {
  Jazyk(jzAnglictina);
  Zapis("a.cr2", "raw bytes");
  Otevri("");
  PouzijFalesnouLibRaw();
  Falesna().vysledekOpen = -2;
  auto zpravy = Zpravy([&] { Nacti("a.cr2"); });
  EXPECT_EQ(Snimek().SouborNelzeNacist(), 1);
  EXPECT_EQ(H().StavovyRadek->TextPanelu(2), "File is corrupted or has an unsupported format!");
  EXPECT_TRUE(zpravy.empty());

  PouzijFalesnouLibRaw();
  std::vector<uint8_t> jpeg =
      ZakodujJpegTestu(ObrazekNahleduTestu(16, 16, 3, false), 16, 16, 3, 90, ExifApp1Testu());
  jpeg.resize(300);
  FalesnyZaznam nahled;
  nahled.typ = LIBRAW_IMAGE_JPEG;
  nahled.data = jpeg;
  Falesna().nahled = nahled;
  zpravy = Zpravy([&] { Nacti("a.cr2"); });
  EXPECT_EQ(Snimek().SouborNelzeNacist(), 1);
  EXPECT_EQ(H().StavovyRadek->TextPanelu(2), "File is corrupted or has an unsupported format!");
  EXPECT_EQ(H().Informace->vlParametry->PocetRadku(), 0);
  ASSERT_EQ(zpravy.size(), 1u);
  EXPECT_TRUE(zpravy[0].first.startsWith("Nastala chyba: \n")) << zpravy[0].first.toStdString();
  EXPECT_GT(zpravy[0].first.size(), 16);
  EXPECT_EQ(zpravy[0].second, "Error");
  EXPECT_FALSE(V().Prace().Bezi(TPrace::Nacitani));
  EXPECT_FALSE(V().Prace().Zaneprazdneno());
}

}  // namespace

// The main window's limit sliders, limit menu, automatic stretch, histogram panel, rotation
// menu and display switches, driven through its real controls.
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <random>

#include "okno_fixture.h"
#include "support/fits_writer.h"

namespace {

class TZobrazeni : public TOknoTest {
 protected:
  // A 16-bit image whose samples are all different: 1000 + y x W + x.
  void Zapis16(const std::string& jmeno, uint32_t w, uint32_t h) {
    std::vector<int16_t> v(size_t(w) * h);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int16_t>(1000 + i - 32768);
    ASSERT_TRUE(TFitsPisar::Obraz(16, w, h).Cislo("BZERO", 32768).Data(v).Zapis(Slozka() + jmeno));
  }
  // An 8-bit image of 2,000 samples, half 100 and half 200.
  void ZapisDvojHodnot(const std::string& jmeno) {
    std::vector<uint8_t> v(2000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = i < 1000 ? 100 : 200;
    ASSERT_TRUE(TFitsPisar::Obraz(8, 50, 40).Data(v).Zapis(Slozka() + jmeno));
  }
  void Nacti(const std::string& jmeno) {
    H().NactiSoubor(jmeno, H().Zobrazeny.SirkaObrazu, H().Zobrazeny.VyskaObrazu);
    ASSERT_EQ(Sdileny().SouborNelzeNacist, 0);
  }
  // Marks the display bitmap, so that a render afterwards shows as overwritten pixels.
  void Oznac() { std::fill(H().VystupniBitmapa.Pixely.begin(), H().VystupniBitmapa.Pixely.end(), Znacka); }
  bool Vykresleno() { return !H().VystupniBitmapa.Pixely.empty() && H().VystupniBitmapa.Pixely[0] != Znacka; }
  void Klavesa(QWidget* w, int klic) {
    QKeyEvent e(QEvent::KeyPress, klic, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  static constexpr uint32_t Znacka = 0x12345678;
};

TEST_F(TZobrazeni, LimitChangesRenderAndKeepTheOrder) {
  Zapis16("a.fits", 16, 12);
  Otevri("a.fits");
  ValueSlider& horni = *H().HorniHranice;
  ValueSlider& spodni = *H().SpodniHranice;
  Oznac();
  horni.NastavPozici(2000);
  EXPECT_TRUE(Vykresleno());
  EXPECT_EQ(H().lbl_Horni->text(), "2000");
  EXPECT_TRUE(H().PrepocitatVyrez);

  spodni.NastavPozici(1500);
  horni.NastavPozici(1200);  // onto the lower one: pushed back to lower + 1
  EXPECT_EQ(horni.Pozice(), 1501);
  EXPECT_EQ(H().lbl_Horni->text(), "1501");
  spodni.NastavPozici(1700);  // onto the upper one: pushed back to upper - 1
  EXPECT_EQ(spodni.Pozice(), 1500);
  EXPECT_EQ(H().lbl_Spodni->text(), "1500");

  // Arrows and keys move by the step; other keys do nothing to the slider.
  H().mi_Krok100->trigger();
  EXPECT_EQ(horni.Krok(), 100);
  EXPECT_EQ(spodni.Krok(), 100);
  H().Arrow4->click();
  EXPECT_EQ(horni.Pozice(), 1601);
  H().Arrow3->click();
  EXPECT_EQ(horni.Pozice(), 1501);
  H().Arrow2->click();
  EXPECT_EQ(spodni.Pozice(), 1400);
  H().Arrow1->click();
  EXPECT_EQ(spodni.Pozice(), 1500);
  Klavesa(&horni, Qt::Key_PageUp);
  Klavesa(&horni, Qt::Key_Right);
  EXPECT_EQ(horni.Pozice(), 1701);
  Klavesa(&spodni, Qt::Key_Left);
  EXPECT_EQ(spodni.Pozice(), 1400);
  for (int k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End}) Klavesa(&horni, k);
  EXPECT_EQ(horni.Pozice(), 1701);

  // Entering an arrow paints it in the highlight colour, leaving it in the default one.
  QEvent dovnitr(QEvent::Enter), ven(QEvent::Leave);
  QCoreApplication::sendEvent(H().Arrow1, &dovnitr);
  EXPECT_EQ(H().Arrow1->palette().color(QPalette::ButtonText), H().palette().color(QPalette::Highlight));
  QCoreApplication::sendEvent(H().Arrow1, &ven);
  EXPECT_EQ(H().Arrow1->palette().color(QPalette::ButtonText), QColor(Qt::black));

  // A drag holds the flag from press to release.
  QTest::mousePress(&horni, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(H().TazeniPosuvniku);
  QTest::mouseRelease(&horni, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(H().TazeniPosuvniku);

  // A step above 1000 is held to 1000 for a 16-bit image.
  H().mi_Krok100000->trigger();
  EXPECT_EQ(horni.Krok(), 1000);
  EXPECT_TRUE(H().mi_Krok1000->isChecked());
}

TEST_F(TZobrazeni, LimitMenuSetsAndDropsTheTypedMaximum) {
  Zapis16("a.fits", 16, 12);
  Otevri("a.fits");
  Tfrm_limit& dialog = *okna_->frm_limit;
  auto Zadej = [&](const QString& text) {
    QTimer::singleShot(0, &dialog, [&dialog, text] {
      dialog.ZadanyLimit->setText(text);
      dialog.tl_OK->click();
    });
    H().mi_ZadejLimit->trigger();
  };
  Zadej("1000");
  EXPECT_TRUE(Sdileny().VlastniLimit);
  EXPECT_EQ(dialog.BitovaHloubka, bh16);
  EXPECT_EQ(H().HorniHranice->Maximum(), 1000);
  EXPECT_EQ(H().SpodniHranice->Maximum(), 999);
  EXPECT_EQ(H().HorniHranice->Pozice(), 1000);
  EXPECT_EQ(H().tl_Limity->text(), "1000");
  EXPECT_EQ(H().lbl_Horni->text(), "1000");

  // Cancelled: nothing changes, but the image is rendered again.
  Oznac();
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
  H().mi_ZadejLimit->trigger();
  EXPECT_EQ(H().HorniHranice->Maximum(), 1000);
  EXPECT_TRUE(Sdileny().VlastniLimit);
  EXPECT_TRUE(Vykresleno());

  H().mi_Maximum->trigger();
  EXPECT_FALSE(Sdileny().VlastniLimit);
  EXPECT_EQ(H().HorniHranice->Maximum(), 65535);
  EXPECT_EQ(H().SpodniHranice->Maximum(), 65534);
  EXPECT_EQ(H().tl_Limity->text(), "65535");
}

// Under the keep policy the limits travel between classes through real loads; the step menu
// is fitted to each class.
TEST_F(TZobrazeni, KeptLimitsAndTheStepFollowTheClassOfEachLoadedImage) {
  Zapis16("a.fits", 16, 12);
  ZapisDvojHodnot("b.fits");
  Otevri("a.fits");
  ASSERT_TRUE(H().rbPamatovat->isChecked());
  H().SpodniHranice->NastavPozici(1000);
  H().HorniHranice->NastavPozici(30000);
  H().mi_krok500->trigger();
  Nacti("b.fits");
  EXPECT_EQ(H().SpodniHranice->Pozice(), 3);
  EXPECT_EQ(H().HorniHranice->Pozice(), 117);
  EXPECT_EQ(H().HorniHranice->Maximum(), 255);
  EXPECT_EQ(H().tl_Limity->text(), "255");
  EXPECT_EQ(H().HorniHranice->Krok(), 50);
  EXPECT_TRUE(H().mi_Krok50->isChecked());
  EXPECT_FALSE(H().mi_Krok100->isVisible());
  Nacti("a.fits");
  EXPECT_EQ(H().SpodniHranice->Pozice(), 765);
  EXPECT_EQ(H().HorniHranice->Pozice(), 29835);
  EXPECT_EQ(H().SpodniHranice->Maximum(), 65534);
}

TEST_F(TZobrazeni, AutomaticStretchFromTheButtonThePolicyAndTheLoad) {
  ZapisDvojHodnot("b.fits");
  Otevri("b.fits");
  // A typed maximum in force is dropped by the stretch.
  Sdileny().VlastniLimit = true;
  H().SpodniHranice->NastavMaximum(199);
  H().HorniHranice->NastavMaximum(200);
  H().tl_AutoHist->click();
  EXPECT_EQ(H().HorniHranice->Pozice(), 199);
  EXPECT_EQ(H().SpodniHranice->Pozice(), 0);
  EXPECT_EQ(H().lbl_Horni->text(), "199");
  EXPECT_EQ(H().lbl_Spodni->text(), "0");
  EXPECT_EQ(H().tl_Limity->text(), "255");
  EXPECT_FALSE(Sdileny().VlastniLimit);
  EXPECT_FALSE(H().Zobrazeny.NactiSouborBezi);

  // Refused while a load that did not ask for it runs; the guard stays as it was.
  H().HorniHranice->NastavPozici(50);
  H().Zobrazeny.NactiSouborBezi = true;
  H().mi_AutoHist1Click();
  EXPECT_TRUE(H().Zobrazeny.NactiSouborBezi);
  EXPECT_EQ(H().HorniHranice->Pozice(), 50);
  H().Zobrazeny.NactiSouborBezi = false;

  // Enter in a percentage field checks it and stretches.
  H().proMinimum->setValue(60);
  H().proMaximum->setValue(50);
  QFocusEvent ven(QEvent::FocusOut);
  QCoreApplication::sendEvent(H().proMaximum, &ven);
  EXPECT_DOUBLE_EQ(H().proMaximum->value(), 60.1);
  H().proMinimum->setValue(1);
  H().proMaximum->setValue(99);
  Klavesa(H().proMaximum, Qt::Key_Return);
  EXPECT_EQ(H().HorniHranice->Pozice(), 199);

  // Choosing the automatic policy stretches at once, and so does every load under it.
  H().HorniHranice->NastavPozici(50);
  H().rbAutomaticky->setChecked(true);
  EXPECT_EQ(H().HorniHranice->Pozice(), 199);
  H().HorniHranice->NastavPozici(70);
  H().SpodniHranice->NastavPozici(20);
  Nacti("b.fits");
  EXPECT_EQ(H().HorniHranice->Pozice(), 199);
  EXPECT_EQ(H().SpodniHranice->Pozice(), 0);
  EXPECT_FALSE(H().Zobrazeny.NactiSouborBezi);
}

TEST_F(TZobrazeni, HistogramPanelShowsTheChosenHistogramAndSwitchesOnClick) {
  ZapisDvojHodnot("b.fits");
  Otevri("b.fits");
  H().pnl_histogram->show();
  const auto Obraz = [&] { return H().pnl_histogram->grab().toImage(); };
  ASSERT_TRUE(H().PrepinacHistogramu);
  const QImage upraveny = Obraz();
  QTest::mouseClick(H().pnl_histogram, Qt::LeftButton);
  EXPECT_FALSE(H().PrepinacHistogramu);
  const QImage puvodni = Obraz();
  EXPECT_NE(upraveny, puvodni);
  QTest::mouseClick(H().pnl_histogram, Qt::LeftButton);
  EXPECT_TRUE(H().PrepinacHistogramu);
  EXPECT_EQ(Obraz(), upraveny);
  // The shown histogram is drawn: the panel is not all black.
  bool svetly = false;
  for (int y = 20; y < upraveny.height(); ++y)
    for (int x = 0; x < upraveny.width(); ++x) svetly |= qGray(upraveny.pixel(x, y)) > 100;
  EXPECT_TRUE(svetly);
}

// The pattern (1..4) a 2 x 2 corner of the shown buffer has when the original carries RGGB:
// each shown pixel's sample tells which original pixel it is.
uint32_t VzorRohu(const uint16_t* zobrazeny, uint32_t w, uint32_t sirkaPuvodni) {
  std::string barvy;
  for (uint32_t i : {0u, 1u, w, w + 1}) {
    const uint32_t p = zobrazeny[i] - 1000u;
    const uint32_t x = p % sirkaPuvodni, y = p / sirkaPuvodni;
    barvy += y % 2 == 0 ? (x % 2 == 0 ? 'R' : 'G') : (x % 2 == 0 ? 'G' : 'B');
  }
  const char* vzory[] = {"RGGB", "GRBG", "GBRG", "BGGR"};
  for (uint32_t k = 0; k < 4; ++k)
    if (barvy == vzory[k]) return k + 1;
  return 0;
}

// Random sequences of the five menu operations on an image of odd sides: after every step the
// shown buffer equals the original with the stored state applied, and the pattern the render
// derives equals the one the pixels really have. A reload under "apply to all" reproduces the
// shown buffer; without it the image comes back as it is in the file.
TEST_F(TZobrazeni, RotationStateReproducesTheShownBufferAndItsBayerPattern) {
  const uint32_t w0 = 5, h0 = 3;
  Zapis16("r.fits", w0, h0);
  Otevri("r.fits");
  H().mi_b_rggb->trigger();
  const std::vector<uint8_t> puvodni(H().Zobrazeny.DataObrazu.Data(),
                                     H().Zobrazeny.DataObrazu.Data() + size_t(w0) * h0 * 2);
  auto Zobrazeno = [&] {
    return std::vector<uint8_t>(H().Zobrazeny.DataObrazu.Data(),
                                H().Zobrazeny.DataObrazu.Data() + size_t(w0) * h0 * 2);
  };
  QAction* const operace[] = {H().mi_doprava, H().mi_doleva, H().mi_otoc_180, H().mi_horizontalne,
                              H().mi_vertikalne};
  std::mt19937 rng(7);
  for (int k = 0; k < 60; ++k) {
    operace[rng() % 5]->trigger();
    const TStavObrazu& z = H().Zobrazeny;
    ASSERT_EQ(H().VystupniBitmapa.Sirka, int32_t(z.SirkaObrazu));
    ASSERT_EQ(H().VystupniBitmapa.Vyska, int32_t(z.VyskaObrazu));
    TDataBlok znovu = TDataBlok::Alokuj(puvodni.size());
    std::memcpy(znovu.Data(), puvodni.data(), puvodni.size());
    uint32_t w = w0, h = h0;
    ASSERT_TRUE(AplikujStavRotace(znovu, w, h, 2, H().StavRotace()));
    ASSERT_EQ(w, z.SirkaObrazu);
    ASSERT_EQ(std::vector<uint8_t>(znovu.Data(), znovu.Data() + puvodni.size()), Zobrazeno()) << k;
    const auto* vzorky = reinterpret_cast<const uint16_t*>(z.DataObrazu.Data());
    const uint32_t vzor = VzorRohu(vzorky, w, w0);
    ASSERT_NE(vzor, 0u);
    ASSERT_EQ(KodBayerVykresleni(H().Obraz(), H().Ovladani().VybranyVzor), vzor) << k;
  }
  // Make sure the state is not the identity before reloading.
  if (H().StavRotace() == TStavRotace{}) H().mi_doprava->trigger();
  const TStavRotace stav = H().StavRotace();
  ASSERT_NE(stav, TStavRotace{});
  const std::vector<uint8_t> zobrazeny = Zobrazeno();
  const uint32_t sirka = H().Zobrazeny.SirkaObrazu;

  H().mi_aplikuj_na_vsechny->setChecked(true);
  EXPECT_FALSE(H().mi_ignoruj_otaceni_z_exifu->isEnabled());
  Nacti("r.fits");
  EXPECT_EQ(H().StavRotace(), stav);
  EXPECT_EQ(H().Zobrazeny.SirkaObrazu, sirka);
  EXPECT_EQ(H().VystupniBitmapa.Sirka, int32_t(sirka));
  EXPECT_EQ(Zobrazeno(), zobrazeny);

  H().mi_aplikuj_na_vsechny->setChecked(false);
  EXPECT_TRUE(H().mi_ignoruj_otaceni_z_exifu->isEnabled());
  Nacti("r.fits");
  EXPECT_EQ(H().StavRotace(), TStavRotace{});
  EXPECT_EQ(H().Zobrazeny.SirkaObrazu, w0);
  EXPECT_EQ(Zobrazeno(), puvodni);
}

TEST_F(TZobrazeni, RotationMenuDoesNothingWithoutAnImage) {
  for (QAction* a : {H().mi_doprava, H().mi_doleva, H().mi_otoc_180, H().mi_horizontalne, H().mi_vertikalne})
    a->trigger();
  EXPECT_EQ(H().StavRotace(), TStavRotace{});
  EXPECT_FALSE(H().RotujObraz(srDoprava));
  EXPECT_FALSE(H().PrevratObrazVertikalne());
}

// Each display switch through its real control: whether it renders, whether it rebuilds the
// gamma table, and what it leaves behind; with an image and without one.
TEST_F(TZobrazeni, DisplaySwitchesRenderAndRebuildOnlyWhatTheyChange) {
  Zapis16("a.fits", 16, 12);
  Zapis("vadny.fits");
  struct TPripad {
    const char* jmeno;
    std::function<void(Tfrm_hlavni&)> akce;
    bool vykresli;
    bool lut;
    std::function<bool(Tfrm_hlavni&)> potom;
  };
  const auto vzdy = [](Tfrm_hlavni&) { return true; };
  const TPripad pripady[] = {
      {"gamma value, switch off", [](Tfrm_hlavni& h) { h.fseGamma->setValue(3.0); }, false, true,
       [](Tfrm_hlavni&) { return Sdileny().Gamma_Korekce == 1.0f / 3.0f && !Sdileny().Aplikuj_Korekci; }},
      {"gamma switch on", [](Tfrm_hlavni& h) { h.cbGammaKorekce->setChecked(true); }, true, true,
       [](Tfrm_hlavni&) { return bool(Sdileny().Aplikuj_Korekci); }},
      {"gamma value, switch on", [](Tfrm_hlavni& h) { h.fseGamma->setValue(1.5); }, true, true,
       [](Tfrm_hlavni&) { return Sdileny().Gamma_Korekce == float(1.0 / 1.5); }},
      {"gamma switch off", [](Tfrm_hlavni& h) { h.cbGammaKorekce->setChecked(false); }, true, true,
       [](Tfrm_hlavni&) { return !Sdileny().Aplikuj_Korekci; }},
      {"inversion box", [](Tfrm_hlavni& h) { h.cbInverze->setChecked(true); }, true, false,
       [](Tfrm_hlavni& h) { return h.mi_Inverze->isChecked(); }},
      {"inversion menu", [](Tfrm_hlavni& h) { h.mi_Inverze->trigger(); }, true, false,
       [](Tfrm_hlavni& h) { return !h.mi_Inverze->isChecked() && !h.cbInverze->isChecked(); }},
      {"superpixel box", [](Tfrm_hlavni& h) { h.cbSuperpixel->setChecked(true); }, true, false,
       [](Tfrm_hlavni& h) {
         return h.mi_SuperpixelCFA->isChecked() &&
                (h.VystupniBitmapa.Sirka == 0 || h.BitmapaSuperpixelu.Sirka == h.VystupniBitmapa.Sirka / 2);
       }},
      {"superpixel menu", [](Tfrm_hlavni& h) { h.mi_SuperpixelCFA->trigger(); }, true, false,
       [](Tfrm_hlavni& h) { return !h.cbSuperpixel->isChecked() && h.BitmapaSuperpixelu.Sirka == 0; }},
      {"scale menu", [](Tfrm_hlavni& h) { h.mi_Skalovani->trigger(); }, false, false,
       [](Tfrm_hlavni& h) { return h.cbSkalovani->isChecked() && h.mi_Skalovani->isChecked(); }},
      {"scale box", [](Tfrm_hlavni& h) { h.cbSkalovani->setChecked(false); }, false, false,
       [](Tfrm_hlavni& h) { return !h.mi_Skalovani->isChecked(); }},
      {"bayer pattern", [](Tfrm_hlavni& h) { h.mi_b_gbrg->trigger(); }, true, false,
       [](Tfrm_hlavni& h) { return h.Ovladani().VybranyVzor == 3; }},
      {"redraw method", [](Tfrm_hlavni& h) { h.MenuItem14->trigger(); }, false, false,
       [](Tfrm_hlavni& h) { return h.MenuItem14->isChecked() && h.PrepocitatVyrez; }},
      {"limit", [](Tfrm_hlavni& h) { h.HorniHranice->NastavPozici(5000); }, true, false, vzdy},
      {"interpolation off", [](Tfrm_hlavni& h) { h.mi_IntVyp->trigger(); }, false, false,
       [](Tfrm_hlavni& h) {
         return Sdileny().TypInterpolace == 0 &&
                h.TextPanelu(4).toStdString() == STR_INTERPOLACE + STR_INTERP_VYPNUTO;
       }},
      {"interpolation delayed", [](Tfrm_hlavni& h) { h.mi_IntAuto->trigger(); }, false, false,
       [](Tfrm_hlavni& h) {
         return Sdileny().TypInterpolace == 2 && h.InterpolovatNyni && h.PrepocitatVyrez &&
                h.TextPanelu(4).toStdString() == STR_INTERPOLACE + STR_INTERP_AUTOMATIKA;
       }},
      {"interpolation on click", [](Tfrm_hlavni& h) { h.mi_IntKlik->trigger(); }, false, false,
       [](Tfrm_hlavni& h) { return Sdileny().TypInterpolace == 1 && !h.CasovacInterpolace->isActive(); }},
  };
  for (bool sObrazem : {true, false}) {
    if (sObrazem) Otevri("a.fits");
    for (const TPripad& p : pripady) {
      SCOPED_TRACE(std::string(p.jmeno) + (sObrazem ? ", image shown" : ", no image"));
      Oznac();
      Sdileny().GammaLut[30000] = 1;
      H().PrepocitatVyrez = false;
      p.akce(H());
      EXPECT_EQ(Vykresleno(), p.vykresli && sObrazem);
      EXPECT_EQ(Sdileny().GammaLut[30000] != 1, p.lut);
      EXPECT_TRUE(p.potom(H()));
    }
    // Back to the start for the pass without an image.
    H().mi_b_zadny->trigger();
    H().fseGamma->setValue(2.2);
    H().NactiSoubor("vadny.fits", H().Zobrazeny.SirkaObrazu, H().Zobrazeny.VyskaObrazu);
    ASSERT_EQ(H().VystupniBitmapa.Sirka, 0);
  }
}

}  // namespace

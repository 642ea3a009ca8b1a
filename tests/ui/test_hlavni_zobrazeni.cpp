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
    V().Nacitani().NactiSoubor(jmeno);
    ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  }
  // Marks the display bitmap, so that a render afterwards shows as overwritten pixels.
  void Oznac() { std::fill(V().Vykresleni().Vystupy().VystupniBitmapa.Pixely.begin(), V().Vykresleni().Vystupy().VystupniBitmapa.Pixely.end(), Znacka); }
  bool Vykresleno() { return !V().Vykresleni().Vystupy().VystupniBitmapa.Pixely.empty() && V().Vykresleni().Vystupy().VystupniBitmapa.Pixely[0] != Znacka; }
  void Klavesa(QWidget* w, int klic) {
    QKeyEvent e(QEvent::KeyPress, klic, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  static constexpr uint32_t Znacka = 0x12345678;
};

TEST_F(TZobrazeni, LimitChangesRenderAndKeepTheOrder) {
  Zapis16("a.fits", 16, 12);
  Otevri("a.fits");
  ValueSlider& horni = *H().Limity->HorniHranice;
  ValueSlider& spodni = *H().Limity->SpodniHranice;
  Oznac();
  horni.NastavPozici(2000);
  EXPECT_TRUE(Vykresleno());
  EXPECT_EQ(H().Limity->lbl_Horni->text(), "2000");
  EXPECT_TRUE(H().Pohled->VyrezZastaral());

  spodni.NastavPozici(1500);
  horni.NastavPozici(1200);  // onto the lower one: pushed back to lower + 1
  EXPECT_EQ(horni.Pozice(), 1501);
  EXPECT_EQ(H().Limity->lbl_Horni->text(), "1501");
  spodni.NastavPozici(1700);  // onto the upper one: pushed back to upper - 1
  EXPECT_EQ(spodni.Pozice(), 1500);
  EXPECT_EQ(H().Limity->lbl_Spodni->text(), "1500");

  // Arrows and keys move by the step; other keys do nothing to the slider.
  H().Limity->KrokyMenu[4]->trigger();
  EXPECT_EQ(horni.Krok(), 100);
  EXPECT_EQ(spodni.Krok(), 100);
  H().Limity->Arrow4->click();
  EXPECT_EQ(horni.Pozice(), 1601);
  H().Limity->Arrow3->click();
  EXPECT_EQ(horni.Pozice(), 1501);
  H().Limity->Arrow2->click();
  EXPECT_EQ(spodni.Pozice(), 1400);
  H().Limity->Arrow1->click();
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
  QCoreApplication::sendEvent(H().Limity->Arrow1, &dovnitr);
  EXPECT_EQ(H().Limity->Arrow1->palette().color(QPalette::ButtonText), H().palette().color(QPalette::Highlight));
  QCoreApplication::sendEvent(H().Limity->Arrow1, &ven);
  EXPECT_EQ(H().Limity->Arrow1->palette().color(QPalette::ButtonText), QColor(Qt::black));

  // A drag holds the flag from press to release.
  QTest::mousePress(&horni, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(V().TazeniPosuvniku());
  QTest::mouseRelease(&horni, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(V().TazeniPosuvniku());

  // A step above 1000 is held to 1000 for a 16-bit image.
  H().Limity->KrokyMenu[8]->trigger();
  EXPECT_EQ(horni.Krok(), 1000);
  EXPECT_TRUE(H().Limity->KrokyMenu[6]->isChecked());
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
    H().Limity->mi_ZadejLimit->trigger();
  };
  Zadej("1000");
  EXPECT_TRUE(V().Volby().VlastniLimit);
  EXPECT_EQ(dialog.BitovaHloubka, bh16);
  EXPECT_EQ(H().Limity->HorniHranice->Maximum(), 1000);
  EXPECT_EQ(H().Limity->SpodniHranice->Maximum(), 999);
  EXPECT_EQ(H().Limity->HorniHranice->Pozice(), 1000);
  EXPECT_EQ(H().Limity->tl_Limity->text(), "1000");
  EXPECT_EQ(H().Limity->lbl_Horni->text(), "1000");

  // Cancelled: nothing changes, but the image is rendered again.
  Oznac();
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
  H().Limity->mi_ZadejLimit->trigger();
  EXPECT_EQ(H().Limity->HorniHranice->Maximum(), 1000);
  EXPECT_TRUE(V().Volby().VlastniLimit);
  EXPECT_TRUE(Vykresleno());

  H().Limity->mi_Maximum->trigger();
  EXPECT_FALSE(V().Volby().VlastniLimit);
  EXPECT_EQ(H().Limity->HorniHranice->Maximum(), 65535);
  EXPECT_EQ(H().Limity->SpodniHranice->Maximum(), 65534);
  EXPECT_EQ(H().Limity->tl_Limity->text(), "65535");
}

// Under the keep policy the limits travel between classes through real loads; the step menu
// is fitted to each class.
TEST_F(TZobrazeni, KeptLimitsAndTheStepFollowTheClassOfEachLoadedImage) {
  Zapis16("a.fits", 16, 12);
  ZapisDvojHodnot("b.fits");
  Otevri("a.fits");
  ASSERT_TRUE(H().Limity->rbPamatovat->isChecked());
  H().Limity->SpodniHranice->NastavPozici(1000);
  H().Limity->HorniHranice->NastavPozici(30000);
  H().Limity->KrokyMenu[5]->trigger();
  Nacti("b.fits");
  EXPECT_EQ(H().Limity->SpodniHranice->Pozice(), 3);
  EXPECT_EQ(H().Limity->HorniHranice->Pozice(), 117);
  EXPECT_EQ(H().Limity->HorniHranice->Maximum(), 255);
  EXPECT_EQ(H().Limity->tl_Limity->text(), "255");
  EXPECT_EQ(H().Limity->HorniHranice->Krok(), 50);
  EXPECT_TRUE(H().Limity->KrokyMenu[3]->isChecked());
  EXPECT_FALSE(H().Limity->KrokyMenu[4]->isVisible());
  Nacti("a.fits");
  EXPECT_EQ(H().Limity->SpodniHranice->Pozice(), 765);
  EXPECT_EQ(H().Limity->HorniHranice->Pozice(), 29835);
  EXPECT_EQ(H().Limity->SpodniHranice->Maximum(), 65534);
}

TEST_F(TZobrazeni, AutomaticStretchFromTheButtonThePolicyAndTheLoad) {
  ZapisDvojHodnot("b.fits");
  Otevri("b.fits");
  // A typed maximum in force is dropped by the stretch.
  Volby().VlastniLimit = true;
  H().Limity->SpodniHranice->NastavMaximum(199);
  H().Limity->HorniHranice->NastavMaximum(200);
  H().Limity->tl_AutoHist->click();
  EXPECT_EQ(H().Limity->HorniHranice->Pozice(), 199);
  EXPECT_EQ(H().Limity->SpodniHranice->Pozice(), 0);
  EXPECT_EQ(H().Limity->lbl_Horni->text(), "199");
  EXPECT_EQ(H().Limity->lbl_Spodni->text(), "0");
  EXPECT_EQ(H().Limity->tl_Limity->text(), "255");
  EXPECT_FALSE(V().Volby().VlastniLimit);
  EXPECT_FALSE(V().Prace().Zaneprazdneno());

  // Asked while other work runs: done when it ends, on the image it was asked for.
  H().Limity->HorniHranice->NastavPozici(50);
  {
    TStavPrace::TDrzeni prace = V().Zacni(TPrace::Vykreslovani);
    H().Limity->mi_AutoHist1Click();
    EXPECT_EQ(H().Limity->HorniHranice->Pozice(), 50);
  }
  Dokonci();
  EXPECT_EQ(H().Limity->HorniHranice->Pozice(), 199);

  // Enter in a percentage field checks it and stretches.
  H().Limity->proMinimum->setValue(60);
  H().Limity->proMaximum->setValue(50);
  QFocusEvent ven(QEvent::FocusOut);
  QCoreApplication::sendEvent(H().Limity->proMaximum, &ven);
  EXPECT_DOUBLE_EQ(H().Limity->proMaximum->value(), 60.1);
  H().Limity->proMinimum->setValue(1);
  H().Limity->proMaximum->setValue(99);
  Klavesa(H().Limity->proMaximum, Qt::Key_Return);
  EXPECT_EQ(H().Limity->HorniHranice->Pozice(), 199);

  // Choosing the automatic policy stretches at once, and so does every load under it.
  H().Limity->HorniHranice->NastavPozici(50);
  H().Limity->rbAutomaticky->setChecked(true);
  EXPECT_EQ(H().Limity->HorniHranice->Pozice(), 199);
  H().Limity->HorniHranice->NastavPozici(70);
  H().Limity->SpodniHranice->NastavPozici(20);
  Nacti("b.fits");
  EXPECT_EQ(H().Limity->HorniHranice->Pozice(), 199);
  EXPECT_EQ(H().Limity->SpodniHranice->Pozice(), 0);
  EXPECT_FALSE(V().Prace().Zaneprazdneno());
}

TEST_F(TZobrazeni, HistogramPanelShowsTheChosenHistogramAndSwitchesOnClick) {
  ZapisDvojHodnot("b.fits");
  Otevri("b.fits");
  H().pnl_histogram->show();
  const auto Obraz = [&] { return H().pnl_histogram->grab().toImage(); };
  ASSERT_TRUE(H().pnl_histogram->PrepinacHistogramu);
  const QImage upraveny = Obraz();
  QTest::mouseClick(H().pnl_histogram, Qt::LeftButton);
  EXPECT_FALSE(H().pnl_histogram->PrepinacHistogramu);
  const QImage puvodni = Obraz();
  EXPECT_NE(upraveny, puvodni);
  QTest::mouseClick(H().pnl_histogram, Qt::LeftButton);
  EXPECT_TRUE(H().pnl_histogram->PrepinacHistogramu);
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
  H().Prepinace->Vzory[1]->trigger();
  const std::vector<uint8_t> puvodni(Snimek().DataObrazu.Data(),
                                     Snimek().DataObrazu.Data() + size_t(w0) * h0 * 2);
  auto Zobrazeno = [&] {
    return std::vector<uint8_t>(Snimek().DataObrazu.Data(),
                                Snimek().DataObrazu.Data() + size_t(w0) * h0 * 2);
  };
  QAction* const operace[] = {H().mi_doprava, H().mi_doleva, H().mi_otoc_180, H().mi_horizontalne,
                              H().mi_vertikalne};
  std::mt19937 rng(7);
  for (int k = 0; k < 60; ++k) {
    operace[rng() % 5]->trigger();
    const TZobrazenyObraz& z = Snimek();
    ASSERT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Sirka, int32_t(z.SirkaObrazu));
    ASSERT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Vyska, int32_t(z.VyskaObrazu));
    TDataBlok znovu = TDataBlok::Alokuj(puvodni.size());
    std::memcpy(znovu.Data(), puvodni.data(), puvodni.size());
    uint32_t w = w0, h = h0;
    ASSERT_TRUE(AplikujStavRotace(znovu, w, h, 2, Snimek().Rotace));
    ASSERT_EQ(w, z.SirkaObrazu);
    ASSERT_EQ(std::vector<uint8_t>(znovu.Data(), znovu.Data() + puvodni.size()), Zobrazeno()) << k;
    const auto* vzorky = reinterpret_cast<const uint16_t*>(z.DataObrazu.Data());
    const uint32_t vzor = VzorRohu(vzorky, w, w0);
    ASSERT_NE(vzor, 0u);
    ASSERT_EQ(KodBayerVykresleni(V().Vykresleni().Obraz(), V().Vykresleni().Ovladani().VybranyVzor), vzor) << k;
  }
  // Make sure the state is not the identity before reloading.
  if (Snimek().Rotace == TStavRotace{}) H().mi_doprava->trigger();
  const TStavRotace stav = Snimek().Rotace;
  ASSERT_NE(stav, TStavRotace{});
  const std::vector<uint8_t> zobrazeny = Zobrazeno();
  const uint32_t sirka = Snimek().SirkaObrazu;

  H().mi_aplikuj_na_vsechny->setChecked(true);
  EXPECT_FALSE(H().mi_ignoruj_otaceni_z_exifu->isEnabled());
  Nacti("r.fits");
  EXPECT_EQ(Snimek().Rotace, stav);
  EXPECT_EQ(Snimek().SirkaObrazu, sirka);
  EXPECT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Sirka, int32_t(sirka));
  EXPECT_EQ(Zobrazeno(), zobrazeny);

  H().mi_aplikuj_na_vsechny->setChecked(false);
  EXPECT_TRUE(H().mi_ignoruj_otaceni_z_exifu->isEnabled());
  Nacti("r.fits");
  EXPECT_EQ(Snimek().Rotace, TStavRotace{});
  EXPECT_EQ(Snimek().SirkaObrazu, w0);
  EXPECT_EQ(Zobrazeno(), puvodni);
}

// The rotation menu: the three turns, a separator, the two mirrors, a separator, the two
// check items.
TEST_F(TZobrazeni, RotationMenuOrder) {
  std::vector<std::string> jmena;
  for (QAction* a : H().kont_rotace_obrazu->actions())
    jmena.push_back(a->isSeparator() ? "|" : a->objectName().toStdString());
  EXPECT_EQ(jmena, (std::vector<std::string>{"mi_doleva", "mi_doprava", "mi_otoc_180", "|", "mi_horizontalne",
                                             "mi_vertikalne", "|", "mi_aplikuj_na_vsechny",
                                             "mi_ignoruj_otaceni_z_exifu"}));
}

TEST_F(TZobrazeni, RotationMenuDoesNothingWithoutAnImage) {
  for (QAction* a : {H().mi_doprava, H().mi_doleva, H().mi_otoc_180, H().mi_horizontalne, H().mi_vertikalne})
    a->trigger();
  EXPECT_EQ(Snimek().Rotace, TStavRotace{});
  EXPECT_FALSE(V().Rotace().RotujObraz(srDoprava));
  EXPECT_FALSE(V().Rotace().PrevratObrazVertikalne());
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
      {"gamma value, switch off", [](Tfrm_hlavni& h) { h.Prepinace->fseGamma->setValue(3.0); }, false, true,
       [](Tfrm_hlavni&) { return Sdileny().Gamma_Korekce == 1.0f / 3.0f && !Sdileny().Aplikuj_Korekci; }},
      {"gamma switch on", [](Tfrm_hlavni& h) { h.Prepinace->cbGammaKorekce->setChecked(true); }, true, true,
       [](Tfrm_hlavni&) { return bool(Sdileny().Aplikuj_Korekci); }},
      {"gamma value, switch on", [](Tfrm_hlavni& h) { h.Prepinace->fseGamma->setValue(1.5); }, true, true,
       [](Tfrm_hlavni&) { return Sdileny().Gamma_Korekce == float(1.0 / 1.5); }},
      {"gamma switch off", [](Tfrm_hlavni& h) { h.Prepinace->cbGammaKorekce->setChecked(false); }, true, true,
       [](Tfrm_hlavni&) { return !Sdileny().Aplikuj_Korekci; }},
      {"inversion box", [](Tfrm_hlavni& h) { h.Prepinace->cbInverze->setChecked(true); }, true, false,
       [](Tfrm_hlavni& h) { return h.Prepinace->mi_Inverze->isChecked(); }},
      {"inversion menu", [](Tfrm_hlavni& h) { h.Prepinace->mi_Inverze->trigger(); }, true, false,
       [](Tfrm_hlavni& h) { return !h.Prepinace->mi_Inverze->isChecked() && !h.Prepinace->cbInverze->isChecked(); }},
      {"superpixel box", [](Tfrm_hlavni& h) { h.Prepinace->cbSuperpixel->setChecked(true); }, true, false,
       [](Tfrm_hlavni& h) {
         return h.Prepinace->mi_SuperpixelCFA->isChecked() &&
                (h.Prohlizec().Vykresleni().Vystupy().VystupniBitmapa.Sirka == 0 || h.Prohlizec().Vykresleni().Vystupy().BitmapaSuperpixelu.Sirka == h.Prohlizec().Vykresleni().Vystupy().VystupniBitmapa.Sirka / 2);
       }},
      {"superpixel menu", [](Tfrm_hlavni& h) { h.Prepinace->mi_SuperpixelCFA->trigger(); }, true, false,
       [](Tfrm_hlavni& h) { return !h.Prepinace->cbSuperpixel->isChecked() && h.Prohlizec().Vykresleni().Vystupy().BitmapaSuperpixelu.Sirka == 0; }},
      {"scale menu", [](Tfrm_hlavni& h) { h.Pohled->mi_Skalovani->trigger(); }, false, false,
       [](Tfrm_hlavni& h) { return h.Pohled->cbSkalovani->isChecked() && h.Pohled->mi_Skalovani->isChecked(); }},
      {"scale box", [](Tfrm_hlavni& h) { h.Pohled->cbSkalovani->setChecked(false); }, false, false,
       [](Tfrm_hlavni& h) { return !h.Pohled->mi_Skalovani->isChecked(); }},
      {"bayer pattern", [](Tfrm_hlavni& h) { h.Prepinace->Vzory[3]->trigger(); }, true, false,
       [](Tfrm_hlavni& h) { return h.Prohlizec().Vykresleni().Ovladani().VybranyVzor == 3; }},
      {"redraw method", [](Tfrm_hlavni& h) { h.Prepinace->Metody[1]->trigger(); }, false, false,
       [](Tfrm_hlavni& h) { return h.Prepinace->Metody[1]->isChecked() && h.Pohled->VyrezZastaral(); }},
      {"limit", [](Tfrm_hlavni& h) { h.Limity->HorniHranice->NastavPozici(5000); }, true, false, vzdy},
      {"interpolation off", [](Tfrm_hlavni& h) { h.Pohled->mi_IntVyp->trigger(); }, false, false,
       [](Tfrm_hlavni& h) {
         return static_cast<int>(h.Prohlizec().Volby().Interpolace) == 0 &&
                h.StavovyRadek->TextPanelu(4).toStdString() == STR_INTERPOLACE + STR_INTERP_VYPNUTO;
       }},
      {"interpolation delayed", [](Tfrm_hlavni& h) { h.Pohled->mi_IntAuto->trigger(); }, false, false,
       [](Tfrm_hlavni& h) {
         return static_cast<int>(h.Prohlizec().Volby().Interpolace) == 2 && h.Pohled->InterpolovatNyni && h.Pohled->VyrezZastaral() &&
                h.StavovyRadek->TextPanelu(4).toStdString() == STR_INTERPOLACE + STR_INTERP_AUTOMATIKA;
       }},
      {"interpolation on click", [](Tfrm_hlavni& h) { h.Pohled->mi_IntKlik->trigger(); }, false, false,
       [](Tfrm_hlavni& h) { return static_cast<int>(h.Prohlizec().Volby().Interpolace) == 1 && !h.Pohled->CasovacInterpolace->isActive(); }},
  };
  for (bool sObrazem : {true, false}) {
    if (sObrazem) Otevri("a.fits");
    for (const TPripad& p : pripady) {
      SCOPED_TRACE(std::string(p.jmeno) + (sObrazem ? ", image shown" : ", no image"));
      Oznac();
      Sdileny().GammaLut[30000] = 1;
      V().Pohled().PrepocitatVyrez = false;  // the cut-out made from the present picture
      V().Pohled().VerzeVyrezu = V().Vykresleni().Vystupy().VerzeVystupu;
      p.akce(H());
      EXPECT_EQ(Vykresleno(), p.vykresli && sObrazem);
      EXPECT_EQ(Sdileny().GammaLut[30000] != 1, p.lut);
      EXPECT_TRUE(p.potom(H()));
    }
    // Back to the start for the pass without an image.
    H().Prepinace->Vzory[0]->trigger();
    H().Prepinace->fseGamma->setValue(2.2);
    V().Nacitani().NactiSoubor("vadny.fits");
    ASSERT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Sirka, 0);
  }
}

}  // namespace

// The panels of the main window, each alone over a viewer without windows: their settings
// applied and gathered, and how their controls follow the viewer's options.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <fstream>

#include "common/jazyk.h"
#include "support/docasna_slozka.h"
#include "ui/panely/panel_limitu.h"
#include "ui/panely/panel_prepinacu.h"
#include "ui/panely/panel_souboru.h"
#include "ui/panely/pohled.h"
#include "ui/panely/stavovy_radek.h"
#include "ui/rizeni/prohlizec.h"
#include "ui/rizeni/rozsahy_posuvniku.h"

namespace {

// A language switch that goes nowhere (only the message texts are wanted).
struct TZaznamOkenBezOken : IJazykOken {
  void NastavTitulekAplikace(std::string_view) override {}
  void NastavText(std::string_view, std::string_view, TDruhTextu, std::string_view) override {}
  void NastavTextPanelu(int, std::string_view) override {}
  void AktualizujTextPanelu(int, std::string_view) override {}
};

class TPanely : public ::testing::Test {
 protected:
  void SetUp() override { VytvorSdilenyStav(); }
  void TearDown() override { ZrusSdilenyStav(); }
};

// The limits read back in the settings' order: upper maximum and position, then the lower
// maximum and position, each with its change handler (so equal stored limits come back as
// upper L and lower L - 1); and gathered back as read.
TEST_F(TPanely, LimitsPanelAppliesAndGathersItsSettings) {
  struct TPripad {
    int64_t max, horni, spodni;
    bool vlastni;
    double ocMax, ocHorni, ocSpodni;
  };
  const TPripad pripady[] = {
      {65535, 5, 5, false, 65535, 5, 4},       {1000, 700, 5, true, 1000, 700, 5},
      {1000, 700, 5, false, 65535, 700, 5},    {10, 20, 30, true, 10, 10, 9},
      {65535, 0, 0, false, 65535, 1, 0},
  };
  for (const TPripad& p : pripady) {
    TProhlizec prohlizec;
    const TVolbyZobrazeni& volby = prohlizec.Volby();
    TPanelLimitu panel(prohlizec, nullptr);
    TNastaveni n;
    n.Limit1Max = p.max;
    n.Limit1Pozice = p.horni;
    n.Limit2Pozice = p.spodni;
    n.VlastniLimit = p.vlastni;
    n.Pamatovat = TPolitikaLimitu::Nepamatovat;
    n.ProMinimum = 2.5;
    n.ProMaximum = 97;
    panel.PouzijNastaveni(n);
    const std::string popis = std::to_string(p.horni) + "/" + std::to_string(p.spodni);
    EXPECT_EQ(panel.HorniHranice->Maximum(), p.ocMax) << popis;
    EXPECT_EQ(panel.HorniHranice->Pozice(), p.ocHorni) << popis;
    EXPECT_EQ(panel.SpodniHranice->Pozice(), p.ocSpodni) << popis;
    EXPECT_EQ(panel.SpodniHranice->Maximum(), p.ocMax - 1) << popis;
    EXPECT_EQ(volby.Limity, StavPosuvniku(*panel.HorniHranice, *panel.SpodniHranice)) << popis;
    EXPECT_TRUE(panel.rbNepamatovat->isChecked());
    TNastaveni zpet;
    panel.SeberNastaveni(zpet);
    EXPECT_EQ(zpet.Limit1Max, int64_t(p.ocMax)) << popis;
    EXPECT_EQ(zpet.Limit1Pozice, int64_t(p.ocHorni)) << popis;
    EXPECT_EQ(zpet.Limit2Pozice, int64_t(p.ocSpodni)) << popis;
    EXPECT_EQ(zpet.VlastniLimit, p.vlastni) << popis;
    EXPECT_EQ(zpet.Pamatovat, TPolitikaLimitu::Nepamatovat);
    EXPECT_DOUBLE_EQ(zpet.ProMinimum, 2.5);
    EXPECT_DOUBLE_EQ(zpet.ProMaximum, 97);
  }
}

// Under the reset policy every new image starts at 0 and its class maximum, whatever maximum
// was typed before: the maxima are set before the positions. The options' limits are what two
// sliders holding the previous ones hold after being set so.
TEST_F(TPanely, ResetPolicyGivesEveryNewImageTheFullRangeOfItsClass) {
  for (auto [predchozi, novy, M] : {std::tuple{rdU16, rdU8, 255.0}, std::tuple{rdU16, rdU16, 65535.0},
                                    std::tuple{rdU8, rdF32, 4294967295.0}, std::tuple{rdU8, rdRawRGB8, 255.0}}) {
    const TStavLimitu pred = PoNastaveniPosuvniku(TStavLimitu{}, LimitZadany(TStavLimitu{}, 100));
    ASSERT_EQ(pred.HorniMaximum, 100);
    const TStavLimitu cil = ZmenTrackbaryNaRozsah(pred, InfoTypu(novy).Trida, predchozi,
                                                  TPolitikaLimitu::Nepamatovat, true);
    const TStavLimitu po = PoNastaveniPosuvniku(pred, cil);
    EXPECT_EQ(po, (TStavLimitu{M, M, M - 1, 0})) << novy;
    ValueSlider horni, spodni;
    horni.NastavMinimum(1);
    NastavPosuvniky(horni, spodni, pred);
    NastavPosuvniky(horni, spodni, cil);
    EXPECT_EQ(StavPosuvniku(horni, spodni), po) << novy;
  }
}

// The sliders, their labels and the limits button follow the limits the viewer sets: a typed
// maximum and the class maximum.
TEST_F(TPanely, SlidersFollowTheLimitsTheViewerSets) {
  TProhlizec prohlizec;
  TPanelLimitu panel(prohlizec, nullptr);
  panel.ZadejLimit = [](TBitovaHloubka, QPoint) -> int64_t { return 100; };
  panel.NastavLimitHistogramu(20);
  EXPECT_TRUE(prohlizec.Volby().VlastniLimit);
  EXPECT_EQ(panel.HorniHranice->Maximum(), 100);
  EXPECT_EQ(panel.HorniHranice->Pozice(), 100);
  EXPECT_EQ(panel.SpodniHranice->Maximum(), 99);
  EXPECT_EQ(panel.tl_Limity->text(), "100");
  EXPECT_EQ(panel.lbl_Horni->text(), "100");
  EXPECT_EQ(prohlizec.Volby().Limity, StavPosuvniku(*panel.HorniHranice, *panel.SpodniHranice));
  panel.NastavLimitHistogramu(10);
  EXPECT_FALSE(prohlizec.Volby().VlastniLimit);
  EXPECT_EQ(panel.HorniHranice->Maximum(), 65535);
  EXPECT_EQ(panel.tl_Limity->text(), "65535");
}

// A limit label keeps its size for a new value whose text fits it, so the text can change
// without the window being laid out again; a text that needs more room makes it grow, and so
// does a larger font.
TEST_F(TPanely, ALimitLabelGrowsOnlyForATextThatNeedsIt) {
  TProhlizec prohlizec;
  QWidget okno;
  auto* rozvrzeni = new QVBoxLayout(&okno);
  auto* panel = new TPanelLimitu(prohlizec, nullptr);
  rozvrzeni->addWidget(panel);
  QLabel* l = panel->lbl_Horni;
  const auto celyText = [l] { return l->contentsRect().width() >= l->fontMetrics().horizontalAdvance(l->text()); };
  QFont pismo = okno.font();
  pismo.setPixelSize(20);  // a few digits fit the labels' least width, ten do not
  okno.setFont(pismo);
  okno.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(celyText());
  const QSize velikost = l->size();
  for (double h : {1234.0, 7.0, 300.0}) {
    panel->HorniHranice->NastavPozici(h);
    EXPECT_EQ(l->text().toDouble(), h);
    EXPECT_EQ(l->size(), velikost) << h;
    EXPECT_EQ(l->minimumSize(), l->maximumSize()) << h;
  }

  prohlizec.NastavZadanyLimit(4294967295);
  panel->HorniHranice->NastavPozici(4294967295.0);
  QCoreApplication::processEvents();
  ASSERT_EQ(l->text().toStdString(), "4294967295");
  EXPECT_GT(l->width(), velikost.width());
  EXPECT_TRUE(celyText());
}

// A limit moved by the user is one change, order corrections included; while a load sets the
// limits a user's move is held back until the load ends.
TEST_F(TPanely, LimitChangesAreOneChangeAndWaitForALoad) {
  TProhlizec prohlizec;
  TPanelLimitu panel(prohlizec, nullptr);
  QSignalSpy zmeny(&prohlizec, &TProhlizec::LimityNastaveny);
  panel.SpodniHranice->NastavPozici(1500);
  panel.HorniHranice->NastavPozici(1200);  // onto the lower one: pushed back to lower + 1
  EXPECT_EQ(panel.HorniHranice->Pozice(), 1501);
  EXPECT_EQ(zmeny.count(), 2);
  EXPECT_EQ(prohlizec.Volby().Limity.HorniPozice, 1501);
  {
    TStavPrace::TDrzeni nacitani = prohlizec.Zacni(TPrace::Nacitani);
    panel.HorniHranice->NastavPozici(3000);
    EXPECT_EQ(zmeny.count(), 2);
    EXPECT_EQ(prohlizec.Volby().Limity.HorniPozice, 3000);  // the options follow the slider at once
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(zmeny.count(), 3);
  EXPECT_EQ(panel.lbl_Horni->text(), "3000");
}

TEST_F(TPanely, SwitchesApplyAndGatherTheirSettingsAndFollowTheOptions) {
  TProhlizec prohlizec;
  const TVolbyZobrazeni& volby = prohlizec.Volby();
  TPanelPrepinacu panel(prohlizec);
  TNastaveni n;
  n.Gamma = 1.5;
  n.GammaKorekce = true;
  n.Inverzne = true;
  n.MetodaPrekresleni = TMetodaPrekresleni::Preskakovani;
  n.Bayer = TVzorBayer::GBRG;
  panel.PouzijNastaveni(n);
  EXPECT_FLOAT_EQ(Sdileny().Gamma_Korekce, float(1 / 1.5));
  EXPECT_TRUE(Sdileny().Aplikuj_Korekci);
  EXPECT_TRUE(panel.mi_Inverze->isChecked());
  EXPECT_TRUE(panel.Metody[1]->isChecked());
  EXPECT_TRUE(panel.Vzory[3]->isChecked());
  TNastaveni zpet;
  panel.SeberNastaveni(zpet);
  EXPECT_DOUBLE_EQ(zpet.Gamma, 1.5);
  EXPECT_TRUE(zpet.GammaKorekce);
  EXPECT_TRUE(zpet.Inverzne);
  EXPECT_EQ(zpet.MetodaPrekresleni, TMetodaPrekresleni::Preskakovani);
  EXPECT_EQ(zpet.Bayer, TVzorBayer::GBRG);

  // The menu twin and the check box are one option: either changes it, the other follows.
  panel.mi_Inverze->trigger();
  EXPECT_FALSE(volby.Inverze);
  EXPECT_FALSE(panel.cbInverze->isChecked());
  prohlizec.PrepniInverzi();
  EXPECT_TRUE(panel.cbInverze->isChecked());
  EXPECT_TRUE(panel.mi_Inverze->isChecked());
  panel.Vzory[1]->trigger();
  EXPECT_EQ(volby.Bayer, TVzorBayer::RGGB);
}

// A folder handed over is selected in its parent folder, where a folder with a known extension
// is listed like a file; a handed file selects itself; the order keeps the shown file selected.
TEST_F(TPanely, FileListReadsHandedFoldersInTheirParent) {
  TDocasnaSlozka slozka;
  for (const char* j : {"c.fits", "a.fits", "b.fts"}) std::ofstream(slozka / j) << "x";
  ASSERT_EQ(::mkdir((slozka / "x.fits").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((slozka / "sub").c_str(), 0755), 0);
  TProhlizec prohlizec;
  const TModelSeznamu& model = prohlizec.Seznam();
  TPanelSouboru panel(prohlizec);
  QSignalSpy nacteni(&prohlizec, &TProhlizec::NacitaniSkoncilo);
  QSignalSpy prazdne(&prohlizec, &TProhlizec::SeznamPrazdny);
  const std::string rodic = slozka.Cesta() + "/";
  struct TPripad {
    std::string predany, vybrany;
  };
  const TPripad pripady[] = {{slozka / "x.fits", "x.fits"},
                             {slozka / "x.fits" + "/", "x.fits"},
                             {slozka / "b.fts", "b.fts"},
                             {slozka / "sub", "a.fits"}};  // not listed: the first entry
  for (const TPripad& p : pripady) {
    nacteni.clear();
    prohlizec.OtevriSoubory({QString::fromStdString(p.predany)});
    EXPECT_EQ(Sdileny().SoucasnyAdresar, rodic) << p.predany;
    EXPECT_EQ(model.SouboryVSeznamu(), 4u) << p.predany;
    EXPECT_EQ(nacteni.count(), 1) << p.predany;
    EXPECT_EQ(model.Jmeno(model.IndexAktualnihoSouboru), p.vybrany) << p.predany;
    EXPECT_EQ(model.AktualniRadek(), model.IndexAktualnihoSouboru) << p.predany;
    EXPECT_EQ(panel.SeznamSouboru->currentIndex().row(), model.IndexAktualnihoSouboru) << p.predany;
  }
  panel.tl_RazeniClick();
  EXPECT_EQ(model.Jmeno(0), "x.fits");
  EXPECT_EQ(model.Jmeno(model.AktualniRadek()), "a.fits");
  EXPECT_EQ(nacteni.count(), 1);  // sorting loads nothing

  TNastaveni n;
  n.Razeni = TRazeni::PodleCasu;
  n.Vzestupne = false;
  panel.PouzijNastaveni(n);
  TNastaveni zpet;
  panel.SeberNastaveni(zpet);
  EXPECT_EQ(zpet.Razeni, TRazeni::PodleCasu);
  EXPECT_FALSE(zpet.Vzestupne);
  EXPECT_EQ(prazdne.count(), 0);
}

// The view alone: its two settings, and the zoom the menu gives a small image.
TEST_F(TPanely, ViewAppliesAndGathersItsSettingsAndRaisesTheZoom) {
  TProhlizec prohlizec;
  const TVolbyZobrazeni& volby = prohlizec.Volby();
  TPohled pohled(prohlizec);
  TNastaveni n;
  n.Skalovat = true;
  n.Interpolace = TInterpolace::Zpozdene;
  pohled.PouzijNastaveni(n);
  EXPECT_TRUE(pohled.cbSkalovani->isChecked());
  EXPECT_TRUE(pohled.mi_Skalovani->isChecked());
  EXPECT_TRUE(pohled.mi_IntAuto->isChecked());
  EXPECT_TRUE(pohled.InterpolovatNyni);  // delayed asks for a smooth picture at once
  TNastaveni zpet;
  pohled.SeberNastaveni(zpet);
  EXPECT_TRUE(zpet.Skalovat);
  EXPECT_EQ(zpet.Interpolace, TInterpolace::Zpozdene);
  pohled.mi_IntVyp->trigger();
  EXPECT_EQ(volby.Interpolace, TInterpolace::Vypnuto);

  auto& obraz = const_cast<TZobrazenyObraz&>(prohlizec.Obraz());
  obraz.SirkaObrazu = 640;
  obraz.VyskaObrazu = 480;
  pohled.NastavPriblizeni(10);
  EXPECT_EQ(prohlizec.Pohled().PriblizeniProcenta, 25);
  EXPECT_EQ(pohled.tl_Priblizeni->text(), "25 %");
  EXPECT_FALSE(volby.Skalovat);  // a zoom from the menu ends the fitting
}

// The data-type texts: bits per sample, "RGB" for colour kinds but the camera decodes, and
// integer or float.
TEST_F(TPanely, StatusBarTexts) {
  KonfJazyk = jzAnglictina;
  TZaznamOkenBezOken okna;
  NastavJazykHl(jzAnglictina, okna);
  const std::pair<TReprezentaceDat, const char*> pripady[] = {
      {rdU8, "8 bit integer"},          {rdRGB8, "8 bit RGB integer"},  {rdS16, "16 bit integer"},
      {rdRGBS16, "16 bit RGB integer"}, {rdS32, "32 bit integer"},      {rdRGBF32, "32 bit RGB float"},
      {rdU64, "64 bit integer"},        {rdF64, "64 bit float"},        {rdF80, "80 bit float"},
      {rdRawRGB16, "16 bit integer"},   {rdRawRGB8, "8 bit integer"}};
  for (auto [typ, text] : pripady) EXPECT_EQ(TStavovyRadek::TextDatovehoTypu(typ).toStdString(), text) << typ;
  EXPECT_TRUE(TStavovyRadek::TextDatovehoTypu(PocetTypuDat).isEmpty());
  EXPECT_TRUE(TProhlizec::TextChybyNacteni(TStavNacteni::Nacteno).isEmpty());
  EXPECT_EQ(TProhlizec::TextChybyNacteni(TStavNacteni::RozsirenaData).toStdString(), "File contains extended data");
  EXPECT_EQ(TStavovyRadek::TextRozliseni(6000, 4000).toStdString(), "Resolution 6000 × 4000 (24.0 Mpix)");
  KonfJazyk = jzCestina;
}

// The times of a video's frames reach panel 5 at most once per interval, the latest of them
// once it is over; other times, and other texts, are written at once and win over times held
// back.
TEST_F(TPanely, VideoTimesAreWrittenAtMostOncePerIntervalAndTheLastOnesStay) {
  TProhlizec prohlizec;
  TStavovyRadek r(prohlizec);
  const auto casy = [](const char* a, const char* b, const char* c) {
    return STR_NACTENI + ": " + a + " ms  " + STR_PREPOCET + ": " + b + " ms  " + STR_PREKRESLENI + ": " + c + " ms";
  };
  const auto text = [&] { return r.TextPanelu(5).toStdString(); };
  const auto pockej = [&](const std::string& cekano) {
    QElapsedTimer t;
    t.start();
    while (text() != cekano && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  };
  r.AktualizujCasoveInformace(1, 2, 3, true);
  const std::string prvni = text();
  EXPECT_EQ(prvni, casy("1.00", "2.00", "3.00"));
  r.AktualizujCasoveInformace(4, 5, 6, true);
  r.AktualizujCasoveInformace(7, 8, 9.5, true);
  EXPECT_EQ(text(), prvni);  // held back
  pockej(casy("7.00", "8.00", "9.50"));
  EXPECT_EQ(text(), casy("7.00", "8.00", "9.50"));
  // Not a video frame: at once, and nothing held back comes after it.
  r.AktualizujCasoveInformace(1, 1, 1, true);
  r.AktualizujCasoveInformace(2, 2, 2, false);
  EXPECT_EQ(text(), casy("2.00", "2.00", "2.00"));
  // An error text written meanwhile stays.
  r.AktualizujCasoveInformace(3, 3, 3, true);
  r.AktualizujTextPanelu(5, "Error: x");
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 2 * TStavovyRadek::IntervalCasuMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(text(), "Error: x");
}

}  // namespace

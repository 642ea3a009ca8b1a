// Requests that arrive while the window is busy, delivered as a user's would be: queued on the
// event loop before the work starts, so that they arrive while the load, the render or the
// median lets pending messages run.
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "okno_fixture.h"
#include "support/fits_writer.h"

namespace {

class TPozadavky : public TOknoTest {
 protected:
  // An 8-bit image `sirka` wide (so each file is told by its width) with a ramp of values.
  void Obraz(const std::string& jmeno, uint32_t sirka, uint32_t vyska = 40, uint8_t posun = 0) {
    std::vector<uint8_t> v(size_t(sirka) * vyska);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 7 + posun);
    ASSERT_TRUE(TFitsPisar::Obraz(8, sirka, vyska).Data(v).Zapis(Slozka() + jmeno));
  }
  // Runs `akce` as an event that arrives once the next work lets messages run.
  void Behem(std::function<void()> akce) { QTimer::singleShot(0, &H(), std::move(akce)); }
  std::string Vybrany() { return V().Seznam().Jmeno(V().Seznam().AktualniRadek()); }
  std::string Zobrazeny() { return V().Seznam().Jmeno(V().Seznam().IndexAktualnihoSouboru); }
  // The list's line, the shown position and the image agree once the window is idle.
  void OcekavejShodu(const std::string& jmeno, uint32_t sirka) {
    EXPECT_FALSE(V().Prace().Zaneprazdneno());
    EXPECT_EQ(V().Prace().PocetCekajicich(), 0u);
    EXPECT_EQ(Vybrany(), jmeno);
    EXPECT_EQ(Zobrazeny(), jmeno);
    EXPECT_EQ(Snimek().SirkaObrazu, sirka);
    EXPECT_EQ(Snimek().SouborNelzeNacist(), 0);
  }
};

// A selection arriving during a load is done after it; a click on a line that is already
// highlighted while another file is shown then loads nothing more.
TEST_F(TPozadavky, SelectionDuringALoadIsLoadedAfterIt) {
  Obraz("a.fits", 101);
  Obraz("b.fits", 102);
  Obraz("c.fits", 103);
  Behem([this] { VyberRadek(2); });
  Otevri("a.fits");
  EXPECT_EQ(Snimek().SirkaObrazu, 101u);  // a.fits was loaded in full first
  Dokonci();
  OcekavejShodu("c.fits", 103);
  const uint64_t cislo = Snimek().Cislo;
  H().Soubory->SeznamSouboruClick();  // the same line again
  EXPECT_EQ(Snimek().Cislo, cislo);
}

// Holding Down through 50 files: the keys arrive while the first load runs; the list and the
// image end on the 50th together.
TEST_F(TPozadavky, HoldingDownThroughFiftyFilesEndsOnTheLastInStep) {
  for (uint32_t i = 0; i < 50; ++i) Obraz("f" + std::to_string(100 + i) + ".fits", 101 + i, 8);
  H().show();
  QListView* seznam = H().Soubory->SeznamSouboru;
  Behem([seznam] {
    seznam->setFocus();
    for (int i = 0; i < 49; ++i) {
      QKeyEvent dolu(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
      QCoreApplication::sendEvent(seznam, &dolu);
    }
  });
  Otevri("");
  ASSERT_EQ(V().Seznam().SouboryVSeznamu(), 50u);
  EXPECT_EQ(Snimek().SirkaObrazu, 101u);  // the first file was loaded in full first
  Dokonci();
  EXPECT_EQ(seznam->currentIndex().row(), 49);
  OcekavejShodu("f149.fits", 150);
}

// A sort asked while a selection waits keeps the file that ends up shown selected.
TEST_F(TPozadavky, SortDuringALoadKeepsTheShownFileSelected) {
  Obraz("a.fits", 101);
  Obraz("b.fits", 102);
  Obraz("c.fits", 103);
  Otevri("a.fits");
  Behem([this] {
    VyberRadek(2);
    H().Soubory->tl_RazeniClick();
  });
  H().Soubory->tl_obnovitClick();
  Dokonci();
  EXPECT_FALSE(V().Volby().Vzestupne);
  EXPECT_EQ(V().Seznam().Jmeno(0), "c.fits");
  OcekavejShodu("c.fits", 103);
}

// A load asked while a render lets messages run waits for the render: the new image gets its
// own original histogram and, under the automatic policy, its own limits.
TEST_F(TPozadavky, LoadDuringARenderGetsItsOwnHistogramAndLimits) {
  Obraz("a.fits", 120, 40, 0);
  std::vector<uint8_t> tmavy(120 * 40, 10);
  for (size_t i = 0; i < 200; ++i) tmavy[i] = 60;
  ASSERT_TRUE(TFitsPisar::Obraz(8, 120, 40).Data(tmavy).Zapis(Slozka() + "b.fits"));
  Otevri("a.fits");
  H().Limity->rbAutomaticky->setChecked(true);
  Behem([this] { VyberRadek(1); });
  H().Limity->HorniHranice->NastavPozici(H().Limity->HorniHranice->Pozice() - 1);  // renders
  Dokonci();
  OcekavejShodu("b.fits", 120);
  const std::vector<uint32_t> puvodni = V().Vykresleni().Vystupy().BmpHstPuvodni.Pixely;
  const double horni = H().Limity->HorniHranice->Pozice(), spodni = H().Limity->SpodniHranice->Pozice();
  ASSERT_TRUE(V().Vykresleni().ZjistiHistogram());
  EXPECT_EQ(V().Vykresleni().Vystupy().BmpHstPuvodni.Pixely, puvodni);
  H().Limity->tl_AutoHist->click();
  EXPECT_EQ(H().Limity->HorniHranice->Pozice(), horni);
  EXPECT_EQ(H().Limity->SpodniHranice->Pozice(), spodni);
  EXPECT_LT(horni, 100);  // b's limits, not a's
}

// A turn asked while the next image loads belongs to the image that was shown: it is dropped,
// and the kept rotation state does not record it. Asked during a render of the shown image it
// is done on that image afterwards.
TEST_F(TPozadavky, TurnActsOnTheImageItWasAskedFor) {
  Obraz("a.fits", 101);
  Obraz("b.fits", 102);
  H().mi_aplikuj_na_vsechny->setChecked(true);
  Otevri("a.fits");
  Behem([this] { H().mi_doprava->trigger(); });
  VyberRadek(1);
  Dokonci();
  OcekavejShodu("b.fits", 102);
  EXPECT_EQ(Snimek().VyskaObrazu, 40u);
  EXPECT_EQ(Snimek().Rotace, TStavRotace{});

  Behem([this] { H().mi_doprava->trigger(); });
  H().Limity->HorniHranice->NastavPozici(200);  // renders b
  EXPECT_EQ(Snimek().SirkaObrazu, 102u);
  Dokonci();
  EXPECT_EQ(Snimek().SirkaObrazu, 40u);
  EXPECT_EQ(Snimek().Rotace.UhelRotace, 90);
  EXPECT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Sirka, 40);
}

// The statistics read the shown buffer while they let messages run: a turn and a selection
// arriving then wait until they return, and the result is that of the untouched image.
TEST_F(TPozadavky, MedianHoldsTurnsAndLoadsBack) {
  Obraz("a.fits", 101);
  Obraz("b.fits", 102);
  Otevri("a.fits");
  TVysledekMedianu cisty;
  ASSERT_TRUE(V().Nacitani().ZjistiMedianZobrazeneho(cisty, nullptr));

  struct TZpravy : IMedianProgress {
    void MedianPripravPrubeh(int32_t) override {}
    void MedianAktualizujPrubeh() override {}
    void ZpracujZpravy() override { QCoreApplication::processEvents(); }
  } zpravy;
  std::vector<uint8_t> data(Snimek().DataObrazu.Data(),
                            Snimek().DataObrazu.Data() + Snimek().DataObrazu.Velikost());
  Behem([this] {
    H().mi_doleva->trigger();
    VyberRadek(1);
  });
  TVysledekMedianu v;
  ASSERT_TRUE(V().Nacitani().ZjistiMedianZobrazeneho(v, &zpravy));
  EXPECT_EQ(v.Median, cisty.Median);
  EXPECT_EQ(v.Minimum, cisty.Minimum);
  EXPECT_EQ(Snimek().SirkaObrazu, 101u);
  EXPECT_EQ(std::memcmp(Snimek().DataObrazu.Data(), data.data(), data.size()), 0);
  EXPECT_TRUE(V().Prace().Ceka(TPozadavek::Otoceni));
  EXPECT_TRUE(V().Prace().Ceka(TPozadavek::Vyber));
  Dokonci();
  OcekavejShodu("b.fits", 102);
  // The turn came first and was done on a.fits; b.fits starts unturned.
  EXPECT_EQ(Snimek().Rotace, TStavRotace{});
}

// A folder handed over while a load runs is read after it; a close asked during a folder read
// is carried out once the read and the load it started have ended.
TEST_F(TPozadavky, FolderReadAndCloseWaitForTheWork) {
  Obraz("a.fits", 101);
  const std::string druha = Slozka() + "druha/";
  ASSERT_EQ(::mkdir(druha.c_str(), 0755), 0);
  ASSERT_TRUE(TFitsPisar::Obraz(8, 107, 9).Nuly(107 * 9).Zapis(druha + "x.fits"));
  Behem([this, druha] { V().OtevriSoubory({QString::fromStdString(druha + "x.fits")}); });
  Otevri("a.fits");
  EXPECT_EQ(Sdileny().SoucasnyAdresar, Slozka());
  Dokonci();
  EXPECT_EQ(Sdileny().SoucasnyAdresar, druha);
  OcekavejShodu("x.fits", 107);

  H().show();
  bool behem = true;
  Behem([this, &behem] { behem = H().close(); });
  H().Soubory->tl_obnovitClick();
  EXPECT_FALSE(behem);
  EXPECT_FALSE(H().Ukonceno());
  Dokonci();
  EXPECT_TRUE(H().Ukonceno());
}

}  // namespace

namespace {

// Counts the paints of the main window's widgets, each with the window's pass it came in.
struct TMalby : QObject {
  explicit TMalby(Tfrm_hlavni& h) : h_(h) { qApp->installEventFilter(this); }
  ~TMalby() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == &h_)
      pruchody.push_back(h_.Malovani->Pruchodu());
    return false;
  }
  Tfrm_hlavni& h_;
  std::vector<int> pruchody;
};

}  // namespace

// The step's load, render and stretch let messages run several times; what they change (the
// list's line, the limits, the status bar, the picture) is painted in one pass when they end.
TEST_F(TPozadavky, AStepPaintsTheWindowInOnePassWhenItsWorkEnds) {
  Obraz("a.fits", 101);
  Obraz("b.fits", 102);
  H().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&H()));
  Otevri("a.fits");
  Dokonci();
  H().Limity->rbAutomaticky->setChecked(true);
  Dokonci();
  const int pred = H().Malovani->Pruchodu();
  TMalby malby(H());
  bool behem = false;
  Behem([&] { behem = V().Zaneprazdneno(); });
  VyberRadek(1);
  Dokonci();
  EXPECT_TRUE(behem);  // the queued event came while the work ran
  OcekavejShodu("b.fits", 102);
  EXPECT_EQ(H().Malovani->Pruchodu(), pred + 1);
  EXPECT_FALSE(malby.pruchody.empty());
  for (int p : malby.pruchody) EXPECT_EQ(p, pred + 1);
}

// Work that runs long still lets the window paint, once every gap.
TEST_F(TPozadavky, LongWorkStillPaintsTheWindow) {
  H().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&H()));
  Dokonci();
  const int pred = H().Malovani->Pruchodu();
  TMalby malby(H());
  {
    const TStavPrace::TDrzeni nacitani = V().Zacni(TPrace::Nacitani);
    H().StavovyRadek->update();
    QTest::qWait(3 * TZadrzeniMalovani::Gap);
    EXPECT_GE(H().Malovani->Pruchodu(), pred + 1);
    EXPECT_FALSE(malby.pruchody.empty());
  }
  Dokonci();
}

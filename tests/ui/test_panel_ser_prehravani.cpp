#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QSignalBlocker>
#include <QTimer>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "okno_prehravani_test.h"
#include "ui/panely/panel_ser_prehravani.h"
#include "ui/panely/prvky.h"

namespace {

using namespace std::chrono_literals;
using TCas = TPrehravacSer::TCas;

// The main window as the player sees it: records every frame read and what the player asked.
class TOknoSer : public TZaneprazdneniTest<ISerPrehravac> {
 public:
  std::vector<uint64_t> precteno;   // indexes asked for, in order
  std::set<uint64_t> necitelne;     // indexes whose read fails
  uint64_t zmizelPri = UINT64_MAX;  // index at which the file turns out to be gone
  std::vector<bool> bezi;           // PrehravaniSerBezi calls

  TCteni ZobrazSnimekSer(uint64_t index) override {
    precteno.push_back(index);
    if (index == zmizelPri) return TCteni::Zmizel;
    return necitelne.count(index) ? TCteni::Neprecteno : TCteni::Precteno;
  }
  void PrehravaniSerBezi(bool b) override { bezi.push_back(b); }
  void ZamerPohled() override { ++fokus; }
  int fokus = 0;
};

class PanelSer : public ::testing::Test {
 protected:
  TOknoSer okno;
  TPanelSerPrehravani panel{okno};
  TCas ted = TCas{} + 100s;

  void SetUp() override {
    panel.NastavHodiny([this] { return ted; });
  }

  QTimer* Casovac() { return panel.findChild<QTimer*>("casovac_ser"); }
  std::string Pocitadlo() { return panel.lbl_ser_cislo_snimku->text().toStdString(); }
  // Lets the clock run to each due frame and steps, until the player stops.
  void Dohraj() {
    for (int i = 0; i < 100000 && panel.Prehrava(); ++i) {
      ted += std::chrono::milliseconds(panel.PeriodaMs());
      panel.KrokCasovace();
    }
  }
  static std::vector<uint64_t> Indexy(uint64_t od, uint64_t po) {
    std::vector<uint64_t> v{od};
    while (v.back() != po) v.push_back(od < po ? v.back() + 1 : v.back() - 1);
    return v;
  }
  static QImage Obraz(const QIcon& ikona) { return ikona.pixmap(ikona.availableSizes().value(0)).toImage(); }
};

TEST_F(PanelSer, StepButtonsShowTheFrameAlsoAtTheEnds) {
  panel.NovySoubor(5, 5);
  EXPECT_EQ(Pocitadlo(), "1/5");
  EXPECT_TRUE(okno.precteno.empty());  // the load reads frame 0 itself
  struct Krok {
    void (TPanelSerPrehravani::*tlacitko)();
    uint64_t index;
    const char* pocitadlo;
  };
  const Krok kroky[] = {
      {&TPanelSerPrehravani::tl_ser_zpetClick, 0, "1/5"},  // previous on frame 1: frame 1 again
      {&TPanelSerPrehravani::tl_ser_vpredClick, 1, "2/5"},
      {&TPanelSerPrehravani::tl_ser_dopreduClick, 4, "5/5"},
      {&TPanelSerPrehravani::tl_ser_vpredClick, 4, "5/5"},  // next on the last: the last again
      {&TPanelSerPrehravani::tl_ser_zacatekClick, 0, "1/5"},
  };
  for (const Krok& k : kroky) {
    okno.precteno.clear();
    (panel.*k.tlacitko)();
    EXPECT_EQ(okno.precteno, std::vector<uint64_t>{k.index}) << k.pocitadlo;
    EXPECT_EQ(Pocitadlo(), k.pocitadlo);
  }
  // An unreadable frame keeps the picture; the counter shows the new number.
  okno.necitelne = {2};
  panel.tb_ser_ukazatel->NastavPozici(3);
  EXPECT_EQ(Pocitadlo(), "3/5");
  EXPECT_EQ(panel.AktualniSnimek(), 3u);
}

// The counter keeps one fixed size per file that holds each of its texts, so a new frame
// number leaves the bar's layout alone; the text is always the frame shown.
TEST_F(PanelSer, TheCounterHasOneSizeThatHoldsEveryFrameNumber) {
  QLabel& l = *panel.lbl_ser_cislo_snimku;
  for (uint64_t pocet : {9ull, 100ull, 12345ull, 7ull}) {
    SCOPED_TRACE(pocet);
    panel.NovySoubor(pocet, pocet);
    const QSize velikost = l.size();
    EXPECT_EQ(l.minimumSize(), l.maximumSize());
    EXPECT_EQ(l.minimumSize(), velikost);
    EXPECT_EQ(Pocitadlo(), "1/" + std::to_string(pocet));
    for (uint64_t i : {uint64_t(1), pocet / 2 + 1, pocet}) {
      panel.tb_ser_ukazatel->NastavPozici(double(i));
      EXPECT_EQ(Pocitadlo(), std::to_string(i) + "/" + std::to_string(pocet));
      EXPECT_LE(l.sizeHint().width(), velikost.width()) << Pocitadlo();
      EXPECT_EQ(l.size(), velikost);
    }
  }
}

TEST_F(PanelSer, PlaysToTheEndInEitherDirection) {
  struct Pripad {
    bool vpred;
    uint64_t od, pocet, citelnych;
    std::vector<uint64_t> indexy;  // frames read, from the start to the stop
    const char* konec;
  };
  const Pripad pripady[] = {
      {true, 100, 100, 100, Indexy(0, 99), "100/100"},  // at the last frame: from frame 1
      {false, 1, 100, 100, Indexy(99, 0), "1/100"},     // at frame 1 backward: from the last
      {true, 3, 10, 6, {3, 4, 5}, "6/10"},              // stops at the last readable frame
      {false, 9, 10, 6, Indexy(5, 0), "1/10"},          // backward from past them: the last readable
  };
  for (const Pripad& p : pripady) {
    TOknoSer o;
    TPanelSerPrehravani pn(o);
    pn.NastavHodiny([this] { return ted; });
    pn.NovySoubor(p.pocet, p.citelnych);
    if (!p.vpred) pn.tl_ser_smerClick();
    if (p.od != 1) {
      const QSignalBlocker ticho(pn.tb_ser_ukazatel);
      pn.tb_ser_ukazatel->NastavPozici(double(p.od));
      pn.TrackBar1Change();
      o.precteno.clear();
    }
    pn.tl_ser_prehravaniClick();
    ASSERT_TRUE(pn.Prehrava());
    EXPECT_EQ(o.bezi, std::vector<bool>{true});
    EXPECT_EQ(pn.PeriodaMs(), 40);  // 25 fps
    for (int i = 0; i < 1000 && pn.Prehrava(); ++i) {
      ted += 40ms;
      pn.KrokCasovace();
    }
    EXPECT_FALSE(pn.Prehrava());
    EXPECT_EQ(o.precteno, p.indexy) << p.konec;
    EXPECT_EQ(pn.lbl_ser_cislo_snimku->text().toStdString(), p.konec);
    EXPECT_EQ(o.bezi, (std::vector<bool>{true, false}));
  }
}

TEST_F(PanelSer, OneFrameStopsAtOnceAndNoFileDoesNothing) {
  panel.tl_ser_prehravaniClick();  // no SER file
  panel.tl_ser_dopreduClick();
  EXPECT_FALSE(panel.Prehrava());
  EXPECT_TRUE(okno.precteno.empty());
  panel.NovySoubor(1, 1);
  panel.tl_ser_prehravaniClick();
  EXPECT_FALSE(panel.Prehrava());
  EXPECT_TRUE(okno.bezi.empty());
  EXPECT_FALSE(Casovac()->isActive());
}

TEST_F(PanelSer, TheTimerIsPreciseAndArmedForTheNextDueFrame) {
  panel.NovySoubor(50, 50);
  panel.tl_ser_prehravaniClick();
  QTimer* t = Casovac();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isActive());
  EXPECT_TRUE(t->isSingleShot());
  EXPECT_EQ(t->timerType(), Qt::PreciseTimer);
  EXPECT_EQ(t->interval(), 40);
  ted += 41ms;  // one late: the next one is due on the grid, 39 ms on
  panel.KrokCasovace();
  EXPECT_EQ(okno.precteno, std::vector<uint64_t>{1});
  EXPECT_EQ(t->interval(), 39);
  ted += 10ms;  // fired early: nothing shown, armed for the rest
  panel.KrokCasovace();
  EXPECT_EQ(okno.precteno.size(), 1u);
  EXPECT_EQ(t->interval(), 29);
  panel.tl_ser_prehravaniClick();  // pause
  EXPECT_FALSE(t->isActive());
}

TEST_F(PanelSer, FrameRateTakesEffectOnOkOrAtTheNextStart) {
  panel.NovySoubor(1000, 1000);
  EXPECT_EQ(panel.PeriodaMs(), 0);
  panel.tl_ser_fpsClick();
  EXPECT_FALSE(panel.pnl_ser_fps->isHidden());
  panel.tl_ser_prehravaniClick();
  EXPECT_EQ(panel.PeriodaMs(), 40);
  const TCas start = ted;
  panel.tb_ser_fps->NastavPozici(80);
  EXPECT_EQ(panel.Label8->text(), "80");
  EXPECT_EQ(panel.PeriodaMs(), 40);  // the slider alone changes nothing yet
  ted = start + 40ms;
  panel.KrokCasovace();
  panel.tl_fps_okClick();
  EXPECT_EQ(panel.PeriodaMs(), 12);  // 1000 / 80 = 12.5, to even
  EXPECT_TRUE(panel.pnl_ser_fps->isHidden());
  EXPECT_EQ(panel.tl_ser_fps->text(), "80 fps");
  EXPECT_EQ(Casovac()->interval(), 12);  // at once, from the last step
  // Stopped and started again: the slider's rate.
  panel.tl_ser_prehravaniClick();
  panel.tb_ser_fps->NastavPozici(3);
  panel.tl_ser_prehravaniClick();
  EXPECT_EQ(panel.PeriodaMs(), 333);
}

TEST_F(PanelSer, SlidersTakeTheArrowKeysAndAClickStopsPlaying) {
  panel.NovySoubor(10, 10);
  struct Pripad {
    ValueSlider* posuvnik;
    void (TPanelSerPrehravani::*handler)(int*);
    int klic;
    double pozice;
  };
  panel.tb_ser_fps->NastavPozici(25);
  const Pripad pripady[] = {
      {panel.tb_ser_ukazatel, &TPanelSerPrehravani::tb_ser_ukazatelKeyDown, Qt::Key_Right, 2},
      {panel.tb_ser_ukazatel, &TPanelSerPrehravani::tb_ser_ukazatelKeyDown, Qt::Key_Home, 2},
      {panel.tb_ser_ukazatel, &TPanelSerPrehravani::tb_ser_ukazatelKeyDown, Qt::Key_Left, 1},
      {panel.tb_ser_ukazatel, &TPanelSerPrehravani::tb_ser_ukazatelKeyDown, Qt::Key_Left, 1},
      {panel.tb_ser_fps, &TPanelSerPrehravani::tb_ser_fpsKeyDown, Qt::Key_Right, 26},
      {panel.tb_ser_fps, &TPanelSerPrehravani::tb_ser_fpsKeyDown, Qt::Key_PageUp, 26},
  };
  for (const Pripad& p : pripady) {
    int klic = p.klic;
    (panel.*p.handler)(&klic);
    EXPECT_EQ(klic, 0) << p.klic;  // every key is consumed
    EXPECT_EQ(p.posuvnik->Pozice(), p.pozice) << p.klic;
  }
  EXPECT_EQ(okno.precteno, (std::vector<uint64_t>{1, 0}));
  panel.tl_ser_prehravaniClick();
  ASSERT_TRUE(panel.Prehrava());
  panel.TrackBar1MouseDown(Qt::RightButton);
  EXPECT_TRUE(panel.Prehrava());
  panel.TrackBar1MouseDown(Qt::LeftButton);
  EXPECT_FALSE(panel.Prehrava());
}

TEST_F(PanelSer, NothingTouchesTheBufferWhileTheWindowIsBusy) {
  panel.NovySoubor(20, 20);
  okno.zaneprazdneno = true;
  // Requests queued before the busy operation ends: two slider moves, the later one wins.
  QTimer::singleShot(0, &panel, [this] { panel.tb_ser_ukazatel->NastavPozici(7); });
  QTimer::singleShot(0, &panel, [this] { panel.tb_ser_ukazatel->NastavPozici(9); });
  QCoreApplication::processEvents();
  EXPECT_TRUE(okno.precteno.empty());
  okno.Konec();
  EXPECT_EQ(okno.precteno, std::vector<uint64_t>{8});
  EXPECT_EQ(Pocitadlo(), "9/20");
  // A due frame while busy is shown late, not lost.
  panel.tl_ser_prehravaniClick();
  okno.precteno.clear();
  okno.zaneprazdneno = true;
  ted += 40ms;
  panel.KrokCasovace();
  EXPECT_TRUE(okno.precteno.empty());
  ted += 5ms;
  okno.Konec();
  EXPECT_EQ(okno.precteno, std::vector<uint64_t>{9});
  EXPECT_TRUE(panel.Prehrava());
  // A slider key while a step waits: both run when idle, and playing goes on from there.
  okno.precteno.clear();
  okno.zaneprazdneno = true;
  ted += 40ms;
  panel.KrokCasovace();
  int klic = Qt::Key_Right;
  panel.tb_ser_ukazatelKeyDown(&klic);
  okno.Konec();
  EXPECT_EQ(okno.precteno, (std::vector<uint64_t>{10, 11}));
  EXPECT_TRUE(panel.Prehrava());
  EXPECT_TRUE(Casovac()->isActive());
}

TEST_F(PanelSer, AFileGoneWhilePlayingStopsThePlayer) {
  panel.NovySoubor(30, 30);
  okno.zmizelPri = 4;
  panel.tl_ser_prehravaniClick();
  Dohraj();
  EXPECT_FALSE(panel.Prehrava());
  EXPECT_EQ(okno.precteno, (std::vector<uint64_t>{1, 2, 3, 4}));
  EXPECT_EQ(okno.bezi, (std::vector<bool>{true, false}));
  EXPECT_EQ(panel.PocetSnimku(), 0u);
  okno.precteno.clear();
  panel.tl_ser_prehravaniClick();
  panel.tl_ser_vpredClick();
  EXPECT_TRUE(okno.precteno.empty());
}

TEST_F(PanelSer, PlayAndDirectionButtonsShowTheirGlyphs) {
  const QImage vpred = Obraz(panel.tl_ser_smer->icon());
  ASSERT_FALSE(vpred.isNull());
  panel.tl_ser_smerClick();
  EXPECT_FALSE(panel.SmerVpred());
  EXPECT_EQ(Obraz(panel.tl_ser_smer->icon()), vpred.mirrored(true, true));
  EXPECT_NE(Obraz(panel.tl_ser_smer->icon()), vpred);
  panel.tl_ser_smerClick();
  EXPECT_TRUE(panel.SmerVpred());
  EXPECT_EQ(Obraz(panel.tl_ser_smer->icon()), vpred);

  panel.NovySoubor(5, 5);
  panel.tl_ser_prehravaniClick();
  EXPECT_EQ(Obraz(panel.tl_ser_prehravani->icon()), Obraz(Glyf("PRE_PAUZA")));
  panel.tl_ser_prehravaniClick();
  EXPECT_EQ(Obraz(panel.tl_ser_prehravani->icon()), Obraz(Glyf("PRE_SPUST")));
}

}  // namespace

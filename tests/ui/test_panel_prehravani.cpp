#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "okno_prehravani_test.h"
#include "ui/panely/panel_prehravani.h"

namespace {

// The main window as the slideshow sees it: a file list with its current line and selection,
// recording every load.
class TOknoPrezentace : public TZaneprazdneniTest<IPrezentace> {
 public:
  std::vector<std::string> radky;
  int aktualni = -1;
  std::set<int> vybrane;
  std::vector<int> nacteno;
  std::vector<bool> casovacPriNacteni;  // was the slideshow timer running during each load?
  QTimer* casovac = nullptr;
  std::vector<bool> bezi;

  int PocetRadku() const override { return int(radky.size()); }
  int AktualniRadek() const override { return aktualni; }
  std::string JmenoRadku(int r) const override { return radky.at(size_t(r)); }
  void PrejdiNaRadek(int cil, int puvodni) override {
    if (puvodni >= 0) vybrane.erase(puvodni);
    vybrane.insert(cil);
    aktualni = cil;
    nacteno.push_back(cil);
    if (casovac) casovacPriNacteni.push_back(casovac->isActive());
  }
  void PrezentaceBezi(bool b) override { bezi.push_back(b); }
  void ZamerPohled() override {}
};

class Prezentace : public ::testing::Test {
 protected:
  TOknoPrezentace okno;
  TPanelPrehravani panel{okno};
  void SetUp() override { okno.casovac = panel.CasovacPrehravani; }
  void Krok() { panel.CasovacPrehravaniTimer(); }
};

TEST_F(Prezentace, StartsPlaysOverSerFilesAndStopsAtTheEnd) {
  okno.radky = {"a.fits", "b.ser", "c.ser", "d.fits", "e.CR2"};
  okno.aktualni = 0;
  okno.vybrane = {0, 4};
  panel.seProdlevaPrehravani->setValue(0);
  panel.tl_pre_spust_zastavClick();
  ASSERT_TRUE(panel.Prehrava());
  EXPECT_EQ(okno.bezi, std::vector<bool>{true});
  EXPECT_TRUE(okno.nacteno.empty());                    // from the middle of the list: no jump
  EXPECT_EQ(panel.CasovacPrehravani->interval(), 100);  // a delay of 0 s
  EXPECT_TRUE(panel.CasovacPrehravani->isActive());
  Krok();
  EXPECT_EQ(okno.nacteno, std::vector<int>{3});
  EXPECT_EQ(okno.vybrane, (std::set<int>{3, 4}));  // only the current line changes its selection
  Krok();
  Krok();  // at the end without repeat: stops
  EXPECT_EQ(okno.nacteno, (std::vector<int>{3, 4}));
  EXPECT_FALSE(panel.Prehrava());
  EXPECT_FALSE(panel.CasovacPrehravani->isActive());
  EXPECT_EQ(okno.bezi, (std::vector<bool>{true, false}));
  // The timer was held during every load and runs again after it.
  EXPECT_EQ(okno.casovacPriNacteni, (std::vector<bool>{false, false}));
}

TEST_F(Prezentace, StartAtTheEndJumpsAndRepeatWraps) {
  struct Pripad {
    bool vpred, opakuj;
    int od;
    int prodleva, interval;
    std::vector<int> nacteno;  // the jump at the start, then three steps
    bool hraje;
  };
  const Pripad pripady[] = {
      {true, false, 2, 10, 10000, {0, 1, 2}, false},  // forward on the last line: line 0 first
      {false, false, 0, 1, 1000, {2, 1, 0}, false},   // backward on line 0: the last line first
      {true, true, 1, 3, 3000, {2, 0, 1}, true},      // repeat: the first line after the last
      {false, true, 0, 1, 1000, {2, 1, 0, 2}, true},
  };
  for (const Pripad& p : pripady) {
    TOknoPrezentace o;
    TPanelPrehravani pn(o);
    o.radky = {"x.ser", "y.fits", "z.ser"};
    o.aktualni = p.od;
    if (!p.vpred) pn.tl_pre_smerClick();
    if (p.opakuj) pn.tl_pre_opakujClick();
    pn.seProdlevaPrehravani->setValue(p.prodleva);
    pn.tl_pre_spust_zastavClick();
    EXPECT_EQ(pn.CasovacPrehravani->interval(), p.interval);
    for (int i = 0; i < 3; ++i) pn.CasovacPrehravaniTimer();
    EXPECT_EQ(o.nacteno, p.nacteno) << p.vpred << p.opakuj << p.od;
    EXPECT_EQ(pn.Prehrava(), p.hraje) << p.vpred << p.opakuj << p.od;
  }
}

TEST_F(Prezentace, EmptyListAndBackToStart) {
  panel.tl_pre_spust_zastavClick();
  panel.tl_pre_zpetClick();
  EXPECT_FALSE(panel.Prehrava());
  EXPECT_TRUE(okno.bezi.empty());
  EXPECT_TRUE(okno.nacteno.empty());

  okno.radky = {"a.fits", "b.fits", "c.fits"};
  okno.aktualni = 1;
  panel.tl_pre_spust_zastavClick();
  panel.tl_pre_zpetClick();  // stops and shows line 0
  EXPECT_FALSE(panel.Prehrava());
  EXPECT_EQ(okno.nacteno, std::vector<int>{0});
  panel.tl_pre_smerClick();
  panel.tl_pre_zpetClick();  // backward: the last line
  EXPECT_EQ(okno.nacteno, (std::vector<int>{0, 2}));
}

TEST_F(Prezentace, AStepWhileTheWindowIsBusyRunsWhenItIsIdle) {
  okno.radky = {"a.fits", "b.fits", "c.fits", "d.fits"};
  okno.aktualni = 0;
  panel.tl_pre_spust_zastavClick();
  okno.zaneprazdneno = true;
  // Two ticks queued before the busy operation ends make one step.
  QTimer::singleShot(0, &panel, [this] { Krok(); });
  QTimer::singleShot(0, &panel, [this] { Krok(); });
  QCoreApplication::processEvents();
  EXPECT_TRUE(okno.nacteno.empty());
  EXPECT_FALSE(panel.CasovacPrehravani->isActive());
  okno.Konec();
  EXPECT_EQ(okno.nacteno, std::vector<int>{1});
  EXPECT_TRUE(panel.CasovacPrehravani->isActive());
  // Stopped meanwhile: the put-off step does nothing.
  okno.zaneprazdneno = true;
  Krok();
  panel.Zastav();
  okno.Konec();
  EXPECT_EQ(okno.nacteno, std::vector<int>{1});
}

}  // namespace

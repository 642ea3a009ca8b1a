#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pomocne_fce.h"
#include "common/prehravani.h"

namespace {

using namespace std::chrono_literals;
using TKrok = TPrehravacSer::TKrok;
using TCas = TPrehravacSer::TCas;

const TCas T0 = TCas{} + 1000s;

TEST(PlaybackTiming, DelayAndFrameRate) {
  const std::pair<int, int> prodlevy[] = {{0, 100}, {1, 1000}, {10, 10000}, {-3, 100}, {11, 10000}};
  for (auto [s, ms] : prodlevy) EXPECT_EQ(IntervalPrehravani(s), ms) << s << " s";
  // 1000 / fps to the nearest, ties to even; the slider's range is 1..100.
  const std::pair<int, int> rychlosti[] = {{25, 40}, {80, 12}, {3, 333}, {1, 1000}, {100, 10},
                                           {16, 62}, {48, 21}, {40, 25}, {0, 1000}, {101, 10}};
  for (auto [fps, ms] : rychlosti) EXPECT_EQ(PeriodaSnimku(fps), ms) << fps << " fps";
}

TEST(Slideshow, StepsSkipSerFilesAndStopOrWrap) {
  struct Pripad {
    std::vector<std::string> radky;
    int c;
    bool vpred, opakuj;
    TKrokPrezentace ocekavany;
  };
  const std::vector<std::string> smiseny = {"a.fits", "b.ser", "c.ser", "d.fits"};
  const std::vector<std::string> serPotom = {"a.fits", "b.ser", "c.SER"};
  const Pripad pripady[] = {
      {smiseny, 0, true, false, {false, 3}},               // over the SER files
      {smiseny, 3, false, false, {false, 0}},              // and back
      {serPotom, 0, true, false, {false, 2}},              // only SER files later: the last line
      {serPotom, 2, true, false, {true, -1}},              // then the end: stop
      {serPotom, 2, true, true, {false, 0}},               // or wrap
      {{"a.ser", "b.fits"}, 1, true, true, {false, 0}},    // a wrap loads line 0 whatever its kind
      {{"a.ser", "b.fits"}, 1, false, false, {false, 0}},  // backward: all earlier are SER: line 0
      {{"a.fits", "b.fits"}, 0, false, true, {false, 1}},  // backward wrap: the last line
      {{"a.fits", "b.fits"}, 0, false, false, {true, -1}},
      {{"a.fits"}, 0, true, true, {false, 0}},  // one line with repeat: itself again
      {{}, 0, true, true, {true, -1}},
      {{"a.fits", "b.fits"}, 7, true, false, {true, -1}},  // current line gone: at the end
  };
  for (const Pripad& p : pripady) {
    const auto jeSer = [&](int r) { return JeToSer(p.radky.at(static_cast<size_t>(r))); };
    const TKrokPrezentace k = KrokPrezentace(p.c, static_cast<int>(p.radky.size()), p.vpred, p.opakuj, jeSer);
    EXPECT_EQ(k.Zastavit, p.ocekavany.Zastavit) << "line " << p.c << " of " << p.radky.size();
    EXPECT_EQ(k.Radek, p.ocekavany.Radek) << "line " << p.c << " of " << p.radky.size();
  }
}

TEST(Slideshow, StartAndBackToStart) {
  struct Pripad {
    int c, n;
    bool vpred;
    int start, zacatek;
  };
  const Pripad pripady[] = {
      {4, 5, true, 0, 0},                        // forward on the last line jumps to line 0 first
      {0, 5, false, 4, 4},                       // backward on line 0 jumps to the last line first
      {2, 5, true, -1, 0},                       // from the middle: no jump
      {2, 5, false, -1, 4}, {0, 1, true, 0, 0},  // one line is both ends
      {-1, 3, true, 0, 0},                       // nothing current yet
      {0, 0, true, -1, -1},                      // empty list: nothing happens
  };
  for (const Pripad& p : pripady) {
    EXPECT_EQ(StartPrezentace(p.c, p.n, p.vpred), p.start) << p.c << "/" << p.n << " " << p.vpred;
    EXPECT_EQ(ZacatekPrezentace(p.n, p.vpred), p.zacatek) << p.n << " " << p.vpred;
  }
}

// Plays to the end, stepping exactly when each frame is due; the frames shown, in order.
std::vector<uint64_t> Prehraj(TPrehravacSer& p, TCas ted) {
  std::vector<uint64_t> v;
  for (int i = 0; i < 100000 && p.Hraje(); ++i) {
    ted = p.Termin();
    const TKrok k = p.Krok(ted);
    if (k.Co == TKrok::Druh::Zobrazit) v.push_back(k.Snimek);
  }
  return v;
}

std::vector<uint64_t> Rada(uint64_t od, uint64_t po) {
  std::vector<uint64_t> v;
  for (uint64_t i = od; od <= po ? i <= po : i >= po; od <= po ? ++i : --i) v.push_back(i);
  return v;
}

TEST(SerPlayer, StartFramesAndEnds) {
  struct Pripad {
    const char* popis;
    bool vpred;
    uint64_t aktualni, pocet, citelnych;
    uint64_t hned;  // frame shown at the start, 0 = none
    std::vector<uint64_t> potom;
  };
  const Pripad pripady[] = {
      {"forward from the last frame starts at 1", true, 100, 100, 100, 1, Rada(2, 100)},
      {"backward from frame 1 starts at the last", false, 1, 100, 100, 100, Rada(99, 1)},
      {"forward from the middle", true, 98, 100, 100, 0, {99, 100}},
      {"backward from the middle", false, 3, 100, 100, 0, {2, 1}},
      {"the header claims more frames than the file holds", true, 3, 10, 6, 0, {4, 5, 6}},
      {"forward from past the readable frames", true, 9, 10, 6, 1, Rada(2, 6)},
      {"backward from past the readable frames", false, 10, 10, 6, 6, Rada(5, 1)},
      {"two frames", true, 2, 2, 2, 1, {2}},
  };
  for (const Pripad& p : pripady) {
    TPrehravacSer h;
    EXPECT_EQ(h.Spust(p.vpred, p.aktualni, p.pocet, p.citelnych, 40ms, T0), p.hned) << p.popis;
    EXPECT_EQ(h.Stav(), p.vpred ? TStavPrehravace::Vpred : TStavPrehravace::Vzad) << p.popis;
    EXPECT_EQ(Prehraj(h, T0), p.potom) << p.popis;
    EXPECT_FALSE(h.Hraje()) << p.popis;
    EXPECT_EQ(h.Aktualni(), p.potom.back()) << p.popis;
  }
  // Nothing to play: a one-frame file (or one readable frame) stops at once.
  for (auto [pocet, citelnych] : {std::pair{1, 1}, {5, 1}, {5, 0}}) {
    TPrehravacSer h;
    EXPECT_EQ(h.Spust(true, 1, pocet, citelnych, 40ms, T0), 0u);
    EXPECT_FALSE(h.Hraje());
    EXPECT_EQ(h.Krok(T0 + 1s).Co, TKrok::Druh::Nic);
  }
}

TEST(SerPlayer, FramesAreDueOnTheRunsGridWhateverTheLatency) {
  TPrehravacSer h;
  h.Spust(true, 1, 1000, 1000, 40ms, T0);
  EXPECT_EQ(h.Termin(), T0 + 40ms);
  // Early: wait, rounded up to whole milliseconds.
  TKrok k = h.Krok(T0 + 39ms + 100us);
  EXPECT_EQ(k.Co, TKrok::Druh::Cekat);
  EXPECT_EQ(k.Termin, T0 + 40ms);
  EXPECT_EQ(h.ZbyvaMs(T0 + 39ms + 100us), 1);
  EXPECT_EQ(h.ZbyvaMs(T0 + 41ms), 0);
  // The timer fires up to 3 ms late, a step takes up to 30 ms: frame i stays due at T0 + i x 40.
  const int zpozdeni[] = {0, 3, 1, 2, 30, 0, 3};
  for (int i = 1; i <= 7; ++i) {
    k = h.Krok(T0 + i * 40ms + std::chrono::milliseconds(zpozdeni[i - 1]));
    ASSERT_EQ(k.Co, TKrok::Druh::Zobrazit) << i;
    EXPECT_EQ(k.Snimek, uint64_t(i) + 1);
    EXPECT_EQ(k.Termin, T0 + (i + 1) * 40ms) << i;
  }
  // A step late by more than a period (a slow read, a modal dialog) re-anchors the run there:
  // the next frame follows a period later, with no burst of missed frames.
  const TCas pozde = T0 + 8 * 40ms + 250ms;
  k = h.Krok(pozde);
  ASSERT_EQ(k.Co, TKrok::Druh::Zobrazit);
  EXPECT_EQ(k.Snimek, 9u);
  EXPECT_EQ(k.Termin, pozde + 40ms);
  EXPECT_EQ(h.Krok(pozde + 20ms).Co, TKrok::Druh::Cekat);
  // A new rate applies at once, measured from the last step.
  h.NastavPeriodu(std::chrono::milliseconds(PeriodaSnimku(80)));
  EXPECT_EQ(h.Termin(), pozde + 12ms);
  k = h.Krok(pozde + 12ms);
  EXPECT_EQ(k.Snimek, 10u);
  EXPECT_EQ(k.Termin, pozde + 24ms);
  // Stopped: nothing more.
  h.Zastav();
  EXPECT_EQ(h.Krok(pozde + 1s).Co, TKrok::Druh::Nic);
  EXPECT_EQ(h.Aktualni(), 10u);
}

TEST(SerPlayer, ZeroPeriodShowsAFrameAtEveryStep) {
  TPrehravacSer h;
  EXPECT_EQ(h.Spust(false, 1, 3, 3, 0ms, T0), 3u);
  EXPECT_EQ(h.Krok(T0).Snimek, 2u);
  EXPECT_EQ(h.Krok(T0).Snimek, 1u);
  EXPECT_EQ(h.Krok(T0).Co, TKrok::Druh::Konec);
}

}  // namespace

/*
 * Checks the routines that move the pair of limit sliders between the 8, 16 and 32-bit data
 * classes: how positions and maxima are carried or reset under each policy, how start-up and menu
 * limits are bounded, how the two sliders are kept apart, which step sizes and keys each class
 * allows, and that a real ValueSlider pair set from a state ends exactly at it. States are
 * compared as whole TStavLimitu records in the order upper maximum, upper position, lower maximum,
 * lower position, and every expected state keeps the lower maximum one below the upper one.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "ui/panely/ValueSlider.h"
#include "ui/panely/panel_limitu.h"
#include "ui/rizeni/rozsahy_posuvniku.h"

namespace {
using P = TPolitikaLimitu;

// Builds a state whose lower maximum sits one below the upper one, e.g. Stav(65535, 30000, 1000)
// gives {65535, 30000, 65534, 1000}.
TStavLimitu Stav(double horniMax, double horni, double spodni) {
  return {horniMax, horni, horniMax - 1, spodni};
}

// The routine of the class of kind `novy`, given the kind shown before.
TStavLimitu Nacti(const TStavLimitu& s, TReprezentaceDat predchozi, TReprezentaceDat novy, P politika,
                  bool vlastni) {
  // The new kind is passed as its class from TridaTypu, while the previous kind is passed as it
  // is.
  return ZmenTrackbaryNaRozsah(s, TridaTypu(novy), predchozi, politika, vlastni);
}
}  // namespace

TEST(LimitRanges, KeptLimitsTravel16To8To16) {
  TStavLimitu s = Stav(65535, 30000, 1000);
  // Going from 16 to 8 bits divides positions by 255 and truncates: 30000 / 255 = 117.6 gives 117,
  // and 1000 / 255 = 3.9 gives 3.
  s = Nacti(s, rdU16, rdU8, P::Pamatovat, false);
  EXPECT_EQ(s, (TStavLimitu{255, 117, 254, 3}));
  EXPECT_EQ(PopisekLimitu(s.HorniMaximum), "255");
  // Back to 16 bits multiplies by 255, so 117 becomes 29835 and 3 becomes 765; the truncated parts
  // are not recovered.
  s = Nacti(s, rdU8, rdS16, P::Pamatovat, false);
  EXPECT_EQ(s, (TStavLimitu{65535, 29835, 65534, 765}));
  // The automatic policy carries like the keep policy.
  EXPECT_EQ(Nacti(s, rdS16, rdRawRGB8, P::Automaticky, false), (TStavLimitu{255, 117, 254, 3}));
}

// Each case starts with the upper maximum and position equal and the lower position at 0, with
// vlastni set; e.g. 8 to 16 multiplies 200 by 255 to 51000, and 16 to 32 multiplies 1000 by 65535.
TEST(LimitRanges, TypedMaximaAcrossClasses) {
  struct Pripad {
    TReprezentaceDat z, na;
    double maximum, ocekavane;
  };
  const Pripad pripady[] = {
      {rdU16, rdF32, 1000, 1000.0 * 65535},    // 16 -> 32
      {rdU8, rdRGB16, 200, 51000},             // 8 -> 16
      {rdS16, rdRGB8, 60000, 235},             // 16 -> 8
      {rdRGB8, rdS32, 255, 255.0 * 16777215},  // 8 -> 32
      {rdU32, rdS8, 1000000, 255},             // 32 -> 8: / 255 is 3921, held to 255
      {rdF64, rdU16, 65535000, 1000},          // 32 -> 16
      {rdU16, rdU8, 100, 1},                   // truncated to 0: held to 1
      {rdU16, rdU16, 1234, 1234},              // same class: unchanged
  };
  for (const Pripad& p : pripady) {
    const TStavLimitu s = Nacti(Stav(p.maximum, p.maximum, 0), p.z, p.na, P::Pamatovat, true);
    EXPECT_EQ(s.HorniMaximum, p.ocekavane) << p.z << " -> " << p.na;
    EXPECT_EQ(s.SpodniMaximum, p.ocekavane - 1) << p.z << " -> " << p.na;
    EXPECT_LE(s.HorniPozice, s.HorniMaximum);
    EXPECT_GE(s.HorniPozice, 1);
  }
}

// Under Nepamatovat the carried figures are dropped whether vlastni is set or not: the upper
// maximum and position go to the top of the new class, the lower maximum one below it and the
// lower position to 0.
TEST(LimitRanges, ResetPolicyStartsEveryImageAtTheClassEnds) {
  const TStavLimitu typed = Stav(1000, 800, 100);
  EXPECT_EQ(Nacti(typed, rdU16, rdU8, P::Nepamatovat, true), (TStavLimitu{255, 255, 254, 0}));
  EXPECT_EQ(Nacti(typed, rdU16, rdU16, P::Nepamatovat, true), (TStavLimitu{65535, 65535, 65534, 0}));
  EXPECT_EQ(Nacti(typed, rdU16, rdF80, P::Nepamatovat, false),
            (TStavLimitu{4294967295.0, 4294967295.0, 4294967294.0, 0}));
}

TEST(LimitRanges, From32To8PositionsDivideBy16777215AndClamp) {
  TStavLimitu s{4294967295.0, 4294967295.0, 4294967294.0, 4294967294.0};
  s = Nacti(s, rdF32, rdU8, P::Pamatovat, false);
  // 4294967295 / 16777215 = 256.000015 -> 256, held to 255; the lower to 254.
  EXPECT_EQ(s, (TStavLimitu{255, 255, 254, 254}));
  // 33554430 is exactly twice 16777215, so the upper position becomes 2 with nothing cut off.
  s = Nacti(TStavLimitu{4294967295.0, 33554430, 4294967294.0, 16777214}, rdU32, rdU8, P::Pamatovat, false);
  EXPECT_EQ(s.HorniPozice, 2);
  EXPECT_EQ(s.SpodniPozice, 0);  // truncated
  // Both truncated to the same value stay equal until a slider moves.
  s = Nacti(TStavLimitu{65535, 300, 65534, 290}, rdU16, rdU8, P::Pamatovat, false);
  EXPECT_EQ(s.HorniPozice, 1);
  EXPECT_EQ(s.SpodniPozice, 1);
}

// LimitMaximum raises the maximum to the top of the given class and only pulls positions down that
// lie above it: at bh32 both 900 and 950 stay, even with the lower above the upper, while at bh8
// the upper 60000 falls to 255 and the lower 200 is kept.
TEST(LimitRanges, MenuStartUpAndOrder) {
  const TStavLimitu s = Stav(1000, 900, 950);
  EXPECT_EQ(LimitMaximum(s, bh32), (TStavLimitu{4294967295.0, 900, 4294967294.0, 950}));
  EXPECT_EQ(LimitMaximum(Stav(65535, 60000, 200), bh8), (TStavLimitu{255, 255, 254, 200}));
  // A typed maximum of 1000 pulls the upper position to 1000 and the lower 50000 to the new lower
  // maximum 999.
  EXPECT_EQ(LimitZadany(Stav(65535, 60000, 50000), 1000), (TStavLimitu{1000, 1000, 999, 999}));
  EXPECT_EQ(LimitZadany(Stav(255, 10, 5), 4294967295LL), (TStavLimitu{4294967295.0, 10, 4294967294.0, 5}));
  // Start-up: a stored limit1max is held to 1..4294967295 and read only with vlastnilimit.
  EXPECT_EQ(StartovniLimity(false, 1000, 65535, 0), (TStavLimitu{65535, 65535, 65534, 0}));
  EXPECT_EQ(StartovniLimity(true, 1000, 65535, 0), (TStavLimitu{1000, 1000, 999, 0}));
  // A maximum held to 1 leaves a lower maximum of 0, so the stored lower position 9 ends at 0; a
  // negative lower position, as -3 below, also ends at 0.
  EXPECT_EQ(StartovniLimity(true, 0, 5, 9), (TStavLimitu{1, 1, 0, 0}));
  EXPECT_EQ(StartovniLimity(true, -7, 5, 9).HorniMaximum, 1);
  EXPECT_EQ(StartovniLimity(true, 99999999999LL, 99999999999LL, -3),
            (TStavLimitu{4294967295.0, 4294967295.0, 4294967294.0, 0}));
  EXPECT_EQ(PopisekLimitu(4294967295.0), "4294967295");
  // The upper slider moved onto the lower one goes to lower + 1; the lower onto the upper to
  // upper - 1.
  EXPECT_EQ(OpravaHorni(500, 500), 501);
  EXPECT_EQ(OpravaHorni(400, 500), 501);
  EXPECT_FALSE(OpravaHorni(501, 500));
  EXPECT_EQ(OpravaSpodni(500, 500), 499);
  EXPECT_FALSE(OpravaSpodni(500, 499));
}

// The last two arguments only gate the timer: a fourth argument of 100 or a false fifth one keeps
// it off while the image is still rendered.
TEST(LimitRanges, LimitChangeReactions) {
  // An empty file list only updates the label.
  EXPECT_FALSE(ReakceNaLimit(false, false, false, 50, true).Vykreslit);
  EXPECT_FALSE(ReakceNaLimit(false, false, false, 50, true).OznacitVyrez);
  const TReakceNaLimit obraz = ReakceNaLimit(true, false, false, 50, true);
  EXPECT_TRUE(obraz.Vykreslit && obraz.OznacitVyrez && obraz.SpustitCasovac && !obraz.ObnovitNahledy);
  const TReakceNaLimit mrizka = ReakceNaLimit(true, true, true, 50, true);
  EXPECT_TRUE(mrizka.ObnovitNahledy && !mrizka.Vykreslit && !mrizka.SpustitCasovac);
  EXPECT_FALSE(ReakceNaLimit(true, false, false, 100, true).SpustitCasovac);
  EXPECT_FALSE(ReakceNaLimit(true, false, false, 50, false).SpustitCasovac);
}

TEST(LimitRanges, StepSizesFitTheClass) {
  // The chosen item maps to a step for the class: 20 gives 10, 70 gives 1000, and 0 or 15 give 1.
  EXPECT_EQ(KrokZVyberu(20, bh16), 10);
  EXPECT_EQ(KrokZVyberu(0, bh16), 1);
  EXPECT_EQ(KrokZVyberu(15, bh16), 1);
  EXPECT_EQ(KrokZVyberu(70, bh16), 1000);
  EXPECT_EQ(KrokZVyberu(90, bh32), 1000000);
  const std::array<bool, 10> v8 = ViditelneKroky(bh8), v16 = ViditelneKroky(bh16), v32 = ViditelneKroky(bh32);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(v8[i], Kroky[i] <= 50) << i;
    EXPECT_EQ(v16[i], Kroky[i] <= 1000) << i;
    EXPECT_TRUE(v32[i]) << i;
  }
  // A step larger than any the class shows is cut to its largest visible one: 10000 to 1000 at 16
  // bits, 500 to 50 at 8 bits.
  EXPECT_EQ(OmezKrokNaTridu(10000, bh16), 1000);
  EXPECT_EQ(OmezKrokNaTridu(500, bh8), 50);
  EXPECT_EQ(OmezKrokNaTridu(10, bh8), 10);
  EXPECT_EQ(OmezKrokNaTridu(1000000, bh32), 1000000);
  // PageUp and Right step up, PageDown and Left step down; any other key, Up included, gives 0.
  EXPECT_EQ(SmerKlavesyLimitu(Qt::Key_PageUp), 1);
  EXPECT_EQ(SmerKlavesyLimitu(Qt::Key_Right), 1);
  EXPECT_EQ(SmerKlavesyLimitu(Qt::Key_PageDown), -1);
  EXPECT_EQ(SmerKlavesyLimitu(Qt::Key_Left), -1);
  EXPECT_EQ(SmerKlavesyLimitu(Qt::Key_Up), 0);
  EXPECT_EQ(SmerKlavesyLimitu(Qt::Key_A), 0);
}

// The maximum field stays at least a tenth above the minimum and at most 100, and the minimum at
// least a tenth below the maximum and no less than 0, so 5 against 0.1 gives 0.
TEST(LimitRanges, PercentageFieldsStayATenthApart) {
  EXPECT_DOUBLE_EQ(ZkontrolujMaximum(60, 50), 60.1);
  EXPECT_DOUBLE_EQ(ZkontrolujMaximum(60, 70), 70);
  EXPECT_DOUBLE_EQ(ZkontrolujMinimum(60, 50), 49.9);
  EXPECT_DOUBLE_EQ(ZkontrolujMinimum(1, 99), 1);
  EXPECT_DOUBLE_EQ(ZkontrolujMinimum(5, 0.1), 0);
  EXPECT_DOUBLE_EQ(ZkontrolujMaximum(99.9, 99.9), 100);
}

TEST(LimitRanges, SettingTheSlidersPutsMaximaBeforePositions) {
  ValueSlider horni, spodni;
  // The upper slider of the pair starts at 1, so its position can never fall to 0.
  horni.NastavMinimum(1);
  NastavPosuvniky(horni, spodni, Stav(65535, 30000, 1000));
  EXPECT_EQ(StavPosuvniku(horni, spodni), Stav(65535, 30000, 1000));
  const TStavLimitu velky{4294967295.0, 4294967295.0, 4294967294.0, 0};
  NastavPosuvniky(horni, spodni, velky);
  EXPECT_EQ(StavPosuvniku(horni, spodni), velky);
  // Back down: the maxima first, so the sliders end exactly at the new state.
  NastavPosuvniky(horni, spodni, TStavLimitu{255, 117, 254, 3});
  EXPECT_EQ(StavPosuvniku(horni, spodni), (TStavLimitu{255, 117, 254, 3}));
}

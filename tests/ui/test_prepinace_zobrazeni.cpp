#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ui/rizeni/prepinace_zobrazeni.h"

namespace {
using K = TKrokPrepinace;
using V = std::vector<K>;

bool Obsahuje(const V& v, K k) { return std::find(v.begin(), v.end(), k) != v.end(); }
}  // namespace

TEST(DisplaySwitches, GammaRebuildsTheTableAlwaysAndRendersOnlyWhatIsShown) {
  TStavZobrazeni s;
  // No image: the switch and the table only.
  EXPECT_EQ(KrokyPrepinace(TPrepinac::GammaKorekce, s), (V{K::NastavKorekci, K::PrestavLut}));
  // Value changed with the switch off: only the table, even with an image and a run going.
  s.ObrazZobrazen = true;
  s.VytvarimNahledy = true;
  EXPECT_EQ(KrokyPrepinace(TPrepinac::GammaHodnota, s), (V{K::PrestavLut}));
  // Switch on with the image shown: stop the run before the table, render, re-arm the timer.
  s.GammaZapnuta = true;
  s.Skalovani = true;
  s.InterpolaceAutomaticky = true;
  EXPECT_EQ(KrokyPrepinace(TPrepinac::GammaKorekce, s),
            (V{K::ZastavNahledy, K::NastavKorekci, K::PrestavLut, K::ZastavCasovac, K::OznacVyrez,
               K::Vykresli, K::ZnovuSpustCasovac}));
  // Value changed with the switch on and the grid shown: stop, table, new run, repaint; no timer.
  s.ZobrazNahledy = true;
  EXPECT_EQ(KrokyPrepinace(TPrepinac::GammaHodnota, s),
            (V{K::ZastavNahledy, K::PrestavLut, K::VytvorNahledy, K::OznacVyrez, K::ZneplatniVystup}));
  // A run stopped with the grid shown and no image is started again.
  s.ObrazZobrazen = false;
  EXPECT_EQ(KrokyPrepinace(TPrepinac::GammaHodnota, s),
            (V{K::ZastavNahledy, K::PrestavLut, K::VytvorNahledy}));
  EXPECT_EQ(KrokyPrepinace(TPrepinac::GammaKorekce, s),
            (V{K::ZastavNahledy, K::NastavKorekci, K::PrestavLut, K::VytvorNahledy}));
}

TEST(DisplaySwitches, OtherSwitchesTouchOnlyTheirOwnStateWithoutAnImage) {
  const TStavZobrazeni bez;
  for (TPrepinac p : {TPrepinac::Inverze, TPrepinac::InverzeMenu, TPrepinac::Superpixel,
                      TPrepinac::SuperpixelMenu, TPrepinac::Bayer}) {
    const V k = KrokyPrepinace(p, bez);
    EXPECT_FALSE(Obsahuje(k, K::Vykresli)) << static_cast<int>(p);
    EXPECT_FALSE(Obsahuje(k, K::VytvorNahledy)) << static_cast<int>(p);
    EXPECT_FALSE(Obsahuje(k, K::ZneplatniVystup)) << static_cast<int>(p);
  }
  // The twins stay in step even then.
  EXPECT_EQ(KrokyPrepinace(TPrepinac::Inverze, bez), (V{K::SladDvojce}));
  EXPECT_EQ(KrokyPrepinace(TPrepinac::InverzeMenu, bez), (V{K::PrepniPolozku, K::SladDvojce}));
}

TEST(DisplaySwitches, EachSwitchRendersOrRepaintsWhatItAffects) {
  TStavZobrazeni s;
  s.ObrazZobrazen = true;
  s.ZobrazNahledy = true;  // inversion renders the image even over the grid: thumbnails are never inverted
  EXPECT_EQ(KrokyPrepinace(TPrepinac::Inverze, s),
            (V{K::ZastavCasovac, K::SladDvojce, K::OznacVyrez, K::Vykresli}));
  EXPECT_EQ(KrokyPrepinace(TPrepinac::InverzeMenu, s), (V{K::PrepniPolozku, K::SladDvojce, K::Vykresli}));
  s.Lupa = true;
  EXPECT_EQ(KrokyPrepinace(TPrepinac::Superpixel, s),
            (V{K::ZastavCasovac, K::Vykresli, K::VelikostPohledu, K::SladDvojce, K::PrepocitejLupu,
               K::OznacVyrez, K::ZneplatniVystup}));
  EXPECT_EQ(KrokyPrepinace(TPrepinac::Bayer, s), (V{K::ZaskrtniPolozku, K::Vykresli, K::ZneplatniVystup}));
  // "Skip pixels" with the grid shown repaints the grid, not the image view; nothing renders.
  EXPECT_EQ(KrokyPrepinace(TPrepinac::MetodaPrekresleni, s),
            (V{K::ZaskrtniPolozku, K::OznacVyrez, K::ZneplatniPanelNahledu}));
  s.ZobrazNahledy = false;
  EXPECT_EQ(KrokyPrepinace(TPrepinac::MetodaPrekresleni, s),
            (V{K::ZaskrtniPolozku, K::OznacVyrez, K::ZneplatniVystup}));
}

TEST(DisplaySwitches, GammaTable) {
  EXPECT_EQ(GammaKorekceZHodnoty(2.0), 0.5f);
  TSdilenyStav stav;
  PrestavGammaLut(stav, 2.2);
  EXPECT_EQ(stav.Gamma_Korekce, static_cast<float>(1.0 / 2.2));
  EXPECT_EQ(stav.GammaLut[0], 0);
  EXPECT_EQ(stav.GammaLut[65535], 65535);
  EXPECT_NEAR(stav.GammaLut[32768], 47800, 100);
}

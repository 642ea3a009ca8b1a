// The median panel on frames an independent writer made: the figures it caches and shows are
// numpy's, whatever the storage, and a frame changed on disk since it was shown is not measured.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/noc_astropy.h"
#include "ui/okna/hlavni.h"
#include "ui/okno_fixture.h"
#include "ui/panely/panel_medianu.h"

namespace {

class TStatistikaPanelu : public TOknoTest {
 protected:
  void SetUp() override {
    TOknoTest::SetUp();
    std::string chyba;
    std::vector<TOcekavanaStatistika> o;
    ASSERT_TRUE(NapisNocAstropy(Slozka(), o, chyba)) << chyba;
    for (const auto& x : o) ocekavane_[x.Jmeno] = x;
  }
  // Shows `jmeno` and presses the panel's button as the user does.
  const TStrukturaSouboru& Spocitej(const std::string& jmeno) {
    Otevri(jmeno);
    Dokonci();
    H().Informace->pnl_median->tl_median->click();
    Dokonci();
    return *V().Seznam().ZaznamNa(V().Seznam().IndexAktualnihoSouboru);
  }
  std::map<std::string, TOcekavanaStatistika> ocekavane_;
};

}  // namespace

TEST_F(TStatistikaPanelu, ShowsNumpysFiguresForEveryStorage) {
  for (const char* jmeno :
       {"noc_u16_3.fits", "noc_s16z100_0.fits", "noc_h16_5.fits", "noc_s32_2.fits", "noc_f32_3.fits",
        "noc_f64_4.fits", "jemny_f32.fits", "hlidky_prazdne.fits", "hlidky_nan.fits", "hlidky_inf.fits",
        "hlidky_velke.fits", "rgb_h16.fits", "rgb_f32.fits", "nuly_f32.fits"}) {
    SCOPED_TRACE(jmeno);
    const TOcekavanaStatistika& o = ocekavane_.at(jmeno);
    const TStrukturaSouboru& z = Spocitej(jmeno);
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(z.MedianZnam[c], c < o.Kanalu) << c;
      if (c >= o.Kanalu) continue;
      EXPECT_EQ(z.Minimum[c], o.Hodnoty[c][0]) << c;
      EXPECT_EQ(z.Median[c], o.Hodnoty[c][1]) << c;
      EXPECT_EQ(z.Maximum[c], o.Hodnoty[c][2]) << c;
    }
    EXPECT_EQ(H().Informace->pnl_median->lbl_meR->text(), TPanelMedianu::TextHodnoty(o.Hodnoty[0][1]));
  }
  EXPECT_EQ(H().Informace->pnl_median->lbl_meR->text(), "0");
  EXPECT_EQ(H().Informace->pnl_median->lbl_miR->text(), "0");
}

// A float frame's figures come from the file itself: replaced on disk after it was shown, it is
// not measured (the button stays), rather than measured on other data.
TEST_F(TStatistikaPanelu, AFloatFrameReplacedSinceItWasShownIsNotMeasured) {
  Otevri("jemny_f32.fits");
  Dokonci();
  std::filesystem::copy_file(Slozka() + "hlidky_prazdne.fits", Slozka() + "x.fits");
  std::filesystem::rename(Slozka() + "x.fits", Slozka() + "jemny_f32.fits");
  H().Informace->pnl_median->tl_median->click();
  Dokonci();
  EXPECT_FALSE(V().Seznam().ZaznamNa(V().Seznam().IndexAktualnihoSouboru)->MedianZnam[0]);
  EXPECT_FALSE(H().Informace->pnl_median->tl_median->isHidden());
}

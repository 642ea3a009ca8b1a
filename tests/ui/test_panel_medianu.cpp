#include "ui/panely/panel_medianu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "okno_fixture.h"
#include "support/fits_writer.h"
#include "ui/okna/hlavni.h"
#include "ui/panely/panel_informaci.h"

namespace {

// The record is not copyable (its ready flag is atomic): one kept per test, rewritten.
TStrukturaSouboru& Zaznam(std::array<bool, 3> znam, std::array<double, 3> mn, std::array<double, 3> mx,
                          std::array<double, 3> me) {
  static TStrukturaSouboru z;
  z.MedianZnam = znam;
  z.Minimum = mn;
  z.Maximum = mx;
  z.Median = me;
  return z;
}

}  // namespace

TEST(PanelMedianu, ValueText) {
  struct Pripad {
    double v;
    const char* text;
  };
  const Pripad pripady[] = {
      {1234.0, "1234"},  {1234.56, "1234.6"}, {300.5, "300.5"}, {-20, "-20"}, {-0.5, "-0.5"}, {0, "0"},
      {4294967295.0, "4294967295"}, {1e20, "100000000000000000000.0"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"}, {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const Pripad& p : pripady) EXPECT_EQ(TPanelMedianu::TextHodnoty(p.v), p.text) << p.v;
}

TEST(PanelMedianu, LayoutFollowsWhatIsKnown) {
  TProhlizec prohlizec;
  TPanelMedianu p(prohlizec);
  EXPECT_TRUE(p.isHidden());
  for (const double dpi : {1.0, 1.5}) {
    SCOPED_TRACE(dpi);
    // Not known: the button alone.
    p.ZobrazPanelMedianu(TStrukturaSouboru{}, dpi);
    EXPECT_FALSE(p.isHidden());
    EXPECT_FALSE(p.tl_median->isHidden());
    EXPECT_TRUE(p.lbl_Min->isHidden());
    EXPECT_EQ(p.height(), std::lround(45 * dpi));
    EXPECT_GE(p.tl_median->y(), 0);  // the whole button inside the panel
    EXPECT_LE(p.tl_median->geometry().bottom(), p.height() - 1);

    // Mono: one row without the row heading.
    p.ZobrazPanelMedianu(Zaznam({true, false, false}, {12, 0, 0}, {4095, 0, 0}, {300.5, 0, 0}), dpi);
    EXPECT_TRUE(p.tl_median->isHidden());
    EXPECT_EQ(p.lbl_miR->text(), "12");
    EXPECT_EQ(p.lbl_maR->text(), "4095");
    EXPECT_EQ(p.lbl_meR->text(), "300.5");
    EXPECT_FALSE(p.lbl_meR->isHidden());
    EXPECT_TRUE(p.lbl_R->isHidden());
    EXPECT_TRUE(p.lbl_miG->isHidden());
    EXPECT_EQ(p.height(), dpi == 1.0 ? 52 : 78);
    // The columns do not overlap.
    EXPECT_GE(p.lbl_Max->x(), p.lbl_Min->x() + std::max(p.lbl_Min->width(), p.lbl_miR->width()));
    EXPECT_EQ(p.lbl_maR->x(), p.lbl_Max->x());
    EXPECT_EQ(p.lbl_meR->x(), p.lbl_Median->x());

    // Colour: each row holds its own channel.
    p.ZobrazPanelMedianu(Zaznam({true, true, true}, {1, 2, 3}, {100, 200, 300}, {10, 20.25, -30}), dpi);
    for (QLabel* l : {p.lbl_R, p.lbl_G, p.lbl_B, p.lbl_miG, p.lbl_meB}) EXPECT_FALSE(l->isHidden());
    EXPECT_EQ(p.lbl_miG->text(), "2");
    EXPECT_EQ(p.lbl_maG->text(), "200");
    EXPECT_EQ(p.lbl_meG->text(), "20.3");
    EXPECT_EQ(p.lbl_meB->text(), "-30");
    EXPECT_EQ(p.height(), std::lround(82 * dpi));
  }
  // A failed load hides the panel and empties the minimum labels.
  p.Skryj();
  EXPECT_TRUE(p.isHidden());
  EXPECT_EQ(p.lbl_miR->text(), "");
  EXPECT_EQ(p.lbl_meR->text(), "10");
}

// After a language switch the headings of the shown values are laid out for their new texts:
// none is cut, and each column starts after the widest label of the one before it.
using TPanelMedianuOkna = TOknoTest;
TEST_F(TPanelMedianuOkna, ALanguageSwitchLaysTheColumnsOutForTheNewHeadings) {
  ASSERT_TRUE(TFitsPisar::Obraz(8, 4, 3).Data(std::vector<uint8_t>(12, 7)).Zapis(Slozka() + "a.fits"));
  H().mi_JazykAnglicky->trigger();
  Otevri("a.fits");
  Dokonci();
  TPanelMedianu& p = *H().Informace->pnl_median;
  p.tl_median->click();
  Dokonci();
  ASSERT_TRUE(p.tl_median->isHidden());
  for (QAction* jazyk : {H().mi_JazykCesky, H().mi_JazykAnglicky, H().mi_JazykCesky}) {
    jazyk->trigger();
    SCOPED_TRACE(p.lbl_Min->text().toStdString());
    for (const QLabel* l : {p.lbl_Min, p.lbl_Max, p.lbl_Median, p.lbl_miR, p.lbl_maR, p.lbl_meR})
      EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString() << " cut";
    EXPECT_GE(p.lbl_Max->x(), p.lbl_Min->x() + std::max(p.lbl_Min->width(), p.lbl_miR->width()));
    EXPECT_GE(p.lbl_Median->x(), p.lbl_Max->x() + std::max(p.lbl_Max->width(), p.lbl_maR->width()));
    EXPECT_EQ(p.lbl_maR->x(), p.lbl_Max->x());
    EXPECT_EQ(p.lbl_meR->x(), p.lbl_Median->x());
  }
}

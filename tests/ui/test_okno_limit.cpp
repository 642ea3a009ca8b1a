/*
 * Tests the histogram limit dialog in two ways. The first is the free function VyhodnotLimit,
 * which turns the typed text and a bit-depth class into accept, stay or cancel and writes the
 * parsed value into its out argument. The second is the dialog itself, shown modally through
 * Zobraz with actions queued into its loop. Zobraz returns the accepted limit, or 0 when the entry
 * is blank, the box is closed or Escape is pressed. The last accepted class and limit remain in
 * the dialog's BitovaHloubka and Limit fields.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "common/jazyk.h"
#include "ui/okna/jazyk_qt.h"
#include "ui/okna/okno_limit.h"

TEST(LimitDialog, EntryDecidesAcceptStayOrCancelByClass) {
  using V = TVysledekLimitu;
  struct Pripad {
    TBitovaHloubka trida;
    const char* text;
    V vysledek;
    // The value expected in the out argument; 0 where the text does not convert as a whole or, as
    // in the twenty-digit case, overflows 64 bits.
    int64_t limit;
  };
  const Pripad pripady[] = {
      {bh8, "255", V::Prijmout, 255},
      {bh8, "1", V::Prijmout, 1},
      {bh8, "256", V::Zustat, 256},
      {bh8, "0", V::Zustat, 0},
      {bh8, "", V::Zrusit, 0},
      {bh8, "   ", V::Zrusit, 0},
      {bh8, "12a", V::Zustat, 0},
      {bh8, " 12", V::Zustat, 0},  // converted as typed
      {bh8, "-5", V::Zustat, -5},
      {bh8, "+7", V::Prijmout, 7},
      {bh16, "65535", V::Prijmout, 65535},
      {bh16, "65536", V::Zustat, 65536},
      {bh32, "4294967295", V::Prijmout, 4294967295LL},
      {bh32, "4294967296", V::Zustat, 4294967296LL},
      {bh32, "99999999999999999999", V::Zustat, 0},  // beyond 64 bits
  };
  for (const Pripad& p : pripady) {
    // Starting at 12345 makes a case that writes nothing fail the comparison; cancelled cases are
    // not checked, so cancel may leave it as it was.
    int64_t limit = 12345;
    EXPECT_EQ(VyhodnotLimit(p.text, p.trida, limit), p.vysledek) << p.trida << " '" << p.text << "'";
    if (p.vysledek != V::Zrusit) {
      EXPECT_EQ(limit, p.limit) << p.trida << " '" << p.text << "'";
    }
  }
  EXPECT_EQ(TextRozsahuLimitu(bh8), "(1..255)");
  EXPECT_EQ(TextRozsahuLimitu(bh16), "(1..65535)");
  EXPECT_EQ(TextRozsahuLimitu(bh32), "(1..4294967295)");
}

namespace {
// Runs Zobraz and acts on the open dialog from inside its modal loop.
template <class F>
int64_t ZobrazA(Tfrm_limit& d, TBitovaHloubka trida, F&& akce) {
  // Capturing by reference holds because Zobraz blocks in its modal loop until the dialog closes,
  // and the queued action runs inside that loop.
  QTimer::singleShot(0, &d, [&] { akce(d); });
  return d.Zobraz(trida, QPoint(40, 30));
}
}  // namespace

TEST(LimitDialog, TakesItsTextsFromTheLanguageSwitch) {
  Tfrm_limit d;
  TJazykQt j;
  j.PridejOkno(&d);
  for (TJazyk jazyk : {jzAnglictina, jzCestina}) {
    KonfJazyk = jazyk;
    NastavJazykHl(jazyk, j);
    const QString text = QString::fromUtf8(jazyk == jzCestina ? "Limit histogramu" : "Histogram limit");
    EXPECT_EQ(d.windowTitle(), text);
    EXPECT_EQ(d.Label1->text(), text + ":");
    // A dialog created after the switch starts with the current texts.
    Tfrm_limit dalsi;
    EXPECT_EQ(dalsi.windowTitle(), text);
  }
}

TEST(LimitDialog, ReturnsTheLimitOnOkAndZeroOtherwise) {
  Tfrm_limit d;
  EXPECT_EQ(ZobrazA(d, bh32,
                    [](Tfrm_limit& x) {
                      EXPECT_EQ(x.Label2->text(), "(1..4294967295)");
                      x.ZadanyLimit->setText("4294967295");
                      x.tl_OK->click();
                    }),
            4294967295LL);
  // The entry stays for the next showing; Enter in the entry clicks OK.
  EXPECT_EQ(ZobrazA(d, bh32,
                    [](Tfrm_limit& x) {
                      // The same dialog object is reused, so the entry still holds the value typed
                      // for the previous showing.
                      EXPECT_EQ(x.ZadanyLimit->text(), "4294967295");
                      QTest::keyClick(x.ZadanyLimit, Qt::Key_Return);
                    }),
            4294967295LL);
  // Out of range for the class: the dialog stays open, then Escape cancels.
  bool zustalo = false;
  // The leftover entry 4294967295 exceeds bh8's 255, so OK is refused; visibility is read before
  // Escape cancels with 0.
  EXPECT_EQ(ZobrazA(d, bh8,
                    [&](Tfrm_limit& x) {
                      x.tl_OK->click();
                      zustalo = x.isVisible();
                      QTest::keyClick(&x, Qt::Key_Escape);
                    }),
            0);
  EXPECT_TRUE(zustalo);
  // A blank entry cancels; so does the close box.
  EXPECT_EQ(ZobrazA(d, bh16,
                    [](Tfrm_limit& x) {
                      x.ZadanyLimit->setText("  ");
                      x.tl_OK->click();
                    }),
            0);
  EXPECT_EQ(ZobrazA(d, bh16,
                    [](Tfrm_limit& x) {
                      x.ZadanyLimit->setText("100");
                      x.close();
                    }),
            0);
  EXPECT_EQ(ZobrazA(d, bh8,
                    [](Tfrm_limit& x) {
                      x.ZadanyLimit->setText("200");
                      x.tl_OK->click();
                    }),
            200);
  EXPECT_EQ(d.BitovaHloubka, bh8);
  EXPECT_EQ(d.Limit, 200);
}

TEST(LimitDialog, MinimisingSetsItBackToNormal) {
  Tfrm_limit d;
  d.show();
  d.setWindowState(Qt::WindowMinimized);
  // The minimised state is already gone when read right after setting it, with no event loop run
  // in between.
  EXPECT_EQ(d.windowState(), Qt::WindowNoState);
}

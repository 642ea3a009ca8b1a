/*
 * Checks ValueSlider and its ValueSliderModel, which hold double positions up to the 32-bit top.
 * The model clamps the position into minimum..maximum, keeps the minimum not above the maximum and
 * reports a change only when the position really moves; the widget emits ZmenaPozice once per such
 * change with the new value readable, repaints only when the handle moves, passes keys through the
 * KlavesaDolu hook before stepping, and on a mouse press emits Stisknut before jumping to the
 * pressed point.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "ui/panely/ValueSlider.h"
#include "ui/panely/filtr_udalosti.h"

TEST(ValueSlider, ModelClampsAndReportsOnlyRealChanges) {
  ValueSliderModel m;
  struct Krok {
    enum { Min, Max, Poz } co;
    double hodnota;
    bool zmena;
    double pozice;
  };
  // Starts at 0 in 0..100.
  const Krok kroky[] = {
      {Krok::Poz, 50, true, 50},
      {Krok::Poz, 50, false, 50},             // same value: no change
      {Krok::Poz, 500, true, 100},            // clamped to the maximum
      {Krok::Poz, 1000, false, 100},          // clamped to the same value: no change
      {Krok::Max, 4294967295.0, false, 100},  // a larger maximum leaves the position
      {Krok::Poz, 4294967295.0, true, 4294967295.0},
      {Krok::Max, 4294967294.0, true, 4294967294.0},  // a maximum below pulls it down
      {Krok::Max, 255, true, 255},
      {Krok::Min, 300, true, 300},  // a minimum above pushes it up (maximum follows)
      {Krok::Max, 10, false, 300},  // a maximum below the minimum is raised to it
      {Krok::Poz, std::nan(""), false, 300},
      {Krok::Min, 0, false, 300},
      {Krok::Poz, -5, true, 0},
  };
  for (const Krok& k : kroky) {
    // Each setter returns whether the position moved, not whether the limit changed.
    const bool zmena = k.co == Krok::Min   ? m.NastavMinimum(k.hodnota)
                       : k.co == Krok::Max ? m.NastavMaximum(k.hodnota)
                                           : m.NastavPozici(k.hodnota);
    EXPECT_EQ(zmena, k.zmena) << k.co << " " << k.hodnota;
    EXPECT_EQ(m.Pozice(), k.pozice) << k.co << " " << k.hodnota;
    EXPECT_LE(m.Minimum(), m.Maximum());
  }
  EXPECT_EQ(m.Maximum(), 300);
  // A step of 0 is raised to 1, so key steps always move.
  m.NastavKrok(0);
  EXPECT_EQ(m.Krok(), 1);
  m.NastavKrok(1000);
  EXPECT_EQ(m.Krok(), 1000);
}

TEST(ValueSlider, WidgetEmitsTheChangeOnceAndOnlyOnChange) {
  ValueSlider s;
  s.NastavMaximum(65535);
  QSignalSpy zmeny(&s, &ValueSlider::ZmenaPozice);
  s.NastavPozici(1000);
  s.NastavPozici(1000);
  EXPECT_EQ(zmeny.count(), 1);
  // A new maximum that clamps the position emits the change as a position move would.
  s.NastavMaximum(255);  // pulls the position down: one change
  EXPECT_EQ(s.Pozice(), 255);
  EXPECT_EQ(zmeny.count(), 2);
  // Raising the maximum leaves the position at 255, so no change is emitted.
  s.NastavMaximum(4294967295.0);
  EXPECT_EQ(zmeny.count(), 2);
  // A handler sees the new value when the change arrives.
  double videno = -1;
  QObject::connect(&s, &ValueSlider::ZmenaPozice, [&] { videno = s.Pozice(); });
  s.NastavPozici(4294967295.0);
  EXPECT_EQ(videno, 4294967295.0);
}

TEST(ValueSlider, RepaintsOnlyWhenTheRangeOrThePositionMoves) {
  ValueSlider s;
  s.resize(200, 24);
  s.NastavMaximum(65535);
  s.NastavPozici(1000);
  s.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
  int malovano = 0;
  // Counts Paint events and lets each one through by returning false.
  TFiltrUdalosti pocitadlo(nullptr, [&](QObject*, QEvent* e) {
    malovano += e->type() == QEvent::Paint;
    return false;
  });
  s.installEventFilter(&pocitadlo);
  const auto Namalovano = [&](auto zmena) {
    malovano = 0;
    zmena();
    QCoreApplication::processEvents();
    return malovano;
  };
  // Setting the values already held must not schedule a repaint.
  EXPECT_EQ(Namalovano([&] { s.NastavMaximum(65535), s.NastavPozici(1000), s.NastavMinimum(0); }), 0);
  EXPECT_EQ(Namalovano([&] { s.NastavPozici(2000); }), 1);
  EXPECT_EQ(Namalovano([&] { s.NastavMaximum(4000); }), 1);  // the handle moves along the track
  EXPECT_EQ(Namalovano([&] { s.NastavMinimum(10); }), 1);
}

TEST(ValueSlider, KeysGoToTheHookFirstAndStepByThePageSize) {
  ValueSlider s;
  s.NastavMaximum(1000);
  s.NastavPozici(500);
  s.NastavKrok(50);
  s.show();
  // Right adds the step of 50 and PageDown takes it off again, so the page size equals the step;
  // End goes to the maximum.
  QTest::keyClick(&s, Qt::Key_Right);
  EXPECT_EQ(s.Pozice(), 550);
  QTest::keyClick(&s, Qt::Key_PageDown);
  EXPECT_EQ(s.Pozice(), 500);
  QTest::keyClick(&s, Qt::Key_End);
  EXPECT_EQ(s.Pozice(), 1000);
  // A hook that drops every key keeps the slider still.
  int videnych = 0;
  QObject::connect(&s, &ValueSlider::KlavesaDolu, [&](int* klic, Qt::KeyboardModifiers) {
    ++videnych;
    *klic = 0;
  });
  QTest::keyClick(&s, Qt::Key_Home);
  QTest::keyClick(&s, Qt::Key_Left);
  EXPECT_EQ(s.Pozice(), 1000);
  EXPECT_EQ(videnych, 2);
}

TEST(ValueSlider, MousePressAnnouncesItselfBeforeTheSliderMoves) {
  ValueSlider s;
  s.resize(200, 22);
  s.NastavMaximum(100);
  s.show();
  double poziceVeStisku = -1;
  bool tazeniVeZmene = false;
  QObject::connect(&s, &ValueSlider::Stisknut, [&](Qt::MouseButton) { poziceVeStisku = s.Pozice(); });
  QObject::connect(&s, &ValueSlider::ZmenaPozice, [&] { tazeniVeZmene = s.Tazeni(); });
  QSignalSpy uvolneni(&s, &ValueSlider::Uvolnen);
  // The press at x = 190 of 200 reports position 0 to Stisknut, then jumps above 80 as a whole
  // number, with Tazeni already set when ZmenaPozice arrives.
  QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(190, 11));
  EXPECT_EQ(poziceVeStisku, 0);
  EXPECT_GT(s.Pozice(), 80);  // jumped near the right end
  EXPECT_TRUE(tazeniVeZmene);
  EXPECT_EQ(s.Pozice(), std::round(s.Pozice()));
  QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(190, 11));
  EXPECT_FALSE(s.Tazeni());
  EXPECT_EQ(uvolneni.count(), 1);
  // A drag to the far left reaches the minimum.
  QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(100, 11));
  // A move far left of the widget clamps to the minimum 0 rather than going negative.
  QMouseEvent tah(QEvent::MouseMove, QPointF(-50, 11), QPointF(-50, 11), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&s, &tah);
  EXPECT_EQ(s.Pozice(), 0);
  QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(-50, 11));
}

TEST(ValueSlider, PaintsTheHandleWhereThePositionIs) {
  ValueSlider s;
  s.resize(200, 22);
  s.NastavMaximum(4294967295.0);
  // With the maximum at 4294967295, the handle is drawn differently at 0 and at the top, and back
  // at 0 the picture matches the first one.
  const QImage vlevo = s.grab().toImage();
  s.NastavPozici(4294967295.0);
  const QImage vpravo = s.grab().toImage();
  s.NastavPozici(0);
  EXPECT_FALSE(vlevo.isNull());
  EXPECT_NE(vlevo, vpravo);
  EXPECT_EQ(s.grab().toImage(), vlevo);
}

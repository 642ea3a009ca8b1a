#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include "common/UkazatelPrubehu.h"
#include "common/okno_dialog.h"

namespace {
// Runs Zobraz and acts on the open box from inside its modal loop.
template <class F>
int32_t ZobrazA(Tfrm_dialog& d, TTlacitka sada, F&& akce) {
  QTimer::singleShot(0, &d, [&] { akce(d); });
  return d.Zobraz("Text", "Titulek", sada);
}
}  // namespace

TEST(MessageBox, ReturnsTheResultOfTheButtonPressed) {
  Tfrm_dialog d;
  EXPECT_EQ(ZobrazA(d, 1, [](Tfrm_dialog& x) { x.tl_ANO->click(); }), 6);
  EXPECT_EQ(ZobrazA(d, 1, [](Tfrm_dialog& x) { x.tl_NE->click(); }), 7);
  EXPECT_EQ(ZobrazA(d, 1, [](Tfrm_dialog& x) { x.tl_ZRUSIT->click(); }), 2);
  EXPECT_EQ(ZobrazA(d, 0, [](Tfrm_dialog& x) { x.tl_OK->click(); }), 1);
  EXPECT_EQ(ZobrazA(d, 1, [](Tfrm_dialog& x) { QTest::keyClick(&x, Qt::Key_Escape); }), 2);
  EXPECT_EQ(ZobrazA(d, 0, [](Tfrm_dialog& x) { x.close(); }), 2);
}

// A message that looks like markup is shown as it is written, its line breaks kept.
TEST(MessageBox, ShowsEveryTextAsPlainText) {
  Tfrm_dialog d;
  QImage obraz;
  QTimer::singleShot(0, &d, [&] {
    obraz = d.Label1->grab().toImage();
    d.tl_OK->click();
  });
  const std::string text = "<b>a.fits</b>\nsecond line";
  d.Zobraz(text, "T", 0);
  EXPECT_EQ(d.Label1->text().toStdString(), text);
  EXPECT_EQ(d.Label1->textFormat(), Qt::PlainText);
  // Two lines of text are painted: dark pixels in two bands apart.
  int radkuSTextem = 0;
  bool predtim = false;
  for (int y = 0; y < obraz.height(); ++y) {
    bool tmavy = false;
    for (int x = 0; x < obraz.width(); ++x) tmavy |= qGray(obraz.pixel(x, y)) < 100;
    if (tmavy && !predtim) ++radkuSTextem;
    predtim = tmavy;
  }
  EXPECT_EQ(radkuSTextem, 2);
}

TEST(MessageBox, ShowsOneButtonGroupAndWrapsLongText) {
  Tfrm_dialog d;
  const std::string dlouhy(400, 'x');
  bool videno = false;
  QTimer::singleShot(0, &d, [&] {
    EXPECT_FALSE(d.tl_OK->isHidden());
    EXPECT_TRUE(d.tl_ANO->isHidden() && d.tl_NE->isHidden() && d.tl_ZRUSIT->isHidden());
    EXPECT_EQ(d.Label1->text().size(), 400);
    EXPECT_TRUE(d.Label1->wordWrap());
    EXPECT_EQ(d.windowTitle(), "T");
    videno = true;
    d.tl_OK->click();
  });
  d.Zobraz(dlouhy, "T", 0);
  EXPECT_TRUE(videno);
  QTimer::singleShot(0, &d, [&] {
    EXPECT_TRUE(d.tl_OK->isHidden());
    EXPECT_FALSE(d.tl_ANO->isHidden() || d.tl_NE->isHidden() || d.tl_ZRUSIT->isHidden());
    d.tl_NE->click();
  });
  EXPECT_EQ(d.Zobraz("?", "T", 1), 7);
}

TEST(ProgressBar, ClampsAndRepaintsOnlyWhenTheFilledWidthChanges) {
  struct Pripad {
    int sirka;
    uint64_t prekresleni;  // repaints over positions 0..100
  };
  for (const Pripad& p : {Pripad{300, 100}, Pripad{50, 50}}) {
    TUkazatelPrubehu b;
    b.resize(p.sirka, 5);
    b.NastavMaximum(100);
    const uint64_t pred = b.PocetZneplatneni();
    for (int i = 0; i <= 100; ++i) b.FAktualizujPozici(i);
    EXPECT_EQ(b.PocetZneplatneni() - pred, p.prekresleni) << p.sirka;
    EXPECT_EQ(b.SirkaPruhu, p.sirka);
  }
  TUkazatelPrubehu b;
  b.resize(200, 5);
  b.NastavMaximum(100);
  b.FAktualizujPozici(250);
  EXPECT_EQ(b.Pozice, 100);
  EXPECT_EQ(b.SirkaPruhu, 200);
  b.FAktualizujPozici(-5);
  EXPECT_EQ(b.Pozice, 0);
  EXPECT_EQ(b.SirkaPruhu, 0);
  // The same position after a resize does nothing.
  b.FAktualizujPozici(50);
  b.resize(400, 5);
  const uint64_t pred = b.PocetZneplatneni();
  b.FAktualizujPozici(50);
  EXPECT_EQ(b.SirkaPruhu, 100);
  EXPECT_EQ(b.PocetZneplatneni(), pred);
  // A non-positive maximum draws empty.
  b.NastavMaximum(0);
  EXPECT_EQ(b.SirkaPruhu, 0);
}

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "ui/panely/panel_histogramu.h"

namespace {
// The brightest green and the brightest red or blue inside a rectangle.
struct TBarvy {
  int zelena = 0, jina = 0;
};
TBarvy Nejsvetlejsi(const QImage& obraz, const QRect& r) {
  TBarvy b;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = obraz.pixelColor(x, y);
      b.zelena = std::max(b.zelena, c.green());
      b.jina = std::max({b.jina, c.red(), c.blue()});
    }
  return b;
}
}  // namespace

TEST(HistogramPanel, StretchesTheBitmapAndColoursTheCaptionOfTheShownHistogram) {
  TBitmapa32 bmp;
  bmp.Nastav(255, 100);
  for (int y = 50; y < 100; ++y)
    for (int x = 9; x <= 12; ++x) bmp.Radek(y)[x] = 0xFFFF0000u;  // a red bar in columns 9..12
  const QString upraveny = QString::fromUtf8("Upravený"), puvodni = QString::fromUtf8("Původní");
  const QSize velikost(510, 200);
  for (bool zobrazenUpraveny : {true, false}) {
    QImage obraz(velikost, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    NakresliPanelHistogramu(p, velikost, bmp, zobrazenUpraveny, upraveny, puvodni);
    const QFontMetrics fm = p.fontMetrics();
    p.end();
    // The bitmap covers the panel: black, with the bar at twice its place and height.
    EXPECT_EQ(obraz.pixelColor(300, 150), QColor(Qt::black));
    EXPECT_GT(obraz.pixelColor(22, 180).red(), 240);
    EXPECT_LT(obraz.pixelColor(22, 60).red(), 50);
    const int wU = fm.horizontalAdvance(upraveny);
    const QRect boxU(velikost.width() - 15 - wU, 5, wU, fm.height());
    const int xP = velikost.width() - 15 - fm.horizontalAdvance(puvodni + upraveny + "W");
    const QRect boxP(xP, 5, fm.horizontalAdvance(puvodni), fm.height());
    ASSERT_LT(boxP.right(), boxU.left());
    const TBarvy u = Nejsvetlejsi(obraz, boxU), o = Nejsvetlejsi(obraz, boxP);
    EXPECT_LT(u.jina, 30);
    EXPECT_LT(o.jina, 30);
    // Lime for the histogram shown, green (128) for the other.
    EXPECT_GT((zobrazenUpraveny ? u : o).zelena, 200) << zobrazenUpraveny;
    EXPECT_LE((zobrazenUpraveny ? o : u).zelena, 128) << zobrazenUpraveny;
    EXPECT_GT((zobrazenUpraveny ? o : u).zelena, 60) << zobrazenUpraveny;
  }
}

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "common/UkazatelPrubehu.h"
#include "common/jazyk.h"
#include "common/okno_dialog.h"
#include "formats/zapis_hlavicky.h"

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
  EXPECT_EQ(d.Label1->toPlainText().toStdString(), text);
  EXPECT_FALSE(d.Label1->acceptRichText());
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
    EXPECT_EQ(d.Label1->toPlainText().size(), 400);
    EXPECT_EQ(d.Label1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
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

namespace {
// What the open box shows of a text.
struct TVidet {
  QSize okno;
  QRect text;            // the text area in the box
  int radku = 0;         // lines the text is laid out in
  bool cely = false;     // every line whole in sight, without scrolling
  bool posouva = false;  // a scroll bar brings the lines out of sight
  QRect tlacitka;        // the visible buttons
};

TVidet Zobrazeno(Tfrm_dialog& d, const std::string& text, TTlacitka sada) {
  TVidet v;
  QTimer::singleShot(0, &d, [&] {
    const QTextEdit* t = d.Label1;
    const QTextDocument* doc = t->document();
    v.okno = d.size();
    v.text = t->geometry();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) v.radku += b.layout()->lineCount();
    v.cely = doc->size().height() <= t->viewport()->height() && doc->idealWidth() <= t->viewport()->width() &&
             t->verticalScrollBar()->maximum() == 0;
    v.posouva = t->verticalScrollBar()->isVisible() && t->verticalScrollBar()->maximum() > 0;
    for (const QPushButton* b : {d.tl_ANO, d.tl_NE, d.tl_ZRUSIT, d.tl_OK})
      if (b->isVisible()) v.tlacitka |= b->geometry();
    d.done(1);
  });
  d.Zobraz(text, "T", sada);
  return v;
}
}  // namespace

// The box grows with its text, from the designed size up to the screen's available area, so that
// every report and reason can be read whole; long words and paths wrap, and beyond the screen
// the text scrolls. One box shows every text in turn, as in the viewer.
TEST(MessageBox, GrowsWithItsTextSoThatEveryLineCanBeRead) {
  KonfJazyk = jzAnglictina;
  TVysledekUkladani zmeneny;
  zmeneny.Zapsane = {"M31.fits", "a.b.fits", "e1.fits"};
  zmeneny.Preskocene.push_back({"e2.fits", {TDuvodUkladani::ZmenenNaDisku, {}}});
  TVysledekUkladani kopie;
  kopie.Preskocene.push_back({"a.fits", {TDuvodUkladani::CilExistuje, {}}});
  kopie.Preskocene.push_back({"b.fits", {TDuvodUkladani::CilJeVSeznamu, {}}});
  TVysledekUkladani plny;
  plny.Zapsane = {"a.fits"};
  plny.ChybnySoubor = "b.fits";
  plny.Chyba = {TDuvodUkladani::ChybaZapisu,
                "/tmp/" + std::string(120, 'n') + "/.b.fits.tmp: cannot write: No space left on device"};
  std::string dlouhy;
  for (int i = 0; i < 3000; ++i) dlouhy += "line " + std::to_string(i) + "\n";
  std::string cesta;
  for (int i = 0; i < 30; ++i) cesta += "/folder" + std::to_string(i);

  struct Pripad {
    const char* nazev;
    std::string text;
    const char* obsahuje;  // a part of the text that must be there
    bool vejdeSe;          // whole on the screen
  };
  const Pripad pripady[] = {
      {"short", "Short.", "Short.", true},
      {"file changed on disk", PopisUkladani(zmeneny), "e2.fits: the file changed on disk since it was read",
       true},
      {"two refused copies", PopisUkladani(kopie), "b.fits: the copy would replace another file of the list",
       true},
      {"full disk", PopisUkladani(plny), "No space left on device", true},
      {"one long word", std::string(400, 'x'), "xxxx", true},
      {"long path", "Cannot write to file " + cesta + "/nastaveni.ini", "nastaveni.ini", true},
      {"more lines than the screen holds", dlouhy, "line 2999", false},
  };
  const QRect plocha = QGuiApplication::primaryScreen()->availableGeometry();
  Tfrm_dialog d;
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    EXPECT_NE(p.text.find(p.obsahuje), std::string::npos) << p.text;
    for (TTlacitka sada : {0, 1}) {
      const TVidet v = Zobrazeno(d, p.text, sada);
      EXPECT_GE(v.okno.width(), 389);
      EXPECT_GE(v.okno.height(), 124);
      EXPECT_LE(v.okno.width(), plocha.width());
      EXPECT_LE(v.okno.height(), plocha.height());
      EXPECT_TRUE(QRect(QPoint(0, 0), v.okno).contains(v.text));
      EXPECT_TRUE(QRect(QPoint(0, 0), v.okno).contains(v.tlacitka));
      EXPECT_GT(v.tlacitka.top(), v.text.bottom()) << "the buttons below the text";
      EXPECT_EQ(v.cely, p.vejdeSe);
      if (!p.vejdeSe) {
        EXPECT_TRUE(v.posouva);
        EXPECT_EQ(v.okno.height(), plocha.height()) << "as tall as the screen, no taller";
      }
    }
  }
  // Lines that fit the box just so stay whole after a short question in the same box.
  {
    const QFontMetrics fm(d.Label1->font());
    std::string radek = "e2.fits:";
    while (fm.horizontalAdvance(QString::fromStdString(radek + " x")) < 285) radek += " x";
    const std::string text = "Saved:\na.fits\nb.fits\nc.fits\n\nNot saved:\n" + radek;
    Zobrazeno(d, "Save changes?", 1);
    const TVidet v = Zobrazeno(d, text, 0);
    EXPECT_TRUE(v.cely) << radek;
    EXPECT_EQ(v.radku, 7);
  }
  // A short text keeps the designed box; a long word or path is wrapped within the box.
  EXPECT_EQ(Zobrazeno(d, "Short.", 0).okno, QSize(389, 124));
  EXPECT_GT(Zobrazeno(d, std::string(400, 'x'), 0).radku, 1);
  EXPECT_GT(Zobrazeno(d, pripady[5].text, 0).radku, 1);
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

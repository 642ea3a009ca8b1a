// The file list's order and reload, and the main view: fitting, zoom, the 1:1 window, the
// scaled cut-out and its smooth rebuild, panning and the navigation box.
#include <unistd.h>

#include <QApplication>
#include <QPainter>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "okno_fixture.h"
#include "render/vlakna_prekreslovani_preskakovanim.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"
#include "ui/rizeni/obraz_bitmapy.h"
#include "render/geometrie_pohledu.h"
#include "support/fits_writer.h"
#include "support/ser_raw_pomoc.h"
#include "support/ser_writer.h"
#include "ui/panely/filtr_udalosti.h"

namespace {

class TPohledTest : public TOknoTest {
 protected:
  void SetUp() override {
    TOknoTest::SetUp();
    H().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&H()));
  }
  // An 8-bit FITS whose pixel (x, y) holds (x * 7 + y * 13) mod 256.
  void Obraz8(const std::string& jmeno, uint32_t w, uint32_t h) {
    std::vector<uint8_t> v(static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x)
        v[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(x * 7 + y * 13);
    ASSERT_TRUE(TFitsPisar::Obraz(8, w, h).Data(v).Zapis(Slozka() + jmeno));
  }
  QScrollBar* Vodorovny() { return H().Pohled->horizontalScrollBar(); }
  QScrollBar* Svisly() { return H().Pohled->verticalScrollBar(); }
  QSize Klient() { return H().Pohled->viewport()->size(); }
  // Mouse events as the toolkit delivers them to a widget.
  static void Mys(QWidget* w, QEvent::Type typ, QPoint bod, Qt::MouseButtons drzene = Qt::LeftButton) {
    QMouseEvent e(typ, QPointF(bod), QPointF(w->mapToGlobal(bod)),
                  typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, drzene, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  void Kolecko(int delta, Qt::KeyboardModifiers mod) {
    QWidget* v = H().Pohled->viewport();
    QWheelEvent e(QPointF(10, 10), QPointF(v->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, delta),
                  Qt::NoButton, mod, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v, &e);
  }
  // A paint of the view (as an expose does) and the picture it painted.
  QImage Namaluj() { return H().Pohled->pbVystup->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  std::string Vybrany() {
    const int r = V().Seznam().AktualniRadek();
    return r < 0 ? std::string() : V().Seznam().Jmeno(r);
  }
};

TEST_F(TPohledTest, FittedSmallerImageIsPaintedOneToOne) {
  Obraz8("male.fits", 160, 120);
  H().Pohled->cbSkalovani->setChecked(true);
  Otevri("male.fits");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  EXPECT_EQ(H().Pohled->pbVystup->size(), QSize(160, 120));
  EXPECT_EQ(V().Pohled().PriblizeniProcenta, 100);
  EXPECT_EQ(H().Pohled->tl_Priblizeni->text(), "100 %");
  EXPECT_TRUE(H().Pohled->mi_Skalovani->isChecked());
  EXPECT_TRUE(H().Informace->pbNavigace->isHidden());
  const QImage obr = Namaluj();
  ASSERT_EQ(obr.size(), QSize(160, 120));
  const TBitmapa32& b = V().Vykresleni().Vystupy().VystupniBitmapa;
  int ruzne = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) ruzne += (obr.pixel(x, y) & 0xFFFFFF) != (b.Radek(y)[x] & 0xFFFFFF);
  EXPECT_EQ(ruzne, 0);
  EXPECT_NE(b.Radek(0)[1], b.Radek(0)[2]);  // the pattern is not flat
}

TEST_F(TPohledTest, FullSizeShowsTheVisibleWindowAndADragPans) {
  Obraz8("velky.fits", 2400, 1800);
  Zapis("vadny.fits", std::string(2880, 'x'));
  Otevri("velky.fits");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  ASSERT_EQ(V().Pohled().PriblizeniProcenta, 100);
  EXPECT_EQ(H().Pohled->pbVystup->size(), QSize(2400, 1800));
  EXPECT_FALSE(H().Informace->pbNavigace->isHidden());
  Vodorovny()->setValue(300);
  Svisly()->setValue(200);
  const QImage obr = Namaluj();
  const TBitmapa32& b = V().Vykresleni().Vystupy().VystupniBitmapa;
  EXPECT_EQ(V().Pohled().BitmapaVyrezu.Sirka, std::min(Klient().width(), 2400));
  EXPECT_EQ(V().Pohled().BitmapaVyrezu.Vyska, std::min(Klient().height(), 1800));
  for (QPoint p :
       {QPoint(300, 200), QPoint(345, 267), QPoint(300 + Klient().width() - 1, 200 + Klient().height() - 1)})
    EXPECT_EQ(obr.pixel(p) & 0xFFFFFF, b.Radek(p.y())[p.x()] & 0xFFFFFF) << p.x() << "," << p.y();
  EXPECT_EQ(obr.pixel(100, 100) & 0xFFFFFF, 0u);  // outside the window nothing is copied

  // A drag of the pointer by (-40, -25) on the screen moves the view by (40, 25).
  QWidget* v = H().Pohled->viewport();
  auto VBoxu = [&](QPoint naObrazovce) { return H().Pohled->pbVystup->mapFrom(v, naObrazovce); };
  Mys(H().Pohled->pbVystup, QEvent::MouseButtonPress, VBoxu({200, 150}));
  for (int krok = 1; krok <= 5; ++krok)
    Mys(H().Pohled->pbVystup, QEvent::MouseMove, VBoxu({200 - 8 * krok, 150 - 5 * krok}));
  Mys(H().Pohled->pbVystup, QEvent::MouseButtonRelease, VBoxu({160, 125}), Qt::NoButton);
  EXPECT_EQ(Vodorovny()->value(), 340);
  EXPECT_EQ(Svisly()->value(), 225);
  EXPECT_EQ(H().Pohled->UlozenaPozicePosuvniku, QPoint(340, 225));
  // Past the edge the scroll box clamps.
  Mys(H().Pohled->pbVystup, QEvent::MouseButtonPress, VBoxu({10, 10}));
  Mys(H().Pohled->pbVystup, QEvent::MouseMove, VBoxu({3000, 3000}));
  Mys(H().Pohled->pbVystup, QEvent::MouseButtonRelease, VBoxu({3000, 3000}), Qt::NoButton);
  EXPECT_EQ(Vodorovny()->value(), 0);
  EXPECT_EQ(Svisly()->value(), 0);
  // At 100 % a click requests no smooth rebuild.
  EXPECT_FALSE(H().Pohled->InterpolovatNyni);

  // A failed load in the scrolled view: the red text stands in the visible part of the box.
  Vodorovny()->setValue(1000);
  VyberRadek(0);
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 1);
  const QImage chyba = Namaluj();
  const QRect viditelne = H().Pohled->pbVystup->visibleRegion().boundingRect();
  ASSERT_FALSE(viditelne.isEmpty());
  int cervenych = 0;
  for (int y = viditelne.top(); y <= viditelne.bottom(); y += 2)
    for (int x = viditelne.left(); x <= viditelne.right(); x += 2)
      cervenych += (chyba.pixel(x, y) & 0xFFFFFF) == 0xFF0000u;
  EXPECT_GT(cervenych, 0);
}

TEST_F(TPohledTest, ZoomMenuWheelAndTheScaledCutOut) {
  Obraz8("a.fits", 640, 480);
  Obraz8("b.fits", 50, 40);
  Otevri("a.fits");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  H().Pohled->NastavPriblizeni(10);  // raised: 48, 72 and 96 pixels are not enough
  EXPECT_EQ(V().Pohled().PriblizeniProcenta, 25);
  EXPECT_EQ(H().Pohled->tl_Priblizeni->text(), "25 %");
  EXPECT_FALSE(H().Pohled->cbSkalovani->isChecked());
  EXPECT_EQ(H().Pohled->pbVystup->size(), QSize(160, 120));

  Kolecko(120, Qt::NoModifier);  // without Ctrl the zoom stays
  EXPECT_EQ(V().Pohled().PriblizeniProcenta, 25);
  Kolecko(120, Qt::ControlModifier);
  EXPECT_EQ(V().Pohled().PriblizeniProcenta, 30);
  EXPECT_EQ(H().Pohled->pbVystup->size(), QSize(192, 144));
  EXPECT_EQ(H().Pohled->tl_Priblizeni->text(), "30 %");
  Kolecko(-120, Qt::ControlModifier);
  Kolecko(-120, Qt::ControlModifier);  // 20 would show 96 pixels: the step is taken back
  EXPECT_EQ(V().Pohled().PriblizeniProcenta, 25);
  Kolecko(120, Qt::ControlModifier);

  // Scale 0.3 with "Average pixels": factor 3, then stretched to 192 x 144.
  H().Prepinace->Metody[2]->trigger();
  Namaluj();
  EXPECT_EQ(H().Pohled->PosledniCestaVyrezu, TCestaVyrezu::Prumerovani);
  EXPECT_EQ(H().Pohled->PosledniFaktorVyrezu, 3);
  EXPECT_EQ(V().Pohled().BitmapaVyrezu.Sirka, 192);
  EXPECT_EQ(V().Pohled().BitmapaVyrezu.Vyska, 144);
  EXPECT_FALSE(H().Pohled->VyrezZastaral());
  // A click asks for the smooth picture, made once by the next paint.
  H().Pohled->mi_IntKlik->trigger();
  Mys(H().Pohled->pbVystup, QEvent::MouseButtonPress, {20, 20});
  Mys(H().Pohled->pbVystup, QEvent::MouseButtonRelease, {20, 20}, Qt::NoButton);
  EXPECT_TRUE(H().Pohled->InterpolovatNyni);
  Namaluj();
  EXPECT_EQ(H().Pohled->PosledniCestaVyrezu, TCestaVyrezu::Lanczos);
  EXPECT_TRUE(H().Pohled->Interpolovano());
  EXPECT_FALSE(H().Pohled->InterpolovatNyni);
  EXPECT_EQ(V().Pohled().BitmapaVyrezu.Sirka, 192);
  // "System native": the pools are never used; the delay timer rebuilds smoothly again.
  H().Prepinace->Metody[0]->trigger();
  H().Pohled->cbSkalovaniChange();
  Namaluj();
  EXPECT_EQ(H().Pohled->PosledniCestaVyrezu, TCestaVyrezu::Roztazeni);
  H().Pohled->CasovacInterpolaceTimer();
  Namaluj();
  EXPECT_EQ(H().Pohled->PosledniCestaVyrezu, TCestaVyrezu::Lanczos);

  // A zoom above 100 % magnifies: a 50 x 40 image at 255 % fills 127 x 102.
  VyberRadek(1);
  ASSERT_EQ(V().Seznam().IndexAktualnihoSouboru, 1);
  EXPECT_EQ(V().Pohled().PriblizeniProcenta, 255);
  EXPECT_EQ(H().Pohled->pbVystup->size(), QSize(127, 102));
  Namaluj();
  EXPECT_EQ(V().Pohled().BitmapaVyrezu.Sirka, 127);
  EXPECT_EQ(V().Pohled().BitmapaVyrezu.Vyska, 101);  // trunc(40 x 127 / 50)
}

// While the shown image is being loaded, rendered, turned, stretched or measured the view paints
// nothing, so a paint that arrives then starts no rebuild of its picture on the pools; once
// the work is over the next paint does what was asked.
TEST_F(TPohledTest, NothingIsPaintedWhileTheShownImageIsInUse) {
  Obraz8("a.fits", 640, 480);
  Otevri("a.fits");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  H().Pohled->NastavPriblizeni(25);
  H().Prepinace->Metody[2]->trigger();
  Namaluj();
  ASSERT_EQ(H().Pohled->PosledniCestaVyrezu, TCestaVyrezu::Prumerovani);
  H().Pohled->CasovacInterpolaceTimer();  // the next paint resamples smoothly; the view is invalid
  ASSERT_TRUE(H().Pohled->InterpolovatNyni);
  int namalovano = 0;
  QObject::connect(H().Pohled, &TPohled::Namalovano, [&] { ++namalovano; });
  for (TPrace prace :
       {TPrace::Nacitani, TPrace::Vykreslovani, TPrace::Otaceni, TPrace::Roztazeni, TPrace::Median}) {
    SCOPED_TRACE(static_cast<int>(prace));
    const TStavPrace::TDrzeni drzeni = V().Zacni(prace);
    Namaluj();                            // an expose
    QCoreApplication::processEvents();    // and the paint the view asked for
    EXPECT_EQ(namalovano, 0);
    EXPECT_TRUE(H().Pohled->InterpolovatNyni);
    EXPECT_EQ(H().Pohled->PosledniCestaVyrezu, TCestaVyrezu::Prumerovani);
  }
  // The paints held back are made up for once the work is over.
  Dokonci();
  EXPECT_EQ(namalovano, 1);
  EXPECT_EQ(H().Pohled->PosledniCestaVyrezu, TCestaVyrezu::Lanczos);
  EXPECT_FALSE(H().Pohled->InterpolovatNyni);
}

// What the view paints, for mono, colour and Bayer images, turned or not, fitted by each redraw
// method and at 1:1: the shown bitmap reduced and stretched by the toolkit on one thread, on
// black, as the view painted it before its stretch ran on the pools.
TEST_F(TPohledTest, ThePaintedPictureIsTheShownBitmapScaledByTheToolkit) {
  const uint32_t w = 2001, h = 1203;
  Obraz8("mono.fits", w, h);
  {
    std::vector<uint8_t> v(size_t(w) * h * 3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 31 + i / w * 7);
    ASSERT_TRUE(TFitsPisar::Obraz(8, w, h, 3).Data(v).Zapis(Slozka() + "rgb.fits"));
    std::vector<int16_t> b(size_t(w) * h);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<int16_t>((i * 977 + i / w * 131) % 60000 - 30000);
    ASSERT_TRUE(TFitsPisar::Obraz(16, w, h).Cislo("BZERO", 32768).Data(b).Zapis(Slozka() + "bayer.fits"));
  }
  // The picture painted before: the cut-out built on the calling thread by the toolkit.
  auto Ocekavany = [&]() {
    const TPohled& w = *H().Pohled;
    const TStavPohledu& v = V().Pohled();
    const TBitmapa32& zdroj = V().Vykresleni().ZdrojPohledu();
    TBitmapa32 vyrez;
    vyrez.Nastav(v.BitmapaVyrezu.Sirka, v.BitmapaVyrezu.Vyska);
    const TPravouhelnik o = v.OblastVyrezu;
    if (v.PriblizeniProcenta == 100) {
      for (int32_t y = 0; y < o.h; ++y)
        std::memcpy(vyrez.Radek(y), zdroj.Radek(o.y + y) + o.x, size_t(o.w) * 4);
    } else {
      EXPECT_EQ(o, v.CelyObraz) << o.w << "x" << o.h << " of " << v.CelyObraz.w << "x" << v.CelyObraz.h;
      TBitmapa32 mensi;
      const uint8_t f = w.PosledniFaktorVyrezu;
      mensi.Nastav(zdroj.Sirka / f, zdroj.Vyska / f);
      TFondVlaken jeden(1);
      if (w.PosledniCestaVyrezu == TCestaVyrezu::Prumerovani)
        PrumerujNaVlakne(mensi, zdroj, f);
      else if (w.PosledniCestaVyrezu == TCestaVyrezu::Preskakovani)
        PrepocitejObrazPreskakovanim(jeden, mensi, zdroj, f);
      else
        mensi = zdroj;
      RoztahniCast(mensi, QRectF(0, 0, mensi.Sirka, mensi.Vyska), vyrez, false);
    }
    QImage obr(w.pbVystup->size(), QImage::Format_RGB32);
    obr.fill(Qt::black);
    QPainter p(&obr);
    p.drawImage(QPoint(o.x, o.y), JakoObraz(std::as_const(vyrez)));
    return obr;
  };
  // The pixels in sight that differ from the picture painted before, and the first of them.
  auto Rozdil = [&]() {
    const QImage a = Namaluj(), b = Ocekavany();
    if (a.size() != b.size()) return std::string("size differs");
    const TPravouhelnik r = H().Pohled->Viditelne();
    int ruzne = 0;
    QPoint prvni;
    for (int y = r.y; y < std::min(a.height(), r.y + r.h); ++y)
      for (int x = r.x; x < std::min(a.width(), r.x + r.w); ++x)
        if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) && !ruzne++) prvni = QPoint(x, y);
    return ruzne ? std::to_string(ruzne) + " from " + std::to_string(prvni.x()) + "," + std::to_string(prvni.y())
                 : std::string();
  };
  for (const char* soubor : {"mono.fits", "rgb.fits", "bayer.fits"}) {
    Otevri(soubor);
    ASSERT_EQ(Snimek().SouborNelzeNacist(), 0) << soubor;
    H().Prepinace->Vzory[std::string(soubor) == "bayer.fits" ? 1 : 0]->trigger();
    for (bool otocit : {false, true}) {
      if (otocit) H().mi_doprava->trigger();
      for (int metoda = 0; metoda < 3; ++metoda) {
        H().Prepinace->Metody[size_t(metoda)]->trigger();
        H().Pohled->cbSkalovani->setChecked(true);
        H().Pohled->cbSkalovaniChange();
        EXPECT_EQ(Rozdil(), "") << soubor << (otocit ? " turned" : "") << ", fitted, method " << metoda;
        EXPECT_NE(V().Pohled().PriblizeniProcenta, 100);
      }
      // The next render makes the averaged view's reduction and cut-out itself; the view paints
      // the same.
      ASSERT_TRUE(V().Vykresleni().Vykresli());
      EXPECT_NE(ZmensenyVystup(V().Vykresleni().Vystupy(), H().Pohled->PosledniFaktorVyrezu), nullptr);
      EXPECT_EQ(Rozdil(), "") << soubor << (otocit ? " turned" : "") << ", fitted, reduced by the render";
      EXPECT_TRUE(H().Pohled->PosledniVyrezZVykresleni) << soubor;
      H().Pohled->NastavPriblizeni(100);
      EXPECT_EQ(Rozdil(), "") << soubor << (otocit ? " turned" : "") << ", 1:1";
    }
    EXPECT_EQ(H().Pohled->PosledniCestaVyrezu, TCestaVyrezu::Prumerovani);
  }
}

TEST_F(TPohledTest, NavigationBoxFollowsAndMovesTheView) {
  Obraz8("velky.fits", 2400, 1600);
  H().Informace->show();
  Otevri("velky.fits");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  QCoreApplication::processEvents();
  ASSERT_FALSE(H().Informace->pbNavigace->isHidden());
  TNavigace* nav = H().Informace->pbNavigace;
  const QSize box = nav->size();
  ASSERT_EQ(box.height(), 200);
  const QImage obr = nav->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const TNavigacniObraz n = NavigacniRozmer(2400, 1600, box.width(), box.height());
  EXPECT_EQ(H().Informace->pbNavigace->NavigacniBitmapa.Sirka, n.Sirka);
  EXPECT_EQ(H().Informace->pbNavigace->NavigacniBitmapa.Vyska, n.Vyska);
  // The red rectangle of the visible area starts at the picture's corner.
  const TPravouhelnik polo = PoziceNavigacnihoObrazu(n.Sirka, n.Vyska, box.width(), box.height());
  EXPECT_EQ(obr.pixel(polo.x + 5, polo.y) & 0xFFFFFF, 0xFF0000u);

  const int maxH = Vodorovny()->maximum(), maxV = Svisly()->maximum();
  ASSERT_GT(maxH, 0);
  // A press left of the picture scrolls fully left; outside, down and right clamps to the end.
  Mys(nav, QEvent::MouseButtonPress, {0, 100});
  Mys(nav, QEvent::MouseButtonRelease, {0, 100}, Qt::NoButton);
  EXPECT_EQ(Vodorovny()->value(), 0);
  Mys(nav, QEvent::MouseButtonPress, {box.width() + 50, 300});
  EXPECT_EQ(Vodorovny()->value(), maxH);
  EXPECT_EQ(Svisly()->value(), maxV);
  // Dragging to the picture's centre centres the view.
  Mys(nav, QEvent::MouseMove, {box.width() / 2, 100});
  Mys(nav, QEvent::MouseButtonRelease, {box.width() / 2, 100}, Qt::NoButton);
  const int stredH = Vodorovny()->value() + Klient().width() / 2;
  const int stredV = Svisly()->value() + Klient().height() / 2;
  EXPECT_NEAR(stredH, 1200, 2 * n.r + 1);
  EXPECT_NEAR(stredV, 800, 2 * n.r + 1);
  // Without the button held, moves do nothing.
  Mys(nav, QEvent::MouseMove, {0, 0}, Qt::NoButton);
  EXPECT_EQ(Vodorovny()->value() + Klient().width() / 2, stredH);
}

TEST_F(TPohledTest, SteppingPaintsEachPictureAndHistogramOnceInAViewThatKeepsItsSize) {
  // The progress strip of a load must not take room from the view: a view that shrank for the
  // load and grew back after it would rebuild its picture three times a step.
  for (const char* j : {"a.fits", "b.fits", "c.fits"}) Obraz8(j, 2001, 1203);
  H().Limity->rbAutomaticky->setChecked(true);
  H().Pohled->cbSkalovani->setChecked(true);
  Otevri("a.fits");
  Dokonci();
  const QSize velikost = H().Pohled->pbVystup->size();
  int prestaveno = 0, zmeny = 0;
  QObject::connect(H().Pohled, &TPohled::Prekresleno, [&] { ++prestaveno; });
  TFiltrUdalosti sledovani(nullptr, [&](QObject*, QEvent* e) {
    zmeny += e->type() == QEvent::Resize;
    return false;
  });
  H().Pohled->pbVystup->installEventFilter(&sledovani);
  // A load too short to report progress does not show the strip at all.
  int ukazan = 0;
  TFiltrUdalosti pruh(nullptr, [&](QObject*, QEvent* e) {
    ukazan += e->type() == QEvent::Show;
    return false;
  });
  H().pnl_ukazatel->installEventFilter(&pruh);
  // The histogram panel shows the last image's histogram until the render draws the new one.
  int histogram = 0;
  TFiltrUdalosti malovani(nullptr, [&](QObject*, QEvent* e) {
    histogram += e->type() == QEvent::Paint;
    return false;
  });
  H().pnl_histogram->installEventFilter(&malovani);
  for (int krok : {1, 2, 0, 1}) {
    prestaveno = histogram = 0;
    VyberRadek(krok);
    Dokonci();
    EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, krok);
    EXPECT_EQ(prestaveno, 1) << "step to " << krok;
    EXPECT_EQ(histogram, 1) << "step to " << krok;
  }
  EXPECT_EQ(ukazan, 0);
  EXPECT_EQ(zmeny, 0);
  EXPECT_EQ(H().Pohled->pbVystup->size(), velikost);
  EXPECT_TRUE(H().pnl_ukazatel->isHidden());

  // A load that reports shows it from its first report, along the bottom of the panels, over
  // the view, which keeps its size; it is hidden when the load ends.
  TPrubehNacitani& nacteni = H().PrubehNacitani;  // what a load is handed
  nacteni.Zacni();
  EXPECT_TRUE(H().pnl_ukazatel->isHidden());
  EXPECT_EQ(H().Prubeh->Pozice, 0);
  nacteni.FAktualizujPozici(40);
  EXPECT_EQ(ukazan, 1);
  EXPECT_EQ(H().Prubeh->Pozice, 40);
  const QWidget* u = H().pnl_ukazatel;
  EXPECT_TRUE(u->isVisible());
  EXPECT_EQ(u->geometry().bottom(), u->parentWidget()->height() - 1);
  EXPECT_EQ(u->width(), u->parentWidget()->width());
  QCoreApplication::processEvents();
  EXPECT_EQ(zmeny, 0);
  nacteni.Skonci();
  EXPECT_TRUE(H().pnl_ukazatel->isHidden());
  // Asking for the bar shows it too.
  nacteni.Zacni();
  nacteni.NastavViditelny(true);
  EXPECT_TRUE(H().pnl_ukazatel->isVisible());
  nacteni.Skonci();
}

TEST_F(TPohledTest, ReloadSortOrderAndListKeys) {
  for (const char* j : {"c.fits", "a.fits", "s.fits", "b.fits"}) Obraz8(j, 120, 110);
  Otevri("b.fits");
  EXPECT_EQ(Vybrany(), "b.fits");
  ASSERT_EQ(V().Seznam().IndexAktualnihoSouboru, 1);

  // A letter the window uses does not move the list's selection; another letter does.
  H().Soubory->SeznamSouboru->setFocus();
  QTest::keyClick(H().Soubory->SeznamSouboru, Qt::Key_S);
  EXPECT_EQ(Vybrany(), "b.fits");
  QTest::keyClick(H().Soubory->SeznamSouboru, Qt::Key_C);
  Dokonci();  // the list box's key handling ends before its load starts
  EXPECT_EQ(Vybrany(), "c.fits");
  EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, 2);  // a keyboard selection loads like a click

  // Descending order keeps the selected file selected and does not load it again (it is gone).
  ASSERT_EQ(::unlink((Slozka() + "c.fits").c_str()), 0);
  H().Soubory->tl_RazeniClick();
  EXPECT_FALSE(V().Volby().Vzestupne);
  ASSERT_EQ(PocetRadku(), 4);
  EXPECT_EQ(QString::fromStdString(V().Seznam().Jmeno(0)), "s.fits");
  EXPECT_EQ(Vybrany(), "c.fits");
  EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, 1);
  EXPECT_EQ(Snimek().SouborNelzeNacist(), 0);

  // Reload after the selected file was deleted: position 0 is selected and loaded.
  H().Soubory->tl_obnovitClick();
  EXPECT_EQ(V().Seznam().SouboryVSeznamu(), 3u);
  EXPECT_EQ(Vybrany(), "s.fits");
  EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, 0);
  EXPECT_EQ(Snimek().SouborNelzeNacist(), 0);
  EXPECT_EQ(Snimek().SirkaObrazu, 120u);

  // The open dialog's pick reads that file's folder and selects it.
  H().Soubory->VyberSoubor = [this] { return QString::fromStdString(Slozka() + "a.fits"); };
  H().Soubory->tl_OtevriClick();
  EXPECT_EQ(Vybrany(), "a.fits");
  H().Soubory->VyberSoubor = [] { return QString(); };  // cancelled: nothing changes
  H().Soubory->tl_OtevriClick();
  EXPECT_EQ(Vybrany(), "a.fits");
}

// Images long on one side and thin on the other: the zoom raised for the short side stops
// where the long side would pass NejdelsiStranaPohledu, and the cut-out holds only the visible
// part and its margin, wherever the view is scrolled to.
TEST_F(TPohledTest, ThinImagesOpenWithABoundedZoomAndCutOut) {
  struct TPripad {
    const char* jmeno;
    uint32_t w, h;
  };
  const TPripad pripady[] = {{"a.fits", 1, 100000}, {"b.fits", 100000, 1}, {"c.fits", 20000, 1},
                             {"d.fits", 60, 3000},  {"e.ser", 1, 65535}};
  for (const TPripad& p : pripady) {
    if (std::string(p.jmeno).ends_with(".ser")) {
      SerHlavicka h;
      h.sirka = int32_t(p.w);
      h.vyska = int32_t(p.h);
      ZapisSouborTestu(Slozka() + p.jmeno, SerSoubor(h, 1));
    } else {
      Obraz8(p.jmeno, p.w, p.h);
    }
  }
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.jmeno);
    H().Pohled->NastavPriblizeni(100);
    Otevri(p.jmeno);
    ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
    const int64_t zoom = V().Pohled().PriblizeniProcenta;
    EXPECT_TRUE(zoom == 100 || int64_t(zoom * 0.01 * std::max(p.w, p.h)) <= NejdelsiStranaPohledu) << zoom;
    const QSize klient = Klient();
    const int okraj = std::max(128, std::max(klient.width(), klient.height()) / 2);
    for (int konec : {0, 1}) {
      if (konec) {
        Vodorovny()->setValue(Vodorovny()->maximum());
        Svisly()->setValue(Svisly()->maximum());
      }
      Namaluj();
      const TBitmapa32& v = V().Pohled().BitmapaVyrezu;
      EXPECT_LE(v.Sirka, klient.width() + 2 * okraj);
      EXPECT_LE(v.Vyska, klient.height() + 2 * okraj);
      const TPravouhelnik viditelne{Vodorovny()->value(), Svisly()->value(), klient.width(), klient.height()};
      const TPravouhelnik o = V().Pohled().OblastVyrezu, c = V().Pohled().CelyObraz;
      EXPECT_TRUE(o.Obsahuje(Prunik(viditelne, c)))
          << konec << " view " << viditelne.x << "," << viditelne.y << " " << viditelne.w << "x" << viditelne.h
          << " cut-out " << o.x << "," << o.y << " " << o.w << "x" << o.h << " of " << c.w << "x" << c.h;
    }
  }
  // The zoomed picture shows the image where it is scrolled to: a 60 x 3000 ramp at 170 %
  // has no black line across the visible part.
  Otevri("d.fits");
  ASSERT_EQ(V().Pohled().PriblizeniProcenta, 170);
  Svisly()->setValue(Svisly()->maximum() / 2);
  const QImage obr = Namaluj();
  const int y = Svisly()->value() + Klient().height() / 2;
  int tmavych = 0;
  for (int x = 0; x < H().Pohled->pbVystup->width(); ++x) tmavych += (obr.pixel(x, y) & 0xFFFFFF) == 0;
  EXPECT_LT(tmavych, H().Pohled->pbVystup->width() / 4);
}

// A failed load after a small fitted image: the view fills its scroll box again, with the
// default cursor, and the failure text stands in its middle, not in the old image's box.
TEST_F(TPohledTest, FailedLoadAfterAGoodOneResetsTheView) {
  Obraz8("male.fits", 160, 120);
  Zapis("vadny.fits", std::string(2880, 'x'));
  H().Pohled->cbSkalovani->setChecked(true);
  Otevri("male.fits");
  ASSERT_EQ(H().Pohled->pbVystup->size(), QSize(160, 120));
  VyberRadek(1);
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(H().Pohled->pbVystup->size(), Klient());
  EXPECT_EQ(H().Pohled->pbVystup->cursor().shape(), Qt::ArrowCursor);
  const QImage obr = Namaluj();
  int cervenychVen = 0;
  for (int y = 0; y < obr.height(); ++y)
    for (int x = 0; x < obr.width(); ++x)
      cervenychVen += (x >= 160 || y >= 120) && (obr.pixel(x, y) & 0xFFFFFF) == 0xFF0000u;
  EXPECT_GT(cervenychVen, 0);
}

}  // namespace

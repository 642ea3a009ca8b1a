// The side pane inside the main window: the loupe dragged on the main view, the readout of the
// shown file, the coordinates file of the shown folder, the stored mode.
#include <QApplication>
#include <QMouseEvent>
#include <fstream>
#include <sstream>

#include "okno_fixture.h"
#include "support/fits_writer.h"

namespace {

class TSachovniceOkna : public TOknoTest {
 protected:
  // A 16-bit 40 x 30 image whose physical values are 1000 + y x 40 + x.
  void Zapis16(const std::string& jmeno) {
    std::vector<int16_t> v(40 * 30);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int16_t>(1000 + i - 32768);
    ASSERT_TRUE(TFitsPisar::Obraz(16, 40, 30).Cislo("BZERO", 32768).Data(v).Zapis(Slozka() + jmeno));
  }
  static void Mys(QWidget* w, QEvent::Type typ, QPoint bod) {
    const bool tlacitko = typ != QEvent::MouseMove;
    QMouseEvent e(typ, QPointF(bod), QPointF(w->mapToGlobal(bod)), tlacitko ? Qt::LeftButton : Qt::NoButton,
                  typ == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // A pointer move over the pane; the text it reads (before a paint empties it).
  std::string Precti(int x, int y) {
    Mys(H().Informace->pbSachovnice, QEvent::MouseMove, {x, y});
    return H().Informace->pbSachovnice->HodnotaPodKurzorem;
  }
  void Klik(int x, int y) {
    Mys(H().Informace->pbSachovnice, QEvent::MouseButtonPress, {x, y});
    Mys(H().Informace->pbSachovnice, QEvent::MouseButtonRelease, {x, y});
  }
  std::string Obsah(const std::string& cesta) {
    std::ifstream f(cesta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void Lupa() {
    H().show();
    if (!V().Volby().UkazInformace) H().Horni->tl_Informace->click();
    H().Informace->pbSachovnice->mi_ZobrazLupu->trigger();
    Dokonci();
  }
};

TEST_F(TSachovniceOkna, LoupeFollowsTheViewAndReadsAndSavesTheShownFile) {
  Jazyk(jzCestina);
  Zapis16("a.fits");
  Otevri("a.fits");
  Dokonci();
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
  Lupa();
  // A small image is shown enlarged: the picture covers trunc(40 c) x trunc(30 c) view pixels.
  const double c = V().Pohled().PriblizeniProcenta * 0.01;

  // A drag on the view: the loupe around the release point, clamped to the picture.
  QWidget* v = H().Pohled->pbVystup;
  Mys(v, QEvent::MouseButtonPress, {20, 15});
  Mys(v, QEvent::MouseMove, {24, 16});
  Mys(v, QEvent::MouseButtonRelease, {22, 16});
  const TLupa& l = V().Lupa();
  EXPECT_EQ(l.StredLupy.x, 22);
  EXPECT_EQ(l.StredLupy.y, 16);
  EXPECT_EQ(l.ObdelnikLupy, (TRect{0, 0, int32_t(40 * c), int32_t(30 * c)}));
  // The source spans half the (square) pane less one pixel.
  const int32_t strana = H().Informace->pbSachovnice->width();
  ASSERT_EQ(H().Informace->pbSachovnice->height(), strana);
  EXPECT_EQ(l.ZdrojLupy, (TRect{1, 1, strana / 2, strana / 2}));

  // Pane point (10, 6) shows image point (5.5, 3.5); beyond the image's right edge nothing is
  // read.
  EXPECT_EQ(Precti(10, 6), std::to_string(1000 + 3 * 40 + 5));
  EXPECT_EQ(Precti(90, 6), "");
  {
    // While a load runs the samples are not read.
    TStavPrace::TDrzeni nacitani = V().Zacni(TPrace::Nacitani);
    EXPECT_EQ(Precti(10, 6), "");
  }

  // A click saves nothing until the menu item is checked, then appends one line per click.
  const std::string soubor = Slozka() + "souradnice.txt";
  EXPECT_EQ(Precti(10, 6), "1125");
  Klik(10, 6);
  EXPECT_EQ(Obsah(soubor), "");
  H().Informace->pbSachovnice->mi_UlozSouradniceDoSouboru->trigger();
  Klik(10, 6);
  Klik(10, 6);
  EXPECT_EQ(Obsah(soubor), "a.fits\t5.5\t3.5\na.fits\t5.5\t3.5\n");

  // A failed load puts the rectangles back; the pane then neither reads nor saves.
  Zapis("spatny.fits", "SIMPLE  = nonsense");
  Otevri("spatny.fits");
  Dokonci();
  ASSERT_NE(Snimek().SouborNelzeNacist(), 0);
  EXPECT_EQ(V().Lupa().ObdelnikLupy, TLupa::Vychozi);
  Mys(H().Informace->pbSachovnice, QEvent::MouseMove, {10, 6});
  Klik(10, 6);
  EXPECT_EQ(Obsah(soubor), "a.fits\t5.5\t3.5\na.fits\t5.5\t3.5\n");

  ASSERT_TRUE(Zavri());
  EXPECT_NE(Obsah(KonfSoubor()).find("zobrazeni=2"), std::string::npos);
}

// With a fresh settings file the pane starts hidden; shown, in either mode, it is square and
// even-sized at once, and the loupe's source spans half the pane it is drawn into.
TEST_F(TSachovniceOkna, PaneIsSquareFromItsFirstShow) {
  ASSERT_TRUE(
      TFitsPisar::Obraz(8, 2000, 1500).Data(std::vector<uint8_t>(2000 * 1500, 7)).Zapis(Slozka() + "a.fits"));
  Otevri("a.fits");
  Dokonci();
  H().show();
  H().Horni->tl_Informace->click();
  Dokonci();
  TPanelSachovnice& p = *H().Informace->pbSachovnice;
  ASSERT_TRUE(p.isHidden());
  QAction* kroky[] = {p.mi_ZobrazLupu, p.mi_ZobrazSachovnici, p.mi_Skryj, p.mi_ZobrazSachovnici,
                      p.mi_ZobrazLupu};
  for (QAction* a : kroky) {
    SCOPED_TRACE(a->objectName().toStdString());
    a->trigger();
    Dokonci();
    if (a == p.mi_Skryj) continue;
    EXPECT_EQ(p.width(), p.height());
    EXPECT_EQ(p.width() % 2, 0);
    EXPECT_GE(p.width(), H().Informace->minimumWidth());
    if (a == p.mi_ZobrazLupu) {
      const TRect& z = V().Lupa().ZdrojLupy;
      EXPECT_EQ(z.Sirka(), p.width() / 2 - 1);
      EXPECT_EQ(z.Vyska(), p.height() / 2 - 1);
    }
  }
}

// At the window's first-start size the header table gives way, so that the whole pane, square,
// lies inside the information pane below the navigation view.
TEST_F(TSachovniceOkna, PaneFitsTheFirstStartWindowWhole) {
  ASSERT_TRUE(
      TFitsPisar::Obraz(8, 1200, 800).Data(std::vector<uint8_t>(1200 * 800, 7)).Zapis(Slozka() + "a.fits"));
  Otevri("a.fits");
  Dokonci();
  H().show();
  H().Horni->tl_Informace->click();
  Dokonci();
  H().Informace->pbSachovnice->mi_ZobrazSachovnici->trigger();
  Dokonci();
  const QRect pane = H().Informace->pbSachovnice->geometry();
  EXPECT_EQ(pane.width(), pane.height());
  EXPECT_LE(pane.bottom(), H().Informace->height() - 1);
  EXPECT_GE(H().Informace->vlParametry->geometry().top(), H().Informace->pnl_median->geometry().bottom());
}

class TUlozenyRezim : public TSachovniceOkna {
 protected:
  std::string PredStartem() const override { return "[nastaveni]\nzobrazeni=1\nukazinformace=1\n"; }
};

TEST_F(TUlozenyRezim, FiveTileModeIsRestoredAtStart) {
  EXPECT_EQ(V().Volby().RezimZobrazeni, TRezimZobrazeni(1));
  EXPECT_FALSE(H().Informace->pbSachovnice->isHidden());
  H().show();
  Dokonci();
  EXPECT_EQ(H().Informace->pbSachovnice->width(), H().Informace->pbSachovnice->height());
  EXPECT_EQ(H().Informace->pbSachovnice->width() % 2, 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/definice.h"
#include "common/jazyk.h"
#include "support/docasna_slozka.h"
#include "ui/panely/panel_sachovnice.h"
#include "ui/rizeni/prohlizec.h"

namespace {

struct TZpravy : IMessageBox {
  std::vector<std::string> texty;
  int32_t Zobraz(const std::string& text, const std::string&, TTlacitka) override {
    texty.push_back(text);
    return 1;
  }
};

struct TPrazdnaOkna : IJazykOken {
  void NastavTitulekAplikace(std::string_view) override {}
  void NastavText(std::string_view, std::string_view, TDruhTextu, std::string_view) override {}
  void NastavTextPanelu(int, std::string_view) override {}
  void AktualizujTextPanelu(int, std::string_view) override {}
};

class SidePane : public ::testing::Test {
 protected:
  void SetUp() override {
    TPrazdnaOkna okna;
    KonfJazyk = jzAnglictina;
    NastavJazykHl(jzAnglictina, okna);
    // The shown file's name comes from the list: a folder of one file, whose load fails.
    std::ofstream(slozka_ / "M 42.fits") << "x";
    prohlizec_.OknoZpravy = &zpravy_;
    prohlizec_.NactiAdresar(slozka_.Cesta() + "/", "M 42.fits");
    panel_.resize(330, 330);
  }
  void TearDown() override { Sdileny().SoucasnyAdresar.clear(); }

  // A shown image of w x h: a display bitmap and a 16-bit sample buffer of the same size whose
  // every sample is x + 100 y (exactly as large as it must be, so any read past it fails under
  // AddressSanitizer).
  TBitmapa32& Obraz(uint32_t w, uint32_t h) {
    TZobrazenyObraz& o = Zobrazeny();
    o.Stav = TStavNacteni::Nacteno;
    o.SirkaObrazu = w;
    o.VyskaObrazu = h;
    o.TypDatObrazu = rdU16;
    o.PocetPrvkuObrazu = uint64_t(w) * h;
    o.DataObrazu = TDataBlok::Alokuj(size_t(w) * h * 2);
    auto* v = reinterpret_cast<uint16_t*>(o.DataObrazu.Data());
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) v[y * w + x] = uint16_t(x + 100 * y);
    TBitmapa32& b = prohlizec_.Vykresleni().Vystupy().VystupniBitmapa;
    b.Nastav(int32_t(w), int32_t(h));
    return b;
  }
  TZobrazenyObraz& Zobrazeny() { return const_cast<TZobrazenyObraz&>(prohlizec_.Obraz()); }

  // A pointer move over the pane, delivered as the toolkit delivers it.
  void Pohyb(int x, int y) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&panel_, &e);
  }
  void Klik(int x, int y) {
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(t, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(&panel_, &e);
    }
  }

  TDocasnaSlozka slozka_;
  TZpravy zpravy_;
  TProhlizec prohlizec_;
  TPanelSachovnice panel_{prohlizec_};
};

TEST_F(SidePane, FiveTileViewShowsTheCornersAndTheMiddle) {
  // Distinct colours in the four corner quarters and the middle of a 600 x 450 image.
  TBitmapa32& b = Obraz(600, 450);
  for (int32_t y = 0; y < b.Vyska; ++y)
    for (int32_t x = 0; x < b.Sirka; ++x) {
      const bool vpravo = x >= 300, dole = y >= 225;
      uint32_t c = !vpravo && !dole ? 0xFFFF0000u : vpravo && !dole ? 0xFF00FF00u : !vpravo ? 0xFF0000FFu : 0xFFFFFF00u;
      if (std::abs(x - 300) < 60 && std::abs(y - 225) < 60) c = 0xFFFFFFFFu;
      b.Radek(y)[x] = c;
    }
  panel_.mi_ZobrazSachovniciClick();
  EXPECT_EQ(prohlizec_.Volby().RezimZobrazeni, TRezimZobrazeni::RohyAStred);
  EXPECT_FALSE(panel_.isHidden());
  EXPECT_EQ(panel_.cursor().shape(), Qt::ArrowCursor);
  const QImage obraz = panel_.grab().toImage();
  ASSERT_EQ(obraz.size(), QSize(330, 330));
  struct Bod {
    int x, y;
    QColor barva;
  };
  const Bod body[] = {
      {5, 5, Qt::red},      {104, 104, Qt::red},  {225, 5, Qt::green},    {324, 104, Qt::green},
      {165, 165, Qt::white}, {112, 112, Qt::white}, {5, 225, Qt::blue},   {104, 324, Qt::blue},
      {225, 225, Qt::yellow}, {324, 324, Qt::yellow},
      {165, 50, Qt::black},  {50, 165, Qt::black},  {280, 165, Qt::black}, {165, 280, Qt::black},
  };
  for (const Bod& p : body) EXPECT_EQ(obraz.pixelColor(p.x, p.y), p.barva) << p.x << "," << p.y;
  // The picture for the corners export is the same as the pane's.
  EXPECT_EQ(prohlizec_.ObrazSachovnice().convertToFormat(QImage::Format_RGB32), obraz.convertToFormat(QImage::Format_RGB32));
}

TEST_F(SidePane, LoupeReadsTheSampleItShowsAndSavesItsPosition) {
  Obraz(600, 400);
  panel_.mi_ZobrazLupuClick();
  EXPECT_EQ(panel_.cursor().shape(), Qt::CrossCursor);
  QSignalSpy lupa(&prohlizec_, &TProhlizec::LupaZmenena);
  prohlizec_.SpocitejObdelnikLupy(300, 200);  // zoom 100: a source of 164 x 164 from (219, 119)
  EXPECT_EQ(prohlizec_.Lupa().ZdrojLupy, (TRect{219, 119, 383, 283}));
  EXPECT_EQ(lupa.count(), 1);  // the view and the pane repaint

  // Pane pixel (11, 21) shows image pixel (219 + 5, 119 + 10).
  Pohyb(11, 21);
  EXPECT_EQ(panel_.HodnotaPodKurzorem, std::to_string(224 + 100 * 129));
  EXPECT_FLOAT_EQ(panel_.SouradniceVSnimku[0], 224.0f);
  EXPECT_FLOAT_EQ(panel_.SouradniceVSnimku[1], 129.0f);
  Pohyb(12, 22);
  EXPECT_FLOAT_EQ(panel_.SouradniceVSnimku[0], 224.5f);
  EXPECT_EQ(panel_.HodnotaPodKurzorem, std::to_string(224 + 100 * 129));
  // The paint after the move draws the texts in white on black, then forgets them.
  QImage obraz = panel_.grab().toImage();
  int bilych = 0;
  for (int y = 22; y < 80; ++y)
    for (int x = 22; x < 200; ++x) bilych += obraz.pixelColor(x, y) == QColor(Qt::white);
  EXPECT_GT(bilych, 20);
  EXPECT_TRUE(panel_.HodnotaPodKurzorem.empty());

  // Saving: only while the menu item is checked.
  TDocasnaSlozka slozka;
  Sdileny().SoucasnyAdresar = slozka.Cesta() + "/";
  Klik(12, 22);
  EXPECT_TRUE(slozka.Soubory().empty());
  EXPECT_FALSE(prohlizec_.Volby().UlozSouradnice);
  panel_.mi_UlozSouradniceDoSouboru->trigger();
  EXPECT_TRUE(prohlizec_.Volby().UlozSouradnice);
  Klik(12, 22);
  Pohyb(101, 41);
  Klik(101, 41);
  std::ifstream f(slozka / "coordinates.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "M 42.fits\t224.5\t129.5\nM 42.fits\t269.0\t139.0\n");
  EXPECT_TRUE(zpravy_.texty.empty());
}

TEST_F(SidePane, ALongValueIsDrawnWholeInsideThePane) {
  // A 64-bit float image, black, every sample 1e20: its value in fixed notation is wider than
  // half the pane, so beside the pointer it would run past an edge.
  TBitmapa32& b = Obraz(600, 400);
  for (int32_t y = 0; y < b.Vyska; ++y) std::fill(b.Radek(y), b.Radek(y) + b.Sirka, 0xFF000000u);
  TZobrazenyObraz& o = Zobrazeny();
  o.TypDatObrazu = rdF64;
  o.DataObrazu = TDataBlok::Alokuj(size_t(600) * 400 * 8);
  std::fill_n(reinterpret_cast<double*>(o.DataObrazu.Data()), size_t(600) * 400, 1e20);
  panel_.mi_ZobrazLupuClick();
  prohlizec_.SpocitejObdelnikLupy(300, 200);
  const QString text = QStringLiteral(" Value: 100000000000000000000.0000000000 ");
  const QFontMetrics fm(panel_.font());
  const QSize s = fm.size(0, text);
  ASSERT_GT(s.width(), panel_.width() / 2);
  ASSERT_LT(s.width(), panel_.width());
  // The text's white pixels when drawn alone.
  QImage samotny(s, QImage::Format_RGB32);
  samotny.fill(Qt::black);
  {
    QPainter p(&samotny);
    p.setFont(panel_.font());
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), s), Qt::AlignLeft | Qt::AlignTop, text);
  }
  const auto bilych = [](const QImage& obraz, int od, int po) {
    int n = 0;
    for (int y = od; y < po; ++y)
      for (int x = 0; x < obraz.width(); ++x) n += obraz.pixelColor(x, y) == QColor(Qt::white);
    return n;
  };
  const int cely = bilych(samotny, 0, s.height());
  ASSERT_GT(cely, 20);
  // Near the left edge, in the middle and near the right edge of the pane's top half: the value
  // stands under the pointer, in its rows, as many white pixels as drawn alone.
  for (const int x : {4, 150, 170, 325}) {
    Pohyb(x, 40);
    ASSERT_EQ(panel_.HodnotaPodKurzorem, "100000000000000000000.0000000000");
    EXPECT_EQ(bilych(panel_.grab().toImage(), 50, 50 + s.height()), cely) << "pointer at " << x;
  }
}

TEST_F(SidePane, NothingIsReadOutsideTheImageDuringALoadOrAfterAFailure) {
  // An image smaller than half the pane: most of the loupe lies outside it.
  Obraz(40, 30);
  panel_.mi_ZobrazLupuClick();
  prohlizec_.SpocitejObdelnikLupy(20, 15);
  ASSERT_EQ(prohlizec_.Lupa().ZdrojLupy, (TRect{1, 1, 165, 165}));
  TDocasnaSlozka slozka;
  Sdileny().SoucasnyAdresar = slozka.Cesta() + "/";
  panel_.mi_UlozSouradniceDoSouboru->setChecked(true);
  struct Bod {
    int x, y;
    bool hodnota;
  };
  // Inside; past the image's right and bottom edge; on the pane's frame and edges.
  const Bod body[] = {{77, 57, true}, {79, 20, false}, {20, 59, false}, {300, 300, false},
                      {329, 329, false}, {0, 0, false}, {328, 1, false}, {330, 10, false}};
  for (const Bod& b : body) {
    Pohyb(b.x, b.y);
    EXPECT_EQ(!panel_.HodnotaPodKurzorem.empty(), b.hodnota) << b.x << "," << b.y;
    Klik(b.x, b.y);
  }
  EXPECT_EQ(slozka.Soubory(), std::vector<std::string>{"coordinates.txt"});
  std::ifstream f(slozka / "coordinates.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "M 42.fits\t39.0\t29.0\n");

  // A pointer move queued before a load that releases the buffer is handled inside the load's
  // event processing: it reads nothing, and a click then saves nothing.
  QTimer::singleShot(0, &panel_, [this] {
    Pohyb(21, 21);
    Klik(21, 21);
  });
  {
    const TStavPrace::TDrzeni nacitani = prohlizec_.Zacni(TPrace::Nacitani);
    Zobrazeny().DataObrazu.Uvolni();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel_.HodnotaPodKurzorem.empty());
  }
  Obraz(40, 30);

  // A paint or the corners picture during a render reads nothing of the bitmap it rebuilds.
  {
    const TStavPrace::TDrzeni vykreslovani = prohlizec_.Zacni(TPrace::Vykreslovani);
    (void)panel_.grab();
    EXPECT_TRUE(prohlizec_.ObrazSachovnice().isNull());
  }

  // After a failed load: the pane's text, no readout, no saving.
  Zobrazeny().Stav = TStavNacteni::NelzePrecist;
  Pohyb(21, 21);
  Klik(21, 21);
  EXPECT_TRUE(panel_.HodnotaPodKurzorem.empty());
  const QImage obraz = panel_.grab().toImage();
  EXPECT_NE(obraz.pixelColor(100, 100), QColor(Qt::black));  // no picture: the pane's background
  std::ifstream g(slozka / "coordinates.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(g), {}), "M 42.fits\t39.0\t29.0\n");
}

TEST_F(SidePane, ModesAndTheStoredMode) {
  const auto rezim = [this] { return prohlizec_.Volby().RezimZobrazeni; };
  panel_.PouzijRezim(0);
  EXPECT_TRUE(panel_.isHidden());
  EXPECT_EQ(rezim(), TRezimZobrazeni::Skryto);
  panel_.mi_ZobrazLupu->trigger();
  EXPECT_FALSE(panel_.isHidden());
  EXPECT_EQ(rezim(), TRezimZobrazeni::Lupa);
  panel_.mi_Skryj->trigger();
  EXPECT_TRUE(panel_.isHidden());
  EXPECT_EQ(rezim(), TRezimZobrazeni::Skryto);
  panel_.PouzijRezim(1);
  EXPECT_FALSE(panel_.isHidden());
  EXPECT_EQ(rezim(), TRezimZobrazeni::RohyAStred);
  // Without an image the pane paints its text on its background, and the readout does nothing.
  panel_.PouzijRezim(2);
  Pohyb(100, 100);
  EXPECT_TRUE(panel_.HodnotaPodKurzorem.empty());
  EXPECT_NE(panel_.grab().toImage().pixelColor(5, 5), QColor(Qt::black));
  // A zoom of 0 leaves the loupe where it was.
  Obraz(100, 100);
  prohlizec_.Pohled().PriblizeniProcenta = 0;
  const TLupa pred = prohlizec_.Lupa();
  prohlizec_.SpocitejObdelnikLupy(50, 50);
  EXPECT_EQ(prohlizec_.Lupa().ObdelnikLupy, pred.ObdelnikLupy);
  EXPECT_EQ(prohlizec_.Lupa().ZdrojLupy, pred.ZdrojLupy);
}

}  // namespace

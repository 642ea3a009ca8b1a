// The secondary windows as start-up leaves them: their captions in both languages, the glyphs
// start-up puts on their buttons, and the colours a scheme gives them.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "okno_fixture.h"
#include "support/fits_writer.h"
#include "ui/okna/barevna_schemata.h"
#include "ui/panely/panel_souboru.h"

namespace {

using TVzhled = TOknoTest;

// The list ends on English after Czech, so the third pass fails if a caption set for Czech is not
// replaced when English comes back, which the first pass alone could not show.
TEST_F(TVzhled, EveryWindowCaptionIsInTheLanguageInForce) {
  struct Pripad {
    QWidget* okno;
    const char* cesky;
    const char* anglicky;
  };
  TOkna& o = *okna_;
  // Both directory choosers, the one of the save options window and the one of the file panel, are
  // expected to carry the same caption; the main window's caption is the same in both languages.
  const Pripad pripady[] = {
      {o.frm_hlavni.get(), "Kelvora - ", "Kelvora - "},
      {o.frm_limit.get(), "Limit histogramu", "Histogram limit"},
      {o.frm_razeni.get(), "Upravit řazení", "Customize order"},
      {o.frm_editor.get(), "Editor", "Editor"},
      {o.frm_editace.get(), "Editace", "Edit"},
      {o.frm_nastaveni_ukladani.get(), "Nastavení pro ukládání", "Save options"},
      {o.frm_barevna_schemata.get(), "Upravit vlastní schéma", "Edit custom scheme"},
      {o.frm_HromadneMazani.get(), "Hromadné mazání", "Batch move"},
      {o.frm_nastaveni_ukladani->VyberAdr, "Vybrat adresář", "Select directory"},
      {o.frm_hlavni->Soubory->dlg_vyber_soubor, "Vybrat adresář", "Select directory"},
  };
  for (TJazyk j : {jzAnglictina, jzCestina, jzAnglictina}) {
    Jazyk(j);
    for (const Pripad& p : pripady)
      EXPECT_EQ(p.okno->windowTitle(), QString::fromUtf8(j == jzCestina ? p.cesky : p.anglicky))
          << p.okno->objectName().toStdString();
  }
}

// The glyph on a button is the picture of its resource.
void OverGlyf(const QAbstractButton* tlacitko, const char* zdroj) {
  // Both pictures are converted to ARGB32 so that QImage equality compares their pixels in one
  // format; the resource path is built from the glyph's name under :/glyfy.
  const QImage obraz = QImage(QStringLiteral(":/glyfy/%1.png").arg(QLatin1String(zdroj)))
                           .convertToFormat(QImage::Format_ARGB32);
  // A missing resource gives a null image; the assertion then returns from this helper only, and
  // the calling test goes on with its next button.
  ASSERT_FALSE(obraz.isNull()) << zdroj;
  // The icon is rendered at the resource's own size, so the two images have equal dimensions and
  // match only when the glyph was set from that resource.
  const QImage ikona = tlacitko->icon().pixmap(obraz.size()).toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(ikona, obraz) << tlacitko->objectName().toStdString() << " " << zdroj;
  EXPECT_FALSE(tlacitko->text().isEmpty()) << "the caption stays";
}

TEST_F(TVzhled, StartUpPutsTheGlyphsOnTheSortOrderWindowAndTheEditor) {
  const Tfrm_razeni& r = *okna_->frm_razeni;
  OverGlyf(r.tl_pridat, "PRIDAT");
  OverGlyf(r.tl_odebrat, "ODEBRAT");
  OverGlyf(r.tl_vlastni, "VLASTNI");
  OverGlyf(r.tl_ulozit, "ULOZIT");
  OverGlyf(r.tl_nahoru, "SIPKA_NAHORU");
  OverGlyf(r.tl_dolu, "SIPKA_DOLU");
  // The close buttons are expected to get no icon at all, only their caption.
  EXPECT_TRUE(r.tl_zavrit->icon().isNull());
  const Tfrm_editor& e = *okna_->frm_editor;
  OverGlyf(e.tl_pridat, "PRIDAT");
  OverGlyf(e.tl_uloz, "ULOZIT");
  OverGlyf(e.tl_obnovit_puvodni, "OBNOVIT");
  OverGlyf(e.tl_uprava, "HROMADNA_UPRAVA");
  EXPECT_TRUE(e.tl_zavrit->icon().isNull());
}

TEST_F(TVzhled, TheCustomSchemeColoursTheSortOrderWindowAndTheEditorWithItsRows) {
  const QColor pozadi(0, 0, 255), tlacitka(0, 255, 0), vstupy(255, 0, 0), pismo(0x56, 0x34, 0x12);
  // The scheme reads its colours with the lowest byte as red: 0xFF0000 given as background becomes
  // QColor(0,0,255), and 0x123456 given as font becomes (0x56,0x34,0x12).
  NastavVlastniBarevneSchema({0xFF0000, 0x00FF00, 0x0000FF, 0x123456});
  // Reads the Active colour group, the one a window in use is drawn with.
  auto barva = [](const QWidget* w, QPalette::ColorRole r) {
    return w->palette().color(QPalette::Active, r);
  };

  const Tfrm_razeni& r = *okna_->frm_razeni;
  EXPECT_EQ(barva(&r, QPalette::Window), pozadi);
  EXPECT_EQ(barva(r.Label1, QPalette::WindowText), pismo);
  // Both lists are input fields, so their base is expected in the input colour and their text in
  // the font colour.
  for (const QListWidget* l : {r.lbSeznamRazeni, r.lbDostupne}) {
    EXPECT_EQ(barva(l, QPalette::Base), vstupy);
    EXPECT_EQ(barva(l, QPalette::Text), pismo);
  }
  for (const QPushButton* t :
       {r.tl_pridat, r.tl_vlastni, r.tl_odebrat, r.tl_nahoru, r.tl_dolu, r.tl_ulozit, r.tl_zavrit}) {
    EXPECT_EQ(barva(t, QPalette::Button), tlacitka) << t->objectName().toStdString();
    EXPECT_EQ(barva(t, QPalette::ButtonText), pismo);
  }

  Tfrm_editor& e = *okna_->frm_editor;
  EXPECT_EQ(barva(&e, QPalette::Window), pozadi);
  EXPECT_EQ(barva(e.pnl_horni, QPalette::Window), pozadi);
  for (const QPushButton* t : {e.tl_uloz, e.tl_obnovit_puvodni, e.tl_pridat, e.tl_uprava, e.tl_zavrit})
    EXPECT_EQ(barva(t, QPalette::Button), tlacitka) << t->objectName().toStdString();
  // The splitter's handles and the table's header are painted with the Button role, so they are
  // expected in the button colour.
  EXPECT_EQ(barva(e.Splitter1, QPalette::Button), tlacitka);
  EXPECT_EQ(barva(e.ListBox1, QPalette::Base), vstupy);
  EXPECT_EQ(barva(e.vlParametryEditor, QPalette::Base), vstupy);
  EXPECT_EQ(barva(e.vlParametryEditor->horizontalHeader(), QPalette::Button), tlacitka);
  EXPECT_EQ(barva(e.pnl_ukazatel, QPalette::Window), QColor(Qt::black)) << "the progress panel stays black";

  // The rows: ordinary in the input colour, changed $5A5A, marked for deletion $C8.
  TFitsPisar f = TFitsPisar::Obraz(16, 4, 3);
  f.Karta("OBJECT", "'M1      '");
  f.Bajty(std::vector<uint8_t>(24, 5));
  // The file goes into the fixture's folder, the same one later passed to Zobraz.
  ASSERT_TRUE(f.Zapis(Slozka() + "a.fits"));
  std::vector<QColor> radky;
  // A zero timeout runs the lambda once an event loop turns, here the one inside Zobraz; done(0)
  // ends the editor so that Zobraz returns and the collected colours can be checked.
  QTimer::singleShot(0, &e, [&] {
    QTableWidget* t = e.vlParametryEditor;
    t->resize(600, 400);
    // Record 5 gets a value other than the file's and record 4 is marked for deletion, while
    // record 3 is left alone, giving one row of each kind.
    e.Soubory[0].Zaznamy[5].Hodnota = "'M2      '";
    e.Soubory[0].Zaznamy[4].Smazat = true;
    // The viewport is grabbed after the resize and the edits; each sample is taken three pixels in
    // from the right edge of the row's cell in column 1, at its vertical middle.
    const QImage obraz = t->viewport()->grab().toImage();
    for (int radek : {3, 4, 5}) {
      const QRect o = t->visualItemRect(t->item(radek, 1));
      radky.push_back(obraz.pixelColor(o.right() - 3, o.center().y()));
    }
    e.done(0);
  });
  e.Zobraz({"a.fits"}, "a.fits", Slozka());
  // $C8 read with the low byte as red is (200,0,0) and $5A5A is (0x5A,0x5A,0), the colours
  // expected for rows 4 and 5.
  EXPECT_EQ(radky, (std::vector<QColor>{vstupy, QColor(200, 0, 0), QColor(0x5A, 0x5A, 0)}));
  // The default scheme is restored so that later tests on the same windows start from it.
  NastavVychoziBarevneSchema();
}

// How plainly the indicator of a radio button or check box shows its state, as the window's
// style draws it with the button's colours: the difference between its checked and unchecked
// pictures (the largest channel difference) at the sixth most different pixel, so that a mark
// counts and a stray pixel does not.
int RozdilIndikatoru(const QAbstractButton* b, const QStyle& styl) {
  // A radio button is measured with the exclusive indicator's size and primitive, any other button
  // with the check box's.
  const bool kruh = qobject_cast<const QRadioButton*>(b);
  QStyleOptionButton volby;
  volby.initFrom(b);
  const int strana = styl.pixelMetric(kruh ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
  // The picture is a square of the style's indicator width at the origin; the palette and other
  // options come from the button through initFrom.
  volby.rect = QRect(0, 0, strana, strana);
  auto obraz = [&](QStyle::State stav) {
    QImage i(volby.rect.size(), QImage::Format_RGB32);
    // Each picture starts from the button's window colour, so the indicator is judged against the
    // background it is drawn on.
    i.fill(b->palette().color(QPalette::Window));
    QPainter p(&i);
    QStyleOptionButton v = volby;
    // Both On and Off are cleared before the wanted state is set, so exactly one of them is in
    // force whatever the copied options held.
    v.state = (v.state & ~(QStyle::State_On | QStyle::State_Off)) | stav;
    styl.drawPrimitive(kruh ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &v, &p, b);
    return i;
  };
  const QImage zapnuto = obraz(QStyle::State_On), vypnuto = obraz(QStyle::State_Off);
  std::vector<int> rozdily;
  for (int y = 0; y < strana; ++y)
    for (int x = 0; x < strana; ++x) {
      const QColor a = zapnuto.pixelColor(x, y), c = vypnuto.pixelColor(x, y);
      // Per pixel the largest of the three channel differences counts: a pixel going from
      // (255,255,255) to (200,255,180) scores 75.
      rozdily.push_back(std::max({std::abs(a.red() - c.red()), std::abs(a.green() - c.green()),
                                  std::abs(a.blue() - c.blue())}));
    }
  std::sort(rozdily.begin(), rozdily.end(), std::greater<>());
  // After the descending sort index 5 is the sixth largest: if only five pixels differ by 255 and
  // the rest by 0, the result is 0. The square must hold at least six pixels, so an indicator
  // width of at least 3.
  return rozdily[5];
}

// Every radio button and check box of every window shows whether it is on, under the default
// scheme and under custom ones, light or dark.
TEST_F(TVzhled, EveryRadioButtonAndCheckBoxShowsItsStateUnderEveryScheme) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));  // the viewer's style
  ASSERT_NE(fusion, nullptr);
  struct Pripad {
    const char* nazev;
    bool vlastni;
    TVlastniBarvy barvy;  // background, buttons, input fields, font
  };
  // The first case is the default scheme, for which the colour set is not used.
  const Pripad pripady[] = {
      {"default", false, {}},
      {"custom as first started", true, {30, 90, 90, 41160}},
      {"dark with a light font", true, {0x202020, 0x404040, 0x303030, 0xF0F0F0}},
      {"dark with a white font", true, {0x000000, 0x303030, 0x1E1E1E, 0xFFFFFF}},
      {"light with a dark font", true, {0xF0F0F0, 0xD0D0D0, 0xFFFFFF, 0x101010}},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    if (p.vlastni)
      NastavVlastniBarevneSchema(p.barvy);
    else
      NastavVychoziBarevneSchema();
    std::vector<const QAbstractButton*> prepinace;
    // The buttons are gathered anew for each scheme from the children of every top-level window,
    // hidden ones included.
    for (const QWidget* okno : QApplication::topLevelWidgets())
      for (const QAbstractButton* b : okno->findChildren<QAbstractButton*>())
        if (qobject_cast<const QRadioButton*>(b) || qobject_cast<const QCheckBox*>(b)) prepinace.push_back(b);
    // An empty list would let the case pass without measuring anything.
    ASSERT_FALSE(prepinace.empty());
    // Each indicator must score at least 64 on its sixth most different pixel; the failure names
    // the window and the button.
    for (const QAbstractButton* b : prepinace)
      EXPECT_GE(RozdilIndikatoru(b, *fusion), 64) << b->window()->objectName().toStdString() << "."
                                                  << b->objectName().toStdString();
  }
  // The default scheme is restored for the tests that follow.
  NastavVychoziBarevneSchema();
}

}  // namespace

// The header windows as the main window opens them: the preferred key order after every load and
// after the sort-order window, the header editor from its menu item and from the header table,
// the colour scheme from the settings, the settings menu and back into the settings, and the
// information pane's button and resize rule. Actions inside a modal window run once it shows;
// requests of the user are queued on the event loop before the work they arrive in.
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "okno_fixture.h"
#include "support/fits_writer.h"
#include "ui/okna/barevna_schemata.h"
#include "ui/okna/hlavicky_okna.h"

namespace {

// Runs `akce` once `okno` has been shown (inside its modal loop), then closes it if it is still
// open, so that a test never hangs on a window it did not expect to stay.
void PriOtevreni(QDialog* okno, std::function<void()> akce) {
  struct TFiltr : QObject {
    std::function<void()> Akce;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show && Akce) {
        auto* d = static_cast<QDialog*>(o);
        QTimer::singleShot(0, d, [d, a = std::move(Akce)] {
          a();
          if (d->isVisible()) d->done(0);
        });
        Akce = nullptr;
        deleteLater();
      }
      return false;
    }
  };
  auto* f = new TFiltr;
  f->setParent(okno);
  f->Akce = std::move(akce);
  okno->installEventFilter(f);
}

std::vector<std::string> Klice(const TTabulkaParametru& t) {
  std::vector<std::string> v;
  for (int r = 0; r < t.PocetRadku(); ++r) v.push_back(t.Klic(r));
  return v;
}

std::vector<std::string> Radky(const QListWidget* l) {
  std::vector<std::string> v;
  for (int i = 0; i < l->count(); ++i) v.push_back(l->item(i)->text().toStdString());
  return v;
}

std::string CtiSoubor(const std::string& cesta) {
  std::ifstream f(cesta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class THlavicky : public TOknoTest {
 protected:
  std::string PredStartem() const override { return "[RAZENI]\nseznam=EXPTIME;OBJECT\n"; }
  // An 8-bit image `sirka` x `vyska` with a ramp, OBJECT and EXPTIME after the mandatory cards and
  // `klic` = 1 after them when given.
  void Obraz(const std::string& jmeno, uint32_t sirka = 40, uint32_t vyska = 30, const std::string& klic = {}) {
    std::vector<uint8_t> v(size_t(sirka) * vyska);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 7);
    TFitsPisar p = TFitsPisar::Obraz(8, sirka, vyska);
    p.Karta("OBJECT", "'M1      '").Karta("EXPTIME", "30");
    if (!klic.empty()) p.Karta(klic, "1");
    ASSERT_TRUE(p.Data(v).Zapis(Slozka() + jmeno));
  }
  void Behem(std::function<void()> akce) { QTimer::singleShot(0, &H(), std::move(akce)); }
};

TEST_F(THlavicky, PreferredKeysComeFirstAfterEveryLoadAndAfterTheSortOrderWindow) {
  Obraz("a.fits");
  Otevri("a.fits");
  EXPECT_EQ(Klice(*H().Informace->vlParametry),
            (std::vector<std::string>{"EXPTIME", "OBJECT", "SIMPLE", "BITPIX", "NAXIS", "NAXIS1", "NAXIS2"}));

  // OBJECT moved up and saved: the table follows at once, the list is kept in the settings file
  // and survives the main window's own settings write.
  Tfrm_razeni& razeni = *okna_->frm_razeni;
  const std::vector<std::string> predtim = Klice(*H().Informace->vlParametry);
  std::vector<std::string> dostupne;
  PriOtevreni(&razeni, [&] {
    dostupne = Radky(razeni.lbDostupne);
    razeni.lbSeznamRazeni->setCurrentRow(1);
    razeni.tl_nahoruClick();
    razeni.tl_ulozitClick();
  });
  H().Informace->tl_VlastniRazeni->click();
  EXPECT_EQ(dostupne, predtim) << "the keys of the table as it was";
  EXPECT_EQ(V().PrioritaRazeni, (std::vector<std::string>{"OBJECT", "EXPTIME"}));
  EXPECT_EQ(H().Informace->vlParametry->Klic(0), "OBJECT");
  EXPECT_EQ(H().Informace->vlParametry->Klic(1), "EXPTIME");
  EXPECT_EQ(H().Informace->vlParametry->Klic(2), "SIMPLE");
  ASSERT_TRUE(Zavri());
  EXPECT_NE(CtiSoubor(KonfSoubor()).find("seznam=OBJECT;EXPTIME"), std::string::npos);
}

// A header of tens of thousands of cards is shown whole, every row with its own key and value,
// the preferred keys from its end at the top; the next file shows its own rows only.
TEST_F(THlavicky, ALongHeaderIsShownWholeAndGivesWayToTheNext) {
  constexpr int Karet = 40000;
  TFitsPisar p = TFitsPisar::Obraz(8, 4, 2);
  for (int i = 0; i < Karet; ++i) {
    if (i % 3 == 0)
      p.Surova("HISTORY step " + std::to_string(i));
    else
      p.Karta("K" + std::to_string(i), "'value " + std::to_string(i) + "' / card " + std::to_string(i));
  }
  p.Karta("OBJECT", "'M42     '").Karta("EXPTIME", "120");
  ASSERT_TRUE(p.Nuly(8).Zapis(Slozka() + "a_long.fits"));
  Obraz("b.fits");
  Otevri("a_long.fits");
  const TTabulkaParametru& t = *H().Informace->vlParametry;
  ASSERT_EQ(t.PocetRadku(), 5 + Karet + 2);
  EXPECT_EQ(t.Klic(0), "EXPTIME");
  EXPECT_EQ(t.Hodnota(0), "120");
  EXPECT_EQ(t.Klic(1), "OBJECT");
  EXPECT_EQ(t.Klic(2), "SIMPLE");
  for (const int i : {0, 1, 2, 20000, 39998, 39999}) {
    const int r = 7 + i;
    if (i % 3 == 0) {
      EXPECT_EQ(t.Klic(r), "HISTORY") << i;
      EXPECT_EQ(t.Hodnota(r), "step " + std::to_string(i)) << i;
    } else {
      EXPECT_EQ(t.Klic(r), "K" + std::to_string(i)) << i;
      EXPECT_EQ(t.Hodnota(r), "'value " + std::to_string(i) + "' / card " + std::to_string(i)) << i;
    }
  }
  VyberRadek(1);
  Dokonci();
  EXPECT_EQ(Klice(t), (std::vector<std::string>{"EXPTIME", "OBJECT", "SIMPLE", "BITPIX", "NAXIS", "NAXIS1", "NAXIS2"}));
}

// Asked for while a load lets messages run, the sort-order window opens once the load has ended,
// with the keys of the file then shown; while it is open, a folder read waits for it.
TEST_F(THlavicky, SortOrderWindowAskedDuringALoadOpensAfterIt) {
  Obraz("a.fits");
  Obraz("b.fits", 40, 30, "FILTER");
  Otevri("a.fits");
  Tfrm_razeni& razeni = *okna_->frm_razeni;
  std::vector<std::string> dostupne;
  bool otevreno = false;
  PriOtevreni(&razeni, [&] {
    otevreno = true;
    dostupne = Radky(razeni.lbDostupne);
    EXPECT_TRUE(V().Prace().Bezi(TPrace::OknoHlavicky));
    Otevri("a.fits");  // as the desktop's open request would arrive
    EXPECT_EQ(Snimek().SirkaObrazu, 40u);
    EXPECT_EQ(V().Seznam().Jmeno(V().Seznam().IndexAktualnihoSouboru), "b.fits") << "held back";
  });
  Behem([this] {
    H().Informace->tl_VlastniRazeni->click();
    EXPECT_TRUE(V().Prace().Ceka(TPozadavek::PoradiKlicu));
  });
  VyberRadek(1);  // loads b.fits
  EXPECT_FALSE(otevreno);
  Dokonci();
  ASSERT_TRUE(otevreno);
  EXPECT_EQ(dostupne.back(), "FILTER");
  EXPECT_EQ(V().Seznam().Jmeno(V().Seznam().IndexAktualnihoSouboru), "a.fits") << "the folder read ran afterwards";
}

// The editor lists the FITS names of the list with the selected one current; asked for during a
// load it opens afterwards on the file then selected; a close of the main window while it is open
// is carried out when it has closed; a camera file selected opens nothing.
TEST_F(THlavicky, HeaderEditorOpensOnTheListsFitsFilesFromTheMenuAndTheTable) {
  Obraz("a.fits");
  Obraz("b.fits");
  Zapis("c.cr2", "not a camera file");
  Obraz("d.fits");
  Otevri("a.fits");
  Tfrm_editor& editor = *okna_->frm_editor;
  int otevreni = 0;
  std::vector<std::string> jmena;
  std::string aktualni;
  auto zaznamenej = [&] {
    ++otevreni;
    jmena = Radky(editor.ListBox1);
    aktualni = editor.ListBox1->currentItem() ? editor.ListBox1->currentItem()->text().toStdString() : "";
  };
  PriOtevreni(&editor, zaznamenej);
  Behem([this] { H().mi_Editor->trigger(); });
  VyberRadek(1);  // loads b.fits
  EXPECT_EQ(otevreni, 0);
  Dokonci();
  EXPECT_EQ(otevreni, 1);
  EXPECT_EQ(jmena, (std::vector<std::string>{"a.fits", "b.fits", "d.fits"}));
  EXPECT_EQ(aktualni, "b.fits");

  bool zavreno = true;
  PriOtevreni(&editor, [&] {
    zaznamenej();
    zavreno = H().close();
  });
  QTest::mouseDClick(H().Informace->vlParametry->viewport(), Qt::LeftButton);
  EXPECT_EQ(otevreni, 2);
  EXPECT_FALSE(zavreno);
  EXPECT_FALSE(H().Ukonceno());
  Dokonci();
  EXPECT_TRUE(H().Ukonceno());
}

TEST_F(THlavicky, NoEditorForACameraFileOrAnEmptyList) {
  H().Hlavicky->OtevriEditorHlavicky();  // nothing listed
  Zapis("c.cr2", "not a camera file");
  Obraz("d.fits");
  Otevri("c.cr2");
  bool otevreno = false;
  PriOtevreni(okna_->frm_editor.get(), [&] { otevreno = true; });
  H().Hlavicky->OtevriEditorHlavicky();
  EXPECT_FALSE(otevreno);
  EXPECT_FALSE(V().Prace().Zaneprazdneno());
}

// The custom colours from the settings file: applied to every window at the end of start-up when
// they are all colours and the custom scheme is chosen; otherwise the default scheme.
struct TSchemaZeSouboru {
  const char* Nastaveni;
  int32_t Schema;  // in force after start-up
};

void PrintTo(const TSchemaZeSouboru& p, std::ostream* os) {
  std::string radky = p.Nastaveni;
  std::replace(radky.begin(), radky.end(), '\n', ' ');
  *os << radky;
}

class TSchemaPriStartu : public TOknoTest, public ::testing::WithParamInterface<TSchemaZeSouboru> {
 protected:
  std::string PredStartem() const override { return GetParam().Nastaveni; }
};

TEST_P(TSchemaPriStartu, AppliedToEveryWindowAtTheEndOfStartUp) {
  const int32_t schema = GetParam().Schema;
  EXPECT_EQ(Sdileny().BarevneSchema, schema);
  const QColor pozadi = schema == 1 ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Window);
  const QColor pismo = schema == 1 ? QColor(0x56, 0x34, 0x12) : QColor(Qt::black);
  EXPECT_EQ(H().palette().color(QPalette::Window), pozadi);
  EXPECT_EQ(okna_->frm_editor->palette().color(QPalette::Window), pozadi);
  EXPECT_EQ(H().Limity->Arrow1->palette().color(QPalette::ButtonText), pismo) << "the arrows";
}

INSTANTIATE_TEST_SUITE_P(
    Radky, TSchemaPriStartu,
    ::testing::Values(TSchemaZeSouboru{"[nastaveni]\nbarevne_schema=1\nb1=255\nb2=65280\nb3=16711680\nb4=1193046\n", 1},
                      TSchemaZeSouboru{"[nastaveni]\nbarevne_schema=1\nb1=255\nb2=modra\n", 0},
                      TSchemaZeSouboru{"[nastaveni]\nbarevne_schema=1\nb1=4294967295\n", 0},
                      TSchemaZeSouboru{"[nastaveni]\nbarevne_schema=7\nb1=255\n", 0}));

TEST_F(THlavicky, SettingsMenuSwitchesTheSchemesAndTheColoursAreSavedAtClose) {
  Tfrm_barevna_schemata& barvy = *okna_->frm_barevna_schemata;
  EXPECT_EQ(barvy.Barvy(), (TVlastniBarvy{30, 90, 90, 41160}));
  QScrollBar* mrizka = H().PanelNahledu->ScrollBar1;
  H().mi_VlastniBarevneSchema->trigger();
  EXPECT_EQ(Sdileny().BarevneSchema, 1);
  EXPECT_EQ(H().palette().color(QPalette::Window), QColor(30, 0, 0));
  EXPECT_EQ(H().Limity->Arrow1->palette().color(QPalette::ButtonText), QColor(0xC8, 0xA0, 0));
  // The thumbnail grid's scroll bar takes the buttons colour; the grid stays black.
  for (QPalette::ColorRole r : {QPalette::Button, QPalette::Window})
    EXPECT_EQ(mrizka->palette().color(r), QColor(90, 0, 0));
  EXPECT_EQ(H().PanelNahledu->palette().color(QPalette::Window), QColor(Qt::black));
  H().mi_VychoziBarevneSchema->trigger();
  EXPECT_EQ(Sdileny().BarevneSchema, 0);
  EXPECT_EQ(H().palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
  for (QPalette::ColorRole r : {QPalette::Button, QPalette::Window})
    EXPECT_EQ(mrizka->palette().color(r), QApplication::palette().color(QPalette::Button));

  PriOtevreni(&barvy, [&] {
    barvy.ColorButton1->NastavBarvu(0x00FFFF);
    barvy.Button2->click();
  });
  H().mi_Upravit_vlastni->trigger();
  EXPECT_EQ(Sdileny().BarevneSchema, 1);
  EXPECT_EQ(H().palette().color(QPalette::Window), QColor(255, 255, 0));
  ASSERT_TRUE(Zavri());
  const std::string ulozeno = CtiSoubor(KonfSoubor());
  for (const char* radek : {"barevne_schema=1", "b1=65535", "b2=90", "b3=90", "b4=41160"})
    EXPECT_NE(ulozeno.find(radek), std::string::npos) << radek << "\n" << ulozeno;
}

TEST_F(THlavicky, InformationPaneButtonAndKeyShowAndHideThePaneAndFitTheView) {
  Obraz("a.fits", 1600, 1200);
  H().resize(1400, 800);
  H().show();
  H().Pohled->cbSkalovani->setChecked(true);
  Otevri("a.fits");
  Dokonci();
  ASSERT_TRUE(H().Informace->isHidden());
  const int16_t bezPanelu = V().Pohled().PriblizeniProcenta;
  H().Horni->tl_Informace->click();
  EXPECT_FALSE(H().Informace->isHidden());
  EXPECT_FALSE(H().Splitter2->isHidden());
  EXPECT_LT(V().Pohled().PriblizeniProcenta, bezPanelu) << "fitted into the narrower view at once";
  Dokonci();
  H().Horni->tl_Informace->click();
  EXPECT_TRUE(H().Informace->isHidden());
  EXPECT_TRUE(H().Splitter2->isHidden());
  EXPECT_EQ(V().Pohled().PriblizeniProcenta, bezPanelu);
  QApplication::setActiveWindow(&H());
  H().Soubory->SeznamSouboru->setFocus();
  QTest::keyClick(H().Soubory->SeznamSouboru, Qt::Key_F);  // the key, from the file list too
  EXPECT_FALSE(H().Informace->isHidden());
}

// The side pane stays square, at most half the window's height, with even sides, and the pane
// is no wider than twice the image (four times the half-size superpixel picture).
struct TRozmerPanelu {
  uint32_t SirkaObrazu;
  bool Superpixel;
  int Pozadovano;  // the information pane's width asked for
  int Sirka;       // its width then
  int Vyska;       // the side pane's height then
};

void PrintTo(const TRozmerPanelu& p, std::ostream* os) {
  *os << "image " << p.SirkaObrazu << (p.Superpixel ? " superpixel" : "") << ", pane " << p.Pozadovano;
}

class TRozmerInformaci : public THlavicky, public ::testing::WithParamInterface<TRozmerPanelu> {};

TEST_P(TRozmerInformaci, SidePaneStaysSquareAndThePaneSnapsToTheImage) {
  const TRozmerPanelu& p = GetParam();
  Obraz("a.fits", p.SirkaObrazu, 200);
  H().resize(1400, 800);
  H().show();
  H().Horni->tl_Informace->click();
  H().Informace->pbSachovnice->show();
  H().Prepinace->cbSuperpixel->setChecked(p.Superpixel);
  Otevri("a.fits");
  Dokonci();
  QList<int> sirky = H().Rozdeleni->sizes();
  sirky[1] += sirky[2] - p.Pozadovano;
  sirky[2] = p.Pozadovano;
  H().Rozdeleni->setSizes(sirky);
  Dokonci();
  EXPECT_EQ(H().Informace->width(), p.Sirka);
  EXPECT_EQ(H().Informace->pbSachovnice->height(), p.Vyska);
}

INSTANTIATE_TEST_SUITE_P(Radky, TRozmerInformaci,
                         ::testing::Values(TRozmerPanelu{200, false, 600, 400, 400},
                                           TRozmerPanelu{201, false, 600, 402, 400},
                                           TRozmerPanelu{200, true, 600, 400, 400},
                                           TRozmerPanelu{1000, false, 451, 452, 400},
                                           TRozmerPanelu{1000, false, 351, 352, 352},
                                           TRozmerPanelu{1000, false, 340, 340, 340}));

}  // namespace

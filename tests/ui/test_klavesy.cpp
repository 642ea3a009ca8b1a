// The main window's key map, delivered as the user's keys are: to the control that has the
// focus, seen by the window first.
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "okno_fixture.h"
#include "render/geometrie_mrizky.h"
#include "support/fits_writer.h"
#include "support/ser_raw_pomoc.h"
#include "support/ser_writer.h"
#include "ui/panely/filtr_udalosti.h"
#include "ui/panely/mrizka_nahledu.h"

namespace {

class TKlavesy : public TOknoTest {
 protected:
  // `pocet` images `vyska` rows high, each told by its width (`sirka`, `sirka` + 1, ...), opened
  // on the first.
  void Slozka12(int pocet = 12, uint32_t sirka = 101, uint32_t vyska = 4) {
    for (int i = 0; i < pocet; ++i) {
      const std::vector<uint8_t> v(size_t(sirka + i) * vyska, static_cast<uint8_t>(i * 20));
      ASSERT_TRUE(
          TFitsPisar::Obraz(8, sirka + i, vyska).Data(v).Zapis(Slozka() + "f" + std::to_string(10 + i) + ".fits"));
    }
    Otevri("f10.fits");
    Dokonci();
    H().show();
    QApplication::setActiveWindow(&H());
  }
  void Fokus(QWidget* w) {
    QApplication::setActiveWindow(&H());
    w->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
  }
  // Presses a key on the focused control; true when the control received it.
  bool Stisk(int klavesa, Qt::KeyboardModifiers shift = Qt::NoModifier, bool opakovani = false) {
    QWidget* w = QApplication::focusWidget();
    bool prijato = false;
    TZachyt zachyt(prijato);
    w->installEventFilter(&zachyt);
    QKeyEvent e(QEvent::KeyPress, klavesa, shift, QString(), opakovani);
    QCoreApplication::sendEvent(w, &e);
    w->removeEventFilter(&zachyt);
    return prijato;
  }
  void Vyber(int radek) {
    VyberRadek(radek);
    Dokonci();
  }
  int Radek() { return V().Seznam().AktualniRadek(); }

  struct TZachyt : QObject {
    explicit TZachyt(bool& b) : prijato(b) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) prijato = true;
      return false;
    }
    bool& prijato;
  };
};

// The navigation rows: key, focus, grid or single view, SER playback → the entry moved to
// (the key consumed) or the key passed on to the focused control.
TEST_F(TKlavesy, NavigationTable) {
  Slozka12();
  enum TFokus { Tlacitko, Seznam, Posuvnik, Gamma, Procenta };
  struct TPripad {
    int klavesa;
    TFokus fokus;
    bool mrizka;
    bool ser;
    int od;
    int cil;  // -1: passed on
  };
  const TPripad pripady[] = {
      {Qt::Key_Right, Tlacitko, false, false, 0, 1},
      {Qt::Key_Space, Tlacitko, false, false, 0, 1},
      {Qt::Key_Right, Tlacitko, false, false, 11, -1},  // at the end
      {Qt::Key_Left, Tlacitko, false, false, 5, 4},
      {Qt::Key_Backspace, Tlacitko, false, false, 5, 4},
      {Qt::Key_Left, Tlacitko, false, false, 0, -1},
      {Qt::Key_PageDown, Tlacitko, false, false, 6, 11},  // 5 before the end: the last
      {Qt::Key_PageDown, Tlacitko, false, false, 0, 10},
      {Qt::Key_PageUp, Tlacitko, false, false, 3, 0},
      {Qt::Key_PageUp, Tlacitko, false, false, 11, 1},
      {Qt::Key_End, Tlacitko, false, false, 2, 11},
      {Qt::Key_Home, Tlacitko, false, false, 7, 0},
      {Qt::Key_Home, Tlacitko, false, false, 0, -1},
      {Qt::Key_Down, Tlacitko, false, false, 2, -1},  // single image: Up and Down do nothing
      {Qt::Key_Up, Tlacitko, false, false, 2, -1},
      {Qt::Key_Down, Tlacitko, true, false, 2, 6},  // grid 4 wide
      {Qt::Key_Down, Tlacitko, true, false, 9, 11},
      {Qt::Key_Up, Tlacitko, true, false, 9, 5},
      {Qt::Key_Up, Tlacitko, true, false, 2, 0},
      {Qt::Key_Right, Tlacitko, false, true, 3, -1},  // SER playback: no navigation
      {Qt::Key_Home, Tlacitko, false, true, 3, -1},
      {Qt::Key_Right, Seznam, false, false, 3, -1},  // the input controls keep their keys
      {Qt::Key_Left, Seznam, false, false, 3, -1},
      {Qt::Key_PageDown, Posuvnik, false, false, 3, -1},
      {Qt::Key_Right, Gamma, false, false, 3, -1},
      {Qt::Key_End, Procenta, false, false, 3, -1},
      {Qt::Key_Space, Posuvnik, false, false, 3, -1},
  };
  QWidget* fokusy[] = {H().Horni->tl_Nahledy, H().Soubory->SeznamSouboru, H().Limity->HorniHranice,
                       H().Prepinace->fseGamma, H().Limity->proMinimum};
  H().PanelNahledu->setFixedWidth(4 * 170 + 30);
  H().PanelNahledu->RozmistiNahledy();  // laid out at that width, as when it is shown
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(testing::Message() << "key " << p.klavesa << " focus " << p.fokus << " from " << p.od);
    Sdileny().ZobrazNahledy = p.mrizka;
    Sdileny().PrehravaniPrehravamSer = false;
    Vyber(p.od);
    Sdileny().PrehravaniPrehravamSer = p.ser;
    QWidget* f = fokusy[p.fokus];
    f->setEnabled(true);
    Fokus(f);
    const bool prijato = Stisk(p.klavesa);
    Dokonci();
    EXPECT_EQ(prijato, p.cil < 0);
    if (p.cil >= 0) {
      EXPECT_EQ(Radek(), p.cil);
      EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, p.cil);
      EXPECT_EQ(Snimek().SirkaObrazu, uint32_t(101 + p.cil));
    } else if (p.fokus == Tlacitko) {
      EXPECT_EQ(Radek(), p.od);
    }
  }
  Sdileny().ZobrazNahledy = false;
  Sdileny().PrehravaniPrehravamSer = false;
}

// Up and Down in the grid land on the thumbnail straight above or below, also when the scroll
// bar's width leaves a column fewer than the grid's width alone would hold.
TEST_F(TKlavesy, UpAndDownInTheGridKeepTheColumn) {
  Slozka12();
  H().show();
  H().Horni->tl_Nahledy->click();
  Dokonci();
  const QSize velikosti[] = {{4 * 170 + 5, 300}, {4 * 170 + 5, 2000}, {3 * 170 + 30, 300}};
  for (const QSize& v : velikosti) {
    SCOPED_TRACE(testing::Message() << "grid " << v.width() << " x " << v.height());
    H().PanelNahledu->setFixedSize(v);
    Dokonci();
    Vyber(5);
    Fokus(H().Horni->tl_Nahledy);
    Stisk(Qt::Key_Down);
    Dokonci();
    const TRozlozeniMrizky& r = H().PanelNahledu->Rozlozeni();
    const int dole = Radek();
    ASSERT_GT(dole, 5);
    EXPECT_EQ(PolohaNahledu(r, size_t(dole)).Left, PolohaNahledu(r, 5).Left);
    EXPECT_EQ(PolohaNahledu(r, size_t(dole)).Horni, PolohaNahledu(r, 5).Horni + r.Bunka);
    Stisk(Qt::Key_Up);
    Dokonci();
    EXPECT_EQ(Radek(), 5);
  }
}

// The letter and function keys act whatever has the focus, and the focused control still
// receives them; Q closes only with Ctrl.
TEST_F(TKlavesy, LettersAndFunctionKeys) {
  Slozka12(3);
  for (QWidget* f : {static_cast<QWidget*>(H().Horni->tl_Nahledy), static_cast<QWidget*>(H().Prepinace->fseGamma)}) {
    SCOPED_TRACE(f->objectName().toStdString());
    Fokus(f);
    H().Limity->rbPamatovat->setChecked(true);
    EXPECT_TRUE(Stisk(Qt::Key_A));
    EXPECT_TRUE(H().Limity->rbAutomaticky->isChecked());
    EXPECT_TRUE(Stisk(Qt::Key_N, Qt::ShiftModifier));
    EXPECT_TRUE(H().Limity->rbNepamatovat->isChecked());
    EXPECT_TRUE(Stisk(Qt::Key_P));
    EXPECT_TRUE(H().Limity->rbPamatovat->isChecked());
    const bool informace = H().Informace->isHidden();
    EXPECT_TRUE(Stisk(Qt::Key_F));
    EXPECT_NE(H().Informace->isHidden(), informace);
    Stisk(Qt::Key_F);
    const bool inverze = V().Volby().Inverze;
    EXPECT_TRUE(Stisk(Qt::Key_I));
    Dokonci();
    EXPECT_NE(V().Volby().Inverze, inverze);
    const bool superpixel = H().Prepinace->cbSuperpixel->isChecked();
    EXPECT_TRUE(Stisk(Qt::Key_Q));
    Dokonci();
    EXPECT_NE(H().Prepinace->cbSuperpixel->isChecked(), superpixel);
    EXPECT_FALSE(H().Ukonceno());
    Stisk(Qt::Key_Q);  // back
    Dokonci();
  }
  // S with fitting on: fitting off and the zoom at 100 % (raised as for any small image).
  Fokus(H().Horni->tl_Nahledy);
  H().Pohled->NastavPriblizeni(100);
  const int sto = V().Pohled().PriblizeniProcenta;
  H().Pohled->NastavPriblizeni(10);
  H().Pohled->cbSkalovani->setChecked(true);
  EXPECT_TRUE(Stisk(Qt::Key_S));
  EXPECT_FALSE(V().Volby().Skalovat);
  EXPECT_EQ(V().Pohled().PriblizeniProcenta, sto);
  EXPECT_TRUE(Stisk(Qt::Key_S));
  EXPECT_TRUE(V().Volby().Skalovat);
  // F5 reloads the folder, except during SER playback.
  QSignalSpy znovu(&V(), &TProhlizec::AdresarSeCte);
  Sdileny().PrehravaniPrehravamSer = true;
  Stisk(Qt::Key_F5);
  EXPECT_EQ(znovu.count(), 0);
  Sdileny().PrehravaniPrehravamSer = false;
  Stisk(Qt::Key_F5);
  Dokonci();
  EXPECT_EQ(znovu.count(), 1);
  // F1 shows the about box modally.
  bool videt = false;
  QTimer::singleShot(0, [this, &videt] {
    videt = okna_->frm_oprogramu->isVisible() && okna_->frm_oprogramu->isModal();
    okna_->frm_oprogramu->reject();
  });
  Stisk(Qt::Key_F1);
  EXPECT_TRUE(videt);
  // The file list gives up the letters it would search by, but the window acts on them.
  Fokus(H().Soubory->SeznamSouboru);
  const bool inverze = V().Volby().Inverze;
  Stisk(Qt::Key_I);
  Dokonci();
  EXPECT_NE(V().Volby().Inverze, inverze);
  EXPECT_EQ(Radek(), 0);
  // Ctrl+Q closes the window through its close query.
  EXPECT_FALSE(Stisk(Qt::Key_Q, Qt::ControlModifier));
  EXPECT_TRUE(H().Ukonceno());
}

// The file list gives up the keys the window uses and the codes kept with them (here numpad 6
// and 9, F2 and F4): it neither searches by them nor passes them on. Other keys reach it.
TEST_F(TKlavesy, TheFileListGivesUpTheWindowsKeys) {
  for (const char* j : {"0.fits", "6.fits", "9.fits", "f.fits"})
    ASSERT_TRUE(TFitsPisar::Obraz(8, 4, 4).Data(std::vector<uint8_t>(16, 1)).Zapis(Slozka() + j));
  Otevri("0.fits");
  Dokonci();
  H().show();
  QListView* l = H().Soubory->SeznamSouboru;
  // What the list box leaves goes on to its parent.
  int dal = 0;
  TFiltrUdalosti rodic(nullptr, [&dal](QObject*, QEvent* e) {
    if (e->type() == QEvent::KeyPress) ++dal;
    return false;
  });
  l->parentWidget()->installEventFilter(&rodic);
  const int odstup = QApplication::keyboardInputInterval();
  QApplication::setKeyboardInputInterval(0);  // each key searches alone
  struct TPripad {
    Qt::Key klavesa;
    Qt::KeyboardModifiers shift;
    const char* text;
    int radek;  // the line the list is on afterwards
    int dal;    // presses its parent got
  };
  const TPripad pripady[] = {
      {Qt::Key_6, Qt::KeypadModifier, "6", 0, 0}, {Qt::Key_9, Qt::KeypadModifier, "9", 0, 0},
      {Qt::Key_F2, Qt::NoModifier, "", 0, 0},     {Qt::Key_F4, Qt::NoModifier, "", 0, 0},
      {Qt::Key_F, Qt::NoModifier, "f", 0, 0},     {Qt::Key_6, Qt::NoModifier, "6", 1, 0},
      {Qt::Key_F3, Qt::NoModifier, "", 0, 1},
  };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(testing::Message() << "key " << p.klavesa << " modifiers " << p.shift);
    Vyber(0);
    Fokus(l);
    dal = 0;
    const bool informace = H().Informace->isHidden();
    QTest::keyClick(l, p.klavesa, p.shift);
    Dokonci();
    if (p.klavesa == Qt::Key_F) H().Horni->tl_Informace->click();  // the window's key acted
    EXPECT_EQ(H().Informace->isHidden(), informace);
    EXPECT_EQ(Radek(), p.radek);
    EXPECT_EQ(dal, p.dal);
  }
  l->parentWidget()->removeEventFilter(&rodic);
  QApplication::setKeyboardInputInterval(odstup);
}

// Holding Right while files load: a repeat that arrives during a load waits for it, so the
// list never runs ahead of the view, every file is loaded once in turn, and both end on the
// last entry.
TEST_F(TKlavesy, HeldRightStepsAsFastAsFilesLoad) {
  Slozka12();
  Fokus(H().Horni->tl_Nahledy);
  const uint64_t prvni = Snimek().Cislo;
  int odeslano = 0;
  int napred = 0;  // times the list was seen ahead of the shown file
  std::function<void()> drz = [&] {
    if (Radek() != V().Seznam().IndexAktualnihoSouboru) ++napred;
    for (int k = 0; k < 3 && odeslano < 120; ++k, ++odeslano) Stisk(Qt::Key_Right, Qt::NoModifier, true);
    if (odeslano < 120) QTimer::singleShot(0, &H(), drz);
  };
  QTimer::singleShot(0, &H(), drz);
  H().Soubory->tl_znovu_nacti->click();  // the folder read and load the repeats arrive in
  Dokonci();
  EXPECT_EQ(odeslano, 120);
  EXPECT_EQ(napred, 0);
  EXPECT_EQ(Radek(), 11);
  EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, 11);
  EXPECT_EQ(Snimek().SirkaObrazu, 112u);
  EXPECT_EQ(Snimek().Cislo - prvni, 12u);  // the reload's own load, then one per entry
}

// Space plays or pauses the SER player while its bar is shown, and starts or stops the
// slideshow while its panel is shown; the list stays where it is.
TEST_F(TKlavesy, SpaceDrivesThePlayers) {
  Slozka12(3);
  SerHlavicka h;
  h.hloubka = 8;
  h.sirka = 24;
  h.vyska = 16;
  h.pocetSnimku = 40;
  ZapisSouborTestu(Slozka() + "v.ser", SerSoubor(h, 40));
  Otevri("v.ser");
  Dokonci();
  ASSERT_FALSE(H().pnl_ser_prehravani->isHidden());
  const int ser = Radek();
  Fokus(H().Horni->tl_Nahledy);
  EXPECT_FALSE(Stisk(Qt::Key_Space));
  EXPECT_TRUE(H().pnl_ser_prehravani->Prehrava());
  EXPECT_TRUE(Stisk(Qt::Key_Right));  // passed on: no stepping through the list while it plays
  EXPECT_FALSE(Stisk(Qt::Key_Space));
  EXPECT_FALSE(H().pnl_ser_prehravani->Prehrava());
  Dokonci();
  EXPECT_EQ(Radek(), ser);
  EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, ser);

  Vyber(0);
  H().mi_RezimPrehravani->trigger();
  ASSERT_FALSE(H().pnl_ovl_prehravani->isHidden());
  Fokus(H().Horni->tl_Nahledy);
  EXPECT_FALSE(Stisk(Qt::Key_Space));
  EXPECT_TRUE(H().pnl_ovl_prehravani->Prehrava());
  EXPECT_FALSE(Stisk(Qt::Key_Space));
  EXPECT_FALSE(H().pnl_ovl_prehravani->Prehrava());
  Dokonci();
  EXPECT_EQ(Radek(), 0);
}

}  // namespace

// Keys that reach the list box while the loads they start are running: each load lets messages
// run, so the later keys are handled inside an earlier key's handling. The selection, the
// current line and the shown file end on one entry, whatever the spacing of the keys.
TEST_F(TKlavesy, FastKeysInTheListEndWithSelectionLineAndViewTogether) {
  Slozka12(12, 1501, 1500);  // loads long enough for the keys to arrive during them
  QListView* l = H().Soubory->SeznamSouboru;
  for (const int odstup : {0, 2, 5}) {  // ms between the keys
    SCOPED_TRACE(odstup);
    Vyber(0);
    Fokus(l);
    // A click on the line shown, then eight Down keys, as a user's keys come in.
    const QPoint bod = l->visualRect(l->model()->index(0, 0)).center();
    QWidget* vp = l->viewport();
    for (const QEvent::Type druh : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(vp, new QMouseEvent(druh, bod, vp->mapToGlobal(bod), Qt::LeftButton,
                                                      druh == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                      Qt::NoModifier));
    int odeslano = 0;
    for (int k = 0; k < 8; ++k)
      QTimer::singleShot(odstup * k, l, [l, &odeslano] {
        QCoreApplication::postEvent(l, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        QCoreApplication::postEvent(l, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
        ++odeslano;
      });
    while (odeslano < 8) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Dokonci();
    std::vector<int> vybrane;
    for (int r = 0; r < l->model()->rowCount(); ++r)
      if (l->selectionModel()->isRowSelected(r)) vybrane.push_back(r);
    EXPECT_EQ(Radek(), 8);
    EXPECT_EQ(vybrane, std::vector<int>{8});
    EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, 8);
    EXPECT_EQ(Snimek().SirkaObrazu, 1509u);
  }
}

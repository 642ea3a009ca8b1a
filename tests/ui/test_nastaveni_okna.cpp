#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "common/ini.h"
#include "okno_fixture.h"

namespace {

class TNastaveniOkna : public TOknoTest {
 protected:
  // Closes the window as the user does, answering the message box it shows meanwhile; the
  // box's text and title, empty when none came.
  std::pair<QString, QString> ZavriSeZpravou() {
    Tfrm_dialog& d = *okna_->frm_dialog;
    std::pair<QString, QString> zprava;
    QTimer hlidac;
    hlidac.setInterval(5);
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
      if (!d.isVisible()) return;
      zprava = {d.Label1->toPlainText(), d.windowTitle()};
      d.tl_OK->click();
    });
    hlidac.start();
    EXPECT_TRUE(Zavri());
    return zprava;
  }
};

TEST_F(TNastaveniOkna, MaximisedWindowStoresItsNormalGeometry) {
  H().show();
  H().setGeometry(150, 120, 1100, 700);
  QCoreApplication::processEvents();
  H().showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(H().isMaximized());
  ASSERT_TRUE(Zavri());
  TIniSoubor ini;
  ASSERT_TRUE(ini.Nacti(KonfSoubor()));
  EXPECT_TRUE(ini.CtiBool("okno", "maximalizovano", false));
  EXPECT_EQ(ini.CtiInteger("okno", "zleva", 0), 150);
  EXPECT_EQ(ini.CtiInteger("okno", "shora", 0), 120);
  EXPECT_EQ(ini.CtiInteger("okno", "sirka", 0), 1100);
  EXPECT_EQ(ini.CtiInteger("okno", "vyska", 0), 700);
}

TEST_F(TNastaveniOkna, NormalWindowStoresItsGeometryAndTheControls) {
  H().show();
  H().setGeometry(40, 30, 1010, 690);
  H().Prepinace->cbInverze->setChecked(true);
  H().Limity->rbNepamatovat->setChecked(true);
  H().Prepinace->Metody[0]->trigger();
  H().KvalityJpeg[6]->trigger();
  H().Prepinace->fseGamma->setValue(1.5);
  QCoreApplication::processEvents();
  ASSERT_TRUE(Zavri());
  TIniSoubor ini;
  ASSERT_TRUE(ini.Nacti(KonfSoubor()));
  EXPECT_FALSE(ini.CtiBool("okno", "maximalizovano", true));
  EXPECT_EQ(ini.CtiInteger("okno", "sirka", 0), 1010);
  EXPECT_EQ(ini.CtiInteger("okno", "vyska", 0), 690);
  EXPECT_TRUE(ini.CtiBool("nastaveni", "inverzne", false));
  EXPECT_EQ(ini.CtiInteger("nastaveni", "pamatovat", 0), 1);
  EXPECT_EQ(ini.CtiInteger("nastaveni", "metoda_prekresleni", 0), 0);
  EXPECT_EQ(ini.CtiInteger("nastaveni", "kvalita_kom", 0), 6);
  EXPECT_EQ(ini.CtiFloat("nastaveni", "gamma", 0), 1.5);
  EXPECT_EQ(ini.CtiText("nastaveni", "jazyk", ""), "ENG");  // LANG is not Czech here
}

// A settings folder that cannot be made: the close says so in the message box, and the window
// closes all the same.
TEST_F(TNastaveniOkna, AFailedSaveIsShownWhenTheWindowCloses) {
  std::system(("rm -rf '" + konfigurace_ + "/kelvora'").c_str());
  std::ofstream(konfigurace_ + "/kelvora") << "a file where the folder should be";
  const auto [text, titulek] = ZavriSeZpravou();
  EXPECT_TRUE(text.contains(QString::fromStdString(KonfSoubor()))) << text.toStdString();
  EXPECT_EQ(titulek, QString::fromStdString(STR_CHYBA));
  std::remove((konfigurace_ + "/kelvora").c_str());
}

// No home folder gives no settings file: the close says the settings are not kept, and writes
// nothing anywhere.
TEST_F(TNastaveniOkna, WithoutAHomeTheCloseSaysTheSettingsAreNotKept) {
  H().KonfSoubor.clear();
  const auto [text, titulek] = ZavriSeZpravou();
  EXPECT_EQ(text.toStdString(), STR_BEZ_DOMOVSKE_SLOZKY);
  EXPECT_EQ(titulek.toStdString(), STR_VAROVANI);
  struct stat st {};
  EXPECT_NE(stat(KonfSoubor().c_str(), &st), 0);
}

// Settings kept in a dotfiles folder and linked in: the close writes the file the link names,
// though it does not exist yet, and the link stays.
TEST_F(TNastaveniOkna, ALinkedSettingsFileStaysALink) {
  const std::string cil = Slozka() + "dotfiles/nastaveni.ini";
  ASSERT_EQ(::mkdir((Slozka() + "dotfiles").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(cil.c_str(), KonfSoubor().c_str()), 0);
  ASSERT_TRUE(Zavri());
  struct stat st {};
  ASSERT_EQ(::lstat(KonfSoubor().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  TIniSoubor ini;
  ASSERT_TRUE(ini.Nacti(cil));
  EXPECT_EQ(ini.CtiText("nastaveni", "jazyk", ""), "ENG");
  std::remove(KonfSoubor().c_str());
}

// A stored file is applied at start-up, and what the window does not hold itself is written
// back unchanged (the sort-order section and keys of windows that keep them).
class TUlozeneNastaveni : public TOknoTest {
  std::string PredStartem() const override {
    return "[okno]\nmaximalizovano=0\n[nastaveni]\njazyk=CZE\npamatovat=3\ngamma=0.09\ngamma_korekce=1\n"
           "interpolace=2\nmetoda_prekresleni=1\nvlastnilimit=1\nlimit1max=1000\nlimit1pozice=700\n"
           "limit2pozice=5\nb1=123\nbayer=3\nrazeni=0\nneznamy=ano\n[RAZENI]\nseznam=EXPTIME\n";
  }
};

TEST_F(TUlozeneNastaveni, AppliesTheFileAndKeepsWhatItDoesNotOwn) {
  EXPECT_EQ(KonfJazyk, jzCestina);
  EXPECT_EQ(H().Soubory->tl_Otevri->text(), QString::fromUtf8("Otevřít adresář"));
  EXPECT_TRUE(H().Limity->rbAutomaticky->isChecked());
  EXPECT_DOUBLE_EQ(H().Prepinace->fseGamma->value(), 2.2);  // out of range: the default
  EXPECT_FLOAT_EQ(Sdileny().Gamma_Korekce, 1.0f / 2.2f);
  EXPECT_TRUE(H().Prepinace->cbGammaKorekce->isChecked());
  EXPECT_TRUE(Sdileny().Aplikuj_Korekci);
  EXPECT_GT(Sdileny().GammaLut[32768], 47000);  // the table follows the gamma
  EXPECT_EQ(static_cast<int>(V().Volby().Interpolace), 2);
  EXPECT_TRUE(H().Pohled->mi_IntAuto->isChecked());
  EXPECT_EQ(H().StavovyRadek->TextPanelu(4), QString::fromUtf8("Hladká interpolace: automaticky"));
  EXPECT_TRUE(H().Prepinace->Metody[1]->isChecked());
  EXPECT_EQ(H().Limity->HorniHranice->Maximum(), 1000);
  EXPECT_EQ(H().Limity->SpodniHranice->Maximum(), 999);
  EXPECT_EQ(H().Limity->HorniHranice->Pozice(), 700);
  EXPECT_EQ(H().Limity->SpodniHranice->Pozice(), 5);
  EXPECT_EQ(H().Limity->tl_Limity->text(), "1000");
  EXPECT_TRUE(V().Volby().VlastniLimit);
  EXPECT_TRUE(H().Prepinace->Vzory[3]->isChecked());
  EXPECT_TRUE(H().Soubory->rbCas->isChecked());

  ASSERT_TRUE(Zavri());
  TIniSoubor ini;
  ASSERT_TRUE(ini.Nacti(KonfSoubor()));
  EXPECT_EQ(ini.CtiText("RAZENI", "seznam", ""), "EXPTIME");
  EXPECT_EQ(ini.CtiText("nastaveni", "neznamy", ""), "ano");
  EXPECT_EQ(ini.CtiInteger("nastaveni", "b1", 0), 123);
  EXPECT_EQ(ini.CtiText("nastaveni", "jazyk", ""), "CZE");
  EXPECT_EQ(ini.CtiInteger("nastaveni", "limit1max", 0), 1000);
  EXPECT_EQ(ini.CtiInteger("nastaveni", "bayer", 0), 3);
  EXPECT_EQ(ini.CtiInteger("nastaveni", "pamatovat", 0), 3);
}

// Panel widths from the file are held to the window: the view keeps its share.
class TSirokePanely : public TOknoTest {
  std::string PredStartem() const override {
    return "[nastaveni]\nsirkapanelu=1500000000\nsirkainformaci=2000000000\nukazinformace=1\n";
  }
};

TEST_F(TSirokePanely, AreHeldToTheWindow) {
  H().show();
  QCoreApplication::processEvents();
  const int okno = H().width();
  EXPECT_GE(H().pnl_hlavni->width(), 275);
  EXPECT_GE(H().Informace->width(), 330);
  EXPECT_GE(H().Pohled->width(), 150);
  EXPECT_LE(H().pnl_hlavni->width() + H().Informace->width() + H().Pohled->width(), okno);
}

}  // namespace

// Stored widths wider than the window shows at its normal size, and the window maximised.
class TMaximalizovanePanely : public TOknoTest {
 protected:
  std::string PredStartem() const override {
    return "[okno]\nmaximalizovano=1\n[nastaveni]\nsirkapanelu=600\nsirkainformaci=500\nukazinformace=1\n";
  }
  int Px(int32_t ulozena) const { return SirkaNaPixely(ulozena, Sdileny().PomerDPI); }
  std::pair<int64_t, int64_t> UlozeneSirky() {
    TIniSoubor ini;
    EXPECT_TRUE(ini.Nacti(KonfSoubor()));
    return {ini.CtiInteger("nastaveni", "sirkapanelu", 0), ini.CtiInteger("nastaveni", "sirkainformaci", 0)};
  }
  // Drags the handle left of the view by `o` pixels, as the user does with the mouse.
  void Tahni(int o) {
    QWidget* h = H().Rozdeleni->handle(1);
    auto posli = [h](QEvent::Type typ, QPoint kde, Qt::MouseButtons tlacitka) {
      QMouseEvent e(typ, kde, h->mapToGlobal(kde), Qt::LeftButton, tlacitka, Qt::NoModifier);
      QCoreApplication::sendEvent(h, &e);
    };
    posli(QEvent::MouseButtonPress, {1, 10}, Qt::LeftButton);
    posli(QEvent::MouseMove, {1 + o, 10}, Qt::LeftButton);
    posli(QEvent::MouseButtonRelease, {1 + o, 10}, Qt::NoButton);
  }
};

TEST_F(TMaximalizovanePanely, AStartAndACloseLeaveTheStoredWidths) {
  H().show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(H().isMaximized());
  ASSERT_TRUE(Zavri());
  EXPECT_EQ(UlozeneSirky(), std::make_pair(int64_t{600}, int64_t{500}));
}

// The widths are held to the size the window is shown at, also when that size comes after the
// first show (a window manager maximises a window that is already mapped).
TEST_F(TMaximalizovanePanely, TheWidthsFollowTheSizeTheWindowIsShownAt) {
  H().show();
  QCoreApplication::processEvents();
  H().resize(1600, 1000);
  QCoreApplication::processEvents();
  EXPECT_EQ(H().pnl_hlavni->width(), Px(600));
  EXPECT_EQ(H().Informace->width(), Px(500));
  H().resize(1100, 1000);  // too small for both: the view keeps its share
  QCoreApplication::processEvents();
  EXPECT_GE(H().Pohled->width(), 150);
  H().resize(1700, 1000);
  QCoreApplication::processEvents();
  EXPECT_EQ(H().pnl_hlavni->width(), Px(600));
  EXPECT_EQ(H().Informace->width(), Px(500));
}

// Once the user drags a handle the widths are theirs: kept through resizes and written.
TEST_F(TMaximalizovanePanely, AUsersDragIsKeptAndWritten) {
  H().show();
  QCoreApplication::processEvents();
  H().resize(1600, 1000);
  QCoreApplication::processEvents();
  Tahni(-80);
  QCoreApplication::processEvents();
  const int levy = H().pnl_hlavni->width();
  EXPECT_EQ(levy, Px(600) - 80);
  H().resize(1700, 1000);
  QCoreApplication::processEvents();
  EXPECT_EQ(H().pnl_hlavni->width(), levy);
  ASSERT_TRUE(Zavri());
  EXPECT_EQ(UlozeneSirky().first, SirkaZPixelu(levy, Sdileny().PomerDPI));
}

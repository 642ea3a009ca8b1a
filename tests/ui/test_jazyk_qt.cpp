/*
 * Tests the Qt side of the language tables. NajdiPrvek finds an object by name under a window, and
 * PouzijText writes the text into the property that suits that object's type and kind of text,
 * returning false when nothing matches. TJazykQt, fed windows through PridejOkno and hooks for the
 * status panels and the application title, applies a whole language through NastavJazykHl. It
 * lists the names the applied language had texts for but could not place. The second test switches
 * English and Czech in turn and restores the shared state and KonfJazyk at the end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <memory>

#include "common/definice.h"
#include "common/jazyk.h"
#include "common/okno_dialog.h"
#include "ui/okna/jazyk_qt.h"

namespace {
// Creates a T named `jmeno` with `rodic` as its parent when that is a widget, so the parent owns
// and deletes it and NajdiPrvek can reach it by name.
template <class T>
T* Prvek(QObject* rodic, const char* jmeno) {
  T* w = new T(qobject_cast<QWidget*>(rodic));
  w->setObjectName(jmeno);
  return w;
}
}  // namespace

TEST(JazykQt, TextGoesToThePropertyOfTheObjectsType) {
  QWidget okno;
  okno.setObjectName("okno");
  auto* tlacitko = Prvek<QPushButton>(&okno, "tl");
  auto* radio = Prvek<QRadioButton>(&okno, "rb");
  auto* check = Prvek<QCheckBox>(&okno, "cb");
  auto* label = Prvek<QLabel>(&okno, "lbl");
  auto* skupina = Prvek<QGroupBox>(&okno, "gb");
  auto* menu = Prvek<QMenu>(&okno, "MenuItem3");
  auto* akce = new QAction(menu);
  akce->setObjectName("mi_IntVyp");
  menu->addAction(akce);
  auto* tabulka = Prvek<QTableWidget>(&okno, "vl");
  auto* strom = Prvek<QTreeWidget>(&okno, "tree");
  auto* pohled = Prvek<QTableView>(&okno, "view");
  QStandardItemModel model(0, 2);
  pohled->setModel(&model);
  auto* edit = Prvek<QLineEdit>(skupina, "le_predpona");
  auto* popisekEditu = Prvek<QLabel>(skupina, "popisek");
  // Text of kind PopisekEditu for the edit lands on the label whose buddy it is, not on the edit.
  popisekEditu->setBuddy(edit);
  auto* dialog = new QFileDialog(&okno);
  dialog->setObjectName("dlg_vyber_soubor");

  using D = TDruhTextu;
  // An empty name addresses the window itself, and Popisek there sets its window title.
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, ""), D::Popisek, "Okno"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "tl"), D::Popisek, "T"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "tl"), D::Napoveda, "Hint"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "rb"), D::Popisek, "R"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "cb"), D::Popisek, "C"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "lbl"), D::Popisek, "L"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "gb"), D::Popisek, "G"));
  // For a submenu the text becomes its title, which its menu action shows too.
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "MenuItem3"), D::PolozkaMenu, "Sub"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "mi_IntVyp"), D::PolozkaMenu, "Vypnout"));
  // A table widget takes column titles on its header items, while a plain table view takes them
  // through its model's header data.
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "vl"), D::TitulekSloupce0, "Vlastnost"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "vl"), D::TitulekSloupce1, "Hodnota"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "tree"), D::TitulekSloupce1, "H"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "view"), D::TitulekSloupce0, "K"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "le_predpona"), D::PopisekEditu, "Předpona"));
  EXPECT_TRUE(PouzijText(NajdiPrvek(&okno, "dlg_vyber_soubor"), D::TitulekDialogu, "Vybrat adresář"));

  EXPECT_EQ(okno.windowTitle(), "Okno");
  EXPECT_EQ(tlacitko->text(), "T");
  EXPECT_EQ(tlacitko->toolTip(), "Hint");
  EXPECT_EQ(radio->text(), "R");
  EXPECT_EQ(check->text(), "C");
  EXPECT_EQ(label->text(), "L");
  EXPECT_EQ(skupina->title(), "G");
  EXPECT_EQ(menu->title(), "Sub");
  EXPECT_EQ(menu->menuAction()->text(), "Sub");
  EXPECT_EQ(akce->text(), "Vypnout");
  EXPECT_EQ(tabulka->horizontalHeaderItem(0)->text(), "Vlastnost");
  EXPECT_EQ(tabulka->horizontalHeaderItem(1)->text(), "Hodnota");
  EXPECT_EQ(strom->headerItem()->text(1), "H");
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "K");
  EXPECT_EQ(popisekEditu->text(), QString::fromUtf8("Předpona"));
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Vybrat adresář"));

  // Objects that take no such text, and names that are not there.
  EXPECT_FALSE(PouzijText(NajdiPrvek(&okno, "vl"), D::Popisek, "x"));
  // Each of these pairs an object with a kind of text its type has no place for, or names an
  // object that is not there, or uses a kind the action has no place for.
  EXPECT_FALSE(PouzijText(NajdiPrvek(&okno, "lbl"), D::TitulekSloupce0, "x"));
  EXPECT_FALSE(PouzijText(NajdiPrvek(&okno, "tl"), D::PopisekEditu, "x"));
  EXPECT_FALSE(PouzijText(NajdiPrvek(&okno, "chybi"), D::Popisek, "x"));
  EXPECT_FALSE(PouzijText(akce, D::TitulekDialogu, "x"));
}

TEST(JazykQt, TheSwitchReachesEveryWindowByName) {
  // Called again at the end, so tests run after this one start from a fresh shared state too.
  VytvorSdilenyStav();  // fresh state for this test, restored below
  Sdileny().SoucasnyAdresar = "/data/";

  // A main window that owns a dialog with a Label1 of its own.
  auto hlavni = std::make_unique<QWidget>();
  hlavni->setObjectName("frm_hlavni");
  auto* nahledy = Prvek<QPushButton>(hlavni.get(), "tl_Nahledy");
  auto* znovu = Prvek<QPushButton>(hlavni.get(), "tl_znovu_nacti");
  auto* podmenu = Prvek<QMenu>(hlavni.get(), "MenuItem11");
  auto* razeni = new QDialog(hlavni.get());
  razeni->setObjectName("frm_razeni");
  auto* razeniLabel = Prvek<QLabel>(razeni, "Label1");
  // Neither a child of the main window nor passed to PridejOkno, yet expected to be translated
  // below, so windows are reached by name as well.
  auto limit = std::make_unique<QDialog>();
  limit->setObjectName("frm_limit");
  auto* limitLabel = Prvek<QLabel>(limit.get(), "Label1");
  // Its Yes, Cancel and OK buttons are checked in both languages.
  Tfrm_dialog dialog;

  TJazykQt j;
  j.PridejOkno(hlavni.get());
  std::map<int, QString> panely, aktualizovane;
  QString titulekAplikace;
  j.NastavPanel = [&](int p, const QString& t) { panely[p] = t; };
  j.AktualizujPanel = [&](int p, const QString& t) { aktualizovane[p] = t; };
  j.TitulekAplikace = [&](const QString& t) { titulekAplikace = t; };
  int jinak = 0;
  // Gets the texts the switch cannot place itself; taking only the main window's file dialog, once
  // per language, gives the count of 2 expected after the loop.
  j.Jinak = [&](std::string_view okno, std::string_view prvek, TDruhTextu, const QString&) {
    if (okno != "frm_hlavni" || prvek != "dlg_vyber_soubor") return false;
    ++jinak;
    return true;
  };

  for (TJazyk jazyk : {jzAnglictina, jzCestina}) {
    KonfJazyk = jazyk;
    // Cleared before each switch so Nevyuzite holds only what that switch could not place.
    j.VymazNevyuzite();
    NastavJazykHl(jazyk, j);
    const bool en = jazyk == jzAnglictina;
    EXPECT_EQ(titulekAplikace, "Kelvora");
    // The main window's title joins the application title with the current folder set above.
    EXPECT_EQ(hlavni->windowTitle(), "Kelvora - /data/");
    EXPECT_EQ(nahledy->text(), QString::fromUtf8(en ? "Thumbnails" : "Náhledy"));
    EXPECT_EQ(znovu->toolTip(), QString::fromUtf8(en ? "Reload folder (F5)" : "Znovu načíst adresář (F5)"));
    EXPECT_EQ(podmenu->title(), QString::fromUtf8(en ? "Image redraw method" : "Metoda překreslení obrázku"));
    EXPECT_EQ(razeni->windowTitle(), QString::fromUtf8(en ? "Customize order" : "Upravit řazení"));
    EXPECT_EQ(razeniLabel->text(), QString::fromUtf8(en ? "Prefered order" : "Přednostní řazení"));
    EXPECT_EQ(limit->windowTitle(), QString::fromUtf8(en ? "Histogram limit" : "Limit histogramu"));
    EXPECT_EQ(limitLabel->text(), QString::fromUtf8(en ? "Histogram limit:" : "Limit histogramu:"));
    EXPECT_EQ(dialog.tl_ANO->text(), en ? "Yes" : "Ano");
    EXPECT_EQ(dialog.tl_ZRUSIT->text(), QString::fromUtf8(en ? "Cancel" : "Zrušit"));
    EXPECT_EQ(dialog.tl_OK->text(), "OK");
    // The file count goes through AktualizujPanel, the interpolation state through NastavPanel.
    EXPECT_EQ(aktualizovane[1], QString::fromUtf8(en ? "Number of files: 0" : "Počet souborů: 0"));
    EXPECT_EQ(panely[4], QString::fromUtf8(en ? "Smooth interpolation: off" : "Hladká interpolace: vypnuto"));
    // What these few windows lack is reported, what they have is not.
    const auto& n = j.Nevyuzite();
    // frm_editor is never created here, so its button is reported; names that were placed, or
    // taken by Jinak, are not.
    EXPECT_NE(std::find(n.begin(), n.end(), "frm_editor.tl_uloz"), n.end());
    EXPECT_EQ(std::find(n.begin(), n.end(), "frm_hlavni.tl_Nahledy"), n.end());
    EXPECT_EQ(std::find(n.begin(), n.end(), "frm_hlavni.dlg_vyber_soubor"), n.end());
    EXPECT_EQ(std::find(n.begin(), n.end(), "frm_dialog.tl_NE"), n.end());
  }
  EXPECT_EQ(jinak, 2);
  // Restores the language the shared configuration is expected to start in.
  KonfJazyk = jzCestina;
  VytvorSdilenyStav();
}

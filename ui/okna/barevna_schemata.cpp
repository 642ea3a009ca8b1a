#include "ui/okna/barevna_schemata.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>

namespace {

constexpr const char* kVynechane[] = {"HlavniScrollBox", "PanelNahledu", "pnl_ukazatel", "pnl_histogram"};
constexpr const char* kVlastniBarvy = "vlastniBarvy";  // the property PonechBarvy sets

// Sets a colour role for the active and inactive states; background roles for the disabled
// state too, so that disabled text keeps its own greyed colour.
void Nastav(QWidget* w, QPalette::ColorRole role, const QColor& c, bool pozadi) {
  if (!c.isValid()) return;
  QPalette p = w->palette();
  p.setColor(QPalette::Active, role, c);
  p.setColor(QPalette::Inactive, role, c);
  if (pozadi) p.setColor(QPalette::Disabled, role, c);
  w->setPalette(p);
}
void Pozadi(QWidget* w, QPalette::ColorRole role, const QColor& c) { Nastav(w, role, c, true); }
void Pismo(QWidget* w, const QColor& c) {
  for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) Nastav(w, r, c, false);
}

// A plain container: a panel of the window, not a widget that paints itself.
bool Panel(const QWidget* w) {
  const QMetaObject* m = w->metaObject();
  return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject;
}

void Obarvi(QWidget* w, const QColor& pozadi, const QColor& tlacitka, const QColor& vstupy, const QColor& pismo) {
  const QString jmeno = w->objectName();
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (jmeno == "lbl_Souradnice") return;
    if (jmeno == "lbl_ser_cislo_snimku") {
      l->setAutoFillBackground(true);
      Pozadi(l, QPalette::Window, vstupy);
      return;
    }
    Pismo(l, pismo);
  } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
    Pozadi(w, QPalette::Window, pozadi);
    // The indicator's mark is drawn in the font colour: its box takes the input colour, on which
    // the scheme's font is read in every edit (the system's box would hide a light font).
    Pozadi(w, QPalette::Base, vstupy);
    Pismo(w, pismo);
  } else if (auto* t = qobject_cast<QToolButton*>(w); t && t->arrowType() != Qt::NoArrow) {
    // An arrow control: its arrow only, in the scheme's arrow colour (the hover colour is set
    // by its owner while the mouse is over it).
    const QColor c = BarvaQt(Sdileny().DefinovanaBarvaVychoziSipky, QApplication::palette());
    for (QPalette::ColorRole r : {QPalette::ButtonText, QPalette::WindowText}) Nastav(t, r, c, false);
  } else if (qobject_cast<QAbstractButton*>(w)) {
    Pozadi(w, QPalette::Button, tlacitka);
    Pismo(w, pismo);
  } else if (qobject_cast<QSplitter*>(w) || qobject_cast<QSplitterHandle*>(w) || qobject_cast<QScrollBar*>(w)) {
    Pozadi(w, QPalette::Button, tlacitka);
    Pozadi(w, QPalette::Window, tlacitka);
  } else if (auto* t = qobject_cast<QTableWidget*>(w); t && t->columnCount() == 2) {
    Pozadi(t, QPalette::Base, vstupy);
    Pismo(t, pismo);
    for (QHeaderView* h : {t->horizontalHeader(), t->verticalHeader()}) {
      Pozadi(h, QPalette::Button, tlacitka);
      Pozadi(h, QPalette::Window, tlacitka);
      Pismo(h, pismo);
    }
  } else if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)) {
    Pozadi(w, QPalette::Base, vstupy);
    Pismo(w, pismo);
  } else if (qobject_cast<QGroupBox*>(w)) {
    w->setAutoFillBackground(true);
    Pozadi(w, QPalette::Window, vstupy);
    Pismo(w, pismo);
  } else if (qobject_cast<QAbstractSpinBox*>(w)) {
    Pozadi(w, QPalette::Base, tlacitka);
    Pozadi(w, QPalette::Button, tlacitka);
    Pismo(w, pismo);
  } else if (qobject_cast<QStatusBar*>(w)) {
    w->setAutoFillBackground(true);
    Pozadi(w, QPalette::Window, tlacitka);
    Pismo(w, pismo);
  } else if (qobject_cast<QDialog*>(w) || qobject_cast<QMainWindow*>(w) || Panel(w)) {
    Pozadi(w, QPalette::Window, pozadi);
    Pismo(w, pismo);
  }
}

QColor Systemova(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

void ObarviVsechnaOkna(const QColor& pozadi, const QColor& tlacitka, const QColor& vstupy, const QColor& pismo) {
  for (QWidget* okno : QApplication::topLevelWidgets())
    if (!qobject_cast<QMenu*>(okno)) ObarviKomponentu(okno, pozadi, tlacitka, vstupy, pismo);
}

}  // namespace

QColor BarvaQt(TBarva b, const QPalette& paleta) {
  switch (b) {
    case clDefault: return {};
    case clWindow: return paleta.color(QPalette::Base);
    case clWindowText: return paleta.color(QPalette::Text);
    case clBtnFace: return paleta.color(QPalette::Button);
    case clBtnText: return paleta.color(QPalette::ButtonText);
    case clHighlight: return paleta.color(QPalette::Highlight);
    default: break;
  }
  if (b & 0x80000000u) return paleta.color(QPalette::Window);
  return QColor(static_cast<int>(b & 255), static_cast<int>(b >> 8 & 255), static_cast<int>(b >> 16 & 255));
}

void NastavVychoziBarvy(TSdilenyStav& s) {
  s.DefinovanaBarvaOkna = clWindow;
  s.DefinovanaBarvaTextu = clWindowText;
  s.DefinovanaBarvaUpravy = 0xC8FFFF;
  s.DefinovanaBarvaTextuUpravy = clDefault;
  s.DefinovanaBarvaSmazani = 0xC8C8FF;
  s.DefinovanaBarvaTextuSmazani = clDefault;
  s.DefinovanaBarvaZvyrezneneSipky = clHighlight;
  s.DefinovanaBarvaVychoziSipky = clBlack;
}

void NastavVlastniBarvy(TSdilenyStav& s, TBarva vstupniPole, TBarva pismo) {
  s.DefinovanaBarvaOkna = vstupniPole;
  s.DefinovanaBarvaTextu = pismo;
  s.DefinovanaBarvaUpravy = 0x5A5A;
  s.DefinovanaBarvaTextuUpravy = 0xC8C8;
  s.DefinovanaBarvaSmazani = 0xC8;
  s.DefinovanaBarvaTextuSmazani = 0;
  s.DefinovanaBarvaZvyrezneneSipky = vstupniPole;
  s.DefinovanaBarvaVychoziSipky = pismo;
}

void PonechBarvy(QWidget* w) { w->setProperty(kVlastniBarvy, true); }

void ObarviKomponentu(QObject* komponenta, const QColor& pozadi, const QColor& tlacitka, const QColor& vstupy,
                      const QColor& pismo) {
  if (komponenta->property(kVlastniBarvy).toBool()) return;
  for (const char* j : kVynechane)
    if (komponenta->objectName() == QLatin1String(j)) {
      // A scroll bar placed on such a panel is a control of the window (the thumbnail grid's):
      // it is recoloured as the window's other scroll bars are.
      for (QScrollBar* s : komponenta->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        Obarvi(s, pozadi, tlacitka, vstupy, pismo);
      return;
    }
  if (auto* w = qobject_cast<QWidget*>(komponenta)) Obarvi(w, pozadi, tlacitka, vstupy, pismo);
  for (QObject* d : komponenta->children()) {
    // Another window (a dialog the window owns) is recoloured as a window of its own.
    if (auto* w = qobject_cast<QWidget*>(d); w && w->isWindow()) continue;
    ObarviKomponentu(d, pozadi, tlacitka, vstupy, pismo);
  }
}

void NastavVychoziBarevneSchema() {
  TSdilenyStav& s = Sdileny();
  s.BarevneSchema = 0;
  NastavVychoziBarvy(s);
  ObarviVsechnaOkna(Systemova(QPalette::Window), Systemova(QPalette::Button), Systemova(QPalette::Base),
                    Systemova(QPalette::ButtonText));
}

void NastavVlastniBarevneSchema(const TVlastniBarvy& b) {
  TSdilenyStav& s = Sdileny();
  s.BarevneSchema = 1;
  NastavVlastniBarvy(s, b[2], b[3]);
  const QPalette& p = QApplication::palette();
  ObarviVsechnaOkna(BarvaQt(b[0], p), BarvaQt(b[1], p), BarvaQt(b[2], p), BarvaQt(b[3], p));
}

void PouzijBarevneSchema(const TVlastniBarvy& barvy) {
  if (Sdileny().BarevneSchema == 1)
    NastavVlastniBarevneSchema(barvy);
  else
    NastavVychoziBarevneSchema();
}

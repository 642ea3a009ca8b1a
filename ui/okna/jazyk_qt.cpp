/*
 * Puts translated texts onto Qt windows and controls found by their object names. NastavText finds
 * the window among the registered windows, then among all top-level widgets, and finds the named
 * control inside it without entering dialogs that the window owns. PouzijText then sets the text
 * in the way that kind of control takes it. If no control takes the text, the Jinak callback gets
 * a chance, and otherwise "window.control" is recorded in nevyuzite_. Panel texts and the
 * application title go only through optional callbacks.
 */
#include "ui/okna/jazyk_qt.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Uses the data and size, so a string_view that does not end in a zero converts correctly.
QString Q(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }

// A window of its own inside another window's tree (a dialog it owns); menus are popups
// but belong to the window that holds them.
bool JeJineOkno(const QObject* o) {
  const auto* w = qobject_cast<const QWidget*>(o);
  return w && w->isWindow() && !qobject_cast<const QMenu*>(w);
}

// Depth-first, in children() order, so the first object with the name wins.
QObject* Hledej(QObject* koren, const QString& jmeno) {
  for (QObject* d : koren->children()) {
    if (d->objectName() == jmeno) return d;  // an owned dialog itself may be the target
    if (JeJineOkno(d)) continue;             // but its controls are not this window's
    if (QObject* n = Hledej(d, jmeno)) return n;
  }
  return nullptr;
}

bool TitulekSloupce(QObject* cil, int sloupec, const QString& text) {
  if (auto* t = qobject_cast<QTableWidget*>(cil)) {
    // Grows the table so the column exists: with one column and sloupec 1, it gets two columns.
    if (t->columnCount() <= sloupec) t->setColumnCount(sloupec + 1);
    if (QTableWidgetItem* h = t->horizontalHeaderItem(sloupec)) {
      h->setText(text);
    } else {
      t->setHorizontalHeaderItem(sloupec, new QTableWidgetItem(text));
    }
    return true;
  }
  if (auto* t = qobject_cast<QTreeWidget*>(cil)) {
    if (t->columnCount() <= sloupec) t->setColumnCount(sloupec + 1);
    t->headerItem()->setText(sloupec, text);
    return true;
  }
  // Other views go through their model, and the model's answer is the result.
  if (auto* v = qobject_cast<QAbstractItemView*>(cil); v && v->model())
    return v->model()->setHeaderData(sloupec, Qt::Horizontal, text);
  return false;
}

}  // namespace

bool PouzijText(QObject* cil, TDruhTextu druh, const QString& text) {
  if (!cil) return false;
  switch (druh) {
    case TDruhTextu::Popisek:
    case TDruhTextu::PolozkaMenu:
      // QMenu is tested first: a menu is a window widget too, and it must get a title, not a
      // window title.
      if (auto* m = qobject_cast<QMenu*>(cil)) {
        m->setTitle(text);
      } else if (auto* b = qobject_cast<QAbstractButton*>(cil)) {
        b->setText(text);
      } else if (auto* l = qobject_cast<QLabel*>(cil)) {
        l->setText(text);
      } else if (auto* g = qobject_cast<QGroupBox*>(cil)) {
        g->setTitle(text);
      } else if (auto* a = qobject_cast<QAction*>(cil)) {
        a->setText(text);
      } else if (auto* w = qobject_cast<QWidget*>(cil); w && w->isWindow()) {
        w->setWindowTitle(text);
      } else {
        return false;
      }
      return true;
    case TDruhTextu::Napoveda:
      if (auto* w = qobject_cast<QWidget*>(cil)) {
        w->setToolTip(text);
      } else if (auto* a = qobject_cast<QAction*>(cil)) {
        a->setToolTip(text);
      } else {
        return false;
      }
      return true;
    case TDruhTextu::TitulekDialogu:
      if (auto* w = qobject_cast<QWidget*>(cil)) {
        w->setWindowTitle(text);
        return true;
      }
      return false;
    // Either the label itself, or the first label anywhere in the control's window whose buddy is
    // the control.
    case TDruhTextu::PopisekEditu: {
      if (auto* l = qobject_cast<QLabel*>(cil)) {
        l->setText(text);
        return true;
      }
      auto* w = qobject_cast<QWidget*>(cil);
      if (!w) return false;
      for (QLabel* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w) {
          l->setText(text);
          return true;
        }
      return false;
    }
    case TDruhTextu::TitulekSloupce0: return TitulekSloupce(cil, 0, text);
    case TDruhTextu::TitulekSloupce1: return TitulekSloupce(cil, 1, text);
  }
  return false;
}

QObject* NajdiPrvek(QWidget* okno, std::string_view prvek) {
  if (!okno) return nullptr;
  // An empty control name means the window itself.
  if (prvek.empty()) return okno;
  return Hledej(okno, Q(prvek));
}

void TJazykQt::PridejOkno(QWidget* okno) {
  // Held as QPointer, so Okno skips a window that has been destroyed.
  if (okno) okna_.emplace_back(okno);
}

QWidget* TJazykQt::Okno(std::string_view jmeno) const {
  const QString q = Q(jmeno);
  for (const QPointer<QWidget>& w : okna_)
    if (w && w->objectName() == q) return w;
  // Falls back to any top-level widget with the name; menus are skipped.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == q && !qobject_cast<QMenu*>(w)) return w;
  return nullptr;
}

void TJazykQt::NastavTitulekAplikace(std::string_view text) {
  if (TitulekAplikace) {
    TitulekAplikace(Q(text));
  } else {
    // Without the callback, the text becomes the application name.
    QCoreApplication::setApplicationName(Q(text));
  }
}

void TJazykQt::NastavText(std::string_view okno, std::string_view prvek, TDruhTextu druh, std::string_view text) {
  const QString t = Q(text);
  if (PouzijText(NajdiPrvek(Okno(okno), prvek), druh, t)) return;
  if (Jinak && Jinak(okno, prvek, druh, t)) return;
  // Kept as "window.control" so texts that nothing took can be listed.
  nevyuzite_.push_back(std::string(okno) + "." + std::string(prvek));
}

void TJazykQt::NastavTextPanelu(int panel, std::string_view text) {
  // Without the callback the text is dropped.
  if (NastavPanel) NastavPanel(panel, Q(text));
}

void TJazykQt::AktualizujTextPanelu(int panel, std::string_view text) {
  if (AktualizujPanel) AktualizujPanel(panel, Q(text));
}

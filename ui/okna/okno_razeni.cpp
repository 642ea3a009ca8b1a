/*
 * Edits the preferred order of header keys in a dialog: the preferred keys on the left, a column
 * of buttons in the middle and the shown table's keys on the right. Zobraz clears both flags,
 * reads the list from the settings file into PrioritaRazeni, fills the two lists, centres the
 * window and runs it modally. The buttons and a mouse drag edit only the left list, and each edit
 * sets ZmenenoRazeni. Every way of closing goes through reject and FormCloseQuery, which saves
 * through Uloz into both PrioritaRazeni and the settings file.
 */
#include "ui/okna/okno_razeni.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "common/ini.h"
#include "common/jazyk.h"
#include "common/seznam_razeni.h"

namespace {
// The length is passed explicitly, so the view need not end in a NUL.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QPushButton* Tlacitko(QWidget* rodic, const char* jmeno) {
  auto* t = new QPushButton(rodic);
  t->setObjectName(jmeno);
  // No button becomes the dialog's default just because it has the focus, so Enter does not press
  // the focused button.
  t->setAutoDefault(false);
  return t;
}
}  // namespace

Tfrm_razeni::Tfrm_razeni(QWidget* rodic) : QDialog(rodic) {
  setObjectName("frm_razeni");
  resize(459, 345);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  lbSeznamRazeni = new QListWidget(this);
  lbSeznamRazeni->setObjectName("lbSeznamRazeni");
  // Mouse events of a list widget arrive at its viewport, not at the widget, so the drag filter is
  // installed there.
  lbSeznamRazeni->viewport()->installEventFilter(this);
  lbDostupne = new QListWidget(this);
  lbDostupne->setObjectName("lbDostupne");
  tl_pridat = Tlacitko(this, "tl_pridat");
  tl_vlastni = Tlacitko(this, "tl_vlastni");
  tl_odebrat = Tlacitko(this, "tl_odebrat");
  tl_nahoru = Tlacitko(this, "tl_nahoru");
  tl_dolu = Tlacitko(this, "tl_dolu");
  tl_ulozit = Tlacitko(this, "tl_ulozit");
  tl_zavrit = Tlacitko(this, "tl_zavrit");
  connect(tl_pridat, &QPushButton::clicked, this, &Tfrm_razeni::tl_pridatClick);
  connect(tl_vlastni, &QPushButton::clicked, this, &Tfrm_razeni::tl_vlastniClick);
  connect(tl_odebrat, &QPushButton::clicked, this, &Tfrm_razeni::tl_odebratClick);
  connect(tl_nahoru, &QPushButton::clicked, this, &Tfrm_razeni::tl_nahoruClick);
  connect(tl_dolu, &QPushButton::clicked, this, &Tfrm_razeni::tl_doluClick);
  connect(tl_ulozit, &QPushButton::clicked, this, &Tfrm_razeni::tl_ulozitClick);
  connect(tl_zavrit, &QPushButton::clicked, this, &Tfrm_razeni::tl_zavritClick);

  auto* tlacitka = new QVBoxLayout;
  for (QPushButton* t : {tl_pridat, tl_vlastni, tl_odebrat, tl_nahoru, tl_dolu}) tlacitka->addWidget(t);
  // The stretch pushes the save and close buttons to the bottom of the column, apart from the
  // editing buttons.
  tlacitka->addStretch();
  tlacitka->addWidget(tl_ulozit);
  tlacitka->addWidget(tl_zavrit);
  auto* mrizka = new QGridLayout(this);
  mrizka->addWidget(Label1, 0, 0);
  mrizka->addWidget(Label2, 0, 2);
  mrizka->addWidget(lbSeznamRazeni, 1, 0);
  mrizka->addLayout(tlacitka, 1, 1);
  mrizka->addWidget(lbDostupne, 1, 2);

  // The default input box gives an empty string on cancel, which tl_vlastniClick treats as no
  // answer.
  VstupniOkno = [this](const QString& titulek, const QString& vyzva, const QString& vychozi) {
    bool ok = false;
    const QString t = QInputDialog::getText(this, titulek, vyzva, QLineEdit::Normal, vychozi, &ok);
    return ok ? t : QString();
  };
  // Until the language switch runs, the texts of the language in force.
  const std::pair<QWidget*, int> texty[] = {{Label1, 68}, {Label2, 69},   {tl_pridat, 96}, {tl_vlastni, 62},
                                            {tl_odebrat, 63}, {tl_nahoru, 64}, {tl_dolu, 65}, {tl_ulozit, 66},
                                            {tl_zavrit, 67}};
  // Labels and buttons both have a "text" property, so one loop sets both kinds.
  for (const auto& [w, n] : texty) w->setProperty("text", Q(Preklad(n)));
  setWindowTitle(Q(Preklad(60)));
}

void Tfrm_razeni::NactiSeznamRazeni() {
  // Without a target list nothing is read.
  if (!PrioritaRazeni) return;
  TIniSoubor ini;
  ini.Nacti(KonfSoubor);  // an unreadable file reads as empty: no preferred keys
  *PrioritaRazeni = ::NactiSeznamRazeni(ini);
}

void Tfrm_razeni::Zobraz(const IKeyValueTable& tabulka) {
  ZmenenoRazeni = false;
  UlozitRazeni = false;
  // The list shown on each opening is read from the file and replaces what PrioritaRazeni held.
  NactiSeznamRazeni();
  lbSeznamRazeni->clear();
  if (PrioritaRazeni)
    for (const std::string& k : *PrioritaRazeni) lbSeznamRazeni->addItem(Q(k));
  // The first row is selected so that remove, up and down have a current row to work on.
  if (lbSeznamRazeni->count() > 0) lbSeznamRazeni->setCurrentRow(0);
  lbDostupne->clear();
  for (int r = 0; r < tabulka.PocetRadku(); ++r) lbDostupne->addItem(Q(tabulka.Klic(r)));
  if (lbDostupne->count() > 0) lbDostupne->setCurrentRow(0);
  // Shifts the window by the difference of the two centres, so its centre lands on the centre of
  // the parent's top-level window.
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  // Blocks until reject lets the window close.
  exec();
}

void Tfrm_razeni::Zmena() { ZmenenoRazeni = true; }

void Tfrm_razeni::tl_pridatClick() {
  const QListWidgetItem* i = lbDostupne->currentItem();
  if (!i) return;
  // An exact, case-sensitive text match refuses a duplicate.
  for (int r = 0; r < lbSeznamRazeni->count(); ++r)
    if (lbSeznamRazeni->item(r)->text() == i->text()) return;
  lbSeznamRazeni->addItem(i->text());
  Zmena();
}

void Tfrm_razeni::tl_vlastniClick() {
  // Trimming makes an answer of only spaces count as a cancel.
  const QString t = VstupniOkno ? VstupniOkno(Q(DLG_VLASTNI), Q(DLG_ZADEJ), QString()).trimmed() : QString();
  if (t.isEmpty()) return;
  lbSeznamRazeni->addItem(t);
  Zmena();
}

void Tfrm_razeni::tl_odebratClick() {
  const int r = lbSeznamRazeni->currentRow();
  if (r < 0) return;
  delete lbSeznamRazeni->takeItem(r);
  Zmena();
  QCoreApplication::processEvents();
  // The row above the removed one becomes current, or row 0 when the first row was removed:
  // removing row 3 selects row 2.
  if (lbSeznamRazeni->count() > 0) lbSeznamRazeni->setCurrentRow(std::max(0, r - 1));
}

// Exchanges only the texts of the two items, then makes `b` current, so the key that moved stays
// selected; callers pass two valid rows.
void Tfrm_razeni::Vymen(int a, int b) {
  QListWidgetItem* ia = lbSeznamRazeni->item(a);
  QListWidgetItem* ib = lbSeznamRazeni->item(b);
  const QString t = ia->text();
  ia->setText(ib->text());
  ib->setText(t);
  lbSeznamRazeni->setCurrentRow(b);
  Zmena();
}

void Tfrm_razeni::tl_nahoruClick() {
  const int r = lbSeznamRazeni->currentRow();
  if (r > 0) Vymen(r, r - 1);
}

void Tfrm_razeni::tl_doluClick() {
  const int r = lbSeznamRazeni->currentRow();
  // The last row, and an empty list, cannot move down.
  if (lbSeznamRazeni->count() >= 2 && r >= 0 && r < lbSeznamRazeni->count() - 1) Vymen(r, r + 1);
}

void Tfrm_razeni::lbSeznamRazeniDragDrop(int cil) {
  const int r = lbSeznamRazeni->currentRow();
  // A release off any item gives -1, and a drop on the dragged row itself changes nothing.
  if (cil < 0 || cil >= lbSeznamRazeni->count() || r < 0 || cil == r) return;
  Vymen(r, cil);
}

// tazeny_ is -1 when idle, -2 after a left press before any drag, and the dragged row once a drag
// has begun.
bool Tfrm_razeni::eventFilter(QObject* objekt, QEvent* udalost) {
  if (objekt != lbSeznamRazeni->viewport()) return QDialog::eventFilter(objekt, udalost);
  switch (udalost->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(udalost);
      if (m->button() == Qt::LeftButton) {
        tazeny_ = -2;  // pressed; a drag once the mouse moves far enough
        zacatekTazeni_ = m->position().toPoint();
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(udalost);
      // The drag begins only when the left button is held and the distance from the press, summed
      // over x and y, reaches the platform's drag distance: if that is 10, a move of (6, 5) starts
      // it.
      if (tazeny_ == -2 && (m->buttons() & Qt::LeftButton) &&
          (m->position().toPoint() - zacatekTazeni_).manhattanLength() >= QApplication::startDragDistance() &&
          lbSeznamRazeni->currentRow() >= 0) {
        tazeny_ = lbSeznamRazeni->currentRow();
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
      }
      if (tazeny_ >= 0) return true;  // the current line stays the dragged one
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(udalost);
      if (tazeny_ >= 0) {
        QApplication::restoreOverrideCursor();
        tazeny_ = -1;
        const QListWidgetItem* pod = lbSeznamRazeni->itemAt(m->position().toPoint());
        // The row under the release point is the drop target.
        lbSeznamRazeniDragDrop(pod ? lbSeznamRazeni->row(pod) : -1);
        return true;
      }
      // A press and release without a drag returns to idle and passes on, so an ordinary click
      // still selects a row.
      tazeny_ = -1;
      break;
    }
    default: break;
  }
  return QDialog::eventFilter(objekt, udalost);
}

void Tfrm_razeni::Uloz() {
  std::vector<std::string> klice;
  for (int r = 0; r < lbSeznamRazeni->count(); ++r) klice.push_back(lbSeznamRazeni->item(r)->text().toStdString());
  if (PrioritaRazeni) *PrioritaRazeni = klice;
  std::string chyba;
  UlozSeznamRazeni(KonfSoubor, klice, chyba);  // a failed write is the INI writer's; nothing is shown
}

// A pending save wins without any question; an unchanged list, or no message box set, closes
// without saving.
bool Tfrm_razeni::FormCloseQuery() {
  if (UlozitRazeni) {
    Uloz();
    return true;
  }
  if (!ZmenenoRazeni || !OknoZpravy) return true;
  switch (OknoZpravy->Zobraz(DLG_OTAZKA, DLG_TEXT, 1)) {
    // Answer 6 saves and closes, 7 closes without saving, and any other answer keeps the window
    // open.
    case 6: Uloz(); return true;
    case 7: return true;
    default: return false;
  }
}

void Tfrm_razeni::tl_ulozitClick() {
  UlozitRazeni = true;
  // The save button closes through reject, so saving and closing follow the same path as every
  // other way out.
  reject();
}

void Tfrm_razeni::tl_zavritClick() { reject(); }

void Tfrm_razeni::reject() {
  if (!FormCloseQuery()) {
    UlozitRazeni = false;
    return;
  }
  QDialog::reject();
}

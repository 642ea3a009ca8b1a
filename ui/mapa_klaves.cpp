#include "ui/mapa_klaves.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <algorithm>

#include "ui/hlavni.h"
#include "ui/okna.h"

bool TMapaKlaves::FokusV(const QStringList& jmena) const {
  for (const QWidget* w = QApplication::focusWidget(); w && w != &o; w = w->parentWidget())
    if (jmena.contains(w->objectName())) return true;
  return false;
}

bool TMapaKlaves::MuzeNavigovat() const {
  // The input controls that use the arrows and page keys themselves (found by name, so that a
  // panel that replaces one keeps the rule), and any of their parts.
  static const QStringList Vstupy = {"HorniHranice", "SpodniHranice", "SeznamSouboru",  "vlParametry",
                                     "proMinimum",   "proMaximum",    "fseGamma",       "tb_ser_fps",
                                     "tb_ser_ukazatel", "seProdlevaPrehravani"};
  return !FokusV(Vstupy);
}

// The thumbnails in a row of the grid as the grid lays them out, so that Up and Down keep the
// column also when the scroll bar takes its width.
int TMapaKlaves::NahleduNaRadek() const { return std::max(1, int(o.PanelNahledu->SpocitejRozlozeni().Sloupcu)); }

bool TMapaKlaves::NahledKlaves(QObject* cil, QEvent* udalost) {
  if (udalost->type() == QEvent::KeyRelease || udalost->type() == QEvent::ShortcutOverride) {
    doruceni_ = {};  // the key pressed before has been delivered
    return false;
  }
  if (udalost->type() != QEvent::KeyPress) return false;
  auto* w = qobject_cast<QWidget*>(cil);
  if (!w || w->window() != &o) return false;
  const auto* k = static_cast<QKeyEvent*>(udalost);
  if (udalost == doruceni_.udalost && k->key() == doruceni_.klavesa && k->timestamp() == doruceni_.cas &&
      doruceni_.prijemce && w->isAncestorOf(doruceni_.prijemce))
    return false;  // offered to a parent of the control that left it
  QWidget* prijemce = QApplication::focusWidget() ? QApplication::focusWidget() : &o;
  if (w != prijemce) return false;  // handed on by a control to a part of it
  const QPointer<QWidget> puvodni(w);
  const int klavesa = k->key();
  const quint64 cas = k->timestamp();
  const bool spotrebovano = FormKeyDown(klavesa, k->modifiers(), k->isAutoRepeat());
  // Set after the handling, which may have delivered keys of its own (a modal window's).
  doruceni_ = {udalost, puvodni, klavesa, cas};
  return spotrebovano;
}

bool TMapaKlaves::FormKeyDown(int klavesa, Qt::KeyboardModifiers shift, bool opakovani) {
  const TSdilenyStav& s = Sdileny();
  QListWidget* seznam = o.Soubory->SeznamSouboru;
  const int i = seznam->currentRow();
  const int c = seznam->count();
  const bool navigace = c > 0 && !s.PrehravaniPrehravamSer && MuzeNavigovat();
  int cil = -1;  // the entry a navigation key moves to
  switch (klavesa) {
    case Qt::Key_Backspace:
    case Qt::Key_Left:
      if (navigace && i > 0) cil = i - 1;
      break;
    case Qt::Key_Space:
      if (!o.pnl_ovl_prehravani->isHidden()) {
        o.pnl_ovl_prehravani->tl_pre_spust_zastav->click();  // the slideshow starts or stops
        return true;
      }
      if (!o.pnl_ser_prehravani->isHidden()) {
        o.pnl_ser_prehravani->tl_ser_prehravani->click();  // the SER player plays or pauses
        return true;
      }
      [[fallthrough]];
    case Qt::Key_Right:
      if (navigace && i < c - 1) cil = i + 1;
      break;
    case Qt::Key_PageUp:
      if (navigace && i > 0) cil = std::max(0, i - 10);
      break;
    case Qt::Key_PageDown:
      if (navigace && i < c - 1) cil = std::min(c - 1, i + 10);
      break;
    case Qt::Key_End:
      if (navigace && i < c - 1) cil = c - 1;
      break;
    case Qt::Key_Home:
      if (navigace && i > 0) cil = 0;
      break;
    case Qt::Key_Up:
      if (s.ZobrazNahledy && navigace && i > 0) cil = std::max(0, i - NahleduNaRadek());
      break;
    case Qt::Key_Down:
      if (s.ZobrazNahledy && navigace && i < c - 1) cil = std::min(c - 1, i + NahleduNaRadek());
      break;
    // The letter and function keys reach the focused control as well.
    case Qt::Key_A:
      o.Limity->rbAutomaticky->setChecked(true);
      return false;
    case Qt::Key_F:
      o.tl_Informace->click();
      return false;
    case Qt::Key_I:
      o.Prepinace->cbInverze->toggle();
      return false;
    case Qt::Key_N:
      o.Limity->rbNepamatovat->setChecked(true);
      return false;
    case Qt::Key_P:
      o.Limity->rbPamatovat->setChecked(true);
      return false;
    case Qt::Key_Q:
      if (shift & Qt::ControlModifier) {
        o.close();
        return true;
      }
      o.Prepinace->cbSuperpixel->toggle();
      return false;
    case Qt::Key_S:
      o.Pohled->cbSkalovani->toggle();
      if (!o.Pohled->cbSkalovani->isChecked()) o.Pohled->NastavPriblizeni(100);  // MenuItem1
      return false;
    case Qt::Key_Delete: {
      // Once per press, not while a value is typed; PresunSoubor refuses while work runs.
      const bool vPoli = FokusV({"proMinimum", "proMaximum", "fseGamma"});
      if (opakovani || c == 0 || s.PrehravaniPrehravamSer || vPoli || i >= c) return false;
      o.Mazani->PresunSoubor();
      return true;
    }
    case Qt::Key_F1:
      if (!opakovani) Okna().frm_oprogramu->exec();  // one box per press, not per repeat
      return false;
    case Qt::Key_F5:
      if (!s.PrehravaniPrehravamSer) o.Soubory->tl_znovu_nacti->click();
      return false;
    default:
      return false;
  }
  if (cil < 0) return false;  // the focused control has the key
  if (opakovani && o.Prace.Zaneprazdneno()) {
    // A held key steps as fast as files load: the repeat waits for the load (the latest one
    // wins) and then steps from the entry the list is on.
    o.Prace.Odloz(TPozadavek::Klavesa, [this, klavesa, shift] { FormKeyDown(klavesa, shift, true); });
    return true;
  }
  seznam->setCurrentRow(cil, QItemSelectionModel::ClearAndSelect);  // its click loads the entry
  return true;
}


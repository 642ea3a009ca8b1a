#include "ui/okna/mapa_klaves.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "ui/rizeni/prohlizec.h"

namespace {

// The letter and function keys: what each runs, and whether the focused control then no longer
// sees the key (the letters reach it as well).
struct TPrikaz {
  int Klavesa;
  bool (*Proved)(TProhlizec& p, Qt::KeyboardModifiers shift, bool opakovani, const std::function<void()>& zavri);
};

const TPrikaz Prikazy[] = {
    {Qt::Key_A, [](TProhlizec& p, auto, bool, auto&) { return p.NastavPolitiku(TPolitikaLimitu::Automaticky), false; }},
    {Qt::Key_N, [](TProhlizec& p, auto, bool, auto&) { return p.NastavPolitiku(TPolitikaLimitu::Nepamatovat), false; }},
    {Qt::Key_P, [](TProhlizec& p, auto, bool, auto&) { return p.NastavPolitiku(TPolitikaLimitu::Pamatovat), false; }},
    {Qt::Key_F, [](TProhlizec& p, auto, bool, auto&) { return p.PrepniInformace(), false; }},
    {Qt::Key_I, [](TProhlizec& p, auto, bool, auto&) { return p.PrepniInverzi(), false; }},
    {Qt::Key_S, [](TProhlizec& p, auto, bool, auto&) { return p.PrepniSkalovani(), false; }},
    {Qt::Key_Q,
     [](TProhlizec& p, Qt::KeyboardModifiers shift, bool, const std::function<void()>& zavri) {
       if (!(shift & Qt::ControlModifier)) return p.PrepniSuperpixel(), false;
       if (zavri) zavri();
       return true;
     }},
    {Qt::Key_F1,
     [](TProhlizec& p, auto, bool opakovani, auto&) {
       if (!opakovani) p.UkazOProgramu();  // one box per press, not per repeat
       return false;
     }},
    {Qt::Key_F5,
     [](TProhlizec& p, auto, bool, auto&) {
       if (!Sdileny().PrehravaniPrehravamSer) p.ZnovuNactiAdresar();
       return false;
     }},
};

}  // namespace

bool TMapaKlaves::FokusV(const QStringList& jmena) const {
  for (const QWidget* w = QApplication::focusWidget(); w && w != &okno_; w = w->parentWidget())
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

bool TMapaKlaves::NahledKlaves(QObject* cil, QEvent* udalost) {
  if (udalost->type() == QEvent::KeyRelease || udalost->type() == QEvent::ShortcutOverride) {
    doruceni_ = {};  // the key pressed before has been delivered
    return false;
  }
  if (udalost->type() != QEvent::KeyPress) return false;
  auto* w = qobject_cast<QWidget*>(cil);
  if (!w || w->window() != &okno_) return false;
  const auto* k = static_cast<QKeyEvent*>(udalost);
  if (udalost == doruceni_.udalost && k->key() == doruceni_.klavesa && k->timestamp() == doruceni_.cas &&
      doruceni_.prijemce && w->isAncestorOf(doruceni_.prijemce))
    return false;  // offered to a parent of the control that left it
  QWidget* prijemce = QApplication::focusWidget() ? QApplication::focusWidget() : &okno_;
  if (w != prijemce) return false;  // handed on by a control to a part of it
  const QPointer<QWidget> puvodni(w);
  const int klavesa = k->key();
  const quint64 cas = k->timestamp();
  const bool spotrebovano = FormKeyDown(klavesa, k->modifiers(), k->isAutoRepeat());
  // Set after the handling, which may have delivered keys of its own (a modal window's).
  doruceni_ = {udalost, puvodni, klavesa, cas};
  return spotrebovano;
}

int TMapaKlaves::CilNavigace(int klavesa, int i, int c) const {
  // The thumbnails in a row of the grid as the grid lays them out, so that Up and Down keep
  // the column also when the scroll bar takes its width.
  const int radek = std::max(1, p_.SloupcuMrizky());
  const bool mrizka = Sdileny().ZobrazNahledy;
  const bool zpet = i > 0, vpred = i < c - 1;
  switch (klavesa) {
    case Qt::Key_Backspace:
    case Qt::Key_Left:
      return zpet ? i - 1 : -1;
    case Qt::Key_Space:
    case Qt::Key_Right:
      return vpred ? i + 1 : -1;
    case Qt::Key_PageUp:
      return zpet ? std::max(0, i - 10) : -1;
    case Qt::Key_PageDown:
      return vpred ? std::min(c - 1, i + 10) : -1;
    case Qt::Key_End:
      return vpred ? c - 1 : -1;
    case Qt::Key_Home:
      return zpet ? 0 : -1;
    case Qt::Key_Up:
      return mrizka && zpet ? std::max(0, i - radek) : -1;
    case Qt::Key_Down:
      return mrizka && vpred ? std::min(c - 1, i + radek) : -1;
    default:
      return -1;
  }
}

bool TMapaKlaves::FormKeyDown(int klavesa, Qt::KeyboardModifiers shift, bool opakovani) {
  const TSdilenyStav& s = Sdileny();
  const TModelSeznamu& seznam = p_.Seznam();
  const int i = seznam.AktualniRadek();
  const int c = static_cast<int>(std::min<size_t>(seznam.SouboryVSeznamu(), INT32_MAX));
  // Space plays or pauses the slideshow or the SER player that is shown, else it steps.
  if (klavesa == Qt::Key_Space && p_.PrehrajNeboZastav()) return true;
  if (klavesa == Qt::Key_Delete) {
    // Once per press, not while a value is typed; moving refuses while work runs.
    const bool vPoli = FokusV({"proMinimum", "proMaximum", "fseGamma"});
    if (opakovani || c == 0 || s.PrehravaniPrehravamSer || vPoli || i >= c) return false;
    p_.PresunVybrane();
    return true;
  }
  for (const TPrikaz& prikaz : Prikazy)
    if (prikaz.Klavesa == klavesa) return prikaz.Proved(p_, shift, opakovani, zavri_);

  const bool navigace = c > 0 && !s.PrehravaniPrehravamSer && MuzeNavigovat();
  const int cil = navigace ? CilNavigace(klavesa, i, c) : -1;
  if (cil < 0) return false;  // the focused control has the key
  p_.Krok(cil, opakovani, [this, klavesa, shift] { FormKeyDown(klavesa, shift, true); });
  return true;
}

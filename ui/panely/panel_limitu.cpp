/*
 * Builds and runs the limits panel: the upper and lower limit sliders with their arrow buttons and
 * position labels, the limits button with its pop-up menu (maximum, entered limit, step size), the
 * stretch button, the optional histogram widget, the three limit policies and the two percentage
 * fields. Each user change goes to the viewer (ZmenaLimitu, NastavPolitiku, NastavProcenta). The
 * viewer's signals bring the limits, the policy and the allowed steps back into the widgets, with
 * signals blocked where a value must not be reported again. PouzijNastaveni and SeberNastaveni
 * move the stored settings in and out.
 */
#include "ui/panely/panel_limitu.h"

#include <algorithm>

#include <QActionGroup>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "render/roztazeni_histogramu.h"
#include "ui/panely/filtr_udalosti.h"
#include "ui/panely/prvky.h"
#include "ui/panely/straz.h"
#include "ui/rizeni/rozsahy_posuvniku.h"

namespace {

// A whole number with no decimals: 12.6 becomes "13".
QString Cele(double x) { return QString::number(x, 'f', 0); }

// A colour $BBGGRR or a system colour code as the palette gives it.
QColor BarvaZ(TBarva b, const QPalette& paleta) {
  switch (b) {
    case clHighlight:
      return paleta.color(QPalette::Highlight);
    case clWindow:
      return paleta.color(QPalette::Base);
    case clWindowText:
      return paleta.color(QPalette::Text);
    case clBtnFace:
      return paleta.color(QPalette::Button);
    case clDefault:
      return paleta.color(QPalette::ButtonText);
    default:
      // The low byte is red, the next green and the third blue: 0x0000FF gives pure red.
      return QColor(int(b & 255), int(b >> 8 & 255), int(b >> 16 & 255));
  }
}

QToolButton* Sipka(QWidget* rodic, const char* jmeno, Qt::ArrowType smer) {
  auto* t = new QToolButton(rodic);
  t->setObjectName(jmeno);
  t->setArrowType(smer);
  t->setAutoRaise(true);
  t->setFixedSize(16, 20);
  return t;
}

template <class W>
W* SPopiskem(QWidget* rodic, const char* jmeno, const char* popisek) {
  auto* w = new W(QString::fromUtf8(popisek), rodic);
  w->setObjectName(jmeno);
  return w;
}

QDoubleSpinBox* Procenta(QWidget* rodic, const char* jmeno, double od, double po, double hodnota) {
  auto* p = new QDoubleSpinBox(rodic);
  p->setObjectName(jmeno);
  p->setRange(od, po);
  p->setDecimals(1);
  p->setSingleStep(0.1);
  p->setValue(hodnota);
  p->setLocale(QLocale::c());  // a decimal point whatever the user's locale
  return p;
}

}  // namespace

// Reads both sliders into a TStavLimitu in the order of its fields: upper maximum and position,
// then lower maximum and position.
TStavLimitu StavPosuvniku(const ValueSlider& horni, const ValueSlider& spodni) {
  return {horni.Maximum(), horni.Pozice(), spodni.Maximum(), spodni.Pozice()};
}

void NastavPosuvniky(ValueSlider& horni, ValueSlider& spodni, const TStavLimitu& stav) {
  spodni.NastavMaximum(stav.SpodniMaximum);
  horni.NastavMaximum(stav.HorniMaximum);
  spodni.NastavPozici(stav.SpodniPozice);
  horni.NastavPozici(stav.HorniPozice);
}

TPanelLimitu::TPanelLimitu(TProhlizec& prohlizec, QWidget* histogram, QWidget* rodic)
    : QWidget(rodic), p_(prohlizec), volby_(prohlizec.Volby()) {
  setObjectName("pnl_ovladani");
  // Four columns: left arrow, slider, right arrow, label; rows 0 and 1 hold the upper and lower
  // limit.
  auto* ovl = new QGridLayout(this);
  ovl->setContentsMargins(0, 0, 0, 0);
  ovl->setHorizontalSpacing(2);
  ovl->setVerticalSpacing(3);
  // The start-up range: 65535 above, one less below; step 10.
  auto Posuvnik = [this](const char* jmeno, double od, double po, double pozice) {
    auto* p = Prvek<ValueSlider>(this, jmeno);
    p->NastavMinimum(od);
    p->NastavMaximum(po);
    p->NastavPozici(pozice);
    p->NastavKrok(10);
    return p;
  };
  Arrow3 = Sipka(this, "Arrow3", Qt::LeftArrow);
  HorniHranice = Posuvnik("HorniHranice", 1, 65535, 65535);
  Arrow4 = Sipka(this, "Arrow4", Qt::RightArrow);
  lbl_Horni = SPopiskem<QLabel>(this, "lbl_Horni", "65535");
  Arrow2 = Sipka(this, "Arrow2", Qt::LeftArrow);
  SpodniHranice = Posuvnik("SpodniHranice", 0, 65534, 0);
  Arrow1 = Sipka(this, "Arrow1", Qt::RightArrow);
  lbl_Spodni = SPopiskem<QLabel>(this, "lbl_Spodni", "0");
  for (QLabel* l : {lbl_Horni, lbl_Spodni}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Opaque, so that painting a new value paints nothing beneath it.
    l->setAutoFillBackground(true);
    // Sized once now, with its start-up text.
    VelikostPopisku(l);
    // A new font or style sizes it again, once the label has taken it.
    l->installEventFilter(new TFiltrUdalosti(l, [l](QObject*, QEvent* e) {
      if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        QMetaObject::invokeMethod(l, [l] { VelikostPopisku(l); }, Qt::QueuedConnection);
      return false;
    }));
  }
  ovl->addWidget(Arrow3, 0, 0);
  ovl->addWidget(HorniHranice, 0, 1);
  ovl->addWidget(Arrow4, 0, 2);
  ovl->addWidget(lbl_Horni, 0, 3);
  ovl->addWidget(Arrow2, 1, 0);
  ovl->addWidget(SpodniHranice, 1, 1);
  ovl->addWidget(Arrow1, 1, 2);
  ovl->addWidget(lbl_Spodni, 1, 3);

  auto* tlacitka = new QWidget(this);
  auto* tlr = new QHBoxLayout(tlacitka);
  tlr->setContentsMargins(0, 0, 0, 0);
  tl_Limity = SPopiskem<QPushButton>(tlacitka, "tl_Limity", "65535");
  tl_AutoHist = SPopiskem<QPushButton>(tlacitka, "tl_AutoHist", "Roztáhni histogram");
  tlr->addWidget(tl_Limity);
  tlr->addWidget(tl_AutoHist, 1);
  ovl->addWidget(tlacitka, 2, 0, 1, 4);
  // The button row spans all four columns of row 2; r counts the rows from 3 on, so an absent
  // histogram leaves no gap before the policies and the percentage row.
  int r = 3;
  if (histogram) ovl->addWidget(histogram, r++, 0, 1, 4, Qt::AlignHCenter);

  auto* politika = new QButtonGroup(this);
  rbNepamatovat = SPopiskem<QRadioButton>(this, "rbNepamatovat", "Nepamatovat (n)");
  rbPamatovat = SPopiskem<QRadioButton>(this, "rbPamatovat", "Pamatovat (p)");
  rbAutomaticky = SPopiskem<QRadioButton>(this, "rbAutomaticky", "Automaticky (a)");
  for (QRadioButton* b : {rbNepamatovat, rbPamatovat, rbAutomaticky}) {
    politika->addButton(b);
    ovl->addWidget(b, r++, 0, 1, 4);
  }
  // Pamatovat is checked before the toggled handlers are connected below, so this start-up check
  // does not reach the viewer.
  rbPamatovat->setChecked(true);

  auto* procenta = new QWidget(this);
  auto* pr = new QHBoxLayout(procenta);
  pr->setContentsMargins(0, 0, 0, 0);
  // The ranges keep the minimum at most 99.9 and the maximum at least 0.1; their order against
  // each other is checked by proZkontrolujMinimum and proZkontrolujMaximum on leaving the field or
  // on Enter.
  proMinimum = Procenta(procenta, "proMinimum", 0, 99.9, 1);
  proMaximum = Procenta(procenta, "proMaximum", 0.1, 100, 99);
  pr->addWidget(new QLabel(QStringLiteral("Min %"), procenta));
  pr->addWidget(proMinimum);
  pr->addWidget(new QLabel(QStringLiteral("Max %"), procenta));
  pr->addWidget(proMaximum);
  ovl->addWidget(procenta, r++, 0, 1, 4);

  kont_limit = new QMenu(this);
  kont_limit->setObjectName("kont_limit");
  mi_Maximum = Polozka(kont_limit, "mi_Maximum", "Maximum");
  // The data tags 10 and 20 are the ones NastavLimitHistogramu tests for.
  mi_Maximum->setData(10);
  mi_ZadejLimit = Polozka(kont_limit, "mi_ZadejLimit", "Zadat limit");
  mi_ZadejLimit->setData(20);
  mi_Kroky = new QMenu(QString::fromUtf8("Velikost kroku"), kont_limit);
  mi_Kroky->setObjectName("mi_Kroky");
  kont_limit->addMenu(mi_Kroky);
  static constexpr const char* JmenaKroku[] = {"mi_Krok1",   "Mi_krok5",    "mi_krok10",    "mi_Krok50",
                                               "mi_Krok100", "mi_krok500",  "mi_Krok1000",  "mi_Krok10000",
                                               "mi_Krok100000", "mi_Krok1000000"};
  auto* kroky = new QActionGroup(mi_Kroky);
  // Each step item's label is Kroky[i] as an integer and its tag is 10 times its index (0, 10, 20
  // and so on), which ZmenVelikostKroku turns back into a step through KrokZVyberu; the action
  // group keeps one step checked.
  for (size_t i = 0; i < KrokyMenu.size(); ++i) {
    QAction* a = Polozka(mi_Kroky, JmenaKroku[i], std::to_string(static_cast<uint64_t>(Kroky[i])).c_str(), true);
    a->setData(static_cast<int>(i) * 10);
    kroky->addAction(a);
    KrokyMenu[i] = a;
    connect(a, &QAction::triggered, this, [this, a] { ZmenVelikostKroku(a->data().toInt()); });
  }
  KrokyMenu[2]->setChecked(true);  // 10
  for (QAction* a : {mi_Maximum, mi_ZadejLimit})
    connect(a, &QAction::triggered, this, [this, a] { NastavLimitHistogramu(a->data().toInt()); });
  connect(tl_Limity, &QPushButton::clicked, this,
          [this] { kont_limit->popup(tl_Limity->mapToGlobal(QPoint(0, tl_Limity->height()))); });

  // Connected below to mi_AutoHist1Click, like tl_AutoHist.
  mi_Autohist = Akce(this, "mi_Autohist", "Automaticky roztáhnout histogram (a)");

  // Sliders: change, drag, keys (every key is consumed; the window saw it first).
  connect(HorniHranice, &ValueSlider::ZmenaPozice, this, &TPanelLimitu::ZmenaRozsahuHistogramuHorni);
  connect(SpodniHranice, &ValueSlider::ZmenaPozice, this, &TPanelLimitu::ZmenaRozsahuHistogramuSpodni);
  for (ValueSlider* p : {HorniHranice, SpodniHranice}) {
    connect(p, &ValueSlider::KlavesaDolu, this, [p](int* klic, Qt::KeyboardModifiers) {
      // A nonzero direction from SmerKlavesyLimitu moves the slider by its step, e.g. position
      // 500, step 10 and direction -1 give 490.
      if (const int smer = SmerKlavesyLimitu(*klic)) p->NastavPozici(p->Pozice() + smer * p->Krok());
      *klic = 0;
    });
    // Press and release tell the viewer that a drag is under way; the navigation view, for one,
    // skips its repaint on a redrawn histogram meanwhile.
    connect(p, &ValueSlider::Stisknut, this, [this] { p_.NastavTazeniPosuvniku(true); });
    connect(p, &ValueSlider::Uvolnen, this, [this] { p_.NastavTazeniPosuvniku(false); });
  }
  // Arrows 1 and 2 belong to the lower slider and 3 and 4 to the upper; 1 and 4 point right and
  // add a step, 2 and 3 subtract one.
  const std::pair<QToolButton*, int> sipky[] = {{Arrow1, 1}, {Arrow2, 2}, {Arrow3, 3}, {Arrow4, 4}};
  for (auto [sipka, cislo] : sipky) {
    connect(sipka, &QToolButton::clicked, this, [this, c = cislo] { ArrowClick(c); });
    // Entering colours the arrow with the shared highlight colour, and leaving restores the
    // default one.
    sipka->installEventFilter(new TFiltrUdalosti(sipka, [this, s = sipka](QObject*, QEvent* e) {
      if (e->type() == QEvent::Enter) ObarviSipku(s, true);
      if (e->type() == QEvent::Leave) ObarviSipku(s, false);
      return false;
    }));
  }

  // Percentage fields: the check on leaving, the check and the stretch on Enter.
  for (auto [pole, tag] : {std::pair{proMinimum, 10}, std::pair{proMaximum, 20}}) {
    // Each value change, typed or stepped, sends both percentages to the viewer together.
    connect(pole, &QDoubleSpinBox::valueChanged, this,
            [this] { p_.NastavProcenta(proMinimum->value(), proMaximum->value()); });
    pole->installEventFilter(new TFiltrUdalosti(pole, [this, t = tag](QObject*, QEvent* e) {
      if (e->type() == QEvent::FocusOut) {
        // Tag 10 is the minimum field and 20 the maximum.
        if (t == 10)
          proZkontrolujMinimum();
        else
          proZkontrolujMaximum();
      } else if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
          potvrdLimitEnterem(t);
          // Returning true consumes Enter, so the spin box does not handle it as well.
          return true;
        }
      }
      return false;
    }));
  }

  // The policy; choosing the automatic one stretches at once.
  for (auto [b, p] : {std::pair{rbNepamatovat, TPolitikaLimitu::Nepamatovat},
                      std::pair{rbPamatovat, TPolitikaLimitu::Pamatovat},
                      std::pair{rbAutomaticky, TPolitikaLimitu::Automaticky}})
    connect(b, &QRadioButton::toggled, this, [this, p = p](bool zapnuto) {
      if (zapnuto) p_.NastavPolitiku(p);
    });
  connect(tl_AutoHist, &QPushButton::clicked, this, &TPanelLimitu::mi_AutoHist1Click);
  connect(mi_Autohist, &QAction::triggered, this, &TPanelLimitu::mi_AutoHist1Click);
  // The sliders start at the options' limits (TStavLimitu's defaults).
  Propoj();
}

// New limits and options update the widgets, a finished load adjusts the step items, and the
// sliders and the limits button are enabled by loaded files and disabled by an empty list.
void TPanelLimitu::Propoj() {
  TProhlizec& p = p_;
  connect(&p, &TProhlizec::LimityNastaveny, this, &TPanelLimitu::ZobrazLimity);
  connect(&p, &TProhlizec::VolbyZmeneny, this, &TPanelLimitu::ZobrazPolitiku);
  connect(&p, &TProhlizec::NacitaniSkoncilo, this, [this](TBitovaHloubka trida) { KrokyProTridu(trida); });
  connect(&p, &TProhlizec::SouboryNacteny, this, [this] { PovolLimity(true); });
  connect(&p, &TProhlizec::SeznamPrazdny, this, [this] { PovolLimity(false); });
  // Nothing here acts while the slideshow plays.
  connect(&p, &TProhlizec::PrezentaceSpustena, this, [this](bool bezi) { setEnabled(!bezi); });
}

void TPanelLimitu::ZobrazLimity() {
  {
    // Signals are blocked so that setting the sliders from the viewer's limits does not call
    // ZmenaLimitu back; the blockers end at the brace, before the labels are written.
    const QSignalBlocker h(HorniHranice), d(SpodniHranice);
    NastavPosuvniky(*HorniHranice, *SpodniHranice, volby_.Limity);
  }
  PopisTlacitkaLimitu();
  PopisLimitu();
}

void TPanelLimitu::ZobrazPolitiku() {
  QRadioButton* b = volby_.Politika == TPolitikaLimitu::Nepamatovat ? rbNepamatovat
                    : volby_.Politika == TPolitikaLimitu::Pamatovat ? rbPamatovat
                                                                     : rbAutomaticky;
  if (b->isChecked()) return;
  // Blocked so that showing the viewer's policy does not set it again, nor start the automatic
  // stretch.
  const QSignalBlocker ticho(b);
  b->setChecked(true);
}

void TPanelLimitu::PouzijNastaveni(const TNastaveni& n) {
  // The order of reading: the upper maximum and position, then the lower maximum and position,
  // each raising its change handler (equal stored limits come back as upper L, lower L - 1);
  // a maximum that moved no position raised none, so the viewer takes the sliders at the end.
  const TStavLimitu s = StartovniLimity(n.VlastniLimit, n.Limit1Max, n.Limit1Pozice, n.Limit2Pozice);
  HorniHranice->NastavMaximum(s.HorniMaximum);
  HorniHranice->NastavPozici(s.HorniPozice);
  // The lower maximum is the upper one minus 1, e.g. an upper maximum of 4095 gives 4094.
  SpodniHranice->NastavMaximum(HorniHranice->Maximum() - 1);
  SpodniHranice->NastavPozici(static_cast<double>(n.Limit2Pozice));
  p_.PouzijUlozeneLimity(Posuvniky(), n.VlastniLimit);
  PopisLimitu();
  PopisTlacitkaLimitu();

  switch (n.Pamatovat) {
    case TPolitikaLimitu::Nepamatovat:
      rbNepamatovat->setChecked(true);
      break;
    case TPolitikaLimitu::Pamatovat:
      rbPamatovat->setChecked(true);
      break;
    case TPolitikaLimitu::Automaticky:
      // Checked without its stretch: no image is shown at start-up.
      p_.NastavPolitiku(TPolitikaLimitu::Automaticky, false);
      break;
  }
  // Each changed value raises valueChanged, which passes both percentages to the viewer.
  proMinimum->setValue(n.ProMinimum);
  proMaximum->setValue(n.ProMaximum);
}

// Takes the values from the viewer's options rather than from the widgets.
void TPanelLimitu::SeberNastaveni(TNastaveni& n) const {
  n.Limit1Max = static_cast<int64_t>(volby_.Limity.HorniMaximum);
  n.Limit1Pozice = static_cast<int64_t>(volby_.Limity.HorniPozice);
  n.Limit2Pozice = static_cast<int64_t>(volby_.Limity.SpodniPozice);
  n.VlastniLimit = volby_.VlastniLimit;
  n.Pamatovat = volby_.Politika;
  n.ProMinimum = volby_.ProMinimum;
  n.ProMaximum = volby_.ProMaximum;
}

void TPanelLimitu::PopisLimitu() {
  PopisLimitu(lbl_Horni, *HorniHranice);
  PopisLimitu(lbl_Spodni, *SpodniHranice);
}

void TPanelLimitu::PopisLimitu(QLabel* popisek, const ValueSlider& posuvnik) {
  // Painted at once, since a render may hold the thread next; a label that keeps its text
  // shows it already.
  const QString text = Cele(posuvnik.Pozice());
  if (popisek->text() == text) return;
  popisek->setText(text);
  VelikostPopisku(popisek);
  popisek->repaint();
}

void TPanelLimitu::VelikostPopisku(QLabel* popisek) {
  // At least 74 pixels wide and as its text needs. The size is fixed, so that a new text that
  // keeps it does not lay the window out again.
  const QSize s = popisek->sizeHint();
  // Example: a hint of 40 x 18 gives 74 x 18, and a hint of 90 x 18 stays 90 x 18.
  popisek->setFixedSize(std::max(74, s.width()), s.height());
}

void TPanelLimitu::PopisTlacitkaLimitu() {
  // The button text follows the upper slider's maximum through PopisekLimitu.
  tl_Limity->setText(QString::fromStdString(PopisekLimitu(HorniHranice->Maximum())));
}

void TPanelLimitu::PovolLimity(bool povolit) {
  // Arrows, policies and percentage fields are left as they are.
  for (QWidget* w : std::initializer_list<QWidget*>{SpodniHranice, HorniHranice, tl_Limity}) w->setEnabled(povolit);
}

// Both handlers pass the whole slider state; the flag tells the viewer which slider moved.
void TPanelLimitu::ZmenaRozsahuHistogramuHorni() { p_.ZmenaLimitu(true, Posuvniky()); }
void TPanelLimitu::ZmenaRozsahuHistogramuSpodni() { p_.ZmenaLimitu(false, Posuvniky()); }

void TPanelLimitu::NastavLimitHistogramu(int tag) {
  if (tag == 10) {
    p_.NastavMaximumTridy();
  } else if (tag == 20) {
    const TBitovaHloubka trida = p_.Obraz().BitovaHloubkaObrazu();
    // The limits are read after the dialog: its loop lets pending messages run.
    p_.NastavZadanyLimit(ZadejLimit ? ZadejLimit(trida, tl_Limity->mapToGlobal(QPoint(0, 0))) : 0);
  }
}

void TPanelLimitu::ZmenVelikostKroku(int tag) {
  const double krok = KrokZVyberu(tag, p_.Obraz().BitovaHloubkaObrazu());
  // A step held to 1000 for the class checks its item instead.
  if (krok != KrokZVyberu(tag, bh32)) KrokyMenu[6]->setChecked(true);
  // Both sliders get the same step, as in KrokyProTridu and at construction.
  HorniHranice->NastavKrok(krok);
  SpodniHranice->NastavKrok(krok);
}

void TPanelLimitu::KrokyProTridu(TBitovaHloubka trida) {
  // After a load, only the step items the bit depth allows stay visible, and OmezKrokNaTridu cuts
  // a step the depth does not allow; a cut step checks the fourth item (mi_Krok50) for bh8 and the
  // seventh (mi_Krok1000) for other depths.
  const std::array<bool, 10> viditelne = ViditelneKroky(trida);
  for (size_t i = 0; i < viditelne.size(); ++i) KrokyMenu[i]->setVisible(viditelne[i]);
  const double krok = OmezKrokNaTridu(HorniHranice->Krok(), trida);
  if (krok != HorniHranice->Krok()) {
    HorniHranice->NastavKrok(krok);
    SpodniHranice->NastavKrok(krok);
    KrokyMenu[trida == bh8 ? 3 : 6]->setChecked(true);
  }
}

void TPanelLimitu::ArrowClick(int sipka) {
  // Example: arrow 4 with the upper slider at 1000 and a step of 100 sets it to 1100.
  ValueSlider* p = sipka <= 2 ? SpodniHranice : HorniHranice;
  const double smer = (sipka == 1 || sipka == 4) ? 1 : -1;
  p->NastavPozici(p->Pozice() + smer * p->Krok());
}

void TPanelLimitu::ObarviSipku(QToolButton* sipka, bool zvyraznena) {
  const TSdilenyStav& s = Sdileny();
  QPalette p = sipka->palette();
  // The colour comes from the shared state and is resolved against the panel's palette, not the
  // arrow's.
  const QColor barva =
      BarvaZ(zvyraznena ? s.DefinovanaBarvaZvyrezneneSipky : s.DefinovanaBarvaVychoziSipky, palette());
  // Styles draw the arrow in one of the two.
  p.setColor(QPalette::ButtonText, barva);
  p.setColor(QPalette::WindowText, barva);
  sipka->setPalette(p);
  sipka->update();
}

void TPanelLimitu::proZkontrolujMinimum() {
  // interpretText first takes in any typed text not yet parsed, so the check sees what is on
  // screen.
  proMinimum->interpretText();
  // ZkontrolujMinimum gets both values and its result replaces the minimum; a changed value then
  // passes the percentages on through valueChanged.
  proMinimum->setValue(ZkontrolujMinimum(proMinimum->value(), proMaximum->value()));
}

void TPanelLimitu::proZkontrolujMaximum() {
  proMaximum->interpretText();
  proMaximum->setValue(ZkontrolujMaximum(proMinimum->value(), proMaximum->value()));
}

// Enter checks the field first, then either asks the viewer to make every thumbnail again while
// the grid is shown or stretches the histogram of the shown image.
void TPanelLimitu::potvrdLimitEnterem(int tag) {
  if (tag == 10)
    proZkontrolujMinimum();
  else
    proZkontrolujMaximum();
  // With the thumbnail grid shown every thumbnail is made anew instead.
  if (Sdileny().ZobrazNahledy)
    p_.PozadejNahledy(-1);
  else
    mi_AutoHist1Click();
}

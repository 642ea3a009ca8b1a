// The two limit sliders and what moves them: their change events, the arrows and keys, the
// limits and step menus, the percentage fields, the automatic stretch and the histogram panel.
// Also the connections of the rotation menu and the display switches (one place for the
// controls of these concerns).
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>

#include "common/jazyk.h"
#include "render/definice_vlaken.h"
#include "render/roztazeni_histogramu.h"
#include "ui/filtr_udalosti.h"
#include "ui/hlavni.h"
#include "ui/okna.h"
#include "ui/panel_histogramu.h"
#include "ui/straz.h"

namespace {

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
      return QColor(int(b & 255), int(b >> 8 & 255), int(b >> 16 & 255));
  }
}

QString Cele(double x) { return QString::number(x, 'f', 0); }

}  // namespace

void Tfrm_hlavni::PopisLimitu() {
  lbl_Horni->setText(Cele(HorniHranice->Pozice()));
  lbl_Spodni->setText(Cele(SpodniHranice->Pozice()));
  lbl_Horni->repaint();
  lbl_Spodni->repaint();
}

void Tfrm_hlavni::VykresliObraz() {
  if (VlaknaVytvorena()) VykresliDataDoBitmapy(*this);
}

void Tfrm_hlavni::ZmenaRozsahuHistogramuHorni() { ZmenaLimitu(true); }
void Tfrm_hlavni::ZmenaRozsahuHistogramuSpodni() { ZmenaLimitu(false); }

void Tfrm_hlavni::ZmenaLimitu(bool horni) {
  if (Zobrazeny.NactiSouborBezi) return;
  CasovacInterpolace->stop();
  ValueSlider* posuvnik = horni ? HorniHranice : SpodniHranice;
  const std::optional<double> oprava = horni ? OpravaHorni(HorniHranice->Pozice(), SpodniHranice->Pozice())
                                             : OpravaSpodni(HorniHranice->Pozice(), SpodniHranice->Pozice());
  if (oprava) {
    // The corrected position raises the change once more, which renders; one change renders
    // once. A position the slider cannot take leaves the limits equal and renders here.
    const double pred = posuvnik->Pozice();
    posuvnik->NastavPozici(*oprava);
    if (posuvnik->Pozice() != pred) return;
  }
  (horni ? lbl_Horni : lbl_Spodni)->setText(Cele(posuvnik->Pozice()));
  (horni ? lbl_Horni : lbl_Spodni)->repaint();
  const TSdilenyStav& s = Sdileny();
  const TReakceNaLimit r = ReakceNaLimit(SeznamSouboru->count() > 0, s.ZobrazNahledy, TazeniPosuvniku,
                                         PriblizeniProcenta, mi_IntAuto->isChecked());
  // The thumbnail grid is rebuilt by its own concern once it exists (r.ObnovitNahledy).
  if (r.Vykreslit) {
    VykresliObraz();
    pbVystup->update();
  }
  if (r.OznacitVyrez) {
    PrepocitatVyrez = true;
    Interpolovano = false;
  }
  if (r.SpustitCasovac) CasovacInterpolace->start();
}

void Tfrm_hlavni::NastavPosuvnikyTise(const TStavLimitu& stav) {
  // The handlers run once afterwards, not for every step of the change.
  const QSignalBlocker h(HorniHranice), d(SpodniHranice);
  NastavPosuvniky(*HorniHranice, *SpodniHranice, stav);
}

void Tfrm_hlavni::NastavLimitHistogramu(int tag) {
  TSdilenyStav& s = Sdileny();
  if (tag == 10) {
    s.VlastniLimit = false;
    NastavPosuvnikyTise(
        LimitMaximum(StavPosuvniku(*HorniHranice, *SpodniHranice), Zobrazeny.BitovaHloubkaObrazu));
  } else if (tag == 20) {
    const int64_t limit =
        Okna().frm_limit->Zobraz(Zobrazeny.BitovaHloubkaObrazu, tl_Limity->mapToGlobal(QPoint(0, 0)));
    // The sliders are read after the dialog: its loop lets pending messages run.
    if (limit != 0) {
      s.VlastniLimit = true;
      NastavPosuvnikyTise(LimitZadany(StavPosuvniku(*HorniHranice, *SpodniHranice), limit));
    }
  }
  tl_Limity->setText(QString::fromStdString(PopisekLimitu(HorniHranice->Maximum())));
  // The lower position may have been held by its new maximum.
  lbl_Spodni->setText(Cele(SpodniHranice->Pozice()));
  ZmenaRozsahuHistogramuHorni();
}

void Tfrm_hlavni::ZmenVelikostKroku(int tag) {
  const double krok = KrokZVyberu(tag, Zobrazeny.BitovaHloubkaObrazu);
  // A step held to 1000 for the class checks its item instead.
  if (krok != KrokZVyberu(tag, bh32)) mi_Krok1000->setChecked(true);
  HorniHranice->NastavKrok(krok);
  SpodniHranice->NastavKrok(krok);
}

void Tfrm_hlavni::ArrowClick(int sipka) {
  ValueSlider* p = sipka <= 2 ? SpodniHranice : HorniHranice;
  const double smer = (sipka == 1 || sipka == 4) ? 1 : -1;
  p->NastavPozici(p->Pozice() + smer * p->Krok());
}

void Tfrm_hlavni::ObarviSipku(QToolButton* sipka, bool zvyraznena) {
  const TSdilenyStav& s = Sdileny();
  QPalette p = sipka->palette();
  const QColor barva =
      BarvaZ(zvyraznena ? s.DefinovanaBarvaZvyrezneneSipky : s.DefinovanaBarvaVychoziSipky, palette());
  // Styles draw the arrow in one of the two.
  p.setColor(QPalette::ButtonText, barva);
  p.setColor(QPalette::WindowText, barva);
  sipka->setPalette(p);
  sipka->update();
}

void Tfrm_hlavni::proZkontrolujMinimum() {
  proMinimum->interpretText();
  proMinimum->setValue(ZkontrolujMinimum(proMinimum->value(), proMaximum->value()));
}

void Tfrm_hlavni::proZkontrolujMaximum() {
  proMaximum->interpretText();
  proMaximum->setValue(ZkontrolujMaximum(proMinimum->value(), proMaximum->value()));
}

void Tfrm_hlavni::potvrdLimitEnterem(int tag) {
  if (tag == 10)
    proZkontrolujMinimum();
  else
    proZkontrolujMaximum();
  // With the thumbnail grid shown its concern rebuilds every thumbnail instead.
  if (!Sdileny().ZobrazNahledy) mi_AutoHist1Click();
}

void Tfrm_hlavni::mi_AutoHist1Click() { AutomatickyRoztahni(false); }

void Tfrm_hlavni::AutomatickyRoztahni(bool zNacteni) {
  TSdilenyStav& s = Sdileny();
  // Without the pools no histogram can be counted and nothing rendered.
  if (VystupniBitmapa.Sirka == 0 || VystupniBitmapa.Vyska == 0 || s.PrepocitavamObraz || !VlaknaVytvorena())
    return;
  // A load runs and did not ask for it (reached through processEvents): refused.
  if (Zobrazeny.NactiSouborBezi && !zNacteni) return;
  TStraz bezi(Zobrazeny.NactiSouborBezi);

  QCoreApplication::processEvents();
  if (VystupniBitmapa.Sirka == 0 || VystupniBitmapa.Vyska == 0 || s.PrepocitavamObraz) return;
  if (!s.MamPuvodniHistogram && ZjistiHistogram(*this)) s.MamPuvodniHistogram = true;
  NastavLimitHistogramu(10);
  const THistogramyDat& h = Vystupy().HistogramyDat;
  const TAutomatickeLimity l = SpocitejAutomatickeLimity(
      {h[0].data(), h[1].data(), h[2].data()}, Zobrazeny.BitovaHloubkaObrazu, proMinimum->value(),
      proMaximum->value(), HorniHranice->Pozice(), SpodniHranice->Pozice());
  HorniHranice->NastavPozici(l.Horni);
  SpodniHranice->NastavPozici(l.Spodni);
  PopisLimitu();
  VykresliObraz();
  pbVystup->update();
  QCoreApplication::processEvents();
  // With the thumbnail grid shown its concern rebuilds every thumbnail here.
}

void Tfrm_hlavni::pnl_histogramClick() {
  PrepinacHistogramu = !PrepinacHistogramu;
  pnl_histogram->update();
}

void Tfrm_hlavni::PripojLimityRotaciPrepinace() {
  // Limit sliders: change, drag, keys (every key is consumed; the window saw it first).
  connect(HorniHranice, &ValueSlider::ZmenaPozice, this, &Tfrm_hlavni::ZmenaRozsahuHistogramuHorni);
  connect(SpodniHranice, &ValueSlider::ZmenaPozice, this, &Tfrm_hlavni::ZmenaRozsahuHistogramuSpodni);
  for (ValueSlider* p : {HorniHranice, SpodniHranice}) {
    connect(p, &ValueSlider::KlavesaDolu, this, [p](int* klic, Qt::KeyboardModifiers) {
      if (const int smer = SmerKlavesyLimitu(*klic)) p->NastavPozici(p->Pozice() + smer * p->Krok());
      *klic = 0;
    });
  }
  const std::pair<QToolButton*, int> sipky[] = {{Arrow1, 1}, {Arrow2, 2}, {Arrow3, 3}, {Arrow4, 4}};
  for (auto [sipka, cislo] : sipky) {
    connect(sipka, &QToolButton::clicked, this, [this, c = cislo] { ArrowClick(c); });
    sipka->installEventFilter(new TFiltrUdalosti(sipka, [this, s = sipka](QObject*, QEvent* e) {
      if (e->type() == QEvent::Enter) ObarviSipku(s, true);
      if (e->type() == QEvent::Leave) ObarviSipku(s, false);
      return false;
    }));
  }

  // Limits and step menus.
  for (QAction* a : {mi_Maximum, mi_ZadejLimit})
    connect(a, &QAction::triggered, this, [this, a] { NastavLimitHistogramu(a->data().toInt()); });
  for (QAction* a : mi_Kroky->actions())
    connect(a, &QAction::triggered, this, [this, a] { ZmenVelikostKroku(a->data().toInt()); });

  // Percentage fields: the check on leaving, the check and the stretch on Enter.
  for (auto [pole, tag] : {std::pair{proMinimum, 10}, std::pair{proMaximum, 20}}) {
    pole->installEventFilter(new TFiltrUdalosti(pole, [this, t = tag](QObject*, QEvent* e) {
      if (e->type() == QEvent::FocusOut) {
        if (t == 10)
          proZkontrolujMinimum();
        else
          proZkontrolujMaximum();
      } else if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
          potvrdLimitEnterem(t);
          return true;
        }
      }
      return false;
    }));
  }

  // The automatic stretch; choosing the automatic policy stretches at once.
  connect(tl_AutoHist, &QPushButton::clicked, this, &Tfrm_hlavni::mi_AutoHist1Click);
  connect(mi_Autohist, &QAction::triggered, this, &Tfrm_hlavni::mi_AutoHist1Click);
  connect(rbAutomaticky, &QRadioButton::toggled, this, [this](bool zapnuto) {
    if (zapnuto) mi_AutoHist1Click();
  });

  // The histogram panel paints the shown histogram with its two captions; a click switches.
  pnl_histogram->setAutoFillBackground(false);
  pnl_histogram->setAttribute(Qt::WA_OpaquePaintEvent);
  pnl_histogram->installEventFilter(new TFiltrUdalosti(pnl_histogram, [this](QObject*, QEvent* e) {
    if (e->type() == QEvent::Paint) {
      QPainter p(pnl_histogram);
      p.fillRect(pnl_histogram->rect(), Qt::black);
      if (!Sdileny().PrepocitavamObraz)
        NakresliPanelHistogramu(p, pnl_histogram->size(), PrepinacHistogramu ? BmpHst : BmpHstPuvodni,
                                PrepinacHistogramu, QString::fromStdString(STR_UPRAVENY),
                                QString::fromStdString(STR_PUVODNI));
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      pnl_histogramClick();
      return true;
    }
    return false;
  }));

  // Rotation menu.
  for (QAction* a : {mi_doprava, mi_doleva, mi_otoc_180, mi_horizontalne, mi_vertikalne})
    connect(a, &QAction::triggered, this, [this, a] { RotaceMenu(a); });
  connect(mi_aplikuj_na_vsechny, &QAction::toggled, this,
          [this](bool zapnuto) { mi_ignoruj_otaceni_z_exifu->setEnabled(!zapnuto); });

  // Display switches: check boxes by their change, menu items by their click.
  connect(cbGammaKorekce, &QCheckBox::toggled, this, [this] { ZmenaPrepinace(TPrepinac::GammaKorekce); });
  connect(fseGamma, &QDoubleSpinBox::valueChanged, this, [this] { ZmenaPrepinace(TPrepinac::GammaHodnota); });
  connect(cbInverze, &QCheckBox::toggled, this, [this] { ZmenaPrepinace(TPrepinac::Inverze); });
  connect(mi_Inverze, &QAction::triggered, this,
          [this] { ZmenaPrepinace(TPrepinac::InverzeMenu, mi_Inverze, true); });
  connect(cbSuperpixel, &QCheckBox::toggled, this, [this] { ZmenaPrepinace(TPrepinac::Superpixel); });
  connect(mi_SuperpixelCFA, &QAction::triggered, this,
          [this] { ZmenaPrepinace(TPrepinac::SuperpixelMenu, mi_SuperpixelCFA, true); });
  // cbSkalovani's change runs the view's cbSkalovaniChange; the menu twin follows the box
  // also while no image is shown.
  connect(cbSkalovani, &QCheckBox::toggled, mi_Skalovani, &QAction::setChecked);
  connect(mi_Skalovani, &QAction::triggered, this,
          [this] { ZmenaPrepinace(TPrepinac::SkalovaniMenu, mi_Skalovani, true); });
  for (QAction* a : MenuItem10->actions())
    connect(a, &QAction::triggered, this, [this, a] { ZmenaPrepinace(TPrepinac::Bayer, a); });
  for (auto [a, typ] : {std::pair{mi_IntVyp, 0}, std::pair{mi_IntKlik, 1}, std::pair{mi_IntAuto, 2}})
    connect(a, &QAction::triggered, this, [this, t = typ] { ZmenaInterpolace(static_cast<uint8_t>(t)); });
  for (QAction* a : {MenuItem13, MenuItem14, MenuItem15})
    connect(a, &QAction::triggered, this, [this, a] { ZmenaPrepinace(TPrepinac::MetodaPrekresleni, a); });
}

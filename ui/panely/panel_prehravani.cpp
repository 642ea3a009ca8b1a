/*
 * Builds the slideshow row and drives the list through the IPrezentace window. Start sets the
 * running state, tells the window, jumps to the row StartPrezentace gives and starts the precise
 * timer. Each tick asks KrokPrezentace for the next row, passing it a test that recognises SER
 * rows, and either stops or moves there through Jdi. Jdi holds the timer during the move, so the
 * interval counts from the end of the load. A tick that finds the window busy is parked as a
 * deferred request marked by cekaKrok_, which Zastav clears.
 */
#include "ui/panely/panel_prehravani.h"

#include <QHBoxLayout>
#include <QPointer>
#include <initializer_list>
#include <utility>

#include "common/pomocne_fce.h"
#include "common/prehravani.h"
#include "ui/panely/prvky.h"

TPanelPrehravani::TPanelPrehravani(IPrezentace& okno, QWidget* rodic) : QWidget(rodic), okno_(okno) {
  setObjectName("pnl_ovl_prehravani");
  auto* radek = new QHBoxLayout(this);
  radek->setContentsMargins(2, 0, 2, 0);
  radek->setSpacing(4);
  Label7 = Prvek<QLabel>(this, "Label7");
  Label7->setText(QStringLiteral("Prodleva"));
  seProdlevaPrehravani = Prvek<QSpinBox>(this, "seProdlevaPrehravani");
  // The delay is turned into the timer's interval by IntervalPrehravani; it starts at 1.
  seProdlevaPrehravani->setRange(0, 10);
  seProdlevaPrehravani->setValue(1);
  tl_pre_zpet = TlacitkoSGlyfem(this, "tl_pre_zpet", "PRE_ZPET");
  tl_pre_spust_zastav = TlacitkoSGlyfem(this, "tl_pre_spust_zastav", "PRE_SPUST");
  tl_pre_opakuj = TlacitkoSGlyfem(this, "tl_pre_opakuj", "PRE_JEDNOU");
  tl_pre_smer = TlacitkoSGlyfem(this, "tl_pre_smer", "PRE_SMER");
  for (QWidget* w : std::initializer_list<QWidget*>{Label7, seProdlevaPrehravani, tl_pre_zpet,
                                                    tl_pre_spust_zastav, tl_pre_opakuj, tl_pre_smer})
    radek->addWidget(w);

  CasovacPrehravani = new QTimer(this);
  CasovacPrehravani->setObjectName("CasovacPrehravani");
  CasovacPrehravani->setTimerType(Qt::PreciseTimer);
  connect(CasovacPrehravani, &QTimer::timeout, this, &TPanelPrehravani::CasovacPrehravaniTimer);
  connect(tl_pre_spust_zastav, &QToolButton::clicked, this, &TPanelPrehravani::tl_pre_spust_zastavClick);
  connect(tl_pre_zpet, &QToolButton::clicked, this, &TPanelPrehravani::tl_pre_zpetClick);
  connect(tl_pre_opakuj, &QToolButton::clicked, this, &TPanelPrehravani::tl_pre_opakujClick);
  connect(tl_pre_smer, &QToolButton::clicked, this, &TPanelPrehravani::tl_pre_smerClick);
}

void TPanelPrehravani::Zastav() {
  if (!prehravam_) return;
  prehravam_ = false;
  cekaKrok_ = false;
  CasovacPrehravani->stop();
  tl_pre_spust_zastav->setIcon(Glyf("PRE_SPUST"));
  okno_.PrezentaceBezi(false);
}

void TPanelPrehravani::tl_pre_spust_zastavClick() {
  if (prehravam_) {
    Zastav();
  } else if (okno_.PocetRadku() > 0) {
    prehravam_ = true;
    okno_.PrezentaceBezi(true);
    CasovacPrehravani->setInterval(IntervalPrehravani(seProdlevaPrehravani->value()));
    const int skok = StartPrezentace(okno_.AktualniRadek(), okno_.PocetRadku(), smerVpred_);
    // A negative result means no jump before the first tick.
    if (skok >= 0) okno_.PrejdiNaRadek(skok, -1);
    // prehravam_ is tested again because the slideshow can have been stopped during the jump; then
    // neither the timer nor the pause icon is set.
    if (prehravam_) {
      CasovacPrehravani->start();
      tl_pre_spust_zastav->setIcon(Glyf("PRE_PAUZA"));
    }
  }
  okno_.ZamerPohled();
}

void TPanelPrehravani::CasovacPrehravaniTimer() {
  if (!prehravam_) return;
  if (okno_.Zaneprazdneno()) {
    // The list or the image is in use: the step runs when the window is idle, and the delay
    // counts from there.
    CasovacPrehravani->stop();
    cekaKrok_ = true;
    // The QPointer makes the deferred callback do nothing if the panel has been destroyed before
    // the window becomes idle.
    QPointer<TPanelPrehravani> ja(this);
    okno_.PoZaneprazdneni(TPozadavek::Prezentace, [ja] {
      // std::exchange reads and clears the flag in one step, so a Zastav in between cancels the
      // step and each parked tick runs at most once.
      if (ja && std::exchange(ja->cekaKrok_, false)) ja->CasovacPrehravaniTimer();
    });
    return;
  }
  const int c = okno_.AktualniRadek();
  const TKrokPrezentace k = KrokPrezentace(c, okno_.PocetRadku(), smerVpred_, opakuj_,
                                           [this](int r) { return JeToSer(okno_.JmenoRadku(r)); });
  if (k.Zastavit) {
    Zastav();
    return;
  }
  Jdi(k.Radek, c);
}

void TPanelPrehravani::Jdi(int cil, int puvodni) {
  // The timer is stopped for the whole move and resumed only afterwards, so a long load does not
  // use up the delay.
  DrzCasovac(true);
  okno_.PrejdiNaRadek(cil, puvodni);
  DrzCasovac(false);
}

void TPanelPrehravani::DrzCasovac(bool drzet) {
  // Resuming needs a running slideshow and no parked step; a parked step runs its tick itself, and
  // that tick's Jdi restarts the timer.
  if (drzet)
    CasovacPrehravani->stop();
  else if (prehravam_ && !cekaKrok_)
    CasovacPrehravani->start();
}

void TPanelPrehravani::tl_pre_zpetClick() {
  // Going back stops the slideshow first; when ZacatekPrezentace gives a negative row the method
  // returns without moving or focusing the view.
  Zastav();
  const int cil = ZacatekPrezentace(okno_.PocetRadku(), smerVpred_);
  if (cil < 0) return;
  okno_.PrejdiNaRadek(cil, -1);
  okno_.ZamerPohled();
}

void TPanelPrehravani::tl_pre_opakujClick() {
  opakuj_ = !opakuj_;
  tl_pre_opakuj->setIcon(Glyf(opakuj_ ? "PRE_OPAKUJ" : "PRE_JEDNOU"));
  okno_.ZamerPohled();
}

void TPanelPrehravani::tl_pre_smerClick() {
  smerVpred_ = !smerVpred_;
  tl_pre_smer->setIcon(Glyf("PRE_SMER", !smerVpred_));
}

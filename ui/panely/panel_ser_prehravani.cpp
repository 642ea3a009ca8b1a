/*
 * Builds the SER player's two bars and runs playback. Jumps and slider changes set aktualni_,
 * rewrite the counter and ask the window for frame aktualni_ - 1 (0-based). Play starts
 * TPrehravacSer with the direction, position, counts and period; each timeout asks it for a step
 * and waits, stops or moves the frame slider to show the frame, then re-arms the single-shot
 * timer. While the window is busy, showing and stepping are put off with Odloz and replayed once
 * by Dokonci. Stopping restores the play icon and tells the window that play has ended.
 */
#include "ui/panely/panel_ser_prehravani.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "ui/panely/prvky.h"

namespace {

QHBoxLayout* Radek(QWidget* w) {
  auto* l = new QHBoxLayout(w);
  // Two pixels at each side, none above or below.
  l->setContentsMargins(2, 0, 2, 0);
  l->setSpacing(4);
  return l;
}

// Right and Left move a slider by one; the slider acts on no key itself.
void KlavesaPosuvniku(ValueSlider* s, int* klic) {
  // No range check is done here; the key code is then set to 0 whatever key it was.
  if (*klic == Qt::Key_Right) s->NastavPozici(s->Pozice() + 1);
  if (*klic == Qt::Key_Left) s->NastavPozici(s->Pozice() - 1);
  *klic = 0;
}

}  // namespace

TPanelSerPrehravani::TPanelSerPrehravani(ISerPrehravac& okno, QWidget* rodic)
    : QWidget(rodic), okno_(okno), casovac_(this), hodiny_([] { return TPrehravacSer::TCas::clock::now(); }) {
  setObjectName("pnl_ser_prehravani");
  auto* sloupec = new QVBoxLayout(this);
  sloupec->setContentsMargins(0, 0, 0, 0);
  sloupec->setSpacing(0);

  pnl_ser_lista = Prvek<QWidget>(this, "pnl_ser_lista");
  auto* lista = Radek(pnl_ser_lista);
  tl_ser_zacatek = TlacitkoSGlyfem(pnl_ser_lista, "tl_ser_zacatek", "PRE_ZPET");
  tl_ser_zpet = TlacitkoSGlyfem(pnl_ser_lista, "tl_ser_zpet", "PRE_ZPET_JEDEN");
  tl_ser_prehravani = TlacitkoSGlyfem(pnl_ser_lista, "tl_ser_prehravani", "PRE_SPUST");
  tl_ser_vpred = TlacitkoSGlyfem(pnl_ser_lista, "tl_ser_vpred", "PRE_VPRED_JEDEN");
  tl_ser_dopredu = TlacitkoSGlyfem(pnl_ser_lista, "tl_ser_dopredu", "PRE_VPRED");
  tl_ser_smer = TlacitkoSGlyfem(pnl_ser_lista, "tl_ser_smer", "PRE_SMER");
  tb_ser_ukazatel = Prvek<ValueSlider>(pnl_ser_lista, "tb_ser_ukazatel");
  tb_ser_ukazatel->NastavMinimum(1);
  // A 1..1 range until a file sets the frame count.
  tb_ser_ukazatel->NastavMaximum(1);
  tb_ser_ukazatel->NastavPozici(1);
  lbl_ser_cislo_snimku = Prvek<QLabel>(pnl_ser_lista, "lbl_ser_cislo_snimku");
  tl_ser_fps = Prvek<QPushButton>(pnl_ser_lista, "tl_ser_fps");
  tl_ser_fps->setText(QStringLiteral("25 fps"));
  for (QWidget* w :
       {tl_ser_zacatek, tl_ser_zpet, tl_ser_prehravani, tl_ser_vpred, tl_ser_dopredu, tl_ser_smer})
    lista->addWidget(w);
  lista->addWidget(tb_ser_ukazatel, 1);
  lista->addWidget(lbl_ser_cislo_snimku, 0, Qt::AlignVCenter);
  lista->addWidget(tl_ser_fps);
  sloupec->addWidget(pnl_ser_lista);

  pnl_ser_fps = Prvek<QWidget>(this, "pnl_ser_fps");
  auto* fps = Radek(pnl_ser_fps);
  tb_ser_fps = Prvek<ValueSlider>(pnl_ser_fps, "tb_ser_fps");
  tb_ser_fps->NastavMinimum(1);
  tb_ser_fps->NastavMaximum(100);
  // 1..100 frames per second, starting at 25 to match the button text and Label8.
  tb_ser_fps->NastavPozici(25);
  Label8 = Prvek<QLabel>(pnl_ser_fps, "Label8");
  Label8->setText(QStringLiteral("25"));
  tl_fps_ok = Prvek<QPushButton>(pnl_ser_fps, "tl_fps_ok");
  tl_fps_ok->setText(QStringLiteral("OK"));
  fps->addWidget(tb_ser_fps, 1);
  fps->addWidget(Label8);
  fps->addWidget(tl_fps_ok);
  // Hidden until tl_ser_fps opens it.
  pnl_ser_fps->hide();
  sloupec->addWidget(pnl_ser_fps);

  casovac_.setObjectName("casovac_ser");
  // Single-shot: each step re-arms the timer for the next due time, so a late step never leaves
  // queued ticks behind.
  casovac_.setSingleShot(true);
  casovac_.setTimerType(Qt::PreciseTimer);
  connect(&casovac_, &QTimer::timeout, this, &TPanelSerPrehravani::KrokCasovace);

  connect(tl_ser_prehravani, &QToolButton::clicked, this, &TPanelSerPrehravani::tl_ser_prehravaniClick);
  connect(tl_ser_zacatek, &QToolButton::clicked, this, &TPanelSerPrehravani::tl_ser_zacatekClick);
  connect(tl_ser_zpet, &QToolButton::clicked, this, &TPanelSerPrehravani::tl_ser_zpetClick);
  connect(tl_ser_vpred, &QToolButton::clicked, this, &TPanelSerPrehravani::tl_ser_vpredClick);
  connect(tl_ser_dopredu, &QToolButton::clicked, this, &TPanelSerPrehravani::tl_ser_dopreduClick);
  connect(tl_ser_smer, &QToolButton::clicked, this, &TPanelSerPrehravani::tl_ser_smerClick);
  connect(tl_ser_fps, &QPushButton::clicked, this, &TPanelSerPrehravani::tl_ser_fpsClick);
  connect(tl_fps_ok, &QPushButton::clicked, this, &TPanelSerPrehravani::tl_fps_okClick);
  connect(tb_ser_ukazatel, &ValueSlider::ZmenaPozice, this, &TPanelSerPrehravani::TrackBar1Change);
  connect(tb_ser_ukazatel, &ValueSlider::Stisknut, this, &TPanelSerPrehravani::TrackBar1MouseDown);
  connect(tb_ser_ukazatel, &ValueSlider::KlavesaDolu, this,
          [this](int* klic, Qt::KeyboardModifiers) { tb_ser_ukazatelKeyDown(klic); });
  connect(tb_ser_fps, &ValueSlider::ZmenaPozice, this, &TPanelSerPrehravani::tb_ser_fpsChange);
  connect(tb_ser_fps, &ValueSlider::KlavesaDolu, this,
          [this](int* klic, Qt::KeyboardModifiers) { tb_ser_fpsKeyDown(klic); });
}

void TPanelSerPrehravani::NovySoubor(uint64_t pocet, uint64_t citelnych) {
  if (Prehrava()) Zastav();
  pocet_ = pocet;
  // More readable frames than frames are cut down to the frame count.
  citelnych_ = std::min(pocet, citelnych);
  aktualni_ = 1;
  {
    // Blocked so that setting the range and position shows no frame.
    const QSignalBlocker ticho(tb_ser_ukazatel);
    // At least 1, so a zero-frame file keeps the 1..1 range.
    tb_ser_ukazatel->NastavMaximum(static_cast<double>(std::max<uint64_t>(pocet, 1)));
    tb_ser_ukazatel->NastavPozici(1);
  }
  ZmerPocitadlo();
  // Written after ZmerPocitadlo, which leaves its placeholder text in the label.
  lbl_ser_cislo_snimku->setText(QStringLiteral("%1/%2").arg(aktualni_).arg(pocet_));
  pnl_ser_fps->hide();
}

void TPanelSerPrehravani::ZmerPocitadlo() {
  // The widest text of the file: as many of the widest digit as the frame count has.
  lbl_ser_cislo_snimku->ensurePolished();
  const QFontMetrics m(lbl_ser_cislo_snimku->font());
  QChar nejsirsi = u'0';
  for (char16_t c = u'1'; c <= u'9'; ++c)
    if (m.horizontalAdvance(QChar(c)) > m.horizontalAdvance(nejsirsi)) nejsirsi = QChar(c);
  // With w the widest digit, 1234 frames gives "wwww/wwww", which is at least as wide as any
  // "i/1234".
  const QString cislo(QString::number(pocet_).size(), nejsirsi);
  // The previous file's fixed size is lifted before the new text is measured.
  lbl_ser_cislo_snimku->setMinimumSize(0, 0);
  lbl_ser_cislo_snimku->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  lbl_ser_cislo_snimku->setText(cislo + u'/' + cislo);
  lbl_ser_cislo_snimku->setFixedSize(lbl_ser_cislo_snimku->sizeHint());
}

void TPanelSerPrehravani::ZavriSoubor() {
  if (Prehrava()) Zastav();
  // With pocet_ at 0, play, jumps and slider changes return early; aktualni_ and the slider stay
  // until the next NovySoubor.
  pocet_ = citelnych_ = 0;
}

void TPanelSerPrehravani::Zastav() {
  prehravac_.Zastav();
  casovac_.stop();
  tl_ser_prehravani->setIcon(Glyf("PRE_SPUST"));
  okno_.PrehravaniSerBezi(false);
  okno_.ZamerPohled();
}

void TPanelSerPrehravani::tl_ser_prehravaniClick() {
  if (Prehrava()) {
    Zastav();
    return;
  }
  // With no SER file, play does not start.
  if (pocet_ == 0) return;
  // The rate is read from the rate slider when play starts, even if OK was never pressed.
  perioda_ = PeriodaSnimku(static_cast<int32_t>(tb_ser_fps->Pozice()));
  const uint64_t skok = prehravac_.Spust(smerVpred_, aktualni_, pocet_, citelnych_,
                                         TPrehravacSer::TPerioda(perioda_), hodiny_());
  if (!Prehrava()) {
    // Nothing to move to (a single readable frame): play stops at once.
    okno_.ZamerPohled();
    return;
  }
  okno_.PrehravaniSerBezi(true);
  tl_ser_prehravani->setIcon(Glyf("PRE_PAUZA"));
  // A nonzero skok moves the frame slider to that frame, which shows it before the first timed
  // step.
  if (skok != 0) tb_ser_ukazatel->NastavPozici(static_cast<double>(skok));
  okno_.ZamerPohled();
  // Checked again because showing the frame may close a vanished file, and ZavriSoubor stops play.
  if (Prehrava()) NaplanujKrok();
}

// The wait is the player's time left until the next frame is due, by the injected clock.
void TPanelSerPrehravani::NaplanujKrok() { casovac_.start(prehravac_.ZbyvaMs(hodiny_())); }

void TPanelSerPrehravani::KrokCasovace() {
  if (!Prehrava()) return;
  if (okno_.Zaneprazdneno()) {
    // The buffer is in use: step once the window is idle (the frame is late, not lost).
    Odloz(false, true);
    return;
  }
  // Nic leaves the timer unarmed; Cekat re-arms it because the frame is not yet due; Zobrazit
  // moves the slider to show k.Snimek and then re-arms it unless showing stopped play.
  const TPrehravacSer::TKrok k = prehravac_.Krok(hodiny_());
  switch (k.Co) {
    case TPrehravacSer::TKrok::Druh::Nic:
      return;
    case TPrehravacSer::TKrok::Druh::Cekat:
      NaplanujKrok();
      return;
    case TPrehravacSer::TKrok::Druh::Konec:
      Zastav();
      return;
    case TPrehravacSer::TKrok::Druh::Zobrazit:
      tb_ser_ukazatel->NastavPozici(static_cast<double>(k.Snimek));
      if (Prehrava()) NaplanujKrok();
      return;
  }
}

void TPanelSerPrehravani::TrackBar1Change() {
  if (pocet_ == 0) return;
  if (okno_.Zaneprazdneno()) {
    // Shown once the window is idle: the frame at the slider's position then (latest wins).
    Odloz(true, false);
    return;
  }
  const double p = tb_ser_ukazatel->Pozice();
  // Truncates the position: 3.7 gives frame 3; anything below 1, or NaN, gives frame 1.
  aktualni_ = p >= 1 ? static_cast<uint64_t>(std::trunc(p)) : 1;
  prehravac_.NastavAktualni(aktualni_);
  lbl_ser_cislo_snimku->setText(QStringLiteral("%1/%2").arg(aktualni_).arg(pocet_));
  // The window takes a 0-based index; a file that has gone closes the player.
  if (okno_.ZobrazSnimekSer(aktualni_ - 1) == ISerPrehravac::TCteni::Zmizel) ZavriSoubor();
}

void TPanelSerPrehravani::Odloz(bool zobrazeni, bool krok) {
  // Flags are OR'ed, so several put-off calls before the window is idle still run once each.
  cekaZobrazeni_ = cekaZobrazeni_ || zobrazeni;
  cekaKrok_ = cekaKrok_ || krok;
  // The pane may be destroyed before the window goes idle; the guarded pointer then skips Dokonci.
  QPointer<TPanelSerPrehravani> ja(this);
  okno_.PoZaneprazdneni(TPozadavek::SnimekSer, [ja] {
    if (ja) ja->Dokonci();
  });
}

void TPanelSerPrehravani::Dokonci() {
  // Each flag is cleared before its handler runs, so a handler that finds the window busy again
  // can set it and register anew; showing runs before stepping.
  if (std::exchange(cekaZobrazeni_, false)) TrackBar1Change();
  if (std::exchange(cekaKrok_, false)) KrokCasovace();
}

void TPanelSerPrehravani::TrackBar1MouseDown(Qt::MouseButton tlacitko) {
  // A left press on the frame slider stops play, so dragging does not compete with the timer.
  if (tlacitko == Qt::LeftButton && Prehrava()) Zastav();
}

void TPanelSerPrehravani::tb_ser_ukazatelKeyDown(int* klic) { KlavesaPosuvniku(tb_ser_ukazatel, klic); }

void TPanelSerPrehravani::Skoc(double pozice) {
  if (pocet_ == 0) return;
  if (Prehrava()) Zastav();
  // Blocked so the slider's own change signal does not fire; TrackBar1Change is then called
  // exactly once, even when the position did not change.
  const QSignalBlocker ticho(tb_ser_ukazatel);
  tb_ser_ukazatel->NastavPozici(pozice);
  TrackBar1Change();
  okno_.ZamerPohled();
}

void TPanelSerPrehravani::tl_ser_zacatekClick() { Skoc(1); }
// From frame 1 this asks for position 0; if the slider keeps it, TrackBar1Change reads it as frame
// 1.
void TPanelSerPrehravani::tl_ser_zpetClick() { Skoc(tb_ser_ukazatel->Pozice() - 1); }
void TPanelSerPrehravani::tl_ser_vpredClick() { Skoc(tb_ser_ukazatel->Pozice() + 1); }
void TPanelSerPrehravani::tl_ser_dopreduClick() { Skoc(tb_ser_ukazatel->Maximum()); }

void TPanelSerPrehravani::tl_ser_smerClick() {
  // The direction is used only by the next Spust; a running play keeps its direction.
  smerVpred_ = !smerVpred_;
  tl_ser_smer->setIcon(Glyf("PRE_SMER", !smerVpred_));
}

void TPanelSerPrehravani::tl_ser_fpsClick() { pnl_ser_fps->setVisible(pnl_ser_fps->isHidden()); }

void TPanelSerPrehravani::tb_ser_fpsChange() {
  // Only previews the rate; it takes effect on OK or when play next starts.
  Label8->setText(QString::number(static_cast<int>(std::trunc(tb_ser_fps->Pozice()))));
}

void TPanelSerPrehravani::tb_ser_fpsKeyDown(int* klic) { KlavesaPosuvniku(tb_ser_fps, klic); }

void TPanelSerPrehravani::tl_fps_okClick() {
  perioda_ = PeriodaSnimku(static_cast<int32_t>(tb_ser_fps->Pozice()));
  pnl_ser_fps->hide();
  tl_ser_fps->setText(Label8->text() + QStringLiteral(" fps"));
  if (Prehrava()) {
    // During play the player gets the new period and the timer is re-armed from it straight away.
    prehravac_.NastavPeriodu(TPrehravacSer::TPerioda(perioda_));
    NaplanujKrok();
  }
}

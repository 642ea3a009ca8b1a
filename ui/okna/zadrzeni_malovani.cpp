/*
 * Filters the main window's UpdateRequest events: while work runs and less than Gap has passed
 * since the last pass, a request is swallowed and re-sent later by a timer or by a callback queued
 * with the viewer.
 */
#include "ui/okna/zadrzeni_malovani.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

TZadrzeniMalovani::TZadrzeniMalovani(TProhlizec& prohlizec, QWidget& okno)
    : QObject(&okno), p_(prohlizec), okno_(&okno) {
  odPruchodu_.start();
  casovac_.setSingleShot(true);
  connect(&casovac_, &QTimer::timeout, this, &TZadrzeniMalovani::PustPruchod);
  okno.installEventFilter(this);
}

bool TZadrzeniMalovani::Drzi() const { return p_.ObrazSePouziva() || p_.Bezi(TPrace::CteniAdresare); }

bool TZadrzeniMalovani::eventFilter(QObject* cil, QEvent* udalost) {
  if (cil != okno_ || udalost->type() != QEvent::UpdateRequest) return false;
  const qint64 uplynulo = odPruchodu_.elapsed();
  if (Drzi() && uplynulo < Gap) {
    // The toolkit keeps what is dirty; the pass asked for later paints it all.
    if (!drzeno_) {
      drzeno_ = true;
      // The QPointer makes the callback do nothing if this filter is destroyed first.
      p_.Odloz(TPozadavek::MalovaniOkna, [ja = QPointer<TZadrzeniMalovani>(this)] {
        if (ja) ja->PustPruchod();
      });
    }
    // With 30 ms since the last pass and Gap 100, the timer fires in 70 ms; at least 1 ms.
    casovac_.start(static_cast<int>(std::max<qint64>(1, Gap - uplynulo)));
    return true;
  }
  drzeno_ = false;
  casovac_.stop();
  ++pruchodu_;
  odPruchodu_.restart();
  emit PredPruchodem();
  return false;
}

void TZadrzeniMalovani::PustPruchod() {
  // If a pass has already gone through, the callback or timer adds none.
  if (!drzeno_ || !okno_) return;
  QEvent pruchod(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(okno_, &pruchod);
}

// The main window's repaint passes while the shown image's work runs. A load, a render or a
// stretch lets messages run several times on its way, and each time the toolkit would paint
// what had changed so far (the list's line, the limit labels, the status bar): several passes
// for one step. The window's update requests are held while that work runs and one pass is
// made when it has ended, so a step paints once. Work that runs long gets a pass every `Gap`,
// so the progress strip and the status stay alive. User-interface thread only.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ui/rizeni/prohlizec.h"

class TZadrzeniMalovani : public QObject {
  Q_OBJECT
 public:
  static constexpr int Gap = 100;  // ms between the passes made during long work

  // Holds the passes of `okno` (a top-level widget) while `prohlizec` works on the image.
  TZadrzeniMalovani(TProhlizec& prohlizec, QWidget& okno);

  // The passes the window has made so far.
  int Pruchodu() const { return pruchodu_; }

 signals:
  // A pass is about to paint: what it should show can still be brought up to date.
  void PredPruchodem();

 protected:
  bool eventFilter(QObject* cil, QEvent* udalost) override;

 private:
  bool Drzi() const;
  // Asks the window for the pass held back (it is made unless work still holds it).
  void PustPruchod();

  TProhlizec& p_;
  QPointer<QWidget> okno_;
  QElapsedTimer odPruchodu_;  // since the last pass made
  QTimer casovac_;            // the next pass during long work
  bool drzeno_ = false;       // a pass is held back
  int pruchodu_ = 0;
};

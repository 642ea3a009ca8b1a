// The histogram panel `pnl_histogram` (255 x 100): the stretched histogram BmpHst or the
// histogram of the data BmpHstPuvodni, stretched over the whole panel, with the two captions
// in its top right corner, the one of the histogram shown in lime and the other in green. A
// click switches between the two. Nothing is painted while a render runs.
// User-interface thread only.
#pragma once

#include <QPainter>
#include <QSize>
#include <QString>
#include <QWidget>

#include "common/definice.h"
#include "render/vykresleni.h"
#include "ui/rizeni/prohlizec.h"

// Paints on `p` (a widget's or an image's painter, with the panel's font set) over the panel
// size `velikost`. `upraveny` and `puvodni` are STR_UPRAVENY and STR_PUVODNI.
void NakresliPanelHistogramu(QPainter& p, QSize velikost, const TBitmapa32& bitmapa, bool zobrazenUpraveny,
                             const QString& upraveny, const QString& puvodni);

class TPanelHistogramu : public QWidget {
  Q_OBJECT
 public:
  explicit TPanelHistogramu(TProhlizec& prohlizec, QWidget* rodic = nullptr);

  // A click: the other histogram is shown.
  void pnl_histogramClick();
  // Which histogram is shown: true the stretched one; true at start-up.
  bool PrepinacHistogramu = true;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  const TProhlizec& p_;
  const TVystupyVykresleni& vystupy_;
  bool odpojeno_ = false;
};

/*
 * Paints the histogram panel: NakresliPanelHistogramu stretches the chosen histogram bitmap over
 * the given size and writes the two captions. The widget picks BmpHst or BmpHstPuvodni by
 * PrepinacHistogramu, repainting on HistogramPrekreslen and when ObrazUvolnen reports bitmaps
 * freed; a mouse release flips the switch.
 */
#include "ui/panely/panel_histogramu.h"

#include <QFontMetrics>
#include <QImage>

#include "common/jazyk.h"
#include "ui/rizeni/obraz_bitmapy.h"

void NakresliPanelHistogramu(QPainter& p, QSize velikost, const TBitmapa32& bitmapa, bool zobrazenUpraveny,
                             const QString& upraveny, const QString& puvodni) {
  // save and restore keep the render hints and pen changes from leaking into the caller's painter,
  // which may be an image's.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.setBrush(Qt::NoBrush);
  if (bitmapa.Sirka > 0 && bitmapa.Vyska > 0) {
    p.drawImage(QRect(QPoint(0, 0), velikost), JakoObraz(bitmapa));
  }
  // Text tops at y = 5: "upraveny" ends 15 pixels before the right edge, "puvodni" stands
  // left of it with about the width of a W between the two.
  const QFontMetrics fm = p.fontMetrics();
  const int y = 5 + fm.ascent();
  const int xUpraveny = velikost.width() - 15 - fm.horizontalAdvance(upraveny);
  // Example: on a 255-wide panel, xUpraveny is 240 minus the width of upraveny, while xPuvodni
  // also subtracts the widths of puvodni and a W, so puvodni ends a W's width before upraveny
  // begins.
  const int xPuvodni = velikost.width() - 15 - fm.horizontalAdvance(puvodni + upraveny + "W");
  const QColor limetova(0, 255, 0), zelena(0, 128, 0);
  p.setPen(zobrazenUpraveny ? limetova : zelena);
  p.drawText(xUpraveny, y, upraveny);
  p.setPen(zobrazenUpraveny ? zelena : limetova);
  p.drawText(xPuvodni, y, puvodni);
  p.restore();
}


TPanelHistogramu::TPanelHistogramu(TProhlizec& prohlizec, QWidget* rodic)
    : QWidget(rodic), p_(prohlizec), vystupy_(prohlizec.Vystupy()) {
  setObjectName("pnl_histogram");
  setFixedSize(255, VyskaHistogramu);
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&prohlizec.Vykresleni(), &TRizeniVykresleni::HistogramPrekreslen, this, qOverload<>(&QWidget::update));
  connect(&prohlizec, &TProhlizec::ObrazUvolnen, this, [this](bool bitmapy) {
    if (bitmapy) update();
  });
  connect(&prohlizec, &TProhlizec::Ukoncuje, this, [this] { odpojeno_ = true; });
}

void TPanelHistogramu::paintEvent(QPaintEvent*) {
  if (odpojeno_) return;
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (p_.Bezi(TPrace::Vykreslovani)) return;
  NakresliPanelHistogramu(p, size(), PrepinacHistogramu ? vystupy_.BmpHst : vystupy_.BmpHstPuvodni,
                          PrepinacHistogramu, QString::fromStdString(STR_UPRAVENY),
                          QString::fromStdString(STR_PUVODNI));
}

void TPanelHistogramu::mouseReleaseEvent(QMouseEvent*) {
  // Any button's release switches; the event's button is not checked.
  if (!odpojeno_) pnl_histogramClick();
}

void TPanelHistogramu::pnl_histogramClick() {
  PrepinacHistogramu = !PrepinacHistogramu;
  update();
}

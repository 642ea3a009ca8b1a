/*
 * A progress bar widget. Setting the maximum or the position clamps the position and recomputes
 * the filled width in pixels, and it repaints only when that width changes. paintEvent fills that
 * width in amber and can add a black frame.
 */
#include "common/UkazatelPrubehu.h"

#include <QCoreApplication>
#include <QPainter>

TUkazatelPrubehu::TUkazatelPrubehu(QWidget* rodic) : QWidget(rodic) {}

void TUkazatelPrubehu::NastavMaximum(int32_t maximum) {
  if (maximum == maximum_) return;
  maximum_ = maximum;
  if (Pozice > maximum_) Pozice = maximum_;
  PrepocitejSirku();
}

void TUkazatelPrubehu::FAktualizujPozici(int32_t pozice) {
  if (pozice == Pozice) return;
  Pozice = pozice < Minimum ? Minimum : pozice > maximum_ ? maximum_ : pozice;
  PrepocitejSirku();
}

void TUkazatelPrubehu::ZpracujZpravy() { QCoreApplication::processEvents(); }

void TUkazatelPrubehu::PrepocitejSirku() {
  int32_t w = 0;
  if (maximum_ > 0 && Pozice > 0) {
    // The product is taken in 64 bits so that a large position times the width cannot overflow.
    // For example, width 300, position 50 and maximum 200 give 15000 / 200 = 75 pixels.
    const int64_t soucin = static_cast<int64_t>(width()) * static_cast<int64_t>(Pozice);
    w = static_cast<int32_t>(static_cast<double>(soucin) / static_cast<double>(maximum_));
  }
  if (w != SirkaPruhu) {
    SirkaPruhu = w;
    ++zneplatneni_;
    update();
  }
}

void TUkazatelPrubehu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (maximum_ > 0 && SirkaPruhu > 0) p.fillRect(QRect(0, 0, SirkaPruhu, height()), QColor(230, 180, 0));
  if (Ramecek) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, width() - 1, height() - 1));
  }
}

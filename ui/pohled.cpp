#include "ui/pohled.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "common/definice.h"
#include "common/pomocne_fce.h"

TPohled::TPohled(QWidget* rodic) : QWidget(rodic) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void TPohled::paintEvent(QPaintEvent*) {
  if (Odpojeno) return;
  QPainter p(this);
  if (!zdroj_ || zdroj_->Sirka <= 0 || zdroj_->Vyska <= 0) {
    p.fillRect(rect(), Qt::black);
    const QString text = TextChyby ? TextChyby() : QString();
    if (!text.isEmpty()) {
      QFont pismo = font();
      pismo.setPointSize(20);
      p.setFont(pismo);
      p.setPen(Qt::red);
      p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    return;
  }
  if (Sdileny().PrepocitavamObraz) return;
  const TCasovaZnacka start = TedVr();
  // Wraps the core's pixels without a copy.
  const QImage obraz(reinterpret_cast<const uchar*>(zdroj_->Pixely.data()), zdroj_->Sirka, zdroj_->Vyska,
                     zdroj_->BajtuNaRadek(), QImage::Format_RGB32);
  const double s = std::min(
      {static_cast<double>(width()) / zdroj_->Sirka, static_cast<double>(height()) / zdroj_->Vyska, 1.0});
  const QRectF cil(0, 0, zdroj_->Sirka * s, zdroj_->Vyska * s);
  p.fillRect(rect(), Qt::black);
  p.drawImage(cil, obraz);
  emit Prekresleno(CasVr(start, TedVr()));
}

/*
 * Each Qt event is passed to the owner's handler of the same kind only while Odpojeno is false,
 * and a handler left empty is skipped. Painting falls back to MalujPrazdny when no paint handler
 * is set.
 */
#include "ui/pohled.h"

#include <QMouseEvent>
#include <QPainter>

TPohled::TPohled(QWidget* rodic) : QWidget(rodic) {
  // Qt does not erase the background before each paint, so MalujPrazdny fills the whole box black
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Move events arrive with no button held too, so MysPohyb also sees the pointer hovering.
  setMouseTracking(true);
}

void TPohled::MalujPrazdny(QPainter& p, const QString& text) {
  p.fillRect(rect(), Qt::black);
  if (text.isEmpty()) return;
  QFont pismo = font();
  pismo.setPointSize(20);
  p.setFont(pismo);
  p.setPen(Qt::red);
  const QRect viditelne = visibleRegion().boundingRect();
  p.drawText(viditelne.isEmpty() ? rect() : viditelne, Qt::AlignCenter | Qt::TextWordWrap, text);
}

void TPohled::paintEvent(QPaintEvent*) {
  if (Odpojeno) return;
  QPainter p(this);
  if (Maluj)
    Maluj(p);
  else
    MalujPrazdny(p, TextChyby ? TextChyby() : QString());
}

void TPohled::mousePressEvent(QMouseEvent* e) {
  if (!Odpojeno && MysStisk) MysStisk(e);
}

void TPohled::mouseMoveEvent(QMouseEvent* e) {
  if (!Odpojeno && MysPohyb) MysPohyb(e);
}

void TPohled::mouseReleaseEvent(QMouseEvent* e) {
  if (Odpojeno) return;
  if (MysUvolneni) MysUvolneni(e);
  // Klik runs after MysUvolneni, and only for a left-button release whose point is still inside
  // the box.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && Klik) Klik();
}

void TPohled::enterEvent(QEnterEvent*) {
  if (!Odpojeno && MysDovnitr) MysDovnitr();
}

void TPohled::leaveEvent(QEvent*) {
  if (!Odpojeno && MysVen) MysVen();
}

void TPohled::resizeEvent(QResizeEvent*) {
  if (!Odpojeno && ZmenaVelikosti) ZmenaVelikosti();
}

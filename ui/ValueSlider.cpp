/*
 * Paints and drives the slider declared beside it. The track spans the widget's width less one
 * thumb half-width at each end. A mouse press or a drag with the left button maps the pointer's x
 * linearly onto [Minimum, Maximum], rounds it to a whole number, and passes it through
 * NastavPozici, the same path a position set from code takes. Stisknut and Uvolnen bracket a
 * press, so listeners can tell a drag apart from single changes.
 */
#include "ui/ValueSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr int Okraj = 6;  // half the thumb's width
}

ValueSlider::ValueSlider(QWidget* rodic) : QWidget(rodic) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumHeight(18);
}

void ValueSlider::NastavMinimum(double m) {
  minimum_ = m;
  if (maximum_ < minimum_) maximum_ = minimum_;
  if (pozice_ < minimum_) NastavPozici(minimum_);
  update();
}

void ValueSlider::NastavMaximum(double m) {
  maximum_ = std::max(m, minimum_);
  if (pozice_ > maximum_) NastavPozici(maximum_);
  update();
}

void ValueSlider::NastavPozici(double p) {
  // trunc drops any fraction toward zero before the clamp, so 7.9 becomes 7. A value equal to the
  // current one returns with no repaint and no signal.
  const double v = std::clamp(std::trunc(p), minimum_, maximum_);
  if (v == pozice_) return;
  pozice_ = v;
  update();
  emit ZmenaPozice();
}

double ValueSlider::PoziceZBodu(int x) const {
  const int delka = std::max(1, width() - 2 * Okraj);
  const double podil = std::clamp(static_cast<double>(x - Okraj) / delka, 0.0, 1.0);
  // Example: width 212 gives delka 200. A click at x = 106 gives podil 0.5, which over 0..100
  // gives position 50. Points left of the track clamp to 0, and points right of it clamp to 1.
  return minimum_ + std::round(podil * (maximum_ - minimum_));
}

void ValueSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int stred = height() / 2;
  p.fillRect(QRect(Okraj, stred - 2, width() - 2 * Okraj, 4), palette().color(QPalette::Mid));
  const double rozsah = maximum_ - minimum_;
  const double podil = rozsah > 0 ? (pozice_ - minimum_) / rozsah : 0.0;
  const int x = Okraj + static_cast<int>(podil * (width() - 2 * Okraj));
  p.setPen(palette().color(QPalette::Dark));
  p.setBrush(hasFocus() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Button));
  p.drawRect(QRect(x - Okraj + 1, 2, 2 * Okraj - 2, height() - 5));
}

void ValueSlider::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  emit Stisknut();
  NastavPozici(PoziceZBodu(e->position().toPoint().x()));
}

void ValueSlider::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) NastavPozici(PoziceZBodu(e->position().toPoint().x()));
}

void ValueSlider::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit Uvolnen();
}

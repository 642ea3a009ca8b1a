/*
 * Draws and drives a horizontal slider whose range and position live in a ValueSliderModel of
 * doubles. Every change from code, a drag, a click or a key goes through Zmen, which compares the
 * model before and after to decide on a repaint and lets the model's own answer decide
 * ZmenaPozice. Drawing and hit-testing build the same style option, which maps the double position
 * onto a fixed int scale, so the painted handle and the mouse arithmetic agree.
 */
#include "ui/panely/ValueSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

namespace {
// The style draws an int slider; the double range is mapped onto this many steps.
constexpr int Dilku = 1 << 24;
}  // namespace

// Strong focus lets both Tab and a click give the slider the keyboard, which keyPressEvent needs.
ValueSlider::ValueSlider(QWidget* rodic) : QWidget(rodic) {
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

template <class F>
void ValueSlider::Zmen(F&& zmena) {
  const double od = model_.Minimum(), po = model_.Maximum(), p = model_.Pozice();
  // The model's return value alone decides whether ZmenaPozice is raised.
  const bool pozice = zmena();
  // Repainted only when the range or the position moved: a slider set to what it shows is
  // left alone.
  if (model_.Minimum() != od || model_.Maximum() != po || model_.Pozice() != p) update();
  if (pozice) emit ZmenaPozice();
}

void ValueSlider::NastavMinimum(double m) {
  Zmen([&] { return model_.NastavMinimum(m); });
}
void ValueSlider::NastavMaximum(double m) {
  Zmen([&] { return model_.NastavMaximum(m); });
}
void ValueSlider::NastavPozici(double p) {
  Zmen([&] { return model_.NastavPozici(p); });
}

namespace {
QStyleOptionSlider Volby(const QWidget& w, const ValueSliderModel& m, bool stisknuto) {
  QStyleOptionSlider o;
  o.initFrom(&w);
  o.orientation = Qt::Horizontal;
  o.minimum = 0;
  o.maximum = Dilku;
  const double rozsah = m.Maximum() - m.Minimum();
  // An empty range puts the handle at the left end; otherwise, with Minimum 0, Maximum 4294967295
  // and Pozice at their middle, podil is 0.5 and the style sees 8388608 of 16777216.
  const double podil = rozsah > 0 ? (m.Pozice() - m.Minimum()) / rozsah : 0.0;
  o.sliderPosition = o.sliderValue = static_cast<int>(std::lround(podil * Dilku));
  o.singleStep = 1;
  o.pageStep = 1;
  o.tickPosition = QSlider::NoTicks;
  o.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  if (stisknuto) {
    o.activeSubControls = QStyle::SC_SliderHandle;
    o.state |= QStyle::State_Sunken;
  }
  return o;
}
}  // namespace

QRect ValueSlider::Uchyt() const {
  const QStyleOptionSlider o = Volby(*this, model_, tazeni_);
  return style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, this);
}

double ValueSlider::PoziceZBodu(int x) const {
  const QStyleOptionSlider o = Volby(*this, model_, tazeni_);
  const QRect drazka = style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove, this);
  const QRect uchyt = style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, this);
  // The handle's middle travels over the groove's width less one handle width: with a 160-pixel
  // groove at x 0 and a 20-pixel handle, x 80 gives (80 - 10) / 140 = 0.5, so a 0 to 100 range
  // yields 50.
  const int delka = drazka.width() - uchyt.width();
  // A groove no wider than the handle leaves nowhere to travel, so every point means Minimum.
  if (delka <= 0) return model_.Minimum();
  const double podil = std::clamp(static_cast<double>(x - drazka.x() - uchyt.width() / 2) / delka, 0.0, 1.0);
  return std::round(model_.Minimum() + podil * (model_.Maximum() - model_.Minimum()));
}

void ValueSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionSlider o = Volby(*this, model_, tazeni_);
  if (hasFocus()) o.state |= QStyle::State_HasFocus;
  style()->drawComplexControl(QStyle::CC_Slider, &o, &p, this);
}

void ValueSlider::mousePressEvent(QMouseEvent* e) {
  const Qt::MouseButton tlacitko = e->button();
  // Stisknut goes out for every button before any move, so a listener still sees the old position.
  emit Stisknut(tlacitko);
  if (tlacitko != Qt::LeftButton) return;
  const int x = static_cast<int>(e->position().x());
  const QRect uchyt = Uchyt();
  tazeni_ = true;
  // A press on the handle remembers the grip offset so dragging does not make the handle jump; a
  // press elsewhere jumps to that point at once.
  if (uchyt.contains(e->position().toPoint())) {
    posunUchopu_ = x - uchyt.center().x();
  } else {
    posunUchopu_ = 0;
    NastavPozici(PoziceZBodu(x));
  }
  update();
}

void ValueSlider::mouseMoveEvent(QMouseEvent* e) {
  if (!tazeni_) return;
  NastavPozici(PoziceZBodu(static_cast<int>(e->position().x()) - posunUchopu_));
}

void ValueSlider::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && tazeni_) {
    tazeni_ = false;
    update();
  }
  emit Uvolnen(e->button());
}

void ValueSlider::keyPressEvent(QKeyEvent* e) {
  int klic = e->key();
  // A handler may rewrite or zero the key through the pointer; zero falls through to accept, so
  // the key is used up without moving the slider.
  emit KlavesaDolu(&klic, e->modifiers());
  switch (klic) {
    case 0:
      break;
    case Qt::Key_Left:
    case Qt::Key_Down:
    // The page keys step by Krok, the same as the arrows.
    case Qt::Key_PageDown:
      NastavPozici(Pozice() - Krok());
      break;
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
      NastavPozici(Pozice() + Krok());
      break;
    case Qt::Key_Home:
      NastavPozici(Minimum());
      break;
    case Qt::Key_End:
      NastavPozici(Maximum());
      break;
    default:
      // Keys the slider does not use go on to the parent widget.
      e->ignore();
      return;
  }
  e->accept();
}

// A horizontal slider over values held as doubles: the histogram limits reach 4294967295,
// beyond QSlider's int. Used by the two limit sliders and the SER frame and frame-rate sliders.
// User-interface thread only.
//
// The change rule: setting the position from code clamps it into [Minimum, Maximum] and
// raises ZmenaPozice only when the value changes, exactly as a drag does; a maximum set below
// the position pulls the position down to it (and raises the change), a minimum set above it
// pushes it up. The range never inverts: a maximum below the minimum is raised to the minimum,
// a minimum above the maximum raises the maximum. NaN is ignored everywhere.
#pragma once

#include <QWidget>

#include "ui/rizeni/ValueSliderModel.h"

class ValueSlider : public QWidget {
  Q_OBJECT
 public:
  explicit ValueSlider(QWidget* rodic = nullptr);

  double Minimum() const { return model_.Minimum(); }
  double Maximum() const { return model_.Maximum(); }
  double Pozice() const { return model_.Pozice(); }
  double Krok() const { return model_.Krok(); }
  const ValueSliderModel& Model() const { return model_; }

  void NastavMinimum(double m);
  void NastavMaximum(double m);
  void NastavPozici(double p);
  void NastavKrok(double k) { model_.NastavKrok(k); }

  // True from a press of the left button on the slider until its release.
  bool Tazeni() const { return tazeni_; }

  QSize sizeHint() const override { return {160, 22}; }
  QSize minimumSizeHint() const override { return {40, 22}; }

 signals:
  // The position changed (from code, a drag, a click or a key).
  void ZmenaPozice();
  // A mouse button went down on the slider, before the slider moves; and came up again.
  void Stisknut(Qt::MouseButton tlacitko);
  void Uvolnen(Qt::MouseButton tlacitko);
  // A key pressed while the slider has the focus, before the slider's own keys (Left/Right,
  // Up/Down and the Page keys by the page size, Home/End). A handler that sets *klic to 0
  // keeps the slider from acting on it.
  void KlavesaDolu(int* klic, Qt::KeyboardModifiers modifikatory);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  // Runs a change of the model: repaints when it moved anything, reports a moved position.
  template <class F>
  void Zmen(F&& zmena);
  // The whole number whose place on the groove is nearest to x (the middle of the handle).
  double PoziceZBodu(int x) const;
  QRect Uchyt() const;

  ValueSliderModel model_;
  bool tazeni_ = false;
  int posunUchopu_ = 0;  // pointer x minus the handle's middle when a drag started on it
};

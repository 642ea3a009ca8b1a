// A slider over whole numbers held as doubles (the limits reach 4294967295, beyond QSlider's
// int). Setting the position from code clamps it into [Minimum, Maximum] and emits
// ZmenaPozice only when the value changes; a maximum below the position pulls the position
// down to it (and emits). User-interface thread only.
#pragma once

#include <QWidget>

class ValueSlider : public QWidget {
  Q_OBJECT
 public:
  explicit ValueSlider(QWidget* rodic = nullptr);

  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  double Pozice() const { return pozice_; }
  double Krok() const { return krok_; }

  void NastavMinimum(double m);
  void NastavMaximum(double m);
  void NastavPozici(double p);
  void NastavKrok(double k) { krok_ = k; }

  QSize sizeHint() const override { return {160, 22}; }

 signals:
  void ZmenaPozice();
  void Stisknut();
  void Uvolnen();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  double PoziceZBodu(int x) const;
  double minimum_ = 0;
  double maximum_ = 100;
  double pozice_ = 0;
  double krok_ = 1;
};

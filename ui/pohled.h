// A paint box: a widget that hands its paint, mouse, enter/leave and resize events to the
// window that owns it (the main view `pbVystup`, the navigation box `pbNavigace`). Without a
// paint handler it paints black, with the failure text in red while one is given.
// User-interface thread only.
#pragma once

#include <QWidget>
#include <functional>

class QPainter;
class QMouseEvent;

class TPohled : public QWidget {
  Q_OBJECT
 public:
  explicit TPohled(QWidget* rodic = nullptr);

  // The failure text to show while no paint handler is set (empty: none).
  std::function<QString()> TextChyby;
  // Handlers of the owner; any may be empty.
  std::function<void(QPainter&)> Maluj;
  std::function<void(QMouseEvent*)> MysStisk;
  std::function<void(QMouseEvent*)> MysPohyb;
  std::function<void(QMouseEvent*)> MysUvolneni;
  std::function<void()> Klik;  // left button released inside the box
  std::function<void()> MysDovnitr;
  std::function<void()> MysVen;
  std::function<void()> ZmenaVelikosti;
  // Set at shut-down: the box paints and reacts no more.
  bool Odpojeno = false;

  // Black with the failure text in red, 20 points, centred in the part of the box that is
  // visible (the view without a picture may still be scrolled).
  void MalujPrazdny(QPainter& p, const QString& text);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
};

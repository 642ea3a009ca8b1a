// The navigation view `pbNavigace`: a small picture of the whole image with a red rectangle
// around the part that the main view shows; pressing or dragging the left button in it
// centres the main view on the pointed place. The picture is rebuilt after every render (or,
// while the box is hidden, at its next paint). User-interface thread only.
#pragma once

#include <QWidget>

#include "common/definice.h"
#include "ui/pohled.h"

class TNavigace : public QWidget {
  Q_OBJECT
 public:
  // The picture is made from the bitmap the main view shows; nothing is painted while a
  // render runs.
  TNavigace(const TRizeniVykresleni& vykresleni, IGeometriePohledu& pohled, const TStavPrace& prace,
            QWidget* rodic = nullptr);

  // Rebuilds the small picture for the box's size (a box not shown gets it at its next paint).
  void NakresliNavigacniBitmapu();
  // Scrolls the main view so that the box point (x, y) is centred.
  void SouradniceNavigace(int32_t x, int32_t y);
  // Shut-down: the box paints and reacts no more.
  void Odpoj() { odpojeno_ = true; }

  TBitmapa32 NavigacniBitmapa;
  bool TazeniNavigace = false;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  const TRizeniVykresleni& vykresleni_;
  IGeometriePohledu& pohled_;
  const TStavPrace& prace_;
  QSize rozmer_{-1, -1};  // the box size NavigacniBitmapa was built for
  bool odpojeno_ = false;
};

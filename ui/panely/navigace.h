// The navigation view `pbNavigace`: a small picture of the whole image with a red rectangle
// around the part that the main view shows; pressing or dragging the left button in it
// centres the main view on the pointed place. The picture is rebuilt after every render (or,
// while the box is hidden, at its next paint). User-interface thread only.
#pragma once

#include <QWidget>

#include "common/definice.h"
#include "ui/panely/pohled.h"
#include "ui/rizeni/prohlizec.h"

class TNavigace : public QWidget {
  Q_OBJECT
 public:
  // The picture is made from the bitmap the main view shows; nothing is painted while a
  // render runs.
  TNavigace(TProhlizec& prohlizec, IGeometriePohledu& pohled, QWidget* rodic = nullptr);

  // Rebuilds the small picture for the box's size (a box not shown gets it at its next paint).
  void NakresliNavigacniBitmapu();
  // Scrolls the main view so that the box point (x, y) is centred.
  void SouradniceNavigace(int32_t x, int32_t y);

  TBitmapa32 NavigacniBitmapa;
  bool TazeniNavigace = false;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void Propoj();
  // The information pane shows the box (the window's own visibility aside).
  bool Viditelna() const { return p_.Volby().UkazInformace && !isHidden(); }

  TProhlizec& p_;
  const TRizeniVykresleni& vykresleni_;
  IGeometriePohledu& pohled_;
  QSize rozmer_{-1, -1};  // the box size NavigacniBitmapa was built for
  bool odpojeno_ = false;
};

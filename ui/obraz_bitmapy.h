// A core bitmap seen as a toolkit image over its own pixels (no copy), and a whole-bitmap
// stretch. The image is valid while the bitmap keeps its store.
#pragma once

#include <QImage>
#include <QPainter>

#include "common/definice.h"

inline QImage JakoObraz(const TBitmapa32& b) {
  return QImage(reinterpret_cast<const uchar*>(b.Pixely.data()), b.Sirka, b.Vyska, b.BajtuNaRadek(),
                QImage::Format_RGB32);
}

inline QImage JakoObraz(TBitmapa32& b) {
  return QImage(reinterpret_cast<uchar*>(b.Pixely.data()), b.Sirka, b.Vyska, b.BajtuNaRadek(),
                QImage::Format_RGB32);
}

// The part `oblast` of `zdroj` (in source pixels, fractions allowed) stretched onto the whole
// of `cil`, smoothly or not.
inline void RoztahniCast(const TBitmapa32& zdroj, const QRectF& oblast, TBitmapa32& cil, bool hladce) {
  if (zdroj.Sirka <= 0 || zdroj.Vyska <= 0 || cil.Sirka <= 0 || cil.Vyska <= 0 || oblast.isEmpty()) return;
  QImage c = JakoObraz(cil);
  QPainter p(&c);
  p.setRenderHint(QPainter::SmoothPixmapTransform, hladce);
  p.drawImage(QRectF(0, 0, cil.Sirka, cil.Vyska), JakoObraz(zdroj), oblast);
}

// The whole of `zdroj` stretched onto the whole of `cil`, smoothly or not.
inline void Roztahni(const TBitmapa32& zdroj, TBitmapa32& cil, bool hladce) {
  if (zdroj.Sirka <= 0 || zdroj.Vyska <= 0 || cil.Sirka <= 0 || cil.Vyska <= 0) return;
  QImage c = JakoObraz(cil);
  QPainter p(&c);
  p.setRenderHint(QPainter::SmoothPixmapTransform, hladce);
  p.drawImage(QRect(0, 0, cil.Sirka, cil.Vyska), JakoObraz(zdroj));
}

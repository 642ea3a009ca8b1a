// A core bitmap seen as a toolkit image over its own pixels (no copy), and the stretches of
// the view and the navigation picture. The image is valid while the bitmap keeps its store.
#pragma once

#include <QImage>
#include <QPainter>

#include "common/definice.h"
#include "common/fond_vlaken.h"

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

// The same, not smoothly, in bands of target rows shared by the pool's workers and the
// calling thread: the pixels of the unsmoothed stretch above (a source position past the
// source's edge, which that stretch leaves unwritten, takes the edge pixel).
void RoztahniCast(TFondVlaken& fond, const TBitmapa32& zdroj, const QRectF& oblast, TBitmapa32& cil);
// `zdroj` reduced by a whole factor by averaging (the pixels of PrepocitejObrazPrumerovanim)
// and the part `oblast` of the reduced picture stretched onto `cil` as above, in one pass: only
// the reduced rows the stretch takes are made, each by the thread that takes it.
void RoztahniPrumer(TFondVlaken& fond, const TBitmapa32& zdroj, uint8_t faktor, const QRectF& oblast,
                    TBitmapa32& cil);

// The whole of `zdroj` stretched onto the whole of `cil`, smoothly or not.
inline void Roztahni(const TBitmapa32& zdroj, TBitmapa32& cil, bool hladce) {
  if (zdroj.Sirka <= 0 || zdroj.Vyska <= 0 || cil.Sirka <= 0 || cil.Vyska <= 0) return;
  QImage c = JakoObraz(cil);
  QPainter p(&c);
  p.setRenderHint(QPainter::SmoothPixmapTransform, hladce);
  p.drawImage(QRect(0, 0, cil.Sirka, cil.Vyska), JakoObraz(zdroj));
}

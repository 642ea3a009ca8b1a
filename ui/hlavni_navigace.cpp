// The navigation box: a small picture of the whole image with a red rectangle around the part
// the main view shows; pressing or dragging in it centres the view on the pointed place.
#include <QMouseEvent>
#include <QPainter>

#include "render/definice_vlaken.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"
#include "ui/hlavni.h"
#include "ui/obraz_bitmapy.h"

void Tfrm_hlavni::NakresliNavigacniBitmapu() {
  // A box that is not shown gets its picture when it is next painted.
  if (pnl_Informace->isHidden() || pbNavigace->isHidden()) {
    RozmerNavigace = QSize(-1, -1);
    return;
  }
  const TBitmapa32& zdroj = ZdrojPohledu();
  RozmerNavigace = pbNavigace->size();
  const TNavigacniObraz n =
      NavigacniRozmer(zdroj.Sirka, zdroj.Vyska, RozmerNavigace.width(), RozmerNavigace.height());
  if (n.Sirka <= 0 || n.Vyska <= 0) {
    NavigacniBitmapa.Nastav(0, 0);
    return;
  }
  NavigacniBitmapa.Nastav(n.Sirka, n.Vyska);
  TBitmapa32 zmenseny;
  const TBitmapa32* obraz = &zdroj;
  if (n.Faktor > 1 && VlaknaVytvorena()) {
    zmenseny.Nastav(zdroj.Sirka / n.Faktor, zdroj.Vyska / n.Faktor);
    PrepocitejObrazPrumerovanim(VlaknaPrepoctuPrumerovanim(), zmenseny, zdroj, n.Faktor);
    if (zmenseny.Sirka > 0 && zmenseny.Vyska > 0) obraz = &zmenseny;
  }
  Roztahni(*obraz, NavigacniBitmapa, true);
}

void Tfrm_hlavni::pbNavigacePaint(QPainter& p) {
  p.fillRect(pbNavigace->rect(), Qt::black);
  if (VystupniBitmapa.Sirka <= 0 || VystupniBitmapa.Vyska <= 0 || Sdileny().PrepocitavamObraz) return;
  // The box got another size since the picture was made (the pane was resized or shown).
  if (RozmerNavigace != pbNavigace->size()) NakresliNavigacniBitmapu();
  const TBitmapa32& b = NavigacniBitmapa;
  if (b.Sirka <= 0 || b.Vyska <= 0) return;
  const int32_t bw = pbNavigace->width(), bh = pbNavigace->height();
  const TPravouhelnik obr = PoziceNavigacnihoObrazu(b.Sirka, b.Vyska, bw, bh);
  p.drawImage(QPoint(obr.x, obr.y), JakoObraz(b));
  const QSize klient = HlavniScrollBox->viewport()->size();
  const TPravouhelnik r = ObdelnikNavigace(
      b.Sirka, b.Vyska, bw, bh, pbVystup->width(), pbVystup->height(), klient.width(), klient.height(),
      HlavniScrollBox->horizontalScrollBar()->value(), HlavniScrollBox->verticalScrollBar()->value());
  p.setPen(QPen(Qt::red, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(r.x, r.y, r.w, r.h));
}

void Tfrm_hlavni::SouradniceNavigace(int32_t x, int32_t y) {
  const QSize klient = HlavniScrollBox->viewport()->size();
  const std::optional<TPozice> poz =
      PoziceZNavigace(x, y, pbNavigace->width(), pbNavigace->height(), pbVystup->width(), pbVystup->height(),
                      klient.width(), klient.height());
  if (!poz) return;
  HlavniScrollBox->horizontalScrollBar()->setValue(poz->x);
  HlavniScrollBox->verticalScrollBar()->setValue(poz->y);
  pbNavigace->update();
}

void Tfrm_hlavni::pbNavigaceMouseDown(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint b = e->position().toPoint();
  SouradniceNavigace(b.x(), b.y());
  TazeniNavigace = true;
}

void Tfrm_hlavni::pbNavigaceMouseMove(QMouseEvent* e) {
  if (!TazeniNavigace) return;
  const QPoint b = e->position().toPoint();
  SouradniceNavigace(b.x(), b.y());
}

void Tfrm_hlavni::pbNavigaceMouseUp(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) TazeniNavigace = false;
}

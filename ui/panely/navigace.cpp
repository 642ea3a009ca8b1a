/*
 * Shrinks the bitmap the main view shows into NavigacniBitmapa at the box's size and paints it
 * with a red outline around the part in view. paintEvent rebuilds the picture whenever the size
 * recorded in rozmer_ differs from the box's size. Left-button presses and drags move the main
 * view through SouradniceNavigace. After Ukoncuje, odpojeno_ stops all painting and mouse handling
 * and the bitmap is freed.
 */
#include "ui/panely/navigace.h"

#include <QMouseEvent>
#include <QPainter>

#include "render/definice_vlaken.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"
#include "ui/rizeni/obraz_bitmapy.h"

TNavigace::TNavigace(TProhlizec& prohlizec, IGeometriePohledu& pohled, QWidget* rodic)
    : QWidget(rodic), p_(prohlizec), vykresleni_(prohlizec.Vykresleni()), pohled_(pohled) {
  setObjectName("pbNavigace");
  // paintEvent fills the whole box itself, black first, so Qt need not clear the background before
  // it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Mouse tracking delivers moves without a pressed button; mouseMoveEvent ignores them unless
  // TazeniNavigace is set.
  setMouseTracking(true);
  Propoj();
}

void TNavigace::Propoj() {
  TProhlizec& p = p_;
  connect(&vykresleni_, &TRizeniVykresleni::NavigaceZastarala, this, &TNavigace::NakresliNavigacniBitmapu);
  connect(&vykresleni_, &TRizeniVykresleni::HistogramPrekreslen, this, [this] {
    // No repaint while a slider drag is under way.
    if (!p_.TazeniPosuvniku() && Viditelna()) update();
  });
  // A drag's end repaints the side pane when it is shown, else this box.
  connect(&p, &TProhlizec::TazeniSkonceno, this, [this] {
    if (Viditelna() && p_.Volby().RezimZobrazeni == TRezimZobrazeni::Skryto) update();
  });
  connect(&p, &TProhlizec::ObrazNelzeNacist, this, qOverload<>(&QWidget::update));
  connect(&p, &TProhlizec::SeznamPrazdny, this, qOverload<>(&QWidget::update));
  connect(&p, &TProhlizec::ChybaVykresleni, this, qOverload<>(&QWidget::update));
  connect(&p, &TProhlizec::NahledyPrepnuty, this, [this](bool mrizka) {
    if (mrizka) hide();
  });
  connect(&p, &TProhlizec::Ukoncuje, this, [this] {
    odpojeno_ = true;
    NavigacniBitmapa = TBitmapa32{};
  });
}

void TNavigace::NakresliNavigacniBitmapu() {
  // A box the window does not show keeps no picture; a rozmer_ of -1 x -1 never equals a real
  // size, so the next paint rebuilds it.
  if (!isVisibleTo(window())) {
    rozmer_ = QSize(-1, -1);
    return;
  }
  const TBitmapa32& zdroj = vykresleni_.ZdrojPohledu();
  rozmer_ = size();
  const TNavigacniObraz n = NavigacniRozmer(zdroj.Sirka, zdroj.Vyska, rozmer_.width(), rozmer_.height());
  if (n.Sirka <= 0 || n.Vyska <= 0) {
    NavigacniBitmapa.Nastav(0, 0);
    return;
  }
  NavigacniBitmapa.Nastav(n.Sirka, n.Vyska);
  TBitmapa32 zmenseny;
  const TBitmapa32* obraz = &zdroj;
  // With a reduction factor above 1 and the averaging threads made, the source is first averaged
  // down by that factor, e.g. factor 4 turns 4000 x 3000 into 1000 x 750, and the stretch works
  // from that; otherwise it stretches the full bitmap.
  if (n.Faktor > 1 && VlaknaVytvorena()) {
    zmenseny.Nastav(zdroj.Sirka / n.Faktor, zdroj.Vyska / n.Faktor);
    PrepocitejObrazPrumerovanim(VlaknaPrepoctuPrumerovanim(), zmenseny, zdroj, n.Faktor);
    if (zmenseny.Sirka > 0 && zmenseny.Vyska > 0) obraz = &zmenseny;
  }
  Roztahni(*obraz, NavigacniBitmapa, true);
}

void TNavigace::paintEvent(QPaintEvent*) {
  if (odpojeno_) return;
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  const TBitmapa32& vystup = vykresleni_.Vystupy().VystupniBitmapa;
  // A render in progress leaves only the black fill.
  if (vystup.Sirka <= 0 || vystup.Vyska <= 0 || p_.Bezi(TPrace::Vykreslovani)) return;
  // The box got another size since the picture was made (the pane was resized or shown).
  if (rozmer_ != size()) {
    // A failed allocation leaves an empty bitmap, which the check below turns into a black box
    // only.
    try {
      NakresliNavigacniBitmapu();
    } catch (const std::bad_alloc&) {
      NavigacniBitmapa = TBitmapa32{};
    }
  }
  const TBitmapa32& b = NavigacniBitmapa;
  if (b.Sirka <= 0 || b.Vyska <= 0) return;
  const TPravouhelnik obr = PoziceNavigacnihoObrazu(b.Sirka, b.Vyska, width(), height());
  p.drawImage(QPoint(obr.x, obr.y), JakoObraz(b));
  const QSize plocha = pohled_.VelikostPlochy(), klient = pohled_.VelikostKlienta();
  const QPoint posun = pohled_.Posun();
  // The red rectangle maps the main view's client area and scroll offset within its whole surface
  // onto the small picture.
  const TPravouhelnik r = ObdelnikNavigace(b.Sirka, b.Vyska, width(), height(), plocha.width(), plocha.height(),
                                           klient.width(), klient.height(), posun.x(), posun.y());
  p.setPen(QPen(Qt::red, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(r.x, r.y, r.w, r.h));
}

void TNavigace::SouradniceNavigace(int32_t x, int32_t y) {
  const QSize plocha = pohled_.VelikostPlochy(), klient = pohled_.VelikostKlienta();
  const std::optional<TPozice> poz = PoziceZNavigace(x, y, width(), height(), plocha.width(), plocha.height(),
                                                     klient.width(), klient.height());
  if (!poz) return;
  pohled_.NastavPosun(QPoint(poz->x, poz->y));
  update();
}

void TNavigace::mousePressEvent(QMouseEvent* e) {
  if (odpojeno_ || e->button() != Qt::LeftButton) return;
  const QPoint b = e->position().toPoint();
  SouradniceNavigace(b.x(), b.y());
  TazeniNavigace = true;
}

void TNavigace::mouseMoveEvent(QMouseEvent* e) {
  if (odpojeno_ || !TazeniNavigace) return;
  const QPoint b = e->position().toPoint();
  SouradniceNavigace(b.x(), b.y());
}

void TNavigace::mouseReleaseEvent(QMouseEvent* e) {
  if (!odpojeno_ && e->button() == Qt::LeftButton) TazeniNavigace = false;
}

/*
 * Lays out and paints a scrolling grid of file thumbnails for the window behind IOknoMrizky, and
 * turns mouse input on it into highlighting, selection, loading and thumbnail resizing.
 * RozmistiNahledy computes the layout from the widget width, the shared thumbnail size and the
 * file count, writes each record's top and sets up the scrollbar; painting and hit-testing then
 * use that stored layout, so it must be redone after a size or count change. Scaled pictures are
 * cached per record and rebuilt, in parallel where the pool exists, when the size or the record's
 * thumbnail version changes.
 */
#include "ui/panely/mrizka_nahledu.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <vector>

#include "render/definice_vlaken.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"
#include "ui/rizeni/obraz_bitmapy.h"

namespace {

// Ctrl+wheel changes the thumbnail size in steps of 25, shrinking only while above 150 and growing
// only while below 400; 150 also stands in when the shared size is zero.
constexpr int32_t NejmensiRozmer = 150, NejvetsiRozmer = 400, KrokRozmeru = 25;

// TBarva keeps red in the low byte, then green, then blue, so 0x0000FF gives pure red.
QColor Barva(TBarva c) { return QColor(int(c & 255), int(c >> 8 & 255), int(c >> 16 & 255)); }

bool Koncime() { return Sdileny().Koncime.load(); }

}  // namespace

TMrizkaNahledu::TMrizkaNahledu(IOknoMrizky& okno, QWidget* rodic) : QWidget(rodic), okno_(okno) {
  setObjectName(QStringLiteral("PanelNahledu"));
  // Mouse tracking gives move events with no button held, which hover highlighting needs; the
  // opaque flag suits paintEvent, which fills its whole area black first.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  ScrollBar1 = new QScrollBar(Qt::Vertical, this);
  ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
  ScrollBar1->setSingleStep(50);
  ScrollBar1->hide();
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
}

int32_t TMrizkaNahledu::Posun() const { return ScrollBar1->isHidden() ? 0 : ScrollBar1->value(); }

TRozlozeniMrizky TMrizkaNahledu::SpocitejRozlozeni() const {
  const size_t n = okno_.PocetSouboru();
  const int32_t rozmer = Sdileny().RozmerNahledu ? Sdileny().RozmerNahledu : NejmensiRozmer;
  const TRozlozeniMrizky bez = RozlozeniMrizky(width(), rozmer, n);
  // If everything fits at full width no scrollbar is needed; otherwise the layout is computed
  // again for the width left beside the scrollbar.
  if (height() >= bez.CelkovaVyska) return bez;
  return RozlozeniMrizky(width() - ScrollBar1->sizeHint().width(), rozmer, n);
}

void TMrizkaNahledu::RozmistiNahledy() {
  if (Koncime() || Odpojeno) return;
  const size_t n = okno_.PocetSouboru();
  rozlozeni_ = SpocitejRozlozeni();
  okno_.MrizkaRozlozena(rozlozeni_.Sloupcu);
  const bool posuvnik = height() < rozlozeni_.CelkovaVyska;
  for (size_t p = 0; p < n; ++p)
    if (TStrukturaSouboru* z = okno_.Zaznam(p)) {
      const TPolohaNahledu poloha = PolohaNahledu(rozlozeni_, p);
      // Tops are clamped into int32 range and stored in both record fields; UkazZobrazeny scrolls
      // to Horni.
      z->Horni = static_cast<int32_t>(std::min<int64_t>(poloha.Horni, INT32_MAX));
      z->HorniKopie = static_cast<uint32_t>(z->Horni);
    }
  if (posuvnik && n > 0) {
    const int32_t vyska = static_cast<int32_t>(std::min<int64_t>(rozlozeni_.CelkovaVyska, INT32_MAX));
    // The range ends where the last row meets the bottom edge, and a page is one widget height.
    ScrollBar1->setRange(0, std::max(0, vyska - height()));
    ScrollBar1->setPageStep(std::max(1, height()));
    ScrollBar1->setGeometry(width() - ScrollBar1->sizeHint().width(), 0, ScrollBar1->sizeHint().width(),
                            height());
    ScrollBar1->show();
  } else {
    ScrollBar1->hide();
  }
  ZvyrazniPodUkazatelem();
  update();
}

void TMrizkaNahledu::ScrollBar1Change() {
  ZvyrazniPodUkazatelem();
  update();
}

void TMrizkaNahledu::ZvyrazniPodUkazatelem() {
  // Thumbnails moved under a pointer that stood still: it has left one and entered another.
  if (underMouse()) Zvyrazni(NahledNaMiste(mapFromGlobal(QCursor::pos())));
}

void TMrizkaNahledu::Zvyrazni(int b) {
  // -1 means no thumbnail; the same index again does nothing, so moves within one thumbnail cost
  // no repaint.
  if (b == zvyrazneny_) return;
  if (zvyrazneny_ >= 0) NahledMysVen(zvyrazneny_);
  if (b >= 0) NahledMysDovnitr(b);
}

void TMrizkaNahledu::PanelNahleduResize() { RozmistiNahledy(); }

void TMrizkaNahledu::resizeEvent(QResizeEvent*) { PanelNahleduResize(); }

QRect TMrizkaNahledu::ObdelnikNahledu(size_t pozice) const {
  const TPolohaNahledu p = PolohaNahledu(rozlozeni_, pozice);
  const int64_t y = p.Horni - Posun();
  // The top is clamped to half the int range so that adding the size cannot overflow for rows far
  // above or below the view.
  return QRect(p.Left, static_cast<int>(std::clamp<int64_t>(y, INT32_MIN / 2, INT32_MAX / 2)),
               rozlozeni_.Rozmer, rozlozeni_.Rozmer);
}

int TMrizkaNahledu::NahledNaMiste(QPoint bod) const {
  const int32_t bunka = rozlozeni_.Bunka;
  // The grid has a 10-pixel margin at left and top. With Bunka 160 and Rozmer 150, x 175 gives
  // 165, remainder 5, column 1; x 165 gives 155, a remainder past Rozmer, so the point lies in the
  // gap and yields -1.
  const int64_t x = bod.x() - 10, y = int64_t(bod.y()) + Posun() - 10;
  if (x < 0 || y < 0 || x % bunka >= rozlozeni_.Rozmer || y % bunka >= rozlozeni_.Rozmer) return -1;
  const int64_t sloupec = x / bunka;
  if (sloupec >= rozlozeni_.Sloupcu) return -1;
  const uint64_t p = uint64_t(y / bunka) * uint64_t(rozlozeni_.Sloupcu) + uint64_t(sloupec);
  return p < okno_.PocetSouboru() && p <= uint64_t(INT32_MAX) ? int(p) : -1;
}

void TMrizkaNahledu::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(e->rect(), Qt::black);
  vykresleno_ = 0;
  if (Koncime() || Odpojeno) return;
  const size_t n = okno_.PocetSouboru();
  const int32_t bunka = rozlozeni_.Bunka, rozmer = rozlozeni_.Rozmer;
  const int64_t posun = Posun();
  // The thumbnails reaching into the grid: top - position strictly between
  // -(RozmerNahledu + 10) and the height.
  struct TBunka {
    QRect r;
    TStrukturaSouboru* z;
    bool vybrana;
  };
  std::vector<TBunka> bunky;
  // The first row is estimated from the scroll position and rows still above the view are skipped:
  // with posun 500, rozmer 150 and bunka 160 the loop starts at row 2, whose top -170 is skipped,
  // and draws from row 3 at -10.
  for (int64_t radek = std::max<int64_t>(0, (posun - rozmer - 20) / bunka);; ++radek) {
    const int64_t y = radek * bunka + 10 - posun;
    if (y >= height() || uint64_t(radek) * uint64_t(rozlozeni_.Sloupcu) >= n) break;
    if (y <= -(rozmer + 10)) continue;
    for (int32_t sloupec = 0; sloupec < rozlozeni_.Sloupcu; ++sloupec) {
      const uint64_t poz = uint64_t(radek) * uint64_t(rozlozeni_.Sloupcu) + uint64_t(sloupec);
      const QRect r(sloupec * bunka + 10, int(y), rozmer, rozmer);
      // Only cells touching the update rectangle are collected, so a one-thumbnail repaint
      // prepares one picture.
      if (poz < n && e->rect().intersects(r))
        if (TStrukturaSouboru* z = okno_.Zaznam(poz)) bunky.push_back({r, z, okno_.JeVybrana(int(poz))});
    }
  }
  // Each paint gets a new number; pictures used in it are stamped with it, which the pruning below
  // relies on.
  ++malovani_;
  PripravKresby(bunky.size(), [&](size_t i) { return bunky[i].z; });
  const TSdilenyStav& s = Sdileny();
  for (const TBunka& b : bunky) {
    // The selection colour beats the highlight, and the highlight is matched by record pointer.
    const TBarva barva = b.vybrana ? s.VybranaBarvaPanelu
                         : zvyrazneny_ >= 0 && okno_.Zaznam(size_t(zvyrazneny_)) == b.z
                             ? s.ZvyraznenaBarvaPanelu
                             : s.VychoziBarvaPanelu;
    p.fillRect(b.r, Barva(barva));
    NahledVykresli(p, *b.z, b.r.topLeft());
    ++vykresleno_;
  }
  // Drawn pictures of thumbnails long out of view are dropped.
  if (kresby_.size() > 4 * bunky.size() + 64)
    std::erase_if(kresby_, [&](const auto& k) { return k.second.Pouzito != malovani_; });
}

void TMrizkaNahledu::PripravKresby(size_t pocet, const std::function<TStrukturaSouboru*(size_t)>& zaznam) {
  const int32_t rozmer = rozlozeni_.Rozmer;
  std::vector<std::pair<const TStrukturaSouboru*, TKresba*>> chybi;
  for (size_t i = 0; i < pocet; ++i) {
    const TStrukturaSouboru* z = zaznam(i);
    // Records without a finished, readable picture get no cache entry; NahledVykresli draws the
    // hourglass or the error picture for them.
    if (!z->NahledHotov.load(std::memory_order_acquire) || z->Velikost <= 0 || z->Bitmapa.Sirka <= 0)
      continue;
    TKresba& k = kresby_[z];
    k.Pouzito = malovani_;
    // Only a changed size or a new thumbnail version makes the picture again.
    if (k.Rozmer != rozmer || k.Verze != z->VerzeNahledu) chybi.push_back({z, &k});
  }
  // The pictures to make are shared out over the averaging pool, one picture per worker at a
  // time: averaged down by the whole factor, then smoothly stretched by the rest, less than a
  // two-fold step.
  auto vyrob = [&](size_t i) {
    const TStrukturaSouboru& z = *chybi[i].first;
    TKresba& k = *chybi[i].second;
    const TKresbaNahledu d = KresbaNahledu(z.Bitmapa.Sirka, z.Bitmapa.Vyska, rozmer);
    const QSize velikost(d.Right - d.Left, d.Bottom - d.Top);
    k.Rozmer = rozmer;
    k.Verze = z.VerzeNahledu;
    // Cleared first, so an empty size or a failure leaves no stale picture at the new size.
    k.Obraz = QImage();
    if (velikost.isEmpty()) return;
    try {
      TBitmapa32 mensi;
      const TBitmapa32* zdroj = &z.Bitmapa;
      if (d.Faktor > 1) {
        mensi.Nastav(z.Bitmapa.Sirka / d.Faktor, z.Bitmapa.Vyska / d.Faktor);
        PrumerujNaVlakne(mensi, z.Bitmapa, d.Faktor);
        zdroj = &mensi;
      }
      const QImage obraz = JakoObraz(*zdroj);
      k.Obraz = obraz.size() == velikost
                    ? obraz.copy()
                    : obraz.scaled(velikost, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } catch (...) {
      k.Obraz = QImage();  // no memory: the thumbnail stays empty
    }
  };
  // A single picture, or no pool yet, is made on this thread.
  if (chybi.size() > 1 && VlaknaVytvorena()) {
    TFondVlaken& fond = VlaknaPrepoctuPrumerovanim();
    fond.Spust([&](unsigned w) {
      // Worker w takes every Pocet-th picture from w on: with 3 workers and 7 pictures, worker 0
      // makes 0, 3 and 6.
      for (size_t i = w; i < chybi.size(); i += fond.Pocet()) vyrob(i);
    });
  } else {
    for (size_t i = 0; i < chybi.size(); ++i) vyrob(i);
  }
}

void TMrizkaNahledu::NahledVykresli(QPainter& p, const TStrukturaSouboru& z, QPoint roh) {
  const int32_t rozmer = rozlozeni_.Rozmer, c = rozmer / 2;
  if (!z.NahledHotov.load(std::memory_order_acquire)) {
    const int w = DocasneHodiny.width();
    p.drawImage(roh + QPoint(c - w / 2, c - w / 2), DocasneHodiny);
    return;
  }
  if (z.Velikost <= 0 || z.Bitmapa.Sirka <= 0) {
    // The unreadable file's picture, stretched into its rectangle as it is.
    const TKresbaNahledu d = KresbaNahledu(Chybny.width(), Chybny.height(), rozmer);
    const QRect cil(roh + QPoint(d.Left, d.Top), QSize(d.Right - d.Left, d.Bottom - d.Top));
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!cil.isEmpty()) p.drawImage(cil, Chybny);
    return;
  }
  const auto k = kresby_.find(&z);
  // A finished picture missing from the cache draws nothing over the cell colour.
  if (k == kresby_.end() || k->second.Obraz.isNull()) return;
  const TKresbaNahledu d = KresbaNahledu(z.Bitmapa.Sirka, z.Bitmapa.Vyska, rozmer);
  p.drawImage(roh + QPoint(d.Left, d.Top), k->second.Obraz);
}

void TMrizkaNahledu::NahledMysDovnitr(int b) {
  if (Koncime() || Odpojeno) return;
  zvyrazneny_ = b;
  if (b >= 0) update(ObdelnikNahledu(size_t(b)));
}

void TMrizkaNahledu::NahledMysVen(int b) {
  // Cleared only if this thumbnail is the highlighted one, so a late leave does not undo a newer
  // enter; the cell repaints either way.
  if (zvyrazneny_ == b) zvyrazneny_ = -1;
  if (b >= 0) update(ObdelnikNahledu(size_t(b)));
}

void TMrizkaNahledu::mouseMoveEvent(QMouseEvent* e) { Zvyrazni(NahledNaMiste(e->position().toPoint())); }

void TMrizkaNahledu::leaveEvent(QEvent*) {
  if (zvyrazneny_ >= 0) NahledMysVen(zvyrazneny_);
}

void TMrizkaNahledu::NahledMouseUp(int b, Qt::KeyboardModifiers shift) {
  if (Koncime() || Odpojeno) return;
  const size_t n = okno_.PocetSouboru();
  if (b < 0 || size_t(b) >= n) return;
  const bool ctrl = shift & Qt::ControlModifier;
  // A click without Ctrl starts a new selection.
  if (!ctrl) okno_.ZrusVyberPolozek();
  bool vybrana = false;
  if (ctrl && okno_.JeVybrana(b)) {
    // Only with Ctrl: the thumbnail is taken out of the selection.
    okno_.VyberPolozku(b, false);
  } else {
    vybrana = true;
    if (!ctrl) {
      if (shift & Qt::ShiftModifier) {
        // Shift selects from the current item, taken as 0 when there is none, to the clicked one,
        // both ends included, and leaves the current item where it was: current 2 and a
        // Shift-click on 5 select 2 to 5 and load 5.
        if (okno_.AktualniPolozka() < 0) okno_.NastavAktualniPolozku(0);
        const int a = okno_.AktualniPolozka();
        for (int p = std::min(a, b); p <= std::max(a, b); ++p) okno_.VyberPolozku(p, true);
      } else {
        okno_.NastavAktualniPolozku(b);
      }
    }
    okno_.VyberPolozku(b, true);
  }
  update();
  // The file loads only when the click left the thumbnail selected and it is not the one already
  // shown; a Ctrl-click that removes a thumbnail loads nothing.
  if (vybrana && b != okno_.IndexAktualnihoSouboru()) okno_.NactiSoubor(b);
}

void TMrizkaNahledu::mouseReleaseEvent(QMouseEvent* e) {
  const int b = NahledNaMiste(e->position().toPoint());
  // A release in a gap or past the last thumbnail does nothing.
  if (b >= 0) NahledMouseUp(b, e->modifiers());
}

void TMrizkaNahledu::NahledDvojklik(int b) {
  // A double click on a thumbnail switches the grid mode through the window.
  if (Koncime() || Odpojeno || b < 0) return;
  okno_.PrepniNahledy();
}

void TMrizkaNahledu::mouseDoubleClickEvent(QMouseEvent* e) {
  NahledDvojklik(NahledNaMiste(e->position().toPoint()));
}

void TMrizkaNahledu::PanelNahleduMouseWheel(Qt::KeyboardModifiers shift, int delta) {
  if (Koncime() || Odpojeno) return;
  if (shift & Qt::ControlModifier) {
    uint16_t& r = Sdileny().RozmerNahledu;
    // Wheel down, or a zero delta, shrinks and wheel up grows; the layout is then redone for the
    // new size.
    if (delta <= 0 && r > NejmensiRozmer) r = static_cast<uint16_t>(r - KrokRozmeru);
    if (delta > 0 && r < NejvetsiRozmer) r = static_cast<uint16_t>(r + KrokRozmeru);
    RozmistiNahledy();
    update();
  } else if (!ScrollBar1->isHidden()) {
    // Without Ctrl the view scrolls by the wheel delta in pixels, a notch up of 120 moving 120
    // pixels toward the top; nothing happens without a scrollbar.
    ScrollBar1->setValue(std::clamp(ScrollBar1->value() - delta, 0, ScrollBar1->maximum()));
  }
}

void TMrizkaNahledu::wheelEvent(QWheelEvent* e) {
  PanelNahleduMouseWheel(e->modifiers(), e->angleDelta().y());
  e->accept();
}

bool TMrizkaNahledu::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* h = static_cast<QHelpEvent*>(e);
    const int b = NahledNaMiste(h->pos());
    if (b >= 0)
      QToolTip::showText(h->globalPos(), okno_.JmenoSouboru(size_t(b)), this, ObdelnikNahledu(size_t(b)));
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(e);
}

void TMrizkaNahledu::UkazZobrazeny() {
  if (Koncime() || Odpojeno) return;
  update();
  const int i = okno_.IndexAktualnihoSouboru();
  const TStrukturaSouboru* z = i >= 0 ? okno_.Zaznam(size_t(i)) : nullptr;
  if (z && !ScrollBar1->isHidden()) {
    // The shown file's row is brought to the top, or as near as the range allows.
    ScrollBar1->setValue(std::min(z->Horni, ScrollBar1->maximum()));
    ScrollBar1Change();
    // Runs pending events so the repaint happens now; other queued messages run here as well.
    QCoreApplication::processEvents();
  }
}

void TMrizkaNahledu::PrekresliNahled(size_t pozice) {
  const QRect r = ObdelnikNahledu(pozice);
  if (r.intersects(rect())) update(r);
}

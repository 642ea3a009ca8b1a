// The main view: its size (fitted or zoomed), the zoom menu and wheel, the painting of the
// cut-out (1:1 at 100 %, else a cached scaled picture), the smooth resampling requests,
// panning by dragging, the coordinate label and the resize handlers.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>

#include "common/pomocne_fce.h"
#include "render/definice_vlaken.h"
#include "render/lanczos.h"
#include "render/vlakna_prekreslovani_preskakovanim.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"
#include "ui/filtr_udalosti.h"
#include "ui/hlavni.h"
#include "ui/obraz_bitmapy.h"
#include "ui/straz.h"

// Sizes and paints the main view of the image and handles its zoom, panning and pointer
// coordinates. ZdrojPohledu picks what is shown: the superpixel bitmap while that switch is on and
// the bitmap is not empty, else the output bitmap. cbSkalovaniChange sizes the paint box from the
// fit switch or from PriblizeniProcenta; the zoom menu and Ctrl+wheel set the percentage and then
// call it. pbVystupPaint rebuilds the cached BitmapaVyrezu only while PrepocitatVyrez is set, so
// each change that alters the scaled picture sets that flag before asking for a repaint. A smooth
// Lanczos rebuild is asked for through InterpolovatNyni, by a click or by the interpolation timer.
const TBitmapa32& Tfrm_hlavni::ZdrojPohledu() const {
  return cbSuperpixel->isChecked() && BitmapaSuperpixelu.Sirka > 0 && BitmapaSuperpixelu.Vyska > 0
             ? BitmapaSuperpixelu
             : VystupniBitmapa;
}

// Routes the paint, mouse and resize callbacks of both paint boxes to this window's handlers;
// every lambda captures this.
void Tfrm_hlavni::PripojPohled() {
  pbVystup->Maluj = [this](QPainter& p) { pbVystupPaint(p); };
  pbVystup->MysStisk = [this](QMouseEvent* e) { pbVystupMouseDown(e); };
  pbVystup->MysPohyb = [this](QMouseEvent* e) { pbVystupMouseMove(e); };
  pbVystup->MysUvolneni = [this](QMouseEvent* e) { pbVystupMouseUp(e); };
  pbVystup->Klik = [this] { pbVystupClick(); };
  pbVystup->MysDovnitr = [this] { pbVystupMouseEnter(); };
  pbVystup->MysVen = [this] { pbVystupMouseLeave(); };
  pbVystup->ZmenaVelikosti = [this] { pbVystupResize(); };
  pbNavigace->Maluj = [this](QPainter& p) { pbNavigacePaint(p); };
  pbNavigace->MysStisk = [this](QMouseEvent* e) { pbNavigaceMouseDown(e); };
  pbNavigace->MysPohyb = [this](QMouseEvent* e) { pbNavigaceMouseMove(e); };
  pbNavigace->MysUvolneni = [this](QMouseEvent* e) { pbNavigaceMouseUp(e); };

  // The scroll box: Ctrl+wheel zooms, a resize of its client area refits, a click focuses it.
  // The filters are children of what they watch; the window deletes them before its controls.
  auto Filtr = [](QObject* sledovany, std::function<bool(QObject*, QEvent*)> f) {
    // Returning true from f consumes the event; returning false lets the watched object process it
    // as usual.
    sledovany->installEventFilter(new TFiltrUdalosti(sledovany, std::move(f)));
  };
  Filtr(HlavniScrollBox->viewport(), [this](QObject*, QEvent* e) {
    // While the paint box is detached, no event is handled here and every event passes through.
    if (pbVystup->Odpojeno) return false;
    switch (e->type()) {
      case QEvent::Wheel: {
        const auto* k = static_cast<QWheelEvent*>(e);
        const int d = k->angleDelta().y();
        // Only vertical wheel steps count, and d < 0 (wheel turned toward the user) means zooming
        // down. The event is consumed only when the handler says so, so a plain wheel still
        // scrolls the box.
        return d != 0 && HlavniScrollBoxMouseWheel(d < 0, k->modifiers());
      }
      case QEvent::Resize:
        // Returns false so that the viewport still processes its own resize after the zoom has
        // been refitted.
        HlavniScrollBoxResize();
        return false;
      case QEvent::MouseButtonPress:
        HlavniScrollBox->setFocus();
        return false;
      default:
        return false;
    }
  });
  // The list box never sees the letters that the window's keys use.
  Filtr(SeznamSouboru, [](QObject*, QEvent* e) {
    // A key that the handler reports as used is consumed before the list box sees it.
    return e->type() == QEvent::KeyPress && SeznamSouboruKeyDown(static_cast<QKeyEvent*>(e)->key());
  });

  connect(tl_Otevri, &QAbstractButton::clicked, this, &Tfrm_hlavni::tl_OtevriClick);
  connect(tl_znovu_nacti, &QAbstractButton::clicked, this, &Tfrm_hlavni::tl_obnovitClick);
  connect(tl_Razeni, &QAbstractButton::clicked, this, &Tfrm_hlavni::tl_RazeniClick);
  // toggled fires both for the button switched off and for the one switched on; acting only on
  // zapnuto runs ZmenitRazeni once per change.
  for (QRadioButton* b : {rbNazev, rbCas})
    connect(b, &QAbstractButton::toggled, this, [this](bool zapnuto) {
      if (zapnuto) ZmenitRazeni();
    });
  // Each zoom item carries its percentage in its data; a value that is not a number gives 0.
  for (QAction* a : {MenuItem1, MenuItem4, MenuItem5, MenuItem6, MenuItem9})
    connect(a, &QAction::triggered, this,
            [this, a] { NastavPriblizeni(static_cast<int16_t>(a->data().toInt())); });
  connect(CasovacInterpolace, &QTimer::timeout, this, &Tfrm_hlavni::CasovacInterpolaceTimer);
  connect(cbSkalovani, &QCheckBox::toggled, this, [this] { cbSkalovaniChange(); });
  connect(mi_SouradniceVeSnimku, &QAction::toggled, this, [this](bool zapnuto) {
    if (!zapnuto) lbl_Souradnice->hide();
  });
  for (ValueSlider* s : {HorniHranice, SpodniHranice}) {
    connect(s, &ValueSlider::Stisknut, this, [this] { ZacalJsem(); });
    connect(s, &ValueSlider::Uvolnen, this, [this] { PrestalJsem(); });
  }
}

// Sizes the paint box for the current mode and source, keeps the scroll position and marks the
// cut-out for a rebuild. With fitting on, an image smaller than the client area in both directions
// keeps its own size; otherwise the box fills the client area and the percentage is derived from
// it. With fitting off, the box is the source size times PriblizeniProcenta: for example 4000×3000
// at 25 % gives 1000×750.
void Tfrm_hlavni::cbSkalovaniChange() {
  // Nothing to size without a selected file or an output bitmap.
  if (SeznamSouboru->currentRow() < 0 || VystupniBitmapa.Sirka <= 0 || VystupniBitmapa.Vyska <= 0) return;
  const TBitmapa32& zdroj = ZdrojPohledu();
  const int32_t W = zdroj.Sirka, H = zdroj.Vyska;
  // Saved before resizing because resizing the paint box can move the scroll bars; the values are
  // put back at the end.
  UlozenaPozicePosuvniku = {HlavniScrollBox->horizontalScrollBar()->value(),
                            HlavniScrollBox->verticalScrollBar()->value()};
  CasovacInterpolace->stop();
  {
    // The render holds the flag while it calls here; otherwise this holds it.
    TSdilenyStav& s = Sdileny();
    // While the flag is set, the paint and wheel handlers return at once, so the intermediate
    // sizes are never painted.
    TStraz prepocitavam(s.PrepocitavamObraz);

    // maximumViewportSize is the client area without scroll bars, so the fit test does not depend
    // on bars that only the current size brings.
    const QSize klient = HlavniScrollBox->maximumViewportSize();
    if (cbSkalovani->isChecked()) {
      // Strictly smaller in both directions: an image exactly as wide as the client area is
      // stretched to fill it.
      if (W < klient.width() && H < klient.height()) {
        HlavniScrollBox->setWidgetResizable(false);
        pbVystup->resize(W, H);
      } else {
        HlavniScrollBox->setWidgetResizable(true);
        pbVystup->resize(klient);
      }
      pbVystup->setCursor(Qt::ArrowCursor);
      PriblizeniProcenta = PriblizeniPrizpusobene(static_cast<uint32_t>(W), static_cast<uint32_t>(H),
                                                  pbVystup->width(), pbVystup->height());
      PopisPriblizeni();
      // With automatic interpolation the timer later asks for a smooth rebuild of the fitted
      // picture.
      if (mi_IntAuto->isChecked()) CasovacInterpolace->start();
    } else {
      HlavniScrollBox->setWidgetResizable(false);
      const double c = PriblizeniProcenta * 0.01;
      // The product is clamped to 0..QWIDGETSIZE_MAX before it is narrowed to int, so a large zoom
      // cannot overflow.
      pbVystup->resize(static_cast<int>(std::clamp<int64_t>(OrezNaCele<int64_t>(c * W), 0, QWIDGETSIZE_MAX)),
                       static_cast<int>(std::clamp<int64_t>(OrezNaCele<int64_t>(c * H), 0, QWIDGETSIZE_MAX)));
      pbVystup->setCursor(Qt::CrossCursor);
    }
    const QSize okno = HlavniScrollBox->viewport()->size();
    // The navigation box appears only when the paint box is larger than the visible area in some
    // direction and thumbnails are not shown.
    pbNavigace->setVisible(!Sdileny().ZobrazNahledy &&
                           (okno.width() < pbVystup->width() || okno.height() < pbVystup->height()));
    {
      // Blocked, so setChecked here emits no signal and no handler of the menu item runs.
      const QSignalBlocker ticho(mi_Skalovani);
      mi_Skalovani->setChecked(cbSkalovani->isChecked());
    }
    HlavniScrollBox->horizontalScrollBar()->setValue(UlozenaPozicePosuvniku.x());
    HlavniScrollBox->verticalScrollBar()->setValue(UlozenaPozicePosuvniku.y());
  }
  // Set after the guard is released, so the update below repaints with the new size.
  PrepocitatVyrez = true;
  Interpolovano = false;
  pbVystup->update();
  if (mi_SouradniceVeSnimku->isChecked()) lbl_Souradnice->hide();
}

// Applies a menu zoom. For a shown image, ZvysPriblizeniProMaly may raise the percentage, fitting
// is switched off without signals, and cbSkalovaniChange is called directly. With no image, only
// the percentage and its label change.
void Tfrm_hlavni::NastavPriblizeni(int16_t tag) {
  PriblizeniProcenta = tag;
  if (Zobrazeny.SirkaObrazu > 0 && Zobrazeny.VyskaObrazu > 0) {
    PriblizeniProcenta = ZvysPriblizeniProMaly(tag, Zobrazeny.SirkaObrazu, Zobrazeny.VyskaObrazu);
    Interpolovano = false;
    {
      const QSignalBlocker ticho(cbSkalovani);
      cbSkalovani->setChecked(false);
    }
    cbSkalovaniChange();
  }
  PopisPriblizeni();
}

// Returns true when the wheel event is consumed. Every Ctrl+wheel is consumed, even when no
// further zoom step exists, so it never scrolls. Without Ctrl, or during a render or a paint, it
// returns false and the box scrolls.
bool Tfrm_hlavni::HlavniScrollBoxMouseWheel(bool dolu, Qt::KeyboardModifiers modifikatory) {
  if (!(modifikatory & Qt::ControlModifier) || Sdileny().PrepocitavamObraz || Vykresluji) return false;
  const std::optional<int16_t> novy =
      dolu ? PriblizeniKolecemDolu(PriblizeniProcenta, Zobrazeny.SirkaObrazu, Zobrazeny.VyskaObrazu)
           : PriblizeniKolecemNahoru(PriblizeniProcenta);
  if (novy) {
    PriblizeniProcenta = *novy;
    Interpolovano = false;
    {
      const QSignalBlocker ticho(cbSkalovani);
      cbSkalovani->setChecked(false);
    }
    cbSkalovaniChange();
  }
  PopisPriblizeni();
  return true;
}

// At 100 % it copies only the part inside the viewport into BitmapaVyrezu and draws it at the
// scroll offset. At other zooms it rebuilds the whole scaled picture when PrepocitatVyrez is set,
// and otherwise redraws the cached one.
void Tfrm_hlavni::pbVystupPaint(QPainter& p) {
  if (VystupniBitmapa.Sirka <= 0 || VystupniBitmapa.Vyska <= 0) {
    pbVystup->MalujPrazdny(p, pbVystup->TextChyby ? pbVystup->TextChyby() : QString());
    return;
  }
  // Skips painting during a render and avoids a nested paint; the guard below holds Vykresluji for
  // the rest of the call.
  if (Sdileny().PrepocitavamObraz || Vykresluji) return;
  TStraz vykresluji(Vykresluji);
  const TCasovaZnacka start = TedVr();
  const TBitmapa32& zdroj = ZdrojPohledu();
  const int32_t W = zdroj.Sirka, H = zdroj.Vyska;
  p.fillRect(pbVystup->rect(), Qt::black);

  if (PriblizeniProcenta == 100) {
    // The visible window, copied 1:1 row by row.
    const int32_t L = HlavniScrollBox->horizontalScrollBar()->value();
    const int32_t T = HlavniScrollBox->verticalScrollBar()->value();
    const QSize klient = HlavniScrollBox->viewport()->size();
    // The width is limited by the viewport, the image and what remains right of L: W 3000, L 2500
    // and viewport 800 give w 500. max(0, …) covers an offset past the image.
    const int32_t w = std::max(0, std::min({klient.width(), W, W - L}));
    const int32_t h = std::max(0, std::min({klient.height(), H, H - T}));
    BitmapaVyrezu.NastavKPrekresleni(w, h);
    // Each row copies w*4 bytes, 4 bytes per pixel; with a negative offset no row is copied.
    if (L >= 0 && T >= 0)
      for (int32_t y = 0; y < h; ++y)
        std::memcpy(BitmapaVyrezu.Radek(y), zdroj.Radek(T + y) + L, static_cast<size_t>(w) * 4);
    PrepocitatVyrez = false;
    Zobrazeny.CasPrekresleni = CasVr(start, TedVr());
    AktualizujCasoveInformace();
    // Drawn at (L, T) in paint-box coordinates, which is where the viewport currently looks.
    if (w > 0 && h > 0) p.drawImage(QPoint(L, T), JakoObraz(std::as_const(BitmapaVyrezu)));
  } else {
    if (PrepocitatVyrez) {
      // The cached picture is the source size times the scale from MeritkoVyrezu, clamped like the
      // box size.
      const double s = MeritkoVyrezu(W, H, pbVystup->width(), pbVystup->height());
      const int32_t cw =
          static_cast<int32_t>(std::clamp<int64_t>(OrezNaCele<int64_t>(W * s), 0, QWIDGETSIZE_MAX));
      const int32_t ch =
          static_cast<int32_t>(std::clamp<int64_t>(OrezNaCele<int64_t>(H * s), 0, QWIDGETSIZE_MAX));
      BitmapaVyrezu.NastavKPrekresleni(cw, ch);
      // VyberCestuVyrezu picks Lanczos, averaging, skipping or a plain stretch, with a reduction
      // factor, from the scale, the pending smooth request and the redraw method.
      TVolbaVyrezu volba = VyberCestuVyrezu(s, InterpolovatNyni, MetodaPrekresleni());
      // Averaging and skipping need the worker pools; without them the picture is simply
      // stretched.
      if (volba.Cesta != TCestaVyrezu::Lanczos && volba.Cesta != TCestaVyrezu::Roztazeni &&
          !VlaknaVytvorena())
        volba = {TCestaVyrezu::Roztazeni, 1};
      PosledniCestaVyrezu = volba.Cesta;
      PosledniFaktorVyrezu = volba.Faktor;
      if (cw > 0 && ch > 0) {
        switch (volba.Cesta) {
          case TCestaVyrezu::Lanczos:
            QApplication::setOverrideCursor(Qt::WaitCursor);
            CasovacInterpolace->stop();
            // If Lanczos resampling fails, the plain stretch still produces the picture.
            if (!PrevzorkujLanczos(zdroj, BitmapaVyrezu)) Roztahni(zdroj, BitmapaVyrezu, true);
            QApplication::restoreOverrideCursor();
            break;
          case TCestaVyrezu::Prumerovani:
          case TCestaVyrezu::Preskakovani: {
            const uint8_t f = volba.Faktor;
            // The source is first reduced by the whole factor f, so 4000×3000 with f 4 gives
            // 1000×750, and is then stretched to the final size. Integer division drops the
            // leftover columns and rows.
            DocasnaBitmapaVyrezu.NastavKPrekresleni(W / f, H / f);
            if (volba.Cesta == TCestaVyrezu::Prumerovani)
              PrepocitejObrazPrumerovanim(VlaknaPrepoctuPrumerovanim(), DocasnaBitmapaVyrezu, zdroj, f);
            else
              PrepocitejObrazPreskakovanim(VlaknaPrepoctuPreskakovanim(), DocasnaBitmapaVyrezu, zdroj, f);
            Roztahni(DocasnaBitmapaVyrezu, BitmapaVyrezu, false);
            break;
          }
          case TCestaVyrezu::Roztazeni:
            Roztahni(zdroj, BitmapaVyrezu, false);
            break;
        }
      }
      // Only the Lanczos path counts as interpolated. Clearing the request makes the next rebuild
      // plain unless it is asked for again.
      if (volba.Cesta == TCestaVyrezu::Lanczos) {
        InterpolovatNyni = false;
        Interpolovano = true;
      }
      PrepocitatVyrez = false;
      Zobrazeny.CasPrekresleni = CasVr(start, TedVr());
      AktualizujCasoveInformace();
    }
    if (BitmapaVyrezu.Sirka > 0 && BitmapaVyrezu.Vyska > 0)
      p.drawImage(QPoint(0, 0), JakoObraz(std::as_const(BitmapaVyrezu)));
  }
  // The navigation rectangle follows the scroll position, so the box is repainted after each main
  // paint while it is visible.
  if (!pnl_Informace->isHidden() && !pbNavigace->isHidden()) pbNavigace->update();
}

// A click asks for one smooth rebuild only when all of these hold: the menu option is on, the zoom
// is not 100 %, the picture is not yet interpolated, the file type is not tosSer, and loupe mode
// is not active with the info panel shown.
void Tfrm_hlavni::pbVystupClick() {
  if (!mi_IntKlik->isChecked() || PriblizeniProcenta == 100 || Interpolovano ||
      Zobrazeny.TypOtevrenehoSouboru == tosSer || (RezimZobrazeni == 2 && !pnl_Informace->isHidden()))
    return;
  InterpolovatNyni = true;
  PrepocitatVyrez = true;
  pbVystup->update();
}

// Stopping the timer first makes each timeout a single request for a smooth rebuild.
void Tfrm_hlavni::CasovacInterpolaceTimer() {
  CasovacInterpolace->stop();
  InterpolovatNyni = true;
  PrepocitatVyrez = true;
  Interpolovano = false;
  pbVystup->update();
}

// With the info panel shown, a press starts a loupe drag when the image fits the scroll box, when
// fitting is on or when Ctrl is held. Any other press pans the image.
void Tfrm_hlavni::pbVystupMouseDown(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || VystupniBitmapa.Sirka <= 0 || VystupniBitmapa.Vyska <= 0) return;
  const QPoint bod = e->position().toPoint();
  // Posunuto and BodStisku let the release tell a click from a drag.
  Posunuto = false;
  BodStisku = bod;
  if (!pnl_Informace->isHidden()) {
    const TBitmapa32& zdroj = ZdrojPohledu();
    TazeniLupy = (zdroj.Sirka <= HlavniScrollBox->width() && zdroj.Vyska <= HlavniScrollBox->height()) ||
                 cbSkalovani->isChecked() || (e->modifiers() & Qt::ControlModifier);
  }
  if (!TazeniLupy) {
    TazeniObrazu = true;
    PocatekTazeni = bod;
  }
}

void Tfrm_hlavni::pbVystupMouseMove(QMouseEvent* e) {
  const QPoint bod = e->position().toPoint();
  if (TazeniObrazu) {
    Posunuto = true;
    QScrollBar* h = HlavniScrollBox->horizontalScrollBar();
    QScrollBar* v = HlavniScrollBox->verticalScrollBar();
    // Moving the pointer 10 pixels right lowers the horizontal value by 10, so the image follows
    // the pointer.
    h->setValue(h->value() + PocatekTazeni.x() - bod.x());
    v->setValue(v->value() + PocatekTazeni.y() - bod.y());
    UlozenaPozicePosuvniku = {h->value(), v->value()};
  }
  if (!mi_SouradniceVeSnimku->isChecked()) return;
  // The coordinate label: full-resolution pixel coordinates under the pointer.
  const TBitmapa32& b = VystupniBitmapa;
  if (b.Sirka <= 0 || b.Vyska <= 0 || pbVystup->width() <= 0 || pbVystup->height() <= 0) return;
  // g is the box-to-image scale of the output bitmap. A 1000×750 box over a 4000×3000 image gives
  // 0.25, so box point (100, 40) is pixel (400, 160).
  const float g = std::min(static_cast<float>(pbVystup->width()) / static_cast<float>(b.Sirka),
                           static_cast<float>(pbVystup->height()) / static_cast<float>(b.Vyska));
  const int64_t x = OrezNaCele<int64_t>(bod.x() / g);
  const int64_t y = OrezNaCele<int64_t>(bod.y() / g);
  if (x < 0 || y < 0 || x >= b.Sirka || y >= b.Vyska) {
    lbl_Souradnice->hide();
    return;
  }
  lbl_Souradnice->setText(QStringLiteral("  X = %1 Y = %2  ").arg(x).arg(y));
  lbl_Souradnice->adjustSize();
  const QSize klient = HlavniScrollBox->viewport()->size();
  const int stredX = klient.width() / 2 + HlavniScrollBox->horizontalScrollBar()->value();
  const int stredY = klient.height() / 2 + HlavniScrollBox->verticalScrollBar()->value();
  // The label goes to the side of the pointer away from the viewport centre, so it stays in the
  // visible area.
  const int vlevo = bod.x() < stredX ? bod.x() + 15 : bod.x() - lbl_Souradnice->width() - 5;
  const int nahore = bod.y() < stredY ? bod.y() + 5 : bod.y() - lbl_Souradnice->height() - 5;
  lbl_Souradnice->move(vlevo, nahore);
  lbl_Souradnice->show();
  lbl_Souradnice->raise();
}

void Tfrm_hlavni::pbVystupMouseUp(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    TazeniObrazu = false;
    TazeniLupy = false;
    // A release at the press point with no panning in between clicks the playback button while its
    // panel is shown.
    if (!Posunuto && e->position().toPoint() == BodStisku && !pnl_ser_prehravani->isHidden())
      tl_ser_prehravani->click();
    if (!pnl_Informace->isHidden()) pbNavigace->update();
  }
  HlavniScrollBox->setFocus();
}

void Tfrm_hlavni::pbVystupMouseEnter() {
  if (mi_SouradniceVeSnimku->isChecked()) lbl_Souradnice->show();
}

void Tfrm_hlavni::pbVystupMouseLeave() {
  if (mi_SouradniceVeSnimku->isChecked()) lbl_Souradnice->hide();
}

// Stopping and restarting the timer on each resize means the smooth rebuild comes only once
// resizing pauses.
void Tfrm_hlavni::pbVystupResize() {
  CasovacInterpolace->stop();
  PrepocitatVyrez = true;
  Interpolovano = false;
  if (cbSkalovani->isChecked() && mi_IntAuto->isChecked()) CasovacInterpolace->start();
}

void Tfrm_hlavni::HlavniScrollBoxResize() {
  PrepocitatVyrez = true;
  // Runs before the scroll box lays its paint box out: a paint box that fills the scroll box
  // is about to take the client area's new size.
  const QSize klient = HlavniScrollBox->viewport()->size();
  const QSize box = HlavniScrollBox->widgetResizable() ? klient : pbVystup->size();
  const TBitmapa32& zdroj = ZdrojPohledu();
  // Only the fitted mode derives the percentage from the box size; a fixed zoom keeps its value.
  if (cbSkalovani->isChecked() && Zobrazeny.SirkaObrazu > 0 && Zobrazeny.VyskaObrazu > 0 && zdroj.Sirka > 0)
    PriblizeniProcenta = PriblizeniPrizpusobene(
        static_cast<uint32_t>(zdroj.Sirka), static_cast<uint32_t>(zdroj.Vyska), box.width(), box.height());
  if (VystupniBitmapa.Sirka > 0)
    pbNavigace->setVisible(!Sdileny().ZobrazNahledy &&
                           (klient.width() < box.width() || klient.height() < box.height()));
  PopisPriblizeni();
}

void Tfrm_hlavni::ZacalJsem() { TazeniPosuvniku = true; }

// On slider release, the chessboard or the navigation box is repainted and the cut-out is fully
// rebuilt.
void Tfrm_hlavni::PrestalJsem() {
  TazeniPosuvniku = false;
  if (!pnl_Informace->isHidden()) {
    if (!pbSachovnice->isHidden())
      pbSachovnice->update();
    else if (!pbNavigace->isHidden())
      pbNavigace->update();
  }
  PrepocitatVyrez = true;
  pbVystup->update();
}

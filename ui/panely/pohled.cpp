/*
 * Sizes and paints the image view: a paint box (TPlochaPohledu) inside a scroll area (TPohled),
 * with the zoom button and menu, the fit-to-window switch, the smooth-interpolation menu and a
 * coordinate label. Viewer signals wired in Propoj and widget events lead into cbSkalovaniChange,
 * which sizes the paint box for fit or zoom, and into pbVystupPaint, which paints a cut-out
 * (stav_.BitmapaVyrezu) of the render's view source. ObnovVyrez copies that cut-out at 100 % or
 * rebuilds it through PostavVyrez by one of several scaling paths. The view's state lives in the
 * viewer's stav_ and the render's vystupy_. The flags meniVelikost_ and vykresluji_ keep paints
 * and zooms from starting inside a resize or a paint, and odpojeno_ stops all handling once the
 * viewer reports Ukoncuje.
 */
#include "ui/panely/pohled.h"

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "common/pomocne_fce.h"
#include "render/definice_vlaken.h"
#include "render/lanczos.h"
#include "render/vlakna_prekreslovani_preskakovanim.h"
#include "ui/panely/prvky.h"
#include "ui/panely/straz.h"
#include "ui/rizeni/obraz_bitmapy.h"

namespace {

// A side of the paint box at a zoom: trunc(zoom x 0.01 x side), at least 1 for a non-empty
// image, at most what a widget may be.
int StranaPriPriblizeni(int16_t zoom, int32_t strana) {
  // An empty or negative side gives 0, so only a non-empty image is held to the minimum of 1.
  if (strana <= 0) return 0;
  // Example: zoom 10 on a side of 5 gives 0.5, truncated to 0, which the clamp below raises to 1.
  const int64_t s = OrezNaCele<int64_t>(zoom * 0.01 * strana);
  // The lower bound keeps a tiny image at a low zoom visible as at least one pixel; the upper
  // bound keeps the size within what QWidget accepts.
  return static_cast<int>(std::clamp<int64_t>(s, 1, QWIDGETSIZE_MAX));
}

}  // namespace

// The paint box inside the scroll box: hands its events to the view.
class TPlochaPohledu : public QWidget {
 public:
  // Opaque paint means Qt does not clear the box first, so paintEvent must cover every pixel,
  // which pbVystupPaint does with black fills. Mouse tracking sends moves without a pressed
  // button, which the coordinate label needs.
  explicit TPlochaPohledu(TPohled& pohled) : pohled_(pohled) {
    setObjectName("pbVystup");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Once odpojeno_ is set, every handler here returns without reaching the viewer.
    if (pohled_.odpojeno_) return;
    QPainter p(this);
    try {
      pohled_.pbVystupPaint(p);
    } catch (const std::bad_alloc&) {
      // No memory for the picture: black, and the next paint tries again.
      pohled_.stav_.PrepocitatVyrez = true;
      // Dropping the cut-out frees its memory; PrepocitatVyrez marks it for a rebuild at the next
      // paint.
      pohled_.stav_.BitmapaVyrezu = TBitmapa32{};
      p.fillRect(rect(), Qt::black);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!pohled_.odpojeno_) pohled_.pbVystupMouseDown(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!pohled_.odpojeno_) pohled_.pbVystupMouseMove(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (pohled_.odpojeno_) return;
    pohled_.pbVystupMouseUp(e);
    // MouseUp runs first, so a drag has ended before the click is handled; a release outside the
    // box is not a click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) pohled_.pbVystupClick();
  }
  void enterEvent(QEnterEvent*) override {
    if (!pohled_.odpojeno_) pohled_.pbVystupMouseEnter();
  }
  void leaveEvent(QEvent*) override {
    if (!pohled_.odpojeno_) pohled_.pbVystupMouseLeave();
  }
  void resizeEvent(QResizeEvent*) override {
    if (!pohled_.odpojeno_) pohled_.pbVystupResize();
  }

 private:
  TPohled& pohled_;
};

// The view keeps references into the viewer's state, so the viewer must outlive it.
TPohled::TPohled(TProhlizec& prohlizec, QWidget* rodic)
    : QScrollArea(rodic),
      p_(prohlizec),
      stav_(prohlizec.Pohled()),
      vykresleni_(prohlizec.Vykresleni()),
      vystupy_(prohlizec.Vykresleni().Vystupy()),
      volby_(prohlizec.Volby()),
      obraz_(prohlizec.Obraz()) {
  setObjectName("HlavniScrollBox");
  setFrameShape(QFrame::NoFrame);
  // At first the paint box fills the viewport; cbSkalovaniChange switches this through
  // NastavPruzny.
  setWidgetResizable(true);
  // Arrow-key and wheel scroll steps in pixels, horizontal and vertical.
  horizontalScrollBar()->setSingleStep(15);
  verticalScrollBar()->setSingleStep(11);
  setContextMenuPolicy(Qt::CustomContextMenu);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::black);
  setPalette(paleta);
  // The black fill shows where the paint box is smaller than the viewport.
  setAutoFillBackground(true);
  pbVystup = new TPlochaPohledu(*this);
  setWidget(pbVystup);
  // The label is a child of the paint box, so it is placed in paint-box coordinates, which is why
  // pbVystupMouseMove adds the scroll offset to the viewport centre.
  lbl_Souradnice = new QLabel(pbVystup);
  lbl_Souradnice->setObjectName("lbl_Souradnice");
  lbl_Souradnice->setAutoFillBackground(true);
  {
    QPalette p = lbl_Souradnice->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    lbl_Souradnice->setPalette(p);
  }
  lbl_Souradnice->hide();

  CasovacInterpolace = new QTimer(this);
  CasovacInterpolace->setObjectName("CasovacInterpolace");
  // Single shot after 2000 ms: one delayed smooth repaint per start; ZnovuSpustCasovac,
  // cbSkalovaniChange and the viewer's ZnovuSpustCasovac step start it.
  CasovacInterpolace->setInterval(2000);
  CasovacInterpolace->setSingleShot(true);
  connect(CasovacInterpolace, &QTimer::timeout, this, &TPohled::CasovacInterpolaceTimer);

  // The zoom button and the fit switch sit together in the window's top panel.
  pnl_Priblizeni = new QWidget(this);
  pnl_Priblizeni->setObjectName("pnl_Priblizeni");
  auto* radek = new QHBoxLayout(pnl_Priblizeni);
  radek->setContentsMargins(0, 0, 0, 0);
  radek->setSpacing(4);
  tl_Priblizeni = new QPushButton(QStringLiteral("100 %"), pnl_Priblizeni);
  tl_Priblizeni->setObjectName("tl_Priblizeni");
  radek->addWidget(tl_Priblizeni);
  kont_priblizeni = new QMenu(this);
  kont_priblizeni->setObjectName("kont_priblizeni");
  // Each entry pairs an object name with a zoom percent; the percent is stored as the action's
  // data and copied into the slot.
  const std::pair<const char*, int> priblizeni[] = {
      {"MenuItem1", 100}, {"MenuItem4", 75}, {"MenuItem5", 50}, {"MenuItem6", 25}, {"MenuItem9", 10}};
  for (auto [jmeno, tag] : priblizeni) {
    const std::string text = std::to_string(tag) + "%";
    QAction* a = Polozka(kont_priblizeni, jmeno, text.c_str());
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, t = tag] { NastavPriblizeni(static_cast<int16_t>(t)); });
  }
  connect(tl_Priblizeni, &QPushButton::clicked, this,
          [this] { kont_priblizeni->popup(tl_Priblizeni->mapToGlobal(QPoint(0, tl_Priblizeni->height()))); });

  // The fit switch and its twin in the view's pop-up menu; the menus are the window's, the
  // actions belong here (kont_vystup is built from them).
  cbSkalovani = new QCheckBox(QString::fromUtf8("Škálovat do okna (s)"), pnl_Priblizeni);
  cbSkalovani->setObjectName("cbSkalovani");
  radek->addWidget(cbSkalovani);
  mi_Skalovani = Akce(this, "mi_Skalovani", "Škálovat do okna (s)", true);
  // The switch is the single place where a fit change takes effect: the viewer is told, the menu
  // twin follows with its signals blocked so nothing runs twice, then the paint box is resized.
  connect(cbSkalovani, &QCheckBox::toggled, this, [this](bool zapnuto) {
    p_.NastavSkalovani(zapnuto);
    {
      const QSignalBlocker ticho(mi_Skalovani);
      mi_Skalovani->setChecked(zapnuto);
    }
    cbSkalovaniChange();
  });
  // The menu path goes through mi_SkalovaniClick, which sets the check box, so both paths end in
  // the toggled handler above.
  connect(mi_Skalovani, &QAction::triggered, this, &TPohled::mi_SkalovaniClick);

  MenuItem3 = new QMenu(QString::fromUtf8("Hladká interpolace"), this);
  MenuItem3->setObjectName("MenuItem3");
  mi_IntVyp = Polozka(MenuItem3, "mi_IntVyp", "Vypnout", true);
  mi_IntKlik = Polozka(MenuItem3, "mi_IntKlik", "Po kliknutí na obraz", true);
  mi_IntAuto = Polozka(MenuItem3, "mi_IntAuto", "Zpožděně", true);
  // The group makes the three choices exclusive: checking one unchecks the others.
  auto* skupina = new QActionGroup(MenuItem3);
  for (QAction* a : {mi_IntVyp, mi_IntKlik, mi_IntAuto}) skupina->addAction(a);
  // Click-to-smooth is the choice until PouzijNastaveni applies saved settings.
  mi_IntKlik->setChecked(true);
  for (auto [a, typ] : {std::pair{mi_IntVyp, TInterpolace::Vypnuto}, std::pair{mi_IntKlik, TInterpolace::PoKliknuti},
                        std::pair{mi_IntAuto, TInterpolace::Zpozdene}}) {
    // Toggled fires for the newly checked action whether the user or setChecked chose it, so the
    // viewer always learns the mode; triggered fires only for a user's choice and also runs
    // ZmenaInterpolace.
    connect(a, &QAction::toggled, this, [this, t = typ](bool zapnuto) {
      if (zapnuto) p_.NastavInterpolaci(t);
    });
    connect(a, &QAction::triggered, this, [this, t = typ] { ZmenaInterpolace(t); });
  }

  mi_SouradniceVeSnimku = Akce(this, "mi_SouradniceVeSnimku", "Zobraz souřadnice ve snímku", true);
  // Turning the option on does not show the label; the next mouse enter or move does.
  connect(mi_SouradniceVeSnimku, &QAction::toggled, this, [this](bool zapnuto) {
    p_.NastavSouradniceVeSnimku(zapnuto);
    if (!zapnuto) lbl_Souradnice->hide();
  });

  // The viewport's wheel, resize and press events pass through eventFilter before the scroll area
  // handles them.
  viewport()->installEventFilter(this);
  // Either scroll bar moving calls ZapisViditelne.
  for (QScrollBar* b : {horizontalScrollBar(), verticalScrollBar()})
    connect(b, &QScrollBar::valueChanged, this, [this] { ZapisViditelne(); });
  Propoj();
}

// Wires the viewer's and the render control's signals to this view; the constructor calls it once
// the widgets exist, since several slots use them.
void TPohled::Propoj() {
  TProhlizec& p = p_;
  connect(&p, &TProhlizec::KrokPohledu, this, &TPohled::ProvedKrok);
  // A drag's end: the cut-out is made again at the next paint (the smooth picture may stay).
  connect(&p, &TProhlizec::PrepocitatVyrez, this, [this] { stav_.PrepocitatVyrez = true; });
  connect(&p, &TProhlizec::PriblizeniPozadano, this, &TPohled::NastavPriblizeni);
  connect(&p, &TProhlizec::PriblizeniProMalyObraz, this, &TPohled::ZvysPriblizeniProMalyObraz);
  // Widgets are set from volby_ with their signals blocked, so restoring them does not call the
  // viewer back.
  connect(&p, &TProhlizec::VolbyZmeneny, this, [this] {
    const QSignalBlocker a(cbSkalovani), b(mi_Skalovani), c(mi_SouradniceVeSnimku);
    cbSkalovani->setChecked(volby_.Skalovat);
    mi_Skalovani->setChecked(volby_.Skalovat);
    mi_SouradniceVeSnimku->setChecked(volby_.SouradniceVeSnimku);
  });
  // A loupe change or a rotation only repaints; the cut-out is not marked stale.
  for (auto signal : {&TProhlizec::LupaZmenena, &TProhlizec::Otoceno})
    connect(&p, signal, pbVystup, qOverload<>(&QWidget::update));
  connect(&p, &TProhlizec::ObrazNelzeNacist, this, [this] { Vyprazdni(); });
  // After a render error the cut-out is marked stale and loses its smooth state before the
  // repaint.
  connect(&p, &TProhlizec::ChybaVykresleni, this, [this] {
    OznacVyrez();
    pbVystup->update();
  });
  connect(&vykresleni_, &TRizeniVykresleni::VelikostPohledu, this, &TPohled::cbSkalovaniChange);
  connect(&p, &TProhlizec::SouboryNacteny, this, [this] { cbSkalovani->setEnabled(true); });
  // An empty list disables the fit switch, since cbSkalovaniChange has nothing to size without a
  // current line.
  connect(&p, &TProhlizec::SeznamPrazdny, this, [this] {
    cbSkalovani->setEnabled(false);
    Vyprazdni();
  });
  connect(&p, &TProhlizec::ZamereniPohledu, this, [this] { setFocus(); });
  // From here on the paint box's handlers and eventFilter do nothing.
  connect(&p, &TProhlizec::Ukoncuje, this, [this] { odpojeno_ = true; });
}

// Runs one step the viewer asks for; steps not listed are ignored.
void TPohled::ProvedKrok(TKrokPrepinace krok) {
  using K = TKrokPrepinace;
  switch (krok) {
    case K::ZastavCasovac:
      ZastavCasovac();
      break;
    case K::OznacVyrez:
      OznacVyrez();
      break;
    case K::VelikostPohledu:
      // The view shows the superpixel bitmap while the switch is on.
      cbSkalovaniChange();
      break;
    case K::ZneplatniVystup:
      pbVystup->update();
      break;
    case K::ZnovuSpustCasovac:
      // Starts the timer whatever the mode, unlike ZnovuSpustCasovac, which checks fit and delayed
      // mode first.
      CasovacInterpolace->start();
      break;
    default:
      break;
  }
}

bool TPohled::eventFilter(QObject* cil, QEvent* udalost) {
  if (cil != viewport() || odpojeno_) return QScrollArea::eventFilter(cil, udalost);
  switch (udalost->type()) {
    case QEvent::Wheel: {
      const auto* k = static_cast<QWheelEvent*>(udalost);
      const int d = k->angleDelta().y();
      // A negative vertical delta counts as the wheel turning down. When the handler returns true
      // the event is consumed, so Ctrl+wheel zooms and the scroll area does not also scroll;
      // without Ctrl the wheel scrolls as usual.
      if (d != 0 && HlavniScrollBoxMouseWheel(d < 0, k->modifiers())) return true;
      break;
    }
    case QEvent::Resize:
      // Before the scroll box lays its paint box out.
      HlavniScrollBoxResize();
      break;
    case QEvent::MouseButtonPress:
      // A press on the picture gives the view keyboard focus.
      setFocus();
      break;
    default:
      break;
  }
  return QScrollArea::eventFilter(cil, udalost);
}

void TPohled::PouzijNastaveni(const TNastaveni& n) {
  // If the box already has this value no toggled is emitted, so the viewer is also told directly
  // below.
  cbSkalovani->setChecked(n.Skalovat);
  p_.NastavSkalovani(n.Skalovat);
  switch (n.Interpolace) {
    case TInterpolace::Vypnuto:
      mi_IntVyp->setChecked(true);
      break;
    case TInterpolace::PoKliknuti:
      mi_IntKlik->setChecked(true);
      break;
    case TInterpolace::Zpozdene:
      mi_IntAuto->setChecked(true);
      break;
  }
  // setChecked emits toggled but not triggered, so the interpolation change is applied here
  // explicitly.
  ZmenaInterpolace(n.Interpolace);
}

// The values come from the viewer's options, not from the widgets.
void TPohled::SeberNastaveni(TNastaveni& n) const {
  n.Skalovat = volby_.Skalovat;
  n.Interpolace = volby_.Interpolace;
}

QSize TPohled::VelikostPlochy() const { return pbVystup->size(); }
QSize TPohled::VelikostKlienta() const { return viewport()->size(); }
// The scroll offset equals the paint-box point at the viewport's top left corner.
QPoint TPohled::Posun() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }
void TPohled::NastavPosun(QPoint posun) {
  horizontalScrollBar()->setValue(posun.x());
  verticalScrollBar()->setValue(posun.y());
}

// Example: a percent of 75 reads "75 %".
void TPohled::PopisPriblizeni() { tl_Priblizeni->setText(QStringLiteral("%1 %").arg(stav_.PriblizeniProcenta)); }

// Besides the rebuild mark, the smooth state is dropped, so the next scaled rebuild is not taken
// as already smooth.
void TPohled::OznacVyrez() {
  stav_.PrepocitatVyrez = true;
  stav_.Interpolovano = false;
}

// A new output version means the smooth picture belonged to an older output, so Interpolovano is
// cleared; the version is then recorded and the rebuild mark cleared.
void TPohled::VyrezPostaven() {
  if (stav_.VerzeVyrezu != vystupy_.VerzeVystupu) stav_.Interpolovano = false;  // a new picture
  stav_.VerzeVyrezu = vystupy_.VerzeVystupu;
  stav_.PrepocitatVyrez = false;
}

// Only fit mode with delayed smoothing restarts the timer.
void TPohled::ZnovuSpustCasovac() {
  if (volby_.Skalovat && volby_.Interpolace == TInterpolace::Zpozdene) CasovacInterpolace->start();
}

// Returns early without a current line or with an empty output bitmap. W and H come from the view
// source, which may differ from the output bitmap.
void TPohled::cbSkalovaniChange() {
  const TBitmapa32& zdroj = vykresleni_.ZdrojPohledu();
  if (p_.Seznam().AktualniRadek() < 0 || vystupy_.VystupniBitmapa.Sirka <= 0 || vystupy_.VystupniBitmapa.Vyska <= 0)
    return;
  const int32_t W = zdroj.Sirka, H = zdroj.Vyska;
  // Resizing the paint box can move the scroll bars, so the position is saved here and restored at
  // the end.
  UlozenaPozicePosuvniku = Posun();
  CasovacInterpolace->stop();
  {
    // The guard on meniVelikost_ covers the resize; pbVystupPaint and PripravVyrez do nothing
    // while that flag is set.
    TStraz meni(meniVelikost_);
    // maximumViewportSize leaves out the scroll bars, so the fit choice does not depend on bars
    // shown for the old size.
    const QSize klient = maximumViewportSize();
    if (volby_.Skalovat) {
      // An image smaller than the client in both directions is shown at its own size, not
      // enlarged: 640x480 in a 1000x800 client stays 640x480. Otherwise the box fills the client
      // and follows its resizes.
      if (W < klient.width() && H < klient.height()) {
        NastavPruzny(false);
        pbVystup->resize(W, H);
      } else {
        NastavPruzny(true);
        pbVystup->resize(klient);
      }
      pbVystup->setCursor(Qt::ArrowCursor);
      stav_.PriblizeniProcenta = PriblizeniPrizpusobene(static_cast<uint32_t>(W), static_cast<uint32_t>(H),
                                                  pbVystup->width(), pbVystup->height());
      PopisPriblizeni();
      if (volby_.Interpolace == TInterpolace::Zpozdene) CasovacInterpolace->start();
    } else {
      NastavPruzny(false);
      // Example: 50 % of a 4000x3000 source gives a 2000x1500 box; the cross cursor marks zoom
      // mode.
      pbVystup->resize(StranaPriPriblizeni(stav_.PriblizeniProcenta, W), StranaPriPriblizeni(stav_.PriblizeniProcenta, H));
      pbVystup->setCursor(Qt::CrossCursor);
    }
    const QSize okno = viewport()->size();
    // Navigation is offered only with thumbnails off and a box larger than the viewport in either
    // direction.
    emit NavigaceViditelna(!Sdileny().ZobrazNahledy &&
                           (okno.width() < pbVystup->width() || okno.height() < pbVystup->height()));
    {
      const QSignalBlocker ticho(mi_Skalovani);
      mi_Skalovani->setChecked(volby_.Skalovat);
    }
    NastavPosun(UlozenaPozicePosuvniku);
  }
  OznacVyrez();
  pbVystup->update();
  // The pixel under the pointer has changed, so the label is hidden until the next move.
  if (volby_.SouradniceVeSnimku) lbl_Souradnice->hide();
  // The loupe is measured again for the new geometry.
  if (RezimLupy()) p_.PrepocitejLupu();
}

void TPohled::NastavPruzny(bool pruzny) {
  // Setting it anew asks the scroll box for a layout pass even when nothing changes.
  if (widgetResizable() != pruzny) setWidgetResizable(pruzny);
}

void TPohled::mi_SkalovaniClick() {
  // The menu flipped its own check; the box follows and its change applies the size.
  cbSkalovani->setChecked(mi_Skalovani->isChecked());
}

// Zooming always leaves fit mode: the box is unchecked with its signals blocked, so its handler
// does not resize a second time, and cbSkalovaniChange then sizes the box for the new percent and
// syncs the menu twin.
void TPohled::PouzijPriblizeni(int16_t zoom) {
  stav_.PriblizeniProcenta = zoom;
  stav_.Interpolovano = false;
  {
    const QSignalBlocker ticho(cbSkalovani);
    cbSkalovani->setChecked(false);
    p_.NastavSkalovani(false);
  }
  cbSkalovaniChange();
}

// The tag is stored first so the label shows it even with no image; with an image the percent
// actually used is what ZvysPriblizeniProMaly returns for its size.
void TPohled::NastavPriblizeni(int16_t tag) {
  stav_.PriblizeniProcenta = tag;
  if (obraz_.SirkaObrazu > 0 && obraz_.VyskaObrazu > 0)
    PouzijPriblizeni(ZvysPriblizeniProMaly(tag, obraz_.SirkaObrazu, obraz_.VyskaObrazu));
  PopisPriblizeni();
}

// Only the percent and the label change here; nothing is resized.
void TPohled::ZvysPriblizeniProMalyObraz(uint32_t sirka, uint32_t vyska) {
  stav_.PriblizeniProcenta = ZvysPriblizeniProMaly(stav_.PriblizeniProcenta, sirka, vyska);
  PopisPriblizeni();
}

// Ctrl+wheel is refused while a render runs or a paint is in progress, and the wheel then scrolls.
// When a zoom function returns nothing, the event is still consumed and only the label is
// refreshed.
bool TPohled::HlavniScrollBoxMouseWheel(bool dolu, Qt::KeyboardModifiers modifikatory) {
  if (!(modifikatory & Qt::ControlModifier) || p_.Bezi(TPrace::Vykreslovani) || vykresluji_) return false;
  const std::optional<int16_t> novy =
      dolu ? PriblizeniKolecemDolu(stav_.PriblizeniProcenta, obraz_.SirkaObrazu, obraz_.VyskaObrazu)
           : PriblizeniKolecemNahoru(stav_.PriblizeniProcenta);
  if (novy) PouzijPriblizeni(*novy);
  PopisPriblizeni();
  return true;
}

// The text is centred in the visible part of the box, so it is seen even when the box is larger
// than the viewport and scrolled.
void TPohled::MalujPrazdny(QPainter& p, const QString& text) {
  p.fillRect(pbVystup->rect(), Qt::black);
  if (text.isEmpty()) return;
  QFont pismo = font();
  pismo.setPointSize(20);
  p.setFont(pismo);
  p.setPen(Qt::red);
  const QRect viditelne = pbVystup->visibleRegion().boundingRect();
  p.drawText(viditelne.isEmpty() ? pbVystup->rect() : viditelne, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// Example: offset (300, 200) with an 800x600 viewport gives {300, 200, 800, 600} in paint-box
// coordinates.
TPravouhelnik TPohled::Viditelne() const {
  const QPoint posun = Posun();
  const QSize klient = VelikostKlienta();
  return {posun.x(), posun.y(), klient.width(), klient.height()};
}

void TPohled::pbVystupPaint(QPainter& p) {
  // While the shown image is being loaded, rendered, turned or measured its bitmaps may be
  // half made and the pools busy: nothing is painted then (the previous picture stays), and
  // the view is painted again once the work is over, unless a paint came first.
  if (p_.ObrazSePouziva()) {
    // odmitnuto_ records the refusal; the deferred callback repaints only when no paint since then
    // has cleared it.
    odmitnuto_ = true;
    p_.Odloz(TPozadavek::Malovani, [this] {
      if (!odpojeno_ && odmitnuto_) pbVystup->update();
    });
    return;
  }
  // Nothing is painted during a resize or inside another paint.
  if (meniVelikost_ || vykresluji_) return;
  odmitnuto_ = false;
  const TBitmapa32& vystup = vystupy_.VystupniBitmapa;
  if (vystup.Sirka <= 0 || vystup.Vyska <= 0) {
    MalujPrazdny(p, p_.TextChyby());
    return;
  }
  // The guard on vykresluji_ keeps Ctrl+wheel zoom and PripravVyrez from running during this
  // paint.
  TStraz vykresluji(vykresluji_);
  const TPravouhelnik viditelne = Viditelne();
  stav_.Viditelne = viditelne;
  // A cut-out made for this pass just before it is taken as it is.
  if (!std::exchange(pripraveno_, false) || !(stav_.Viditelne == pripravenoPro_)) ObnovVyrez(viditelne);
  // Black around the picture; the picture's own place is drawn over whole.
  const TBitmapa32& b = stav_.BitmapaVyrezu;
  // The cut-out is placed at its area's origin in paint-box coordinates, with the bitmap's own
  // size.
  const QRect r(QPoint(stav_.OblastVyrezu.x, stav_.OblastVyrezu.y), QSize(b.Sirka, b.Vyska));
  // Subtracting the picture leaves up to four rectangles around it; with an opaque paint nothing
  // else clears them.
  for (const QRect& zbytek : QRegion(pbVystup->rect()).subtracted(QRegion(r))) p.fillRect(zbytek, Qt::black);
  if (!r.isEmpty()) p.drawImage(r.topLeft(), JakoObraz(b));
  if (RezimLupy() && volby_.UkazInformace) {
    // The loupe's rectangle over the picture: red, 2 pixels, no fill.
    const TRect& r = p_.Lupa().ObdelnikLupy;
    p.setPen(QPen(Qt::red, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(r.Levy, r.Horni), QSize(r.Sirka(), r.Vyska())));
  }
  // Namalovano is emitted only after a full paint, not on refusals, skips or the empty picture.
  emit Namalovano();
}

// At 100 % the cut-out is always exactly the visible window, copied again on every call. At other
// zooms a cached scaled cut-out is reused while it is fresh and covers the visible part of the
// scaled picture.
void TPohled::ObnovVyrez(TPravouhelnik viditelne) {
  const TCasovaZnacka start = TedVr();
  const TBitmapa32& zdroj = vykresleni_.ZdrojPohledu();
  const int32_t W = zdroj.Sirka, H = zdroj.Vyska;
  if (stav_.PriblizeniProcenta == 100) {
    // The visible window, copied 1:1 row by row.
    const int32_t L = viditelne.x, T = viditelne.y;
    // The width is clipped to the source: W 1000, L 900 and a 300 wide viewport give min(300,
    // 1000, 100) = 100; a window past the right edge gives 0.
    const int32_t w = std::max(0, std::min({viditelne.w, W, W - L}));
    const int32_t h = std::max(0, std::min({viditelne.h, H, H - T}));
    stav_.BitmapaVyrezu.NastavKPrekresleni(w, h);
    // Rows are copied only when the window starts inside the source.
    if (L >= 0 && T >= 0)
      for (int32_t y = 0; y < h; ++y)
        std::memcpy(stav_.BitmapaVyrezu.Radek(y), zdroj.Radek(T + y) + L, static_cast<size_t>(w) * 4);
    stav_.OblastVyrezu = {L, T, w, h};
    // At 100 % the whole picture is the source's own size.
    stav_.CelyObraz = {0, 0, W, H};
    VyrezPostaven();
  } else if (VyrezZastaral() || !stav_.OblastVyrezu.Obsahuje(Prunik(viditelne, stav_.CelyObraz))) {
    // A scaled picture is cached; it is rebuilt when it is stale or when scrolling has shown
    // a part of the paint box that it does not hold.
    PostavVyrez(zdroj, viditelne);
  } else {
    // A reused cut-out records no time and emits no Prekresleno.
    return;
  }
  stav_.CasPrekresleni = CasVr(start, TedVr());
  emit Prekresleno();
}

// Builds the cut-out before the paint when it is stale, under the same conditions in which a paint
// would build it. The window is recorded, so pbVystupPaint takes the prepared cut-out only when
// the visible window at paint time is the same.
void TPohled::PripravVyrez() {
  if (!VyrezZastaral() || p_.ObrazSePouziva() || meniVelikost_ || vykresluji_ || !pbVystup->isVisible())
    return;
  const TBitmapa32& vystup = vystupy_.VystupniBitmapa;
  if (vystup.Sirka <= 0 || vystup.Vyska <= 0) return;
  TStraz vykresluji(vykresluji_);
  pripravenoPro_ = Viditelne();
  ObnovVyrez(pripravenoPro_);
  pripraveno_ = true;
}

void TPohled::PostavVyrez(const TBitmapa32& zdroj, TPravouhelnik viditelne) {
  // The version is recorded and the rebuild mark cleared first; the Lanczos path may set
  // Interpolovano afterwards.
  VyrezPostaven();
  const int32_t W = zdroj.Sirka, H = zdroj.Vyska;
  const double s = MeritkoVyrezu(W, H, pbVystup->width(), pbVystup->height());
  // The whole scaled picture, of which the cut-out holds the visible part and a margin.
  const int32_t cw = W > 0 && s > 0 ? std::max(1, OrezNaCele<int32_t>(W * s)) : 0;
  const int32_t ch = H > 0 && s > 0 ? std::max(1, OrezNaCele<int32_t>(H * s)) : 0;
  // The margin is at least 128 pixels or half the larger visible side (1600x900 gives 800), so
  // small scrolls stay inside the cut-out.
  const int32_t okraj = std::max(128, std::max(viditelne.w, viditelne.h) / 2);
  const TPravouhelnik o = ::OblastVyrezu(cw, ch, viditelne, okraj);
  const bool cely = o.w == cw && o.h == ch;
  stav_.OblastVyrezu = o;
  stav_.CelyObraz = {0, 0, cw, ch};
  stav_.BitmapaVyrezu.NastavKPrekresleni(o.w, o.h);
  // Paths other than Lanczos and stretching use the thread pools, so without them a plain stretch
  // at factor 1 is used.
  TVolbaVyrezu volba = VyberCestuVyrezu(s, InterpolovatNyni, volby_.MetodaPrekresleni);
  if (volba.Cesta != TCestaVyrezu::Lanczos && volba.Cesta != TCestaVyrezu::Roztazeni && !VlaknaVytvorena())
    volba = {TCestaVyrezu::Roztazeni, 1};
  PosledniCestaVyrezu = volba.Cesta;
  PosledniFaktorVyrezu = volba.Faktor;
  // The part of a bitmap of w x h covering the whole picture that the cut-out shows.
  const auto Cast = [&](int32_t w, int32_t h) {
    if (cely) return QRectF(0, 0, w, h);
    const double fx = double(w) / cw, fy = double(h) / ch;
    return QRectF(o.x * fx, o.y * fy, o.w * fx, o.h * fy);
  };
  // kx and ky are source pixels per scaled pixel; 0 for an empty scaled picture.
  const double kx = cw > 0 ? double(W) / cw : 0, ky = ch > 0 ? double(H) / ch : 0;
  const QRectF cast = Cast(W, H);
  // The reduction request is cleared; only the averaging path sets it again.
  vystupy_.ZmenseniPohledu = {};
  if (o.w > 0 && o.h > 0) {
    switch (volba.Cesta) {
      case TCestaVyrezu::Lanczos: {
        // Wait cursor for the slow resample, restored below; the timer stops because the smoothing
        // happens now.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CasovacInterpolace->stop();
        bool ok;
        if (cely) {
          ok = PrevzorkujLanczos(zdroj, stav_.BitmapaVyrezu);
        } else {
          // The source rectangle around the part, resampled at the picture's scale; the
          // cut-out takes the piece of it that lies over its own place.
          const QRect z = cast.toAlignedRect().intersected(QRect(0, 0, W, H));
          TBitmapa32 kus;
          kus.Nastav(z.width(), z.height());
          for (int32_t y = 0; y < z.height(); ++y)
            std::memcpy(kus.Radek(y), zdroj.Radek(z.y() + y) + z.x(), static_cast<size_t>(z.width()) * 4);
          TBitmapa32 vetsi;
          // The piece resampled to the picture's scale: 800 source columns at kx 4 give 200.
          vetsi.Nastav(std::max(1, int32_t(std::lround(z.width() / kx))), std::max(1, int32_t(std::lround(z.height() / ky))));
          ok = PrevzorkujLanczos(kus, vetsi);
          if (ok) {
            // The cut-out's offset in the resampled piece is its area's start minus the piece's
            // start in scaled coordinates, clamped inside the piece: o.x 200 with z.x 799 and kx 4
            // gives 200 - 199.75, rounded to 0.
            const int32_t dx = std::clamp(int32_t(std::lround(o.x - z.x() / kx)), 0, std::max(0, vetsi.Sirka - 1));
            const int32_t dy = std::clamp(int32_t(std::lround(o.y - z.y() / ky)), 0, std::max(0, vetsi.Vyska - 1));
            const int32_t w = std::min(o.w, vetsi.Sirka - dx);
            for (int32_t y = 0; y < o.h; ++y) {
              uint32_t* cil = stav_.BitmapaVyrezu.Radek(y);
              const int32_t zy = std::min(dy + y, vetsi.Vyska - 1);
              std::memcpy(cil, vetsi.Radek(zy) + dx, static_cast<size_t>(std::max(0, w)) * 4);
              // Columns the piece lacks on the right repeat the last copied pixel; rows past its
              // bottom repeat its last row.
              for (int32_t x = std::max(0, w); x < o.w; ++x) cil[x] = cil[std::max(0, w - 1)];
            }
          }
        }
        if (!ok) RoztahniCast(zdroj, cast, stav_.BitmapaVyrezu, true);
        QApplication::restoreOverrideCursor();
        // The smooth request is used up; Interpolovano keeps clicks and the delayed mode from
        // asking again until the cut-out is marked stale.
        InterpolovatNyni = false;
        stav_.Interpolovano = true;
        break;
      }
      case TCestaVyrezu::Prumerovani: {
        // The cut-out the render stretched from its reduction of the display bitmap, or the
        // reduction stretched here; else only the averaged rows the stretch takes are made, as
        // it takes them. The next render of this size makes both.
        const uint8_t f = volba.Faktor;
        // The render's reduction belongs to the output bitmap, so it is used only when the view
        // source is that bitmap; otherwise the request carries factor 0.
        const bool vystup = &zdroj == &vystupy_.VystupniBitmapa;
        // The part in reduced-bitmap coordinates: W 4000 with f 4 gives a 1000 wide bitmap.
        const QRectF zCasti = Cast(W / f, H / f);
        const TVystupyVykresleni::TZmenseniPohledu pozadavek{
            vystup ? f : uint8_t(0), W, H, o.w, o.h, KrokOsy(zCasti.left(), zCasti.width(), o.w),
            KrokOsy(zCasti.top(), zCasti.height(), o.h)};
        const TBitmapa32* zmenseny = vystup ? ZmensenyVystup(vystupy_, f) : nullptr;
        // The cut-out the render prepared is taken only when it was made for exactly this request.
        PosledniVyrezZVykresleni = zmenseny && vystupy_.VyrezPro == pozadavek;
        if (PosledniVyrezZVykresleni) {
          std::swap(stav_.BitmapaVyrezu, vystupy_.Vyrez);  // the render refills the other next time
          vystupy_.VyrezPro = {};
        } else if (zmenseny) {
          RoztahniCast(VlaknaPrepoctuPrumerovanim(), *zmenseny, zCasti, stav_.BitmapaVyrezu);
        } else {
          RoztahniPrumer(VlaknaPrepoctuPrumerovanim(), zdroj, f, zCasti, stav_.BitmapaVyrezu);
        }
        // The stored request lets the next render of this size prepare its cut-out and reduction.
        vystupy_.ZmenseniPohledu = pozadavek;
        break;
      }
      case TCestaVyrezu::Preskakovani: {
        const uint8_t f = volba.Faktor;
        // docasna_ is a member, so its buffer is kept between rebuilds; the source reduced by the
        // factor goes there, and its part is then stretched.
        docasna_.NastavKPrekresleni(W / f, H / f);
        PrepocitejObrazPreskakovanim(VlaknaPrepoctuPreskakovanim(), docasna_, zdroj, f);
        RoztahniCast(VlaknaPrepoctuPrumerovanim(), docasna_, Cast(docasna_.Sirka, docasna_.Vyska), stav_.BitmapaVyrezu);
        break;
      }
      case TCestaVyrezu::Roztazeni:
        // With pools the stretch uses them; without, it runs here on this thread.
        if (VlaknaVytvorena())
          RoztahniCast(VlaknaPrepoctuPrumerovanim(), zdroj, cast, stav_.BitmapaVyrezu);
        else
          RoztahniCast(zdroj, cast, stav_.BitmapaVyrezu, false);
        break;
    }
  }
}

// A click asks for smoothing only in click mode, away from 100 %, when not already smooth, not for
// an SER file, and not in loupe mode with information shown. The flag is used up by the next
// scaled rebuild.
void TPohled::pbVystupClick() {
  if (volby_.Interpolace != TInterpolace::PoKliknuti || stav_.PriblizeniProcenta == 100 || Interpolovano() ||
      obraz_.TypOtevrenehoSouboru == tosSer || (RezimLupy() && volby_.UkazInformace))
    return;
  InterpolovatNyni = true;
  stav_.PrepocitatVyrez = true;
  pbVystup->update();
}

// OznacVyrez also clears Interpolovano, so the timed repaint does rebuild the cut-out smoothly.
void TPohled::CasovacInterpolaceTimer() {
  CasovacInterpolace->stop();
  InterpolovatNyni = true;
  OznacVyrez();
  pbVystup->update();
}

// The viewer is told first; every mode but the delayed one stops the timer.
void TPohled::ZmenaInterpolace(TInterpolace typ) {
  p_.NastavInterpolaci(typ);
  emit InterpolaceZmenena();
  if (typ != TInterpolace::Zpozdene) {
    CasovacInterpolace->stop();
    return;
  }
  // Delayed: a smooth repaint is asked for at once; the next scaled rebuild carries it out.
  if (!Interpolovano()) {
    InterpolovatNyni = true;
    stav_.PrepocitatVyrez = true;
    pbVystup->update();
  }
}

// Only the left button starts anything, and only with an output picture. The drag kind is chosen
// only when information is shown: a loupe drag when the source fits within the view, in fit mode
// or with Ctrl held, otherwise an image drag. tazeniLupy_ is cleared on release, so without
// information shown it stays false.
void TPohled::pbVystupMouseDown(QMouseEvent* e) {
  const TBitmapa32& vystup = vystupy_.VystupniBitmapa;
  if (e->button() != Qt::LeftButton || vystup.Sirka <= 0 || vystup.Vyska <= 0) return;
  const QPoint bod = e->position().toPoint();
  posunuto_ = false;
  bodStisku_ = bod;
  if (volby_.UkazInformace) {
    const TBitmapa32& zdroj = vykresleni_.ZdrojPohledu();
    tazeniLupy_ = (zdroj.Sirka <= width() && zdroj.Vyska <= height()) || volby_.Skalovat ||
                  (e->modifiers() & Qt::ControlModifier);
  }
  if (tazeniLupy_) {
    p_.SpocitejObdelnikLupy(bod.x(), bod.y());
  } else {
    tazeniObrazu_ = true;
    pocatekTazeni_ = bod;
  }
}

// bod is in paint-box coordinates, which shift with scrolling, so adding start minus pointer keeps
// the picture point grabbed at the press under the pointer. The saved position follows, so a later
// resize restores where the drag left off.
void TPohled::pbVystupMouseMove(QMouseEvent* e) {
  const QPoint bod = e->position().toPoint();
  if (tazeniLupy_) p_.SpocitejObdelnikLupy(bod.x(), bod.y());
  if (tazeniObrazu_) {
    posunuto_ = true;
    NastavPosun(Posun() + pocatekTazeni_ - bod);
    UlozenaPozicePosuvniku = Posun();
  }
  if (!volby_.SouradniceVeSnimku) return;
  // The coordinate label: full-resolution pixel coordinates under the pointer.
  const TBitmapa32& b = vystupy_.VystupniBitmapa;
  if (b.Sirka <= 0 || b.Vyska <= 0 || pbVystup->width() <= 0 || pbVystup->height() <= 0) return;
  // g is the smaller of the box-to-output ratios: a 1000x750 box on a 4000x3000 output gives 0.25,
  // so pointer x 100 reads X = 400.
  const float g = std::min(static_cast<float>(pbVystup->width()) / static_cast<float>(b.Sirka),
                           static_cast<float>(pbVystup->height()) / static_cast<float>(b.Vyska));
  const int64_t x = OrezNaCele<int64_t>(bod.x() / g);
  const int64_t y = OrezNaCele<int64_t>(bod.y() / g);
  // Outside the picture the label is hidden.
  if (x < 0 || y < 0 || x >= b.Sirka || y >= b.Vyska) {
    lbl_Souradnice->hide();
    return;
  }
  lbl_Souradnice->setText(QStringLiteral("  X = %1 Y = %2  ").arg(x).arg(y));
  lbl_Souradnice->adjustSize();
  const QSize klient = VelikostKlienta();
  const int stredX = klient.width() / 2 + Posun().x();
  const int stredY = klient.height() / 2 + Posun().y();
  // The label goes to the side away from the visible centre, right of or below the pointer in the
  // left or top half, left of or above it otherwise, so it stays inside the viewport.
  const int vlevo = bod.x() < stredX ? bod.x() + 15 : bod.x() - lbl_Souradnice->width() - 5;
  const int nahore = bod.y() < stredY ? bod.y() + 5 : bod.y() - lbl_Souradnice->height() - 5;
  lbl_Souradnice->move(vlevo, nahore);
  lbl_Souradnice->show();
  lbl_Souradnice->raise();
}

// The loupe takes its final position. A release at the press point with no drag counts as a
// playback click while the SER player is shown. Any button returns focus to the view.
void TPohled::pbVystupMouseUp(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    tazeniObrazu_ = false;
    if (std::exchange(tazeniLupy_, false)) {
      const QPoint bod = e->position().toPoint();
      p_.SpocitejObdelnikLupy(bod.x(), bod.y());
    }
    if (!posunuto_ && e->position().toPoint() == bodStisku_ && p_.SerPrehravacViditelny())
      emit KlikPrehravani();
    emit TlacitkoUvolneno();
  }
  setFocus();
}

void TPohled::pbVystupMouseEnter() {
  if (volby_.SouradniceVeSnimku) lbl_Souradnice->show();
}

void TPohled::pbVystupMouseLeave() {
  if (volby_.SouradniceVeSnimku) lbl_Souradnice->hide();
}

// The delay restarts from zero, so smoothing waits for the last resize.
void TPohled::pbVystupResize() {
  CasovacInterpolace->stop();
  OznacVyrez();
  ZnovuSpustCasovac();
}

// Called from the viewport's resize in eventFilter, before the scroll box lays the paint box out,
// so the fit percent and the navigation check use the size the box is about to take.
void TPohled::HlavniScrollBoxResize() {
  stav_.PrepocitatVyrez = true;
  ZapisViditelne();
  // A paint box that fills the scroll box is about to take the client area's new size.
  const QSize klient = viewport()->size();
  const QSize box = widgetResizable() ? klient : pbVystup->size();
  const TBitmapa32& zdroj = vykresleni_.ZdrojPohledu();
  if (volby_.Skalovat && obraz_.SirkaObrazu > 0 && obraz_.VyskaObrazu > 0 && zdroj.Sirka > 0)
    stav_.PriblizeniProcenta = PriblizeniPrizpusobene(static_cast<uint32_t>(zdroj.Sirka), static_cast<uint32_t>(zdroj.Vyska),
                                                box.width(), box.height());
  if (vystupy_.VystupniBitmapa.Sirka > 0)
    emit NavigaceViditelna(!Sdileny().ZobrazNahledy &&
                           (klient.width() < box.width() || klient.height() < box.height()));
  PopisPriblizeni();
}

// Returns the view to its empty state: label cleared and hidden, a 1x1 resizable box, and the
// cut-out and its areas released.
void TPohled::Vyprazdni() {
  lbl_Souradnice->move(0, 0);
  lbl_Souradnice->clear();
  lbl_Souradnice->hide();
  setWidgetResizable(true);
  pbVystup->resize(1, 1);
  pbVystup->setCursor(Qt::ArrowCursor);
  stav_.BitmapaVyrezu = TBitmapa32{};
  stav_.OblastVyrezu = {};
  stav_.CelyObraz = {};
  pbVystup->update();
}

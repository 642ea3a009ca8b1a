/*
 * Draws and drives the side pane: in corners-and-middle mode it renders tiles of the display
 * bitmap, and in loupe mode it renders the loupe region plus a black-boxed readout of the sample
 * value and image coordinates under the pointer. The mode, the loupe source and the options live
 * in the viewer. The pane repaints or forgets its position on the viewer's signals and sends menu
 * choices back as viewer commands. A mouse move stores the readout and position, the next paint
 * draws and empties the readout, and a left click inside the pane may save the remembered
 * position; after Ukoncuje, painting, pointer handling and menus stop.
 */
#include "ui/panely/panel_sachovnice.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "common/jazyk.h"
#include "common/pomocne_fce.h"
#include "render/sachovnice.h"
#include "ui/panely/nabidky_tlacitek.h"
#include "ui/panely/prvky.h"
#include "ui/rizeni/obraz_bitmapy.h"

namespace {

// The explicit size means the view need not end in a null character.
QString Q(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }

// A bitmap with a zero or negative side counts as empty: nothing is drawn from it, no readout is
// taken and no click is saved.
bool Prazdna(const TBitmapa32& b) { return b.Sirka <= 0 || b.Vyska <= 0; }

}  // namespace

TPanelSachovnice::TPanelSachovnice(TProhlizec& prohlizec, QWidget* rodic) : QWidget(rodic), p_(prohlizec) {
  setObjectName(QStringLiteral("pbSachovnice"));
  // Tracking delivers moves with no button pressed, which the loupe readout needs.
  setMouseTracking(true);
  kont_zobraz = Prvek<QMenu>(this, "kont_zobraz");
  mi_ZobrazSachovnici = Polozka(kont_zobraz, "mi_ZobrazSachovnici", "Rohy a střed");
  mi_ZobrazLupu = Polozka(kont_zobraz, "mi_ZobrazLupu", "Lupa");
  mi_Skryj = Polozka(kont_zobraz, "mi_Skryj", "Skryj");
  kont_sachovnice = Prvek<QMenu>(this, "kont_sachovnice");
  mi_UlozSachovnici = Polozka(kont_sachovnice, "mi_UlozSachovnici", "Uložit šachovnici");
  kont_lupa = Prvek<QMenu>(this, "kont_lupa");
  // A check item: the toolkit inverts its mark, the option follows it.
  mi_UlozSouradniceDoSouboru =
      Polozka(kont_lupa, "mi_UlozSouradniceDoSouboru", "Uložit souřadnice do souboru", true);
  connect(mi_ZobrazSachovnici, &QAction::triggered, this, [this] { mi_ZobrazSachovniciClick(); });
  connect(mi_ZobrazLupu, &QAction::triggered, this, [this] { mi_ZobrazLupuClick(); });
  connect(mi_Skryj, &QAction::triggered, this, [this] { mi_SkryjClick(); });
  // toggled carries the new check state, so the viewer's option is set straight from the mark the
  // toolkit just inverted.
  connect(mi_UlozSouradniceDoSouboru, &QAction::toggled, this,
          [this](bool zapnuto) { p_.NastavUkladaniSouradnic(zapnuto); });
  // Runs last, once every menu action exists, since it connects mi_UlozSachovnici and
  // mi_UlozSouradniceDoSouboru.
  Propoj();
}

void TPanelSachovnice::Propoj() {
  TProhlizec& p = p_;
  connect(&p, &TProhlizec::RezimZobrazeniZmenen, this, &TPanelSachovnice::ZobrazRezim);
  // The corners export goes straight to the viewer's save object; the pane takes no further part.
  connect(mi_UlozSachovnici, &QAction::triggered, &p.Ulozeni(), &TUlozeniSnimku::mi_UlozSachovniciClick);
  connect(&p, &TProhlizec::LupaZmenena, this, qOverload<>(&QWidget::update));
  // A new image, a turn or a failure: the loupe was pulled back or reset by the viewer.
  connect(&p, &TProhlizec::ObrazNacten, this, &TPanelSachovnice::ZapomenPozici);
  connect(&p, &TProhlizec::Otoceno, this, &TPanelSachovnice::ZapomenPozici);
  connect(&p, &TProhlizec::ObrazNelzeNacist, this, [this] {
    ZapomenPozici();
    update();
  });
  connect(&p, &TProhlizec::SeznamPrazdny, this, qOverload<>(&QWidget::update));
  // Histogram redraws repaint only while the pane is in sight and no slider is being dragged;
  // TazeniSkonceno then makes up the repaints skipped during the drag.
  connect(&p.Vykresleni(), &TRizeniVykresleni::HistogramPrekreslen, this, [this] {
    if (!p_.TazeniPosuvniku() && Viditelny()) update();
  });
  connect(&p, &TProhlizec::TazeniSkonceno, this, [this] {
    if (Viditelny()) update();
  });
  connect(&p, &TProhlizec::VolbyZmeneny, this, [this] {
    // Blocking keeps setChecked from firing toggled, which would hand the value just read back to
    // NastavUkladaniSouradnic.
    const QSignalBlocker ticho(mi_UlozSouradniceDoSouboru);
    mi_UlozSouradniceDoSouboru->setChecked(p_.Volby().UlozSouradnice);
  });
  // From here on paintEvent, mouse moves, clicks and context menus return at once.
  connect(&p, &TProhlizec::Ukoncuje, this, [this] { odpojeno_ = true; });
}

void TPanelSachovnice::ZobrazRezim(TRezimZobrazeni rezim) {
  if (rezim == TRezimZobrazeni::Skryto) {
    hide();
    return;
  }
  // Hidden mode returns before the loupe size is sent. show() schedules its own paint, so update
  // is needed only when the pane was already visible.
  setCursor(rezim == TRezimZobrazeni::Lupa ? Qt::CrossCursor : Qt::ArrowCursor);
  // The bar pnl_Sachovnice stands above the pane in the information pane's layout.
  if (isHidden())
    show();
  else
    update();
  // The loupe in the shape of the pane.
  p_.NastavVelikostLupy(width(), height());
}

void TPanelSachovnice::mi_ZobrazSachovniciClick() { p_.NastavRezimZobrazeni(TRezimZobrazeni::RohyAStred); }

void TPanelSachovnice::mi_ZobrazLupuClick() { p_.NastavRezimZobrazeni(TRezimZobrazeni::Lupa); }

void TPanelSachovnice::mi_SkryjClick() { p_.NastavRezimZobrazeni(TRezimZobrazeni::Skryto); }

void TPanelSachovnice::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  p_.NastavVelikostLupy(width(), height());
}

void TPanelSachovnice::tl_SachovniceClick(const QAbstractButton* tlacitko) {
  TNabidkyTlacitek::Otevri(tlacitko, kont_zobraz);
}

// Any other stored value, negative or out of range included, hides the pane; for example 7 gives
// Skryto.
void TPanelSachovnice::PouzijRezim(int32_t rezim) {
  p_.NastavRezimZobrazeni(rezim == 1 ? TRezimZobrazeni::RohyAStred
                          : rezim == 2 ? TRezimZobrazeni::Lupa
                                       : TRezimZobrazeni::Skryto);
}

void TPanelSachovnice::ZapomenPozici() { souradniceVObraze_ = false; }

void TPanelSachovnice::NakresliText(QPainter& p, const QString& text) {
  p.setPen(palette().color(QPalette::WindowText));
  // Word wrap keeps a long message, such as the load-failure text, inside the pane's width.
  p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
}

void TPanelSachovnice::NakresliHodnotu(QPainter& p) {
  const QString t1 = QStringLiteral(" ") + Q(STR_HODNOTA) + QStringLiteral(": ") + Q(HodnotaPodKurzorem) +
                     QStringLiteral(" ");
  const QString t2 = QStringLiteral("  X = ") + Q(JednoDesetinne(SouradniceVSnimku[0])) + QStringLiteral(" Y = ") +
                     Q(JednoDesetinne(SouradniceVSnimku[1])) + QStringLiteral("  ");
  const QFontMetrics fm(font());
  // Flags 0 still honour line breaks, so a three-line colour value gets its full height.
  const QSize s1 = fm.size(0, t1);
  const QSize s2 = fm.size(0, t2);
  const int x = PoziceMysi.x(), y = PoziceMysi.y();
  const bool vpravo = x > width() / 2;
  // Left of and above the pointer in the pane's right and bottom halves; the value stands above
  // the coordinates (a colour value takes three lines).
  const int b1 = vpravo ? s1.width() + 10 : -10;
  const int b2 = vpravo ? s2.width() + 10 : -10;
  const int a = y > height() / 2 ? s1.height() + s2.height() + 10 : -10;
  // A text that would cross the pane's left or right edge is moved in, so that a long value
  // (a 64-bit number, a huge float in fixed notation) can be read whole where it fits at all.
  const auto vPanelu = [this](int levy, int sirka) { return std::max(0, std::min(levy, width() - sirka)); };
  const QRect r1(QPoint(vPanelu(x - b1, s1.width()), y - a), s1);
  const QRect r2(QPoint(vPanelu(x - b2, s2.width()), y - a + s1.height()), s2);
  p.fillRect(r1, Qt::black);
  p.fillRect(r2, Qt::black);
  p.setPen(Qt::white);
  p.drawText(r1, Qt::AlignLeft | Qt::AlignTop, t1);
  p.drawText(r2, Qt::AlignLeft | Qt::AlignTop, t2);
}

void TPanelSachovnice::pbSachovnicePaint(QPainter& p) {
  // The render that runs asks for a repaint when it is done.
  if (p_.BitmapaSePrekresluje()) return;
  const TBitmapa32& b = p_.Vystupy().VystupniBitmapa;
  // A load failure takes precedence over the empty-bitmap message, since a failed load may leave
  // the bitmap empty as well.
  if (p_.Obraz().SouborNelzeNacist() != 0) {
    NakresliText(p, Q(STR_SACH_CHYBA_SOUBORU));
  } else if (Prazdna(b)) {
    NakresliText(p, Q(STR_NENI_OTEVREN));
  } else {
    // The reused picture is set to the pane's size before either renderer draws into it.
    obraz_.NastavKPrekresleni(width(), height());
    if (Rezim() == TRezimZobrazeni::RohyAStred)
      VykresliSachovnici(b, obraz_);
    else
      VykresliLupu(b, p_.Lupa().ZdrojLupy, obraz_);
    p.drawImage(QPoint(0, 0), JakoObraz(std::as_const(obraz_)));
    if (Rezim() != TRezimZobrazeni::RohyAStred && !HodnotaPodKurzorem.empty()) NakresliHodnotu(p);
  }
  // Emptied on every completed paint, drawn or not, so a readout shows once per pointer move; the
  // early return while rendering skips this and keeps it for the render's own repaint.
  HodnotaPodKurzorem.clear();
}

void TPanelSachovnice::pbSachovniceMouseMove(int32_t x, int32_t y) {
  if (odpojeno_ || Rezim() != TRezimZobrazeni::Lupa || Prazdna(p_.Vystupy().VystupniBitmapa)) return;
  PoziceMysi = {x, y};
  // Cleared before anything is read, so a move that yields no readout leaves no stale position for
  // a click to save.
  souradniceVObraze_ = false;
  std::string text;
  // During a load the previous buffer may be gone: nothing is read.
  if (!p_.VzorkyNelzeCist() && p_.Obraz().SouborNelzeNacist() == 0) {
    // Without a point from BodLupy the previous coordinates stay in SouradniceVSnimku, but
    // souradniceVObraze_ stays false.
    if (const auto bod = BodLupy(p_.Lupa().ZdrojLupy, width(), height(), x, y)) {
      SouradniceVSnimku[0] = bod->x;
      SouradniceVSnimku[1] = bod->y;
      const TVzorkyObrazu vzorky = p_.VzorkyObrazu();
      // floor, not truncation: x = -0.5 becomes pixel -1 rather than 0, so a point just outside
      // the left or top edge is not read as the first column or row.
      const int64_t px = static_cast<int64_t>(std::floor(bod->x));
      const int64_t py = static_cast<int64_t>(std::floor(bod->y));
      text = HodnotaPixelu(vzorky, px, py);
      // A position counts as inside the image only when a readout text came back.
      souradniceVObraze_ = !text.empty();
    }
  }
  // Capped at 255 characters; a shorter text is kept whole.
  HodnotaPodKurzorem = text.substr(0, 255);
  // Repaints even with an empty text, so an old readout disappears.
  update();
}

void TPanelSachovnice::pbSachovniceClick() {
  if (odpojeno_ || Rezim() != TRezimZobrazeni::Lupa || !p_.Volby().UlozSouradnice) return;
  // Only a position of the image shown now, never of one being replaced.
  if (!souradniceVObraze_ || p_.VzorkyNelzeCist() || p_.Obraz().SouborNelzeNacist() != 0 ||
      Prazdna(p_.Vystupy().VystupniBitmapa))
    return;
  // Saves the coordinates of the last move, not of the click point itself.
  UlozSouradniceDoSouboru(p_.JmenoZobrazeneho(), SouradniceVSnimku[0], SouradniceVSnimku[1], p_.OknoZpravy);
}

void TPanelSachovnice::paintEvent(QPaintEvent*) {
  if (odpojeno_) return;
  QPainter p(this);
  pbSachovnicePaint(p);
}

void TPanelSachovnice::mouseMoveEvent(QMouseEvent* e) {
  // The fractional pointer position is rounded to whole pane pixels.
  const QPoint b = e->position().toPoint();
  pbSachovniceMouseMove(b.x(), b.y());
}

void TPanelSachovnice::mousePressEvent(QMouseEvent* e) {
  // Only a left press arms a click; a press of any other button disarms it.
  stisknuto_ = e->button() == Qt::LeftButton;
}

void TPanelSachovnice::mouseReleaseEvent(QMouseEvent* e) {
  // Press inside, drag out, release outside: nothing is saved; release back inside: the click
  // counts.
  const bool klik = stisknuto_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  stisknuto_ = false;
  if (klik) pbSachovniceClick();
}

void TPanelSachovnice::contextMenuEvent(QContextMenuEvent* e) {
  if (odpojeno_) return;
  // Hidden mode opens no menu.
  if (Rezim() == TRezimZobrazeni::RohyAStred)
    kont_sachovnice->popup(e->globalPos());
  else if (Rezim() == TRezimZobrazeni::Lupa)
    kont_lupa->popup(e->globalPos());
}

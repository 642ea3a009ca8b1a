/*
 * Runs the side pane: it switches modes from its menus, paints the five tiles or the loupe, shows
 * a readout under the pointer, and saves coordinates on a click. RezimZobrazeni decides what paint
 * draws, which context menu opens, and whether pointer moves and clicks do anything. Lupa holds
 * the loupe's rectangles; they are recomputed from the stored centre when the loupe mode is chosen
 * and on every resize. A pointer move stores the readout text and the image position; the next
 * paint draws the text and empties it, and a left click inside the pane saves the position only if
 * that move found a value. Painting, pointer handling and context menus do nothing without a host.
 */
#include "ui/panel_sachovnice.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "common/jazyk.h"
#include "common/pomocne_fce.h"
#include "render/sachovnice.h"
#include "ui/obraz_bitmapy.h"
#include "ui/prvky.h"

namespace {

// Built from pointer and length, so the view need not end in a null byte.
QString Q(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }

// A width or height of zero or less counts as no image.
bool Prazdna(const TBitmapa32& b) { return b.Sirka <= 0 || b.Vyska <= 0; }

}  // namespace

TPanelSachovnice::TPanelSachovnice(QWidget* rodic) : QWidget(rodic) {
  setObjectName(QStringLiteral("pbSachovnice"));
  // Moves arrive with no button held, which the loupe readout needs.
  setMouseTracking(true);
  kont_zobraz = Prvek<QMenu>(this, "kont_zobraz");
  mi_ZobrazSachovnici = Polozka(kont_zobraz, "mi_ZobrazSachovnici", "Rohy a střed");
  mi_ZobrazLupu = Polozka(kont_zobraz, "mi_ZobrazLupu", "Lupa");
  mi_Skryj = Polozka(kont_zobraz, "mi_Skryj", "Skryj");
  kont_sachovnice = Prvek<QMenu>(this, "kont_sachovnice");
  mi_UlozSachovnici = Polozka(kont_sachovnice, "mi_UlozSachovnici", "Uložit šachovnici");
  kont_lupa = Prvek<QMenu>(this, "kont_lupa");
  // A check item: the toolkit inverts its mark, which is all its handler does.
  mi_UlozSouradniceDoSouboru =
      Polozka(kont_lupa, "mi_UlozSouradniceDoSouboru", "Uložit souřadnice do souboru", true);
  connect(mi_ZobrazSachovnici, &QAction::triggered, this, [this] { mi_ZobrazSachovniciClick(); });
  connect(mi_ZobrazLupu, &QAction::triggered, this, [this] { mi_ZobrazLupuClick(); });
  connect(mi_Skryj, &QAction::triggered, this, [this] { mi_SkryjClick(); });
}

void TPanelSachovnice::ZobrazRezim(int32_t rezim) {
  RezimZobrazeni = rezim;
  // A cross cursor only in loupe mode.
  setCursor(rezim == 2 ? Qt::CrossCursor : Qt::ArrowCursor);
  // The bar pnl_Sachovnice stands above the pane in the information pane's layout.
  if (isHidden())
    show();
  else
    update();
  if (rezim == 2) PrepocitejLupu();  // in the shape of the pane
  // The main view repaints so that its loupe rectangle appears or goes.
  if (hostitel_) hostitel_->PrekresliPohled();
}

void TPanelSachovnice::mi_ZobrazSachovniciClick() { ZobrazRezim(1); }

void TPanelSachovnice::mi_ZobrazLupuClick() { ZobrazRezim(2); }

void TPanelSachovnice::mi_SkryjClick() {
  hide();
  // Mode 0 also stops NakresliObdelnikLupy drawing the rectangle on the main view's next repaint.
  RezimZobrazeni = 0;
  if (hostitel_) hostitel_->PrekresliPohled();
}

void TPanelSachovnice::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The base handler runs first, so width() and height() already hold the new size when the loupe
  // is recomputed.
  if (RezimZobrazeni == 2) PrepocitejLupu();
}

void TPanelSachovnice::tl_SachovniceClick(QWidget* tlacitko) {
  // Opens at the button's bottom-left corner in screen coordinates, or at the pointer when no
  // button is given.
  kont_zobraz->popup(tlacitko ? tlacitko->mapToGlobal(QPoint(0, tlacitko->height())) : QCursor::pos());
}

void TPanelSachovnice::PouzijRezim(int32_t rezim) {
  if (rezim == 1) {
    mi_ZobrazSachovniciClick();
  } else if (rezim == 2) {
    mi_ZobrazLupuClick();
  } else {
    hide();
    // Any value other than 1 or 2 is stored as it is, and the main view is not asked to repaint.
    RezimZobrazeni = rezim;
  }
}

void TPanelSachovnice::SpocitejObdelnikLupy(int32_t x, int32_t y) {
  if (!hostitel_ || Sdileny().Koncime) return;
  // The host's geometry with the pane's own size written over it.
  TGeometrieLupy g = hostitel_->GeometrieLupy();
  g.SirkaPanelu = width();
  g.VyskaPanelu = height();
  // When the computation returns false, nothing is repainted.
  if (!::SpocitejObdelnikLupy(Lupa, x, y, g)) return;
  hostitel_->PrekresliPohled();
  update();
}

void TPanelSachovnice::PrekontrolujPoziciLupy(int32_t sirka, int32_t vyska) {
  ::PrekontrolujPoziciLupy(Lupa, sirka, vyska);
  souradniceVObraze_ = false;
}

void TPanelSachovnice::ResetujLupu() {
  // Both rectangles go back to the default; StredLupy keeps its value.
  Lupa.ObdelnikLupy = TLupa::Vychozi;
  Lupa.ZdrojLupy = TLupa::Vychozi;
  souradniceVObraze_ = false;
}

void TPanelSachovnice::NakresliObdelnikLupy(QPainter& p) const {
  // Outside loupe mode nothing is drawn; save and restore leave the caller's pen and brush as they
  // were.
  if (RezimZobrazeni != 2) return;
  const TRect& r = Lupa.ObdelnikLupy;
  p.save();
  p.setPen(QPen(Qt::red, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(QPoint(r.Levy, r.Horni), QSize(r.Sirka(), r.Vyska())));
  p.restore();
}

void TPanelSachovnice::NakresliText(QPainter& p, const QString& text) {
  // Window text colour, centred and wrapped over the whole pane.
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
}

void TPanelSachovnice::NakresliHodnotu(QPainter& p) {
  const QString t1 = QStringLiteral(" ") + Q(STR_HODNOTA) + QStringLiteral(": ") + Q(HodnotaPodKurzorem) +
                     QStringLiteral(" ");
  const QString t2 = QStringLiteral("  X = ") + Q(JednoDesetinne(SouradniceVSnimku[0])) + QStringLiteral(" Y = ") +
                     Q(JednoDesetinne(SouradniceVSnimku[1])) + QStringLiteral("  ");
  const QFontMetrics fm(font());
  const QSize s1 = fm.size(0, t1);
  const QSize s2 = fm.size(0, t2);
  const int x = PoziceMysi.x(), y = PoziceMysi.y();
  // Example: pane 400×300, pointer (300, 200), s1 120×40, s2 150×20. The pointer is in the right
  // half, so b1 = 130 and b2 = 160, and in the bottom half, so a = 70. r1 then starts at (170,
  // 130) and r2 at (140, 170); both end at x 290, with r2 ending at y 190, 10 pixels left of and
  // above the pointer. In the left or top half, -10 places the boxes 10 pixels right of or below
  // the pointer.
  const bool vpravo = x > width() / 2;
  // Left of and above the pointer in the pane's right and bottom halves; the value stands above
  // the coordinates (a colour value takes three lines).
  const int b1 = vpravo ? s1.width() + 10 : -10;
  const int b2 = vpravo ? s2.width() + 10 : -10;
  const int a = y > height() / 2 ? s1.height() + s2.height() + 10 : -10;
  const QRect r1(QPoint(x - b1, y - a), s1);
  const QRect r2(QPoint(x - b2, y - a + s1.height()), s2);
  p.fillRect(r1, Qt::black);
  p.fillRect(r2, Qt::black);
  p.setPen(Qt::white);
  p.drawText(r1, Qt::AlignLeft | Qt::AlignTop, t1);
  p.drawText(r2, Qt::AlignLeft | Qt::AlignTop, t2);
}

void TPanelSachovnice::pbSachovnicePaint(QPainter& p) {
  // The render that runs asks for a repaint when it is done.
  if (hostitel_->BitmapaSePrekresluje()) return;
  const TBitmapa32& b = hostitel_->VystupniBitmapa();
  // A load failure takes precedence over an empty bitmap.
  if (hostitel_->SouborNelzeNacist() != 0) {
    NakresliText(p, Q(STR_SACH_CHYBA_SOUBORU));
  } else if (Prazdna(b)) {
    NakresliText(p, Q(STR_NENI_OTEVREN));
  } else {
    // obraz_ is sized to the pane and kept between paints.
    obraz_.NastavKPrekresleni(width(), height());
    if (RezimZobrazeni == 1)
      VykresliSachovnici(b, obraz_);
    else
      VykresliLupu(b, Lupa.ZdrojLupy, obraz_);
    p.drawImage(QPoint(0, 0), JakoObraz(std::as_const(obraz_)));
    if (RezimZobrazeni != 1 && !HodnotaPodKurzorem.empty()) NakresliHodnotu(p);
  }
  // Emptied after every paint, including the text-only paths, so a readout is drawn once; the next
  // move supplies a new one.
  HodnotaPodKurzorem.clear();
}

void TPanelSachovnice::pbSachovniceMouseMove(int32_t x, int32_t y) {
  if (!hostitel_ || RezimZobrazeni != 2 || Prazdna(hostitel_->VystupniBitmapa())) return;
  PoziceMysi = {x, y};
  // Cleared first, so a move where nothing is read disables the click's save.
  souradniceVObraze_ = false;
  std::string text;
  // During a load the previous buffer may be gone: nothing is read.
  if (!hostitel_->VzorkyNelzeCist() && hostitel_->SouborNelzeNacist() == 0) {
    if (const auto bod = BodLupy(Lupa.ZdrojLupy, width(), height(), x, y)) {
      SouradniceVSnimku[0] = bod->x;
      SouradniceVSnimku[1] = bod->y;
      const TVzorkyObrazu vzorky = hostitel_->VzorkyObrazu();
      // Floor, not truncation: a position of -0.3 becomes pixel -1 rather than pixel 0.
      const int64_t px = static_cast<int64_t>(std::floor(bod->x));
      const int64_t py = static_cast<int64_t>(std::floor(bod->y));
      text = HodnotaPixelu(vzorky, px, py);
      // A non-empty readout marks the position as lying in the image.
      souradniceVObraze_ = !text.empty();
    }
  }
  // Keeps at most the first 255 bytes.
  HodnotaPodKurzorem = text.substr(0, 255);
  update();
}

void TPanelSachovnice::pbSachovniceClick() {
  if (!hostitel_ || RezimZobrazeni != 2 || !mi_UlozSouradniceDoSouboru->isChecked()) return;
  // Only a position of the image shown now, never of one being replaced.
  if (!souradniceVObraze_ || hostitel_->VzorkyNelzeCist() || hostitel_->SouborNelzeNacist() != 0 ||
      Prazdna(hostitel_->VystupniBitmapa()))
    return;
  // Saves the position stored by the last move, not the point of the click.
  UlozSouradniceDoSouboru(hostitel_->JmenoZobrazenehoSouboru(), SouradniceVSnimku[0], SouradniceVSnimku[1],
                          hostitel_->OknoProZpravy());
}

QImage TPanelSachovnice::ObrazSachovnice() const {
  if (!hostitel_ || hostitel_->BitmapaSePrekresluje() || Prazdna(hostitel_->VystupniBitmapa()) || width() <= 0 ||
      height() <= 0)
    return {};
  // A bitmap of its own, so obraz_ and the pane's picture stay untouched.
  TBitmapa32 c;
  c.Nastav(width(), height());
  VykresliSachovnici(hostitel_->VystupniBitmapa(), c);
  // copy() gives the image its own pixels, which outlive `c`.
  return JakoObraz(std::as_const(c)).copy();
}

void TPanelSachovnice::paintEvent(QPaintEvent*) {
  // pbSachovnicePaint calls the host without checking it, so without a host nothing is painted.
  if (!hostitel_) return;
  QPainter p(this);
  pbSachovnicePaint(p);
}

void TPanelSachovnice::mouseMoveEvent(QMouseEvent* e) {
  const QPoint b = e->position().toPoint();
  pbSachovniceMouseMove(b.x(), b.y());
}

void TPanelSachovnice::mousePressEvent(QMouseEvent* e) {
  // A press of any other button clears the flag.
  stisknuto_ = e->button() == Qt::LeftButton;
}

void TPanelSachovnice::mouseReleaseEvent(QMouseEvent* e) {
  // A click needs a left press and a left release, with the release inside the pane; releasing
  // outside cancels it.
  const bool klik = stisknuto_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  stisknuto_ = false;
  if (klik) pbSachovniceClick();
}

void TPanelSachovnice::contextMenuEvent(QContextMenuEvent* e) {
  if (!hostitel_) return;
  // Mode 1 opens the tiles menu and mode 2 the loupe menu; other modes open none.
  if (RezimZobrazeni == 1)
    kont_sachovnice->popup(e->globalPos());
  else if (RezimZobrazeni == 2)
    kont_lupa->popup(e->globalPos());
}

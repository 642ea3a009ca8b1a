#include "ui/okna/geometrie_okna.h"

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

namespace {
// What the two panels leave the view at least, in pixels.
constexpr int kPodilPohledu = 200;
}  // namespace

TGeometrieOkna::TGeometrieOkna(QWidget* okno, QSplitter* rozdeleni)
    : QObject(okno), okno_(okno), rozdeleni_(rozdeleni) {
  rozdeleni_->installEventFilter(this);
  okno_->installEventFilter(this);
  // Only a user's drag moves a handle (setSizes does not): from then on the widths are theirs.
  connect(rozdeleni_, &QSplitter::splitterMoved, this, [this] { drzet_ = false; });
}

void TGeometrieOkna::Pouzij(const TNastaveni& n, double pomerDPI) {
  // The normal geometry first, kept on the screen with the size the window will have; then
  // maximised when it was.
  okno_->setWindowState(okno_->windowState() &
                        ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  if (const QScreen* obrazovka = QGuiApplication::primaryScreen()) {
    const QRect r = obrazovka->availableGeometry();
    const QSize nejmene = okno_->minimumSize();
    const TObdelnik g = UmistiNaObrazovku(n, TObdelnik{r.x(), r.y(), r.width(), r.height()}, nejmene.width(),
                                          nejmene.height());
    okno_->setGeometry(g.Zleva, g.Shora, g.Sirka, g.Vyska);
    umisteno_ = QPoint(g.Zleva, g.Shora);
    hlidatRamecek_ = true;
  }
  if (n.Maximalizovano) okno_->setWindowState(okno_->windowState() | Qt::WindowMaximized);

  ulozenyPanel_ = n.SirkaPanelu;
  ulozeneInformace_ = n.SirkaInformaci;
  chtenyPanel_ = SirkaNaPixely(n.SirkaPanelu, pomerDPI);
  chteneInformace_ = SirkaNaPixely(n.SirkaInformaci, pomerDPI);
  drzet_ = true;
  zapamatovano_.reset();
  // Until it is shown the splitter has no width of its own: the window's stands in for it.
  Rozloz(okno_->width());
}

void TGeometrieOkna::Rozloz(int sirka) {
  int prostor = sirka;
  for (int i = 1; i < rozdeleni_->count(); ++i)
    if (!rozdeleni_->handle(i)->isHidden()) prostor -= rozdeleni_->handleWidth();
  const int minPanel = rozdeleni_->widget(0)->minimumWidth();
  const int minInformaci = rozdeleni_->widget(2)->minimumWidth();
  const int levy =
      std::clamp(chtenyPanel_, minPanel, std::max(minPanel, prostor - minInformaci - kPodilPohledu));
  const int informace =
      std::clamp(chteneInformace_, minInformaci, std::max(minInformaci, prostor - levy - kPodilPohledu));
  rozdeleni_->setSizes({levy, std::max(1, prostor - levy - informace), informace});
  rozlozeno_ = rozdeleni_->sizes();
}

void TGeometrieOkna::RamecekNaObrazovku() {
  QWindow* w = okno_->windowHandle();
  const QScreen* obrazovka = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!obrazovka) return;
  const QRect plocha = obrazovka->availableGeometry();
  const QRect ramecek = w->frameGeometry();
  // Where the frame is larger than the area, its top left edge stays on it.
  auto dovnitr = [](int kde, int delka, int od, int prostor) {
    return std::clamp(kde, od, std::max(od, od + prostor - delka));
  };
  const QPoint kam(dovnitr(ramecek.x(), ramecek.width(), plocha.x(), plocha.width()),
                   dovnitr(ramecek.y(), ramecek.height(), plocha.y(), plocha.height()));
  // The window is placed by its own top left (the frame's offset stays).
  if (kam != ramecek.topLeft()) w->setPosition(w->position() + kam - ramecek.topLeft());
}

bool TGeometrieOkna::eventFilter(QObject* cil, QEvent* udalost) {
  // The splitter has its new size already; its own handler, which runs next, keeps the sizes.
  if (cil == rozdeleni_ && udalost->type() == QEvent::Resize && drzet_) {
    const auto* r = static_cast<const QResizeEvent*>(udalost);
    if (r->size().width() != r->oldSize().width()) Rozloz(r->size().width());
  }
  // The window's native window exists from its first show: its exposures and moves tell when
  // the window manager has framed it.
  if (cil == okno_ && udalost->type() == QEvent::Show && okno_->windowHandle())
    okno_->windowHandle()->installEventFilter(this);
  if (hlidatRamecek_ && cil == okno_->windowHandle() &&
      (udalost->type() == QEvent::Expose || udalost->type() == QEvent::Move) &&
      okno_->windowHandle()->isExposed() &&
      !(okno_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
    hlidatRamecek_ = false;
    // Only the place given here is corrected: a window placed otherwise meanwhile stays.
    if (okno_->geometry().topLeft() == umisteno_) RamecekNaObrazovku();
  }
  return QObject::eventFilter(cil, udalost);
}

TGeometrieOkna::TStav TGeometrieOkna::Stav() const {
  TStav s;
  s.Maximalizovano = okno_->isMaximized();
  s.Geometrie = s.Maximalizovano ? okno_->normalGeometry() : okno_->geometry();
  s.Sirky = rozdeleni_->sizes();
  for (int i = 0; i < 3; ++i)
    s.Drzeno[static_cast<size_t>(i)] =
        drzet_ && i < s.Sirky.size() && i < rozlozeno_.size() && s.Sirky[i] == rozlozeno_[i];
  return s;
}

void TGeometrieOkna::Zapamatuj() { zapamatovano_ = Stav(); }

void TGeometrieOkna::Seber(TNastaveni& n, double pomerDPI) const {
  const TStav s = zapamatovano_ ? *zapamatovano_ : Stav();
  n.Maximalizovano = s.Maximalizovano;
  n.Shora = s.Geometrie.y();
  n.Zleva = s.Geometrie.x();
  n.Sirka = s.Geometrie.width();
  n.Vyska = s.Geometrie.height();
  n.SirkaPanelu =
      s.Drzeno[0] ? ulozenyPanel_ : SirkaZPixelu(s.Sirky.value(0, rozdeleni_->widget(0)->width()), pomerDPI);
  // A hidden pane has no width of its own in the layout: its stored width stays.
  const bool informace = !rozdeleni_->widget(2)->isHidden() && s.Sirky.value(2, 0) > 0;
  n.SirkaInformaci = informace && !s.Drzeno[2] ? SirkaZPixelu(s.Sirky[2], pomerDPI) : ulozeneInformace_;
}

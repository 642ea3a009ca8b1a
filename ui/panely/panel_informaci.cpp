#include "ui/panely/panel_informaci.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/panely/prvky.h"

TPanelInformaci::TPanelInformaci(TProhlizec& prohlizec, IGeometriePohledu& pohled, QWidget* rodic)
    : QWidget(rodic), p_(prohlizec) {
  setObjectName("pnl_Informace");
  setMinimumWidth(330);
  auto* info = new QVBoxLayout(this);
  info->setContentsMargins(0, 0, 0, 0);
  info->setSpacing(2);
  pbNavigace = new TNavigace(prohlizec, pohled, this);
  pbNavigace->setFixedHeight(200);
  pbNavigace->hide();
  info->addWidget(pbNavigace);

  pnl_median = new TPanelMedianu(prohlizec, this);
  info->addWidget(pnl_median);

  vlParametry = new TTabulkaParametru(prohlizec, this);
  vlParametry->NastavTitulky(QString::fromUtf8("Vlastnost"), QString::fromUtf8("Hodnota"));
  // The table takes what the navigation view, the median panel and the side pane leave, down
  // to nothing, so that the side pane is always whole in the window.
  vlParametry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  info->addWidget(vlParametry, 1);

  pnl_Sachovnice = Prvek<QWidget>(this, "pnl_Sachovnice");
  auto* sach = new QHBoxLayout(pnl_Sachovnice);
  sach->setContentsMargins(2, 0, 2, 0);
  sach->setSpacing(4);
  sach->setAlignment(Qt::AlignVCenter);
  tl_VlastniRazeni = Prvek<QPushButton>(pnl_Sachovnice, "tl_VlastniRazeni");
  tl_VlastniRazeni->setText(QString::fromUtf8("Vlastní řazení hodnot"));
  tl_Sachovnice = Prvek<QPushButton>(pnl_Sachovnice, "tl_Sachovnice");
  tl_Sachovnice->setText(QString::fromUtf8("Zobrazit..."));
  sach->addWidget(tl_VlastniRazeni);
  sach->addStretch(1);
  sach->addWidget(tl_Sachovnice);
  info->addWidget(pnl_Sachovnice);
  pbSachovnice = new TPanelSachovnice(prohlizec, this);
  pbSachovnice->setMinimumHeight(200);
  pbSachovnice->installEventFilter(this);
  installEventFilter(this);
  info->addWidget(pbSachovnice);
  hide();

  connect(tl_VlastniRazeni, &QPushButton::clicked, this, &TPanelInformaci::VlastniRazeni);
  connect(vlParametry, &TTabulkaParametru::Dvojklik, this, &TPanelInformaci::EditorHlavicky);
  connect(tl_Sachovnice, &QPushButton::clicked, this, [this] { pbSachovnice->tl_SachovniceClick(tl_Sachovnice); });
  connect(&prohlizec, &TProhlizec::InformaceZmeneny, this, [this](bool zobrazeny) {
    // The splitter hides its handle with the pane and shows it between view and pane.
    setVisible(zobrazeny);
    if (auto* s = qobject_cast<QSplitter*>(parentWidget())) s->refresh();
    emit Prepnuto();
  });
  connect(&prohlizec, &TProhlizec::PrehravaniSerSpusteno, this,
          [this](bool bezi) { tl_VlastniRazeni->setEnabled(!bezi); });
}

bool TPanelInformaci::eventFilter(QObject* cil, QEvent* udalost) {
  // The side pane is sized when the pane is (before its layout places it), and when it is shown
  // again in the pane.
  if ((cil == this && udalost->type() == QEvent::Resize) ||
      (cil == pbSachovnice && udalost->type() == QEvent::ShowToParent))
    pnl_InformaceResize();
  return QWidget::eventFilter(cil, udalost);
}

void TPanelInformaci::pnl_InformaceResize() {
  if (Sdileny().Koncime || pbSachovnice->isHidden()) return;
  // The pane's resize event arrives before its layout has placed the side pane, which spans the
  // pane's width.
  const QMargins okraje = layout()->contentsMargins();
  const int sirka = width() - okraje.left() - okraje.right();
  int vyska = sirka;
  pbSachovnice->setFixedHeight(vyska);
  vyska = std::min(vyska, window()->height() / 2);
  // No wider than the image at the loupe's magnification (twice; four times the half-size
  // superpixel picture).
  int informace = width();
  int novaSirka = sirka;
  const TVystupyVykresleni& v = p_.Vystupy();
  const TBitmapa32& vystup = v.VystupniBitmapa;
  if (vystup.Sirka > 0 && vystup.Vyska > 0) {
    const int mez = p_.Volby().Superpixel ? 4 * v.BitmapaSuperpixelu.Sirka : 2 * vystup.Sirka;
    if (sirka > mez) {
      informace += mez - sirka;
      novaSirka = mez;
    }
  }
  if (novaSirka % 2 != 0) ++informace;
  if (vyska % 2 != 0) ++vyska;
  pbSachovnice->setFixedHeight(vyska);
  auto* rozdeleni = qobject_cast<QSplitter*>(parentWidget());
  if (rozdeleni && informace != width()) {
    QList<int> sirky = rozdeleni->sizes();
    if (sirky.size() == 3) {
      sirky[1] += sirky[2] - informace;
      sirky[2] = informace;
      rozdeleni->setSizes(sirky);
    }
  }
}

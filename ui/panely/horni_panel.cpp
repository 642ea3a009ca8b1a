/*
 * Builds the top strip of buttons and the three overlay panels stacked in one grid cell, then ties
 * them to the viewer both ways: clicks and radio toggles call TProhlizec's commands, and the
 * viewer's signals rename, enable and show the controls. The turn and settings buttons open menus
 * handed over later through NastavNabidky. ZobrazPrekryvy is the one place that decides which
 * overlay is visible, from the grid flag in the shared state and the slideshow option.
 */
#include "ui/panely/horni_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include "common/jazyk.h"
#include "ui/panely/nabidky_tlacitek.h"
#include "ui/panely/prvky.h"

namespace {

template <class W>
W* SPopiskem(QWidget* rodic, const char* jmeno, const char* popisek) {
  auto* w = Prvek<W>(rodic, jmeno);
  w->setText(QString::fromUtf8(popisek));
  return w;
}

// A flat button whose glyph start-up puts on.
QToolButton* TlacitkoProGlyf(QWidget* rodic, const char* jmeno) {
  auto* t = Prvek<QToolButton>(rodic, jmeno);
  t->setIconSize(QSize(24, 24));
  // Auto-raise draws the button flat until the pointer is over it.
  t->setAutoRaise(true);
  return t;
}

QHBoxLayout* Radek(QWidget* w, int mezera = 4) {
  auto* l = new QHBoxLayout(w);
  // Margins at the sides only, and rows are centred vertically within the panel's fixed height.
  l->setContentsMargins(2, 0, 2, 0);
  l->setSpacing(mezera);
  l->setAlignment(Qt::AlignVCenter);
  return l;
}

}  // namespace

THorniPanel::THorniPanel(TProhlizec& prohlizec, QWidget* priblizeni,
                         TPanelPrehravani* prehravani, QWidget* rodic)
    : QWidget(rodic), pnl_ovl_prehravani(prehravani), p_(prohlizec) {
  setObjectName("pnl_horni");
  setFixedHeight(42);
  auto* horni = Radek(this, 4);
  tl_Nahledy = SPopiskem<QPushButton>(this, "tl_Nahledy", "Náhledy");
  tl_rotace_obrazu = TlacitkoProGlyf(this, "tl_rotace_obrazu");
  tl_Informace = SPopiskem<QPushButton>(this, "tl_Informace", "Zobrazit informace z FITu (f)");

  // The three overlay panels share one place; at most one of them is shown.
  auto* prekryvy = new QWidget(this);
  // All three overlays go into cell 0,0, so they overlap and only their visibility picks which one
  // is seen; at the start the camera-file panel is the visible one.
  auto* pk = new QGridLayout(prekryvy);
  pk->setContentsMargins(0, 0, 0, 0);
  pnl_ovl_raw = Prvek<QWidget>(prekryvy, "pnl_ovl_raw");
  auto* raw = Radek(pnl_ovl_raw);
  rbSurove = SPopiskem<QRadioButton>(pnl_ovl_raw, "rbSurove", "Surová data");
  rbNahled = SPopiskem<QRadioButton>(pnl_ovl_raw, "rbNahled", "Náhled");
  rbNahled->setChecked(true);
  raw->addWidget(rbSurove);
  raw->addWidget(rbNahled);

  pnl_ovl_nah = Prvek<QWidget>(prekryvy, "pnl_ovl_nah");
  auto* nah = Radek(pnl_ovl_nah);
  rb_Nahledy_spolecne = SPopiskem<QRadioButton>(pnl_ovl_nah, "rb_Nahledy_spolecne", "Nastavený histogram");
  rb_Nahledy_individualne =
      SPopiskem<QRadioButton>(pnl_ovl_nah, "rb_Nahledy_individualne", "Individuální histogram");
  rb_Nahledy_spolecne->setChecked(true);
  nah->addWidget(rb_Nahledy_spolecne);
  nah->addWidget(rb_Nahledy_individualne);
  pnl_ovl_nah->hide();

  // The slideshow panel comes in from outside and is moved into the overlay holder here.
  prehravani->setParent(prekryvy);
  prehravani->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{pnl_ovl_raw, pnl_ovl_nah, prehravani})
    pk->addWidget(w, 0, 0, Qt::AlignLeft);

  tl_Nastaveni = TlacitkoProGlyf(this, "tl_Nastaveni");
  tl_Nastaveni->setFixedSize(32, 32);
  for (QWidget* w :
       std::initializer_list<QWidget*>{tl_Nahledy, priblizeni, tl_rotace_obrazu, tl_Informace, prekryvy})
    horni->addWidget(w);
  // The stretch pushes the settings button to the right edge.
  horni->addStretch(1);
  horni->addWidget(tl_Nastaveni);
  Propoj();
}

void THorniPanel::NastavNabidky(QMenu* rotace, QMenu* nastaveni) {
  rotace_ = rotace;
  nastaveni_ = nastaveni;
}

void THorniPanel::Propoj() {
  TProhlizec& p = p_;
  connect(tl_Nahledy, &QAbstractButton::clicked, this, [this] { p_.PrepniNahledy(); });
  connect(tl_Informace, &QAbstractButton::clicked, this, [this] { p_.PrepniInformace(); });
  connect(tl_rotace_obrazu, &QAbstractButton::clicked, this, [this] {
    // Until NastavNabidky has handed over the menus, these clicks do nothing.
    if (rotace_) TNabidkyTlacitek::Otevri(tl_rotace_obrazu, rotace_);
  });
  connect(tl_Nastaveni, &QAbstractButton::clicked, this, [this] {
    if (nastaveni_) TNabidkyTlacitek::Otevri(tl_Nastaveni, nastaveni_);
  });
  // The camera-file mode and the grid's stretch: the radio that became checked chooses.
  connect(rbNahled, &QRadioButton::toggled, this, [this](bool zapnuto) { p_.NastavNahledKamery(zapnuto); });
  connect(rb_Nahledy_individualne, &QRadioButton::toggled, this,
          [this](bool zapnuto) { p_.NastavNahledyIndividualne(zapnuto); });

  connect(&p, &TProhlizec::NahledyPrepnuty, this, [this](bool mrizka) {
    // The caption comes from the translation table according to whether the grid is now shown, and
    // the overlays follow the new mode.
    tl_Nahledy->setText(QString::fromUtf8(Preklad(mrizka ? 59 : 54)));
    ZobrazPrekryvy();
  });
  connect(&p, &TProhlizec::RezimPrehravaniZmenen, this, &THorniPanel::ZobrazPrekryvy);
  // The SER player's bar stands in for the slideshow and the camera controls.
  connect(&p, &TProhlizec::SerPrehravacZobrazen, this, [this](bool zobrazen) {
    pnl_ovl_prehravani->setEnabled(!zobrazen);
    pnl_ovl_raw->setEnabled(!zobrazen);
  });
  connect(&p, &TProhlizec::PrehravaniSerSpusteno, this, [this](bool bezi) { tl_Nahledy->setEnabled(!bezi); });
  connect(&p, &TProhlizec::VolbyZmeneny, this, [this] {
    const TVolbyZobrazeni& v = p_.Volby();
    QRadioButton* raw = v.NahledKamery ? rbNahled : rbSurove;
    QRadioButton* nah = v.NahledyIndividualne ? rb_Nahledy_individualne : rb_Nahledy_spolecne;
    // All four radios are blocked, because checking one unchecks its partner and both would report
    // a toggle that calls back into the viewer with the state it already has.
    const QSignalBlocker a(rbSurove), b(rbNahled), c(rb_Nahledy_spolecne), d(rb_Nahledy_individualne);
    raw->setChecked(true);
    nah->setChecked(true);
  });
}

void THorniPanel::ZobrazPrekryvy() {
  // Exactly one overlay ends up visible: the stretch choice over the grid, the slideshow bar in
  // slideshow mode, else the camera-file mode.
  const bool mrizka = Sdileny().ZobrazNahledy;
  const bool prehravani = p_.Volby().RezimPrehravani;
  pnl_ovl_nah->setVisible(mrizka);
  pnl_ovl_raw->setVisible(!mrizka && !prehravani);
  pnl_ovl_prehravani->setVisible(!mrizka && prehravani);
}

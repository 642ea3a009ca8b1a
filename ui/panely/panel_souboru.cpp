/*
 * Builds the file pane: a folder row, a name/time sort pair with a direction button, and a list
 * box over the viewer's file list model and selection model. Sort changes, folder reloads, file
 * opening and selection changes go to the viewer. The viewer's slideshow and SER-play signals
 * switch the controls off and on. PouzijNastaveni and SeberNastaveni move the sort order between
 * the settings and the viewer's options.
 */
#include "ui/panely/panel_souboru.h"

#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "common/definice.h"
#include "common/nastaveni.h"
#include "ui/panely/filtr_udalosti.h"

namespace {

QHBoxLayout* Radek(QWidget* w) {
  auto* l = new QHBoxLayout(w);
  // No margins: the rows sit flush with the pane.
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(4);
  return l;
}

}  // namespace

TPanelSouboru::TPanelSouboru(TProhlizec& prohlizec, QWidget* rodic)
    : QWidget(rodic), p_(prohlizec), volby_(prohlizec.Volby()) {
  setObjectName("pnl_soubory");
  auto* svisle = new QVBoxLayout(this);
  svisle->setContentsMargins(0, 0, 0, 0);
  svisle->setSpacing(4);

  auto* slozka = new QWidget(this);
  auto* sl = Radek(slozka);
  tl_Otevri = new QPushButton(QString::fromUtf8("Otevřít adresář"), slozka);
  tl_Otevri->setObjectName("tl_Otevri");
  tl_znovu_nacti = new QToolButton(slozka);
  tl_znovu_nacti->setObjectName("tl_znovu_nacti");
  tl_znovu_nacti->setIconSize(QSize(24, 24));
  tl_znovu_nacti->setAutoRaise(true);
  tl_znovu_nacti->setToolTip(QString::fromUtf8("Znovu načíst adresář (F5)"));
  sl->addWidget(tl_Otevri, 1);
  sl->addWidget(tl_znovu_nacti);
  svisle->addWidget(slozka);

  auto* poradi = new QWidget(this);
  auto* po = Radek(poradi);
  auto* razeni = new QButtonGroup(poradi);
  rbNazev = new QRadioButton(QString::fromUtf8("Podle názvu"), poradi);
  rbNazev->setObjectName("rbNazev");
  rbCas = new QRadioButton(QString::fromUtf8("Podle času"), poradi);
  rbCas->setObjectName("rbCas");
  razeni->addButton(rbNazev);
  razeni->addButton(rbCas);
  rbNazev->setChecked(true);
  tl_Razeni = new QToolButton(poradi);
  tl_Razeni->setObjectName("tl_Razeni");
  tl_Razeni->setIconSize(QSize(24, 24));
  tl_Razeni->setAutoRaise(true);
  po->addWidget(rbNazev);
  po->addWidget(rbCas);
  po->addStretch(1);
  po->addWidget(tl_Razeni);
  svisle->addWidget(poradi);

  SeznamSouboru = new TSeznamSouboruBox(this);
  SeznamSouboru->setObjectName("SeznamSouboru");
  SeznamSouboru->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SeznamSouboru->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One row height for every line: a folder of any size is laid out without measuring each.
  SeznamSouboru->setUniformItemSizes(true);
  // The view shares the viewer's model and selection model, so the viewer reads the same selection
  // that the list box shows.
  SeznamSouboru->setModel(&p_.Seznam());
  SeznamSouboru->setSelectionModel(p_.Seznam().Vyber());
  svisle->addWidget(SeznamSouboru, 1);

  dlg_vyber_soubor = new QFileDialog(this);
  dlg_vyber_soubor->setObjectName("dlg_vyber_soubor");
  dlg_vyber_soubor->setFileMode(QFileDialog::ExistingFile);
  dlg_vyber_soubor->setOption(QFileDialog::DontUseNativeDialog, true);
  const QStringList filtr = FiltrOtevreni();
  dlg_vyber_soubor->setNameFilters(filtr);
  // Index 3 is the last entry FiltrOtevreni returns, the one covering every extension; the order
  // of its list must stay as it is.
  dlg_vyber_soubor->selectNameFilter(filtr[3]);

  connect(tl_Otevri, &QAbstractButton::clicked, this, &TPanelSouboru::tl_OtevriClick);
  connect(tl_znovu_nacti, &QAbstractButton::clicked, this, &TPanelSouboru::tl_obnovitClick);
  connect(tl_Razeni, &QAbstractButton::clicked, this, &TPanelSouboru::tl_RazeniClick);
  // Each radio passes its sort kind and the current direction; only the button turning on acts, so
  // one switch reaches the viewer once, not twice.
  for (auto [b, razeni] : {std::pair{rbNazev, TRazeni::PodleNazvu}, std::pair{rbCas, TRazeni::PodleCasu}})
    connect(b, &QAbstractButton::toggled, this, [this, r = razeni](bool zapnuto) {
      if (zapnuto) p_.ZmenitRazeni(r, volby_.Vzestupne);
    });
  connect(p_.Seznam().Vyber(), &QItemSelectionModel::selectionChanged, this, &TPanelSouboru::SeznamSouboruClick);
  // The list box never sees the letters that the window's keys use.
  SeznamSouboru->installEventFilter(new TFiltrUdalosti(SeznamSouboru, [](QObject*, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    return SeznamSouboruKeyDown(k->key(), k->modifiers());
  }));
  Propoj();
}

void TPanelSouboru::Propoj() {
  TProhlizec& p = p_;
  // Nothing here acts while the slideshow plays or the SER player plays.
  connect(&p, &TProhlizec::PrezentaceSpustena, this, [this](bool bezi) {
    for (QWidget* w : std::initializer_list<QWidget*>{tl_Otevri, SeznamSouboru}) w->setEnabled(!bezi);
  });
  connect(&p, &TProhlizec::PrehravaniSerSpusteno, this, [this](bool bezi) {
    for (QWidget* w : std::initializer_list<QWidget*>{tl_Otevri, tl_znovu_nacti, SeznamSouboru}) w->setEnabled(!bezi);
  });
}

QStringList TPanelSouboru::FiltrOtevreni() {
  auto vzory = [](int od, int po) {
    QStringList v;
    // Each entry becomes a lowercase "*.ext" pattern, and the patterns are joined by spaces.
    for (int i = od; i <= po; ++i) v << QStringLiteral("*.") + QString::fromLatin1(Pripony[i]).toLower();
    return v.join(' ');
  };
  return {QStringLiteral("FITS (%1)").arg(vzory(0, 2)),
          QStringLiteral("RAW (%1)").arg(vzory(PrvniRawPripona, PosledniRawPripona)),
          QStringLiteral("SER (%1)").arg(vzory(SerPripona, SerPripona)),
          QString::fromUtf8("Podporované (%1)").arg(vzory(0, PocetPripon - 1))};
}

void TPanelSouboru::PouzijNastaveni(const TNastaveni& n) {
  // The viewer is set first; blocking the radio then keeps setChecked from calling ZmenitRazeni a
  // second time. The other radio's toggled(false) does nothing.
  p_.NastavRazeni(n.Razeni, n.Vzestupne);
  QRadioButton* b = n.Razeni == TRazeni::PodleNazvu ? rbNazev : rbCas;
  {
    const QSignalBlocker ticho(b);
    b->setChecked(true);
  }
  NactiBitmapuRazeni(n.Vzestupne);
}

void TPanelSouboru::SeberNastaveni(TNastaveni& n) const {
  n.Razeni = volby_.Razeni;
  n.Vzestupne = volby_.Vzestupne;
}

void TPanelSouboru::tl_RazeniClick() {
  // The icon is updated first with the inverted direction, then the viewer re-sorts using its
  // current sort kind.
  const bool vzestupne = !volby_.Vzestupne;
  NactiBitmapuRazeni(vzestupne);
  p_.ZmenitRazeni(volby_.Razeni, vzestupne);
}

void TPanelSouboru::NactiBitmapuRazeni(bool vzestupne) {
  // Ascending shows the down arrow, descending the up arrow.
  tl_Razeni->setIcon(QIcon(QPixmap(vzestupne ? QStringLiteral(":/glyfy/SIPKA_DOLU.png")
                                             : QStringLiteral(":/glyfy/SIPKA_NAHORU.png"))));
}

void TPanelSouboru::tl_obnovitClick() { p_.ZnovuNactiAdresar(); }

void TPanelSouboru::tl_OtevriClick() {
  QString cesta;
  // A VyberSoubor hook, when set, replaces the dialog entirely.
  if (VyberSoubor) {
    cesta = VyberSoubor();
  } else {
    // The dialog opens in the shared current folder, whose path is converted from the local 8-bit
    // encoding.
    dlg_vyber_soubor->setDirectory(QFile::decodeName(QByteArray::fromStdString(Sdileny().SoucasnyAdresar)));
    if (dlg_vyber_soubor->exec() == QDialog::Accepted && !dlg_vyber_soubor->selectedFiles().isEmpty())
      cesta = dlg_vyber_soubor->selectedFiles().front();
  }
  // A cancelled dialog or an empty hook result opens nothing.
  if (!cesta.isEmpty()) p_.OtevriSoubory({cesta});
}

bool TPanelSouboru::SeznamSouboruKeyDown(int klavesa, Qt::KeyboardModifiers shift) {
  switch (klavesa) {
    case Qt::Key_F:
    case Qt::Key_I:
    case Qt::Key_Q:
    case Qt::Key_S:
    case Qt::Key_F2:
    case Qt::Key_F4:
      return true;
    case Qt::Key_6:
    case Qt::Key_9:
      // 6 and 9 are swallowed only with the keypad modifier; from the main row they reach the list
      // box.
      return (shift & Qt::KeypadModifier) != 0;  // the numpad's, not the main row's
    default:
      return false;
  }
}

void TPanelSouboru::SeznamSouboruClick() {
  if (SeznamSouboru->VObsluze()) {
    // Once the list box's own handling has ended (the current line is read then).
    if (!klikNaplanovan_) QTimer::singleShot(0, this, [this] {
        klikNaplanovan_ = false;
        p_.SeznamSouboruClick();
      });
    klikNaplanovan_ = true;
    return;
  }
  p_.SeznamSouboruClick();
}

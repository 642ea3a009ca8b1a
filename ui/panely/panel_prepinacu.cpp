/*
 * Builds the display switches: gamma correction with its value, inversion, superpixel, the
 * matching menu items, and two exclusive radio submenus for the Bayer pattern and the redraw
 * method. User changes go to the viewer's commands, each with its new state or the chosen item's
 * index. The viewer's VolbyZmeneny comes back through ZobrazVolby, which writes the options into
 * the controls with the widgets' signals blocked, so the update starts no command. Stored settings
 * are applied through the viewer and through the menu items' triggers, and gathered from the
 * viewer's options.
 */
#include "ui/panely/panel_prepinacu.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/panely/prvky.h"

namespace {

// Radio items of a submenu: exactly one checked.
template <size_t N>
void Skupina(QMenu* menu, std::array<QAction*, N>& polozky, const char* const (&jmena)[N],
             const char* const (&texty)[N]) {
  // The group is owned by the menu and enforces that checking one item unchecks the others; the
  // menu only shows the items.
  auto* g = new QActionGroup(menu);
  g->setExclusive(true);
  for (size_t i = 0; i < N; ++i) {
    // Position i in the array is the value later cast to the enum, so the order of names and texts
    // must follow the enum's order.
    polozky[i] = Akce(menu, jmena[i], texty[i], true);
    g->addAction(polozky[i]);
    menu->addAction(polozky[i]);
  }
}

}  // namespace

TPanelPrepinacu::TPanelPrepinacu(TProhlizec& prohlizec, QWidget* rodic)
    : QWidget(rodic), p_(prohlizec), volby_(prohlizec.Volby()) {
  setObjectName("pnl_prepinace");
  auto* svisle = new QVBoxLayout(this);
  svisle->setContentsMargins(0, 0, 0, 0);
  svisle->setSpacing(3);
  auto* gama = new QWidget(this);
  auto* gr = new QHBoxLayout(gama);
  gr->setContentsMargins(0, 0, 0, 0);
  cbGammaKorekce = new QCheckBox(QStringLiteral("Gamma"), gama);
  cbGammaKorekce->setObjectName("cbGammaKorekce");
  fseGamma = new QDoubleSpinBox(gama);
  fseGamma->setObjectName("fseGamma");
  fseGamma->setRange(0.1, 9.9);
  fseGamma->setDecimals(1);
  fseGamma->setSingleStep(0.1);
  // Set before the connections below, so the start value sends no ZmenaGammy.
  fseGamma->setValue(2.2);
  fseGamma->setLocale(QLocale::c());  // a decimal point whatever the user's locale
  gr->addWidget(cbGammaKorekce);
  gr->addWidget(fseGamma);
  gr->addStretch(1);
  svisle->addWidget(gama);
  cbInverze = new QCheckBox(QString::fromUtf8("Inverzní zobrazení (i)"), this);
  cbInverze->setObjectName("cbInverze");
  cbSuperpixel = new QCheckBox(QString::fromUtf8("Superpixel CFA (q)"), this);
  cbSuperpixel->setObjectName("cbSuperpixel");
  svisle->addWidget(cbInverze);
  svisle->addWidget(cbSuperpixel);

  mi_Inverze = Akce(this, "mi_Inverze", "Inverzní zobrazení (i)", true);
  mi_SuperpixelCFA = Akce(this, "mi_SuperpixelCFA", "Superpixel CFA (q)", true);
  MenuItem10 = new QMenu(QStringLiteral("Bayer"), this);
  MenuItem10->setObjectName("MenuItem10");
  Skupina(MenuItem10, Vzory, {"mi_b_zadny", "mi_b_rggb", "mi_b_grbg", "mi_b_gbrg", "mi_b_bggr"},
          {"", "RGGB", "GRBG", "GBRG", "BGGR"});
  // The default items are checked before their triggered signals are connected, so no command is
  // sent at construction.
  Vzory[0]->setChecked(true);
  MenuItem11 = new QMenu(QString::fromUtf8("Metoda překreslení obrázku"), this);
  MenuItem11->setObjectName("MenuItem11");
  Skupina(MenuItem11, Metody, {"MenuItem13", "MenuItem14", "MenuItem15"},
          {"Nativní systémové", "Vynechej pixely", "Průměruj pixely"});
  Metody[2]->setChecked(true);

  // Check boxes by their change, menu items by their click, each with its new state.
  auto Prepinac = [this](auto* zdroj, auto signal, TPrepinac prepinac) {
    // The switch is captured by value; a check box's toggled signal also fires when code sets it,
    // which is why ZobrazVolby blocks them.
    connect(zdroj, signal, this, [this, prepinac](bool zapnuto) { p_.ZmenaPrepinace(prepinac, zapnuto); });
  };
  Prepinac(cbGammaKorekce, &QCheckBox::toggled, TPrepinac::GammaKorekce);
  connect(fseGamma, &QDoubleSpinBox::valueChanged, this, [this](double gamma) { p_.ZmenaGammy(gamma); });
  Prepinac(cbInverze, &QCheckBox::toggled, TPrepinac::Inverze);
  Prepinac(mi_Inverze, &QAction::triggered, TPrepinac::InverzeMenu);
  Prepinac(cbSuperpixel, &QCheckBox::toggled, TPrepinac::Superpixel);
  Prepinac(mi_SuperpixelCFA, &QAction::triggered, TPrepinac::SuperpixelMenu);
  // The radio items: a click chooses the item's value, by its index.
  for (size_t i = 0; i < Vzory.size(); ++i)
    connect(Vzory[i], &QAction::triggered, this, [this, i] { p_.ZmenaVzoruBayer(static_cast<TVzorBayer>(i)); });
  // As with Vzory, an index is cast straight to the enum, so the items' order must match
  // TMetodaPrekresleni.
  for (size_t i = 0; i < Metody.size(); ++i)
    connect(Metody[i], &QAction::triggered, this,
            [this, i] { p_.ZmenaMetodyPrekresleni(static_cast<TMetodaPrekresleni>(i)); });

  TProhlizec& p = p_;
  connect(&p, &TProhlizec::VolbyZmeneny, this, &TPanelPrepinacu::ZobrazVolby);
  // After each load the Bayer submenu is enabled only for a non-colour image.
  connect(&p, &TProhlizec::NacitaniSkoncilo, this, [this](TBitovaHloubka, bool barevny) { PovolBayer(!barevny); });
  connect(&p, &TProhlizec::PrezentaceSpustena, this, [this](bool bezi) {
    for (QWidget* w : std::initializer_list<QWidget*>{cbGammaKorekce, fseGamma}) w->setEnabled(!bezi);
  });
}

void TPanelPrepinacu::ZobrazVolby() {
  // The menu items are not blocked: setChecked makes them emit toggled, not triggered, and only
  // triggered is connected.
  const QSignalBlocker a(cbGammaKorekce), b(fseGamma), c(cbInverze), d(cbSuperpixel);
  cbGammaKorekce->setChecked(volby_.GammaKorekce);
  fseGamma->setValue(volby_.Gamma);
  cbInverze->setChecked(volby_.Inverze);
  cbSuperpixel->setChecked(volby_.Superpixel);
  mi_Inverze->setChecked(volby_.Inverze);
  mi_SuperpixelCFA->setChecked(volby_.Superpixel);
  // An option value beyond the items leaves the previously checked item as it was.
  if (const auto i = static_cast<size_t>(volby_.Bayer); i < Vzory.size()) Vzory[i]->setChecked(true);
  if (const auto i = static_cast<size_t>(volby_.MetodaPrekresleni); i < Metody.size()) Metody[i]->setChecked(true);
}

void TPanelPrepinacu::PouzijNastaveni(const TNastaveni& n) {
  // Only gamma, gamma correction and inversion are passed to the viewer here; the redraw method
  // and Bayer pattern follow below.
  p_.PouzijUlozenePrepinace(n.Gamma, n.GammaKorekce, n.Inverzne);
  ZobrazVolby();
  // The stored redraw method and Bayer pattern are chosen as a click chooses them.
  const auto metoda = static_cast<size_t>(n.MetodaPrekresleni);
  // trigger() emits triggered, so the stored value runs the same command as a click and the group
  // checks the item; an out-of-range value keeps the default.
  if (metoda < Metody.size()) Metody[metoda]->trigger();
  const auto vzor = static_cast<size_t>(n.Bayer);
  if (vzor < Vzory.size()) Vzory[vzor]->trigger();
}

void TPanelPrepinacu::SeberNastaveni(TNastaveni& n) const {
  // The values are read from the viewer's options, not from the controls.
  n.GammaKorekce = volby_.GammaKorekce;
  n.Gamma = volby_.Gamma;
  n.Inverzne = volby_.Inverze;
  n.MetodaPrekresleni = volby_.MetodaPrekresleni;
  n.Bayer = volby_.Bayer;
}

/*
 * Builds the display switches and their menu twins, and routes every change through
 * ZmenaPrepinace. That method first copies inversion and superpixel from the check boxes into
 * TVolbyZobrazeni and takes a TStavZobrazeni snapshot from the shared state and the host. It then
 * carries out, in order, the steps KrokyPrepinace chooses for that switch and that snapshot.
 * Gamma, check marks and twin syncing are handled here; every other step goes to
 * IHostitelPrepinacu::ProvedKrok. The radio items of the Bayer and redraw submenus write their
 * index into the options on every check, so the options follow the mark however it was set.
 * PouzijNastaveni and SeberNastaveni load and store the settings.
 */
#include "ui/panel_prepinacu.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/prvky.h"

namespace {

// Radio items of a submenu: exactly one checked.
template <size_t N>
void Skupina(QMenu* menu, std::array<QAction*, N>& polozky, const char* const (&jmena)[N],
             const char* const (&texty)[N]) {
  auto* g = new QActionGroup(menu);
  g->setExclusive(true);
  // The order of `jmena` fixes each item's index, and Radia later casts that index to the option's
  // enum value, so index 0 of Vzory is option value 0.
  for (size_t i = 0; i < N; ++i) {
    polozky[i] = Akce(menu, jmena[i], texty[i], true);
    g->addAction(polozky[i]);
    menu->addAction(polozky[i]);
  }
}

}  // namespace

TPanelPrepinacu::TPanelPrepinacu(TVolbyZobrazeni& volby, IHostitelPrepinacu& hostitel, QWidget* rodic)
    : QWidget(rodic), volby_(volby), hostitel_(hostitel) {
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
  // One decimal between 0.1 and 9.9, starting at 2.2; fseGamma->value() is what the PrestavLut
  // step reads.
  fseGamma->setRange(0.1, 9.9);
  fseGamma->setDecimals(1);
  fseGamma->setSingleStep(0.1);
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

  // Menu twins of cbInverze and cbSuperpixel; the SladDvojce step keeps each pair's marks equal.
  mi_Inverze = Akce(this, "mi_Inverze", "Inverzní zobrazení (i)", true);
  mi_SuperpixelCFA = Akce(this, "mi_SuperpixelCFA", "Superpixel CFA (q)", true);
  MenuItem10 = new QMenu(QStringLiteral("Bayer"), this);
  MenuItem10->setObjectName("MenuItem10");
  Skupina(MenuItem10, Vzory, {"mi_b_zadny", "mi_b_rggb", "mi_b_grbg", "mi_b_gbrg", "mi_b_bggr"},
          {"", "RGGB", "GRBG", "GBRG", "BGGR"});
  // Checked before Radia connects the items, so this does not write volby_.Bayer.
  Vzory[0]->setChecked(true);
  MenuItem11 = new QMenu(QString::fromUtf8("Metoda překreslení obrázku"), this);
  MenuItem11->setObjectName("MenuItem11");
  Skupina(MenuItem11, Metody, {"MenuItem13", "MenuItem14", "MenuItem15"},
          {"Nativní systémové", "Vynechej pixely", "Průměruj pixely"});
  // Likewise, the averaging method is marked without touching volby_.MetodaPrekresleni.
  Metody[2]->setChecked(true);

  // Check boxes by their change, menu items by their click.
  connect(cbGammaKorekce, &QCheckBox::toggled, this, [this] { ZmenaPrepinace(TPrepinac::GammaKorekce); });
  // valueChanged also fires on setValue, so PouzijNastaveni reaches this handler too.
  connect(fseGamma, &QDoubleSpinBox::valueChanged, this, [this] { ZmenaPrepinace(TPrepinac::GammaHodnota); });
  connect(cbInverze, &QCheckBox::toggled, this, [this] { ZmenaPrepinace(TPrepinac::Inverze); });
  // A checkable action has already flipped its mark when triggered fires, so `true` keeps the
  // PrepniPolozku step from flipping it back.
  connect(mi_Inverze, &QAction::triggered, this,
          [this] { ZmenaPrepinace(TPrepinac::InverzeMenu, mi_Inverze, true); });
  connect(cbSuperpixel, &QCheckBox::toggled, this, [this] { ZmenaPrepinace(TPrepinac::Superpixel); });
  connect(mi_SuperpixelCFA, &QAction::triggered, this,
          [this] { ZmenaPrepinace(TPrepinac::SuperpixelMenu, mi_SuperpixelCFA, true); });
  // The radio items: the options follow the check mark however it is set; a click runs the
  // handler.
  auto Radia = [this](auto& polozky, auto& volba, TPrepinac prepinac) {
    using TVolba = std::remove_reference_t<decltype(volba)>;
    for (size_t i = 0; i < polozky.size(); ++i) {
      // In an exclusive group the item losing its mark gets toggled(false) and is ignored, so only
      // the newly checked item writes its index.
      connect(polozky[i], &QAction::toggled, this, [&volba, i](bool zapnuto) {
        if (zapnuto) volba = static_cast<TVolba>(i);
      });
      // Passes the clicked item itself, so a ZaskrtniPolozku step can mark it.
      connect(polozky[i], &QAction::triggered, this, [this, prepinac, a = polozky[i]] { ZmenaPrepinace(prepinac, a); });
    }
  };
  Radia(Vzory, volby_.Bayer, TPrepinac::Bayer);
  Radia(Metody, volby_.MetodaPrekresleni, TPrepinac::MetodaPrekresleni);
}

// Sets widgets and options together; the widget setters fire their own handlers whenever a value
// actually changes.
void TPanelPrepinacu::PouzijNastaveni(const TNastaveni& n) {
  TSdilenyStav& s = Sdileny();
  volby_.Gamma = n.Gamma;
  PrestavGammaLut(s, n.Gamma);
  // The spin box keeps one decimal in 0.1–9.9, so its value, and the GammaHodnota handler it fires
  // on a change, may differ from n.Gamma.
  fseGamma->setValue(n.Gamma);
  volby_.GammaKorekce = n.GammaKorekce;
  s.Aplikuj_Korekci = n.GammaKorekce;
  cbGammaKorekce->setChecked(n.GammaKorekce);
  cbInverze->setChecked(n.Inverzne);
  // QAction::setChecked emits toggled, not triggered, so the menu twin's click handler does not
  // run here.
  mi_Inverze->setChecked(n.Inverzne);
  volby_.Inverze = n.Inverzne;
  const auto metoda = static_cast<size_t>(n.MetodaPrekresleni);
  // trigger() marks the item and emits triggered, so both the option and the click handler follow;
  // an index past the end, e.g. 3 for Metody, leaves the method unchanged.
  if (metoda < Metody.size()) Metody[metoda]->trigger();
  const auto vzor = static_cast<size_t>(n.Bayer);
  if (vzor < Vzory.size()) Vzory[vzor]->trigger();
}

// Reads the options, not the widgets; superpixel is not among the stored settings.
void TPanelPrepinacu::SeberNastaveni(TNastaveni& n) const {
  n.GammaKorekce = volby_.GammaKorekce;
  n.Gamma = volby_.Gamma;
  n.Inverzne = volby_.Inverze;
  n.MetodaPrekresleni = volby_.MetodaPrekresleni;
  n.Bayer = volby_.Bayer;
}

void TPanelPrepinacu::ZmenaPrepinace(TPrepinac prepinac, QAction* polozka, bool polozkaPrepnuta) {
  TSdilenyStav& s = Sdileny();
  // The check boxes are what the options follow; the menu twins follow the boxes.
  volby_.Inverze = cbInverze->isChecked();
  volby_.Superpixel = cbSuperpixel->isChecked();
  TStavZobrazeni stav;
  stav.ObrazZobrazen = hostitel_.ObrazZobrazen();
  stav.ZobrazNahledy = s.ZobrazNahledy;
  stav.VytvarimNahledy = s.VytvarimNahledy;
  stav.GammaZapnuta = cbGammaKorekce->isChecked();
  stav.Skalovani = volby_.Skalovat;
  // Automatic interpolation counts as on only for TInterpolace::Zpozdene.
  stav.InterpolaceAutomaticky = volby_.Interpolace == TInterpolace::Zpozdene;
  stav.Lupa = hostitel_.RezimLupy();

  using K = TKrokPrepinace;
  // Steps run in the order KrokyPrepinace returns them.
  for (const K krok : KrokyPrepinace(prepinac, stav)) {
    switch (krok) {
      case K::NastavKorekci:
        volby_.GammaKorekce = cbGammaKorekce->isChecked();
        s.Aplikuj_Korekci = volby_.GammaKorekce;
        break;
      case K::PrestavLut:
        volby_.Gamma = fseGamma->value();
        PrestavGammaLut(s, volby_.Gamma);
        break;
      case K::PrepniPolozku:
        // Flips only a mark the toolkit has not flipped yet; the twin menu clicks pass
        // polozkaPrepnuta true, so nothing happens for them.
        if (polozka && !polozkaPrepnuta) polozka->setChecked(!polozka->isChecked());
        break;
      case K::ZaskrtniPolozku:
        if (polozka) polozka->setChecked(true);
        break;
      case K::SladDvojce:
        // A check box set here runs its own change handler when its state changes.
        switch (prepinac) {
          case TPrepinac::Inverze:
            // Setting the action's mark emits no triggered, so syncing from the box does not call
            // back into this method.
            mi_Inverze->setChecked(cbInverze->isChecked());
            break;
          case TPrepinac::InverzeMenu:
            cbInverze->setChecked(mi_Inverze->isChecked());
            break;
          case TPrepinac::Superpixel:
            mi_SuperpixelCFA->setChecked(cbSuperpixel->isChecked());
            break;
          case TPrepinac::SuperpixelMenu:
            cbSuperpixel->setChecked(mi_SuperpixelCFA->isChecked());
            break;
          default:
            break;
        }
        break;
      default:
        // Every step not handled above goes to the window, in the same order.
        hostitel_.ProvedKrok(krok);
        break;
    }
  }
}

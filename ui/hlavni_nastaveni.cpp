// The settings file applied to the main window's controls at start-up and gathered from them
// at shut-down. A stored value is applied the way a user's change would be (setChecked,
// setValue), so the controls' own handlers follow; the automatic limit policy is checked with
// its handler held off, so no stretch runs at start-up.
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>

#include "common/jazyk.h"
#include "ui/hlavni.h"
#include "ui/okna.h"
#include "ui/prepinace_zobrazeni.h"
#include "ui/rozsahy_posuvniku.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Writes the caption of the current interpolation mode into status panel 4. A mode above 2 leaves
// the panel's text as it was.
void Tfrm_hlavni::AktualizujTextInterpolace() {
  const uint8_t m = Sdileny().TypInterpolace;
  if (m > 2) return;
  const std::string& druh = m == 0   ? STR_INTERP_VYPNUTO
                            : m == 1 ? STR_INTERP_NAKLIKNUTI
                                     : STR_INTERP_AUTOMATIKA;
  AktualizujTextPanelu(4, Q(STR_INTERPOLACE + druh));
}

void Tfrm_hlavni::PouzijNastaveni(const TNastaveni& n) {
  TSdilenyStav& s = Sdileny();
  // The whole structure is kept so that SeberNastaveni starts from it. Any field that
  // SeberNastaveni does not gather from the controls goes back unchanged.
  nastaveni_ = n;

  KonfJazyk = n.Jazyk;
  NastavJazykHl(KonfJazyk, Okna().Jazyk);

  // Geometry of the normal window, kept on the screen; then maximised when it was.
  setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  // With no primary screen the window keeps its current geometry.
  if (const QScreen* obrazovka = QGuiApplication::primaryScreen()) {
    const QRect r = obrazovka->availableGeometry();
    const TObdelnik g = UmistiNaObrazovku(n, TObdelnik{r.x(), r.y(), r.width(), r.height()});
    setGeometry(g.Zleva, g.Shora, g.Sirka, g.Vyska);
  }
  if (n.Maximalizovano) setWindowState(windowState() | Qt::WindowMaximized);

  // Each side pane gets at least 275 or 330 pixels after the DPI conversion, and the middle pane
  // takes the rest (at least 1). For example, a window 1200 wide with side panes of 275 and 330
  // gives the middle pane 595.
  const int levy = std::max(275, SirkaNaPixely(n.SirkaPanelu, s.PomerDPI));
  const int info = std::max(330, SirkaNaPixely(n.SirkaInformaci, s.PomerDPI));
  Rozdeleni->setSizes({levy, std::max(1, width() - levy - info), info});

  s.VlastniLimit = n.VlastniLimit;
  NastavPosuvniky(*HorniHranice, *SpodniHranice,
                  StartovniLimity(n.VlastniLimit, n.Limit1Max, n.Limit1Pozice, n.Limit2Pozice));
  lbl_Horni->setText(QString::number(HorniHranice->Pozice(), 'f', 0));
  lbl_Spodni->setText(QString::number(SpodniHranice->Pozice(), 'f', 0));
  tl_Limity->setText(QString::fromStdString(PopisekLimitu(HorniHranice->Maximum())));

  // The table is built here too, because setValue raises no change when the box already holds this
  // value.
  PrestavGammaLut(s, n.Gamma);
  fseGamma->setValue(n.Gamma);
  // The flag is set directly for the same reason: setChecked raises toggled only when the check
  // state actually changes.
  s.Aplikuj_Korekci = n.GammaKorekce;
  cbGammaKorekce->setChecked(n.GammaKorekce);

  switch (n.Pamatovat) {
    case TPolitikaLimitu::Nepamatovat:
      rbNepamatovat->setChecked(true);
      break;
    case TPolitikaLimitu::Pamatovat:
      rbPamatovat->setChecked(true);
      break;
    case TPolitikaLimitu::Automaticky: {
      // The blocker lasts only to the end of this case's block, so only this setChecked is held
      // off.
      const QSignalBlocker bezStretche(rbAutomaticky);
      rbAutomaticky->setChecked(true);
      break;
    }
  }
  proMinimum->setValue(n.ProMinimum);
  proMaximum->setValue(n.ProMaximum);
  cbSkalovani->setChecked(n.Skalovat);
  // The menu item is set on its own because the box's toggled link to it fires only when the box's
  // state changes.
  mi_Skalovani->setChecked(n.Skalovat);
  cbInverze->setChecked(n.Inverzne);
  mi_Inverze->setChecked(n.Inverzne);
  pnl_Informace->setVisible(n.UkazInformace);

  (n.Razeni == TRazeni::PodleNazvu ? rbNazev : rbCas)->setChecked(true);
  RaditVzestupne = n.Vzestupne;
  // An index past the list of quality actions leaves the menu's check as it was.
  if (n.KvalitaKom < KvalityJpeg.size()) KvalityJpeg[n.KvalitaKom]->setChecked(true);
  // setChecked on an action raises no triggered, so ZmenaInterpolace does not run and the shared
  // mode is stored here instead.
  s.TypInterpolace = static_cast<uint8_t>(n.Interpolace);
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
  AktualizujTextInterpolace();
  // As with the interpolation items, checking these items raises no triggered, so no redraw-method
  // change runs at start-up.
  switch (n.MetodaPrekresleni) {
    case TMetodaPrekresleni::Systemova:
      MenuItem13->setChecked(true);
      break;
    case TMetodaPrekresleni::Preskakovani:
      MenuItem14->setChecked(true);
      break;
    case TMetodaPrekresleni::Prumerovani:
      MenuItem15->setChecked(true);
      break;
  }
  RezimZobrazeni = static_cast<int32_t>(n.Zobrazeni);
  // The checkerboard is shown for every mode except Skryto.
  pbSachovnice->setVisible(n.Zobrazeni != TRezimZobrazeni::Skryto);
  mi_ignoruj_otaceni_z_exifu->setChecked(n.ExifRotace);

  s.BarevneSchema = n.BarevneSchema;
  QAction* bayer[] = {mi_b_zadny, mi_b_rggb, mi_b_grbg, mi_b_gbrg, mi_b_bggr};
  const auto vzor = static_cast<size_t>(n.Bayer);
  // An index outside the five actions leaves the Bayer menu as it is; checking an action runs no
  // Bayer switch.
  if (vzor < std::size(bayer)) bayer[vzor]->setChecked(true);
}

// The maximised flag and the normal geometry come from the caller rather than from the window
// itself.
TNastaveni Tfrm_hlavni::SeberNastaveni(bool maximalizovano, const QRect& geometrie) const {
  const TSdilenyStav& s = Sdileny();
  TNastaveni n = nastaveni_;
  n.Maximalizovano = maximalizovano;
  n.Shora = geometrie.y();
  n.Zleva = geometrie.x();
  n.Sirka = geometrie.width();
  n.Vyska = geometrie.height();

  const QList<int> sirky = Rozdeleni->sizes();
  // If the splitter reports no first size, the main panel's current width is stored instead.
  n.SirkaPanelu = SirkaZPixelu(sirky.value(0, pnl_hlavni->width()), s.PomerDPI);
  // Slider positions are doubles, and the cast drops any fraction.
  n.Limit1Max = static_cast<int64_t>(HorniHranice->Maximum());
  n.Limit1Pozice = static_cast<int64_t>(HorniHranice->Pozice());
  n.Limit2Pozice = static_cast<int64_t>(SpodniHranice->Pozice());
  n.VlastniLimit = s.VlastniLimit;
  n.GammaKorekce = cbGammaKorekce->isChecked();
  n.Gamma = fseGamma->value();
  n.Pamatovat = rbNepamatovat->isChecked() ? TPolitikaLimitu::Nepamatovat
                : rbPamatovat->isChecked() ? TPolitikaLimitu::Pamatovat
                                           : TPolitikaLimitu::Automaticky;
  n.ProMinimum = proMinimum->value();
  n.ProMaximum = proMaximum->value();
  n.Skalovat = cbSkalovani->isChecked();
  n.Inverzne = cbInverze->isChecked();
  n.UkazInformace = !pnl_Informace->isHidden();
  // A hidden pane has no width of its own in the layout: its stored width stays.
  if (n.UkazInformace && sirky.size() > 2 && sirky[2] > 0)
    n.SirkaInformaci = SirkaZPixelu(sirky[2], s.PomerDPI);
  n.Zobrazeni = static_cast<TRezimZobrazeni>(RezimZobrazeni);
  n.Razeni = rbNazev->isChecked() ? TRazeni::PodleNazvu : TRazeni::PodleCasu;
  n.Vzestupne = RaditVzestupne;
  // This starts from the last quality index. The loop checks every action except the last, and a
  // checked one overrides the start value; if several are checked, the later one wins.
  n.KvalitaKom = PocetKvalitJpeg - 1;
  for (size_t i = 0; i + 1 < KvalityJpeg.size(); ++i)
    if (KvalityJpeg[i]->isChecked()) n.KvalitaKom = static_cast<uint8_t>(i);
  // With none of the three items checked, Vypnuto is stored.
  n.Interpolace = mi_IntKlik->isChecked()   ? TInterpolace::PoKliknuti
                  : mi_IntAuto->isChecked() ? TInterpolace::Zpozdene
                                            : TInterpolace::Vypnuto;
  n.MetodaPrekresleni = MetodaPrekresleni();
  n.Jazyk = KonfJazyk;
  n.ExifRotace = mi_ignoruj_otaceni_z_exifu->isChecked();
  n.BarevneSchema = s.BarevneSchema;
  // Zadny is stored when mi_b_zadny or no pattern item is checked.
  n.Bayer = mi_b_rggb->isChecked()   ? TVzorBayer::RGGB
            : mi_b_grbg->isChecked() ? TVzorBayer::GRBG
            : mi_b_gbrg->isChecked() ? TVzorBayer::GBRG
            : mi_b_bggr->isChecked() ? TVzorBayer::BGGR
                                     : TVzorBayer::Zadny;
  return n;
}

// Prumerovani is returned whenever neither MenuItem13 nor MenuItem14 is checked, even if
// MenuItem15 is not checked either.
TMetodaPrekresleni Tfrm_hlavni::MetodaPrekresleni() const {
  return MenuItem13->isChecked()   ? TMetodaPrekresleni::Systemova
         : MenuItem14->isChecked() ? TMetodaPrekresleni::Preskakovani
                                   : TMetodaPrekresleni::Prumerovani;
}

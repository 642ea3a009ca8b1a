// The display switches: gamma, inversion, superpixel view, fit into the window, Bayer
// pattern and redraw method. Each change carries out the steps KrokyPrepinace gives.
#include "render/definice_vlaken.h"
#include "ui/hlavni.h"

void Tfrm_hlavni::ZmenaPrepinace(TPrepinac prepinac, QAction* polozka, bool polozkaPrepnuta) {
  TSdilenyStav& s = Sdileny();
  TStavZobrazeni stav;
  stav.ObrazZobrazen = VystupniBitmapa.Sirka != 0 && VystupniBitmapa.Vyska != 0;
  stav.ZobrazNahledy = s.ZobrazNahledy;
  stav.VytvarimNahledy = s.VytvarimNahledy;
  stav.GammaZapnuta = cbGammaKorekce->isChecked();
  stav.Skalovani = cbSkalovani->isChecked();
  stav.InterpolaceAutomaticky = mi_IntAuto->isChecked();
  stav.Lupa = RezimZobrazeni == 2;

  using K = TKrokPrepinace;
  for (const K krok : KrokyPrepinace(prepinac, stav)) {
    switch (krok) {
      case K::ZastavNahledy:
      case K::VytvorNahledy:
      case K::ZneplatniPanelNahledu:
      case K::PrepocitejLupu:
        // The thumbnail grid and the loupe carry these out once they exist; until then no
        // run can be in progress, the grid is never shown and the loupe never chosen.
        break;
      case K::NastavKorekci:
        s.Aplikuj_Korekci = cbGammaKorekce->isChecked();
        break;
      case K::PrestavLut:
        PrestavGammaLut(s, fseGamma->value());
        break;
      case K::PrepniPolozku:
        if (polozka && !polozkaPrepnuta) polozka->setChecked(!polozka->isChecked());
        break;
      case K::ZaskrtniPolozku:
        if (polozka) polozka->setChecked(true);
        break;
      case K::SladDvojce:
        // A check box set here runs its own change handler when its state changes.
        switch (prepinac) {
          case TPrepinac::Inverze:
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
          case TPrepinac::SkalovaniMenu:
            cbSkalovani->setChecked(mi_Skalovani->isChecked());
            break;
          default:
            break;
        }
        break;
      case K::ZastavCasovac:
        CasovacInterpolace->stop();
        break;
      case K::OznacVyrez:
        PrepocitatVyrez = true;
        Interpolovano = false;
        break;
      case K::Vykresli:
        VykresliObraz();
        break;
      case K::VelikostPohledu:
        // The view shows the superpixel bitmap while the switch is on (ZdrojPohledu).
        cbSkalovaniChange();
        break;
      case K::ZneplatniVystup:
        pbVystup->update();
        break;
      case K::ZnovuSpustCasovac:
        CasovacInterpolace->start();
        break;
    }
  }
}

void Tfrm_hlavni::ZmenaInterpolace(uint8_t typ) {
  Sdileny().TypInterpolace = typ;
  AktualizujTextInterpolace();
  if (typ != 2) {
    CasovacInterpolace->stop();
    return;
  }
  // Delayed: a smooth repaint is asked for at once; the next scaled rebuild carries it out.
  if (!Interpolovano) {
    InterpolovatNyni = true;
    PrepocitatVyrez = true;
    pbVystup->update();
  }
}

/*
 * Maps a display switch and the window's state to the ordered steps its handler carries out, and
 * rebuilds the gamma table. KrokyPrepinace appends steps per switch, mostly fewer when no image is
 * shown. ZnovuSpust adds the timer's restart where a switch stopped it. PrestavGammaLut stores the
 * correction first, then builds the table from it.
 */
#include "ui/rizeni/prepinace_zobrazeni.h"


namespace {
using K = TKrokPrepinace;

void ZnovuSpust(std::vector<K>& k, const TStavZobrazeni& s) {
  // The timer restarts only when fitting and automatic interpolation are both on; otherwise it
  // stays stopped after ZastavCasovac.
  if (s.Skalovani && s.InterpolaceAutomaticky) k.push_back(K::ZnovuSpustCasovac);
}
}  // namespace

std::vector<TKrokPrepinace> KrokyPrepinace(TPrepinac prepinac, const TStavZobrazeni& s) {
  std::vector<K> k;
  switch (prepinac) {
    case TPrepinac::GammaKorekce:
      // The run is stopped before the switch and the table change under it.
      if (s.VytvarimNahledy) k.push_back(K::ZastavNahledy);
      k.push_back(K::NastavKorekci);
      k.push_back(K::PrestavLut);
      if (!s.ObrazZobrazen) {
        // A run stopped here is started again even with no image shown.
        if (s.VytvarimNahledy && s.ZobrazNahledy) k.push_back(K::VytvorNahledy);
        break;
      }
      k.insert(k.end(), {K::ZastavCasovac, K::OznacVyrez});
      // With the grid shown, the thumbnails are made again instead of the single image being
      // rendered.
      k.push_back(s.ZobrazNahledy ? K::VytvorNahledy : K::Vykresli);
      ZnovuSpust(k, s);
      break;

    case TPrepinac::GammaHodnota: {
      // A run is stopped and later restarted only when correction is on. Example: correction off
      // with an image shown gives just PrestavLut.
      const bool zastavit = s.GammaZapnuta && s.VytvarimNahledy;
      if (zastavit) k.push_back(K::ZastavNahledy);
      k.push_back(K::PrestavLut);
      if (!s.GammaZapnuta || !s.ObrazZobrazen) {
        if (zastavit && s.ZobrazNahledy) k.push_back(K::VytvorNahledy);
        break;
      }
      k.push_back(s.ZobrazNahledy ? K::VytvorNahledy : K::Vykresli);
      k.insert(k.end(), {K::OznacVyrez, K::ZneplatniVystup});
      break;
    }

    case TPrepinac::Inverze:
      // The menu twin follows the check box even with no image: the render reads the item.
      if (!s.ObrazZobrazen) {
        k.push_back(K::SladDvojce);
        break;
      }
      k.insert(k.end(), {K::ZastavCasovac, K::SladDvojce, K::OznacVyrez, K::Vykresli});
      ZnovuSpust(k, s);
      break;

    case TPrepinac::InverzeMenu:
      k.insert(k.end(), {K::PrepniPolozku, K::SladDvojce});
      if (s.ObrazZobrazen) k.push_back(K::Vykresli);
      break;

    case TPrepinac::Superpixel:
      if (!s.ObrazZobrazen) {
        k.push_back(K::SladDvojce);
        break;
      }
      // The view is sized after the render, since its size follows the shown bitmap.
      k.insert(k.end(), {K::ZastavCasovac, K::Vykresli, K::VelikostPohledu, K::SladDvojce});
      ZnovuSpust(k, s);
      if (s.Lupa) k.push_back(K::PrepocitejLupu);
      k.insert(k.end(), {K::OznacVyrez, K::ZneplatniVystup});
      break;

    case TPrepinac::SuperpixelMenu:
      k.insert(k.end(), {K::PrepniPolozku, K::SladDvojce});
      break;

    case TPrepinac::Bayer:
      k.push_back(K::ZaskrtniPolozku);
      if (s.ObrazZobrazen) k.insert(k.end(), {K::Vykresli, K::ZneplatniVystup});
      break;

    case TPrepinac::MetodaPrekresleni:
      k.insert(k.end(), {K::ZaskrtniPolozku, K::OznacVyrez});
      // A redraw-method change renders nothing: it marks the cut-out and repaints the grid's panel
      // or the view.
      k.push_back(s.ZobrazNahledy ? K::ZneplatniPanelNahledu : K::ZneplatniVystup);
      break;
  }
  return k;
}

void PrestavGammaLut(TSdilenyStav& stav, double gamma) {
  // The correction is stored before the table is built, since the table is built from it.
  stav.Gamma_Korekce = GammaKorekceZHodnoty(gamma);
  VytvorGammaLut(stav.GammaLut, stav.Gamma_Korekce);
}

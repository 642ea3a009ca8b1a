// The display switches of the left panel and their menu items: gamma correction with its
// value, inversion (and its twin mi_Inverze), the superpixel view (and mi_SuperpixelCFA), the
// Bayer pattern (submenu MenuItem10) and the redraw method (submenu MenuItem11). Each change
// writes TVolbyZobrazeni and carries out the steps KrokyPrepinace gives; the steps that belong
// to the view, the render or the thumbnail grid go to the window. User-interface thread only.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QWidget>
#include <array>

#include "ui/prepinace_zobrazeni.h"
#include "ui/stav_zobrazeni.h"

// What the switches need of the window.
class IHostitelPrepinacu {
 public:
  virtual ~IHostitelPrepinacu() = default;
  virtual bool ObrazZobrazen() const = 0;  // the display bitmap has a size
  virtual bool RezimLupy() const = 0;      // the side pane shows the loupe
  // Carries out a step that is not the switches' own: the timer, the cut-out, the render, the
  // view's size, repaints, thumbnails and the loupe.
  virtual void ProvedKrok(TKrokPrepinace krok) = 0;
};

class TPanelPrepinacu : public QWidget {
  Q_OBJECT
 public:
  TPanelPrepinacu(TVolbyZobrazeni& volby, IHostitelPrepinacu& hostitel, QWidget* rodic = nullptr);

  // The settings these switches hold: gamma, gamma_korekce, inverzne, metoda_prekresleni, bayer.
  void PouzijNastaveni(const TNastaveni& n);
  void SeberNastaveni(TNastaveni& n) const;

  // The handlers: cbGammaKorekceChange, fseGammaChange, cbInverzeChange, mi_InverzeClick,
  // cbSuperpixelChange, mi_SuperpixelCFAClick, ZmenTypBayerFiltru, ZmenaMetodyPrekresleni.
  // `polozka` is the clicked radio item; `polozkaPrepnuta` says the toolkit already flipped a
  // clicked check item.
  void ZmenaPrepinace(TPrepinac prepinac, QAction* polozka = nullptr, bool polozkaPrepnuta = false);
  // The Bayer submenu: enabled for the mono kinds only.
  void PovolBayer(bool povolit) { MenuItem10->setEnabled(povolit); }

  QCheckBox* cbGammaKorekce;
  QDoubleSpinBox* fseGamma;
  QCheckBox* cbInverze;
  QCheckBox* cbSuperpixel;
  QAction* mi_Inverze;
  QAction* mi_SuperpixelCFA;
  QMenu* MenuItem10;  // Bayer
  std::array<QAction*, 5> Vzory;  // mi_b_zadny, mi_b_rggb, mi_b_grbg, mi_b_gbrg, mi_b_bggr
  QMenu* MenuItem11;  // redraw method
  std::array<QAction*, 3> Metody;  // MenuItem13 native, MenuItem14 skipping, MenuItem15 averaging

 private:
  TVolbyZobrazeni& volby_;
  IHostitelPrepinacu& hostitel_;
};

// The display switches of the left panel and their menu items: gamma correction with its
// value, inversion (and its twin mi_Inverze), the superpixel view (and mi_SuperpixelCFA), the
// Bayer pattern (submenu MenuItem10) and the redraw method (submenu MenuItem11). Each change
// hands the control's value to the viewer, which carries out the switch; the controls follow
// the options whenever the viewer changes them. User-interface thread only.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QWidget>
#include <array>

#include "ui/rizeni/prohlizec.h"

class TPanelPrepinacu : public QWidget {
  Q_OBJECT
 public:
  explicit TPanelPrepinacu(TProhlizec& prohlizec, QWidget* rodic = nullptr);

  // The settings these switches hold: gamma, gamma_korekce, inverzne, metoda_prekresleni, bayer.
  void PouzijNastaveni(const TNastaveni& n);
  void SeberNastaveni(TNastaveni& n) const;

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
  // The controls take the options, their handlers quiet.
  void ZobrazVolby();

  TProhlizec& p_;
  const TVolbyZobrazeni& volby_;
};

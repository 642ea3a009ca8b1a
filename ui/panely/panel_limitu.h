// The limits panel `pnl_ovladani`: the two limit sliders with their arrows and labels, the
// limits button with its menu (maximum, typed limit, step size), the automatic-stretch button,
// the limit policy and the two percentages of the automatic stretch. The histogram panel sits
// in its middle. A control's handler calls the viewer's command with the control's value (the
// order rule, the render, the stretch are the viewer's); the sliders follow the options'
// limits whenever the viewer sets them. The slider-range arithmetic is ui/rozsahy_posuvniku's.
// User-interface thread only.
#pragma once

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <functional>

#include "ui/panely/ValueSlider.h"
#include "ui/rizeni/prohlizec.h"

// The numbers of the two limit sliders, and setting them: each slider gets its maximum first and
// then its position (so no position is held by the old maximum). The sliders raise their
// change events; the caller keeps the handlers quiet where it must.
TStavLimitu StavPosuvniku(const ValueSlider& horni, const ValueSlider& spodni);
void NastavPosuvniky(ValueSlider& horni, ValueSlider& spodni, const TStavLimitu& stav);

class TPanelLimitu : public QWidget {
  Q_OBJECT
 public:
  // `histogram` is the histogram panel, placed below the limits button.
  TPanelLimitu(TProhlizec& prohlizec, QWidget* histogram, QWidget* rodic = nullptr);

  // The settings this panel holds, applied at start-up in the settings' order of reading
  // (a stored value runs the control's change handler as a user's change would; the automatic
  // policy is checked without stretching) and gathered at shut-down.
  void PouzijNastaveni(const TNastaveni& n);
  void SeberNastaveni(TNastaveni& n) const;

  // The change events of the two sliders: the viewer takes the sliders' limits and the change.
  void ZmenaRozsahuHistogramuHorni();
  void ZmenaRozsahuHistogramuSpodni();
  // The limits menu: 10 "Maximum", 20 "Zadat limit" (the limit dialog).
  void NastavLimitHistogramu(int tag);
  // A step item of mi_Kroky by its Tag.
  void ZmenVelikostKroku(int tag);
  // The four arrows: 1 lower + step, 2 lower - step, 3 upper - step, 4 upper + step.
  void ArrowClick(int sipka);
  // Leaving the percentage fields, and Enter in one of them (10 proMinimum, else proMaximum).
  void proZkontrolujMinimum();
  void proZkontrolujMaximum();
  void potvrdLimitEnterem(int tag);
  // The automatic stretch (tl_AutoHist, mi_Autohist); while the viewer is busy it is done
  // afterwards, for the image it was asked for.
  void mi_AutoHist1Click() { p_.Roztahni(); }

  // After a load: the step items shown for the class, the step held to it.
  void KrokyProTridu(TBitovaHloubka trida);
  // The two labels from the slider positions.
  void PopisLimitu();
  // Enables or disables the sliders and the limits button (a folder with or without files).
  void PovolLimity(bool povolit);

  // The limit dialog for a class, opened at a screen point: the typed limit, 0 when cancelled.
  // The window lends its dialog; tests replace it.
  std::function<int64_t(TBitovaHloubka, QPoint)> ZadejLimit;

  QToolButton* Arrow1;
  QToolButton* Arrow2;
  QToolButton* Arrow3;
  QToolButton* Arrow4;
  ValueSlider* HorniHranice;
  ValueSlider* SpodniHranice;
  QLabel* lbl_Horni;
  QLabel* lbl_Spodni;
  QPushButton* tl_Limity;
  QPushButton* tl_AutoHist;
  QRadioButton* rbNepamatovat;
  QRadioButton* rbPamatovat;
  QRadioButton* rbAutomaticky;
  QDoubleSpinBox* proMinimum;
  QDoubleSpinBox* proMaximum;
  QMenu* kont_limit;
  QAction* mi_Maximum;
  QAction* mi_ZadejLimit;
  QMenu* mi_Kroky;
  std::array<QAction*, 10> KrokyMenu;  // mi_Krok1 ... mi_Krok1000000, Tag 0 ... 90
  QAction* mi_Autohist;                // for the view's pop-up menu

 private:
  // The sliders as they stand.
  TStavLimitu Posuvniky() const { return StavPosuvniku(*HorniHranice, *SpodniHranice); }
  // The sliders, labels and caption take the options' limits, the handlers quiet.
  void ZobrazLimity();
  // The radios take the options' policy, quietly.
  void ZobrazPolitiku();
  void Propoj();
  void ObarviSipku(QToolButton* sipka, bool zvyraznena);
  void PopisTlacitkaLimitu();
  void PopisLimitu(QLabel* popisek, const ValueSlider& posuvnik);
  static void VelikostPopisku(QLabel* popisek);

  TProhlizec& p_;
  const TVolbyZobrazeni& volby_;
};

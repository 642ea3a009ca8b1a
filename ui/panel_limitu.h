// The limits panel `pnl_ovladani`: the two limit sliders with their arrows and labels, the
// limits button with its menu (maximum, typed limit, step size), the automatic-stretch button,
// the limit policy and the two percentages of the automatic stretch. The histogram panel sits
// in its middle. The panel keeps TVolbyZobrazeni's limits, policy and percentages in step with
// its controls; the slider-range arithmetic is ui/rozsahy_posuvniku's.
//
// A user's change of a limit that keeps the order announces LimitZmenen; the window renders.
// While a load or a stretch sets the sliders itself their change handlers do nothing; a
// user's change arriving then is done after that work. User-interface thread only.
#pragma once

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include "render/vykresleni.h"
#include "ui/ValueSlider.h"
#include "ui/stav_prace.h"
#include "ui/stav_zobrazeni.h"

// What the panel needs of the window.
class IHostitelLimitu {
 public:
  virtual ~IHostitelLimitu() = default;
  // The shown image: its class, whether it has been rendered, and its load number.
  virtual TBitovaHloubka TridaObrazu() const = 0;
  virtual bool ObrazVykreslen() const = 0;
  virtual uint64_t CisloObrazu() const = 0;
  // The data histograms of the shown image, after the histogram pass where it has not run;
  // null when there are none. A mono image fills only the first.
  virtual const THistogramyDat* HistogramyObrazu() = 0;
  virtual bool BarevnyObraz() const = 0;
  // Renders the shown image as part of the stretch, and repaints what shows it.
  virtual void VykresliRoztazeni() = 0;
  // The limit dialog for a class, opened at a screen point: the typed limit, 0 when cancelled.
  virtual int64_t ZadejLimit(TBitovaHloubka trida, QPoint kde) = 0;
  // The file list holds at least one entry.
  virtual bool SeznamNeprazdny() const = 0;
};

class TPanelLimitu : public QWidget {
  Q_OBJECT
 public:
  // `histogram` is the histogram panel, placed below the limits button.
  TPanelLimitu(TVolbyZobrazeni& volby, TStavPrace& prace, IHostitelLimitu& hostitel, QWidget* histogram,
               QWidget* rodic = nullptr);

  // The settings this panel holds, applied at start-up in the settings' order of reading
  // (a stored value runs the control's change handler as a user's change would; the automatic
  // policy is checked without stretching) and gathered at shut-down.
  void PouzijNastaveni(const TNastaveni& n);
  void SeberNastaveni(TNastaveni& n) const;

  // The change events of the two sliders: the order rule, the label, LimitZmenen.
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
  // The automatic stretch (tl_AutoHist, mi_Autohist, choosing rbAutomaticky); while the window
  // is busy it is done afterwards, for the image it was asked for.
  void mi_AutoHist1Click();
  // A press and a release on either slider.
  void ZacalJsem();
  void PrestalJsem();

  // For a load, while it runs: the sliders carried from the class of the kind shown before into
  // the class of the new kind (under the reset policy the full range of the new class); the
  // labels; the limits button's caption.
  void NastavPosuvnikyProNovyTyp(TReprezentaceDat predchozi, TReprezentaceDat novy);
  // "Maximum" without its render: the sliders take the class range, a typed maximum is dropped.
  void NastavMaximumTridy(TBitovaHloubka trida);
  // The automatic stretch as part of the load that asks for it, or of a request: false when
  // there was nothing to stretch (no rendered image, a render running).
  bool AutomatickyRoztahni();
  // After a load: the step items shown for the class, the step held to it.
  void KrokyProTridu(TBitovaHloubka trida);
  // The two labels from the slider positions.
  void PopisLimitu();
  // Enables or disables the sliders and the limits button (a folder with or without files).
  void PovolLimity(bool povolit);

  bool TazeniPosuvniku = false;  // a slider is being dragged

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

 signals:
  void LimitZmenen();      // a limit moved: render, mark the cut-out, re-arm the timer
  void TazeniSkonceno();   // a slider drag ended: the views repaint
  void NahledyZastarale(); // a percentage confirmed while the thumbnail grid is shown

 private:
  void ZmenaLimitu(bool horni);
  void NastavPosuvnikyTise(const TStavLimitu& stav);
  void Synchronizuj();
  void ObarviSipku(QToolButton* sipka, bool zvyraznena);
  void PopisTlacitkaLimitu();
  void PopisLimitu(QLabel* popisek, const ValueSlider& posuvnik);
  static void VelikostPopisku(QLabel* popisek);

  TVolbyZobrazeni& volby_;
  TStavPrace& prace_;
  IHostitelLimitu& hostitel_;
  bool kodem_ = false;  // the panel sets the sliders itself: their handlers stay idle
};

// The bulk-deletion window `frm_HromadneMazani`: the shown file's medians are the reference,
// the user sets the accepted range per channel (a tolerance in percent around the reference or
// explicit values), a scan judges every other listed file by its own medians, and the files
// found out of range are moved aside with their companions. Statistics are in the files'
// physical units (render/hromadne_mazani). User-interface thread only.
#pragma once

#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/UkazatelPrubehu.h"
#include "common/rozhrani.h"
#include "render/hromadne_mazani.h"
#include "ui/rizeni/mazani_souboru.h"

class Tfrm_HromadneMazani : public QDialog, public IPrubehSkenu {
  Q_OBJECT
 public:
  explicit Tfrm_HromadneMazani(QWidget* rodic = nullptr);
  ~Tfrm_HromadneMazani() override;

  // Prepares the window for the given list and shows it modally; returns PocetMimoRozsah, the
  // number of files the last scan found out of range (the caller reads the folder again when
  // it is above 0).
  uint64_t Zobraz(TPodkladyHromadnehoMazani podklady);

  // Handlers, named as the controls' events.
  void zpozdeniTimer();
  void ZmenaRAWu();
  void ZmenaRezimu();
  void VypocitejProcenta();
  void NastavHodnoty();
  void FloatSpinEditEx1Change();
  void SE_med_min_RChange() { ZmenaMeze(0, false); }
  void SE_med_min_GChange() { ZmenaMeze(1, false); }
  void SE_med_min_BChange() { ZmenaMeze(2, false); }
  void SE_med_max_RChange() { ZmenaMeze(0, true); }
  void SE_med_max_GChange() { ZmenaMeze(1, true); }
  void SE_med_max_BChange() { ZmenaMeze(2, true); }
  void tl_vychoziClick();
  void BitBtn1Click();
  void BitBtn2Click();
  void FormCloseQuery(bool& muze);

  // Median progress ($402, $401) and the scan's host.
  void MedianPripravPrubeh(int32_t pocetKanalu) override;
  void MedianAktualizujPrubeh() override;
  void ZpracujZpravy() override;
  bool Zastavit() const override { return zastavit_; }
  void PoziceSouboru(uint64_t index) override;
  void ZacatekSouboru(std::string_view jmeno) override;
  void Radek(std::string_view jmeno, const TRadekSkenu& radek) override;

  // State of the Part's names, readable by tests.
  bool Necinny() const { return necinny_; }
  uint64_t PocetMimoRozsah() const { return pocetMimoRozsah_; }
  const TMeze& Meze() const { return meze_; }
  const TVysledekMedianu& MedianReference() const { return medianReference_; }

  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QRadioButton* rb_tolerance;
  QDoubleSpinBox* FloatSpinEditEx1;
  QRadioButton* rb_hodnoty;
  QLabel* lbl_med_min;
  QLabel* lbl_med_max;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QDoubleSpinBox* SE_med_min_R;
  QDoubleSpinBox* SE_med_min_G;
  QDoubleSpinBox* SE_med_min_B;
  QDoubleSpinBox* SE_med_max_R;
  QDoubleSpinBox* SE_med_max_G;
  QDoubleSpinBox* SE_med_max_B;
  QPushButton* tl_vychozi;
  QLabel* lbl_vyp_minimum;
  QLabel* lbl_vyp_maximum;
  QLabel* lbl_vysledek;
  QWidget* Panel1;
  QWidget* Panel2;
  QListWidget* ListBox1;
  QWidget* Panel3;
  QRadioButton* rb_raw;
  QRadioButton* rb_nahled;
  QTimer* zpozdeni;
  TUkazatelPrubehu* PrubehMedianu;
  TUkazatelPrubehu* PrubehSouboru;

 public slots:
  // Esc and the close box: closes only while no scan runs (a scan is cancelled by BitBtn2).
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* udalost) override;
  bool eventFilter(QObject* objekt, QEvent* udalost) override;

 private:
  // A changed range edit: the order of minimum and maximum kept, the ranges recomputed.
  void ZmenaMeze(int kanal, bool maximum);
  // The changed bound raised to its minimum or lowered to its maximum when past it.
  void SeradMeze(int kanal, bool maximum);
  // The typing in a range edit has ended: its order is put right.
  void DopsanaMez(int kanal, bool maximum);
  QDoubleSpinBox* Edit(int kanal, bool maximum) const;
  // Sets an edit from code without its change handler.
  void NastavEdit(QDoubleSpinBox* edit, double hodnota);
  // Shows meze_ in lbl_vyp_minimum and lbl_vyp_maximum.
  void ZobrazMeze();
  // The message box with the load-failure text of a file.
  void ZpravaOChybe(const std::string& jmeno, uint8_t stav);
  // The controls that are disabled while a scan runs.
  void PovolOvladani(bool povolit);

  TPodkladyHromadnehoMazani podklady_;
  TVysledekMedianu medianReference_;
  TMeze meze_;
  std::string jmenoReference_;
  bool referenceRaw_ = false;
  bool necinny_ = true;
  bool zastavit_ = false;
  bool nastavujiHodnoty_ = false;
  bool zmenaRezimuRaw_ = false;
  uint64_t pocetMimoRozsah_ = 0;
};

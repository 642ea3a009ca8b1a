// The median panel `pnl_median` at the top of the information pane: for the shown file either
// the button that computes its statistics, or the table of per-channel minimum, maximum and
// median (one row for a mono image, R, G, B rows for a colour one) in the file's physical
// units, cached in the file's per-file record. User-interface thread only.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "common/definice.h"
#include "ui/rizeni/prohlizec.h"

class TPanelMedianu : public QWidget {
  Q_OBJECT
 public:
  explicit TPanelMedianu(TProhlizec& prohlizec, QWidget* rodic = nullptr);

  // The button: the viewer computes the statistics of the shown file once and caches them in
  // its record (nothing is stored when R is not valid: the button stays); held back while busy.
  void tl_medianClick() { p_.ZjistiMedian(); }

  // Lays the panel out for the record's cached statistics (the table when its R flag is set,
  // else the button) and shows it. Heights scale with `pomerDPI`.
  void ZobrazPanelMedianu(const TStrukturaSouboru& zaznam, double pomerDPI);
  // Writes the cached values of the known channels into their labels; the others keep theirs.
  void HodnotyMedianu(const TStrukturaSouboru& zaznam);
  // After a failed load: hidden, the minimum labels emptied.
  void Skryj();

  // One decimal for a value with a fractional part, not finite, or beyond the 64-bit integers;
  // otherwise the whole number ("1234", "1234.6", "-0.5").
  static QString TextHodnoty(double v);

  QPushButton* tl_median;
  QLabel* lbl_Min;
  QLabel* lbl_Max;
  QLabel* lbl_Median;
  QLabel* lbl_R;
  QLabel* lbl_G;
  QLabel* lbl_B;
  QLabel* lbl_miR;
  QLabel* lbl_miG;
  QLabel* lbl_miB;
  QLabel* lbl_maR;
  QLabel* lbl_maG;
  QLabel* lbl_maB;
  QLabel* lbl_meR;
  QLabel* lbl_meG;
  QLabel* lbl_meB;

 private:
  void Propoj();
  // The panel for the shown file's record, when the folder has records.
  void ZobrazZobrazeny();
  // Sizes every label to its text and puts the maximum and median columns after the widest
  // label of the column before each.
  void RozlozSloupce(double pomerDPI);

  TProhlizec& p_;
};

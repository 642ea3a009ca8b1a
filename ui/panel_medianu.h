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
#include "render/vypocet_medianu.h"

// What the panel needs of the window that holds the image.
class IHostitelMedianu {
 public:
  virtual ~IHostitelMedianu() = default;
  // While other work runs the click is held back (the latest wins) and `znovu` is run when the
  // work has ended; true when it was held back.
  virtual bool OdlozKdyzPracuje(std::function<void()> znovu) = 0;
  // Changes with every load: a click held back acts on the image it was made for or not at all.
  virtual uint64_t CisloObrazu() const = 0;
  // The record of the file that is shown (the one actually loaded); none without one.
  virtual TStrukturaSouboru* ZaznamZobrazeneho() = 0;
  // The shown image's statistics in physical units; false when there is nothing to measure.
  virtual bool ZjistiMedianZobrazeneho(TVysledekMedianu& vysledek) = 0;
  virtual double PomerDPI() const = 0;
};

class TPanelMedianu : public QWidget {
  Q_OBJECT
 public:
  explicit TPanelMedianu(QWidget* rodic = nullptr);
  // The window the button computes for (none: the button does nothing).
  void NastavHostitele(IHostitelMedianu* hostitel) { hostitel_ = hostitel; }

  // The button: computes the statistics of the shown file once, caches them in its record and
  // shows them. Nothing is stored when R is not valid (the button stays).
  void tl_medianClick();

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
  IHostitelMedianu* hostitel_ = nullptr;
};

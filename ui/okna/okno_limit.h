// The histogram-limit dialog `frm_limit`: asks for a typed maximum of the two limit sliders,
// a whole number in 1..255, 1..65535 or 1..4294967295 by the class of the shown image.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <string_view>

#include "common/definice.h"

// What OK does with an entry: close with the number, stay open (silently), or close as
// cancelled (an entry empty after removing surrounding blanks).
enum class TVysledekLimitu { Prijmout, Zustat, Zrusit };

// The check of ZkontrolujVstup: the text as typed converted to a signed 64-bit number
// (locale-free decimal, one leading "+" allowed, the whole text), valid in 1..range of the
// class. `limit` receives the number, 0 when the conversion fails.
bool ZkontrolujLimit(std::string_view text, TBitovaHloubka trida, int64_t& limit);
// The decision of tl_OKClick for a text.
TVysledekLimitu VyhodnotLimit(std::string_view text, TBitovaHloubka trida, int64_t& limit);
// "(1..255)", "(1..65535)", "(1..4294967295)".
QString TextRozsahuLimitu(TBitovaHloubka trida);

class Tfrm_limit : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_limit(QWidget* rodic = nullptr);

  // Shows the dialog modally for a class with its top-left corner at `vlevoNahore` (screen
  // coordinates: the client origin of tl_Limity). Returns the entered limit after OK, else 0.
  int64_t Zobraz(TBitovaHloubka trida, QPoint vlevoNahore);
  // Parses the entry into Limit; true when it is a valid limit for BitovaHloubka.
  bool ZkontrolujVstup();
  // The caption and Label1 ("Limit histogramu" / "Histogram limit", Label1 with ":" added);
  // the language switch sets the same two by object name.
  void NastavTexty(const QString& limitHistogramu);

  TBitovaHloubka BitovaHloubka = bh16;
  int64_t Limit = 0;

  QLabel* Label1;
  QLineEdit* ZadanyLimit;  // digits only; the entry stays between showings
  QLabel* Label2;          // the allowed range
  QPushButton* tl_OK;

 public slots:
  void tl_OKClick();
  // Escape and the close box: modal result Cancel (2).
  void reject() override { done(2); }

 protected:
  bool eventFilter(QObject* objekt, QEvent* udalost) override;
  void changeEvent(QEvent* udalost) override;
};

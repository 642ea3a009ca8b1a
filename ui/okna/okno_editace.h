// The entry form of the header editor: window `frm_editace`, one keyword and one value.
//
// At most 8 keyword and 70 value characters can be typed; pasted or preset text is taken whole,
// never cut. Confirming a card that would not be a valid FITS card (see formats/karty_fits.h),
// a keyword or value that is too long among them, shows why and keeps the form open; a blank
// keyword or value is let through (the editor ignores it). User-interface thread.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/rozhrani.h"

class Tfrm_editace : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_editace(QWidget* rodic = nullptr);

  IMessageBox* OknoZpravy = nullptr;  // why a card is refused (none: refused silently)

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* e_vlastnost;
  QLineEdit* e_hodnota;
  QPushButton* tl_potvrzeni;
  QPushButton* tl_zrusit;

 public slots:
  void tl_potvrzeniClick();
  // Escape, the close box and tl_zrusit: modal result Cancel (2).
  void reject() override { done(2); }

 protected:
  // Typed characters beyond an edit's limit are refused.
  bool eventFilter(QObject* objekt, QEvent* udalost) override;
};

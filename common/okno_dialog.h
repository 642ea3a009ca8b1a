// The one message box of the system. Zobraz returns 1 OK, 2 Cancel, 6 Yes, 7 No;
// the close box and Esc give 2.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "common/rozhrani.h"

class Tfrm_dialog : public QDialog, public IMessageBox {
  Q_OBJECT
 public:
  explicit Tfrm_dialog(QWidget* rodic = nullptr);

  int32_t Zobraz(const std::string& text, const std::string& titulek, TTlacitka tlacitka) override;
  // Captions of Yes, No and Cancel in the current language.
  void NastavPopisky(const QString& ano, const QString& ne, const QString& zrusit);

  QLabel* Image1;
  QLabel* Label1;
  QPushButton* tl_ANO;
  QPushButton* tl_NE;
  QPushButton* tl_ZRUSIT;
  QPushButton* tl_OK;

 public slots:
  void reject() override { done(2); }
};

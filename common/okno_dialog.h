// The one message box of the system. Zobraz returns 1 OK, 2 Cancel, 6 Yes, 7 No;
// the close box and Esc give 2.
//
// The box grows with its text so that every line can be read: at least 389 x 124 (the text
// area 279 x 50), wider up to half the screen's available width for long lines, which wrap at
// words, or anywhere in a word or path too long for a line; taller up to the screen's available
// height, beyond which the text scrolls. The text can be selected and copied.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "common/rozhrani.h"

class Tfrm_dialog : public QDialog, public IMessageBox {
  Q_OBJECT
 public:
  explicit Tfrm_dialog(QWidget* rodic = nullptr);

  int32_t Zobraz(const std::string& text, const std::string& titulek, TTlacitka tlacitka) override;
  // Captions of Yes, No and Cancel in the current language.
  void NastavPopisky(const QString& ano, const QString& ne, const QString& zrusit);

  QLabel* Image1;
  QTextEdit* Label1;  // the text: plain, read-only, no frame, on the window's background
  QPushButton* tl_ANO;
  QPushButton* tl_NE;
  QPushButton* tl_ZRUSIT;
  QPushButton* tl_OK;

 public slots:
  void reject() override { done(2); }

 private:
  // Sizes the box and places the text and the buttons for the text in Label1.
  void Rozmisti();
};

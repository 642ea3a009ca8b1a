// Where the header editor saves: window `frm_nastaveni_ukladani`, one instance created at start-up.
#pragma once

#include <QDialog>

class Tfrm_nastaveni_ukladani : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_nastaveni_ukladani(QWidget* rodic = nullptr);
};

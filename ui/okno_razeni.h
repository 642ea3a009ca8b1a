// The preferred order of header keys: window `frm_razeni`, one instance created at start-up.
#pragma once

#include <QDialog>

class Tfrm_razeni : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_razeni(QWidget* rodic = nullptr);
};

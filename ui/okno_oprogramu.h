// The about box: window `frm_oprogramu`, one instance created at start-up.
#pragma once

#include <QDialog>

class Tfrm_oprogramu : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_oprogramu(QWidget* rodic = nullptr);
};

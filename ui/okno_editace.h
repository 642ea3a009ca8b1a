// The header editor's entry form: window `frm_editace`, one instance created at start-up.
#pragma once

#include <QDialog>

class Tfrm_editace : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_editace(QWidget* rodic = nullptr);
};

// The histogram-limit dialog: window `frm_limit`, one instance created at start-up.
#pragma once

#include <QDialog>

class Tfrm_limit : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_limit(QWidget* rodic = nullptr);
};

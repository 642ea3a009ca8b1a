// Bulk moving of files aside by their median: window `frm_HromadneMazani`, one instance created at start-up.
#pragma once

#include <QDialog>

class Tfrm_HromadneMazani : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_HromadneMazani(QWidget* rodic = nullptr);
};

// The FITS header editor: window `frm_editor`, one instance created at start-up.
#pragma once

#include <QDialog>

class Tfrm_editor : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_editor(QWidget* rodic = nullptr);
};

// The custom colour scheme: window `frm_barevna_schemata`, one instance created at start-up.
#pragma once

#include <QDialog>

class Tfrm_barevna_schemata : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_barevna_schemata(QWidget* rodic = nullptr);
};

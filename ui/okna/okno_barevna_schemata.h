// The custom colour scheme: window `frm_barevna_schemata`, one instance created at start-up.
//
// Four colour buttons (background, buttons, input fields, font) hold the custom colours; every
// change recolours the preview's sample controls at once. Cancel puts the colours back as they
// were when the window opened. User-interface thread only.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <array>
#include <functional>

#include "ui/okna/barevna_schemata.h"

// A colour button: a swatch that opens the colour choice.
class TBarevneTlacitko : public QPushButton {
  Q_OBJECT
 public:
  explicit TBarevneTlacitko(QWidget* rodic = nullptr);
  TBarva Barva() const { return barva_; }
  // Sets the colour; emits ZmenaBarvy when it changes.
  void NastavBarvu(TBarva barva);
  // The colour choice (start colour); an invalid answer keeps the colour. Defaults to QColorDialog
  // in its normal look, over the button's window.
  std::function<QColor(const QColor&)> VyberBarvu;

 signals:
  void ZmenaBarvy();

 private:
  TBarva barva_ = 0;
};

class Tfrm_barevna_schemata : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_barevna_schemata(QWidget* rodic = nullptr);

  // Runs the dialog with the preview in the current colours; true after OK. After Cancel the
  // colours are those the dialog opened with.
  bool Zobraz();
  // The four colours of the buttons.
  TVlastniBarvy Barvy() const;
  void NastavBarvy(const TVlastniBarvy& barvy);
  // Recolours the preview's sample controls.
  void NastavNahledBarev(const QColor& pozadi, const QColor& tlacitka, const QColor& vstupy, const QColor& pismo);

  TBarevneTlacitko* ColorButton1;  // background
  TBarevneTlacitko* ColorButton2;  // buttons
  TBarevneTlacitko* ColorButton3;  // input fields
  TBarevneTlacitko* ColorButton4;  // font
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QGroupBox* GroupBox1;  // the preview
  QWidget* Panel1;
  QPushButton* Button1;
  QLabel* Label1;
  QLineEdit* Edit1;
  QCheckBox* CheckBox1;
  QRadioButton* RadioButton1;
  QScrollBar* ScrollBar1;
  QListWidget* ListBox1;
  QTableWidget* ValueListEditor1 = nullptr;
  QPushButton* Button2;  // OK
  QPushButton* Button3;  // Cancel

 public slots:
  void ZmenaBarvy();
  void reject() override { done(2); }
};

// The settings menu's "edit custom scheme": the dialog, then the custom scheme after OK, or the
// scheme in force again after Cancel.
void UpravVlastniSchema(Tfrm_barevna_schemata& okno);

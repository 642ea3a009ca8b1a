// Where the header editor saves: window `frm_nastaveni_ukladani`, over the files themselves or
// into copies with a prefix, a suffix and a target folder. The fields keep their contents
// between uses, except the folder, which every opening presets. User-interface thread only.
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "common/rozhrani.h"
#include "formats/zapis_hlavicky.h"

class Tfrm_nastaveni_ukladani : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_nastaveni_ukladani(QWidget* rodic = nullptr);

  IMessageBox* OknoZpravy = nullptr;  // the read-only folder message
  // The folder selection (start folder); an empty answer keeps the field. Defaults to VyberAdr.
  std::function<QString(const QString& zacatek)> VyberSlozku;

  // Presets the folder field and the selection's start folder, runs the dialog modally.
  // Returns 1 when confirmed, 2 otherwise.
  int Zobraz(const std::string& slozka);
  // The target as the fields say.
  TCilUkladani Cil() const;

  QRadioButton* rb_UlozDoStavajicich;
  QRadioButton* rb_VytvorKopie;
  QGroupBox* GroupBox1;
  QLineEdit* le_predpona;
  QLineEdit* le_pripona;
  QLineEdit* le_adresar;
  QPushButton* tl_vybrat;
  QFileDialog* VyberAdr;
  QPushButton* tl_ulozit;
  QPushButton* tl_zrusit;

 public slots:
  void tl_vybratClick();
  void rb_VytvorKopieChange();
  void tl_ulozitClick();
  void reject() override { done(2); }
};

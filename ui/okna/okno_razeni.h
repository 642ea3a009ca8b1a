// The preferred order of header keys: window `frm_razeni`, one instance created at start-up.
//
// Left the preferred keys (drag to exchange two of them), right the keys of the shown file's
// header table. The list lives in the caller's `PrioritaRazeni` and in the settings file; the
// window reads it from the file when it opens and writes both when the user saves. Closing
// with unsaved changes asks Yes/No/Cancel. User-interface thread only.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "common/rozhrani.h"

class Tfrm_razeni : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_razeni(QWidget* rodic = nullptr);

  // What the window works on; set before Zobraz.
  std::vector<std::string>* PrioritaRazeni = nullptr;  // the list in force
  std::string KonfSoubor;                              // the settings file
  IMessageBox* OknoZpravy = nullptr;                   // the close question (none: closes without saving)
  // The input box (caption, prompt, default text); an empty answer is a cancel.
  std::function<QString(const QString& titulek, const QString& vyzva, const QString& vychozi)> VstupniOkno;

  // Fills the lists (the available keys from `tabulka`) and runs the window modally.
  void Zobraz(const IKeyValueTable& tabulka);
  // Reads PrioritaRazeni from KonfSoubor.
  void NactiSeznamRazeni();

  bool UlozitRazeni = false;  // the save button was pressed
  bool ZmenenoRazeni = false;  // the list changed since the window opened

  QLabel* Label1;
  QLabel* Label2;
  QListWidget* lbSeznamRazeni;
  QListWidget* lbDostupne;
  QPushButton* tl_pridat;
  QPushButton* tl_vlastni;
  QPushButton* tl_odebrat;
  QPushButton* tl_nahoru;
  QPushButton* tl_dolu;
  QPushButton* tl_ulozit;
  QPushButton* tl_zavrit;

 public slots:
  void tl_pridatClick();
  void tl_vlastniClick();
  void tl_odebratClick();
  void tl_nahoruClick();
  void tl_doluClick();
  void tl_ulozitClick();
  void tl_zavritClick();
  // A drop of the current line onto line `cil` exchanges the two.
  void lbSeznamRazeniDragDrop(int cil);

 public:
  // Escape, the close box and tl_zavrit end here: the close question decides.
  void reject() override;

 protected:
  bool eventFilter(QObject* objekt, QEvent* udalost) override;

 private:
  // The close question; true when the window may close.
  bool FormCloseQuery();
  void Uloz();
  void Vymen(int a, int b);
  void Zmena();

  int tazeny_ = -1;  // the line being dragged, -1 none
  QPoint zacatekTazeni_;
};

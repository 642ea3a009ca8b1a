// The folder and its file list: the open button, the reload button, the order (by name or by
// time, ascending or descending) and the list box `SeznamSouboru`, which shows the file-list
// model. It reads folders (the open dialog, files handed to the application, the reload), sorts
// and fills the list, and loads the file the user selects.
//
// While the window is busy a selection, a folder read or a change of order is held back and
// done when the work ends (the latest of each wins); the list box may then show for a moment
// another line than the image, and once the window is idle the two agree. User-interface
// thread only.
#pragma once

#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <string>

#include "common/nastaveni.h"
#include "ui/model_seznamu.h"
#include "ui/stav_prace.h"

// What the file list needs of the window.
class IHostitelSeznamu {
 public:
  virtual ~IHostitelSeznamu() = default;
  // A folder is about to be read: a thumbnail run stops (its records go away), the caption.
  virtual void PredCtenimAdresare(const std::string& adresar) = 0;
  // The folder gave files: the limit sliders, the fit switch and the view's pop-up menu work.
  virtual void SeznamNaplnen() = 0;
  // The folder gave none: the window's empty state.
  virtual void NeniCoZobrazit() = 0;
  // The folder was read: panel 1 shows the number of files, the view takes the focus.
  virtual void PoCteniAdresare(size_t souboru) = 0;
  // Loads a file of the current folder (the list's index already says which).
  virtual void NactiSoubor(const std::string& jmeno) = 0;
  // A list click has loaded its file and copied the list's selection into the records.
  virtual void VyberPrevzat() {}
};

// The list box, which tells whether it is inside its own handling of an event (a key, the
// mouse). Work that lets messages run must not start there: the handler would take the keys that
// arrive meanwhile and then select its own line again while the current line has moved on.
class TSeznamSouboruBox : public QListWidget {
 public:
  using QListWidget::QListWidget;
  bool VObsluze() const { return obsluha_ > 0; }

 protected:
  // Keys reach the list box itself, the mouse its viewport.
  bool event(QEvent* e) override {
    const TObsluha o(obsluha_);
    return QListWidget::event(e);
  }
  bool viewportEvent(QEvent* e) override {
    const TObsluha o(obsluha_);
    return QListWidget::viewportEvent(e);
  }

 private:
  struct TObsluha {
    explicit TObsluha(int& n) : n_(n) { ++n_; }
    ~TObsluha() { --n_; }
    int& n_;
  };
  int obsluha_ = 0;
};

class TPanelSouboru : public QWidget {
  Q_OBJECT
 public:
  TPanelSouboru(TModelSeznamu& model, TStavPrace& prace, IHostitelSeznamu& hostitel, QWidget* rodic = nullptr);

  // The settings this panel holds: razeni, vzestupne.
  void PouzijNastaveni(const TNastaveni& n);
  void SeberNastaveni(TNastaveni& n) const;

  // Reads a folder (ending with '/') and selects and loads `jmeno` (or the first file).
  void NactiAdresar(const std::string& adresar, const std::string& jmeno);
  // Sorts the list, fills the list box, selects `jmeno` (or position 0) and, after a folder
  // read, loads the selected file.
  void SeradANapln(const std::string& jmeno);
  // Files handed to the application (command line, drop): the first one's folder is read and
  // the file selected; a folder handed over is selected in its own parent folder.
  void DropFiles(const QStringList& soubory);
  void SeznamSouboruClick();
  // True for the keys the list box must not see: the letters F, I, Q and S (either case), and
  // the keys whose codes are kept with them: numpad 6 and 9, F2 and F4.
  static bool SeznamSouboruKeyDown(int klavesa, Qt::KeyboardModifiers shift);
  void tl_OtevriClick();
  void tl_obnovitClick();
  void tl_RazeniClick();
  void ZmenitRazeni();
  void NactiBitmapuRazeni();
  // The open dialog's filters built from the extension table: FITS, RAW, SER, all supported.
  static QStringList FiltrOtevreni();

  // The open dialog: the chosen file's full path, or empty when cancelled. Tests replace it.
  std::function<QString()> VyberSoubor;
  bool RaditVzestupne = true;

  QPushButton* tl_Otevri;
  QToolButton* tl_znovu_nacti;
  QRadioButton* rbNazev;
  QRadioButton* rbCas;
  QToolButton* tl_Razeni;
  TSeznamSouboruBox* SeznamSouboru;
  QFileDialog* dlg_vyber_soubor;

 private:
  // The list's click once the window may load: nothing for no line, an empty list or the
  // line already shown; else the file is loaded and the selection marks kept in the records.
  void NactiVybrany();
  // The list box selects the line of the file shown.
  void VratVyber();
  // The name of the line to keep selected: the file shown, else the selected line.
  std::string ZobrazenyNeboVybrany() const;

  TModelSeznamu& model_;
  TStavPrace& prace_;
  IHostitelSeznamu& hostitel_;
  bool kliknoutPoNaplneni_ = false;
  bool klikNaplanovan_ = false;
};

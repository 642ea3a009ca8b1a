// The folder and its file list as the viewer drives them: reading a folder (the open dialog,
// files handed to the application, the reload), sorting, selecting the file to keep, and
// loading the file the list's selection points at. The model is the list; this controller is
// its one writer besides the deletions. While the viewer is busy a selection, a folder read or
// a change of order is held back and done when the work ends (the latest of each wins); once
// idle the list's current line and the image agree. User-interface thread only.
#pragma once

#include <QObject>
#include <QStringList>
#include <string>

#include "ui/rizeni/model_seznamu.h"
#include "ui/rizeni/stav_prace.h"
#include "ui/rizeni/stav_zobrazeni.h"

// What the list needs of the viewer around a folder read and a load.
class IHostitelSeznamu {
 public:
  virtual ~IHostitelSeznamu() = default;
  // A folder is about to be read: a thumbnail run stops (its records go away), the caption.
  virtual void PredCtenimAdresare(const std::string& adresar) = 0;
  // The folder gave files: the limit sliders, the fit switch and the view's pop-up menu work.
  virtual void SeznamNaplnen() = 0;
  // The folder gave none: the empty state.
  virtual void NeniCoZobrazit() = 0;
  // The folder was read: panel 1 shows the number of files, the view takes the focus.
  virtual void PoCteniAdresare(size_t souboru) = 0;
  // Loads a file of the current folder (the model's index already says which).
  virtual void NactiSoubor(const std::string& jmeno) = 0;
  // A selection has loaded its file.
  virtual void VyberPrevzat() {}
};

class TRizeniSeznamu : public QObject {
  Q_OBJECT
 public:
  TRizeniSeznamu(TModelSeznamu& model, const TVolbyZobrazeni& volby, TStavPrace& prace, IHostitelSeznamu& hostitel,
                 QObject* rodic = nullptr);

  // Reads a folder (ending with '/') and selects and loads `jmeno` (or the first file).
  void NactiAdresar(const std::string& adresar, const std::string& jmeno);
  // Files handed to the application (command line, drop): the first one's folder is read and
  // the file selected; a folder handed over is selected in its own parent folder.
  void DropFiles(const QStringList& soubory);
  // The folder read again, the selected line kept (nothing before a folder was opened).
  void ZnovuNacti();
  // The list sorted anew by the order options; the file shown stays selected and is not loaded again.
  void ZmenitRazeni();
  // The selection changed: the file at the current line is loaded (held back while busy).
  void SeznamSouboruClick();
  // The selection is being set by code that loads itself: SeznamSouboruClick does nothing.
  bool Ticho() const { return ticho_ > 0; }
  class TTicho {
   public:
    explicit TTicho(TRizeniSeznamu& r) : r_(r) { ++r_.ticho_; }
    ~TTicho() { --r_.ticho_; }
    TTicho(const TTicho&) = delete;
    TTicho& operator=(const TTicho&) = delete;

   private:
    TRizeniSeznamu& r_;
  };

 private:
  // Sorts the list, selects `jmeno` (or position 0) and, after a folder read, loads the
  // selected file.
  void SeradANapln(const std::string& jmeno);
  // Nothing for no line, an empty list or the line already shown; else the file is loaded.
  void NactiVybrany();
  // The list selects the line of the file shown.
  void VratVyber();
  // The name of the line to keep selected: the file shown, else the selected line.
  std::string ZobrazenyNeboVybrany() const;

  TModelSeznamu& model_;
  const TVolbyZobrazeni& volby_;
  TStavPrace& prace_;
  IHostitelSeznamu& hostitel_;
  int ticho_ = 0;
  bool kliknoutPoNaplneni_ = false;
};

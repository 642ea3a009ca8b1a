// Moving files aside from the main window: the single deletion of the files selected in the
// file list (PresunSoubor) and the bulk-deletion command with the folder read that follows it.
// Files go into "_smazano_" of the current folder with their companions (common/presun_souboru);
// nothing is ever erased or replaced. Moving refuses while other work runs (saying that nothing
// was moved, and moving nothing later), and holds the busy state itself while it lets messages
// run. User-interface thread only.
#pragma once

#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "common/rozhrani.h"
#include "render/hromadne_mazani.h"
#include "ui/rizeni/model_seznamu.h"
#include "ui/rizeni/rizeni_seznamu.h"
#include "ui/rizeni/stav_prace.h"

// What the bulk-deletion window (ui/okna/okno_hromadne_mazani) is given when it opens: the main
// window's folder and file list as they are.
struct TPodkladyHromadnehoMazani {
  std::string Adresar;                  // the current folder, ending with '/'
  std::vector<TSouborKeSkenu> Soubory;  // the list in list order, with the cached statistics
  uint64_t Reference = 0;               // list index of the shown file
  IMessageBox* Zpravy = nullptr;        // the message box (none: messages are not shown)
};

// What moving files needs of the viewer.
class IHostitelMazani {
 public:
  virtual ~IHostitelMazani() = default;
  virtual IMessageBox* Zpravy() = 0;
  // The thumbnail grid: a run stopped (true when one was active or waiting to start), a run
  // over every file started again, and the grid laid out again after entries went.
  virtual bool ZastavNahledy() = 0;
  virtual void VytvorNahledy() = 0;
  virtual void RozmistiNahledy() = 0;
  // The list became empty: the window's empty state.
  virtual void NeniCoZobrazit() = 0;
  // Entries left the list: the status bar shows the new number of files.
  virtual void PocetSouboruZmenenPoPresunu() = 0;
  // A move was refused because other work runs: the status bar says nothing was moved.
  virtual void PresunOdmitnut() = 0;
  // The bulk-deletion window, shown modally; the number of files it found out of range.
  virtual uint64_t ZobrazHromadneMazani(TPodkladyHromadnehoMazani podklady) = 0;
};

class TMazaniSouboru : public QObject {
  Q_OBJECT
 public:
  TMazaniSouboru(TModelSeznamu& model, TRizeniSeznamu& seznam, TStavPrace& prace, IHostitelMazani& hostitel,
                 QObject* rodic = nullptr);

  // Moves every file selected in the list aside, last line first. Refused while other work
  // runs (PresunOdmitnut). A file that cannot be moved gets one message and stays listed,
  // deselected. The moved files leave the list (their
  // records stay, with the thumbnail released), and the file that followed the first moved one
  // is loaded; an emptied list leaves the window empty. A thumbnail run is stopped first and
  // started again afterwards.
  void PresunSoubor();
  void mi_SmazatClick() { PresunSoubor(); }
  // The bulk-deletion window for the list and the file shown; when it found files out of range
  // the folder is read again, keeping the shown file selected. Refused as PresunSoubor is.
  void mi_HromadneMazaniClick();

 private:
  // Nothing may be moved now: the list is empty or the window closes (silently), or other work
  // runs or a file asked for meanwhile waits to be loaded (the host says so).
  bool Odmitnout();

  TModelSeznamu& model_;
  TRizeniSeznamu& seznam_;
  TStavPrace& prace_;
  IHostitelMazani& hostitel_;
};

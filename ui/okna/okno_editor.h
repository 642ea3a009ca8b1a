// The FITS header editor: window `frm_editor`, one instance created at start-up.
//
// It holds the cards of every FITS file of the list it is shown with (formats/zapis_hlavicky.h)
// while it is open; nothing reaches the disk before the user saves. Rows are coloured by their
// card's state with the colour scheme's globals. An edit that would not give a valid card is
// refused with a message and the cell keeps its text. While a save runs (it lets the toolkit
// process messages between files) every control of the window is disabled and closing is
// refused. User-interface thread only.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QWidget>
#include <string>
#include <vector>

#include "common/UkazatelPrubehu.h"
#include "common/rozhrani.h"
#include "formats/zapis_hlavicky.h"

class Tfrm_editace;
class Tfrm_nastaveni_ukladani;

// The grid cell whose in-place edit started last.
struct TEdituji {
  int32_t Sloupec = -1;  // -1 none
  int32_t Radek = -1;    // card index (grid row below the title row), -1 none
  QString Text;          // the cell's text when its edit started
};

class Tfrm_editor : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_editor(QWidget* rodic = nullptr);

  // Collaborators, set once by whoever creates the windows.
  Tfrm_editace* frm_editace = nullptr;
  Tfrm_nastaveni_ukladani* frm_nastaveni_ukladani = nullptr;
  IMessageBox* OknoZpravy = nullptr;

  // Lists the FITS names of `seznam` (the main window's file list of `slozka`, which ends with
  // "/"), loads their cards, makes `vybrany` current and runs the window modally; the cards
  // are released when it closes.
  void Zobraz(const std::vector<std::string>& seznam, const std::string& vybrany, const std::string& slozka);

  // Loads the cards of entry i from disk (a file that cannot be read keeps what it had).
  void NactiHlavicku(int i);
  // Fills the grid with the cards of entry i.
  void NactiBunky(int i);
  // Writes every changed file to the target the save dialog gives; true when all were written.
  bool UlozZmeny();
  // Runs the entry form and applies its result by RezimPridani.
  void ZobrazEditacniOkno();

  // Any file of the list has a changed card.
  bool NejakySouborZmenen() const;

  std::vector<TEditovanySoubor> Soubory;  // one per entry of ListBox1
  TEdituji Edituji;
  bool Zmeneno = false;
  bool EditujiBunku = false;
  int RezimPridani = 0;  // 0 current file, 1 selected files, 2 batch edit of the selected files
  bool UkladamZmeny = false;
  std::string SoucasnyAdresar;

  QWidget* pnl_horni;
  QPushButton* tl_uloz;
  QPushButton* tl_obnovit_puvodni;
  QPushButton* tl_pridat;
  QPushButton* tl_uprava;
  QPushButton* tl_zavrit;
  QWidget* pnl_ukazatel;
  TUkazatelPrubehu* Ukazatel;
  QSplitter* Splitter1;
  QListWidget* ListBox1;
  QTableWidget* vlParametryEditor;
  QMenu* menu_pridat;
  QAction* mi_pridat_aktualni;
  QAction* mi_pridat_vybrane;
  QMenu* menu_obnovit;
  QAction* mi_obnov_aktualni;
  QAction* mi_obnov_vybrane;
  QAction* mi_obnov_vse;

  // The grid's edit hooks (called by its delegate): an edit starts on a cell; an edit ends with
  // `text` (false: refused, the cell keeps its text).
  void vlParametryEditorGetEditText(int sloupec, int radek, const QString& text);
  bool vlParametryEditorValidateEntry(int sloupec, int radek, const QString& text);

 public slots:
  void ListBox1Click();
  void tl_pridatClick();
  void mi_pridat_Click(int tag);
  void tl_upravaClick();
  void tl_obnovit_puvodniClick();
  void mi_obnov_Click(int tag);
  void tl_ulozClick();
  void tl_zavritClick();
  // Escape, the close box and tl_zavrit: the close question decides.
  void reject() override;

 protected:
  bool eventFilter(QObject* objekt, QEvent* udalost) override;

 private:
  bool FormCloseQuery();
  int Aktualni() const;
  std::vector<int> Vybrane() const;
  std::string Cesta(int i) const;
};

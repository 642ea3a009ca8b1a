// The main window `Tfrm_hlavni`: it lays the panels out around the viewer, builds the menus,
// connects the panels' controls and the viewer's signals, and keeps the order of start-up and
// shut-down. It holds no state of the image, the options or the file list: those are the
// viewer's (ui/rizeni/prohlizec), which every panel reads and commands.
//
// What lives where (each its own class and file; the viewer in ui/rizeni, the panels in
// ui/panely, the key map and the header windows here in ui/okna):
//   prohlizec        TProhlizec: the viewer without widgets (records, commands, signals)
//   horni_panel      THorniPanel: the grid switch, turns, information switch, overlays, settings
//   panel_limitu     TPanelLimitu: limit sliders, limits menu, policy, automatic stretch
//   panel_histogramu TPanelHistogramu: the histogram panel
//   panel_prepinacu  TPanelPrepinacu: gamma, inversion, superpixel, Bayer, redraw method
//   panel_souboru    TPanelSouboru: folder, order and the list box over the file-list model
//   pohled           TPohled: the main view (zoom, cut-out, drag, coordinate label)
//   mrizka_nahledu   TMrizkaNahledu: the thumbnail grid
//   panel_informaci  TPanelInformaci: navigation, median panel, header table, side pane
//   panel_prehravani TPanelPrehravani: the slideshow's controls and its timer
//   panel_ser_prehravani TPanelSerPrehravani: the SER player's bars
//   stavovy_radek    TStavovyRadek: the status bar
//   mapa_klaves      TMapaKlaves: the keys and the viewer commands they run
//   hlavicky_okna    THlavickyOkna: the sort-order window and the header editor
// Everything here runs on the user-interface thread.
#pragma once

#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <array>
#include <string>

#include "common/UkazatelPrubehu.h"
#include "common/nastaveni.h"
#include "ui/okna/geometrie_okna.h"
#include "ui/okna/zadrzeni_malovani.h"
#include "ui/panely/horni_panel.h"
#include "ui/panely/mrizka_nahledu.h"
#include "ui/panely/panel_histogramu.h"
#include "ui/panely/panel_informaci.h"
#include "ui/panely/panel_limitu.h"
#include "ui/panely/panel_prehravani.h"
#include "ui/panely/panel_prepinacu.h"
#include "ui/panely/panel_ser_prehravani.h"
#include "ui/panely/panel_souboru.h"
#include "ui/panely/pohled.h"
#include "ui/panely/prubeh_nacitani.h"
#include "ui/panely/stavovy_radek.h"
#include "ui/rizeni/prohlizec.h"

class THlavickyOkna;
class TJazykQt;
class TMapaKlaves;
class Tfrm_barevna_schemata;
class Tfrm_razeni;
struct TStavJazyka;

class Tfrm_hlavni : public QMainWindow {
  Q_OBJECT
 public:
  // FormCreate: builds the panels around `prohlizec` (which outlives the window) and computes
  // PomerDPI.
  explicit Tfrm_hlavni(TProhlizec& prohlizec, QWidget* rodic = nullptr);
  ~Tfrm_hlavni() override;

  // First-start initialisation; called once after all ten windows exist.
  void PrvotniSpusteni();
  // Shut-down: while work runs the request is held back and carried out when it ends; a
  // second request while the shut-down runs returns at once. Otherwise releases everything,
  // joins the workers and writes the settings (a failed write is shown in the message box).
  void FormCloseQuery(bool& CanClose);
  bool Ukonceno() const { return ukonceno_; }
  // "v." + the digits of the build date.
  static QString TextVerze();
  // What the language switch reads of the viewer's state.
  TStavJazyka StavJazyka() const;
  // The message box that errors are shown in (the application's frm_dialog), for the window and
  // the viewer.
  void NastavOknoZpravy(IMessageBox* okno);
  // The windows this one uses, handed by the window set once it has built them (before
  // PrvotniSpusteni): the sort-order window (its settings file and keys), the colour schemes'
  // window (the custom colours) and the windows the language switch writes its texts to.
  void PripojOkna(Tfrm_razeni& razeni, Tfrm_barevna_schemata& schemata, TJazykQt& jazyk);

  TProhlizec& Prohlizec() { return p_; }
  std::string KonfSoubor;  // the settings file path

  // Panels and the window's helpers.
  THorniPanel* Horni;
  TStavovyRadek* StavovyRadek;
  TPanelHistogramu* pnl_histogram;
  TPanelLimitu* Limity;
  TPanelPrepinacu* Prepinace;
  TPanelSouboru* Soubory;
  TPohled* Pohled;
  TMrizkaNahledu* PanelNahledu;
  TPanelInformaci* Informace;
  TPanelPrehravani* pnl_ovl_prehravani;     // the slideshow (CasovacPrehravani is its timer)
  TPanelSerPrehravani* pnl_ser_prehravani;  // the SER player with its frame-rate bar pnl_ser_fps
  TMapaKlaves* Klavesy;
  THlavickyOkna* Hlavicky;
  TGeometrieOkna* Geometrie;  // the window on the screen, the side panels' widths
  TUkazatelPrubehu* Prubeh = nullptr;  // created by PrvotniSpusteni
  TPrubehNacitani PrubehNacitani;     // the viewer's view of it
  TZadrzeniMalovani* Malovani;        // one repaint pass per piece of work

  // The window's own layout: the left panel, the splitter (left panel | view | information
  // pane) with its handle Splitter2, and the progress strip.
  QWidget* pnl_hlavni;
  QSplitter* Rozdeleni;
  QWidget* Splitter2;
  QWidget* pnl_ukazatel;

  // Menus.
  QMenu* kont_vystup;
  QMenu* MenuItem8;
  QAction* mi_UlozVyrez;
  QAction* mi_UlozCelySnimek;
  QAction* mi_RezimPrehravani;
  QAction* mi_Editor;
  QAction* mi_Smazat;
  QAction* mi_HromadneMazani;
  QMenu* kont_rotace_obrazu;
  QAction* mi_doleva;
  QAction* mi_doprava;
  QAction* mi_otoc_180;
  QAction* mi_horizontalne;
  QAction* mi_vertikalne;
  QAction* mi_aplikuj_na_vsechny;
  QAction* mi_ignoruj_otaceni_z_exifu;
  QMenu* kont_nastaveni;
  QAction* mi_JazykCesky;
  QAction* mi_JazykAnglicky;
  QMenu* mi_BarevnaSchemata;
  QAction* mi_VychoziBarevneSchema;
  QAction* mi_VlastniBarevneSchema;
  QAction* mi_Upravit_vlastni;
  QMenu* MenuItem12;
  std::array<QAction*, 7> KvalityJpeg;  // MenuItem16 ... MenuItem22
  // The view's pop-up menu: kont_vystup while the folder holds files, else none.
  QMenu* MenuPohledu = nullptr;
  QImage DocasneHodiny;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  // Key preview: sees the key presses of every control of the window first.
  bool eventFilter(QObject* cil, QEvent* udalost) override;

 private:
  void VytvorOvladace();
  void VytvorMenu();
  // The menus' actions to the viewer's commands, and the menus' check marks to its signals.
  void PropojMenu();
  // The viewer's signals and the panels' own to the panels that follow them.
  void Propoj();
  void NactiGlyfy();
  // Either language item: the switch, then the status texts it does not cover.
  void mi_ZmenajazykaClick(const QAction* polozka);
  // The settings: the window's own keys and each panel's, in the order of reading; gathered
  // back at shut-down over what was read (keys no panel owns are written back unchanged).
  void PouzijNastaveni(const TNastaveni& n);
  TNastaveni SeberNastaveni() const;

  TProhlizec& p_;
  Tfrm_razeni* frm_razeni_ = nullptr;
  Tfrm_barevna_schemata* frm_barevna_schemata_ = nullptr;
  TJazykQt* jazyk_ = nullptr;
  bool zavirani_ = false, ukonceno_ = false;  // a shut-down is being carried out; it is done
  // The settings as read: what no control of this window holds yet is written back unchanged.
  TNastaveni nastaveni_;
};

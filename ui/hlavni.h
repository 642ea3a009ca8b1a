// The main window `Tfrm_hlavni`: it composes the panels and controllers, holds the menus and
// keeps the order of start-up and shut-down.
//
// What lives where (each its own class and file):
//   stav_zobrazeni   TZobrazenyObraz (the shown image) and TVolbyZobrazeni (display options)
//   stav_prace       TStavPrace: the one busy state; requests held back while busy
//   model_seznamu    TModelSeznamu: the file list and the per-file records
//   rizeni_vykresleni TRizeniVykresleni: the render's host, its outputs, render requests
//   nacitani         TNacitani: the load dispatch (NactiSoubor and its failure routine)
//   rotace_obrazu    TRotaceObrazu: turns and mirrors of the shown image
//   pohled           TPohled: the main view (zoom, cut-out, drag, coordinate label)
//   navigace         TNavigace: the navigation view
//   panel_limitu     TPanelLimitu: limit sliders, limits menu, policy, automatic stretch
//   panel_histogramu TPanelHistogramu: the histogram panel
//   panel_prepinacu  TPanelPrepinacu: gamma, inversion, superpixel, Bayer, redraw method
//   panel_souboru    TPanelSouboru: folder, order and file list
//   panel_sachovnice TPanelSachovnice: the side pane (five tiles, loupe, pixel readout)
//   stavovy_radek    TStavovyRadek: the status bar
//   tabulka_parametru TTabulkaParametru: the header table
//   mrizka_nahledu   TMrizkaNahledu: the thumbnail grid and the runs that fill it
//   panel_prehravani TPanelPrehravani: the slideshow's controls and its timer
//   panel_ser_prehravani TPanelSerPrehravani: the SER player's bars
//   ulozeni_snimku   TUlozeniSnimku: the JPEG exports and the quality menu's handler
// The window implements the small interfaces through which these ask for each other.
// Everything here runs on the user-interface thread.
#pragma once

#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <string>
#include <vector>

#include "common/UkazatelPrubehu.h"
#include "common/nastaveni.h"
#include "ui/ValueSlider.h"
#include "ui/geometrie_okna.h"
#include "ui/mazani_souboru.h"
#include "ui/model_seznamu.h"
#include "ui/mrizka_nahledu.h"
#include "ui/nacitani.h"
#include "ui/navigace.h"
#include "ui/panel_histogramu.h"
#include "ui/panel_limitu.h"
#include "ui/panel_medianu.h"
#include "ui/panel_prehravani.h"
#include "ui/panel_prepinacu.h"
#include "ui/panel_sachovnice.h"
#include "ui/panel_ser_prehravani.h"
#include "ui/panel_souboru.h"
#include "ui/pohled.h"
#include "ui/prubeh_nacitani.h"
#include "ui/rizeni_vykresleni.h"
#include "ui/rotace_obrazu.h"
#include "ui/stav_prace.h"
#include "ui/stav_zobrazeni.h"
#include "ui/stavovy_radek.h"
#include "ui/tabulka_parametru.h"
#include "ui/ulozeni_snimku.h"

class THlavickyOkna;
class TMapaKlaves;

class Tfrm_hlavni : public QMainWindow,
                    private IHostitelPohledu,
                    private IHostitelLimitu,
                    private IHostitelPrepinacu,
                    private IHostitelSeznamu,
                    private IHostitelMedianu,
                    private IHostitelMazani,
                    private IOknoNacitani,
                    private IOknoMrizky,
                    private IPrezentace,
                    private ISerPrehravac,
                    private IZdrojUlozeni,
                    private ISachovniceHostitel {
  Q_OBJECT
 public:
  // FormCreate: builds the controls and computes PomerDPI.
  explicit Tfrm_hlavni(QWidget* rodic = nullptr);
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
  // The folder holds no image: controls disabled, image and bitmaps released, views emptied.
  void NeniCoZobrazit();
  // Switches between the single image and the thumbnail grid (the button tl_Nahledy, a double
  // click on a thumbnail). Held back while the window is busy.
  void tl_NahledyClick() override;
  // Either of the two stretch radio buttons of the grid: every thumbnail made anew.
  void rb_Nahledy_Click();

  // The message box that errors are shown in (the application's frm_dialog).
  IMessageBox* OknoZpravy = nullptr;
  std::string KonfSoubor;  // the settings file path

  // State and controllers.
  TStavPrace Prace;
  TZobrazenyObraz Zobrazeny;
  TVolbyZobrazeni Volby;
  TModelSeznamu* Seznam;
  TRizeniVykresleni* Vykresleni;
  TRotaceObrazu* Rotace;
  TNacitani* Nacitani;
  TMazaniSouboru* Mazani;
  TMapaKlaves* Klavesy;
  THlavickyOkna* Hlavicky;
  TGeometrieOkna* Geometrie;  // the window on the screen, the side panels' widths

  // Panels.
  TStavovyRadek* StavovyRadek;
  TPanelHistogramu* pnl_histogram;
  TPanelLimitu* Limity;
  TPanelPrepinacu* Prepinace;
  TPanelSouboru* Soubory;
  TPohled* Pohled;
  TNavigace* pbNavigace;
  TTabulkaParametru* vlParametry;
  TUkazatelPrubehu* Prubeh = nullptr;  // created by PrvotniSpusteni
  TPrubehNacitani PrubehNacitani;     // a load's view of it
  TPanelPrehravani* pnl_ovl_prehravani;    // the slideshow (CasovacPrehravani is its timer)
  TPanelSerPrehravani* pnl_ser_prehravani;  // the SER player with its frame-rate bar pnl_ser_fps
  TUlozeniSnimku* Ulozeni;

  // The controls of the window itself, by their names in its layout. The thumbnail grid, the
  // side pane, the median panel, the slideshow and the SER player take their places here.
  QWidget* pnl_horni;
  QPushButton* tl_Nahledy;
  QToolButton* tl_rotace_obrazu;
  QPushButton* tl_Informace;
  QWidget* pnl_ovl_raw;
  QRadioButton* rbSurove;
  QRadioButton* rbNahled;
  QWidget* pnl_ovl_nah;
  QRadioButton* rb_Nahledy_spolecne;
  QRadioButton* rb_Nahledy_individualne;
  QToolButton* tl_Nastaveni;
  QWidget* pnl_hlavni;
  QSplitter* Rozdeleni;  // left panel | view | information pane
  QWidget* Splitter2;    // the handle between the view and the information pane
  TMrizkaNahledu* PanelNahledu;  // with its own ScrollBar1
  QWidget* pnl_Informace;
  TPanelMedianu* pnl_median;
  QWidget* pnl_Sachovnice;
  QPushButton* tl_VlastniRazeni;
  QPushButton* tl_Sachovnice;
  TPanelSachovnice* pbSachovnice;  // with its menus kont_zobraz, kont_sachovnice, kont_lupa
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

  // The median panel for the file at list position Index (after every successful load).
  void ZobrazPanelMedianu(int32_t Index);

  // Status-bar panel 5 from the three times.
  void AktualizujCasoveInformace();
  // Status-bar panel 4 from the interpolation mode.
  void AktualizujTextInterpolace();
  // What the language switch reads of the window's state.
  TStavJazyka StavJazyka() const;
  // The slideshow mode item: a running slideshow stops; the slideshow controls take the place
  // of the camera controls while it is checked.
  void mi_RezimPrehravaniClick();

  // Shows or hides the information pane and fits the view again.
  void tl_InformaceClick();
  // While the side pane is shown: square, at most half the window's height, even sides, and the
  // pane no wider than the image at the loupe's magnification.
  void pnl_InformaceResize();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  // Key preview: sees the key presses of every control of the window first.
  bool eventFilter(QObject* cil, QEvent* udalost) override;

 private:
  void VytvorOvladace();
  void VytvorMenu();
  void Propoj();
  void NactiGlyfy();
  // Either language item: the switch, then the status texts it does not cover.
  void mi_ZmenajazykaClick(const QAction* polozka);
  // The settings: the window's own keys and each panel's, in the order of reading; gathered
  // back at shut-down over what was read (keys no panel owns are written back unchanged).
  void PouzijNastaveni(const TNastaveni& n);
  TNastaveni SeberNastaveni() const;
  // A limit moved: the render and the view's cut-out.
  void ZmenaLimitu();

  // IHostitelPohledu.
  bool MaAktualniPolozku() const override;
  bool InformaceViditelne() const override { return !pnl_Informace->isHidden(); }
  bool RezimLupy() const override { return pbSachovnice->RezimZobrazeni == 2; }
  bool PrehravacViditelny() const override { return !pnl_ser_prehravani->isHidden(); }
  QString TextChyby() const override;
  void SpocitejObdelnikLupy(int32_t x, int32_t y) override { pbSachovnice->SpocitejObdelnikLupy(x, y); }
  void PrepocitejLupu() override { pbSachovnice->PrepocitejLupu(); }
  void NakresliObdelnikLupy(QPainter& p) override { pbSachovnice->NakresliObdelnikLupy(p); }
  // IHostitelLimitu.
  TBitovaHloubka TridaObrazu() const override { return Zobrazeny.BitovaHloubkaObrazu(); }
  bool BarevnyObraz() const override { return Zobrazeny.Barevny(); }
  bool ObrazVykreslen() const override;
  uint64_t CisloObrazu() const override { return Zobrazeny.Cislo; }
  const THistogramyDat* HistogramyObrazu() override;
  void VykresliRoztazeni() override;
  int64_t ZadejLimit(TBitovaHloubka trida, QPoint kde) override;
  bool SeznamNeprazdny() const override { return Seznam->SouboryVSeznamu() > 0; }
  // IHostitelPrepinacu.
  bool ObrazZobrazen() const override { return ObrazVykreslen(); }
  void ProvedKrok(TKrokPrepinace krok) override;
  // IHostitelSeznamu.
  void PredCtenimAdresare(const std::string& adresar) override;
  void SeznamNaplnen() override;
  void PoCteniAdresare(size_t souboru) override;
  void NactiSoubor(const std::string& jmeno) override;
  void VyberPrevzat() override;
  // IHostitelMedianu.
  bool OdlozKdyzPracuje(std::function<void()> znovu) override;
  TStrukturaSouboru* ZaznamZobrazeneho() override { return Seznam->ZaznamNa(Seznam->IndexAktualnihoSouboru); }
  bool ZjistiMedianZobrazeneho(TVysledekMedianu& v) override;
  double PomerDPI() const override { return Sdileny().PomerDPI; }
  // IHostitelMazani.
  IMessageBox* Zpravy() override { return OknoZpravy; }
  bool ZastavNahledy() override;
  void PocetSouboruZmenen() override;
  void VytvorNahledy() override { PozadejNahledy(-1); }
  void RozmistiNahledy() override;
  uint64_t ZobrazHromadneMazani(TPodkladyHromadnehoMazani podklady) override;
  // IOknoNacitani.
  IProgress* UkazatelPrubehu() override { return Prubeh ? &PrubehNacitani : nullptr; }
  IKeyValueTable* Parametry() override { return vlParametry; }
  bool NahledKamery() const override { return rbNahled->isChecked(); }
  void ZobrazChybu(const std::string& text) override;
  void UkazPrubeh(bool ukazat) override;
  void RezimSouboru(TTypOtevrenehoSouboru typ) override;
  void NovyObraz(TReprezentaceDat predchozi, const TZobrazenyObraz& obraz) override;
  void PrehravacSer(uint64_t snimku) override;
  void ZvysPriblizeni(uint32_t sirka, uint32_t vyska) override { Pohled->ZvysPriblizeniProMalyObraz(sirka, vyska); }
  void OznacVyrez() override { Pohled->OznacVyrez(); }
  bool AplikovatNaVsechny() const override { return mi_aplikuj_na_vsechny->isChecked(); }
  bool OtacetPodleExifu() const override { return mi_ignoruj_otaceni_z_exifu->isChecked(); }
  bool Roztahni() override { return Limity->AutomatickyRoztahni(); }
  void PoNacteni() override;
  void PoVykresleni() override;
  void ChybaNacteni(TStavNacteni stav) override;
  void DataUvolnena(bool bitmapy) override;
  void KonecNacteni(TBitovaHloubka trida, bool barevny) override;
  // IOknoMrizky.
  size_t PocetSouboru() const override { return Seznam->SouboryVSeznamu(); }
  TStrukturaSouboru* Zaznam(size_t pozice) override;
  std::string CestaSouboru(size_t pozice) const override;
  QString JmenoSouboru(size_t pozice) const override;
  int AktualniPolozka() const override;
  void NastavAktualniPolozku(int pozice) override;
  void VyberPolozku(int pozice, bool vybrana) override;
  void ZrusVyberPolozek() override;
  void OdpojKlikSeznamu(bool odpojit) override;
  int IndexAktualnihoSouboru() const override { return Seznam->IndexAktualnihoSouboru; }
  void NactiSoubor(int pozice) override;
  TVstupBehuNahledu VstupBehu() const override;
  void NastavPrubeh(int32_t maximum, int32_t pozice) override;
  void PosunPrubeh(int32_t pozice) override;
  void ZobrazPanelPrubehu(bool zobrazit) override;

  // Inverts ZobrazNahledy and shows the grid or the single image (tl_NahledyClick's work).
  void PrepniNahledy();
  // A thumbnail run for one list position or every file (-1); held back while the window is
  // busy.
  void PozadejNahledy(int32_t Index);
  // IPrezentace, ISerPrehravac, IZdrojUlozeni: the players and the exports.
  bool Zaneprazdneno() const override { return Prace.Zaneprazdneno(); }
  void PoZaneprazdneni(const void* zadatel, std::function<void()> akce) override;
  void ZamerPohled() override { Pohled->setFocus(); }
  int PocetRadku() const override { return Soubory->SeznamSouboru->count(); }
  int AktualniRadek() const override { return Soubory->SeznamSouboru->currentRow(); }
  std::string JmenoRadku(int radek) const override { return Seznam->Jmeno(radek); }
  void PrejdiNaRadek(int cil, int puvodni) override;
  void PrezentaceBezi(bool bezi) override;
  TCteni ZobrazSnimekSer(uint64_t index) override;
  void PrehravaniSerBezi(bool bezi) override;
  TObrazExportu ObrazUlozeni(int co) override;
  QImage ObrazSachovnice() override { return pbSachovnice->ObrazSachovnice(); }
  std::string SlozkaUlozeni() const override { return Sdileny().SoucasnyAdresar; }
  std::string JmenoZobrazeneho() const override;
  const IKeyValueTable* ParametryUlozeni() const override { return vlParametry; }
  TTypOtevrenehoSouboru TypZobrazeneho() const override { return Zobrazeny.TypOtevrenehoSouboru; }
  uint64_t CisloZobrazeneho() const override { return Zobrazeny.Cislo; }
  IMessageBox* OknoZprav() override { return OknoZpravy; }
  // ISachovniceHostitel.
  const TBitmapa32& VystupniBitmapa() const override { return Vykresleni->Vystupy().VystupniBitmapa; }
  TVzorkyObrazu VzorkyObrazu() const override;
  uint8_t SouborNelzeNacist() const override { return Zobrazeny.SouborNelzeNacist(); }
  bool VzorkyNelzeCist() const override { return Prace.Bezi(TPrace::Nacitani) || Prace.Bezi(TPrace::Otaceni); }
  bool BitmapaSePrekresluje() const override { return Prace.Bezi(TPrace::Vykreslovani); }
  TGeometrieLupy GeometrieLupy() const override;
  std::string JmenoZobrazenehoSouboru() const override { return Seznam->Jmeno(Seznam->IndexAktualnihoSouboru); }
  void PrekresliPohled() override { Pohled->pbVystup->update(); }
  IMessageBox* OknoProZpravy() override { return OknoZpravy; }

  bool zavirani_ = false, ukonceno_ = false;  // a shut-down is being carried out; it is done
  int32_t odlozenyBeh_ = -1;  // the list position of a run held back (-1 every file)
  bool zavritPoNahledech_ = false;  // a close asked for during a thumbnail run's wait
  bool klikSeznamuOdpojen_ = false;  // the list's signals were blocked before the grid detached them
  // The settings as read: what no control of this window holds yet is written back unchanged.
  TNastaveni nastaveni_;
};

// The main window `Tfrm_hlavni`: its controls, the shown image, the load dispatch, the status
// bar, start-up and shut-down. The class is spread over several files by concern:
//   hlavni.cpp          the control tree (the window's layout) and its creation
//   hlavni_start.cpp    first-start initialisation, first show, shut-down, glyphs
//   hlavni_nacteni.cpp  the load dispatch, its failure routine and the release of the image
//   hlavni_nacteni_ser.cpp, hlavni_nacteni_raw.cpp  the SER and camera-file branches of the load
//   hlavni_stav.cpp     the status bar
//   hlavni_adresar.cpp  files handed to the window, the folder read and the file list's click
//   hlavni_nastaveni.cpp the settings file applied to the controls and gathered from them
//   hlavni_vykresleni.cpp what the render dispatcher reads and calls back
// Everything here runs on the user-interface thread.
#pragma once

#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/UkazatelPrubehu.h"
#include "common/definice.h"
#include "common/nastaveni.h"
#include "formats/SER_format.h"
#include "render/geometrie_pohledu.h"
#include "render/rotace.h"
#include "render/vykresleni.h"
#include "ui/ValueSlider.h"
#include "ui/pohled.h"
#include "ui/prepinace_zobrazeni.h"
#include "ui/rozsahy_posuvniku.h"
#include "ui/tabulka_parametru.h"

// The image the main window shows. The sample buffer belongs to the window from the moment a
// reader has filled it until the next load or shut-down.
struct TStavObrazu {
  TDataBlok DataObrazu;                   // empty for kind 13, which loads without a buffer
  uint64_t PocetPrvkuObrazu = 0;          // W x H pixels (3 x W x H samples for kinds 16, 17); 0 = no image
  TReprezentaceDat TypDatObrazu = rdS16;  // 5 before the first image: the class of the sliders' start range
  TBitovaHloubka BitovaHloubkaObrazu = bh16;
  TTypOtevrenehoSouboru TypOtevrenehoSouboru = tosZadny;
  uint32_t SirkaObrazu = 0;
  uint32_t VyskaObrazu = 0;
  uint64_t PocetSnimkuSer = 0;
  uint64_t AktualniSnimekSer = 0;  // 1-based
  int16_t UhelRotace = 0;          // 0, 90, 180, 270 clockwise
  bool PrevracenoHorizontalne = false;
  bool PrevracenoVertikalne = false;
  std::unique_ptr<TSERsoubor> SerSoubor;  // the open SER reader while a SER file is shown
  bool NactiSouborBezi = false;  // a load (or an automatic stretch) runs: loads and slider handlers idle
  double CasNacteni = 0;         // milliseconds of the last load and redraw (the recompute time
  double CasPrekresleni = 0;     // is kept with the render's outputs)
};

class Tfrm_hlavni : public QMainWindow, public IRenderHost {
  Q_OBJECT
 public:
  // FormCreate: builds the controls and computes PomerDPI.
  explicit Tfrm_hlavni(QWidget* rodic = nullptr);
  ~Tfrm_hlavni() override;

  // --- start-up and shut-down (hlavni_start.cpp)
  // First-start initialisation; called once after all ten windows exist.
  void PrvotniSpusteni();
  // Refuses (CanClose false) while a load or a render runs, and while a shut-down is already
  // being carried out; otherwise releases everything, joins the workers and writes the settings.
  void FormCloseQuery(bool& CanClose);
  // The shut-down has run to its end.
  bool Ukonceno() const { return ukonceno_; }
  // "v." + the digits of the build date.
  static QString TextVerze();
  // The open dialog's filters built from the extension table: FITS, RAW, SER, all supported.
  static QStringList FiltrOtevreni();

  // --- status bar (hlavni_stav.cpp)
  // Sets a panel's text and fits its width: text advance + round-half-even(50 x PomerDPI).
  void AktualizujTextPanelu(uint8_t panel, const QString& text);
  // Sets a panel's text without refitting its width.
  void NastavTextPanelu(uint8_t panel, const QString& text);
  QString TextPanelu(uint8_t panel) const;
  // Panel 5 from CasNacteni, CasPrepoctu and CasPrekresleni.
  void AktualizujCasoveInformace() override;
  // Panel 3 from TypDatObrazu.
  void ZobrazVPaneluDatovyTypSouboru();
  // "8 bit celočíselný" and the like for a data kind (any value; unknown kinds give "").
  static QString TextDatovehoTypu(int32_t typDat);
  // The failure text of a load status 1..4 ("" for any other).
  static QString TextChybyNacteni(uint8_t kod);

  // --- load (hlavni_nacteni.cpp)
  // Loads SoucasnyAdresar + jmeno and shows it; sirka and vyska are SirkaObrazu and VyskaObrazu.
  void NactiSoubor(const std::string& jmeno, uint32_t& sirka, uint32_t& vyska);
  void UvolniData(bool iBitmapy);

  // --- SER and camera-file loads (hlavni_nacteni_ser.cpp, hlavni_nacteni_raw.cpp)
  // Reads frame `index` (from 0) of the open SER file into DataObrazu; false (the buffer
  // unchanged) without a reader, past the last frame or when the read fails.
  bool NactiSnimekSer(uint64_t index);
  // The camera-file mode switch: reloads a shown camera file in the mode now chosen.
  void ZmenTypRawDat();
  // The message box that load errors are shown in (the application's frm_dialog).
  IMessageBox* OknoZpravy = nullptr;
  // Limit sliders for a new image's kind, carried over from the kind shown before.
  void NastavPosuvnikyProNovyTyp(TReprezentaceDat novy);
  // A FITS or camera image just read becomes the shown image: buffer, kind, size, sliders for
  // its class, panels 2 and 3.
  // The render of a loaded image with its original histogram (the histogram pass where needed).
  void VykresliSPuvodnimHistogramem();
  void PrevezmiNactenyObraz(TNactenyObraz& vysledek, TTypOtevrenehoSouboru typ, uint32_t& sirka,
                            uint32_t& vyska);
  // The branches of NactiSoubor; each returns the failure code (0 loaded).
  uint8_t NactiSerSoubor(const std::string& cesta, uint32_t& sirka, uint32_t& vyska);
  uint8_t NactiKameru(const std::string& cesta, uint32_t& sirka, uint32_t& vyska);
  // A camera image turned against its EXIF orientation (6 a quarter left, 8 a quarter right).
  void OtocPodleExifu(uint32_t& sirka, uint32_t& vyska);
  // The slideshow panel is left, as its menu item does when it is unchecked.
  void OpustRezimPrehravani();
  // Connects the camera-mode radio pair and the SER header texts (start-up).
  void PripojNacteniSerRaw();
  // Panel 2 of a shown image: "Rozlišení W × H (x.x Mpix)".
  static QString TextRozliseni(uint32_t sirka, uint32_t vyska);

  // --- folder and file list (hlavni_adresar.cpp)
  // Files handed to the application (command line, drop): the first one's folder is read and
  // the file shown.
  void DropFiles(const QStringList& soubory);
  // Reads a folder (ending with '/') and selects and loads `jmeno` (or the first file).
  void NactiAdresar(const std::string& adresar, const std::string& jmeno);
  void SeznamSouboruClick();

  // --- the render's view of the window (hlavni_vykresleni.cpp)
  TObrazKVykresleni Obraz() const override;
  TOvladaniVykresleni Ovladani() const override;
  TVystupyVykresleni& Vystupy() override { return vystupy_; }
  bool PrepocitavamObraz() const override;
  void NastavPrepocitavamObraz(bool prepocitavam) override;
  void NastavKurzorCekani(bool cekani) override;
  void ZpracujZpravy() override;
  void cbSkalovaniChange() override;
  void HistogramNakreslen() override;
  void NakresliNavigacniBitmapu() override;

  // --- limits, automatic stretch, rotation and display switches
  //     (hlavni_limity.cpp, hlavni_rotace.cpp, hlavni_prepinace.cpp)
  // Change events of the two limit sliders: order rule, label, render. Idle during a load.
  void ZmenaRozsahuHistogramuHorni();
  void ZmenaRozsahuHistogramuSpodni();
  // The limits menu: 10 "Maximum", 20 "Zadat limit" (the limit dialog).
  void NastavLimitHistogramu(int tag);
  // A step item of mi_Kroky by its Tag.
  void ZmenVelikostKroku(int tag);
  // The four arrows: 1 lower + step, 2 lower - step, 3 upper - step, 4 upper + step.
  void ArrowClick(int sipka);
  // Leaving the percentage fields, and Enter in one of them (10 proMinimum, else proMaximum).
  void proZkontrolujMinimum();
  void proZkontrolujMaximum();
  void potvrdLimitEnterem(int tag);
  // The automatic stretch (tl_AutoHist, mi_Autohist, rbAutomaticky). Refused while a load runs.
  void mi_AutoHist1Click();
  void pnl_histogramClick();

  // The five image operations of the rotation menu on the shown image (sample buffer, size,
  // display bitmap); false when there is nothing they may act on. They record nothing: the
  // menu handlers add ZmenaRotaceSnimku. Usable inside a load once the new image's buffer,
  // kind, size and TypOtevrenehoSouboru are set (the EXIF turn of camera images).
  bool RotujObraz(TSmerRotace smer);
  bool RotujObraz180();
  bool PrevratObrazHorizontalne();
  bool PrevratObrazVertikalne();
  // Records an operation in the rotation state of the shown image.
  void ZmenaRotaceSnimku(int16_t krokUhlu, uint8_t zrcadlo);
  TStavRotace StavRotace() const;
  // The kept rotation state applied to a freshly loaded image (as one transform); false when
  // the buffer could not be turned, which leaves the image as loaded and the state reset.
  bool AplikujUlozenouRotaci();
  // A menu item of kont_rotace_obrazu: the operation, its record, the render.
  void RotaceMenu(QAction* polozka);

  // The display switches: cbGammaKorekceChange, fseGammaChange, cbInverzeChange,
  // mi_InverzeClick, cbSuperpixelChange, mi_SuperpixelCFAClick, mi_SkalovaniClick,
  // ZmenTypBayerFiltru, ZmenaMetodyPrekresleni. `polozka` is the clicked radio item;
  // `polozkaPrepnuta` says the toolkit already flipped a clicked check item.
  void ZmenaPrepinace(TPrepinac prepinac, QAction* polozka = nullptr, bool polozkaPrepnuta = false);
  // The smooth-interpolation menu: 0 mi_IntVypClick, 1 mi_IntKlikClick, 2 mi_IntAutoClick.
  void ZmenaInterpolace(uint8_t typ);

 private:
  // Connects the controls of the concerns above; called once from the constructor.
  void PripojLimityRotaciPrepinace();
  void AutomatickyRoztahni(bool zNacteni);
  void ZmenaLimitu(bool horni);
  void NastavPosuvnikyTise(const TStavLimitu& stav);
  void PopisLimitu();
  void VykresliObraz();
  void ObarviSipku(QToolButton* sipka, bool zvyraznena);
  bool PripravRotaci();
  // PripravRotaci, then `operace` on the shown buffer under the rotation guard; the hourglass
  // goes when it fails.
  bool ProvedOperaciObrazu(const std::function<bool()>& operace);
  void PoRotaci();
  bool otacim_ = false;  // a rotation operation runs

 public:
  // --- end of limits, automatic stretch, rotation and display switches

  // --- folder scan, file list and its order (hlavni_adresar.cpp)
  // Sorts VnitrniSeznam, fills the list, selects `jmeno` (or position 0) and, after a folder
  // read, loads the selected file.
  void SeradANapln(const std::string& jmeno);
  void NactiBitmapuRazeni();
  void tl_OtevriClick();
  void tl_obnovitClick();
  void tl_RazeniClick();
  void ZmenitRazeni();
  // True for the keys the list box must not see: the letters F, I, Q and S (either case).
  static bool SeznamSouboruKeyDown(int klavesa);
  // The open dialog: the chosen file's full path, or empty when cancelled. Tests replace it.
  std::function<QString()> VyberSoubor;

  // --- view painting, zoom and scrolling (hlavni_pohled.cpp)
  // Attaches the view's and the navigation box's handlers; called once at first start.
  void PripojPohled();
  // The zoom menu: sets the zoom `tag` (raised for a small image) and applies it.
  void NastavPriblizeni(int16_t tag);
  // Ctrl+wheel over the view; true when the event was taken (Ctrl held).
  bool HlavniScrollBoxMouseWheel(bool dolu, Qt::KeyboardModifiers modifikatory);
  void pbVystupPaint(QPainter& p);
  void pbVystupClick();
  void CasovacInterpolaceTimer();
  void pbVystupMouseDown(QMouseEvent* e);
  void pbVystupMouseMove(QMouseEvent* e);
  void pbVystupMouseUp(QMouseEvent* e);
  void pbVystupMouseEnter();
  void pbVystupMouseLeave();
  void pbVystupResize();
  void HlavniScrollBoxResize();
  void ZacalJsem();
  void PrestalJsem();
  // The bitmap the view shows: the superpixel bitmap in the superpixel view, else the display.
  const TBitmapa32& ZdrojPohledu() const;
  // How the last scaled cut-out was built (for the status and the tests).
  TCestaVyrezu PosledniCestaVyrezu = TCestaVyrezu::Roztazeni;
  uint8_t PosledniFaktorVyrezu = 1;
  bool TazeniObrazu = false;
  bool Posunuto = false;
  bool TazeniLupy = false;
  bool Vykresluji = false;
  QPoint PocatekTazeni;
  QPoint BodStisku;
  QPoint UlozenaPozicePosuvniku;
  TBitmapa32 DocasnaBitmapaVyrezu;  // the pools' reduced picture, reused between rebuilds

  // --- navigation view (hlavni_navigace.cpp)
  void pbNavigacePaint(QPainter& p);
  // Scrolls the view so that the box point (x, y) is centred.
  void SouradniceNavigace(int32_t x, int32_t y);
  void pbNavigaceMouseDown(QMouseEvent* e);
  void pbNavigaceMouseMove(QMouseEvent* e);
  void pbNavigaceMouseUp(QMouseEvent* e);
  QSize RozmerNavigace;  // the box size NavigacniBitmapa was built for
  // --- end of view, navigation and file-list members

  TStavObrazu Zobrazeny;  // the shown image

 private:
  // What the render writes: the display, superpixel and histogram bitmaps, the data histograms,
  // the recompute time and the view's cut-out flags. Named below as the window knows them.
  TVystupyVykresleni vystupy_;

 public:
  TBitmapa32& VystupniBitmapa = vystupy_.VystupniBitmapa;
  TBitmapa32& BitmapaSuperpixelu = vystupy_.BitmapaSuperpixelu;
  TBitmapa32& BmpHst = vystupy_.BmpHst;
  TBitmapa32& BmpHstPuvodni = vystupy_.BmpHstPuvodni;
  bool& PrepocitatVyrez = vystupy_.PrepocitatVyrez;
  bool& Interpolovano = vystupy_.Interpolovano;
  int32_t IndexAktualnihoSouboru = -1;
  int16_t PriblizeniProcenta = 100;
  bool PrepinacHistogramu = true;
  bool InterpolovatNyni = false;
  bool TazeniPosuvniku = false;
  bool TazeniNavigace = false;
  bool KliknoutPoNaplneni = false;
  bool RaditVzestupne = true;
  int32_t VyskaHistogramu = 100;
  int32_t RezimZobrazeni = 0;  // side pane: 0 hidden, 1 corners and middle, 2 loupe
  std::string KonfSoubor;      // settings file path

  // Further bitmaps the window owns (display layout: one word 0xFFRRGGBB per pixel).
  TBitmapa32 BitmapaVyrezu;
  TBitmapa32 NavigacniBitmapa;
  QImage DocasneHodiny;

  // --- controls, by their names in the window's layout
  // top panel
  QWidget* pnl_horni;
  QPushButton* tl_Otevri;
  QToolButton* tl_znovu_nacti;
  QRadioButton* rbNazev;
  QRadioButton* rbCas;
  QToolButton* tl_Razeni;
  QPushButton* tl_Nahledy;
  QPushButton* tl_Priblizeni;
  QCheckBox* cbSkalovani;
  QToolButton* tl_rotace_obrazu;
  QPushButton* tl_Informace;
  QWidget* pnl_ovl_raw;
  QRadioButton* rbSurove;
  QRadioButton* rbNahled;
  QWidget* pnl_ovl_nah;
  QRadioButton* rb_Nahledy_spolecne;
  QRadioButton* rb_Nahledy_individualne;
  QWidget* pnl_ovl_prehravani;
  QLabel* Label7;
  QSpinBox* seProdlevaPrehravani;
  QToolButton* tl_pre_zpet;
  QToolButton* tl_pre_spust_zastav;
  QToolButton* tl_pre_opakuj;
  QToolButton* tl_pre_smer;
  QToolButton* tl_Nastaveni;
  // left panel
  QWidget* pnl_hlavni;
  QWidget* pnl_ovladani;
  QToolButton* Arrow1;
  QToolButton* Arrow2;
  QToolButton* Arrow3;
  QToolButton* Arrow4;
  ValueSlider* HorniHranice;
  ValueSlider* SpodniHranice;
  QLabel* lbl_Horni;
  QLabel* lbl_Spodni;
  QPushButton* tl_Limity;
  QWidget* pnl_histogram;
  QRadioButton* rbNepamatovat;
  QRadioButton* rbPamatovat;
  QRadioButton* rbAutomaticky;
  QPushButton* tl_AutoHist;
  QDoubleSpinBox* proMinimum;
  QDoubleSpinBox* proMaximum;
  QCheckBox* cbGammaKorekce;
  QDoubleSpinBox* fseGamma;
  QCheckBox* cbInverze;
  QCheckBox* cbSuperpixel;
  QListWidget* SeznamSouboru;
  // view
  QSplitter* Rozdeleni;  // left panel | view | information pane
  QWidget* Splitter2;    // the handle between the view and the information pane
  QScrollArea* HlavniScrollBox;
  TPohled* pbVystup;
  QLabel* lbl_Souradnice;
  QWidget* PanelNahledu;
  QScrollBar* ScrollBar1;
  QWidget* pnl_ser_prehravani;
  QToolButton* tl_ser_zacatek;
  QToolButton* tl_ser_zpet;
  QToolButton* tl_ser_prehravani;
  QToolButton* tl_ser_vpred;
  QToolButton* tl_ser_dopredu;
  QToolButton* tl_ser_smer;
  ValueSlider* tb_ser_ukazatel;
  QLabel* lbl_ser_cislo_snimku;
  QPushButton* tl_ser_fps;
  QWidget* pnl_ser_fps;
  ValueSlider* tb_ser_fps;
  QLabel* Label8;
  QPushButton* tl_fps_ok;
  // information pane
  QWidget* pnl_Informace;
  TPohled* pbNavigace;
  QWidget* pnl_median;
  QPushButton* tl_median;
  QLabel* lbl_Min;
  QLabel* lbl_Max;
  QLabel* lbl_Median;
  QLabel* lbl_R;
  QLabel* lbl_G;
  QLabel* lbl_B;
  QLabel* lbl_miR;
  QLabel* lbl_miG;
  QLabel* lbl_miB;
  QLabel* lbl_maR;
  QLabel* lbl_maG;
  QLabel* lbl_maB;
  QLabel* lbl_meR;
  QLabel* lbl_meG;
  QLabel* lbl_meB;
  TTabulkaParametru* vlParametry;
  QWidget* pnl_Sachovnice;
  QPushButton* tl_VlastniRazeni;
  QPushButton* tl_Sachovnice;
  QWidget* pbSachovnice;
  // progress strip and status bar
  QWidget* pnl_ukazatel;
  TUkazatelPrubehu* Prubeh = nullptr;  // created by PrvotniSpusteni
  QStatusBar* StavovyRadek;
  std::array<QLabel*, 6> PaneleStavu;
  // menus
  QMenu* kont_vystup;
  QAction* mi_Skalovani;
  QAction* mi_Inverze;
  QAction* mi_SuperpixelCFA;
  QAction* mi_Autohist;
  QMenu* MenuItem3;
  QAction* mi_IntVyp;
  QAction* mi_IntKlik;
  QAction* mi_IntAuto;
  QMenu* MenuItem10;
  QAction* mi_b_zadny;
  QAction* mi_b_rggb;
  QAction* mi_b_grbg;
  QAction* mi_b_gbrg;
  QAction* mi_b_bggr;
  QMenu* MenuItem8;
  QAction* mi_UlozVyrez;
  QAction* mi_UlozCelySnimek;
  QAction* mi_SouradniceVeSnimku;
  QAction* mi_RezimPrehravani;
  QAction* mi_Editor;
  QAction* mi_Smazat;
  QAction* mi_HromadneMazani;
  QMenu* kont_priblizeni;
  QAction* MenuItem1;
  QAction* MenuItem4;
  QAction* MenuItem5;
  QAction* MenuItem6;
  QAction* MenuItem9;
  QMenu* kont_limit;
  QAction* mi_Maximum;
  QAction* mi_ZadejLimit;
  QMenu* mi_Kroky;
  QAction* mi_Krok1;
  QAction* Mi_krok5;
  QAction* mi_krok10;
  QAction* mi_Krok50;
  QAction* mi_Krok100;
  QAction* mi_krok500;
  QAction* mi_Krok1000;
  QAction* mi_Krok10000;
  QAction* mi_Krok100000;
  QAction* mi_Krok1000000;
  QMenu* kont_rotace_obrazu;
  QAction* mi_doprava;
  QAction* mi_doleva;
  QAction* mi_otoc_180;
  QAction* mi_horizontalne;
  QAction* mi_vertikalne;
  QAction* mi_aplikuj_na_vsechny;
  QAction* mi_ignoruj_otaceni_z_exifu;
  QMenu* kont_zobraz;
  QAction* mi_ZobrazSachovnici;
  QAction* mi_ZobrazLupu;
  QAction* mi_Skryj;
  QMenu* kont_sachovnice;
  QAction* mi_UlozSachovnici;
  QMenu* kont_lupa;
  QAction* mi_UlozSouradniceDoSouboru;
  QMenu* kont_nastaveni;
  QAction* mi_JazykCesky;
  QAction* mi_JazykAnglicky;
  QMenu* mi_BarevnaSchemata;
  QAction* mi_VychoziBarevneSchema;
  QAction* mi_VlastniBarevneSchema;
  QAction* mi_Upravit_vlastni;
  QMenu* MenuItem11;
  QAction* MenuItem13;
  QAction* MenuItem14;
  QAction* MenuItem15;
  QMenu* MenuItem12;
  std::array<QAction*, 7> KvalityJpeg;  // MenuItem16 ... MenuItem22
  // timers and the open dialog
  QTimer* CasovacInterpolace;
  QTimer* CasovacPrehravani;
  QFileDialog* dlg_vyber_soubor;
  // The view's pop-up menu: kont_vystup while the folder holds files, else none.
  QMenu* MenuPohledu = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  // Key preview: sees the key presses of every control of the window first.
  bool eventFilter(QObject* cil, QEvent* udalost) override;

 private:
  void VytvorOvladace();
  void VytvorMenu();
  void VytvorStavovyRadek();
  void NactiGlyfy();
  // Returns true when it consumed the key.
  bool FormKeyDown(int klavesa, Qt::KeyboardModifiers modifikatory);
  void NastavChybuNacteni(uint8_t kod);
  void NeniCoZobrazit();
  void UvolniZaznamySouboru();
  void ZvysPriblizeniProMalyObraz(uint32_t sirka, uint32_t vyska);
  // The zoom button's caption from PriblizeniProcenta.
  void PopisPriblizeni();
  // The settings read at start-up applied to the controls, and gathered back at shut-down.
  void PouzijNastaveni(const TNastaveni& n);
  TNastaveni SeberNastaveni(bool maximalizovano, const QRect& geometrie) const;
  void AktualizujTextInterpolace();
  // The redraw method chosen in its menu.
  TMetodaPrekresleni MetodaPrekresleni() const;

  bool zavirani_ = false;  // a shut-down is being carried out
  bool ukonceno_ = false;
  // The settings as read: what no control of this window holds yet is written back unchanged.
  TNastaveni nastaveni_;
};

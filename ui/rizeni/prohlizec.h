// The viewer without widgets: the one owner of the shown image, the display options, the busy
// state, the file list and the controllers (load, render, turns, thumbnails, deletions,
// exports). Panels read its records, call its commands (a control's change is a command that
// carries the control's value) and follow its signals; the main window only lays them out.
// Every command is a few lines that hand the work to a controller; what a controller asks of
// the windows the viewer answers from its records or announces by a signal.
//
// A request that arrives while the viewer is busy is held back (the latest of its kind wins)
// and run when the work ends, for the image it was asked for or not at all.
// User-interface thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/tabulka_hodnot.h"
#include "render/geometrie_pohledu.h"
#include "render/hodnota_pixelu.h"
#include "render/vypocet_medianu.h"
#include "ui/rizeni/mazani_souboru.h"
#include "ui/rizeni/model_seznamu.h"
#include "ui/rizeni/nacitani.h"
#include "ui/rizeni/okno_mrizky.h"
#include "ui/rizeni/okno_prehravani.h"
#include "ui/rizeni/prepinace_zobrazeni.h"
#include "ui/rizeni/prubeh_okna.h"
#include "ui/rizeni/rizeni_nahledu.h"
#include "ui/rizeni/rizeni_seznamu.h"
#include "ui/rizeni/rizeni_vykresleni.h"
#include "ui/rizeni/rotace_obrazu.h"
#include "ui/rizeni/stav_prace.h"
#include "ui/rizeni/stav_zobrazeni.h"
#include "ui/rizeni/ulozeni_snimku.h"

class TProhlizec : public QObject,
                   public IOknoMrizky,
                   public IPrezentace,
                   public ISerPrehravac,
                   public IZdrojUlozeni,
                   private IOknoNacitani,
                   private IHostitelSeznamu,
                   private IHostitelMazani {
  Q_OBJECT
 public:
  explicit TProhlizec(QObject* rodic = nullptr);
  ~TProhlizec() override;

  // --- records
  const TZobrazenyObraz& Obraz() const { return obraz_; }
  // The options, changed only by the commands below.
  const TVolbyZobrazeni& Volby() const { return volby_; }
  const TStavPrace& Prace() const { return prace_; }
  TModelSeznamu& Seznam() { return seznam_; }
  const TModelSeznamu& Seznam() const { return seznam_; }
  TRizeniVykresleni& Vykresleni() { return *vykresleni_; }
  const TRizeniVykresleni& Vykresleni() const { return *vykresleni_; }
  const TVystupyVykresleni& Vystupy() const { return vykresleni_->Vystupy(); }
  // The view's record (the view writes it).
  TStavPohledu& Pohled() { return pohled_; }
  const TStavPohledu& Pohled() const { return pohled_; }
  // The header of the shown file, and the keys that go first in it.
  const TTabulkaHodnot& Parametry() const { return parametry_; }
  std::vector<std::string> PrioritaRazeni;
  // The side pane's loupe.
  const TLupa& Lupa() const { return lupa_; }
  TRizeniNahledu& Nahledy() { return *nahledy_; }
  TUlozeniSnimku& Ulozeni() { return *ulozeni_; }
  TRizeniSeznamu& Soubory() { return *soubory_; }
  TRotaceObrazu& Rotace() { return *rotace_; }
  TNacitani& Nacitani() { return *nacitani_; }
  // The shown image's samples for the pixel readout; TypBezHodnoty when there is nothing.
  TVzorkyObrazu VzorkyObrazu() const;
  // The samples may not be read now (a load or a turn runs); the display bitmap is being written.
  bool VzorkyNelzeCist() const { return prace_.Bezi(TPrace::Nacitani) || prace_.Bezi(TPrace::Otaceni); }
  bool BitmapaSePrekresluje() const { return prace_.Bezi(TPrace::Vykreslovani); }
  // The display bitmap has a size.
  bool ObrazVykreslen() const { return vykresleni_->ObrazVykreslen(); }
  // A limit slider is being dragged (the limits panel keeps it).
  bool TazeniPosuvniku() const { return tazeni_; }
  // The grid's columns as it last laid them out (the keys Up and Down move by a row).
  int SloupcuMrizky() const { return sloupcu_; }
  // The SER player's bar is shown under the view.
  bool SerPrehravacViditelny() const { return serViditelny_; }
  // The load-failure text of the shown image, empty when it loaded; of a load state.
  QString TextChyby() const { return obraz_.SouborNelzeNacist() ? TextChybyNacteni(obraz_.Stav) : QString(); }
  static QString TextChybyNacteni(TStavNacteni stav);

  // What the windows lend: the message box, the progress strip, the dialog of the bulk
  // deletion and the about box (each shown modally).
  IMessageBox* OknoZpravy = nullptr;
  IPrubehOkna* Prubeh = nullptr;
  std::function<uint64_t(TPodkladyHromadnehoMazani)> OknoHromadnehoMazani;
  std::function<void()> OknoOProgramu;

  // --- the busy state: the one door to it
  bool Zaneprazdneno() const override { return prace_.Zaneprazdneno(); }
  bool Bezi(TPrace p) const { return prace_.Bezi(p); }
  bool ObrazSePouziva() const { return prace_.ObrazSePouziva(); }
  [[nodiscard]] TStavPrace::TDrzeni Zacni(TPrace p) { return prace_.Zacni(p); }
  void Odloz(TPozadavek druh, std::function<void()> akce) { prace_.Odloz(druh, std::move(akce)); }
  void PoZaneprazdneni(TPozadavek druh, std::function<void()> akce) override { Odloz(druh, std::move(akce)); }

  // --- commands
  // First start: nothing shown, the kept turns none, the histogram bitmaps at their size.
  void PrvotniSpusteni();
  // Folder and list.
  void NactiAdresar(const std::string& adresar, const std::string& jmeno) { soubory_->NactiAdresar(adresar, jmeno); }
  void OtevriSoubory(const QStringList& soubory) { soubory_->DropFiles(soubory); }
  void ZnovuNactiAdresar() { soubory_->ZnovuNacti(); }
  // The list's order chosen (`vzestupne` its direction): the list is sorted anew. The order
  // held without sorting (the stored one at start-up).
  void ZmenitRazeni(TRazeni razeni, bool vzestupne);
  void NastavRazeni(TRazeni razeni, bool vzestupne);
  void SeznamSouboruClick() { soubory_->SeznamSouboruClick(); }
  // The list's current line moves to `cil`, selected alone, and its file is loaded. A held key's
  // repeat that arrives while busy steps from the current line once the work ends: `znovu`.
  void Krok(int cil, bool opakovani, std::function<void()> znovu);
  // Limits: a user moved one slider, `posuvniky` both as they now stand (the options take them
  // at once; the change waits for a load or a stretch that sets the limits); a slider drag
  // began or ended.
  void ZmenaLimitu(bool horni, const TStavLimitu& posuvniky);
  void NastavTazeniPosuvniku(bool tazeni);
  // The settings' limits as the sliders took them, and whether a typed maximum is in force:
  // the options take them, nothing follows.
  void PouzijUlozeneLimity(const TStavLimitu& posuvniky, bool vlastniLimit);
  // The two percentages of the automatic stretch.
  void NastavProcenta(double proMinimum, double proMaximum);
  // The automatic stretch of the shown image: now, or after the work for the same image.
  void Roztahni();
  // The stretch as part of a load or a request: false when there was nothing to stretch.
  bool AutomatickyRoztahni() { return vykresleni_->AutomatickyRoztahni(); }
  // The limit policy as the radios or the keys choose it; the automatic one stretches, unless
  // it is the stored setting applied at start-up (`roztahnout` false).
  void NastavPolitiku(TPolitikaLimitu politika, bool roztahnout = true);
  // "Maximum": the sliders take the shown image's class range, a typed maximum is dropped;
  // a typed limit (0: none) becomes the maximum. Both render.
  void NastavMaximumTridy();
  void NastavZadanyLimit(int64_t limit);
  // A display switch changed: gamma correction, inversion or the superpixel view by its check
  // box or its menu twin (`zapnuto` its new state), the gamma value, the Bayer pattern, the
  // redraw method.
  void ZmenaPrepinace(TPrepinac prepinac, bool zapnuto);
  void ZmenaGammy(double gamma);
  void ZmenaVzoruBayer(TVzorBayer vzor);
  void ZmenaMetodyPrekresleni(TMetodaPrekresleni metoda);
  // The stored gamma value, gamma correction and inversion at start-up: the options and the
  // gamma table take them, nothing renders.
  void PouzijUlozenePrepinace(double gamma, bool korekce, bool inverze);
  // The switches the keys flip.
  void PrepniInverzi();
  void PrepniSuperpixel();
  void PrepniSkalovani();
  // The information pane, the side pane's mode, the slideshow mode.
  void PrepniInformace();
  void NastavRezimZobrazeni(TRezimZobrazeni rezim);
  void NastavRezimPrehravani(bool prehravani);
  // The camera-file mode changed: a shown camera file is read again in it.
  void NastavNahledKamery(bool nahled);
  // The view's own options, which the view carries out: fitting into the window, the smooth
  // resampling's mode, the coordinate label in the picture.
  void NastavSkalovani(bool skalovat) { volby_.Skalovat = skalovat; }
  void NastavInterpolaci(TInterpolace interpolace) { volby_.Interpolace = interpolace; }
  void NastavSouradniceVeSnimku(bool zobrazit) { volby_.SouradniceVeSnimku = zobrazit; }
  // The rotation menu's two check items (read by the next load), the JPEG quality item, the
  // loupe's "save coordinates" item.
  void NastavAplikovatNaVsechny(bool zapnuto) { volby_.AplikovatNaVsechny = zapnuto; }
  void NastavOtaceniPodleExifu(bool zapnuto) { volby_.OtacetPodleExifu = zapnuto; }
  void NastavKvalituJpeg(uint8_t kvalita) { volby_.KvalitaKom = kvalita; }
  void NastavUkladaniSouradnic(bool zapnuto) { volby_.UlozSouradnice = zapnuto; }
  // The loupe around a view point, around its centre, and the pane's new size.
  void SpocitejObdelnikLupy(int32_t x, int32_t y);
  void PrepocitejLupu() { SpocitejObdelnikLupy(lupa_.StredLupy.x, lupa_.StredLupy.y); }
  void NastavVelikostLupy(int32_t sirka, int32_t vyska);
  // Turns and mirrors of the shown image.
  void Otoc(TOperaceRotace operace) { rotace_->RotaceMenu(operace); }
  // The statistics of the shown file, cached in its record (held back while busy).
  void ZjistiMedian();
  // Thumbnails: a run over one position or all (-1), and the grid's own stretch.
  void PozadejNahledy(int32_t Index);
  void NastavNahledyIndividualne(bool individualne);
  // Moving files aside.
  void PresunVybrane() { mazani_->PresunSoubor(); }
  void HromadneMazani() { mazani_->mi_HromadneMazaniClick(); }
  // Space: the slideshow or the SER player starts or stops; false when neither is shown.
  bool PrehrajNeboZastav();
  // A running slideshow stops (a header window opens, the mode changes).
  void ZastavPrezentaci() { emit ZastavitPrezentaci(); }
  // The header's rows in the preferred order.
  void SeradParametry();
  // F1: the about box; while busy it opens once the work has ended, not inside it.
  void UkazOProgramu();
  // The language changed: the texts that show state are written again.
  void ZmenaJazyka() { emit JazykZmenen(); }
  // A close request: true when it may be carried out now; otherwise it is held back until the
  // work ends (or until the thumbnail run that waits has been stopped) and `zavri` runs then.
  bool MuzeZavrit(std::function<void()> zavri);
  // Shut-down begins: nothing held back runs any more, both players stop, the views detach.
  void ZacniUkonceni();
  // The release sequence of shut-down: runs stopped, records, image and bitmaps released, the
  // workers joined. Nothing of the viewer works afterwards.
  void Uvolni();

  // IOknoMrizky (the grid), IPrezentace (the slideshow), ISerPrehravac (the SER player).
  size_t PocetSouboru() const override { return seznam_.SouboryVSeznamu(); }
  TStrukturaSouboru* Zaznam(size_t pozice) override;
  QString JmenoSouboru(size_t pozice) const override;
  int AktualniPolozka() const override { return seznam_.AktualniRadek(); }
  void NastavAktualniPolozku(int pozice) override;
  bool JeVybrana(int pozice) const override { return seznam_.Vybrany(pozice); }
  void VyberPolozku(int pozice, bool vybrana) override;
  void ZrusVyberPolozek() override;
  int IndexAktualnihoSouboru() const override { return seznam_.IndexAktualnihoSouboru; }
  // Loads the file of a list position (the grid, a held-back request); held back while busy.
  void NactiSoubor(int pozice) override;
  // The switch between the single image and the thumbnail grid; held back while busy.
  void PrepniNahledy() override;
  void MrizkaRozlozena(int sloupcu) override { sloupcu_ = sloupcu; }
  void ZamerPohled() override { emit ZamereniPohledu(); }
  int PocetRadku() const override { return static_cast<int>(seznam_.SouboryVSeznamu()); }
  int AktualniRadek() const override { return seznam_.AktualniRadek(); }
  std::string JmenoRadku(int radek) const override { return seznam_.Jmeno(radek); }
  void PrejdiNaRadek(int cil, int puvodni) override;
  void PrezentaceBezi(bool bezi) override;
  TCteni ZobrazSnimekSer(uint64_t index) override;
  void PrehravaniSerBezi(bool bezi) override;
  // IZdrojUlozeni (the exports).
  TObrazExportu ObrazUlozeni(int co) override;
  QImage ObrazSachovnice() override;
  std::string SlozkaUlozeni() const override { return Sdileny().SoucasnyAdresar; }
  std::string JmenoZobrazeneho() const override;
  const IKeyValueTable* ParametryUlozeni() const override { return &parametry_; }
  TTypOtevrenehoSouboru TypZobrazeneho() const override { return obraz_.TypOtevrenehoSouboru; }
  uint64_t CisloZobrazeneho() const override { return obraz_.Cislo; }
  IMessageBox* OknoZprav() override { return OknoZpravy; }

 signals:
  // The load, in its order.
  void RezimSouboruZmenen(TTypOtevrenehoSouboru typ);  // the kind of the file being read
  void NovyObraz();                                   // a new image was read (panels 2, 3, menus)
  void LimityNastaveny();                             // the options' limits were set: sliders follow
  void TazeniSkonceno();                              // a slider drag ended: the side views repaint
  void PrehravacSerOtevren(uint64_t snimku, uint64_t citelnych);  // a SER file's frame 0 is shown
  void ObrazNelzeNacist(TStavNacteni stav);           // the load failed: views emptied
  void ObrazNacten();                                 // a load succeeded (median panel)
  void NacitaniSkoncilo(TBitovaHloubka trida, bool barevny);  // every load ends here
  void ObrazUvolnen(bool bitmapy);                    // the image (and the bitmaps) released
  void PriblizeniProMalyObraz(uint32_t sirka, uint32_t vyska);  // a load raises the zoom for it
  void DrzetPrezentaci(bool drzet);                   // a load runs: the slideshow's timer waits
  // The list.
  void AdresarSeCte(const std::string& adresar);      // a folder is about to be read: the caption
  void SouboryNacteny();                              // the folder gave files
  void SeznamPrazdny();                               // the folder gave none, or the last went
  void NicNepresunuto();                              // moving refused while work ran
  void PocetSouboruZmenen(size_t souboru);            // the number of listed files changed
  void ZamereniPohledu();                             // the view takes the focus
  // Options and views.
  void VolbyZmeneny();                                // an option changed by a command: controls follow
  void KrokPohledu(TKrokPrepinace krok);              // a step for the view (timer, cut-out, size, repaint)
  void PrepocitatVyrez();                             // the view's cut-out is rebuilt at its next paint
  void PriblizeniPozadano(int16_t priblizeni);        // the zoom to take (a key chose it)
  void InformaceZmeneny(bool zobrazeny);
  void RezimZobrazeniZmenen(TRezimZobrazeni rezim);
  void RezimPrehravaniZmenen(bool prehravani);
  void LupaZmenena();                                 // the loupe moved: the view and the pane repaint
  void ParametryZmeneny();                            // the header table shows the rows anew
  void MedianZmenen();                                // the shown file's statistics are known
  void NahledyPrepnuty(bool zobrazit);                // the grid or the single image is shown
  void MrizkaZastarala();                             // the grid is laid out anew
  void NahledyNaZobrazeny();                          // the grid shows the selection, scrolled to the file shown
  void MrizkaPrekreslit();                            // the grid repaints (a run starts or ends)
  void NahledHotov(size_t pozice);                    // a thumbnail became ready: its cell repaints
  void PrezentaceSpustena(bool bezi);                 // controls that must not act while it plays
  void PrehravaniSerSpusteno(bool bezi);
  void SerPrehravacZobrazen(bool zobrazen);
  void ZavritSer();                                   // the SER player has nothing to play any more
  void ZastavitPrezentaci();                          // a running slideshow stops
  void PrehrajNeboZastavPrezentaci();                 // Space on the slideshow's controls
  void PrehrajNeboZastavSer();                        // Space on the SER player
  void JazykZmenen();                                 // the status texts follow the language
  void ChybaVykresleni(const QString& duvod);         // the render failed
  void ZavritPoNahledech();                           // a close held back for a thumbnail run is due
  void Otoceno();                                     // the shown image was turned and rendered
  void Ukoncuje();                                    // shut-down: the views paint and react no more

 private:
  // The SER player's bar is shown (or goes), and the panels hear of it.
  void UkazPrehravacSer(bool ukazat);
  // While busy, holds `akce` back for the image shown now: it runs later only while that image
  // is still shown. True when it was held back.
  bool OdlozProObraz(TPozadavek druh, void (TProhlizec::*akce)());
  // IOknoNacitani.
  IProgress* UkazatelPrubehu() override { return Prubeh; }
  IKeyValueTable* TabulkaParametru() override { return &parametry_; }
  void ZobrazChybu(const std::string& text) override;
  void NastavLimityProNovyObraz(TReprezentaceDat predchozi) override;
  bool RoztahniPriNacteni() override { return AutomatickyRoztahni(); }
  // IHostitelSeznamu.
  void PredCtenimAdresare(const std::string& adresar) override;
  void SeznamNaplnen() override;
  void NeniCoZobrazit() override;
  void PoCteniAdresare(size_t souboru) override;
  void NactiSoubor(const std::string& jmeno) override;
  void VyberPrevzat() override;
  // IHostitelMazani.
  IMessageBox* Zpravy() override { return OknoZpravy; }
  bool ZastavNahledy() override;
  void PocetSouboruZmenenPoPresunu() override { emit PocetSouboruZmenen(seznam_.SouboryVSeznamu()); }
  void PresunOdmitnut() override { emit NicNepresunuto(); }
  void VytvorNahledy() override { PozadejNahledy(-1); }
  void RozmistiNahledy() override { emit MrizkaZastarala(); }
  uint64_t ZobrazHromadneMazani(TPodkladyHromadnehoMazani podklady) override;

  void Propoj();
  // The steps of a display switch whose new value the options hold.
  void ProvedPrepinac(TPrepinac prepinac);
  // The user's limit change on the options' limits (held back while a load or a stretch runs).
  void ProvedZmenuLimitu(bool horni);
  // The steps of a display switch; the controls' own (check marks) follow VolbyZmeneny.
  void ProvedKrok(TKrokPrepinace krok);
  // Sets the options' limits as the two sliders would take `cil` (each its maximum, then its
  // position), and announces LimityNastaveny.
  void NastavLimity(const TStavLimitu& cil);

  TStavPrace prace_;
  TZobrazenyObraz obraz_;
  TVolbyZobrazeni volby_;
  TStavPohledu pohled_;
  TTabulkaHodnot parametry_;
  TLupa lupa_;
  // The readout's reader of the shown file's float values (it keeps the file open).
  mutable THodnotySouboru hodnotySouboru_;
  int32_t sirkaLupy_ = 0, vyskaLupy_ = 0;
  bool tazeni_ = false;
  bool serViditelny_ = false;
  int sloupcu_ = 1;
  int32_t odlozenyBeh_ = -1;  // the list position of a run held back (-1 every file)
  bool zavritPoNahledech_ = false;
  TModelSeznamu seznam_;
  std::unique_ptr<TRizeniVykresleni> vykresleni_;
  std::unique_ptr<TRotaceObrazu> rotace_;
  std::unique_ptr<TNacitani> nacitani_;
  std::unique_ptr<TRizeniSeznamu> soubory_;
  std::unique_ptr<TMazaniSouboru> mazani_;
  std::unique_ptr<TRizeniNahledu> nahledy_;
  std::unique_ptr<TUlozeniSnimku> ulozeni_;
};

/*
 * Builds the main window and acts as the hub its panels and controllers call back into. The
 * constructor creates the controllers that share Zobrazeny, Volby and Prace, lays out the widgets,
 * builds the menus and wires the signals. PrvotniSpusteni then reads the settings and puts on the
 * glyphs. A request that arrives while Prace is busy is stored with Odloz and replayed from the
 * event loop through NaplanujSpusteni. FormCloseQuery stops the work, releases the data in order
 * and saves the settings before the window may close.
 */
#include "ui/hlavni.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPixmap>
#include <QSignalBlocker>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/jazyk.h"
#include "common/pomocne_fce.h"
#include "common/seznam_razeni.h"
#include "render/definice_vlaken.h"
#include "ui/barevna_schemata.h"
#include "ui/datum_sestaveni.h"
#include "ui/filtr_udalosti.h"
#include "ui/jazyk_qt.h"
#include "ui/hlavicky_okna.h"
#include "ui/kurzor.h"
#include "ui/mapa_klaves.h"
#include "ui/nabidky_tlacitek.h"
#include "ui/okna.h"
#include "ui/prvky.h"
#include "ui/rozsahy_posuvniku.h"
#include "ui/straz.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

template <class W>
W* SPopiskem(QWidget* rodic, const char* jmeno, const char* popisek) {
  // The label is read as UTF-8, so the Czech letters of the literals arrive intact.
  auto* w = Prvek<W>(rodic, jmeno);
  w->setText(QString::fromUtf8(popisek));
  return w;
}

// A flat button whose glyph start-up puts on (the table below).
QToolButton* TlacitkoProGlyf(QWidget* rodic, const char* jmeno) {
  auto* t = Prvek<QToolButton>(rodic, jmeno);
  t->setIconSize(QSize(24, 24));
  t->setAutoRaise(true);
  return t;
}

// The submenu is parented to its menu, which owns it and deletes it with itself.
QMenu* Podmenu(QMenu* menu, const char* jmeno, const char* text) {
  auto* m = new QMenu(QString::fromUtf8(text), menu);
  m->setObjectName(QString::fromLatin1(jmeno));
  menu->addMenu(m);
  return m;
}

// A pop-up menu owned by rodic and put into no menu bar. It is shown by hand, or through a button
// pairing.
QMenu* Menu(QWidget* rodic, const char* jmeno) {
  auto* m = new QMenu(rodic);
  m->setObjectName(QString::fromLatin1(jmeno));
  return m;
}

// Lays a widget's children in one vertically centred row, with 2-pixel side margins and no top or
// bottom margin.
QHBoxLayout* Radek(QWidget* w, int mezera = 4) {
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(2, 0, 2, 0);
  l->setSpacing(mezera);
  l->setAlignment(Qt::AlignVCenter);
  return l;
}

// Loads glyfy/NAME.png from the compiled resources. A name with no such file gives a null image.
QImage Zdroj(const char* jmeno) { return QImage(QStringLiteral(":/glyfy/%1.png").arg(QLatin1String(jmeno))); }

// Which controls receive which glyph at start-up: of this window, or "window.control" of a
// window it owns.
struct TGlyf {
  // The resource name that Zdroj receives.
  const char* Zdroj;
  // Object names found by NactiGlyfy. A dotted name is found in two steps, first the window and
  // then the control inside it.
  std::initializer_list<const char*> Prvky;
  bool PruhlednaPurpurova = false;  // $FF00FF becomes transparent
};
// One glyph may serve several controls. For example, ULOZIT goes to the save buttons of both the
// sort-order window and the header editor.
const TGlyf Glyfy[] = {
    {"LUPA", {"mi_ZobrazLupu"}},
    {"ROHY", {"mi_ZobrazSachovnici"}},
    {"SKRYJ", {"mi_Skryj", "mi_ignoruj_otaceni_z_exifu", "mi_b_zadny"}},
    {"ZNOVUNACIST", {"tl_znovu_nacti"}},
    {"PREVRAT_HORIZONTALNE", {"tl_rotace_obrazu", "mi_horizontalne"}},
    {"ROTLEVA", {"mi_doleva"}},
    {"ROTPRAVA", {"mi_doprava"}},
    {"ROT180", {"mi_otoc_180"}},
    {"PREVRAT_VERTIKALNE", {"mi_vertikalne"}},
    {"PRO_VSECHNY", {"mi_aplikuj_na_vsechny"}},
    {"PRIDAT", {"frm_razeni.tl_pridat", "frm_editor.tl_pridat"}},
    {"ODEBRAT", {"frm_razeni.tl_odebrat"}},
    {"VLASTNI", {"frm_razeni.tl_vlastni"}},
    {"ULOZIT", {"frm_razeni.tl_ulozit", "frm_editor.tl_uloz"}},
    {"SIPKA_NAHORU", {"frm_razeni.tl_nahoru"}},
    {"SIPKA_DOLU", {"frm_razeni.tl_dolu"}},
    {"OBNOVIT", {"frm_editor.tl_obnovit_puvodni", "frm_HromadneMazani.tl_vychozi"}},
    {"HROMADNA_UPRAVA", {"frm_editor.tl_uprava"}},
    {"B_RGGB", {"mi_b_rggb"}},
    {"B_GRBG", {"mi_b_grbg"}},
    {"B_GBRG", {"mi_b_gbrg"}},
    {"B_BGGR", {"mi_b_bggr"}},
    {"JAZ_CZ", {"mi_JazykCesky"}, true},
    {"JAZ_UK", {"mi_JazykAnglicky"}, true},
    {"NASTAVENI", {"tl_Nastaveni"}},
};

// The progress strip under the view while the shown image's statistics are computed: one step
// per channel, pending messages run between the steps; afterwards the strip is hidden and its
// maximum is the load's 100 again.
class TPrubehMedianu : public IMedianProgress {
 public:
  // Both pointers are borrowed. With a null strip every call except ZpracujZpravy does nothing.
  TPrubehMedianu(TUkazatelPrubehu* pruh, QWidget* pas) : pruh_(pruh), pas_(pas) {}
  // Runs when the caller's scope ends, whether the median succeeded or not. The strip is therefore
  // never left with a channel count as its maximum.
  ~TPrubehMedianu() override {
    if (!pruh_) return;
    pas_->hide();
    pruh_->NastavMaximum(100);
    pruh_->FAktualizujPozici(0);
  }
  // With 3 channels the maximum becomes 3, so each MedianAktualizujPrubeh call fills a third of
  // the strip.
  void MedianPripravPrubeh(int32_t pocetKanalu) override {
    if (!pruh_) return;
    pruh_->NastavMaximum(pocetKanalu);
    pruh_->FAktualizujPozici(0);
    pas_->show();
  }
  // repaint paints at once. update would wait for the event loop, which runs only in ZpracujZpravy
  // between the steps.
  void MedianAktualizujPrubeh() override {
    if (!pruh_) return;
    pruh_->FAktualizujPozici(pruh_->Pozice + 1);
    pas_->repaint();
  }
  void ZpracujZpravy() override { QCoreApplication::processEvents(); }

 private:
  TUkazatelPrubehu* pruh_;
  QWidget* pas_;
};

}  // namespace

// The glyphs live in the UI library's resources, which a static library must register itself.
static void RegistrujZdroje() { Q_INIT_RESOURCE(kelvora); }

// The order of steps matters. The controllers exist before VytvorOvladace hands them to the
// panels. The menus come after the panels whose actions they reuse. Ulozeni comes after VytvorMenu
// has filled KvalityJpeg. Propoj comes last, when every sender and receiver exists.
Tfrm_hlavni::Tfrm_hlavni(QWidget* rodic) : QMainWindow(rodic) {
  RegistrujZdroje();
  setObjectName("frm_hlavni");
  setMinimumSize(1008, 680);
  resize(1008, 680);
  Seznam = new TModelSeznamu(this);
  Vykresleni = new TRizeniVykresleni(Zobrazeny, Volby, Prace, this);
  Rotace = new TRotaceObrazu(Zobrazeny, *Vykresleni, Prace, this);
  Nacitani = new TNacitani(Zobrazeny, Volby, Prace, *Vykresleni, *Rotace, *Seznam, *this, this);
  StavovyRadek = new TStavovyRadek(this);
  setStatusBar(StavovyRadek);
  VytvorOvladace();
  VytvorMenu();
  Ulozeni = new TUlozeniSnimku(*this, KvalityJpeg, this);
  Propoj();
  // Requests held back while busy run from the event loop once the work has ended.
  Prace.NaplanujSpusteni = [this] { QTimer::singleShot(0, this, [this] { Prace.SpustOdlozene(); }); };

  // FormCreate: files dropped on the window go to DropFiles; PomerDPI from the text size
  // ("Áy" designed 15 x 18 pixels) or the open button's height (designed 32).
  setAcceptDrops(true);
  const QFontMetrics fm(font());
  const QString vzor = QString::fromUtf8("Áy");
  // Example: if "Áy" is 30 pixels wide and the font 27 high, the ratio is max(2.0, 1.5) = 2.0. A
  // 64-pixel open button also gives 2.0, so the ratio stays 2.0.
  double pomer = std::max(fm.horizontalAdvance(vzor) / 15.0, fm.height() / 18.0);
  pomer = std::max(pomer, Soubory->tl_Otevri->sizeHint().height() / 32.0);
  Sdileny().PomerDPI = pomer;

  // An application-wide filter lets eventFilter see the information pane's resizes, the header
  // table's double clicks and the keys of every control.
  qApp->installEventFilter(this);
}

Tfrm_hlavni::~Tfrm_hlavni() {
  // The views paint and react no more, and no held-back request runs while the widget tree
  // is taken down.
  Pohled->Odpoj();
  // Detached like the view, so neither repaints from data that are going away.
  pbNavigace->Odpoj();
  pnl_histogram->Odpoj();
  pbSachovnice->NastavHostitele(nullptr);
  // Cleared before Zahod, so that from now on no replay timer can be queued against this window.
  Prace.NaplanujSpusteni = nullptr;
  Prace.Zahod();
  // Removed here because it was installed on qApp, which outlives the window.
  qApp->removeEventFilter(this);
}

void Tfrm_hlavni::VytvorOvladace() {
  auto* stred = new QWidget(this);
  setCentralWidget(stred);
  auto* svisle = new QVBoxLayout(stred);
  svisle->setContentsMargins(0, 0, 0, 0);
  svisle->setSpacing(0);

  // The view first: the top panel holds its zoom button and fit switch.
  Pohled = new TPohled(*Vykresleni, Volby, Zobrazeny, Prace, *this);

  // Top panel.
  pnl_horni = Prvek<QWidget>(stred, "pnl_horni");
  // The top row has a fixed height, so the splitter below takes all the height that changes.
  pnl_horni->setFixedHeight(42);
  auto* horni = Radek(pnl_horni, 4);
  tl_Nahledy = SPopiskem<QPushButton>(pnl_horni, "tl_Nahledy", "Náhledy");
  tl_rotace_obrazu = TlacitkoProGlyf(pnl_horni, "tl_rotace_obrazu");
  tl_Informace = SPopiskem<QPushButton>(pnl_horni, "tl_Informace", "Zobrazit informace z FITu (f)");

  // The three overlay panels share one place; at most one of them is shown.
  auto* prekryvy = new QWidget(pnl_horni);
  // All three overlay panels go into cell 0,0 of one grid, so they overlap and their visibility
  // decides which one shows.
  auto* pk = new QGridLayout(prekryvy);
  pk->setContentsMargins(0, 0, 0, 0);
  pnl_ovl_raw = Prvek<QWidget>(prekryvy, "pnl_ovl_raw");
  auto* raw = Radek(pnl_ovl_raw);
  rbSurove = SPopiskem<QRadioButton>(pnl_ovl_raw, "rbSurove", "Surová data");
  rbNahled = SPopiskem<QRadioButton>(pnl_ovl_raw, "rbNahled", "Náhled");
  // Checked before Propoj runs, so this default starts no ZmenTypRawDat at construction.
  rbNahled->setChecked(true);
  raw->addWidget(rbSurove);
  raw->addWidget(rbNahled);

  pnl_ovl_nah = Prvek<QWidget>(prekryvy, "pnl_ovl_nah");
  auto* nah = Radek(pnl_ovl_nah);
  rb_Nahledy_spolecne = SPopiskem<QRadioButton>(pnl_ovl_nah, "rb_Nahledy_spolecne", "Nastavený histogram");
  rb_Nahledy_individualne =
      SPopiskem<QRadioButton>(pnl_ovl_nah, "rb_Nahledy_individualne", "Individuální histogram");
  rb_Nahledy_spolecne->setChecked(true);
  nah->addWidget(rb_Nahledy_spolecne);
  nah->addWidget(rb_Nahledy_individualne);
  pnl_ovl_nah->hide();

  pnl_ovl_prehravani = new TPanelPrehravani(*this, prekryvy);
  // The raw-data panel is the one left visible at start.
  pnl_ovl_prehravani->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{pnl_ovl_raw, pnl_ovl_nah, pnl_ovl_prehravani})
    pk->addWidget(w, 0, 0, Qt::AlignLeft);

  tl_Nastaveni = TlacitkoProGlyf(pnl_horni, "tl_Nastaveni");
  tl_Nastaveni->setFixedSize(32, 32);
  for (QWidget* w : std::initializer_list<QWidget*>{tl_Nahledy, Pohled->tl_Priblizeni, Pohled->cbSkalovani,
                                                    tl_rotace_obrazu, tl_Informace, prekryvy})
    horni->addWidget(w);
  // The stretch pushes the settings button to the right edge.
  horni->addStretch(1);
  horni->addWidget(tl_Nastaveni);
  svisle->addWidget(pnl_horni);

  // Left panel, view, information pane.
  Rozdeleni = new QSplitter(Qt::Horizontal, stred);
  // A drag on a handle cannot collapse a panel, so the minimum widths of 275 and 330 hold.
  Rozdeleni->setChildrenCollapsible(false);
  // Stretch 1 gives the splitter all the height below the top row.
  svisle->addWidget(Rozdeleni, 1);

  pnl_hlavni = Prvek<QWidget>(Rozdeleni, "pnl_hlavni");
  pnl_hlavni->setMinimumWidth(275);
  auto* levy = new QVBoxLayout(pnl_hlavni);
  levy->setContentsMargins(2, 2, 2, 2);
  levy->setSpacing(4);
  // Made without a parent and handed to the limits panel together with the window.
  pnl_histogram = new TPanelHistogramu(Vykresleni->Vystupy(), Prace);
  Limity = new TPanelLimitu(Volby, Prace, *this, pnl_histogram, pnl_hlavni);
  Prepinace = new TPanelPrepinacu(Volby, *this, pnl_hlavni);
  Soubory = new TPanelSouboru(*Seznam, Prace, *this, pnl_hlavni);
  Mazani = new TMazaniSouboru(*Seznam, *Soubory, Prace, *this, this);
  Klavesy = new TMapaKlaves(*this, this);
  Hlavicky = new THlavickyOkna(*this, this);
  levy->addWidget(Limity);
  levy->addWidget(Prepinace);
  // The file list takes whatever height the limits and switches leave.
  levy->addWidget(Soubory, 1);

  // The view: the scroll box, the thumbnail area behind it, the SER bars below.
  auto* oblast = new QWidget(Rozdeleni);
  auto* ov = new QVBoxLayout(oblast);
  ov->setContentsMargins(0, 0, 0, 0);
  ov->setSpacing(0);
  auto* plochy = new QWidget(oblast);
  auto* pg = new QGridLayout(plochy);
  pg->setContentsMargins(0, 0, 0, 0);
  // The grid and the view share cell 0,0. The grid starts hidden, and PrepniNahledy swaps the two.
  PanelNahledu = new TMrizkaNahledu(*this, plochy);
  PanelNahledu->hide();
  pg->addWidget(PanelNahledu, 0, 0);
  pg->addWidget(Pohled, 0, 0);
  ov->addWidget(plochy, 1);

  pnl_ser_prehravani = new TPanelSerPrehravani(*this, oblast);
  pnl_ser_prehravani->hide();
  ov->addWidget(pnl_ser_prehravani);

  // Information pane, top to bottom.
  pnl_Informace = Prvek<QWidget>(Rozdeleni, "pnl_Informace");
  pnl_Informace->setMinimumWidth(330);
  auto* info = new QVBoxLayout(pnl_Informace);
  info->setContentsMargins(0, 0, 0, 0);
  info->setSpacing(2);
  pbNavigace = new TNavigace(*Vykresleni, *Pohled, Prace, pnl_Informace);
  // Hidden until the view emits NavigaceViditelna.
  pbNavigace->setFixedHeight(200);
  pbNavigace->hide();
  info->addWidget(pbNavigace);

  pnl_median = new TPanelMedianu(pnl_Informace);
  pnl_median->NastavHostitele(this);
  info->addWidget(pnl_median);

  vlParametry = Prvek<TTabulkaParametru>(pnl_Informace, "vlParametry");
  vlParametry->NastavTitulky(QString::fromUtf8("Vlastnost"), QString::fromUtf8("Hodnota"));
  // The table takes what the navigation view, the median panel and the side pane leave, down
  // to nothing, so that the side pane is always whole in the window.
  vlParametry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  // Stretch 1 makes the table the part of the pane that grows and shrinks.
  info->addWidget(vlParametry, 1);

  pnl_Sachovnice = Prvek<QWidget>(pnl_Informace, "pnl_Sachovnice");
  auto* sach = Radek(pnl_Sachovnice);
  tl_VlastniRazeni = SPopiskem<QPushButton>(pnl_Sachovnice, "tl_VlastniRazeni", "Vlastní řazení hodnot");
  tl_Sachovnice = SPopiskem<QPushButton>(pnl_Sachovnice, "tl_Sachovnice", "Zobrazit...");
  sach->addWidget(tl_VlastniRazeni);
  sach->addStretch(1);
  sach->addWidget(tl_Sachovnice);
  info->addWidget(pnl_Sachovnice);
  pbSachovnice = new TPanelSachovnice(pnl_Informace);
  pbSachovnice->setMinimumHeight(200);
  pbSachovnice->NastavHostitele(this);
  info->addWidget(pbSachovnice);
  // Stays hidden until PouzijNastaveni applies UkazInformace.
  pnl_Informace->hide();

  // Only the view, at index 1, grows with the window. The side panels keep their widths.
  Rozdeleni->setStretchFactor(0, 0);
  Rozdeleni->setStretchFactor(1, 1);
  Rozdeleni->setStretchFactor(2, 0);
  // Handle 2 lies between the view and the information pane.
  Splitter2 = Rozdeleni->handle(2);
  Splitter2->setObjectName("Splitter2");
  Geometrie = new TGeometrieOkna(this, Rozdeleni);

  // The progress strip above the status bar, laid over the bottom of the panels: showing it for
  // a load neither resizes the view nor moves the window's contents. It is opaque, so showing it
  // paints nothing beneath.
  pnl_ukazatel = Prvek<QWidget>(stred, "pnl_ukazatel");
  // Filled, so the strip hides what lies under it.
  pnl_ukazatel->setAutoFillBackground(true);
  auto* uk = new QVBoxLayout(pnl_ukazatel);
  uk->setContentsMargins(1, 1, 1, 1);
  pnl_ukazatel->hide();
  // The 5-pixel strip plus a 1-pixel margin above and below it gives 7 rows.
  constexpr int vyskaUkazatele = 7;
  // The strip is in no layout, so it is placed by hand on the central widget's bottom 7 rows at
  // each resize. Returning false lets the resize reach the widget as usual.
  stred->installEventFilter(new TFiltrUdalosti(stred, [this, stred](QObject*, QEvent* e) {
    if (e->type() == QEvent::Resize)
      pnl_ukazatel->setGeometry(0, stred->height() - vyskaUkazatele, stred->width(), vyskaUkazatele);
    return false;
  }));
}

void Tfrm_hlavni::VytvorMenu() {
  // The view's pop-up menu, from the actions of the panels that own them.
  kont_vystup = Menu(this, "kont_vystup");
  // The same QAction objects live in their panels and here, so their checked and enabled states
  // stay in step in both places.
  kont_vystup->addActions({Pohled->mi_Skalovani, Prepinace->mi_Inverze, Prepinace->mi_SuperpixelCFA});
  kont_vystup->addSeparator();
  kont_vystup->addAction(Limity->mi_Autohist);
  kont_vystup->addMenu(Pohled->MenuItem3);
  kont_vystup->addMenu(Prepinace->MenuItem10);
  kont_vystup->addSeparator();
  MenuItem8 = Podmenu(kont_vystup, "MenuItem8", "Uložit snímek");
  mi_UlozVyrez = Polozka(MenuItem8, "mi_UlozVyrez", "Zobrazený výřez");
  mi_UlozCelySnimek = Polozka(MenuItem8, "mi_UlozCelySnimek", "Celý snímek");
  kont_vystup->addAction(Pohled->mi_SouradniceVeSnimku);
  mi_RezimPrehravani = Polozka(kont_vystup, "mi_RezimPrehravani", "Přehrávání snímků", true);
  mi_Editor = Polozka(kont_vystup, "mi_Editor", "Editor FITS hlavičky");
  kont_vystup->addSeparator();
  mi_Smazat = Polozka(kont_vystup, "mi_Smazat", "Přesunout vybrané soubory do smazaných (delete)");
  mi_HromadneMazani = Polozka(kont_vystup, "mi_HromadneMazani", "Hromadné mazání");
  connect(mi_Smazat, &QAction::triggered, Mazani, &TMazaniSouboru::mi_SmazatClick);
  connect(mi_HromadneMazani, &QAction::triggered, Mazani, &TMazaniSouboru::mi_HromadneMazaniClick);

  // The rotation menu: the three turns, the two mirrors, the two check items.
  kont_rotace_obrazu = Menu(this, "kont_rotace_obrazu");
  mi_doleva = Polozka(kont_rotace_obrazu, "mi_doleva", "Otoč doleva");
  mi_doprava = Polozka(kont_rotace_obrazu, "mi_doprava", "Otoč doprava");
  mi_otoc_180 = Polozka(kont_rotace_obrazu, "mi_otoc_180", "Otoč o 180°");
  kont_rotace_obrazu->addSeparator();
  mi_horizontalne = Polozka(kont_rotace_obrazu, "mi_horizontalne", "Převrať horizontálně");
  mi_vertikalne = Polozka(kont_rotace_obrazu, "mi_vertikalne", "Převrať vertikálně");
  kont_rotace_obrazu->addSeparator();
  mi_aplikuj_na_vsechny =
      Polozka(kont_rotace_obrazu, "mi_aplikuj_na_vsechny", "Aplikovat na všechny snímky", true);
  mi_ignoruj_otaceni_z_exifu =
      Polozka(kont_rotace_obrazu, "mi_ignoruj_otaceni_z_exifu", "Ignorovat otočení z EXIFu", true);

  kont_nastaveni = Menu(this, "kont_nastaveni");
  mi_JazykCesky = Polozka(kont_nastaveni, "mi_JazykCesky", "Česky");
  mi_JazykAnglicky = Polozka(kont_nastaveni, "mi_JazykAnglicky", "English");
  // Tag 0 or 1 is kept in the action's data. mi_ZmenajazykaClick takes 1 as English and any other
  // value as Czech.
  for (auto [polozka, tag] : {std::pair{mi_JazykCesky, 0}, std::pair{mi_JazykAnglicky, 1}}) {
    polozka->setData(tag);
    // The action is captured by value, one per lambda, for the loop variable's copy.
    connect(polozka, &QAction::triggered, this, [this, p = polozka] { mi_ZmenajazykaClick(p); });
  }
  kont_nastaveni->addSeparator();
  mi_BarevnaSchemata = Podmenu(kont_nastaveni, "mi_BarevnaSchemata", "Barevná schémata");
  mi_VychoziBarevneSchema = Polozka(mi_BarevnaSchemata, "mi_VychoziBarevneSchema", "Výchozí");
  mi_VlastniBarevneSchema = Polozka(mi_BarevnaSchemata, "mi_VlastniBarevneSchema", "Vlastní");
  mi_BarevnaSchemata->addSeparator();
  mi_Upravit_vlastni = Polozka(mi_BarevnaSchemata, "mi_Upravit_vlastni", "Upravit vlastní schéma");
  kont_nastaveni->addSeparator();
  kont_nastaveni->addMenu(Prepinace->MenuItem11);
  MenuItem12 = Podmenu(kont_nastaveni, "MenuItem12", "Kvalita JPG");
  {
    // Both tables hold seven entries. The loop indexes them by KvalityJpeg.size(), which must
    // therefore not exceed seven.
    static constexpr const char* Jmena[] = {"MenuItem16", "MenuItem17", "MenuItem18", "MenuItem19",
                                            "MenuItem20", "MenuItem21", "MenuItem22"};
    static constexpr const char* Popisky[] = {"70%", "75%", "80%", "85%", "90%", "95%", "100%"};
    // A QActionGroup is exclusive by default, so exactly one quality stays checked.
    auto* g = new QActionGroup(MenuItem12);
    for (size_t i = 0; i < KvalityJpeg.size(); ++i) {
      KvalityJpeg[i] = Polozka(MenuItem12, Jmena[i], Popisky[i], true);
      g->addAction(KvalityJpeg[i]);
    }
    // 70% is checked until PouzijNastaveni picks the stored one.
    KvalityJpeg[0]->setChecked(true);
  }

  new TNabidkyTlacitek({{tl_rotace_obrazu, kont_rotace_obrazu}, {tl_Sachovnice, pbSachovnice->kont_zobraz}},
                       {tl_Nastaveni, kont_nastaveni}, this);
}

void Tfrm_hlavni::Propoj() {
  // After a render: the view's size, the histogram panel and the side views, the navigation
  // picture, the times.
  connect(Vykresleni, &TRizeniVykresleni::VelikostPohledu, Pohled, &TPohled::cbSkalovaniChange);
  // The side views repaint only while no limit slider is being dragged and the pane is visible.
  // TazeniSkonceno repaints them when the drag ends.
  connect(Vykresleni, &TRizeniVykresleni::HistogramPrekreslen, this, [this] {
    pnl_histogram->update();
    if (!Limity->TazeniPosuvniku && InformaceViditelne()) {
      if (!pbSachovnice->isHidden()) pbSachovnice->update();
      if (!pbNavigace->isHidden()) pbNavigace->update();
    }
  });
  connect(Vykresleni, &TRizeniVykresleni::NavigaceZastarala, pbNavigace, &TNavigace::NakresliNavigacniBitmapu);
  connect(Vykresleni, &TRizeniVykresleni::CasyZmeneny, this, &Tfrm_hlavni::AktualizujCasoveInformace);
  connect(Vykresleni, &TRizeniVykresleni::Selhalo, this, [this](const QString& duvod) {
    // Status panel 5 receives the render's failure reason.
    StavovyRadek->AktualizujTextPanelu(5, Q(STR_CHYBA) + ": " + duvod);
    Pohled->OznacVyrez();
    Pohled->pbVystup->update();
    pbNavigace->update();
  });

  connect(Pohled, &TPohled::Prekresleno, this, &Tfrm_hlavni::AktualizujCasoveInformace);
  connect(Pohled, &TPohled::NavigaceViditelna, pbNavigace, &QWidget::setVisible);
  connect(Pohled, &TPohled::Namalovano, this, [this] {
    if (InformaceViditelne() && !pbNavigace->isHidden()) pbNavigace->update();
  });
  connect(Pohled, &TPohled::TlacitkoUvolneno, this, [this] {
    if (InformaceViditelne()) pbNavigace->update();
  });
  connect(Pohled, &TPohled::KlikPrehravani, pnl_ser_prehravani, &TPanelSerPrehravani::tl_ser_prehravaniClick);
  connect(Pohled, &TPohled::InterpolaceZmenena, this, &Tfrm_hlavni::AktualizujTextInterpolace);
  // MenuPohledu is null while nothing is shown (see NeniCoZobrazit), so a right click then opens
  // nothing.
  connect(Pohled, &QWidget::customContextMenuRequested, this, [this](const QPoint& bod) {
    if (MenuPohledu) MenuPohledu->popup(Pohled->mapToGlobal(bod));
  });

  connect(Limity, &TPanelLimitu::LimitZmenen, this, &Tfrm_hlavni::ZmenaLimitu);
  connect(Limity, &TPanelLimitu::TazeniSkonceno, this, [this] {
    if (InformaceViditelne()) {
      if (!pbSachovnice->isHidden())
        pbSachovnice->update();
      else if (!pbNavigace->isHidden())
        pbNavigace->update();
    }
    // The flag makes the next paint recompute the cut-out with the new limits.
    Vykresleni->Vystupy().PrepocitatVyrez = true;
    if (Sdileny().ZobrazNahledy)
      PozadejNahledy(-1);
    else
      Pohled->pbVystup->update();
  });
  connect(Limity, &TPanelLimitu::NahledyZastarale, this, [this] { PozadejNahledy(-1); });

  // The thumbnail grid: its switch, its two stretch radios, its order after a sort, and a
  // close that waited for a run's end.
  connect(tl_Nahledy, &QAbstractButton::clicked, this, [this] { tl_NahledyClick(); });
  // toggled fires for the radio turned off as well. Only the one turned on goes on, so one switch
  // requests one run.
  for (QRadioButton* b : {rb_Nahledy_spolecne, rb_Nahledy_individualne})
    connect(b, &QRadioButton::toggled, this, [this](bool zapnuto) {
      if (zapnuto) rb_Nahledy_Click();
    });
  connect(Seznam, &TModelSeznamu::Naplnen, this, [this] {
    if (Sdileny().ZobrazNahledy) PanelNahledu->RozmistiNahledy();
  });
  connect(PanelNahledu, &TMrizkaNahledu::BehySkoncily, this, [this] {
    // exchange reads and clears the flag in one step, so only a close that waited for the run goes
    // on, and only once.
    if (!std::exchange(zavritPoNahledech_, false)) return;
    // The close runs from the event loop, after the signal's emitter has returned.
    QTimer::singleShot(0, this, [this] { close(); });
  });

  const std::pair<QAction*, TOperaceRotace> otoceni[] = {{mi_doleva, TOperaceRotace::Doleva},
                                                         {mi_doprava, TOperaceRotace::Doprava},
                                                         {mi_otoc_180, TOperaceRotace::O180},
                                                         {mi_horizontalne, TOperaceRotace::Horizontalne},
                                                         {mi_vertikalne, TOperaceRotace::Vertikalne}};
  for (auto [a, operace] : otoceni)
    connect(a, &QAction::triggered, Rotace, [this, o = operace] { Rotace->RotaceMenu(o); });
  // qOverload<> selects the no-argument update from QWidget's overloads.
  connect(Rotace, &TRotaceObrazu::Otoceno, Pohled->pbVystup, qOverload<>(&QWidget::update));
  connect(Rotace, &TRotaceObrazu::Otoceno, pbSachovnice, [this] {
    pbSachovnice->PrekontrolujPoziciLupy(static_cast<int32_t>(Zobrazeny.SirkaObrazu),
                                         static_cast<int32_t>(Zobrazeny.VyskaObrazu));
  });
  // While rotations apply to all images, the EXIF switch is greyed out.
  connect(mi_aplikuj_na_vsechny, &QAction::toggled, this,
          [this](bool zapnuto) { mi_ignoruj_otaceni_z_exifu->setEnabled(!zapnuto); });

  // The slideshow mode and the exports.
  connect(mi_RezimPrehravani, &QAction::triggered, this, &Tfrm_hlavni::mi_RezimPrehravaniClick);
  // 0 asks for the cut-out in sight and 1 for the whole image, matching co in ObrazUlozeni.
  connect(mi_UlozVyrez, &QAction::triggered, Ulozeni, [this] { Ulozeni->mi_UlozZobrazeniDoJpg(0); });
  connect(mi_UlozCelySnimek, &QAction::triggered, Ulozeni, [this] { Ulozeni->mi_UlozZobrazeniDoJpg(1); });
  connect(pbSachovnice->mi_UlozSachovnici, &QAction::triggered, Ulozeni, &TUlozeniSnimku::mi_UlozSachovniciClick);
  // The header windows and the information pane.
  connect(tl_VlastniRazeni, &QPushButton::clicked, Hlavicky, &THlavickyOkna::tl_VlastniRazeniClick);
  connect(mi_Editor, &QAction::triggered, Hlavicky, &THlavickyOkna::OtevriEditorHlavicky);
  connect(tl_Informace, &QPushButton::clicked, this, &Tfrm_hlavni::tl_InformaceClick);
  // The colour schemes (the custom colours are held by the scheme window's buttons).
  connect(mi_VychoziBarevneSchema, &QAction::triggered, this, [] { NastavVychoziBarevneSchema(); });
  connect(mi_VlastniBarevneSchema, &QAction::triggered, this,
          [] { NastavVlastniBarevneSchema(Okna().frm_barevna_schemata->Barvy()); });
  connect(mi_Upravit_vlastni, &QAction::triggered, this, [] { UpravVlastniSchema(*Okna().frm_barevna_schemata); });

  // The camera-file mode: the radio button that became checked switches.
  for (QRadioButton* b : {rbNahled, rbSurove})
    connect(b, &QRadioButton::toggled, Nacitani, [this](bool zapnuto) {
      // Both radios are connected, but only the one turned on reloads, so a switch reloads once.
      if (zapnuto) Nacitani->ZmenTypRawDat();
    });
}

// Year padded to four digits, month and day to two, so month 3 and day 9 become 03 and 09.
QString Tfrm_hlavni::TextVerze() {
  const TDatumSestaveni d = DatumSestaveni();
  return QStringLiteral("v.%1%2%3")
      .arg(d.Rok, 4, 10, QLatin1Char('0'))
      .arg(d.Mesic, 2, 10, QLatin1Char('0'))
      .arg(d.Den, 2, 10, QLatin1Char('0'));
}

// Runs once after construction. The defaults come before the settings are read, so stored values
// override them. The config path is set before the sort-order window reads its list. The progress
// strip is made before PrubehNacitani is attached to it.
void Tfrm_hlavni::PrvotniSpusteni() {
  TSdilenyStav& s = Sdileny();
  s.Koncime = false;
  StavovyRadek->AktualizujTextPanelu(0, TextVerze());
  pnl_histogram->PrepinacHistogramu = true;
  Zobrazeny.TypOtevrenehoSouboru = tosZadny;
  {
    QPalette p = PanelNahledu->palette();
    p.setColor(QPalette::Window, Qt::black);
    PanelNahledu->setPalette(p);
  }
  // RGB values for panel colours: default, selected and highlighted.
  s.VychoziBarvaPanelu = 0x404040;
  s.VybranaBarvaPanelu = 0x3CC8FF;
  s.ZvyraznenaBarvaPanelu = 0x146E96;
  Zobrazeny.PocetPrvkuObrazu = 0;
  Zobrazeny.TypDatObrazu = rdS16;
  Pohled->NastavPriblizeni(100);
  setWindowTitle(Q(STR_NAZEV));

  // May come back empty. FormCloseQuery then reports that there is no home folder instead of
  // saving.
  KonfSoubor = PripravKonfSoubor();
  s.ZobrazNahledy = false;
  Vykresleni->Vystupy().BmpHstPuvodni.Nastav(255, VyskaHistogramu);
  Vykresleni->Vystupy().BmpHst.Nastav(255, VyskaHistogramu);
  s.RozmerNahledu = 150;
  // A file that cannot be read gives the defaults, like a missing one.
  PouzijNastaveni(NactiNastaveni(KonfSoubor));
  // The sort-order window reads its key list from the same file.
  Okna().frm_razeni->KonfSoubor = KonfSoubor;
  Okna().frm_razeni->NactiSeznamRazeni();

  Prubeh = new TUkazatelPrubehu(pnl_ukazatel);
  Prubeh->setObjectName("Prubeh");
  // Only a placeholder geometry. The pane's layout sizes the strip once it is added.
  Prubeh->setGeometry(1, 1, 1, 5);
  Prubeh->Minimum = 0;
  Prubeh->NastavMaximum(100);
  Prubeh->FAktualizujPozici(0);
  pnl_ukazatel->layout()->addWidget(Prubeh);
  // PrubehNacitani drives this strip and its pane from now on.
  PrubehNacitani.Pripoj(Prubeh, pnl_ukazatel);

  DocasneHodiny = Zdroj("HODINY");
  // The grid shares the clock glyph and gets the one for files it cannot read.
  PanelNahledu->DocasneHodiny = DocasneHodiny;
  PanelNahledu->Chybny = Zdroj("CHYBNY");
  QCoreApplication::processEvents();
  NactiGlyfy();

  pnl_ser_prehravani->hide();
  Zobrazeny.Rotace = {};
  // The colours come from the scheme window, which PouzijNastaveni has already filled with B1 to
  // B4.
  PouzijBarevneSchema(Okna().frm_barevna_schemata->Barvy());
}

// Each glyph is loaded once and its icon shared by all the controls listed for it. A name that
// resolves to neither a button nor an action only prints a warning, so a renamed control never
// stops start-up.
void Tfrm_hlavni::NactiGlyfy() {
  for (const TGlyf& g : Glyfy) {
    QPixmap obraz = QPixmap::fromImage(Zdroj(g.Zdroj));
    // Pure magenta pixels become transparent in the icon.
    if (g.PruhlednaPurpurova) obraz.setMask(obraz.createMaskFromColor(QColor(255, 0, 255)));
    const QIcon ikona(obraz);
    for (const char* jmeno : g.Prvky) {
      const std::string_view j = jmeno;
      const size_t tecka = j.find('.');
      QObject* o =
          tecka == std::string_view::npos
              ? NajdiPrvek(this, j)
              : NajdiPrvek(qobject_cast<QWidget*>(NajdiPrvek(this, j.substr(0, tecka))), j.substr(tecka + 1));
      if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setIcon(ikona);
      else if (auto* a = qobject_cast<QAction*>(o))
        a->setIcon(ikona);
      else
        std::fprintf(stderr, "kelvora: no control %s for the glyph %s\n", jmeno, g.Zdroj);
    }
  }
}

// --- the information pane

void Tfrm_hlavni::tl_InformaceClick() {
  // The splitter hides its handle Splitter2 with the pane and shows it between view and pane.
  pnl_Informace->setVisible(pnl_Informace->isHidden());
  // The splitter is refreshed so that it lays out the pane's new visibility and handle.
  Rozdeleni->refresh();
  // The view's width has changed, so its fit to the window is computed again.
  Pohled->cbSkalovaniChange();
}

// Keeps the side pane square and the information pane no wider than the image calls for. Example:
// a pane 400 wide and an output bitmap 150 wide give mez 300. informace then becomes 400 + 300 −
// 400 = 300, and splitter sizes [275, 800, 400] become [275, 900, 300].
void Tfrm_hlavni::pnl_InformaceResize() {
  if (Sdileny().Koncime || pbSachovnice->isHidden()) return;
  // The pane's resize event arrives before its layout has placed the side pane, which spans the
  // pane's width.
  const QMargins okraje = pnl_Informace->layout()->contentsMargins();
  const int sirka = pnl_Informace->width() - okraje.left() - okraje.right();
  int vyska = sirka;
  pbSachovnice->setFixedHeight(vyska);
  // The height is capped at half the window's height.
  vyska = std::min(vyska, height() / 2);
  // No wider than the image at the loupe's magnification (twice; four times the half-size
  // superpixel picture).
  int informace = pnl_Informace->width();
  int novaSirka = sirka;
  const TBitmapa32& vystup = Vykresleni->Vystupy().VystupniBitmapa;
  if (vystup.Sirka > 0 && vystup.Vyska > 0) {
    // Two output pixels per image pixel, or four per superpixel when the superpixel switch is on.
    const int mez = Volby.Superpixel ? 4 * Vykresleni->Vystupy().BitmapaSuperpixelu.Sirka : 2 * vystup.Sirka;
    if (sirka > mez) {
      informace += mez - sirka;
      novaSirka = mez;
    }
  }
  // An odd width adds one to the pane, and an odd height one to the strip, so both stay even.
  if (novaSirka % 2 != 0) ++informace;
  if (vyska % 2 != 0) ++vyska;
  pbSachovnice->setFixedHeight(vyska);
  if (informace != pnl_Informace->width()) {
    QList<int> sirky = Rozdeleni->sizes();
    // Applied only with exactly the three splitter panels. The view absorbs the change, so the
    // window's width stays the same.
    if (sirky.size() == 3) {
      sirky[1] += sirky[2] - informace;
      sirky[2] = informace;
      Rozdeleni->setSizes(sirky);
    }
  }
}

// --- settings

void Tfrm_hlavni::PouzijNastaveni(const TNastaveni& n) {
  TSdilenyStav& s = Sdileny();
  // Kept so that SeberNastaveni starts from it, which writes fields that no panel collects back
  // unchanged.
  nastaveni_ = n;
  KonfJazyk = n.Jazyk;
  // The language is set first, so that the texts the panels set below come out in it.
  NastavJazykHl(KonfJazyk, Okna().Jazyk, StavJazyka());

  // The window on the screen, maximised when it was; the side panels held to its size.
  Geometrie->Pouzij(n, s.PomerDPI);

  Limity->PouzijNastaveni(n);
  Prepinace->PouzijNastaveni(n);
  Pohled->PouzijNastaveni(n);
  pnl_Informace->setVisible(n.UkazInformace);
  Soubory->PouzijNastaveni(n);
  // An index out of range keeps the default check of 70%.
  if (n.KvalitaKom < KvalityJpeg.size()) KvalityJpeg[n.KvalitaKom]->setChecked(true);
  // Runs after the check, so the saver reads the quality just chosen.
  Ulozeni->ZmenaKvalityJPEG();
  pbSachovnice->PouzijRezim(static_cast<int32_t>(n.Zobrazeni));
  mi_ignoruj_otaceni_z_exifu->setChecked(n.ExifRotace);
  s.BarevneSchema = n.BarevneSchema;
  Okna().frm_barevna_schemata->NastavBarvy({n.B1, n.B2, n.B3, n.B4});
}

TNastaveni Tfrm_hlavni::SeberNastaveni() const {
  const TSdilenyStav& s = Sdileny();
  TNastaveni n = nastaveni_;
  Geometrie->Seber(n, s.PomerDPI);
  n.UkazInformace = !pnl_Informace->isHidden();
  Limity->SeberNastaveni(n);
  Prepinace->SeberNastaveni(n);
  Pohled->SeberNastaveni(n);
  Soubory->SeberNastaveni(n);
  n.Zobrazeni = static_cast<TRezimZobrazeni>(pbSachovnice->RezimZobrazeni);
  // The last item, 100%, is the fallback and is never tested. Example: with 85% checked, i = 3
  // becomes KvalitaKom; with 100% checked, the value stays PocetKvalitJpeg − 1.
  n.KvalitaKom = PocetKvalitJpeg - 1;
  for (size_t i = 0; i + 1 < KvalityJpeg.size(); ++i)
    if (KvalityJpeg[i]->isChecked()) n.KvalitaKom = static_cast<uint8_t>(i);
  n.Jazyk = KonfJazyk;
  n.ExifRotace = mi_ignoruj_otaceni_z_exifu->isChecked();
  n.BarevneSchema = s.BarevneSchema;
  const TVlastniBarvy barvy = Okna().frm_barevna_schemata->Barvy();
  n.B1 = barvy[0];
  n.B2 = barvy[1];
  n.B3 = barvy[2];
  n.B4 = barvy[3];
  return n;
}

// --- keys, drops, shut-down

bool Tfrm_hlavni::eventFilter(QObject* cil, QEvent* udalost) {
  // The side pane is sized when the information pane is, and when it is shown again in it.
  if ((cil == pnl_Informace && udalost->type() == QEvent::Resize) ||
      (cil == pbSachovnice && udalost->type() == QEvent::ShowToParent)) {
    // The side pane is sized before the event goes on, so the layout that follows places it at its
    // new height.
    pnl_InformaceResize();
  } else if (cil == vlParametry->viewport() && udalost->type() == QEvent::MouseButtonDblClick) {
    Hlavicky->OtevriEditorHlavicky();
    // The double click is consumed, so the table does not act on it as well.
    return true;
  }
  // The key map sees every event and may consume it before Qt's default handling.
  if (Klavesy->NahledKlaves(cil, udalost)) return true;
  return QMainWindow::eventFilter(cil, udalost);
}

void Tfrm_hlavni::mi_ZmenajazykaClick(const QAction* polozka) {
  // Any tag other than 1 selects Czech.
  KonfJazyk = polozka->data().toInt() == 1 ? jzAnglictina : jzCestina;
  NastavJazykHl(KonfJazyk, Okna().Jazyk, StavJazyka());
  // With no file open there are no status texts to translate.
  if (Zobrazeny.TypOtevrenehoSouboru == tosZadny) return;
  const uint8_t kod = Zobrazeny.SouborNelzeNacist();
  // For SouborNelzeNacist codes 1 to 4, only panel 2's load error text is shown again in the new
  // language, and the rest is skipped.
  if (kod >= 1 && kod <= 4) {
    StavovyRadek->AktualizujTextPanelu(2, TStavovyRadek::TextChybyNacteni(Zobrazeny.Stav));
    return;
  }
  const int vybrany = Soubory->SeznamSouboru->currentRow();
  // The median panel is refilled only when the record of the selected row already has a known
  // median.
  if (const TStrukturaSouboru* z = Seznam->PlatnaPozice(vybrany) ? Seznam->ZaznamNa(vybrany) : nullptr;
      z && z->MedianZnam[0])
    pnl_median->HodnotyMedianu(*z);
  StavovyRadek->ZobrazVPaneluDatovyTypSouboru(Zobrazeny.TypDatObrazu);
  StavovyRadek->AktualizujTextPanelu(2, TStavovyRadek::TextRozliseni(Zobrazeny.SirkaObrazu, Zobrazeny.VyskaObrazu));
  AktualizujCasoveInformace();
}

void Tfrm_hlavni::dragEnterEvent(QDragEnterEvent* e) {
  // Any drag that carries URLs is accepted. Non-local ones are filtered out only on drop.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Tfrm_hlavni::dropEvent(QDropEvent* e) {
  QStringList soubory;
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) soubory << u.toLocalFile();
  // With no local file the drop is not accepted, and nothing is loaded.
  if (soubory.isEmpty()) return;
  e->acceptProposedAction();
  Soubory->DropFiles(soubory);
}

void Tfrm_hlavni::closeEvent(QCloseEvent* e) {
  bool muze = false;
  // FormCloseQuery decides. A false result keeps the window open until a held-back or later close.
  FormCloseQuery(muze);
  if (muze)
    e->accept();
  else
    e->ignore();
}

// Closing is a state machine. A thumbnail run or busy work makes the method return with CanClose
// false after arranging a later close(). Only when nothing runs does it tear down and save. The
// first complete pass sets ukonceno_, so the repeated close() is accepted at once.
void Tfrm_hlavni::FormCloseQuery(bool& CanClose) {
  CanClose = ukonceno_;
  if (ukonceno_ || zavirani_) return;  // done already, or being done: a second request returns
  if (PanelNahledu->BehVPrubehu()) {
    // Asked for inside a thumbnail run's wait: the run stops, and the window closes once the
    // wait has returned.
    zavritPoNahledech_ = true;
    PanelNahledu->PrerusitNahledy();
    return;
  }
  if (Prace.Zaneprazdneno()) {
    // A load, a render or a folder read runs: the window closes when it has ended.
    Prace.Odloz(TPozadavek::Zavreni, [this] { close(); });
    return;
  }
  TSdilenyStav& s = Sdileny();
  // TStraz holds zavirani_ for this scope, so a close that arrives during the processEvents calls
  // below returns early.
  TStraz zavirani(zavirani_);
  NastavPresypaciHodiny(true);
  // Koncime makes thumbnail requests, grid toggles and side-pane resizes return early from here
  // on.
  s.Koncime = true;
  // Held-back requests are dropped, so none of them runs against released data.
  Prace.Zahod();
  pnl_ovl_prehravani->Zastav();
  pnl_ser_prehravani->ZavriSoubor();

  // Nothing repaints or reacts while the data go away.
  Pohled->Odpoj();
  pbNavigace->Odpoj();
  pnl_histogram->Odpoj();
  PanelNahledu->Odpojeno = true;
  pbSachovnice->NastavHostitele(nullptr);
  PanelNahledu->hide();
  Pohled->show();
  // No thumbnail worker may touch a record that goes away.
  PanelNahledu->PrerusitNahledy();
  // The list is emptied only after the thumbnail workers were told to stop.
  Seznam->Vyprazdni();
  Nacitani->UvolniData(true);
  Pohled->BitmapaVyrezu = TBitmapa32{};
  pbNavigace->NavigacniBitmapa = TBitmapa32{};
  for (TBitmapa32* b : {&Vykresleni->Vystupy().BmpHst, &Vykresleni->Vystupy().BmpHstPuvodni}) *b = TBitmapa32{};
  UvolniVlakna();

  // The window's state, its normal geometry (that of the restored window when it is maximised)
  // and the panel widths as shown, before restoring squeezes them. Restoring lets pending
  // messages run: everything above is already released.
  Geometrie->Zapamatuj();
  // Restoring lets pending messages run. Geometrie has already stored the maximised state and
  // widths.
  showNormal();
  QCoreApplication::processEvents();
  QThread::msleep(50);
  QCoreApplication::processEvents();
  // Clears the hourglass before showing the message. With no message window the text goes to
  // stderr.
  auto ukaz = [this](const std::string& text, const std::string& titulek) {
    NastavPresypaciHodiny(false);
    if (OknoZpravy)
      OknoZpravy->Zobraz(text, titulek, 0);
    else
      std::fprintf(stderr, "kelvora: %s\n", text.c_str());
  };
  std::string chyba;
  if (KonfSoubor.empty())  // no home folder: nowhere to keep the settings
    ukaz(STR_BEZ_DOMOVSKE_SLOZKY, STR_VAROVANI);
  else if (!UlozNastaveni(KonfSoubor, SeberNastaveni(), chyba))
    ukaz(STR_NELZE_ZAPSAT_DO_SOUBORU + " " + KonfSoubor + "\n" + chyba, STR_CHYBA);

  // The loaded EXIF data are released last, after the settings are saved.
  s.NactenyExif.reset();
  ukonceno_ = true;
  CanClose = true;
  NastavPresypaciHodiny(false);
}

// --- what the panels and controllers ask of the window

void Tfrm_hlavni::AktualizujCasoveInformace() {
  // The last argument tells the status bar whether a SER file is open.
  StavovyRadek->AktualizujCasoveInformace(Zobrazeny.CasNacteni, Vykresleni->Vystupy().CasPrepoctu,
                                          Pohled->CasPrekresleni, Zobrazeny.SerSoubor != nullptr);
}

TStavJazyka Tfrm_hlavni::StavJazyka() const {
  // The language switch re-labels the texts that depend on the grid mode, the interpolation mode
  // and the file count.
  return {Sdileny().ZobrazNahledy, static_cast<uint8_t>(Volby.Interpolace), Seznam->SouboryVSeznamu()};
}

void Tfrm_hlavni::AktualizujTextInterpolace() {
  // Any interpolation mode other than these two counts as automatic.
  const std::string& druh = Volby.Interpolace == TInterpolace::Vypnuto      ? STR_INTERP_VYPNUTO
                            : Volby.Interpolace == TInterpolace::PoKliknuti ? STR_INTERP_NAKLIKNUTI
                                                                             : STR_INTERP_AUTOMATIKA;
  StavovyRadek->AktualizujTextPanelu(4, Q(STR_INTERPOLACE + druh));
}

void Tfrm_hlavni::ZmenaLimitu() {
  Pohled->ZastavCasovac();
  // ReakceNaLimit turns the current state into a set of flags, so the order of the reactions below
  // stays fixed whatever it decides.
  const TReakceNaLimit r = ReakceNaLimit(Seznam->SouboryVSeznamu() > 0, Sdileny().ZobrazNahledy,
                                         Limity->TazeniPosuvniku, Pohled->PriblizeniProcenta,
                                         Volby.Interpolace == TInterpolace::Zpozdene);
  // In the grid only the selected file's thumbnail is made anew.
  if (r.ObnovitNahledy) PozadejNahledy(Soubory->SeznamSouboru->currentRow());
  if (r.Vykreslit) {
    Vykresleni->PozadejVykresleni();
    Pohled->pbVystup->update();
  }
  if (r.OznacitVyrez) Pohled->OznacVyrez();
  if (r.SpustitCasovac) Pohled->CasovacInterpolace->start();
}

// A row of −1, meaning no current row, gives false.
bool Tfrm_hlavni::MaAktualniPolozku() const { return Soubory->SeznamSouboru->currentRow() >= 0; }

QString Tfrm_hlavni::TextChyby() const {
  // Panel 2 holds the load error text while the file could not be loaded. Otherwise the result is
  // empty.
  return Zobrazeny.SouborNelzeNacist() ? StavovyRadek->TextPanelu(2) : QString();
}

bool Tfrm_hlavni::ObrazVykreslen() const {
  const TBitmapa32& b = Vykresleni->Vystupy().VystupniBitmapa;
  // An output bitmap with zero width or height counts as not rendered.
  return b.Sirka > 0 && b.Vyska > 0;
}

const THistogramyDat* Tfrm_hlavni::HistogramyObrazu() {
  // Null until the render threads exist.
  if (!VlaknaVytvorena()) return nullptr;
  // The histogram is computed lazily, only when the shown image does not have one yet.
  if (!Zobrazeny.MamPuvodniHistogram) Vykresleni->ZjistiHistogram();
  return &Vykresleni->Vystupy().HistogramyDat;
}

void Tfrm_hlavni::VykresliRoztazeni() {
  Vykresleni->Vykresli();
  Pohled->pbVystup->update();
  // The stretch's new limits reach every thumbnail of the grid.
  if (Sdileny().ZobrazNahledy) PozadejNahledy(-1);
}

// Returns whatever the limit window returns for the given bit-depth class and screen position.
int64_t Tfrm_hlavni::ZadejLimit(TBitovaHloubka trida, QPoint kde) { return Okna().frm_limit->Zobraz(trida, kde); }

// Runs one step of a switch change, as the switches panel asks. Steps not listed here do nothing.
void Tfrm_hlavni::ProvedKrok(TKrokPrepinace krok) {
  using K = TKrokPrepinace;
  switch (krok) {
    case K::ZastavCasovac:
      Pohled->ZastavCasovac();
      break;
    case K::OznacVyrez:
      Pohled->OznacVyrez();
      break;
    case K::Vykresli:
      Vykresleni->PozadejVykresleni();
      break;
    case K::VelikostPohledu:
      // The view shows the superpixel bitmap while the switch is on.
      Pohled->cbSkalovaniChange();
      break;
    case K::ZneplatniVystup:
      Pohled->pbVystup->update();
      break;
    case K::ZnovuSpustCasovac:
      Pohled->CasovacInterpolace->start();
      break;
    case K::ZastavNahledy:
      PanelNahledu->PrerusitNahledy();
      break;
    case K::VytvorNahledy:
      PozadejNahledy(-1);
      break;
    case K::ZneplatniPanelNahledu:
      PanelNahledu->update();
      break;
    case K::PrepocitejLupu:
      pbSachovnice->PrepocitejLupu();
      break;
    default:
      break;
  }
}

void Tfrm_hlavni::PredCtenimAdresare(const std::string& adresar) {
  // The records go away with the folder: a run stops first.
  PanelNahledu->PrerusitNahledy();
  // The list is replaced: neither player goes on over it.
  pnl_ovl_prehravani->Zastav();
  pnl_ser_prehravani->ZavriSoubor();
  // The path is read as UTF-8 for the title.
  setWindowTitle(Q(STR_NAZEV) + " - " + QString::fromUtf8(adresar.c_str()));
}

void Tfrm_hlavni::SeznamNaplnen() {
  // A folder read returns to the single image (the list is empty yet: nothing is loaded).
  if (Sdileny().ZobrazNahledy) PrepniNahledy();
  Limity->PovolLimity(true);
  Pohled->cbSkalovani->setEnabled(true);
  // Restores the view's pop-up menu that NeniCoZobrazit took away.
  MenuPohledu = kont_vystup;
}

void Tfrm_hlavni::PoCteniAdresare(size_t souboru) {
  StavovyRadek->ZobrazPocetSouboru(souboru);
  Pohled->setFocus();
}

void Tfrm_hlavni::PocetSouboruZmenen() { StavovyRadek->ZobrazPocetSouboru(Seznam->SouboryVSeznamu()); }

void Tfrm_hlavni::NactiSoubor(const std::string& jmeno) {
  // The slideshow's delay counts from the end of the load.
  pnl_ovl_prehravani->DrzCasovac(true);
  Nacitani->NactiSoubor(jmeno);
  // Released in the same call, so the slideshow's delay counts from the end of the load.
  pnl_ovl_prehravani->DrzCasovac(false);
}

void Tfrm_hlavni::VyberPrevzat() {
  // The grid shows the list's selection and scrolls to the file loaded.
  if (!Sdileny().ZobrazNahledy || Sdileny().Koncime) return;
  PanelNahledu->update();
  const TStrukturaSouboru* z = Seznam->ZaznamNa(Seznam->IndexAktualnihoSouboru);
  if (z && !PanelNahledu->ScrollBar1->isHidden()) {
    // Scrolls to the record's top edge, capped at the scroll bar's maximum.
    PanelNahledu->ScrollBar1->setValue(std::min(z->Horni, PanelNahledu->ScrollBar1->maximum()));
    PanelNahledu->ScrollBar1Change();
    // Events run, so the grid paints at the new scroll position before the caller goes on.
    QCoreApplication::processEvents();
  }
}

void Tfrm_hlavni::NeniCoZobrazit() {
  // With no menu, a right click on the empty view opens nothing.
  MenuPohledu = nullptr;
  Limity->PovolLimity(false);
  Pohled->cbSkalovani->setEnabled(false);
  Nacitani->UvolniData(true);
  Pohled->Vyprazdni();
  // Status panels 2, 3 and 5 describe the shown file, so they are cleared.
  for (uint8_t p : {2, 3, 5}) StavovyRadek->AktualizujTextPanelu(p, QString());
  // Marked as loaded, so SouborNelzeNacist reports no error for the empty state.
  Zobrazeny.Stav = TStavNacteni::Nacteno;
  pbSachovnice->update();
  pbNavigace->update();
  vlParametry->Vyprazdni();
  pnl_median->hide();
}

void Tfrm_hlavni::ZobrazPanelMedianu(int32_t Index) {
  // With no file in the list from the start there is no record to show.
  if (Seznam->PuvodneVSeznamu() == 0) return;
  if (const TStrukturaSouboru* z = Seznam->ZaznamNa(Index)) pnl_median->ZobrazPanelMedianu(*z, Sdileny().PomerDPI);
}

bool Tfrm_hlavni::ZjistiMedianZobrazeneho(TVysledekMedianu& v) {
  // The strip resets when prubeh leaves scope on return.
  TPrubehMedianu prubeh(Prubeh, pnl_ukazatel);
  return Nacitani->ZjistiMedianZobrazeneho(v, &prubeh);
}

// Returns false when nothing runs, and the caller then goes on itself. Otherwise znovu is stored
// and run once the work ends.
bool Tfrm_hlavni::OdlozKdyzPracuje(std::function<void()> znovu) {
  if (!Prace.Zaneprazdneno()) return false;
  Prace.Odloz(TPozadavek::Median, std::move(znovu));
  return true;
}

bool Tfrm_hlavni::ZastavNahledy() {
  // Reports whether any run was going on before it was stopped.
  const bool bezi = BehNahleduAktivni() || PanelNahledu->BehVPrubehu();
  PanelNahledu->PrerusitNahledy();
  return bezi;
}

void Tfrm_hlavni::RozmistiNahledy() {
  if (Sdileny().ZobrazNahledy)
    PanelNahledu->RozmistiNahledy();
  else
    PanelNahledu->update();
}

uint64_t Tfrm_hlavni::ZobrazHromadneMazani(TPodkladyHromadnehoMazani podklady) {
  return Okna().frm_HromadneMazani->Zobraz(std::move(podklady));
}

void Tfrm_hlavni::ZobrazChybu(const std::string& text) {
  if (OknoZpravy)
    OknoZpravy->Zobraz(text, STR_CHYBA, 0);
  else
    std::fprintf(stderr, "kelvora: %s\n", text.c_str());
}

void Tfrm_hlavni::UkazPrubeh(bool ukazat) {
  if (ukazat)
    PrubehNacitani.Zacni();
  else
    PrubehNacitani.Skonci();
}

void Tfrm_hlavni::RezimSouboru(TTypOtevrenehoSouboru typ) {
  if (typ == tosSer) {
    // The slideshow panel is left (a running slideshow stops first).
    if (mi_RezimPrehravani->isChecked()) {
      mi_RezimPrehravani->setChecked(false);
      // setChecked does not emit triggered, so the click handler is called by hand to hide the
      // slideshow panel.
      mi_RezimPrehravaniClick();
    }
    // Neither the header editor nor the bulk deletion works on a SER file, loaded or not.
    mi_Editor->setEnabled(false);
    mi_HromadneMazani->setEnabled(false);
    return;
  }
  // While the grid is shown the single-image controls stay as they are, and PrepniNahledy sets
  // them on the way back.
  if (!Sdileny().ZobrazNahledy) {
    pnl_ser_prehravani->hide();
    mi_RezimPrehravani->setEnabled(true);
    pnl_ovl_prehravani->setEnabled(true);
    pnl_ovl_raw->setEnabled(true);
  }
}

void Tfrm_hlavni::NovyObraz(TReprezentaceDat predchozi, const TZobrazenyObraz& obraz) {
  StavovyRadek->AktualizujTextPanelu(2, TStavovyRadek::TextRozliseni(obraz.SirkaObrazu, obraz.VyskaObrazu));
  // The limit sliders are rescaled from the previous data type to the new one.
  Limity->NastavPosuvnikyProNovyTyp(predchozi, obraz.TypDatObrazu);
  // A SER file takes the full range of its class: a typed maximum is dropped.
  if (obraz.TypOtevrenehoSouboru == tosSer) {
    Limity->NastavMaximumTridy(obraz.BitovaHloubkaObrazu());
    // The limit labels are redrawn for the class maximum just set.
    Limity->PopisLimitu();
  }
  StavovyRadek->ZobrazVPaneluDatovyTypSouboru(obraz.TypDatObrazu);
  if (obraz.TypOtevrenehoSouboru != tosSer) {
    mi_Editor->setEnabled(obraz.TypOtevrenehoSouboru == tosFits);  // only FITS files have an editable header
    // Bulk deletion works for every non-SER file.
    mi_HromadneMazani->setEnabled(true);
  }
}

void Tfrm_hlavni::PrehravacSer(uint64_t snimku) {
  // Without an open reader, the count given is used as both the frames and the whole frames.
  pnl_ser_prehravani->NovySoubor(snimku, Zobrazeny.SerSoubor ? Zobrazeny.SerSoubor->PocetCelychSnimku() : snimku);
  // In the grid the SER bars stay hidden and the single-image controls stay as they are.
  if (!Sdileny().ZobrazNahledy) {
    pnl_ser_prehravani->show();
    mi_RezimPrehravani->setEnabled(false);
    pnl_ovl_prehravani->setEnabled(false);
    pnl_ovl_raw->setEnabled(false);
  }
}

void Tfrm_hlavni::ChybaNacteni(TStavNacteni stav) {
  Pohled->Vyprazdni();
  // Status panel 2 gets the reason for the failed load, and panels 3 and 5 are cleared.
  StavovyRadek->AktualizujTextPanelu(2, TStavovyRadek::TextChybyNacteni(stav));
  StavovyRadek->AktualizujTextPanelu(3, QString());
  StavovyRadek->AktualizujTextPanelu(5, QString());
  vlParametry->Vyprazdni();
  pnl_median->Skryj();
  // The loupe is reset, so it does not keep a position in the image that failed.
  pbSachovnice->ResetujLupu();
  pbSachovnice->update();
  pbNavigace->update();
}

void Tfrm_hlavni::PoNacteni() {
  ZobrazPanelMedianu(Seznam->IndexAktualnihoSouboru);
  // The new file's header rows are put into the preferred key order.
  Hlavicky->SeradParametrySnimku();
  // The display bitmap takes the new image's size: the loupe's source is pulled back into it.
  pbSachovnice->PrekontrolujPoziciLupy(static_cast<int32_t>(Zobrazeny.SirkaObrazu),
                                       static_cast<int32_t>(Zobrazeny.VyskaObrazu));
}

TVzorkyObrazu Tfrm_hlavni::VzorkyObrazu() const {
  const TZobrazenyObraz& o = Zobrazeny;
  // An image with no elements reports TypBezHodnoty, so readers of the samples see no data type.
  return {o.DataObrazu.Data(), o.DataObrazu.Velikost(), o.PocetPrvkuObrazu > 0 ? o.TypDatObrazu : TypBezHodnoty,
          o.SirkaObrazu, o.VyskaObrazu, o.Normalizace};
}

TGeometrieLupy Tfrm_hlavni::GeometrieLupy() const {
  const TBitmapa32& zdroj = Vykresleni->ZdrojPohledu();
  // The loupe reads from the bitmap the view shows, which is the superpixel one while that switch
  // is on.
  return {Pohled->PriblizeniProcenta, Volby.Superpixel, zdroj.Sirka, zdroj.Vyska, 0, 0};
}

void Tfrm_hlavni::KonecNacteni(TBitovaHloubka trida, bool barevny) {
  // The limit steps follow the bit-depth class of the image just loaded.
  Limity->KrokyProTridu(trida);
  PrubehNacitani.Skonci();
  // The Bayer choice is offered only for images that are not in colour.
  Prepinace->PovolBayer(!barevny);
}

void Tfrm_hlavni::PoVykresleni() {
  // Under the reset policy a new image resets the limits: the grid follows them.
  if (Sdileny().ZobrazNahledy && Zobrazeny.SouborNelzeNacist() == 0 && Volby.Politika == TPolitikaLimitu::Nepamatovat)
    PozadejNahledy(-1);
}

// --- the thumbnail grid

void Tfrm_hlavni::tl_NahledyClick() {
  // Once closing has begun, a grid switch is ignored rather than held back.
  if (Sdileny().Koncime) return;
  if (Prace.Zaneprazdneno()) {
    Prace.Odloz(TPozadavek::PrepnutiNahledu, [this] { tl_NahledyClick(); });
    return;
  }
  // Called directly only when idle. A held-back switch re-enters this method and checks again.
  PrepniNahledy();
}

// The flag flips first. Each processEvents below may run a close or another toggle, so the state
// is checked again after each one before the grid work goes on.
void Tfrm_hlavni::PrepniNahledy() {
  TSdilenyStav& s = Sdileny();
  s.ZobrazNahledy = !s.ZobrazNahledy;
  if (s.ZobrazNahledy) {
    pnl_ovl_prehravani->Zastav();  // a running slideshow stops
    for (QWidget* w : std::initializer_list<QWidget*>{pbNavigace, pnl_ovl_raw, pnl_ovl_prehravani, pnl_ser_prehravani})
      w->hide();
    pnl_ovl_nah->show();
    // The button's text comes from the translation table, so it follows the current language.
    tl_Nahledy->setText(QString::fromUtf8(Preklad(59)));
    Pohled->hide();
    PanelNahledu->Odpojeno = false;
    PanelNahledu->show();
    if (Seznam->SouboryVSeznamu() > 0) {
      NastavPresypaciHodiny(true);
      QCoreApplication::processEvents();
      NastavPresypaciHodiny(false);
      // A close or a toggle that ran during the events drops the rest of this switch.
      if (s.Koncime || !s.ZobrazNahledy) return;
      PanelNahledu->RozmistiNahledy();
      // The grid shows no SER frames: the reader is closed, the player has nothing to play.
      pnl_ser_prehravani->ZavriSoubor();
      // The reader is released with the player closed, so nothing reads from it while the grid is
      // shown.
      Zobrazeny.SerSoubor.reset();
      QCoreApplication::processEvents();
      if (s.Koncime || !s.ZobrazNahledy) return;
      // −1 asks for the thumbnails of every file.
      PanelNahledu->VytvorNahledy(-1);
    }
  } else {
    // Any running thumbnail run stops before the grid is hidden.
    PanelNahledu->PrerusitNahledy();
    tl_Nahledy->setText(QString::fromUtf8(Preklad(54)));
    PanelNahledu->hide();
    Pohled->show();
    (mi_RezimPrehravani->isChecked() ? static_cast<QWidget*>(pnl_ovl_prehravani) : pnl_ovl_raw)->show();
    pnl_ovl_nah->hide();
    // The selected file is shown again (its SER reader was closed in the grid).
    const int radek = Soubory->SeznamSouboru->currentRow();
    // The file is loaded again through NactiSoubor even when its row is the current index, because
    // the grid closed its reader.
    if (Seznam->PlatnaPozice(radek)) {
      Seznam->IndexAktualnihoSouboru = radek;
      NactiSoubor(Seznam->Jmeno(radek));
    }
  }
}

void Tfrm_hlavni::rb_Nahledy_Click() {
  if (Sdileny().Koncime || Seznam->SouboryVSeznamu() == 0) return;
  PozadejNahledy(-1);
}

void Tfrm_hlavni::PozadejNahledy(int32_t Index) {
  if (Sdileny().Koncime) return;
  if (Prace.Zaneprazdneno()) {
    // A run asked for by a load, a stretch or a render starts when that work has ended, so
    // that the window stays usable while it lasts; a run over every file covers one of a file.
    odlozenyBeh_ = Prace.Ceka(TPozadavek::BehNahledu) && odlozenyBeh_ != Index ? -1 : Index;
    // The lambda reads odlozenyBeh_ when it runs, so it uses the last merged value. Example: a run
    // for 5 waits and 7 arrives, giving −1 (all files). 5 arriving again gives 5. A waiting −1
    // followed by 5 gives −1.
    Prace.Odloz(TPozadavek::BehNahledu, [this] {
      if (Sdileny().ZobrazNahledy) PanelNahledu->VytvorNahledy(odlozenyBeh_);
    });
    return;
  }
  PanelNahledu->VytvorNahledy(Index);
}

TStrukturaSouboru* Tfrm_hlavni::Zaznam(size_t pozice) {
  // Positions above INT32_MAX give null instead of wrapping to a negative row.
  return pozice <= INT32_MAX ? Seznam->ZaznamNa(static_cast<int>(pozice)) : nullptr;
}

std::string Tfrm_hlavni::CestaSouboru(size_t pozice) const {
  return Sdileny().SoucasnyAdresar + Seznam->Jmeno(static_cast<int>(std::min<size_t>(pozice, INT32_MAX)));
}

QString Tfrm_hlavni::JmenoSouboru(size_t pozice) const {
  return QString::fromUtf8(Seznam->Jmeno(static_cast<int>(std::min<size_t>(pozice, INT32_MAX))).c_str());
}

int Tfrm_hlavni::AktualniPolozka() const { return Soubory->SeznamSouboru->currentRow(); }

void Tfrm_hlavni::NastavAktualniPolozku(int pozice) {
  // Select adds the row to the selection rather than replacing it.
  Soubory->SeznamSouboru->setCurrentRow(pozice, QItemSelectionModel::Select);
}

void Tfrm_hlavni::VyberPolozku(int pozice, bool vybrana) {
  if (QListWidgetItem* i = Soubory->SeznamSouboru->item(pozice)) i->setSelected(vybrana);
}

void Tfrm_hlavni::ZrusVyberPolozek() { Soubory->SeznamSouboru->clearSelection(); }

void Tfrm_hlavni::OdpojKlikSeznamu(bool odpojit) {
  // blockSignals returns the earlier state, which the paired call restores, so a list that was
  // already blocked stays blocked.
  if (odpojit)
    klikSeznamuOdpojen_ = Soubory->SeznamSouboru->blockSignals(true);
  else
    Soubory->SeznamSouboru->blockSignals(klikSeznamuOdpojen_);
}

void Tfrm_hlavni::NactiSoubor(int pozice) {
  if (Prace.Zaneprazdneno()) {
    // The latest file asked for, by the list or the grid, is loaded when the work ends.
    Prace.Odloz(TPozadavek::Vyber, [this, pozice] { NactiSoubor(pozice); });
    return;
  }
  // An invalid row or the file already shown loads nothing.
  if (!Seznam->PlatnaPozice(pozice) || pozice == Seznam->IndexAktualnihoSouboru) return;
  Seznam->IndexAktualnihoSouboru = pozice;
  NactiSoubor(Seznam->Jmeno(pozice));
}

TVstupBehuNahledu Tfrm_hlavni::VstupBehu() const {
  // A thumbnail run takes the current slider limits and stretch mode as they are at its start.
  return {Limity->SpodniHranice->Pozice(), Limity->HorniHranice->Pozice(), Zobrazeny.BitovaHloubkaObrazu(),
          rb_Nahledy_individualne->isChecked(), Volby.ProMinimum, Volby.ProMaximum};
}

void Tfrm_hlavni::NastavPrubeh(int32_t maximum, int32_t pozice) {
  // Prubeh is null until PrvotniSpusteni has created it, so early calls do nothing.
  if (!Prubeh) return;
  Prubeh->NastavMaximum(maximum);
  Prubeh->FAktualizujPozici(pozice);
}

void Tfrm_hlavni::PosunPrubeh(int32_t pozice) {
  if (Prubeh) Prubeh->FAktualizujPozici(pozice);
  pnl_ukazatel->update();
}

void Tfrm_hlavni::ZobrazPanelPrubehu(bool zobrazit) {
  pnl_ukazatel->setVisible(zobrazit);
  // Raised because the strip overlaps the panels and is not in their layout.
  if (zobrazit) pnl_ukazatel->raise();
}

void Tfrm_hlavni::DataUvolnena(bool bitmapy) {
  // A release that included the bitmaps empties the histogram, so it is repainted.
  if (bitmapy) pnl_histogram->update();
  // The SER reader went with the data: the player has nothing to play.
  if (!Zobrazeny.SerSoubor) pnl_ser_prehravani->ZavriSoubor();
}

// --- the players and the exports

void Tfrm_hlavni::mi_RezimPrehravaniClick() {
  // A running slideshow stops before the panels swap, whichever way the mode goes.
  pnl_ovl_prehravani->Zastav();
  const bool prehravani = mi_RezimPrehravani->isChecked();
  pnl_ovl_prehravani->setVisible(prehravani);
  pnl_ovl_raw->setVisible(!prehravani);
}

void Tfrm_hlavni::PoZaneprazdneni(const void* zadatel, std::function<void()> akce) {
  // The kind is chosen from the caller's identity. Any caller other than the two players counts as
  // a save.
  const TPozadavek druh = zadatel == static_cast<const void*>(pnl_ovl_prehravani)   ? TPozadavek::Prezentace
                          : zadatel == static_cast<const void*>(pnl_ser_prehravani) ? TPozadavek::SnimekSer
                                                                                     : TPozadavek::Ulozeni;
  Prace.Odloz(druh, std::move(akce));
}

void Tfrm_hlavni::PrejdiNaRadek(int cil, int puvodni) {
  QListWidget* l = Soubory->SeznamSouboru;
  if (!l->item(cil)) return;
  {
    // Only the current line changes its selection; the list's click then loads it.
    const QSignalBlocker ticho(l);
    if (QListWidgetItem* p = l->item(puvodni)) p->setSelected(false);
    // NoUpdate moves the current row without touching the selection, so only the target row ends
    // up selected.
    l->setCurrentRow(cil, QItemSelectionModel::NoUpdate);
    l->item(cil)->setSelected(true);
  }
  // Called by hand after the blocker ends, so the load runs once, through the list's own click
  // path.
  Soubory->SeznamSouboruClick();
}

void Tfrm_hlavni::PrezentaceBezi(bool bezi) {
  for (QWidget* w : std::initializer_list<QWidget*>{Limity, Prepinace->cbGammaKorekce, Prepinace->fseGamma,
                                                    pnl_median->tl_median, Soubory->tl_Otevri, Soubory->SeznamSouboru})
    w->setEnabled(!bezi);
  // When the slideshow ends, the progress strip is hidden.
  if (!bezi) pnl_ukazatel->hide();
}

ISerPrehravac::TCteni Tfrm_hlavni::ZobrazSnimekSer(uint64_t index) {
  // With no reader the clip counts as gone, and the player stops.
  if (!Zobrazeny.SerSoubor) return TCteni::Zmizel;
  if (Nacitani->SouborZmizel()) {
    pnl_ser_prehravani->hide();
    return TCteni::Zmizel;
  }
  const bool precteno = Nacitani->NactiSnimekSer(index);
  // The frame number shown counts from 1, so index 0 is shown as frame 1.
  Zobrazeny.AktualniSnimekSer = index + 1;
  // The render runs even when the frame could not be read, and the result tells the player which
  // case it was.
  Vykresleni->Vykresli();
  Pohled->pbVystup->update();
  return precteno ? TCteni::Precteno : TCteni::Neprecteno;
}

void Tfrm_hlavni::PrehravaniSerBezi(bool bezi) {
  Sdileny().PrehravaniPrehravamSer = bezi;
  for (QWidget* w : std::initializer_list<QWidget*>{pnl_median->tl_median, Soubory->tl_Otevri, tl_Nahledy,
                                                    Soubory->tl_znovu_nacti, tl_VlastniRazeni, Soubory->SeznamSouboru})
    w->setEnabled(!bezi);
}

TObrazExportu Tfrm_hlavni::ObrazUlozeni(int co) {
  // co 0 takes the view's cut-out bitmap, and any other value takes the whole output bitmap.
  const TBitmapa32& b = co == 0 ? Pohled->BitmapaVyrezu : Vykresleni->Vystupy().VystupniBitmapa;
  if (Zobrazeny.SouborNelzeNacist() != 0 || b.Sirka <= 0 || b.Vyska <= 0 || b.Pixely.empty()) return {};
  if (co != 0) return {b.Pixely.data(), b.Sirka, b.Vyska, b.PixeluNaRadek};
  // The cut-out holds a margin around what is in sight: the view exports the part in sight.
  const TPravouhelnik o = Pohled->OblastVyrezu;
  const TPravouhelnik r = Prunik(Prunik(Pohled->Viditelne(), Pohled->CelyObraz), o);
  // The intersection with the cut-out keeps r inside the bitmap, and a cut-out whose size no
  // longer matches the bitmap gives nothing. Example: a cut-out at (100,50) and r at (120,60)
  // start the pointer 10 rows and 20 pixels into the bitmap.
  if (r.w <= 0 || r.h <= 0 || o.w != b.Sirka || o.h != b.Vyska) return {};
  return {b.Pixely.data() + size_t(r.y - o.y) * size_t(b.PixeluNaRadek) + size_t(r.x - o.x), r.w, r.h,
          b.PixeluNaRadek};
}

std::string Tfrm_hlavni::JmenoZobrazeneho() const {
  // Empty when the current index is not a valid row.
  return Seznam->PlatnaPozice(Seznam->IndexAktualnihoSouboru) ? Seznam->Jmeno(Seznam->IndexAktualnihoSouboru)
                                                              : std::string();
}

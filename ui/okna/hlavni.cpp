/*
 * Builds the main window: the status bar, the left panel, the view with the thumbnail grid behind
 * it, the information pane, the pop-up menus and the progress strip. It wires menu actions and the
 * viewer's signals to the panels. The constructor builds controls first, then menus (which reuse
 * the panels' actions), then connections. PripojOkna must run before PrvotniSpusteni, which reads
 * the settings, applies them to every panel and ends with the colour scheme. Keys of the whole
 * application pass through this window's event filter. A close saves the settings once, after the
 * viewer's data are released.
 */
#include "ui/okna/hlavni.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMimeData>
#include <QPixmap>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/jazyk.h"
#include "common/pomocne_fce.h"
#include "ui/okna/barevna_schemata.h"
#include "ui/okna/datum_sestaveni.h"
#include "ui/okna/hlavicky_okna.h"
#include "ui/okna/jazyk_qt.h"
#include "ui/okna/mapa_klaves.h"
#include "ui/okna/okno_barevna_schemata.h"
#include "ui/okna/okno_razeni.h"
#include "ui/panely/filtr_udalosti.h"
#include "ui/panely/prvky.h"
#include "ui/panely/straz.h"
#include "ui/rizeni/kurzor.h"

namespace {

// Converts a std::string, read as UTF-8, into a QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Creates a submenu owned by `menu` and appends it; the object name lets it be found by name
// later.
QMenu* Podmenu(QMenu* menu, const char* jmeno, const char* text) {
  auto* m = new QMenu(QString::fromUtf8(text), menu);
  m->setObjectName(QString::fromLatin1(jmeno));
  menu->addMenu(m);
  return m;
}

// A pop-up menu parented to `rodic`, so it is deleted with the window; the object name is its
// lookup key.
QMenu* Menu(QWidget* rodic, const char* jmeno) {
  auto* m = new QMenu(rodic);
  m->setObjectName(QString::fromLatin1(jmeno));
  return m;
}

// Loads a glyph image from the :/glyfy resource folder by name; a missing resource gives a null
// image.
QImage Zdroj(const char* jmeno) { return QImage(QStringLiteral(":/glyfy/%1.png").arg(QLatin1String(jmeno))); }

// Which controls receive which glyph at start-up: of this window, or "window.control" of a
// window it owns.
struct TGlyf {
  // The resource name given to Zdroj.
  const char* Zdroj;
  // A name with a dot is split at the first dot: the part before it finds the owned window, the
  // rest finds the control inside it.
  std::initializer_list<const char*> Prvky;
  bool PruhlednaPurpurova = false;  // $FF00FF becomes transparent
};
// Each image is loaded once; its icon goes to every control listed with it.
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

}  // namespace

// The glyphs live in the panels' library's resources, which a static library must register itself.
static void RegistrujZdroje() { Q_INIT_RESOURCE(kelvora); }

// Order matters: VytvorMenu takes actions from panels built in VytvorOvladace, and PropojMenu and
// Propoj connect the items and panels both have made.
Tfrm_hlavni::Tfrm_hlavni(TProhlizec& prohlizec, QWidget* rodic) : QMainWindow(rodic), p_(prohlizec) {
  // Registered before any glyph or image is read from the resources.
  RegistrujZdroje();
  setObjectName("frm_hlavni");
  // The minimum equals the starting size, so TGeometrieOkna never places the window smaller than
  // this.
  setMinimumSize(1008, 680);
  resize(1008, 680);
  StavovyRadek = new TStavovyRadek(p_, this);
  setStatusBar(StavovyRadek);
  VytvorOvladace();
  VytvorMenu();
  PropojMenu();
  Propoj();

  // FormCreate: files dropped on the window go to DropFiles; PomerDPI from the text size
  // ("Áy" designed 15 x 18 pixels) or the open button's height (designed 32).
  setAcceptDrops(true);
  const QFontMetrics fm(font());
  const QString vzor = QString::fromUtf8("Áy");
  // Worked example: a font whose "Áy" is 30 pixels wide and 27 high gives max(30/15, 27/18) =
  // max(2.0, 1.5) = 2.0.
  double pomer = std::max(fm.horizontalAdvance(vzor) / 15.0, fm.height() / 18.0);
  // Soubory exists only after VytvorOvladace, so this line must follow it. The larger of the text
  // ratio and the button ratio wins.
  pomer = std::max(pomer, Soubory->PomerVyskyTlacitka());
  Sdileny().PomerDPI = pomer;

  // Every event of the application passes eventFilter first, so the key map sees keys whatever
  // control has the focus.
  qApp->installEventFilter(this);
  Malovani = new TZadrzeniMalovani(p_, *this);
  // Each PredPruchodem of the hold calls the view's PripravVyrez; this needs Pohled to exist
  // already.
  connect(Malovani, &TZadrzeniMalovani::PredPruchodem, Pohled, &TPohled::PripravVyrez);
}

Tfrm_hlavni::~Tfrm_hlavni() {
  // Removed first, so that no event reaches the key map while the members are being destroyed.
  qApp->removeEventFilter(this);
  // Nothing of the viewer reaches into the panels while they are taken down.
  p_.Prubeh = nullptr;
  p_.OknoZpravy = nullptr;
  // Drops every connection from the viewer to this window, so no signal reaches a receiver that is
  // half destroyed.
  p_.disconnect(this);
  p_.ZacniUkonceni();
}

void Tfrm_hlavni::NastavOknoZpravy(IMessageBox* okno) { p_.OknoZpravy = okno; }

// PrvotniSpusteni, PouzijNastaveni, SeberNastaveni and the scheme items all dereference these
// pointers, so this call must come before any of them.
void Tfrm_hlavni::PripojOkna(Tfrm_razeni& razeni, Tfrm_barevna_schemata& schemata, TJazykQt& jazyk) {
  frm_razeni_ = &razeni;
  frm_barevna_schemata_ = &schemata;
  jazyk_ = &jazyk;
}

// Builds the layout: the top panel, then a splitter whose parts are the left panel (0), the view
// area (1) and the information pane (2).
void Tfrm_hlavni::VytvorOvladace() {
  auto* stred = new QWidget(this);
  setCentralWidget(stred);
  auto* svisle = new QVBoxLayout(stred);
  svisle->setContentsMargins(0, 0, 0, 0);
  svisle->setSpacing(0);

  // The view first: the top panel holds its zoom controls.
  Pohled = new TPohled(p_);
  // Pohled gets no parent here; adding it to the grid layout below reparents it.
  pnl_ovl_prehravani = new TPanelPrehravani(p_);
  // The view is created first because the top panel takes its zoom controls.
  Horni = new THorniPanel(p_, Pohled->OvladaniPriblizeni(), pnl_ovl_prehravani, stred);
  svisle->addWidget(Horni);

  // Left panel, view, information pane.
  Rozdeleni = new QSplitter(Qt::Horizontal, stred);
  // Panels cannot be dragged down to zero width.
  Rozdeleni->setChildrenCollapsible(false);
  svisle->addWidget(Rozdeleni, 1);

  pnl_hlavni = Prvek<QWidget>(Rozdeleni, "pnl_hlavni");
  // TGeometrieOkna reads this minimum when it clamps the stored width of the left panel.
  pnl_hlavni->setMinimumWidth(275);
  auto* levy = new QVBoxLayout(pnl_hlavni);
  levy->setContentsMargins(2, 2, 2, 2);
  levy->setSpacing(4);
  pnl_histogram = new TPanelHistogramu(p_);
  Limity = new TPanelLimitu(p_, pnl_histogram, pnl_hlavni);
  Prepinace = new TPanelPrepinacu(p_, pnl_hlavni);
  Soubory = new TPanelSouboru(p_, pnl_hlavni);
  // The key map receives a callback that closes the window, so a key can start the normal close
  // path.
  Klavesy = new TMapaKlaves(p_, *this, [this] { close(); }, this);
  Hlavicky = new THlavickyOkna(p_, this);
  levy->addWidget(Limity);
  levy->addWidget(Prepinace);
  levy->addWidget(Soubory, 1);

  // The view: the scroll box, the thumbnail area behind it, the SER bars below.
  auto* oblast = new QWidget(Rozdeleni);
  auto* ov = new QVBoxLayout(oblast);
  ov->setContentsMargins(0, 0, 0, 0);
  ov->setSpacing(0);
  auto* plochy = new QWidget(oblast);
  auto* pg = new QGridLayout(plochy);
  pg->setContentsMargins(0, 0, 0, 0);
  PanelNahledu = new TMrizkaNahledu(p_, plochy);
  PanelNahledu->hide();
  // The grid and the view share cell (0,0). NahledyPrepnuty shows one and hides the other, and the
  // grid starts hidden.
  pg->addWidget(PanelNahledu, 0, 0);
  pg->addWidget(Pohled, 0, 0);
  ov->addWidget(plochy, 1);

  pnl_ser_prehravani = new TPanelSerPrehravani(p_, oblast);
  pnl_ser_prehravani->hide();
  ov->addWidget(pnl_ser_prehravani);

  // Splitter part 2. TGeometrieOkna relies on exactly this order of the three parts.
  Informace = new TPanelInformaci(p_, *Pohled, Rozdeleni);

  // Only the view stretches when the splitter resizes; the two side panels keep their widths.
  Rozdeleni->setStretchFactor(0, 0);
  Rozdeleni->setStretchFactor(1, 1);
  Rozdeleni->setStretchFactor(2, 0);
  // handle(i) lies before part i, so this is the handle left of the information pane.
  Splitter2 = Rozdeleni->handle(2);
  Splitter2->setObjectName("Splitter2");
  // Created once all three parts exist, because its constructor installs filters on the splitter
  // and on the window.
  Geometrie = new TGeometrieOkna(this, Rozdeleni);

  // The progress strip above the status bar, laid over the bottom of the panels: showing it for
  // a load neither resizes the view nor moves the window's contents. It is opaque, so showing it
  // paints nothing beneath.
  pnl_ukazatel = Prvek<QWidget>(stred, "pnl_ukazatel");
  pnl_ukazatel->setAutoFillBackground(true);
  auto* uk = new QVBoxLayout(pnl_ukazatel);
  uk->setContentsMargins(1, 1, 1, 1);
  pnl_ukazatel->hide();
  constexpr int vyskaUkazatele = 7;
  // The strip belongs to no layout. On every resize of the central widget it is set to the bottom
  // 7 pixels at full width; for example, a 1000 x 600 area puts it at y 593, 1000 wide.
  stred->installEventFilter(new TFiltrUdalosti(stred, [this, stred](QObject*, QEvent* e) {
    if (e->type() == QEvent::Resize)
      pnl_ukazatel->setGeometry(0, stred->height() - vyskaUkazatele, stred->width(), vyskaUkazatele);
    // Returns false, so the resize still reaches the central widget itself.
    return false;
  }));
}

// Builds the three pop-up menus; the view's menu reuses actions and submenus the panels own.
void Tfrm_hlavni::VytvorMenu() {
  // The view's pop-up menu, from the actions of the panels that own them.
  kont_vystup = Menu(this, "kont_vystup");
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
  kont_nastaveni->addSeparator();
  mi_BarevnaSchemata = Podmenu(kont_nastaveni, "mi_BarevnaSchemata", "Barevná schémata");
  mi_VychoziBarevneSchema = Polozka(mi_BarevnaSchemata, "mi_VychoziBarevneSchema", "Výchozí");
  mi_VlastniBarevneSchema = Polozka(mi_BarevnaSchemata, "mi_VlastniBarevneSchema", "Vlastní");
  mi_BarevnaSchemata->addSeparator();
  mi_Upravit_vlastni = Polozka(mi_BarevnaSchemata, "mi_Upravit_vlastni", "Upravit vlastní schéma");
  kont_nastaveni->addSeparator();
  kont_nastaveni->addMenu(Prepinace->MenuItem11);
  MenuItem12 = Podmenu(kont_nastaveni, "MenuItem12", "Kvalita JPG");
  static constexpr const char* Jmena[] = {"MenuItem16", "MenuItem17", "MenuItem18", "MenuItem19",
                                          "MenuItem20", "MenuItem21", "MenuItem22"};
  static constexpr const char* Popisky[] = {"70%", "75%", "80%", "85%", "90%", "95%", "100%"};
  // A QActionGroup is exclusive by default, so checking one JPEG quality unchecks the others.
  auto* g = new QActionGroup(MenuItem12);
  // Jmena and Popisky are indexed by the same i, so each needs as many entries as KvalityJpeg;
  // both hold seven.
  for (size_t i = 0; i < KvalityJpeg.size(); ++i) {
    KvalityJpeg[i] = Polozka(MenuItem12, Jmena[i], Popisky[i], true);
    g->addAction(KvalityJpeg[i]);
  }
  // The first quality stays checked until PouzijNastaveni checks the stored one.
  KvalityJpeg[0]->setChecked(true);
  // The top panel's buttons open the rotation and settings menus.
  Horni->NastavNabidky(kont_rotace_obrazu, kont_nastaveni);
}

void Tfrm_hlavni::PropojMenu() {
  TProhlizec& p = p_;
  connect(mi_Smazat, &QAction::triggered, this, [this] { p_.PresunVybrane(); });
  connect(mi_HromadneMazani, &QAction::triggered, this, [this] { p_.HromadneMazani(); });
  const std::pair<QAction*, TOperaceRotace> otoceni[] = {{mi_doleva, TOperaceRotace::Doleva},
                                                         {mi_doprava, TOperaceRotace::Doprava},
                                                         {mi_otoc_180, TOperaceRotace::O180},
                                                         {mi_horizontalne, TOperaceRotace::Horizontalne},
                                                         {mi_vertikalne, TOperaceRotace::Vertikalne}};
  // Each rotation item captures its own operation by value.
  for (auto [a, operace] : otoceni) connect(a, &QAction::triggered, this, [this, o = operace] { p_.Otoc(o); });
  // While a rotation applies to all images, the EXIF toggle cannot be changed.
  connect(mi_aplikuj_na_vsechny, &QAction::toggled, this, [this](bool zapnuto) {
    p_.NastavAplikovatNaVsechny(zapnuto);
    mi_ignoruj_otaceni_z_exifu->setEnabled(!zapnuto);
  });
  connect(mi_ignoruj_otaceni_z_exifu, &QAction::toggled, this,
          [this](bool zapnuto) { p_.NastavOtaceniPodleExifu(zapnuto); });
  connect(mi_RezimPrehravani, &QAction::triggered, this, [this](bool zapnuto) { p_.NastavRezimPrehravani(zapnuto); });
  // The viewer's echo sets the item back. The blocker keeps setChecked from emitting any signal of
  // the item.
  connect(&p, &TProhlizec::RezimPrehravaniZmenen, this, [this](bool prehravani) {
    const QSignalBlocker ticho(mi_RezimPrehravani);
    mi_RezimPrehravani->setChecked(prehravani);
  });
  // The cut-out item passes 0 and the whole-image item passes 1.
  connect(mi_UlozVyrez, &QAction::triggered, this, [this] { p_.Ulozeni().mi_UlozZobrazeniDoJpg(0); });
  connect(mi_UlozCelySnimek, &QAction::triggered, this, [this] { p_.Ulozeni().mi_UlozZobrazeniDoJpg(1); });
  connect(mi_Editor, &QAction::triggered, Hlavicky, &THlavickyOkna::OtevriEditorHlavicky);
  // Quality index i, from 0 for 70% up to 6 for 100%, reaches the viewer as a byte.
  for (size_t i = 0; i < KvalityJpeg.size(); ++i)
    connect(KvalityJpeg[i], &QAction::triggered, this,
            [this, i] { p_.NastavKvalituJpeg(static_cast<uint8_t>(i)); });
  // Tag 1 selects English and any other tag Czech, as mi_ZmenajazykaClick reads the tags.
  for (auto [polozka, tag] : {std::pair{mi_JazykCesky, 0}, std::pair{mi_JazykAnglicky, 1}}) {
    polozka->setData(tag);
    connect(polozka, &QAction::triggered, this, [this, q = polozka] { mi_ZmenajazykaClick(q); });
  }
  // The colour schemes (the custom colours are held by the scheme window's buttons).
  connect(mi_VychoziBarevneSchema, &QAction::triggered, this, [] { NastavVychoziBarevneSchema(); });
  // The custom colours are read from the scheme window each time the item fires.
  connect(mi_VlastniBarevneSchema, &QAction::triggered, this,
          [this] { NastavVlastniBarevneSchema(frm_barevna_schemata_->Barvy()); });
  connect(mi_Upravit_vlastni, &QAction::triggered, this, [this] { UpravVlastniSchema(*frm_barevna_schemata_); });

  // Neither the header editor nor the bulk deletion works on a SER file, loaded or not; only
  // FITS files have an editable header. The slideshow mode waits while the SER player is shown.
  connect(&p, &TProhlizec::RezimSouboruZmenen, this, [this](TTypOtevrenehoSouboru typ) {
    if (typ != tosSer) return;
    mi_Editor->setEnabled(false);
    mi_HromadneMazani->setEnabled(false);
  });
  connect(&p, &TProhlizec::NovyObraz, this, [this] {
    const TTypOtevrenehoSouboru typ = p_.Obraz().TypOtevrenehoSouboru;
    if (typ == tosSer) return;
    // Only FITS enables the editor; bulk deletion is enabled for any image that is not SER.
    mi_Editor->setEnabled(typ == tosFits);
    mi_HromadneMazani->setEnabled(true);
  });
  connect(&p, &TProhlizec::SerPrehravacZobrazen, this,
          [this](bool zobrazen) { mi_RezimPrehravani->setEnabled(!zobrazen); });
  // With no files loaded MenuPohledu is null, and the view's context request shows nothing.
  connect(&p, &TProhlizec::SouboryNacteny, this, [this] { MenuPohledu = kont_vystup; });
  connect(&p, &TProhlizec::SeznamPrazdny, this, [this] { MenuPohledu = nullptr; });
}

// Connects the viewer's and the panels' signals; every panel must already exist.
void Tfrm_hlavni::Propoj() {
  TProhlizec& p = p_;
  connect(&p, &TProhlizec::AdresarSeCte, this, [this](const std::string& adresar) {
    setWindowTitle(Q(STR_NAZEV) + " - " + QString::fromUtf8(adresar.c_str()));
  });

  // The view and what follows it: the status bar's times and interpolation text, the
  // navigation view, the SER player's click, the pop-up menu.
  connect(Pohled, &TPohled::Prekresleno, StavovyRadek, &TStavovyRadek::AktualizujCasy);
  connect(Pohled, &TPohled::InterpolaceZmenena, StavovyRadek, &TStavovyRadek::AktualizujTextInterpolace);
  connect(Pohled, &TPohled::NavigaceViditelna, Informace, &TPanelInformaci::ZobrazNavigaci);
  connect(Pohled, &TPohled::Namalovano, Informace, &TPanelInformaci::PrekresliNavigaci);
  connect(Pohled, &TPohled::TlacitkoUvolneno, Informace, &TPanelInformaci::PrekresliNavigaci);
  connect(Pohled, &TPohled::KlikPrehravani, pnl_ser_prehravani, &TPanelSerPrehravani::tl_ser_prehravaniClick);
  connect(Pohled, &QWidget::customContextMenuRequested, this, [this](const QPoint& bod) {
    // The request point is in view coordinates and is mapped to the screen for popup.
    if (MenuPohledu) MenuPohledu->popup(Pohled->mapToGlobal(bod));
  });
  connect(Informace, &TPanelInformaci::Prepnuto, Pohled, &TPohled::cbSkalovaniChange);
  connect(Informace, &TPanelInformaci::VlastniRazeni, Hlavicky, &THlavickyOkna::tl_VlastniRazeniClick);
  connect(Informace, &TPanelInformaci::EditorHlavicky, Hlavicky, &THlavickyOkna::OtevriEditorHlavicky);

  // The grid or the single image; the grid follows the list and its runs.
  connect(&p, &TProhlizec::NahledyPrepnuty, this, [this](bool mrizka) {
    // Only one of the view and the grid is visible at a time.
    Pohled->setVisible(!mrizka);
    // The flag is cleared before the grid is shown, because shut-down sets it.
    if (mrizka) PanelNahledu->Odpojeno = false;
    PanelNahledu->setVisible(mrizka);
  });
  // With thumbnails on the grid lays its thumbnails out again; otherwise it only repaints.
  connect(&p, &TProhlizec::MrizkaZastarala, PanelNahledu, [this] {
    if (Sdileny().ZobrazNahledy)
      PanelNahledu->RozmistiNahledy();
    else
      PanelNahledu->update();
  });
  connect(&p, &TProhlizec::MrizkaPrekreslit, PanelNahledu, qOverload<>(&QWidget::update));
  connect(&p, &TProhlizec::NahledHotov, PanelNahledu, &TMrizkaNahledu::PrekresliNahled);
  connect(&p, &TProhlizec::NahledyNaZobrazeny, PanelNahledu, &TMrizkaNahledu::UkazZobrazeny);

  // The two players.
  connect(&p, &TProhlizec::ZastavitPrezentaci, pnl_ovl_prehravani, &TPanelPrehravani::Zastav);
  connect(&p, &TProhlizec::DrzetPrezentaci, pnl_ovl_prehravani, &TPanelPrehravani::DrzCasovac);
  connect(&p, &TProhlizec::PrehrajNeboZastavPrezentaci, pnl_ovl_prehravani,
          &TPanelPrehravani::tl_pre_spust_zastavClick);
  connect(&p, &TProhlizec::ZavritSer, pnl_ser_prehravani, &TPanelSerPrehravani::ZavriSoubor);
  connect(&p, &TProhlizec::PrehravacSerOtevren, pnl_ser_prehravani, &TPanelSerPrehravani::NovySoubor);
  connect(&p, &TProhlizec::PrehrajNeboZastavSer, pnl_ser_prehravani, &TPanelSerPrehravani::tl_ser_prehravaniClick);
  connect(&p, &TProhlizec::SerPrehravacZobrazen, pnl_ser_prehravani, &QWidget::setVisible);

  // A close that waited for a thumbnail run's end; shut-down detaches the grid.
  connect(&p, &TProhlizec::ZavritPoNahledech, this, [this] { QTimer::singleShot(0, this, [this] { close(); }); });
  // At shut-down the grid is detached and hidden, and the single view is shown.
  connect(&p, &TProhlizec::Ukoncuje, this, [this] {
    PanelNahledu->Odpojeno = true;
    PanelNahledu->hide();
    Pohled->show();
  });
}

// The year is padded to four digits and the month and day to two each, with zeros, behind "v.".
QString Tfrm_hlavni::TextVerze() {
  const TDatumSestaveni d = DatumSestaveni();
  return QStringLiteral("v.%1%2%3")
      .arg(d.Rok, 4, 10, QLatin1Char('0'))
      .arg(d.Mesic, 2, 10, QLatin1Char('0'))
      .arg(d.Den, 2, 10, QLatin1Char('0'));
}

// Runs once after PripojOkna. It reads and applies the settings, builds the progress bar and the
// glyphs, and applies the colour scheme last.
void Tfrm_hlavni::PrvotniSpusteni() {
  TSdilenyStav& s = Sdileny();
  s.Koncime = false;
  // The version text goes into the first status-bar panel.
  StavovyRadek->AktualizujTextPanelu(0, TextVerze());
  pnl_histogram->PrepinacHistogramu = true;
  p_.PrvotniSpusteni();
  {
    QPalette paleta = PanelNahledu->palette();
    paleta.setColor(QPalette::Window, Qt::black);
    PanelNahledu->setPalette(paleta);
  }
  s.VychoziBarvaPanelu = 0x404040;
  s.VybranaBarvaPanelu = 0x3CC8FF;
  s.ZvyraznenaBarvaPanelu = 0x146E96;
  Pohled->NastavPriblizeni(100);
  setWindowTitle(Q(STR_NAZEV));

  KonfSoubor = PripravKonfSoubor();
  s.ZobrazNahledy = false;
  // Defaults for the thumbnails are in place before the stored settings are applied.
  s.RozmerNahledu = 150;
  // A file that cannot be read gives the defaults, like a missing one.
  PouzijNastaveni(NactiNastaveni(KonfSoubor));
  // The sort window reads its list from the same configuration file.
  frm_razeni_->KonfSoubor = KonfSoubor;
  frm_razeni_->NactiSeznamRazeni();

  // The bar sits in the strip built in VytvorOvladace. The viewer reaches it through
  // PrubehNacitani, and the destructor clears that pointer.
  Prubeh = new TUkazatelPrubehu(pnl_ukazatel);
  Prubeh->setObjectName("Prubeh");
  Prubeh->setGeometry(1, 1, 1, 5);
  Prubeh->Minimum = 0;
  Prubeh->NastavMaximum(100);
  Prubeh->FAktualizujPozici(0);
  pnl_ukazatel->layout()->addWidget(Prubeh);
  PrubehNacitani.Pripoj(Prubeh, pnl_ukazatel);
  p_.Prubeh = &PrubehNacitani;

  DocasneHodiny = Zdroj("HODINY");
  // The grid shares the same clock image and also gets the image for a failed thumbnail.
  PanelNahledu->DocasneHodiny = DocasneHodiny;
  PanelNahledu->Chybny = Zdroj("CHYBNY");
  // Lets pending events run before the glyphs are loaded.
  QCoreApplication::processEvents();
  NactiGlyfy();

  pnl_ser_prehravani->hide();
  // Applied last, so that every control made above takes the colours; BarevneSchema came from the
  // settings.
  PouzijBarevneSchema(frm_barevna_schemata_->Barvy());
}

// For each name that finds neither a button nor an action, a line naming the control and the glyph
// goes to stderr and the name is skipped.
void Tfrm_hlavni::NactiGlyfy() {
  for (const TGlyf& g : Glyfy) {
    QPixmap obraz = QPixmap::fromImage(Zdroj(g.Zdroj));
    // Pixels of exactly 255,0,255 become transparent through the mask.
    if (g.PruhlednaPurpurova) obraz.setMask(obraz.createMaskFromColor(QColor(255, 0, 255)));
    const QIcon ikona(obraz);
    for (const char* jmeno : g.Prvky) {
      const std::string_view j = jmeno;
      const size_t tecka = j.find('.');
      // For "frm_razeni.tl_pridat", the window "frm_razeni" is looked up in this window and
      // "tl_pridat" inside it.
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

// --- settings

void Tfrm_hlavni::PouzijNastaveni(const TNastaveni& n) {
  TSdilenyStav& s = Sdileny();
  const TVolbyZobrazeni& v = p_.Volby();
  // Kept whole, so that SeberNastaveni starts from it and writes back unchanged any key that no
  // panel collects.
  nastaveni_ = n;
  KonfJazyk = n.Jazyk;
  // The language comes first, before the panels take their settings.
  NastavJazykHl(KonfJazyk, *jazyk_, StavJazyka());

  // The window on the screen, maximised when it was; the side panels held to its size.
  Geometrie->Pouzij(n, s.PomerDPI);

  Limity->PouzijNastaveni(n);
  Prepinace->PouzijNastaveni(n);
  Pohled->PouzijNastaveni(n);
  // PrepniInformace toggles the pane, so it is called only when the stored flag differs from the
  // current one.
  if (n.UkazInformace != v.UkazInformace) p_.PrepniInformace();
  Soubory->PouzijNastaveni(n);
  // A stored index outside the list leaves the first quality checked.
  if (n.KvalitaKom < KvalityJpeg.size()) {
    KvalityJpeg[n.KvalitaKom]->setChecked(true);
    p_.NastavKvalituJpeg(n.KvalitaKom);
  }
  Informace->PouzijNastaveni(n);
  mi_ignoruj_otaceni_z_exifu->setChecked(n.ExifRotace);
  s.BarevneSchema = n.BarevneSchema;
  // The four custom colours are held by the scheme window's buttons; PrvotniSpusteni applies them
  // later.
  frm_barevna_schemata_->NastavBarvy({n.B1, n.B2, n.B3, n.B4});
}

// The counterpart of PouzijNastaveni: it starts from the settings as read and overwrites what the
// window and its panels hold now.
TNastaveni Tfrm_hlavni::SeberNastaveni() const {
  const TSdilenyStav& s = Sdileny();
  const TVolbyZobrazeni& v = p_.Volby();
  TNastaveni n = nastaveni_;
  // This uses what Zapamatuj took at close, if it ran, rather than the restored window.
  Geometrie->Seber(n, s.PomerDPI);
  n.UkazInformace = v.UkazInformace;
  Limity->SeberNastaveni(n);
  Prepinace->SeberNastaveni(n);
  Pohled->SeberNastaveni(n);
  Soubory->SeberNastaveni(n);
  n.Zobrazeni = v.RezimZobrazeni;
  // A quality past the list is clamped to the last index, PocetKvalitJpeg - 1.
  n.KvalitaKom = std::min<uint8_t>(v.KvalitaKom, PocetKvalitJpeg - 1);
  n.Jazyk = KonfJazyk;
  n.ExifRotace = v.OtacetPodleExifu;
  n.BarevneSchema = s.BarevneSchema;
  const TVlastniBarvy barvy = frm_barevna_schemata_->Barvy();
  n.B1 = barvy[0];
  n.B2 = barvy[1];
  n.B3 = barvy[2];
  n.B4 = barvy[3];
  return n;
}

// --- keys, drops, shut-down

bool Tfrm_hlavni::eventFilter(QObject* cil, QEvent* udalost) {
  // The key map runs first for every object; true swallows the event.
  if (Klavesy->NahledKlaves(cil, udalost)) return true;
  return QMainWindow::eventFilter(cil, udalost);
}

TStavJazyka Tfrm_hlavni::StavJazyka() const {
  // The language switch is given the thumbnail mode, the interpolation and the file count to
  // rebuild its texts.
  return {Sdileny().ZobrazNahledy, static_cast<uint8_t>(p_.Volby().Interpolace), p_.Seznam().SouboryVSeznamu()};
}

void Tfrm_hlavni::mi_ZmenajazykaClick(const QAction* polozka) {
  // Tag 1 gives English; any other tag gives Czech.
  KonfJazyk = polozka->data().toInt() == 1 ? jzAnglictina : jzCestina;
  NastavJazykHl(KonfJazyk, *jazyk_, StavJazyka());
  // The viewer then refreshes its own language-dependent state.
  p_.ZmenaJazyka();
}

void Tfrm_hlavni::dragEnterEvent(QDragEnterEvent* e) {
  // Only drags that carry URLs are accepted.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Tfrm_hlavni::dropEvent(QDropEvent* e) {
  QStringList soubory;
  // Only local files are kept; if none remain the drop is not accepted and nothing opens.
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) soubory << u.toLocalFile();
  if (soubory.isEmpty()) return;
  e->acceptProposedAction();
  p_.OtevriSoubory(soubory);
}

// FormCloseQuery decides; the close event is accepted only when it sets the flag.
void Tfrm_hlavni::closeEvent(QCloseEvent* e) {
  bool muze = false;
  FormCloseQuery(muze);
  if (muze)
    e->accept();
  else
    e->ignore();
}

void Tfrm_hlavni::FormCloseQuery(bool& CanClose) {
  // The close is refused unless shut-down has already finished.
  CanClose = ukonceno_;
  if (ukonceno_ || zavirani_) return;  // done already, or being done: a second request returns
  // A false answer refuses this close; the callback given to the viewer calls close() again.
  if (!p_.MuzeZavrit([this] { close(); })) return;
  TStraz zavirani(zavirani_);
  // The hourglass stays on through the release and the save; each path below turns it off.
  NastavPresypaciHodiny(true);
  // Nothing repaints or reacts while the data go away; the workers are joined.
  p_.ZacniUkonceni();
  // The viewer's data are released before the geometry is taken and the window is restored.
  p_.Uvolni();

  // The window's state, its normal geometry (that of the restored window when it is maximised)
  // and the panel widths as shown, before restoring squeezes them. Restoring lets pending
  // messages run: everything above is already released.
  Geometrie->Zapamatuj();
  showNormal();
  // Pending events run before and after a 50 ms pause, so the restore is processed before the
  // settings are collected and saved.
  QCoreApplication::processEvents();
  QThread::msleep(50);
  QCoreApplication::processEvents();
  // The hourglass goes off before a message is shown. Without a message box the text goes to
  // stderr.
  auto ukaz = [this](const std::string& text, const std::string& titulek) {
    NastavPresypaciHodiny(false);
    if (p_.OknoZpravy)
      p_.OknoZpravy->Zobraz(text, titulek, 0);
    else
      std::fprintf(stderr, "kelvora: %s\n", text.c_str());
  };
  std::string chyba;
  if (KonfSoubor.empty())  // no home folder: nowhere to keep the settings
    ukaz(STR_BEZ_DOMOVSKE_SLOZKY, STR_VAROVANI);
  else if (!UlozNastaveni(KonfSoubor, SeberNastaveni(), chyba))
    ukaz(STR_NELZE_ZAPSAT_DO_SOUBORU + " " + KonfSoubor + "\n" + chyba, STR_CHYBA);

  // Set only after saving. The caller's close event is then accepted, and any later close returns
  // at once with true.
  ukonceno_ = true;
  CanClose = true;
  NastavPresypaciHodiny(false);
}

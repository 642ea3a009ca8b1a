// First-start initialisation, first show, key preview and the ordered shut-down.
#include <QAbstractButton>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QThread>
#include <QVBoxLayout>
#include <cstdio>

#include "common/jazyk.h"
#include "render/definice_vlaken.h"
#include "ui/datum_sestaveni.h"
#include "ui/filtr_udalosti.h"
#include "ui/hlavni.h"
#include "ui/jazyk_qt.h"
#include "ui/kurzor.h"
#include "ui/straz.h"

namespace {

// Looks the glyph up in the program's Qt resources as ":/glyfy/<name>.png"; a name with no such
// resource gives a null QImage, so the icon made from it is empty rather than an error.
QImage Zdroj(const char* jmeno) { return QImage(QStringLiteral(":/glyfy/%1.png").arg(QLatin1String(jmeno))); }

// Which controls receive which glyph. A control of another window is named "window/control".
struct TGlyf {
  // Resource name handed to Zdroj; every path in Prvky receives the one icon made from it.
  const char* Zdroj;
  std::initializer_list<const char*> Prvky;
  bool PruhlednaPurpurova = false;  // $FF00FF becomes transparent
};
// NactiGlyfy applies each entry once at start; a path that names no control, or a control that is
// neither a button nor an action, is passed over silently, so a renamed control just loses its
// icon.
const TGlyf Glyfy[] = {
    {"LUPA", {"mi_ZobrazLupu"}},
    {"ROHY", {"mi_ZobrazSachovnici"}},
    {"SKRYJ", {"mi_Skryj", "mi_ignoruj_otaceni_z_exifu", "mi_b_zadny"}},
    {"PRE_SPUST", {"tl_pre_spust_zastav", "tl_ser_prehravani"}},
    {"PRE_JEDNOU", {"tl_pre_opakuj"}},
    {"PRE_ZPET", {"tl_pre_zpet", "tl_ser_zacatek"}},
    {"PRE_SMER", {"tl_pre_smer", "tl_ser_smer"}},
    {"PRE_ZPET_JEDEN", {"tl_ser_zpet"}},
    {"PRE_VPRED_JEDEN", {"tl_ser_vpred"}},
    {"PRE_VPRED", {"tl_ser_dopredu"}},
    {"ZNOVUNACIST", {"tl_znovu_nacti"}},
    {"PREVRAT_HORIZONTALNE", {"tl_rotace_obrazu", "mi_horizontalne"}},
    {"ROTLEVA", {"mi_doleva"}},
    {"ROTPRAVA", {"mi_doprava"}},
    {"ROT180", {"mi_otoc_180"}},
    {"PREVRAT_VERTIKALNE", {"mi_vertikalne"}},
    {"PRO_VSECHNY", {"mi_aplikuj_na_vsechny"}},
    {"PRIDAT", {"frm_razeni/tl_pridat", "frm_editor/tl_pridat"}},
    {"ODEBRAT", {"frm_razeni/tl_odebrat"}},
    {"VLASTNI", {"frm_razeni/tl_vlastni"}},
    {"ULOZIT", {"frm_razeni/tl_ulozit", "frm_editor/tl_uloz"}},
    {"SIPKA_NAHORU", {"frm_razeni/tl_nahoru"}},
    {"SIPKA_DOLU", {"frm_razeni/tl_dolu"}},
    {"OBNOVIT", {"frm_editor/tl_obnovit_puvodni", "frm_HromadneMazani/tl_vychozi"}},
    {"HROMADNA_UPRAVA", {"frm_editor/tl_uprava"}},
    {"B_RGGB", {"mi_b_rggb"}},
    {"B_GRBG", {"mi_b_grbg"}},
    {"B_GBRG", {"mi_b_gbrg"}},
    {"B_BGGR", {"mi_b_bggr"}},
    {"JAZ_CZ", {"mi_JazykCesky"}, true},
    {"JAZ_UK", {"mi_JazykAnglicky"}, true},
    {"NASTAVENI", {"tl_Nastaveni"}},
};

// The control named `cesta`: "name" in the main window, "window/name" in another window.
QObject* NajdiGlyfemPrvek(QWidget* hlavni, std::string_view cesta) {
  // A path without '/' is looked up in the main window itself.
  QWidget* okno = hlavni;
  const size_t lomitko = cesta.find('/');
  if (lomitko != std::string_view::npos) {
    // The window part is everything before the first slash: "frm_razeni/tl_pridat" gives the
    // window "frm_razeni" and, after remove_prefix, the control "tl_pridat".
    const QString jmenoOkna = QString::fromLatin1(cesta.data(), static_cast<qsizetype>(lomitko));
    okno = nullptr;
    // Every top-level widget is scanned and the last one with that object name wins; when none has
    // it the path gives null.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == jmenoOkna) okno = w;
    if (!okno) return nullptr;
    cesta.remove_prefix(lomitko + 1);
  }
  return NajdiPrvek(okno, cesta);
}

}  // namespace

Tfrm_hlavni::~Tfrm_hlavni() {
  // The paint boxes' handlers and the controls' event filters call into this window: none may
  // run while the rest of the widget tree is taken down.
  pbVystup->Odpojeno = true;
  pbNavigace->Odpojeno = true;
  // Stops the application from passing events to eventFilter, which would otherwise reach
  // FormKeyDown on a window being taken apart.
  qApp->removeEventFilter(this);
  // Each child that is a TFiltrUdalosti is deleted here, before QObject deletes the remaining
  // children, so its filter cannot call back into members already destroyed.
  for (QObject* o : findChildren<QObject*>())
    if (dynamic_cast<TFiltrUdalosti*>(o)) delete o;
}

// Builds the version text from the build date, padding year, month and day with zeros to 4, 2 and
// 2 digits, so a month of 3 becomes "03".
QString Tfrm_hlavni::TextVerze() {
  const TDatumSestaveni d = DatumSestaveni();
  return QStringLiteral("v.%1%2%3")
      .arg(d.Rok, 4, 10, QLatin1Char('0'))
      .arg(d.Mesic, 2, 10, QLatin1Char('0'))
      .arg(d.Den, 2, 10, QLatin1Char('0'));
}

// Four dialog filters from the Pripony table: indices 0 to 2 are FITS, PrvniRawPripona to
// PosledniRawPripona the camera files, SerPripona SER, and the fourth covers every index from 0 to
// PocetPripon - 1.
QStringList Tfrm_hlavni::FiltrOtevreni() {
  auto vzory = [](int od, int po) {
    QStringList v;
    // Each extension is lowercased and prefixed with "*.", and the patterns are joined by spaces,
    // as a Qt name filter expects inside the parentheses.
    for (int i = od; i <= po; ++i) v << QStringLiteral("*.") + QString::fromLatin1(Pripony[i]).toLower();
    return v.join(' ');
  };
  return {QStringLiteral("FITS (%1)").arg(vzory(0, 2)),
          QStringLiteral("RAW (%1)").arg(vzory(PrvniRawPripona, PosledniRawPripona)),
          QStringLiteral("SER (%1)").arg(vzory(SerPripona, SerPripona)),
          QString::fromUtf8("Podporované (%1)").arg(vzory(0, PocetPripon - 1))};
}

// Called once before the window is first shown: it resets the shared and display state, reads the
// settings, builds the progress bar, loads the glyphs and connects the view's signals.
void Tfrm_hlavni::PrvotniSpusteni() {
  TSdilenyStav& s = Sdileny();
  // FormCloseQuery raises Koncime when shutting down; it starts lowered here.
  s.Koncime = false;
  AktualizujTextPanelu(0, TextVerze());
  PrepinacHistogramu = true;
  Zobrazeny.TypOtevrenehoSouboru = tosZadny;
  // The scroll box and the thumbnail panel get a black, auto-filled background, so the area around
  // the image is black.
  for (QWidget* w : {static_cast<QWidget*>(HlavniScrollBox), PanelNahledu}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    w->setPalette(p);
    w->setAutoFillBackground(true);
  }
  s.VychoziBarvaPanelu = 0x404040;
  s.VybranaBarvaPanelu = 0x3CC8FF;
  s.ZvyraznenaBarvaPanelu = 0x146E96;
  Zobrazeny.PocetPrvkuObrazu = 0;
  Zobrazeny.TypDatObrazu = rdS16;
  PriblizeniProcenta = 100;
  PopisPriblizeni();
  TazeniPosuvniku = false;
  TazeniNavigace = false;
  InterpolovatNyni = false;
  Interpolovano = false;
  s.PrepocitavamObraz = false;
  setWindowTitle(QString::fromStdString(STR_NAZEV));

  // The configuration path is found before NactiNastaveni reads it and is kept for UlozNastaveni
  // at shut-down.
  KonfSoubor = PripravKonfSoubor();
  s.ZobrazNahledy = false;
  VyskaHistogramu = 100;
  // Both histogram bitmaps take their height from VyskaHistogramu, so it is set first.
  BmpHstPuvodni.Nastav(255, VyskaHistogramu);
  BmpHst.Nastav(255, VyskaHistogramu);
  s.RozmerNahledu = 150;
  // A file that cannot be read gives the defaults, like a missing one.
  PouzijNastaveni(NactiNastaveni(KonfSoubor));

  // Placed after PouzijNastaveni, so the sort button reflects RaditVzestupne as the settings left
  // it: SIPKA_DOLU when ascending.
  tl_Razeni->setIcon(QIcon(QPixmap::fromImage(Zdroj(RaditVzestupne ? "SIPKA_DOLU" : "SIPKA_NAHORU"))));

  const QStringList filtr = FiltrOtevreni();
  dlg_vyber_soubor->setNameFilters(filtr);
  // filtr[3] is the entry listing every extension, so the dialog opens showing all readable files.
  dlg_vyber_soubor->selectNameFilter(filtr[3]);

  Prubeh = new TUkazatelPrubehu(pnl_ukazatel);
  Prubeh->setObjectName("Prubeh");
  Prubeh->setGeometry(1, 1, 1, 5);
  // The bar starts empty on a 0 to 100 scale.
  Prubeh->Minimum = 0;
  Prubeh->NastavMaximum(100);
  Prubeh->FAktualizujPozici(0);
  pnl_ukazatel->layout()->addWidget(Prubeh);

  DocasneHodiny = Zdroj("HODINY");
  // Pending events are handled before NactiGlyfy, which searches the top-level windows by object
  // name.
  QCoreApplication::processEvents();
  NactiGlyfy();

  s.PrehravaniPrehravam = false;
  s.PrehravaniPrehravamSer = false;
  s.PrehravaniOpakuj = false;
  s.SmerPrehravani = true;
  s.SmerPrehravaniSer = true;
  pnl_ser_prehravani->hide();
  pnl_ser_fps->hide();
  Zobrazeny.UhelRotace = 0;
  Zobrazeny.PrevracenoHorizontalne = false;
  Zobrazeny.PrevracenoVertikalne = false;

  // The view asks for its error text when it paints: while SouborNelzeNacist is set it shows
  // whatever status panel 2 holds at that moment, otherwise nothing.
  pbVystup->TextChyby = [this] { return Sdileny().SouborNelzeNacist ? TextPanelu(2) : QString(); };
  PripojPohled();
  // With MenuPohledu null a right click does nothing; the click point is mapped from the scroll
  // box to screen coordinates for popup.
  connect(HlavniScrollBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& bod) {
    if (MenuPohledu) MenuPohledu->popup(HlavniScrollBox->mapToGlobal(bod));
  });
  connect(SeznamSouboru, &QListWidget::itemSelectionChanged, this, &Tfrm_hlavni::SeznamSouboruClick);
  PripojNacteniSerRaw();
}

// One QIcon is built per table entry and shared by all its controls; buttons and actions are the
// only kinds that take it.
void Tfrm_hlavni::NactiGlyfy() {
  for (const TGlyf& g : Glyfy) {
    QPixmap obraz = QPixmap::fromImage(Zdroj(g.Zdroj));
    // Pixels of exactly 255, 0, 255 become transparent; only the two language glyphs ask for this.
    if (g.PruhlednaPurpurova) obraz.setMask(obraz.createMaskFromColor(QColor(255, 0, 255)));
    const QIcon ikona(obraz);
    for (const char* cesta : g.Prvky) {
      QObject* o = NajdiGlyfemPrvek(this, cesta);
      if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setIcon(ikona);
      else if (auto* a = qobject_cast<QAction*>(o))
        a->setIcon(ikona);
    }
  }
}

// Only key presses aimed at a widget inside this window are offered to FormKeyDown; a consumed key
// stops here, and every other event, including keys for other top-level windows, goes to the base
// filter.
bool Tfrm_hlavni::eventFilter(QObject* cil, QEvent* udalost) {
  if (udalost->type() == QEvent::KeyPress) {
    auto* w = qobject_cast<QWidget*>(cil);
    if (w && w->window() == this) {
      const auto* k = static_cast<QKeyEvent*>(udalost);
      if (FormKeyDown(k->key(), k->modifiers())) return true;
    }
  }
  return QMainWindow::eventFilter(cil, udalost);
}

// Ctrl+Q closes the window also with other modifiers held, since only the Control bit is tested;
// every other key is left to the focused control.
bool Tfrm_hlavni::FormKeyDown(int klavesa, Qt::KeyboardModifiers modifikatory) {
  if (klavesa == Qt::Key_Q && (modifikatory & Qt::ControlModifier)) {
    close();
    return true;
  }
  return false;
}

// Qt's close request goes through FormCloseQuery and is accepted only once that has finished the
// shut-down, so a refused or busy shut-down leaves the window open.
void Tfrm_hlavni::closeEvent(QCloseEvent* e) {
  bool muze = false;
  FormCloseQuery(muze);
  if (muze)
    e->accept();
  else
    e->ignore();
}

void Tfrm_hlavni::FormCloseQuery(bool& CanClose) {
  // After a finished shut-down a later close request reports true at once.
  CanClose = ukonceno_;
  if (ukonceno_ || zavirani_) return;  // done already, or being done: a second request returns
  TSdilenyStav& s = Sdileny();
  // Refused while a recalculation or a load runs, because the data they use are released below;
  // the close event is then ignored and the user has to close again.
  if (s.PrepocitavamObraz || s.NacitamSoubor || Zobrazeny.NactiSouborBezi) return;
  TStraz zavirani(zavirani_);
  NastavPresypaciHodiny(true);
  s.Koncime = true;
  // The playback timer stops before the processEvents calls below, so it cannot fire while the
  // data are going away.
  CasovacPrehravani->stop();

  // Nothing repaints or reacts while the data go away.
  pbVystup->Odpojeno = true;
  PanelNahledu->hide();
  HlavniScrollBox->show();
  // Per-file records are released only when the last folder read made any.
  if (s.PuvodneVSeznamu > 0) UvolniZaznamySouboru();
  s.VnitrniSeznam.clear();
  s.StrukturaSeznamu.clear();
  UvolniData(true);
  pbNavigace->Odpojeno = true;
  // Each bitmap is replaced by an empty one, freeing its pixels before the settings are saved.
  for (TBitmapa32* b :
       {&VystupniBitmapa, &BitmapaVyrezu, &BmpHst, &BmpHstPuvodni, &BitmapaSuperpixelu, &NavigacniBitmapa})
    *b = TBitmapa32{};
  // main calls UvolniVlakna again after the message loop, for when this shut-down never ran.
  UvolniVlakna();

  // The window's state, then its normal geometry (that of the restored window when it is
  // maximised). Restoring lets pending messages run: everything above is already released.
  const bool maximalizovano = isMaximized();
  // normalGeometry gives the restored rectangle of a maximised window, so the saved size is not
  // the screen's.
  const QRect geometrie = maximalizovano ? normalGeometry() : geometry();
  showNormal();
  QCoreApplication::processEvents();
  QThread::msleep(50);
  QCoreApplication::processEvents();
  std::string chyba;
  // A failed save is only reported on stderr; the window still closes.
  if (!UlozNastaveni(KonfSoubor, SeberNastaveni(maximalizovano, geometrie), chyba))
    std::fprintf(stderr, "kelvora: the settings were not saved: %s\n", chyba.c_str());

  s.NactenyExif.reset();
  // Later close requests are accepted at once without repeating this work.
  ukonceno_ = true;
  CanClose = true;
  NastavPresypaciHodiny(false);
}

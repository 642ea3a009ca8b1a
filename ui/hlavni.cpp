// The main window's control tree and its creation.
#include "ui/hlavni.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {

template <class W>
W* Vytvor(QWidget* rodic, const char* jmeno) {
  auto* w = new W(rodic);
  w->setObjectName(QString::fromLatin1(jmeno));
  return w;
}

template <class W>
W* SPopiskem(QWidget* rodic, const char* jmeno, const char* popisek) {
  auto* w = Vytvor<W>(rodic, jmeno);
  w->setText(QString::fromUtf8(popisek));
  return w;
}

QToolButton* TlacitkoSGlyfem(QWidget* rodic, const char* jmeno) {
  auto* t = Vytvor<QToolButton>(rodic, jmeno);
  t->setIconSize(QSize(24, 24));
  t->setAutoRaise(true);
  return t;
}

QToolButton* Sipka(QWidget* rodic, const char* jmeno, Qt::ArrowType smer) {
  auto* t = Vytvor<QToolButton>(rodic, jmeno);
  t->setArrowType(smer);
  t->setAutoRaise(true);
  t->setFixedSize(16, 20);
  return t;
}

// A paint box of a later concern: an empty black area with its layout name.
QWidget* Plocha(QWidget* rodic, const char* jmeno) {
  auto* w = Vytvor<QWidget>(rodic, jmeno);
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qt::black);
  w->setPalette(p);
  return w;
}

QAction* Polozka(QMenu* menu, const char* jmeno, const char* text, bool zaskrtavaci = false) {
  auto* a = new QAction(QString::fromUtf8(text), menu);
  a->setObjectName(QString::fromLatin1(jmeno));
  a->setCheckable(zaskrtavaci);
  menu->addAction(a);
  return a;
}

QMenu* Podmenu(QMenu* menu, const char* jmeno, const char* text) {
  auto* m = new QMenu(QString::fromUtf8(text), menu);
  m->setObjectName(QString::fromLatin1(jmeno));
  menu->addMenu(m);
  return m;
}

QMenu* Menu(QWidget* rodic, const char* jmeno) {
  auto* m = new QMenu(rodic);
  m->setObjectName(QString::fromLatin1(jmeno));
  return m;
}

// Radio items of one group: exactly one checked.
QActionGroup* Skupina(QObject* rodic, std::initializer_list<QAction*> polozky) {
  auto* g = new QActionGroup(rodic);
  g->setExclusive(true);
  for (QAction* a : polozky) {
    a->setCheckable(true);
    g->addAction(a);
  }
  return g;
}

QHBoxLayout* Radek(QWidget* w, int mezera = 4) {
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(2, 0, 2, 0);
  l->setSpacing(mezera);
  l->setAlignment(Qt::AlignVCenter);
  return l;
}

}  // namespace

// The glyphs live in the UI library's resources, which a static library must register itself.
static void RegistrujZdroje() { Q_INIT_RESOURCE(kelvora); }

Tfrm_hlavni::Tfrm_hlavni(QWidget* rodic) : QMainWindow(rodic) {
  RegistrujZdroje();
  setObjectName("frm_hlavni");
  setMinimumSize(1008, 680);
  resize(1008, 680);
  VytvorOvladace();
  VytvorMenu();
  VytvorStavovyRadek();

  CasovacInterpolace = new QTimer(this);
  CasovacInterpolace->setObjectName("CasovacInterpolace");
  CasovacInterpolace->setInterval(2000);
  CasovacInterpolace->setSingleShot(true);
  CasovacPrehravani = new QTimer(this);
  CasovacPrehravani->setObjectName("CasovacPrehravani");
  dlg_vyber_soubor = new QFileDialog(this);
  dlg_vyber_soubor->setObjectName("dlg_vyber_soubor");
  dlg_vyber_soubor->setFileMode(QFileDialog::ExistingFile);
  dlg_vyber_soubor->setOption(QFileDialog::DontUseNativeDialog, true);
  PripojLimityRotaciPrepinace();

  // FormCreate: files dropped on the window go to DropFiles; PomerDPI from the text size
  // ("Áy" designed 15 x 18 pixels) or the open button's height (designed 32).
  setAcceptDrops(true);
  const QFontMetrics fm(font());
  const QString vzor = QString::fromUtf8("Áy");
  double pomer = std::max(fm.horizontalAdvance(vzor) / 15.0, fm.height() / 18.0);
  pomer = std::max(pomer, tl_Otevri->sizeHint().height() / 32.0);
  Sdileny().PomerDPI = pomer;

  qApp->installEventFilter(this);
}

void Tfrm_hlavni::VytvorOvladace() {
  auto* stred = new QWidget(this);
  setCentralWidget(stred);
  auto* svisle = new QVBoxLayout(stred);
  svisle->setContentsMargins(0, 0, 0, 0);
  svisle->setSpacing(0);

  // Top panel.
  pnl_horni = Vytvor<QWidget>(stred, "pnl_horni");
  pnl_horni->setFixedHeight(42);
  auto* horni = Radek(pnl_horni, 4);
  tl_Nahledy = SPopiskem<QPushButton>(pnl_horni, "tl_Nahledy", "Náhledy");
  tl_Priblizeni = SPopiskem<QPushButton>(pnl_horni, "tl_Priblizeni", "100 %");
  cbSkalovani = SPopiskem<QCheckBox>(pnl_horni, "cbSkalovani", "Škálovat do okna (s)");
  tl_rotace_obrazu = TlacitkoSGlyfem(pnl_horni, "tl_rotace_obrazu");
  tl_Informace = SPopiskem<QPushButton>(pnl_horni, "tl_Informace", "Zobrazit informace z FITu (f)");

  // The three overlay panels share one place; at most one of them is shown.
  auto* prekryvy = new QWidget(pnl_horni);
  auto* pk = new QGridLayout(prekryvy);
  pk->setContentsMargins(0, 0, 0, 0);
  pnl_ovl_raw = Vytvor<QWidget>(prekryvy, "pnl_ovl_raw");
  auto* raw = Radek(pnl_ovl_raw);
  rbSurove = SPopiskem<QRadioButton>(pnl_ovl_raw, "rbSurove", "Surová data");
  rbNahled = SPopiskem<QRadioButton>(pnl_ovl_raw, "rbNahled", "Náhled");
  rbNahled->setChecked(true);
  raw->addWidget(rbSurove);
  raw->addWidget(rbNahled);

  pnl_ovl_nah = Vytvor<QWidget>(prekryvy, "pnl_ovl_nah");
  auto* nah = Radek(pnl_ovl_nah);
  rb_Nahledy_spolecne = SPopiskem<QRadioButton>(pnl_ovl_nah, "rb_Nahledy_spolecne", "Nastavený histogram");
  rb_Nahledy_individualne =
      SPopiskem<QRadioButton>(pnl_ovl_nah, "rb_Nahledy_individualne", "Individuální histogram");
  rb_Nahledy_spolecne->setChecked(true);
  nah->addWidget(rb_Nahledy_spolecne);
  nah->addWidget(rb_Nahledy_individualne);
  pnl_ovl_nah->hide();

  pnl_ovl_prehravani = Vytvor<QWidget>(prekryvy, "pnl_ovl_prehravani");
  auto* preh = Radek(pnl_ovl_prehravani);
  Label7 = SPopiskem<QLabel>(pnl_ovl_prehravani, "Label7", "Prodleva");
  seProdlevaPrehravani = Vytvor<QSpinBox>(pnl_ovl_prehravani, "seProdlevaPrehravani");
  seProdlevaPrehravani->setRange(0, 10);
  seProdlevaPrehravani->setValue(1);
  tl_pre_zpet = TlacitkoSGlyfem(pnl_ovl_prehravani, "tl_pre_zpet");
  tl_pre_spust_zastav = TlacitkoSGlyfem(pnl_ovl_prehravani, "tl_pre_spust_zastav");
  tl_pre_opakuj = TlacitkoSGlyfem(pnl_ovl_prehravani, "tl_pre_opakuj");
  tl_pre_smer = TlacitkoSGlyfem(pnl_ovl_prehravani, "tl_pre_smer");
  for (QWidget* w : std::initializer_list<QWidget*>{Label7, seProdlevaPrehravani, tl_pre_zpet,
                                                    tl_pre_spust_zastav, tl_pre_opakuj, tl_pre_smer})
    preh->addWidget(w);
  pnl_ovl_prehravani->hide();
  for (QWidget* w : {pnl_ovl_raw, pnl_ovl_nah, pnl_ovl_prehravani}) pk->addWidget(w, 0, 0, Qt::AlignLeft);

  tl_Nastaveni = TlacitkoSGlyfem(pnl_horni, "tl_Nastaveni");
  tl_Nastaveni->setFixedSize(32, 32);
  for (QWidget* w : std::initializer_list<QWidget*>{tl_Nahledy, tl_Priblizeni, cbSkalovani, tl_rotace_obrazu,
                                                    tl_Informace, prekryvy})
    horni->addWidget(w);
  horni->addStretch(1);
  horni->addWidget(tl_Nastaveni);
  svisle->addWidget(pnl_horni);

  // Left panel, view, information pane.
  Rozdeleni = new QSplitter(Qt::Horizontal, stred);
  Rozdeleni->setChildrenCollapsible(false);
  svisle->addWidget(Rozdeleni, 1);

  pnl_hlavni = Vytvor<QWidget>(Rozdeleni, "pnl_hlavni");
  pnl_hlavni->setMinimumWidth(275);
  auto* levy = new QVBoxLayout(pnl_hlavni);
  levy->setContentsMargins(2, 2, 2, 2);
  levy->setSpacing(4);
  pnl_ovladani = Vytvor<QWidget>(pnl_hlavni, "pnl_ovladani");
  auto* ovl = new QGridLayout(pnl_ovladani);
  ovl->setContentsMargins(0, 0, 0, 0);
  ovl->setHorizontalSpacing(2);
  ovl->setVerticalSpacing(3);
  Arrow3 = Sipka(pnl_ovladani, "Arrow3", Qt::LeftArrow);
  HorniHranice = Vytvor<ValueSlider>(pnl_ovladani, "HorniHranice");
  HorniHranice->NastavMinimum(1);
  HorniHranice->NastavMaximum(65535);
  HorniHranice->NastavPozici(65535);
  HorniHranice->NastavKrok(10);
  Arrow4 = Sipka(pnl_ovladani, "Arrow4", Qt::RightArrow);
  lbl_Horni = SPopiskem<QLabel>(pnl_ovladani, "lbl_Horni", "65535");
  Arrow2 = Sipka(pnl_ovladani, "Arrow2", Qt::LeftArrow);
  SpodniHranice = Vytvor<ValueSlider>(pnl_ovladani, "SpodniHranice");
  SpodniHranice->NastavMinimum(0);
  SpodniHranice->NastavMaximum(65534);
  SpodniHranice->NastavPozici(0);
  SpodniHranice->NastavKrok(10);
  Arrow1 = Sipka(pnl_ovladani, "Arrow1", Qt::RightArrow);
  lbl_Spodni = SPopiskem<QLabel>(pnl_ovladani, "lbl_Spodni", "0");
  for (QLabel* l : {lbl_Horni, lbl_Spodni}) {
    l->setMinimumWidth(74);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  ovl->addWidget(Arrow3, 0, 0);
  ovl->addWidget(HorniHranice, 0, 1);
  ovl->addWidget(Arrow4, 0, 2);
  ovl->addWidget(lbl_Horni, 0, 3);
  ovl->addWidget(Arrow2, 1, 0);
  ovl->addWidget(SpodniHranice, 1, 1);
  ovl->addWidget(Arrow1, 1, 2);
  ovl->addWidget(lbl_Spodni, 1, 3);

  auto* tlacitkaLimitu = new QWidget(pnl_ovladani);
  auto* tlr = Radek(tlacitkaLimitu);
  tlr->setContentsMargins(0, 0, 0, 0);
  tl_Limity = SPopiskem<QPushButton>(tlacitkaLimitu, "tl_Limity", "65535");
  tl_AutoHist = SPopiskem<QPushButton>(tlacitkaLimitu, "tl_AutoHist", "Roztáhni histogram");
  tlr->addWidget(tl_Limity);
  tlr->addWidget(tl_AutoHist, 1);
  ovl->addWidget(tlacitkaLimitu, 2, 0, 1, 4);

  pnl_histogram = Plocha(pnl_ovladani, "pnl_histogram");
  pnl_histogram->setFixedSize(255, 100);
  ovl->addWidget(pnl_histogram, 3, 0, 1, 4, Qt::AlignHCenter);

  auto* politika = new QButtonGroup(pnl_ovladani);
  rbNepamatovat = SPopiskem<QRadioButton>(pnl_ovladani, "rbNepamatovat", "Nepamatovat (n)");
  rbPamatovat = SPopiskem<QRadioButton>(pnl_ovladani, "rbPamatovat", "Pamatovat (p)");
  rbAutomaticky = SPopiskem<QRadioButton>(pnl_ovladani, "rbAutomaticky", "Automaticky (a)");
  int r = 4;
  for (QRadioButton* b : {rbNepamatovat, rbPamatovat, rbAutomaticky}) {
    politika->addButton(b);
    ovl->addWidget(b, r++, 0, 1, 4);
  }
  rbPamatovat->setChecked(true);

  auto* procenta = new QWidget(pnl_ovladani);
  auto* pr = Radek(procenta);
  pr->setContentsMargins(0, 0, 0, 0);
  proMinimum = Vytvor<QDoubleSpinBox>(procenta, "proMinimum");
  proMinimum->setRange(0, 99.9);
  proMinimum->setDecimals(1);
  proMinimum->setSingleStep(0.1);
  proMinimum->setValue(1);
  proMaximum = Vytvor<QDoubleSpinBox>(procenta, "proMaximum");
  proMaximum->setRange(0.1, 100);
  proMaximum->setDecimals(1);
  proMaximum->setSingleStep(0.1);
  proMaximum->setValue(99);
  pr->addWidget(new QLabel(QStringLiteral("Min %"), procenta));
  pr->addWidget(proMinimum);
  pr->addWidget(new QLabel(QStringLiteral("Max %"), procenta));
  pr->addWidget(proMaximum);
  ovl->addWidget(procenta, r++, 0, 1, 4);

  auto* gama = new QWidget(pnl_ovladani);
  auto* gr = Radek(gama);
  gr->setContentsMargins(0, 0, 0, 0);
  cbGammaKorekce = SPopiskem<QCheckBox>(gama, "cbGammaKorekce", "Gamma");
  fseGamma = Vytvor<QDoubleSpinBox>(gama, "fseGamma");
  fseGamma->setRange(0.1, 9.9);
  fseGamma->setDecimals(1);
  fseGamma->setSingleStep(0.1);
  fseGamma->setValue(2.2);
  gr->addWidget(cbGammaKorekce);
  gr->addWidget(fseGamma);
  gr->addStretch(1);
  ovl->addWidget(gama, r++, 0, 1, 4);
  cbInverze = SPopiskem<QCheckBox>(pnl_ovladani, "cbInverze", "Inverzní zobrazení (i)");
  cbSuperpixel = SPopiskem<QCheckBox>(pnl_ovladani, "cbSuperpixel", "Superpixel CFA (q)");
  ovl->addWidget(cbInverze, r++, 0, 1, 4);
  ovl->addWidget(cbSuperpixel, r++, 0, 1, 4);
  // Numbers show with a decimal point whatever the user's locale.
  for (QDoubleSpinBox* p : {proMinimum, proMaximum, fseGamma}) p->setLocale(QLocale::c());
  levy->addWidget(pnl_ovladani);

  // The folder, its reload and the list's order, above the list.
  auto* slozka = new QWidget(pnl_hlavni);
  auto* sl = Radek(slozka);
  sl->setContentsMargins(0, 0, 0, 0);
  tl_Otevri = SPopiskem<QPushButton>(slozka, "tl_Otevri", "Otevřít adresář");
  tl_znovu_nacti = TlacitkoSGlyfem(slozka, "tl_znovu_nacti");
  tl_znovu_nacti->setToolTip(QString::fromUtf8("Znovu načíst adresář (F5)"));
  sl->addWidget(tl_Otevri, 1);
  sl->addWidget(tl_znovu_nacti);
  levy->addWidget(slozka);
  auto* poradi = new QWidget(pnl_hlavni);
  auto* po = Radek(poradi);
  po->setContentsMargins(0, 0, 0, 0);
  auto* razeni = new QButtonGroup(poradi);
  rbNazev = SPopiskem<QRadioButton>(poradi, "rbNazev", "Podle názvu");
  rbCas = SPopiskem<QRadioButton>(poradi, "rbCas", "Podle času");
  razeni->addButton(rbNazev);
  razeni->addButton(rbCas);
  rbNazev->setChecked(true);
  tl_Razeni = TlacitkoSGlyfem(poradi, "tl_Razeni");
  po->addWidget(rbNazev);
  po->addWidget(rbCas);
  po->addStretch(1);
  po->addWidget(tl_Razeni);
  levy->addWidget(poradi);

  SeznamSouboru = Vytvor<QListWidget>(pnl_hlavni, "SeznamSouboru");
  SeznamSouboru->setSelectionMode(QAbstractItemView::ExtendedSelection);
  levy->addWidget(SeznamSouboru, 1);

  // The view: the scroll box with the paint box, the thumbnail area behind it, the SER bars.
  auto* oblast = new QWidget(Rozdeleni);
  auto* ov = new QVBoxLayout(oblast);
  ov->setContentsMargins(0, 0, 0, 0);
  ov->setSpacing(0);
  auto* plochy = new QWidget(oblast);
  auto* pg = new QGridLayout(plochy);
  pg->setContentsMargins(0, 0, 0, 0);
  PanelNahledu = Plocha(plochy, "PanelNahledu");
  auto* pn = new QHBoxLayout(PanelNahledu);
  pn->setContentsMargins(0, 0, 0, 0);
  pn->addStretch(1);
  ScrollBar1 = Vytvor<QScrollBar>(PanelNahledu, "ScrollBar1");
  ScrollBar1->setOrientation(Qt::Vertical);
  ScrollBar1->setSingleStep(50);
  ScrollBar1->setPageStep(500);
  ScrollBar1->hide();
  pn->addWidget(ScrollBar1);
  PanelNahledu->hide();
  HlavniScrollBox = Vytvor<QScrollArea>(plochy, "HlavniScrollBox");
  HlavniScrollBox->setFrameShape(QFrame::NoFrame);
  HlavniScrollBox->setWidgetResizable(true);
  HlavniScrollBox->horizontalScrollBar()->setSingleStep(15);
  HlavniScrollBox->verticalScrollBar()->setSingleStep(11);
  HlavniScrollBox->setContextMenuPolicy(Qt::CustomContextMenu);
  pbVystup = Vytvor<TPohled>(nullptr, "pbVystup");
  HlavniScrollBox->setWidget(pbVystup);
  lbl_Souradnice = Vytvor<QLabel>(pbVystup, "lbl_Souradnice");
  lbl_Souradnice->setAutoFillBackground(true);
  {
    QPalette p = lbl_Souradnice->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    lbl_Souradnice->setPalette(p);
  }
  lbl_Souradnice->hide();
  pg->addWidget(PanelNahledu, 0, 0);
  pg->addWidget(HlavniScrollBox, 0, 0);
  ov->addWidget(plochy, 1);

  pnl_ser_prehravani = Vytvor<QWidget>(oblast, "pnl_ser_prehravani");
  auto* ser = Radek(pnl_ser_prehravani);
  tl_ser_zacatek = TlacitkoSGlyfem(pnl_ser_prehravani, "tl_ser_zacatek");
  tl_ser_zpet = TlacitkoSGlyfem(pnl_ser_prehravani, "tl_ser_zpet");
  tl_ser_prehravani = TlacitkoSGlyfem(pnl_ser_prehravani, "tl_ser_prehravani");
  tl_ser_vpred = TlacitkoSGlyfem(pnl_ser_prehravani, "tl_ser_vpred");
  tl_ser_dopredu = TlacitkoSGlyfem(pnl_ser_prehravani, "tl_ser_dopredu");
  tl_ser_smer = TlacitkoSGlyfem(pnl_ser_prehravani, "tl_ser_smer");
  tb_ser_ukazatel = Vytvor<ValueSlider>(pnl_ser_prehravani, "tb_ser_ukazatel");
  tb_ser_ukazatel->NastavMinimum(1);
  tb_ser_ukazatel->NastavMaximum(1);
  lbl_ser_cislo_snimku = Vytvor<QLabel>(pnl_ser_prehravani, "lbl_ser_cislo_snimku");
  tl_ser_fps = SPopiskem<QPushButton>(pnl_ser_prehravani, "tl_ser_fps", "25 fps");
  for (QWidget* w : std::initializer_list<QWidget*>{tl_ser_zacatek, tl_ser_zpet, tl_ser_prehravani,
                                                    tl_ser_vpred, tl_ser_dopredu, tl_ser_smer})
    ser->addWidget(w);
  ser->addWidget(tb_ser_ukazatel, 1);
  ser->addWidget(lbl_ser_cislo_snimku);
  ser->addWidget(tl_ser_fps);
  pnl_ser_prehravani->hide();
  ov->addWidget(pnl_ser_prehravani);

  pnl_ser_fps = Vytvor<QWidget>(oblast, "pnl_ser_fps");
  auto* fps = Radek(pnl_ser_fps);
  tb_ser_fps = Vytvor<ValueSlider>(pnl_ser_fps, "tb_ser_fps");
  tb_ser_fps->NastavMinimum(1);
  tb_ser_fps->NastavMaximum(100);
  tb_ser_fps->NastavPozici(25);
  Label8 = SPopiskem<QLabel>(pnl_ser_fps, "Label8", "25");
  tl_fps_ok = SPopiskem<QPushButton>(pnl_ser_fps, "tl_fps_ok", "OK");
  fps->addWidget(tb_ser_fps, 1);
  fps->addWidget(Label8);
  fps->addWidget(tl_fps_ok);
  pnl_ser_fps->hide();
  ov->addWidget(pnl_ser_fps);

  // Information pane, top to bottom.
  pnl_Informace = Vytvor<QWidget>(Rozdeleni, "pnl_Informace");
  pnl_Informace->setMinimumWidth(330);
  auto* info = new QVBoxLayout(pnl_Informace);
  info->setContentsMargins(0, 0, 0, 0);
  info->setSpacing(2);
  pbNavigace = Vytvor<TPohled>(pnl_Informace, "pbNavigace");
  pbNavigace->setFixedHeight(200);
  pbNavigace->hide();
  info->addWidget(pbNavigace);

  pnl_median = Vytvor<QWidget>(pnl_Informace, "pnl_median");
  pnl_median->setFixedHeight(82);
  auto stitek = [this](const char* jmeno, const char* text, int x, int y) {
    auto* l = SPopiskem<QLabel>(pnl_median, jmeno, text);
    l->setGeometry(x, y, x < 32 ? 22 : 88, 16);
    return l;
  };
  lbl_Min = stitek("lbl_Min", "Minimum", 32, 8);
  lbl_Max = stitek("lbl_Max", "Maximum", 122, 8);
  lbl_Median = stitek("lbl_Median", "Medián", 212, 8);
  lbl_R = stitek("lbl_R", "R", 8, 24);
  lbl_G = stitek("lbl_G", "G", 8, 40);
  lbl_B = stitek("lbl_B", "B", 8, 56);
  lbl_miR = stitek("lbl_miR", "", 32, 24);
  lbl_miG = stitek("lbl_miG", "", 32, 40);
  lbl_miB = stitek("lbl_miB", "", 32, 56);
  lbl_maR = stitek("lbl_maR", "", 122, 24);
  lbl_maG = stitek("lbl_maG", "", 122, 40);
  lbl_maB = stitek("lbl_maB", "", 122, 56);
  lbl_meR = stitek("lbl_meR", "", 212, 24);
  lbl_meG = stitek("lbl_meG", "", 212, 40);
  lbl_meB = stitek("lbl_meB", "", 212, 56);
  tl_median = SPopiskem<QPushButton>(pnl_median, "tl_median", "Spočítat medián");
  tl_median->setGeometry(87, 24, 155, 34);
  pnl_median->hide();
  info->addWidget(pnl_median);

  vlParametry = Vytvor<TTabulkaParametru>(pnl_Informace, "vlParametry");
  vlParametry->NastavTitulky(QString::fromUtf8("Vlastnost"), QString::fromUtf8("Hodnota"));
  info->addWidget(vlParametry, 1);

  pnl_Sachovnice = Vytvor<QWidget>(pnl_Informace, "pnl_Sachovnice");
  auto* sach = Radek(pnl_Sachovnice);
  tl_VlastniRazeni = SPopiskem<QPushButton>(pnl_Sachovnice, "tl_VlastniRazeni", "Vlastní řazení hodnot");
  tl_Sachovnice = SPopiskem<QPushButton>(pnl_Sachovnice, "tl_Sachovnice", "Zobrazit...");
  sach->addWidget(tl_VlastniRazeni);
  sach->addStretch(1);
  sach->addWidget(tl_Sachovnice);
  info->addWidget(pnl_Sachovnice);
  pbSachovnice = Plocha(pnl_Informace, "pbSachovnice");
  pbSachovnice->setMinimumHeight(200);
  info->addWidget(pbSachovnice);
  pnl_Informace->hide();

  Rozdeleni->setStretchFactor(0, 0);
  Rozdeleni->setStretchFactor(1, 1);
  Rozdeleni->setStretchFactor(2, 0);
  Splitter2 = Rozdeleni->handle(2);
  Splitter2->setObjectName("Splitter2");

  // The progress strip above the status bar.
  pnl_ukazatel = Vytvor<QWidget>(stred, "pnl_ukazatel");
  pnl_ukazatel->setFixedHeight(7);
  auto* uk = new QVBoxLayout(pnl_ukazatel);
  uk->setContentsMargins(1, 1, 1, 1);
  pnl_ukazatel->hide();
  svisle->addWidget(pnl_ukazatel);
}

void Tfrm_hlavni::VytvorMenu() {
  kont_vystup = Menu(this, "kont_vystup");
  mi_Skalovani = Polozka(kont_vystup, "mi_Skalovani", "Škálovat do okna (s)", true);
  mi_Inverze = Polozka(kont_vystup, "mi_Inverze", "Inverzní zobrazení (i)", true);
  mi_SuperpixelCFA = Polozka(kont_vystup, "mi_SuperpixelCFA", "Superpixel CFA (q)", true);
  kont_vystup->addSeparator();
  mi_Autohist = Polozka(kont_vystup, "mi_Autohist", "Automaticky roztáhnout histogram (a)");
  MenuItem3 = Podmenu(kont_vystup, "MenuItem3", "Hladká interpolace");
  mi_IntVyp = Polozka(MenuItem3, "mi_IntVyp", "Vypnout");
  mi_IntKlik = Polozka(MenuItem3, "mi_IntKlik", "Po kliknutí na obraz");
  mi_IntAuto = Polozka(MenuItem3, "mi_IntAuto", "Zpožděně");
  Skupina(MenuItem3, {mi_IntVyp, mi_IntKlik, mi_IntAuto});
  mi_IntKlik->setChecked(true);
  MenuItem10 = Podmenu(kont_vystup, "MenuItem10", "Bayer");
  mi_b_zadny = Polozka(MenuItem10, "mi_b_zadny", "");
  mi_b_rggb = Polozka(MenuItem10, "mi_b_rggb", "RGGB");
  mi_b_grbg = Polozka(MenuItem10, "mi_b_grbg", "GRBG");
  mi_b_gbrg = Polozka(MenuItem10, "mi_b_gbrg", "GBRG");
  mi_b_bggr = Polozka(MenuItem10, "mi_b_bggr", "BGGR");
  Skupina(MenuItem10, {mi_b_zadny, mi_b_rggb, mi_b_grbg, mi_b_gbrg, mi_b_bggr});
  mi_b_zadny->setChecked(true);
  kont_vystup->addSeparator();
  MenuItem8 = Podmenu(kont_vystup, "MenuItem8", "Uložit snímek");
  mi_UlozVyrez = Polozka(MenuItem8, "mi_UlozVyrez", "Zobrazený výřez");
  mi_UlozVyrez->setData(0);
  mi_UlozCelySnimek = Polozka(MenuItem8, "mi_UlozCelySnimek", "Celý snímek");
  mi_UlozCelySnimek->setData(1);
  mi_SouradniceVeSnimku = Polozka(kont_vystup, "mi_SouradniceVeSnimku", "Zobraz souřadnice ve snímku", true);
  mi_RezimPrehravani = Polozka(kont_vystup, "mi_RezimPrehravani", "Přehrávání snímků", true);
  mi_Editor = Polozka(kont_vystup, "mi_Editor", "Editor FITS hlavičky");
  kont_vystup->addSeparator();
  mi_Smazat = Polozka(kont_vystup, "mi_Smazat", "Přesunout vybrané soubory do smazaných (delete)");
  mi_HromadneMazani = Polozka(kont_vystup, "mi_HromadneMazani", "Hromadné mazání");

  kont_priblizeni = Menu(this, "kont_priblizeni");
  MenuItem1 = Polozka(kont_priblizeni, "MenuItem1", "100%");
  MenuItem4 = Polozka(kont_priblizeni, "MenuItem4", "75%");
  MenuItem5 = Polozka(kont_priblizeni, "MenuItem5", "50%");
  MenuItem6 = Polozka(kont_priblizeni, "MenuItem6", "25%");
  MenuItem9 = Polozka(kont_priblizeni, "MenuItem9", "10%");
  MenuItem1->setData(100);
  MenuItem4->setData(75);
  MenuItem5->setData(50);
  MenuItem6->setData(25);
  MenuItem9->setData(10);

  kont_limit = Menu(this, "kont_limit");
  mi_Maximum = Polozka(kont_limit, "mi_Maximum", "Maximum");
  mi_Maximum->setData(10);
  mi_ZadejLimit = Polozka(kont_limit, "mi_ZadejLimit", "Zadat limit");
  mi_ZadejLimit->setData(20);
  mi_Kroky = Podmenu(kont_limit, "mi_Kroky", "Velikost kroku");
  mi_Krok1 = Polozka(mi_Kroky, "mi_Krok1", "1");
  Mi_krok5 = Polozka(mi_Kroky, "Mi_krok5", "5");
  mi_krok10 = Polozka(mi_Kroky, "mi_krok10", "10");
  mi_Krok50 = Polozka(mi_Kroky, "mi_Krok50", "50");
  mi_Krok100 = Polozka(mi_Kroky, "mi_Krok100", "100");
  mi_krok500 = Polozka(mi_Kroky, "mi_krok500", "500");
  mi_Krok1000 = Polozka(mi_Kroky, "mi_Krok1000", "1000");
  mi_Krok10000 = Polozka(mi_Kroky, "mi_Krok10000", "10000");
  mi_Krok100000 = Polozka(mi_Kroky, "mi_Krok100000", "100000");
  mi_Krok1000000 = Polozka(mi_Kroky, "mi_Krok1000000", "1000000");
  {
    int tag = 0;
    for (QAction* a : {mi_Krok1, Mi_krok5, mi_krok10, mi_Krok50, mi_Krok100, mi_krok500, mi_Krok1000,
                       mi_Krok10000, mi_Krok100000, mi_Krok1000000}) {
      a->setData(tag);
      tag += 10;
    }
  }
  Skupina(mi_Kroky, {mi_Krok1, Mi_krok5, mi_krok10, mi_Krok50, mi_Krok100, mi_krok500, mi_Krok1000,
                     mi_Krok10000, mi_Krok100000, mi_Krok1000000});
  mi_krok10->setChecked(true);

  kont_rotace_obrazu = Menu(this, "kont_rotace_obrazu");
  mi_doprava = Polozka(kont_rotace_obrazu, "mi_doprava", "Otoč doprava");
  mi_doleva = Polozka(kont_rotace_obrazu, "mi_doleva", "Otoč doleva");
  mi_otoc_180 = Polozka(kont_rotace_obrazu, "mi_otoc_180", "Otoč o 180°");
  mi_horizontalne = Polozka(kont_rotace_obrazu, "mi_horizontalne", "Převrať horizontálně");
  mi_vertikalne = Polozka(kont_rotace_obrazu, "mi_vertikalne", "Převrať vertikálně");
  kont_rotace_obrazu->addSeparator();
  mi_aplikuj_na_vsechny =
      Polozka(kont_rotace_obrazu, "mi_aplikuj_na_vsechny", "Aplikovat na všechny snímky", true);
  mi_ignoruj_otaceni_z_exifu =
      Polozka(kont_rotace_obrazu, "mi_ignoruj_otaceni_z_exifu", "Ignorovat otočení z EXIFu", true);

  kont_zobraz = Menu(this, "kont_zobraz");
  mi_ZobrazSachovnici = Polozka(kont_zobraz, "mi_ZobrazSachovnici", "Rohy a střed");
  mi_ZobrazLupu = Polozka(kont_zobraz, "mi_ZobrazLupu", "Lupa");
  mi_Skryj = Polozka(kont_zobraz, "mi_Skryj", "Skryj");
  kont_sachovnice = Menu(this, "kont_sachovnice");
  mi_UlozSachovnici = Polozka(kont_sachovnice, "mi_UlozSachovnici", "Uložit šachovnici");
  kont_lupa = Menu(this, "kont_lupa");
  mi_UlozSouradniceDoSouboru =
      Polozka(kont_lupa, "mi_UlozSouradniceDoSouboru", "Uložit souřadnice do souboru", true);

  kont_nastaveni = Menu(this, "kont_nastaveni");
  mi_JazykCesky = Polozka(kont_nastaveni, "mi_JazykCesky", "Česky");
  mi_JazykCesky->setData(0);
  mi_JazykAnglicky = Polozka(kont_nastaveni, "mi_JazykAnglicky", "English");
  mi_JazykAnglicky->setData(1);
  kont_nastaveni->addSeparator();
  mi_BarevnaSchemata = Podmenu(kont_nastaveni, "mi_BarevnaSchemata", "Barevná schémata");
  mi_VychoziBarevneSchema = Polozka(mi_BarevnaSchemata, "mi_VychoziBarevneSchema", "Výchozí");
  mi_VlastniBarevneSchema = Polozka(mi_BarevnaSchemata, "mi_VlastniBarevneSchema", "Vlastní");
  mi_BarevnaSchemata->addSeparator();
  mi_Upravit_vlastni = Polozka(mi_BarevnaSchemata, "mi_Upravit_vlastni", "Upravit vlastní schéma");
  kont_nastaveni->addSeparator();
  MenuItem11 = Podmenu(kont_nastaveni, "MenuItem11", "Metoda překreslení obrázku");
  MenuItem13 = Polozka(MenuItem11, "MenuItem13", "Nativní systémové");
  MenuItem14 = Polozka(MenuItem11, "MenuItem14", "Vynechej pixely");
  MenuItem15 = Polozka(MenuItem11, "MenuItem15", "Průměruj pixely");
  Skupina(MenuItem11, {MenuItem13, MenuItem14, MenuItem15});
  MenuItem15->setChecked(true);
  MenuItem12 = Podmenu(kont_nastaveni, "MenuItem12", "Kvalita JPG");
  {
    static constexpr const char* Jmena[] = {"MenuItem16", "MenuItem17", "MenuItem18", "MenuItem19",
                                            "MenuItem20", "MenuItem21", "MenuItem22"};
    static constexpr const char* Popisky[] = {"70%", "75%", "80%", "85%", "90%", "95%", "100%"};
    auto* g = new QActionGroup(MenuItem12);
    for (size_t i = 0; i < KvalityJpeg.size(); ++i) {
      KvalityJpeg[i] = Polozka(MenuItem12, Jmena[i], Popisky[i], true);
      g->addAction(KvalityJpeg[i]);
    }
    KvalityJpeg[0]->setChecked(true);
  }

  // Buttons that open their pop-up menu directly below themselves.
  const std::pair<QAbstractButton*, QMenu*> nabidky[] = {{tl_Priblizeni, kont_priblizeni},
                                                         {tl_Limity, kont_limit},
                                                         {tl_rotace_obrazu, kont_rotace_obrazu},
                                                         {tl_Sachovnice, kont_zobraz},
                                                         {tl_Nastaveni, kont_nastaveni}};
  for (auto [tlacitko, menu] : nabidky) {
    connect(tlacitko, &QAbstractButton::clicked, this,
            [tlacitko, menu] { menu->popup(tlacitko->mapToGlobal(QPoint(0, tlacitko->height()))); });
  }
}

/*
 * Judges the files of a list against a reference file's per-channel median and moves those that
 * fall outside the allowed range. Zobraz starts a short timer, and when it fires zpozdeniTimer
 * measures the reference and seeds the range edits. The ranges in meze_ come either from a
 * percentage tolerance around the medians or from the six typed bounds. BitBtn1Click runs Skenuj
 * with the window itself as its progress and row sink, lists each file's medians and verdict, and
 * moves the out-of-range files. necinny_ keeps a scan from starting twice and keeps the window
 * from closing mid-scan.
 */
#include "ui/okna/okno_hromadne_mazani.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <array>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <new>
#include <thread>
#include <utility>

#include "common/jazyk.h"
#include "common/pomocne_fce.h"
#include "render/definice_vlaken.h"
#include "render/fyzikalni_median.h"
#include "ui/okna/barevna_schemata.h"
#include "ui/panely/straz.h"

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// Fixed notation with one decimal: for example, 1234.56 becomes "1234.6".
QString Cislo(double x) { return QString::number(x, 'f', 1); }

// The text of a load status 1..5 (empty for any other code).
QString TextStavu(uint8_t stav) {
  switch (stav) {
    case 1: return Q(STR_CHYBA_SOUBORU);
    case 2: return Q(STR_CHYBI_LIBRAW);
    case 3: return Q(STR_NELZE_PRECIST);
    case 4: return Q(STR_SOUBOR_OBSAHUJE_ROZSIRENA_DATA);
    case 5: return Q(STR_PRILIS_VELKY_OBRAZ);
    default: return {};
  }
}

// "\"name\": text", the form of a file that could not be loaded or judged.
QString TextChyby(std::string_view jmeno, const QString& text) {
  return QStringLiteral("\"%1\": %2").arg(Q(jmeno), text);
}

// Creates a child widget of type T with the given object name.
template <class T>
T* Prvek(QWidget* rodic, const char* jmeno) {
  auto* w = new T(rodic);
  w->setObjectName(jmeno);
  return w;
}

// A range edit: keeps the value it is given to the last bit (a reference median is not
// rounded) and shows it with one decimal, or with as many as it needs to read back unchanged.
class TEditMeze : public QDoubleSpinBox {
 public:
  explicit TEditMeze(QWidget* rodic) : QDoubleSpinBox(rodic) {
    setDecimals(DBL_MAX_10_EXP + DBL_DIG);  // the most there is: no value is rounded
    // Connected first, so the window's handlers of the change find it set.
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] { rozepsano_ = lineEdit()->isModified(); });
  }
  // Uses one decimal when that reads back exactly, and otherwise the shortest fixed form that
  // round-trips. For example, 5.0 gives "5.0", while 0.123 would give "0.1", which reads back as
  // 0.1, so to_chars produces "0.123".
  QString textFromValue(double hodnota) const override {
    const QString jedno = QString::number(hodnota, 'f', 1);
    if (jedno.toDouble() == hodnota) return jedno;
    std::array<char, 400> text;  // the longest fixed form of a double is under 330 characters
    const std::to_chars_result r =
        std::to_chars(text.data(), text.data() + text.size(), hodnota, std::chars_format::fixed);
    // to_chars writes only ASCII, so Latin-1 decoding is exact.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(r.ptr - text.data()));
  }
  // The last change was typed, and the typing has not ended yet (Enter, or the focus gone).
  bool Rozepsano() const { return rozepsano_; }
  // Ends the typing; true when there was any.
  bool Dopis() { return std::exchange(rozepsano_, false); }

 private:
  bool rozepsano_ = false;
};

QDoubleSpinBox* Edit(QWidget* rodic, const char* jmeno) {
  auto* e = new TEditMeze(rodic);
  e->setObjectName(jmeno);
  // The C locale makes the edit expect '.', which is the decimal separator textFromValue writes,
  // whatever the system language.
  e->setLocale(QLocale::c());
  e->setRange(-DBL_MAX, DBL_MAX);
  e->setFixedWidth(120);  // the size hint of an unlimited range would be hundreds of digits
  return e;
}

// The cast holds because every bound edit is created by ::Edit as a TEditMeze.
bool Rozepsano(QDoubleSpinBox* e) { return static_cast<TEditMeze*>(e)->Rozepsano(); }

// The busy arrow over the whole application for the lifetime of a scan.
class TKurzorPrace {
 public:
  // The cursor is restored when the scan's scope ends, on every path out of it.
  TKurzorPrace() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
  ~TKurzorPrace() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

Tfrm_HromadneMazani::Tfrm_HromadneMazani(QWidget* rodic)
    : QDialog(rodic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frm_HromadneMazani");
  setWindowTitle(Q(Preklad(149)));
  resize(632, 576);

  // The yellow RAW band, black on yellow under every colour scheme.
  Panel3 = Prvek<QWidget>(this, "Panel3");
  Panel3->setAutoFillBackground(true);
  QPalette zluta = Panel3->palette();
  zluta.setColor(QPalette::Window, QColor(255, 255, 0));
  for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    zluta.setColor(r, Qt::black);
  Panel3->setPalette(zluta);
  PonechBarvy(Panel3);
  auto* Label5 = Prvek<QLabel>(Panel3, "Label5");
  Label5->setText("RAW:");
  rb_raw = Prvek<QRadioButton>(Panel3, "rb_raw");
  rb_raw->setText(Q(Preklad(52)));
  rb_raw->setChecked(true);
  rb_nahled = Prvek<QRadioButton>(Panel3, "rb_nahled");
  rb_nahled->setText(Q(Preklad(53)));
  auto* raw = new QHBoxLayout(Panel3);
  raw->addWidget(Label5);
  raw->addWidget(rb_raw);
  raw->addWidget(rb_nahled);

  BitBtn1 = Prvek<QPushButton>(this, "BitBtn1");
  BitBtn1->setText("OK");
  BitBtn2 = Prvek<QPushButton>(this, "BitBtn2");
  BitBtn2->setText(Q(Preklad(92)));
  for (QPushButton* b : {BitBtn1, BitBtn2}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
  }

  // The two modes in their own group, the RAW pair in the yellow band.
  auto* rezim = new QWidget(this);
  rb_tolerance = Prvek<QRadioButton>(rezim, "rb_tolerance");
  rb_tolerance->setText(Q(Preklad(150)));
  rb_tolerance->setChecked(true);
  rb_hodnoty = Prvek<QRadioButton>(rezim, "rb_hodnoty");
  rb_hodnoty->setText(Q(Preklad(151)));
  FloatSpinEditEx1 = Prvek<QDoubleSpinBox>(rezim, "FloatSpinEditEx1");
  FloatSpinEditEx1->setLocale(QLocale::c());
  FloatSpinEditEx1->setDecimals(1);
  // The tolerance ranges from 0.1 to 99.9 percent in steps of one decimal, and starts at 5.
  FloatSpinEditEx1->setRange(0.1, 99.9);
  FloatSpinEditEx1->setValue(5);
  auto* procento = new QLabel("%", rezim);

  lbl_med_min = Prvek<QLabel>(this, "lbl_med_min");
  lbl_med_min->setText(Q(Preklad(84)));
  lbl_med_max = Prvek<QLabel>(this, "lbl_med_max");
  lbl_med_max->setText(Q(Preklad(85)));
  QFont velke = font();
  velke.setPointSizeF(velke.pointSizeF() * 1.6);
  velke.setBold(true);
  Label2 = Prvek<QLabel>(this, "Label2");
  Label3 = Prvek<QLabel>(this, "Label3");
  Label4 = Prvek<QLabel>(this, "Label4");
  const char* const kanaly[] = {"R", "G", "B"};
  QLabel* nadpisy[] = {Label2, Label3, Label4};
  for (int c = 0; c < 3; ++c) {
    nadpisy[c]->setText(kanaly[c]);
    nadpisy[c]->setFont(velke);
    nadpisy[c]->setAlignment(Qt::AlignCenter);
  }
  SE_med_min_R = ::Edit(this, "SE_med_min_R");
  SE_med_min_G = ::Edit(this, "SE_med_min_G");
  SE_med_min_B = ::Edit(this, "SE_med_min_B");
  SE_med_max_R = ::Edit(this, "SE_med_max_R");
  SE_med_max_G = ::Edit(this, "SE_med_max_G");
  SE_med_max_B = ::Edit(this, "SE_med_max_B");
  tl_vychozi = Prvek<QPushButton>(this, "tl_vychozi");
  tl_vychozi->setText(Q(Preklad(106)));
  tl_vychozi->setAutoDefault(false);
  lbl_vyp_minimum = Prvek<QLabel>(this, "lbl_vyp_minimum");
  lbl_vyp_maximum = Prvek<QLabel>(this, "lbl_vyp_maximum");
  lbl_vysledek = Prvek<QLabel>(this, "lbl_vysledek");
  lbl_vysledek->setAlignment(Qt::AlignCenter);
  // The status label holds two lines: the "computing" text and a file name.
  lbl_vysledek->setMinimumHeight(2 * fontMetrics().height());

  Panel1 = Prvek<QWidget>(this, "Panel1");
  Panel2 = Prvek<QWidget>(this, "Panel2");
  PrubehMedianu = new TUkazatelPrubehu(Panel1);
  // Reset for each file by MedianPripravPrubeh to that file's channel count.
  PrubehMedianu->NastavMaximum(10);
  PrubehSouboru = new TUkazatelPrubehu(Panel2);
  PrubehSouboru->NastavMaximum(100);
  for (auto [panel, pruh] : {std::pair{Panel1, PrubehMedianu}, std::pair{Panel2, PrubehSouboru}}) {
    panel->setFixedHeight(13);
    pruh->Ramecek = true;
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(pruh);
  }
  ListBox1 = Prvek<QListWidget>(this, "ListBox1");

  zpozdeni = new QTimer(this);
  zpozdeni->setObjectName("zpozdeni");
  zpozdeni->setSingleShot(true);
  // The single 500 ms delay lets the window appear before the reference computation blocks it.
  zpozdeni->setInterval(500);

  // Layout: RAW band and buttons, the modes, the value grid with the ranges, status, progress,
  // results.
  auto* hlavni = new QVBoxLayout(this);
  auto* horni = new QHBoxLayout;
  horni->addWidget(Panel3);
  horni->addStretch();
  horni->addWidget(BitBtn1);
  horni->addWidget(BitBtn2);
  hlavni->addLayout(horni);
  auto* rezimy = new QGridLayout(rezim);
  rezimy->setContentsMargins(0, 0, 0, 0);
  rezimy->addWidget(rb_tolerance, 0, 0);
  rezimy->addWidget(FloatSpinEditEx1, 0, 1);
  rezimy->addWidget(procento, 0, 2);
  rezimy->addWidget(rb_hodnoty, 1, 0);
  rezimy->setColumnStretch(3, 1);
  hlavni->addWidget(rezim);
  auto* mrizka = new QGridLayout;
  for (int c = 0; c < 3; ++c) mrizka->addWidget(nadpisy[c], 0, c + 1);
  mrizka->addWidget(lbl_med_min, 1, 0);
  mrizka->addWidget(lbl_med_max, 2, 0);
  for (int c = 0; c < 3; ++c) {
    // Row 1 holds the minimum bounds and row 2 the maximum bounds, in R, G, B column order.
    mrizka->addWidget(Edit(c, false), 1, c + 1);
    mrizka->addWidget(Edit(c, true), 2, c + 1);
  }
  // The defaults button spans both bound rows.
  mrizka->addWidget(tl_vychozi, 1, 5, 2, 1);
  mrizka->setColumnStretch(4, 1);
  hlavni->addLayout(mrizka);
  hlavni->addWidget(lbl_vyp_minimum);
  hlavni->addWidget(lbl_vyp_maximum);
  hlavni->addWidget(lbl_vysledek);
  hlavni->addWidget(Panel1);
  hlavni->addWidget(Panel2);
  hlavni->addWidget(ListBox1, 1);

  connect(zpozdeni, &QTimer::timeout, this, &Tfrm_HromadneMazani::zpozdeniTimer);
  connect(rb_raw, &QRadioButton::toggled, this, &Tfrm_HromadneMazani::ZmenaRAWu);
  connect(rb_tolerance, &QRadioButton::toggled, this, &Tfrm_HromadneMazani::ZmenaRezimu);
  connect(FloatSpinEditEx1, &QDoubleSpinBox::valueChanged, this, &Tfrm_HromadneMazani::FloatSpinEditEx1Change);
  connect(SE_med_min_R, &QDoubleSpinBox::valueChanged, this, &Tfrm_HromadneMazani::SE_med_min_RChange);
  connect(SE_med_min_G, &QDoubleSpinBox::valueChanged, this, &Tfrm_HromadneMazani::SE_med_min_GChange);
  connect(SE_med_min_B, &QDoubleSpinBox::valueChanged, this, &Tfrm_HromadneMazani::SE_med_min_BChange);
  connect(SE_med_max_R, &QDoubleSpinBox::valueChanged, this, &Tfrm_HromadneMazani::SE_med_max_RChange);
  connect(SE_med_max_G, &QDoubleSpinBox::valueChanged, this, &Tfrm_HromadneMazani::SE_med_max_GChange);
  connect(SE_med_max_B, &QDoubleSpinBox::valueChanged, this, &Tfrm_HromadneMazani::SE_med_max_BChange);
  for (int c = 0; c < 3; ++c)
    for (bool maximum : {false, true})
      connect(Edit(c, maximum), &QDoubleSpinBox::editingFinished, this,
              [this, c, maximum] { DopsanaMez(c, maximum); });
  connect(tl_vychozi, &QPushButton::clicked, this, &Tfrm_HromadneMazani::tl_vychoziClick);
  connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_HromadneMazani::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_HromadneMazani::BitBtn2Click);

  // Key preview: the window sees Esc and Enter before any of its controls.
  installEventFilter(this);
  // Only children that exist at this point get the filter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

Tfrm_HromadneMazani::~Tfrm_HromadneMazani() {
  // The children are destroyed later by the base destructor, so the filters are removed while this
  // object's overrides still apply.
  removeEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->removeEventFilter(this);
}

// kanal must be 0, 1 or 2 for R, G or B; the index is not checked.
QDoubleSpinBox* Tfrm_HromadneMazani::Edit(int kanal, bool maximum) const {
  const std::array<QDoubleSpinBox*, 3>& radek = maximum ? std::array{SE_med_max_R, SE_med_max_G, SE_med_max_B}
                                                        : std::array{SE_med_min_R, SE_med_min_G, SE_med_min_B};
  return radek[static_cast<size_t>(kanal)];
}

uint64_t Tfrm_HromadneMazani::Zobraz(TPodkladyHromadnehoMazani podklady) {
  // The window keeps its own copy of the inputs, so the list stays fixed while the window is open.
  podklady_ = std::move(podklady);
  referenceRaw_ = podklady_.Reference < podklady_.Soubory.size() && JeToRaw(podklady_.Soubory[podklady_.Reference].Jmeno);
  // Marks the reference median invalid until zpozdeniTimer measures it, and BitBtn1Click refuses
  // to scan while it is invalid.
  medianReference_.Platny[0] = false;
  PrubehMedianu->FAktualizujPozici(0);
  PrubehSouboru->FAktualizujPozici(0);
  BitBtn1->setEnabled(false);
  BitBtn2->setEnabled(false);
  rb_tolerance->setEnabled(true);
  rb_hodnoty->setEnabled(true);
  ZmenaRezimu();
  lbl_vysledek->clear();
  lbl_vyp_minimum->clear();
  lbl_vyp_maximum->clear();
  ListBox1->clear();
  necinny_ = true;
  pocetMimoRozsah_ = 0;
  zastavit_ = false;
  zpozdeni->start();
  exec();
  zpozdeni->stop();
  // The number of files found out of range by the last scan, or 0 when no scan ran.
  return pocetMimoRozsah_;
}

void Tfrm_HromadneMazani::zpozdeniTimer() {
  // OK, the stop button and the RAW choice stay disabled while the reference is being measured.
  BitBtn1->setEnabled(false);
  BitBtn2->setEnabled(false);
  rb_raw->setEnabled(false);
  rb_nahled->setEnabled(false);
  zpozdeni->stop();
  // While the guard holds, ZmenaMeze does not reorder bounds. The per-channel setValue calls below
  // set the minimum before the maximum, and without the guard an old maximum of 20 would pull a
  // new minimum of 50 back down to 20.
  TStraz nastavuji(nastavujiHodnoty_);
  const uint64_t g = podklady_.Reference;
  // Lets the disabled controls repaint before the blocking measurement starts.
  QCoreApplication::processEvents();

  zmenaRezimuRaw_ = false;
  medianReference_ = TVysledekMedianu{};
  if (g >= podklady_.Soubory.size()) {
    rb_raw->setEnabled(true);
    rb_nahled->setEnabled(true);
    // Ends the window's exec with result 2, so Zobraz returns 0.
    done(2);
    return;
  }
  jmenoReference_ = podklady_.Soubory[g].Jmeno;
  referenceRaw_ = JeToRaw(jmenoReference_);
  lbl_vysledek->setText(Q(STR_VYPOCITAVAM_MEDIAN) + "\n" + Q(jmenoReference_));
  // The window itself receives the progress callbacks, and the preview option chooses how a RAW
  // file is read. A status of 0 means the file was read.
  const uint8_t stav = ZjistiStatistikuSouboru(
      VlaknaPrepoctu(), medianReference_, podklady_.Adresar + jmenoReference_, rb_nahled->isChecked(), this);
  const bool platna = stav == 0 && PlatnaStatistika(medianReference_);
  if (!platna) {
    // A reference that cannot be loaded or measured ends the window: nothing to judge by.
    ZpravaOChybe(jmenoReference_, stav == 0 ? 1 : stav);
    medianReference_ = TVysledekMedianu{};
    rb_raw->setEnabled(true);
    rb_nahled->setEnabled(true);
    done(2);
    return;
  }

  rb_raw->setEnabled(true);
  rb_nahled->setEnabled(true);
  for (int c = 0; c < 3; ++c) {
    // Both bounds of each channel start at the reference median.
    Edit(c, false)->setValue(medianReference_.Median[c]);
    Edit(c, true)->setValue(medianReference_.Median[c]);
  }
  nastavuji.Uvolni();
  ZmenaRezimu();
  PrubehMedianu->FAktualizujPozici(0);
  lbl_vysledek->setText(Q(STR_PRIPRAVENO));
  BitBtn1->setEnabled(true);
  BitBtn2->setEnabled(true);
}

void Tfrm_HromadneMazani::ZpravaOChybe(const std::string& jmeno, uint8_t stav) {
  // An unknown status code produces no message.
  const QString text = TextStavu(stav);
  if (text.isEmpty() || !podklady_.Zpravy) return;
  podklady_.Zpravy->Zobraz(TextChyby(jmeno, text).toStdString(), std::string(Preklad(76)), 0);
}

void Tfrm_HromadneMazani::ZmenaRAWu() {
  zmenaRezimuRaw_ = true;
  // The reference is measured again at once only when it is a RAW file and the window is showing;
  // otherwise the choice affects only the scan.
  if (referenceRaw_ && isVisible()) zpozdeniTimer();
}

void Tfrm_HromadneMazani::ZmenaRezimu() {
  const bool tolerance = rb_tolerance->isChecked();
  const bool barevna = medianReference_.Barevny;
  FloatSpinEditEx1->setEnabled(tolerance);
  // The R row and the labels follow the mode, while G and B are enabled only for a colour
  // reference. meze_ is then rebuilt for the mode in effect.
  for (QWidget* w : std::initializer_list<QWidget*>{SE_med_min_R, SE_med_max_R, Label2, lbl_med_min, lbl_med_max, tl_vychozi})
    w->setEnabled(!tolerance);
  for (QWidget* w : std::initializer_list<QWidget*>{SE_med_min_G, SE_med_max_G, SE_med_min_B, SE_med_max_B, Label3, Label4})
    w->setEnabled(!tolerance && barevna);
  if (tolerance)
    VypocitejProcenta();
  else
    NastavHodnoty();
}

void Tfrm_HromadneMazani::VypocitejProcenta() {
  // In tolerance mode the ranges are derived from the reference medians and the percentage.
  meze_ = MezeZTolerance(medianReference_, FloatSpinEditEx1->value());
  ZobrazMeze();
}

void Tfrm_HromadneMazani::NastavHodnoty() {
  for (int c = 0; c < 3; ++c) {
    // The spin boxes' values are copied into meze_ unchanged.
    meze_.Minimum[c] = Edit(c, false)->value();
    meze_.Maximum[c] = Edit(c, true)->value();
  }
  ZobrazMeze();
}

void Tfrm_HromadneMazani::ZobrazMeze() {
  const QString minimum = Q(Preklad(84)), maximum = Q(Preklad(85));
  // A colour reference shows three channels; a single-channel reference shows only channel 0.
  if (medianReference_.Barevny) {
    auto radek = [](const QString& popisek, const std::array<double, 3>& m) {
      return QStringLiteral("%1      R = %2           G = %3           B = %4")
          .arg(popisek, Cislo(m[0]), Cislo(m[1]), Cislo(m[2]));
    };
    lbl_vyp_minimum->setText(radek(minimum, meze_.Minimum));
    lbl_vyp_maximum->setText(radek(maximum, meze_.Maximum));
  } else {
    lbl_vyp_minimum->setText(QStringLiteral("%1 = %2").arg(minimum, Cislo(meze_.Minimum[0])));
    lbl_vyp_maximum->setText(QStringLiteral("%1 = %2").arg(maximum, Cislo(meze_.Maximum[0])));
  }
}

void Tfrm_HromadneMazani::FloatSpinEditEx1Change() { VypocitejProcenta(); }

void Tfrm_HromadneMazani::ZmenaMeze(int kanal, bool maximum) {
  // Every change counts at once; a number still being typed keeps its text, and its order is
  // put right when the typing ends.
  if (!nastavujiHodnoty_ && !Rozepsano(Edit(kanal, maximum))) SeradMeze(kanal, maximum);
  NastavHodnoty();
}

// Clamps the bound that was just changed to the other one. For example, with a minimum of 10,
// typing a maximum of 5 sets the maximum to 10, and typing a minimum of 30 against a maximum of 20
// sets the minimum to 20.
void Tfrm_HromadneMazani::SeradMeze(int kanal, bool maximum) {
  QDoubleSpinBox* const dolni = Edit(kanal, false);
  QDoubleSpinBox* const horni = Edit(kanal, true);
  // Setting the bound raises its change again, which then finds the order kept.
  if (maximum && horni->value() <= dolni->value()) horni->setValue(dolni->value());
  if (!maximum && dolni->value() >= horni->value()) dolni->setValue(horni->value());
}

void Tfrm_HromadneMazani::DopsanaMez(int kanal, bool maximum) {
  // Acts only when the change was typed, and only in value mode.
  if (!static_cast<TEditMeze*>(Edit(kanal, maximum))->Dopis()) return;
  if (nastavujiHodnoty_ || !rb_hodnoty->isChecked()) return;
  SeradMeze(kanal, maximum);
  NastavHodnoty();
}

void Tfrm_HromadneMazani::tl_vychoziClick() {
  // The guard keeps the paired setValue calls below from reordering each other's bounds.
  TStraz nastavuji(nastavujiHodnoty_);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  QCoreApplication::processEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (int c = 0; c < 3; ++c) {
    Edit(c, false)->setValue(medianReference_.Median[c]);
    Edit(c, true)->setValue(medianReference_.Median[c]);
  }
}

void Tfrm_HromadneMazani::PovolOvladani(bool povolit) {
  // OK and BitBtn2 are not in this list; BitBtn1Click handles them separately.
  for (QWidget* w : std::initializer_list<QWidget*>{FloatSpinEditEx1, SE_med_min_R, SE_med_min_G, SE_med_min_B,
                                                     SE_med_max_R, SE_med_max_G, SE_med_max_B, tl_vychozi, Label2,
                                                     Label3, Label4, lbl_med_min, lbl_med_max, rb_tolerance,
                                                     rb_hodnoty, rb_raw, rb_nahled})
    w->setEnabled(povolit);
}

void Tfrm_HromadneMazani::BitBtn1Click() {
  // Never a scan without valid reference statistics, never two at once.
  if (!necinny_ || !PlatnaStatistika(medianReference_)) return;
  zastavit_ = false;
  necinny_ = false;
  pocetMimoRozsah_ = 0;
  uint64_t presunuto = 0;
  bool zruseno = false;
  {
    TKurzorPrace kurzor;
    BitBtn1->setEnabled(false);
    // BitBtn2 stays enabled during the scan, and its click sets zastavit_.
    BitBtn2->setText(Q(Preklad(92)));
    PovolOvladani(false);
    // Clamped to INT32_MAX to fit the progress bar.
    const int32_t souboru = static_cast<int32_t>(std::min<uint64_t>(podklady_.Soubory.size(), INT32_MAX));
    PrubehSouboru->NastavMaximum(souboru);
    ListBox1->clear();
    // The ranges and the list stay as they are for the whole scan: every control that could
    // change them is disabled, and the list is the window's own copy.
    const TMeze meze = meze_;
    // The window is passed in as the sink for progress, rows and message processing.
    const TVysledekSkenu v = Skenuj(VlaknaPrepoctu(), podklady_.Adresar, podklady_.Soubory, podklady_.Reference,
                                    meze, rb_nahled->isChecked(), *this);
    pocetMimoRozsah_ = v.MimoRozsah.size();
    zruseno = v.Zruseno;
    // Files are moved only after a complete scan that found some out of range; presunuto counts
    // the files moved.
    if (!zruseno && !v.MimoRozsah.empty()) presunuto = PresunMimoRozsah(podklady_.Adresar, podklady_.Soubory, v.MimoRozsah);
  }
  necinny_ = true;
  // After a cancel, OK is enabled again. After a completed scan OK stays disabled, so a second
  // scan is not offered.
  if (zruseno) {
    PrubehMedianu->FAktualizujPozici(0);
    PrubehSouboru->FAktualizujPozici(0);
    lbl_vysledek->clear();
    BitBtn1->setEnabled(true);
  } else {
    PrubehSouboru->FAktualizujPozici(PrubehSouboru->Maximum());
    lbl_vysledek->setText(QStringLiteral("%1: %2, %3: %4")
                              .arg(Q(STR_PRESUNUTO))
                              .arg(presunuto)
                              .arg(Q(STR_NEPROSEL))
                              .arg(pocetMimoRozsah_));
  }
  // Once the scan is over, BitBtn2 becomes the close button; with necinny_ set, its click closes
  // the window.
  BitBtn2->setText(Q(Preklad(67)));
  PovolOvladani(true);
  ZmenaRezimu();
}

void Tfrm_HromadneMazani::BitBtn2Click() {
  // During a scan the click only sets zastavit_.
  zastavit_ = true;
  if (necinny_) done(2);  // outside a scan the button closes the window
}

// The window may close only when no scan is running.
void Tfrm_HromadneMazani::FormCloseQuery(bool& muze) { muze = necinny_; }

void Tfrm_HromadneMazani::reject() {
  bool muze = false;
  FormCloseQuery(muze);
  if (muze) QDialog::reject();
}

void Tfrm_HromadneMazani::closeEvent(QCloseEvent* udalost) {
  bool muze = false;
  FormCloseQuery(muze);
  if (!muze) {
    // Stops the close box from closing the window mid-scan.
    udalost->ignore();
    return;
  }
  QDialog::closeEvent(udalost);
}

bool Tfrm_HromadneMazani::eventFilter(QObject* objekt, QEvent* udalost) {
  if (udalost->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(udalost)->key();
    if (k == Qt::Key_Escape) {
      // Escape means stop or close, and it is consumed even when the button is disabled, so
      // QDialog never rejects on it.
      if (BitBtn2->isEnabled()) BitBtn2Click();
      return true;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      // A number being typed counts before the scan starts.
      for (QWidget* w = focusWidget(); w; w = w->parentWidget())
        if (auto* edit = qobject_cast<QAbstractSpinBox*>(w)) {
          edit->interpretText();
          emit edit->editingFinished();  // as the edit itself does on Enter
          break;
        }
      if (BitBtn1->isEnabled()) BitBtn1Click();
      return true;
    }
  }
  return QDialog::eventFilter(objekt, udalost);
}

void Tfrm_HromadneMazani::MedianPripravPrubeh(int32_t pocetKanalu) {
  PrubehMedianu->NastavMaximum(pocetKanalu);
  PrubehMedianu->FAktualizujPozici(0);
  // The bar is repainted at once because no event loop runs during a measurement.
  Panel1->repaint();
}

void Tfrm_HromadneMazani::MedianAktualizujPrubeh() {
  // Advances one step for each channel measured.
  PrubehMedianu->FAktualizujPozici(PrubehMedianu->Pozice + 1);
  Panel1->repaint();
}

// Lets the toolkit deliver input during a scan, including a click on the stop button.
void Tfrm_HromadneMazani::ZpracujZpravy() { QCoreApplication::processEvents(); }

void Tfrm_HromadneMazani::PoziceSouboru(uint64_t index) {
  PrubehSouboru->FAktualizujPozici(static_cast<int32_t>(std::min<uint64_t>(index, INT32_MAX)));
}

void Tfrm_HromadneMazani::ZacatekSouboru(std::string_view jmeno) {
  // Shows which file is being measured and clears the median bar for that file.
  lbl_vysledek->setText(Q(STR_VYPOCITAVAM_MEDIAN) + "\n" + Q(jmeno));
  PrubehMedianu->FAktualizujPozici(0);
  QCoreApplication::processEvents();
}

void Tfrm_HromadneMazani::Radek(std::string_view jmeno, const TRadekSkenu& radek) {
  QString text;
  // A load failure is listed as "name": text, and an unknown status adds no row. Otherwise the row
  // shows the file's medians and its verdict.
  if (radek.Stav != 0) {
    text = TextStavu(radek.Stav);
    if (text.isEmpty()) return;
    text = TextChyby(jmeno, text);
  } else if (radek.Posudek == TPosudek::Neposouzen) {
    text = TextChyby(jmeno, Q(STR_NELZE_POSOUDIT));  // read, but without a median to judge by
  } else {
    const TVysledekMedianu& s = radek.Statistika;
    const QString posudek = Q(radek.Posudek == TPosudek::VRozsahu ? STR_PROSEL : STR_NEPROSEL);
    if (s.Barevny)
      text = QStringLiteral("%1:    R = %2,      G = %3,      B = %4       %5")
                 .arg(Q(jmeno), Cislo(s.Median[0]), Cislo(s.Median[1]), Cislo(s.Median[2]), posudek);
    else
      text = QStringLiteral("%1:    %2       %3").arg(Q(jmeno), Cislo(s.Median[0]), posudek);
  }
  ListBox1->addItem(text);
}

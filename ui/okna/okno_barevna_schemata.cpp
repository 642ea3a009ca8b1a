/*
 * Builds the custom colour scheme dialog: four labelled swatch buttons in a grid, beside a group
 * box of sample controls that show the colours. A swatch click asks for a colour, stores it as a
 * packed TBarva and emits ZmenaBarvy. The dialog forwards that signal to its own ZmenaBarvy slot,
 * which repaints every sample. Zobraz keeps the colours it opened with and writes them back unless
 * the dialog ends with result 1, which only Button2 gives. UpravVlastniSchema then passes the
 * resulting colours on.
 */
#include "ui/okna/okno_barevna_schemata.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "common/jazyk.h"

namespace {
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Packs red into the low byte, green into the next and blue into the third, so QColor(255, 128, 0)
// gives 255 | 128 << 8 = 33023; alpha is dropped.
TBarva ZBarvyQt(const QColor& c) {
  return static_cast<TBarva>(c.red()) | static_cast<TBarva>(c.green()) << 8 | static_cast<TBarva>(c.blue()) << 16;
}
}  // namespace

TBarevneTlacitko::TBarevneTlacitko(QWidget* rodic) : QPushButton(rodic) {
  setAutoDefault(false);
  setFixedSize(60, 24);
  // The choice belongs to the window, not to the swatch: a child of the swatch would take its
  // style sheet and show every field in the swatch's colour.
  VyberBarvu = [this](const QColor& c) { return QColorDialog::getColor(c, window()); };
  connect(this, &QPushButton::clicked, this, [this] {
    // With VyberBarvu cleared, a click does nothing.
    if (!VyberBarvu) return;
    const QColor c = VyberBarvu(BarvaQt(barva_, palette()));
    // An invalid colour, which QColorDialog::getColor returns when its dialog is cancelled, leaves
    // the swatch as it was.
    if (c.isValid()) NastavBarvu(ZBarvyQt(c));
  });
  // barva_ already starts at 0, so this only paints the swatch and emits no ZmenaBarvy.
  NastavBarvu(0);
}

void TBarevneTlacitko::NastavBarvu(TBarva barva) {
  // Computed before barva_ is overwritten; the style sheet is reapplied even when the colour is
  // unchanged.
  const bool zmena = barva != barva_;
  barva_ = barva;
  setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(BarvaQt(barva, palette()).name()));
  if (zmena) emit ZmenaBarvy();
}

Tfrm_barevna_schemata::Tfrm_barevna_schemata(QWidget* rodic) : QDialog(rodic) {
  setObjectName("frm_barevna_schemata");
  setWindowTitle(Q(Preklad(143)));
  // Pointers to the members, so one loop can create and name all four rows; buttons end in 1 to 4
  // and labels in 2 to 5, the object names the language switch looks them up by.
  TBarevneTlacitko** tlacitka[] = {&ColorButton1, &ColorButton2, &ColorButton3, &ColorButton4};
  QLabel** popisky[] = {&Label2, &Label3, &Label4, &Label5};
  auto* barvy = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    *tlacitka[i] = new TBarevneTlacitko(this);
    (*tlacitka[i])->setObjectName(QStringLiteral("ColorButton%1").arg(i + 1));
    *popisky[i] = new QLabel(Q(Preklad(145 + i)), this);
    (*popisky[i])->setObjectName(QStringLiteral("Label%1").arg(i + 2));
    barvy->addWidget(*popisky[i], i, 0);
    barvy->addWidget(*tlacitka[i], i, 1);
    // Connected before NastavBarvy below, so that call already reaches the ZmenaBarvy slot while
    // the preview does not exist yet.
    connect(*tlacitka[i], &TBarevneTlacitko::ZmenaBarvy, this, &Tfrm_barevna_schemata::ZmenaBarvy);
  }
  NastavBarvy({30, 90, 90, 41160});

  GroupBox1 = new QGroupBox(Q(Preklad(144)), this);
  GroupBox1->setObjectName("GroupBox1");
  Panel1 = new QWidget(GroupBox1);
  Panel1->setObjectName("Panel1");
  Panel1->setAutoFillBackground(true);
  Button1 = new QPushButton("Button", Panel1);
  Button1->setObjectName("Button1");
  Label1 = new QLabel("Label", Panel1);
  Label1->setObjectName("Label1");
  Edit1 = new QLineEdit("Edit", Panel1);
  Edit1->setObjectName("Edit1");
  CheckBox1 = new QCheckBox("CheckBox", Panel1);
  CheckBox1->setObjectName("CheckBox1");
  RadioButton1 = new QRadioButton("RadioButton", Panel1);
  RadioButton1->setObjectName("RadioButton1");
  ScrollBar1 = new QScrollBar(Qt::Horizontal, Panel1);
  ScrollBar1->setObjectName("ScrollBar1");
  ListBox1 = new QListWidget(Panel1);
  ListBox1->setObjectName("ListBox1");
  ListBox1->addItems({"ListBox", "Item 2"});
  ListBox1->setMaximumHeight(60);
  ValueListEditor1 = new QTableWidget(2, 2, Panel1);
  ValueListEditor1->setObjectName("ValueListEditor1");
  ValueListEditor1->setHorizontalHeaderLabels({"Key", "Value"});  // sample texts, as the other samples
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->setItem(0, 0, new QTableWidgetItem("EXPTIME"));
  ValueListEditor1->setItem(0, 1, new QTableWidgetItem("300"));
  ValueListEditor1->setMaximumHeight(90);
  auto* nahled = new QVBoxLayout(Panel1);
  for (QWidget* w : std::initializer_list<QWidget*>{Button1, Label1, Edit1, CheckBox1, RadioButton1, ScrollBar1,
                                                    ListBox1, ValueListEditor1})
    nahled->addWidget(w);
  auto* ramecek = new QVBoxLayout(GroupBox1);
  ramecek->addWidget(Panel1);

  Button2 = new QPushButton("OK", this);
  Button2->setObjectName("Button2");
  Button2->setDefault(true);
  Button3 = new QPushButton(Q(Preklad(92)), this);
  Button3->setObjectName("Button3");
  Button3->setAutoDefault(false);
  // Result 1 is what Zobraz treats as OK; Button3, Escape and the close box go through reject,
  // which gives 2.
  connect(Button2, &QPushButton::clicked, this, [this] { done(1); });
  connect(Button3, &QPushButton::clicked, this, &Tfrm_barevna_schemata::reject);

  auto* hlavni = new QHBoxLayout(this);
  auto* vlevo = new QVBoxLayout;
  vlevo->addLayout(barvy);
  vlevo->addStretch();
  auto* ok = new QHBoxLayout;
  ok->addWidget(Button2);
  ok->addWidget(Button3);
  vlevo->addLayout(ok);
  hlavni->addLayout(vlevo);
  hlavni->addWidget(GroupBox1, 1);
}

TVlastniBarvy Tfrm_barevna_schemata::Barvy() const {
  return {ColorButton1->Barva(), ColorButton2->Barva(), ColorButton3->Barva(), ColorButton4->Barva()};
}

void Tfrm_barevna_schemata::NastavBarvy(const TVlastniBarvy& b) {
  ColorButton1->NastavBarvu(b[0]);
  ColorButton2->NastavBarvu(b[1]);
  ColorButton3->NastavBarvu(b[2]);
  ColorButton4->NastavBarvu(b[3]);
}

void Tfrm_barevna_schemata::NastavNahledBarev(const QColor& pozadi, const QColor& tlacitka, const QColor& vstupy,
                                              const QColor& pismo) {
  for (QWidget* w : std::initializer_list<QWidget*>{Panel1, Button1, Label1, Edit1, CheckBox1, RadioButton1,
                                                    ScrollBar1, ListBox1, ValueListEditor1})
    ObarviKomponentu(w, pozadi, tlacitka, vstupy, pismo);
}

void Tfrm_barevna_schemata::ZmenaBarvy() {
  // Before the preview is built the buttons are being set up.
  if (!ValueListEditor1) return;
  const TVlastniBarvy b = Barvy();
  const QPalette& p = palette();
  // The colours are converted against the dialog's palette and passed in button order: background,
  // buttons, input fields, font.
  NastavNahledBarev(BarvaQt(b[0], p), BarvaQt(b[1], p), BarvaQt(b[2], p), BarvaQt(b[3], p));
}

bool Tfrm_barevna_schemata::Zobraz() {
  // Saved before exec so that Cancel can restore them; ZmenaBarvy then repaints the preview from
  // the current buttons before the window is shown.
  const TVlastniBarvy puvodni = Barvy();
  ZmenaBarvy();
  // Centres the dialog on its parent's top-level window; without a parent the position is left to
  // Qt.
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  if (exec() == 1) return true;
  // NastavBarvy emits ZmenaBarvy for each colour that changes back, so the preview follows the
  // restored colours.
  NastavBarvy(puvodni);
  return false;
}

void UpravVlastniSchema(Tfrm_barevna_schemata& okno) {
  // After Cancel the buttons already hold the colours the dialog opened with, so the second call
  // receives those rather than the rejected choice.
  if (okno.Zobraz())
    NastavVlastniBarevneSchema(okno.Barvy());
  else
    PouzijBarevneSchema(okno.Barvy());
}

/*
 * Builds the median panel from labels and a button at fixed designed positions, then follows the
 * viewer's signals. A load or a new median shows the current file's record, a failed load calls
 * Skryj, and an empty list hides the panel. ZobrazPanelMedianu chooses the table when the record's
 * R flag is set and the button otherwise. It scales the height by the DPI ratio and has
 * RozlozSloupce place the maximum and median columns. A language change rewrites the values and
 * columns without choosing the layout again, and the button is disabled while either player runs.
 */
#include "ui/panely/panel_medianu.h"

#include <algorithm>
#include <cmath>

#include "common/jazyk.h"
#include "ui/rizeni/kurzor.h"

namespace {

// Each label gets its object name and designed position and is sized to its text; the value labels
// start empty and are sized again once they get values.
QLabel* Stitek(QWidget* rodic, const char* jmeno, const QString& text, int x, int y) {
  auto* l = new QLabel(text, rodic);
  l->setObjectName(QString::fromLatin1(jmeno));
  l->move(x, y);
  l->adjustSize();
  return l;
}

// The view is converted by its explicit length, so it needs no terminating zero.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Round to nearest, ties to even.
int Zaokrouhli(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

TPanelMedianu::TPanelMedianu(TProhlizec& prohlizec, QWidget* rodic) : QWidget(rodic), p_(prohlizec) {
  setObjectName("pnl_median");
  lbl_Min = Stitek(this, "lbl_Min", Q(Preklad(84)), 32, 8);
  lbl_Max = Stitek(this, "lbl_Max", Q(Preklad(85)), 122, 8);
  lbl_Median = Stitek(this, "lbl_Median", Q(Preklad(83)), 212, 8);
  lbl_R = Stitek(this, "lbl_R", "R", 8, 24);
  lbl_G = Stitek(this, "lbl_G", "G", 8, 40);
  lbl_B = Stitek(this, "lbl_B", "B", 8, 56);
  lbl_miR = Stitek(this, "lbl_miR", {}, 32, 24);
  lbl_miG = Stitek(this, "lbl_miG", {}, 32, 40);
  lbl_miB = Stitek(this, "lbl_miB", {}, 32, 56);
  lbl_maR = Stitek(this, "lbl_maR", {}, 122, 24);
  lbl_maG = Stitek(this, "lbl_maG", {}, 122, 40);
  lbl_maB = Stitek(this, "lbl_maB", {}, 122, 56);
  lbl_meR = Stitek(this, "lbl_meR", {}, 212, 24);
  lbl_meG = Stitek(this, "lbl_meG", {}, 212, 40);
  lbl_meB = Stitek(this, "lbl_meB", {}, 212, 56);
  tl_median = new QPushButton(Q(Preklad(86)), this);
  tl_median->setObjectName("tl_median");
  tl_median->setGeometry(87, 24, 155, 34);
  connect(tl_median, &QPushButton::clicked, this, &TPanelMedianu::tl_medianClick);
  // This is the button layout's unscaled height; ZobrazPanelMedianu replaces it with a DPI-scaled
  // one, and the panel stays hidden until a record is shown.
  setFixedHeight(45);
  hide();
  Propoj();
}

void TPanelMedianu::Propoj() {
  TProhlizec& p = p_;
  connect(&p, &TProhlizec::ObrazNacten, this, &TPanelMedianu::ZobrazZobrazeny);
  connect(&p, &TProhlizec::MedianZmenen, this, &TPanelMedianu::ZobrazZobrazeny);
  connect(&p, &TProhlizec::ObrazNelzeNacist, this, &TPanelMedianu::Skryj);
  connect(&p, &TProhlizec::SeznamPrazdny, this, &QWidget::hide);
  // The language changed: the values of the selected line's record are written again.
  connect(&p, &TProhlizec::JazykZmenen, this, [this] {
    const TZobrazenyObraz& o = p_.Obraz();
    // Nothing is rewritten when no file is open or SouborNelzeNacist() reports a value from 1 to
    // 4.
    if (o.TypOtevrenehoSouboru == tosZadny || (o.SouborNelzeNacist() >= 1 && o.SouborNelzeNacist() <= 4)) return;
    const int radek = p_.Seznam().AktualniRadek();
    // The selected line is checked with PlatnaPozice before its record is read, and only a record
    // with its R flag set has values to write.
    if (const TStrukturaSouboru* z = p_.Seznam().PlatnaPozice(radek) ? p_.Seznam().ZaznamNa(radek) : nullptr;
        z && z->MedianZnam[0])
      HodnotyMedianu(*z);
    // The headings have their new texts: the columns follow their widths.
    if (!lbl_Min->isHidden()) RozlozSloupce(Sdileny().PomerDPI);
  });
  // Nothing is computed while either player plays.
  for (auto signal : {&TProhlizec::PrezentaceSpustena, &TProhlizec::PrehravaniSerSpusteno})
    connect(&p, signal, this, [this](bool bezi) { tl_median->setEnabled(!bezi); });
}

void TPanelMedianu::ZobrazZobrazeny() {
  // With no files originally in the list there is no record to read, so the panel keeps what it
  // shows.
  if (p_.Seznam().PuvodneVSeznamu() == 0) return;
  if (const TStrukturaSouboru* z = p_.Seznam().ZaznamNa(p_.Seznam().IndexAktualnihoSouboru))
    ZobrazPanelMedianu(*z, Sdileny().PomerDPI);
}

// Example: 1234.0 gives "1234" and 1234.56 gives "1234.6"; 1e19 is whole but outside the bounds,
// so it is printed with one decimal.
QString TPanelMedianu::TextHodnoty(double v) {
  // Both comparisons are strict, so -2^63 also takes the one-decimal form.
  constexpr double Mez = 9223372036854775808.0;  // 2^63
  if (!std::isfinite(v) || v != std::trunc(v) || !(v > -Mez && v < Mez)) return QString::number(v, 'f', 1);
  return QString::number(static_cast<qlonglong>(v));
}

void TPanelMedianu::HodnotyMedianu(const TStrukturaSouboru& zaznam) {
  QLabel* const mi[3] = {lbl_miR, lbl_miG, lbl_miB};
  QLabel* const ma[3] = {lbl_maR, lbl_maG, lbl_maB};
  QLabel* const me[3] = {lbl_meR, lbl_meG, lbl_meB};
  for (int c = 0; c < 3; ++c) {
    // A channel whose flag is clear keeps its previous texts; for a mono record the G and B labels
    // are then hidden by ZobrazPanelMedianu.
    if (!zaznam.MedianZnam[c]) continue;
    mi[c]->setText(TextHodnoty(zaznam.Minimum[c]));
    ma[c]->setText(TextHodnoty(zaznam.Maximum[c]));
    me[c]->setText(TextHodnoty(zaznam.Median[c]));
    // Sized after the new text so that RozlozSloupce compares the current widths.
    for (QLabel* l : {mi[c], ma[c], me[c]}) l->adjustSize();
  }
}

void TPanelMedianu::ZobrazPanelMedianu(const TStrukturaSouboru& zaznam, double pomerDPI) {
  QLabel* const hodnotyG[3] = {lbl_miG, lbl_maG, lbl_meG};
  QLabel* const hodnotyB[3] = {lbl_miB, lbl_maB, lbl_meB};
  if (zaznam.MedianZnam[0]) {
    tl_median->hide();
    HodnotyMedianu(zaznam);
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_Min, lbl_Max, lbl_Median, lbl_miR, lbl_maR, lbl_meR}) w->show();
    for (QLabel* l : hodnotyG) l->setVisible(zaznam.MedianZnam[1]);
    for (QLabel* l : hodnotyB) l->setVisible(zaznam.MedianZnam[2]);
    // The R, G, B headings appear only when both G and B are known; otherwise the G and B rows are
    // hidden even if one of them is known, leaving a single unlabelled row.
    const bool barevny = zaznam.MedianZnam[1] && zaznam.MedianZnam[2];
    for (QLabel* l : {lbl_R, lbl_G, lbl_B}) l->setVisible(barevny);
    if (!barevny) {
      for (QLabel* l : hodnotyG) l->hide();
      for (QLabel* l : hodnotyB) l->hide();
    }
    // Example: at a ratio of 1.5 a colour table is 123 px high and a mono one 78 px.
    setFixedHeight(Zaokrouhli((barevny ? 82 : 52) * pomerDPI));
    RozlozSloupce(pomerDPI);
  } else {
    // Every label, headings included, is hidden in the button layout.
    for (QWidget* w : findChildren<QLabel*>()) w->hide();
    tl_median->show();
    // Example: at 1.25 the height is 56 and the button's top becomes (56 - 34) / 2 = 11; the
    // max(0, …) keeps the top from going negative when the panel is lower than the button.
    const int vyska = Zaokrouhli(45 * pomerDPI);
    setFixedHeight(vyska);
    // The designed top (24) would cut the 34 px button off at the panel's lower edge.
    tl_median->move(tl_median->x(), std::max(0, (vyska - tl_median->height()) / 2));
  }
  show();
}

void TPanelMedianu::RozlozSloupce(double pomerDPI) {
  // Each column starts where the widest label of the one before it ends, hidden ones too.
  for (QLabel* l : findChildren<QLabel*>()) l->adjustSize();
  const int mezera = Zaokrouhli(30 * pomerDPI);
  auto sloupec = [&](QLabel* nadpis, QLabel* const (&hodnoty)[3], QLabel* dalsi,
                     QLabel* const (&dalsiHodnoty)[3]) {
    int sirka = nadpis->width();
    for (QLabel* l : hodnoty) sirka = std::max(sirka, l->width());
    // Example: lbl_Min at x 32, widest label of its column 60 px, gap 30 → the maximum column
    // moves to x 122.
    const int x = nadpis->x() + sirka + mezera;
    dalsi->move(x, dalsi->y());
    for (QLabel* l : dalsiHodnoty) l->move(x, l->y());
  };
  QLabel* const mi[3] = {lbl_miR, lbl_miG, lbl_miB};
  QLabel* const ma[3] = {lbl_maR, lbl_maG, lbl_maB};
  QLabel* const me[3] = {lbl_meR, lbl_meG, lbl_meB};
  sloupec(lbl_Min, mi, lbl_Max, ma);
  // The median column is placed from the maximum column's new position, so the maximum column must
  // be moved first.
  sloupec(lbl_Max, ma, lbl_Median, me);
}

void TPanelMedianu::Skryj() {
  hide();
  // Only the minimum labels are emptied; the maximum and median labels keep their texts.
  lbl_miR->clear();
  lbl_miG->clear();
  lbl_miB->clear();
}

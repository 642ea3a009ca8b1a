/*
 * Checks and runs the histogram-limit entry. ZkontrolujLimit parses and range-checks a text, and
 * VyhodnotLimit turns that into one of three outcomes. tl_OKClick is reached by the button or by
 * Enter in the entry through eventFilter. It either stores the number in Limit and closes with 1,
 * closes with 2, or leaves the dialog open. Zobraz sets the class and the range label before exec,
 * and returns Limit only after a result of 1.
 */
#include "ui/okna/okno_limit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "common/jazyk.h"
#include "common/pomocne_fce.h"

namespace {
// The blanks of the C locale's isspace, tested directly so the result is the same under any
// locale.
bool Mezera(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

bool ZkontrolujLimit(std::string_view text, TBitovaHloubka trida, int64_t& limit) {
  if (!ParsujInt64(text, limit)) {
    limit = 0;
    return false;
  }
  // Zero or a negative number fails the first test, so the cast to unsigned only meets values of
  // at least 1. With a range of 255, "255" passes and "256" fails.
  return limit >= 1 && static_cast<uint64_t>(limit) <= RozsahTridy(trida);
}

TVysledekLimitu VyhodnotLimit(std::string_view text, TBitovaHloubka trida, int64_t& limit) {
  std::string_view orez = text;
  while (!orez.empty() && Mezera(orez.front())) orez.remove_prefix(1);
  while (!orez.empty() && Mezera(orez.back())) orez.remove_suffix(1);
  // Only an entry of blanks or nothing means cancel. Any other text goes to ZkontrolujLimit
  // untrimmed, surrounding blanks included.
  if (orez.empty()) return TVysledekLimitu::Zrusit;
  return ZkontrolujLimit(text, trida, limit) ? TVysledekLimitu::Prijmout : TVysledekLimitu::Zustat;
}

QString TextRozsahuLimitu(TBitovaHloubka trida) {
  return QStringLiteral("(1..%1)").arg(static_cast<qulonglong>(RozsahTridy(trida)));
}

Tfrm_limit::Tfrm_limit(QWidget* rodic)
    : QDialog(rodic, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frm_limit");
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  ZadanyLimit = new QLineEdit(this);
  ZadanyLimit->setObjectName("ZadanyLimit");
  ZadanyLimit->setFixedWidth(80);
  ZadanyLimit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), ZadanyLimit));
  ZadanyLimit->installEventFilter(this);
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  tl_OK = new QPushButton("OK", this);
  tl_OK->setObjectName("tl_OK");
  tl_OK->setAutoDefault(false);
  connect(tl_OK, &QPushButton::clicked, this, &Tfrm_limit::tl_OKClick);

  auto* rozlozeni = new QHBoxLayout(this);
  rozlozeni->setSizeConstraint(QLayout::SetFixedSize);
  rozlozeni->addWidget(Label1);
  rozlozeni->addWidget(ZadanyLimit);
  rozlozeni->addWidget(Label2);
  rozlozeni->addWidget(tl_OK);
  // The language switch sets the caption and Label1 by name; until then the current texts.
  const std::string_view titulek = Preklad(43);
  NastavTexty(QString::fromUtf8(titulek.data(), static_cast<qsizetype>(titulek.size())));
  // Until the first Zobraz, the range label shows the default class.
  Label2->setText(TextRozsahuLimitu(BitovaHloubka));
}

void Tfrm_limit::NastavTexty(const QString& limitHistogramu) {
  setWindowTitle(limitHistogramu);
  Label1->setText(limitHistogramu + ":");
}

int64_t Tfrm_limit::Zobraz(TBitovaHloubka trida, QPoint vlevoNahore) {
  BitovaHloubka = trida;
  Label2->setText(TextRozsahuLimitu(trida));
  move(vlevoNahore);
  ZadanyLimit->setFocus();
  // Result 1 comes only from tl_OKClick's accept branch. Escape, the close box and an empty entry
  // end with 2, which gives 0.
  return exec() == 1 ? Limit : 0;
}

bool Tfrm_limit::ZkontrolujVstup() {
  return ZkontrolujLimit(ZadanyLimit->text().toStdString(), BitovaHloubka, Limit);
}

void Tfrm_limit::tl_OKClick() {
  const std::string text = ZadanyLimit->text().toStdString();
  int64_t limit = 0;
  switch (VyhodnotLimit(text, BitovaHloubka, limit)) {
    case TVysledekLimitu::Zrusit:
      done(2);
      break;
    case TVysledekLimitu::Prijmout:
      // Called for its side effect: it stores the parsed number in Limit, which Zobraz returns
      // after done(1).
      ZkontrolujVstup();
      done(1);
      break;
    case TVysledekLimitu::Zustat:
      // The dialog stays open, but Limit is still refreshed: to the out-of-range number, or to 0
      // when the text does not parse.
      ZkontrolujVstup();
      break;
  }
}

bool Tfrm_limit::eventFilter(QObject* objekt, QEvent* udalost) {
  // Enter in the entry clicks OK.
  if (objekt == ZadanyLimit && udalost->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(udalost)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      tl_OKClick();
      // Consumed, so the dialog's own Enter handling does not also act on the same key.
      return true;
    }
  }
  return QDialog::eventFilter(objekt, udalost);
}

void Tfrm_limit::changeEvent(QEvent* udalost) {
  QDialog::changeEvent(udalost);
  // Any change of the window state (minimising, maximising) sets it back to normal.
  if (udalost->type() == QEvent::WindowStateChange && windowState() != Qt::WindowNoState)
    setWindowState(Qt::WindowNoState);
}

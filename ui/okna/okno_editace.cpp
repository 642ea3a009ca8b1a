/*
 * Builds the header editor's entry form: a keyword edit and a value edit under their labels, with
 * confirm and cancel buttons. The dialog filters key presses on both edits to cap typing at 8 and
 * 70 characters. tl_potvrzeniClick then checks the whole card through SestavKartu before closing
 * with result 1.
 */
#include "ui/okna/okno_editace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "common/jazyk.h"
#include "formats/karty_fits.h"

namespace {
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The most characters that can be typed into the keyword and the value edit.
constexpr int ZnakuKlice = 8;
constexpr int ZnakuHodnoty = 70;
}  // namespace

Tfrm_editace::Tfrm_editace(QWidget* rodic) : QDialog(rodic) {
  setObjectName("frm_editace");
  Label1 = new QLabel(Q(Preklad(20)), this);
  Label1->setObjectName("Label1");
  Label2 = new QLabel(Q(Preklad(21)), this);
  Label2->setObjectName("Label2");
  e_vlastnost = new QLineEdit(this);
  e_vlastnost->setObjectName("e_vlastnost");
  e_hodnota = new QLineEdit(this);
  e_hodnota->setObjectName("e_hodnota");
  e_vlastnost->installEventFilter(this);
  e_hodnota->installEventFilter(this);
  e_hodnota->setMinimumWidth(420);
  tl_potvrzeni = new QPushButton(this);
  tl_potvrzeni->setObjectName("tl_potvrzeni");
  // Enter confirms through tl_potvrzeni; tl_zrusit never becomes the default button.
  tl_potvrzeni->setDefault(true);
  tl_zrusit = new QPushButton(Q(Preklad(92)), this);
  tl_zrusit->setObjectName("tl_zrusit");
  tl_zrusit->setAutoDefault(false);
  connect(tl_potvrzeni, &QPushButton::clicked, this, &Tfrm_editace::tl_potvrzeniClick);
  connect(tl_zrusit, &QPushButton::clicked, this, &Tfrm_editace::reject);
  Label1->setBuddy(e_vlastnost);
  Label2->setBuddy(e_hodnota);

  auto* mrizka = new QGridLayout(this);
  mrizka->addWidget(Label1, 0, 0);
  mrizka->addWidget(e_vlastnost, 1, 0);
  mrizka->addWidget(Label2, 0, 1);
  mrizka->addWidget(e_hodnota, 1, 1);
  auto* tlacitka = new QHBoxLayout;
  tlacitka->addStretch();
  tlacitka->addWidget(tl_potvrzeni);
  tlacitka->addWidget(tl_zrusit);
  mrizka->addLayout(tlacitka, 2, 0, 1, 2);
  setWindowTitle(Q(Preklad(108)));
}

void Tfrm_editace::tl_potvrzeniClick() {
  const std::string klic = e_vlastnost->text().toStdString();
  const std::string hodnota = e_hodnota->text().toStdString();
  // A blank field skips the check and closes with result 1 as well; SestavKartu receives the
  // untrimmed texts.
  const bool prazdne = e_vlastnost->text().trimmed().isEmpty() || e_hodnota->text().trimmed().isEmpty();
  TKarta karta;
  const TChybaKarty chyba = prazdne ? TChybaKarty::Zadna : SestavKartu(klic, hodnota, karta);
  if (chyba != TChybaKarty::Zadna) {
    // Returning without done keeps the form open with the entry as typed, so it can be corrected.
    if (OknoZpravy) OknoZpravy->Zobraz(TextChybyKarty(chyba, klic), STR_CHYBA, 0);
    return;
  }
  done(1);
}

bool Tfrm_editace::eventFilter(QObject* objekt, QEvent* udalost) {
  // A length limit on the edits themselves would cut a pasted text without a word; only typing
  // stops at the limit, what is pasted is checked with the card when the form is confirmed.
  if (udalost->type() == QEvent::KeyPress && (objekt == e_vlastnost || objekt == e_hodnota)) {
    const auto* k = static_cast<QKeyEvent*>(udalost);
    const auto* e = static_cast<QLineEdit*>(objekt);
    const QString text = k->text();
    // Paste is excluded even when its shortcut carries text, and a key whose text holds a
    // non-printable character, such as Backspace, always passes.
    bool tisknutelny = !text.isEmpty() && !k->matches(QKeySequence::Paste);
    for (const QChar c : text) tisknutelny = tisknutelny && c.isPrint();
    const int limit = objekt == e_vlastnost ? ZnakuKlice : ZnakuHodnoty;
    // Counts the length after the key replaces the selection: 8 characters with 3 selected plus
    // one typed makes 6, allowed; 8 with none selected plus one makes 9, refused. Returning true
    // drops the key before the edit sees it.
    if (tisknutelny && e->text().size() - e->selectedText().size() + text.size() > limit) return true;
  }
  return QDialog::eventFilter(objekt, udalost);
}

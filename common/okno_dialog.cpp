#include "common/okno_dialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace {
// The designed layout: the text area at (100, 16), 279 x 50, the buttons 14 px below it, 34 px
// high, 10 px of margin right of the text and below the buttons.
constexpr int kTextX = 100, kTextY = 16, kTextSirka = 279, kTextVyska = 50;
constexpr int kMezera = 14, kTlacitkoVyska = 34, kOkraj = 10;
// Left edges of Yes, No (and OK) and Cancel under the designed text area.
constexpr int kAnoX = 56, kNeX = 153, kZrusitX = 248;
}  // namespace

Tfrm_dialog::Tfrm_dialog(QWidget* rodic)
    : QDialog(rodic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frm_dialog");
  setFixedSize(kTextX + kTextSirka + kOkraj, kTextY + kTextVyska + kMezera + kTlacitkoVyska + kOkraj);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(10, 8, 80, 66);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));
  // Messages hold file names and error texts: never rich text (a text beginning with "<"
  // would lose its line breaks and show as markup).
  Label1 = new QTextEdit(this);
  Label1->setObjectName("Label1");
  Label1->setReadOnly(true);
  Label1->setAcceptRichText(false);
  Label1->setFrameShape(QFrame::NoFrame);
  Label1->viewport()->setAutoFillBackground(false);
  Label1->document()->setDocumentMargin(0);
  Label1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  Label1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Label1->setFocusPolicy(Qt::ClickFocus);
  Label1->setGeometry(kTextX, kTextY, kTextSirka, kTextVyska);

  auto tlacitko = [this](const char* jmeno, int vysledek, QStyle::StandardPixmap ikona) {
    auto* b = new QPushButton(this);
    b->setObjectName(jmeno);
    b->resize(84, kTlacitkoVyska);
    b->setAutoDefault(false);
    if (ikona != QStyle::SP_CustomBase) b->setIcon(style()->standardIcon(ikona));
    connect(b, &QPushButton::clicked, this, [this, vysledek] { done(vysledek); });
    return b;
  };
  tl_ANO = tlacitko("tl_ANO", 6, QStyle::SP_DialogYesButton);
  tl_NE = tlacitko("tl_NE", 7, QStyle::SP_DialogNoButton);
  tl_ZRUSIT = tlacitko("tl_ZRUSIT", 2, QStyle::SP_DialogCancelButton);
  tl_OK = tlacitko("tl_OK", 1, QStyle::SP_CustomBase);
  tl_OK->setText("OK");
  NastavPopisky(QString::fromUtf8("Ano"), QString::fromUtf8("Ne"), QString::fromUtf8("Zrušit"));
  Rozmisti();
}

void Tfrm_dialog::NastavPopisky(const QString& ano, const QString& ne, const QString& zrusit) {
  tl_ANO->setText(ano);
  tl_NE->setText(ne);
  tl_ZRUSIT->setText(zrusit);
}

void Tfrm_dialog::Rozmisti() {
  // The area the box may take: the available area of the main window's screen, less the frame
  // the window manager gives a window there.
  const QWidget* okno = parentWidget() ? parentWidget()->window() : nullptr;
  const QScreen* obrazovka = okno ? okno->screen() : screen();
  if (!obrazovka) obrazovka = QGuiApplication::primaryScreen();
  const QRect plocha = obrazovka ? obrazovka->availableGeometry() : QRect(0, 0, 1024, 768);
  const QSize ramecek =
      okno && okno->isVisible() ? okno->frameGeometry().size() - okno->geometry().size() : QSize(0, 0);
  const int nejvicSirka = std::max(kTextSirka, plocha.width() - ramecek.width() - kTextX - kOkraj);
  const int nejvicVyska =
      std::max(kTextVyska, plocha.height() - ramecek.height() - kTextY - kMezera - kTlacitkoVyska - kOkraj);
  // Lines wrap where the box would pass half the screen's width.
  const int sirkaRadku = std::clamp(plocha.width() / 2 - kTextX - kOkraj, kTextSirka, nejvicSirka);

  // The text as the text area lays it out.
  QTextDocument mereni;
  mereni.setDefaultFont(Label1->font());
  mereni.setDocumentMargin(0);
  mereni.setDefaultTextOption(Label1->document()->defaultTextOption());
  mereni.setPlainText(Label1->toPlainText());
  int sirka = std::clamp(static_cast<int>(std::ceil(mereni.idealWidth())), kTextSirka, sirkaRadku);
  mereni.setTextWidth(sirka);
  const int vyskaTextu = static_cast<int>(std::ceil(mereni.size().height()));
  const int vyska = std::clamp(vyskaTextu, kTextVyska, nejvicVyska);
  // Beyond the screen the text scrolls, the bar beside the lines. The bar is set here, not left
  // to the text area: one shown for the text at the box's last size would narrow lines that fit
  // just so, and stay for the line that then wraps.
  const bool posouvat = vyskaTextu > nejvicVyska;
  if (posouvat)
    sirka = std::min(sirka + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Label1), nejvicSirka);
  Label1->setVerticalScrollBarPolicy(posouvat ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

  setFixedSize(kTextX + sirka + kOkraj, kTextY + vyska + kMezera + kTlacitkoVyska + kOkraj);
  // Centred vertically in the text area.
  const int viditelna = std::min(vyskaTextu, vyska);
  Label1->setGeometry(kTextX, kTextY + (vyska - viditelna) / 2, sirka, viditelna);
  // The buttons stay centred under the text.
  const int posun = (sirka - kTextSirka) / 2, y = kTextY + vyska + kMezera;
  tl_ANO->move(kAnoX + posun, y);
  tl_NE->move(kNeX + posun, y);
  tl_OK->move(kNeX + posun, y);
  tl_ZRUSIT->move(kZrusitX + posun, y);
}

int32_t Tfrm_dialog::Zobraz(const std::string& text, const std::string& titulek, TTlacitka tlacitka) {
  Label1->setPlainText(QString::fromStdString(text));
  setWindowTitle(QString::fromStdString(titulek));
  const bool otazka = tlacitka == 1;
  tl_ANO->setVisible(otazka);
  tl_NE->setVisible(otazka);
  tl_ZRUSIT->setVisible(otazka);
  tl_OK->setVisible(!otazka);
  (otazka ? tl_ANO : tl_OK)->setDefault(true);
  (otazka ? tl_OK : tl_ANO)->setDefault(false);
  Rozmisti();
  return static_cast<int32_t>(exec());
}

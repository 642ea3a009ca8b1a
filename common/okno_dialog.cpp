#include "common/okno_dialog.h"

#include <QStyle>

Tfrm_dialog::Tfrm_dialog(QWidget* rodic)
    : QDialog(rodic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frm_dialog");
  setFixedSize(389, 124);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(10, 8, 80, 66);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(100, 16, 279, 50);
  Label1->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  Label1->setWordWrap(true);
  // Messages hold file names and error texts: never rich text (a text beginning with "<"
  // would lose its line breaks and show as markup).
  Label1->setTextFormat(Qt::PlainText);

  auto tlacitko = [this](const char* jmeno, int x, int vysledek, QStyle::StandardPixmap ikona) {
    auto* b = new QPushButton(this);
    b->setObjectName(jmeno);
    b->setGeometry(x, 80, 84, 34);
    b->setAutoDefault(false);
    if (ikona != QStyle::SP_CustomBase) b->setIcon(style()->standardIcon(ikona));
    connect(b, &QPushButton::clicked, this, [this, vysledek] { done(vysledek); });
    return b;
  };
  tl_ANO = tlacitko("tl_ANO", 56, 6, QStyle::SP_DialogYesButton);
  tl_NE = tlacitko("tl_NE", 153, 7, QStyle::SP_DialogNoButton);
  tl_ZRUSIT = tlacitko("tl_ZRUSIT", 248, 2, QStyle::SP_DialogCancelButton);
  tl_OK = tlacitko("tl_OK", 153, 1, QStyle::SP_CustomBase);
  tl_OK->setText("OK");
  NastavPopisky(QString::fromUtf8("Ano"), QString::fromUtf8("Ne"), QString::fromUtf8("Zrušit"));
}

void Tfrm_dialog::NastavPopisky(const QString& ano, const QString& ne, const QString& zrusit) {
  tl_ANO->setText(ano);
  tl_NE->setText(ne);
  tl_ZRUSIT->setText(zrusit);
}

int32_t Tfrm_dialog::Zobraz(const std::string& text, const std::string& titulek, TTlacitka tlacitka) {
  Label1->setText(QString::fromStdString(text));
  setWindowTitle(QString::fromStdString(titulek));
  const bool otazka = tlacitka == 1;
  tl_ANO->setVisible(otazka);
  tl_NE->setVisible(otazka);
  tl_ZRUSIT->setVisible(otazka);
  tl_OK->setVisible(!otazka);
  (otazka ? tl_ANO : tl_OK)->setDefault(true);
  (otazka ? tl_OK : tl_ANO)->setDefault(false);
  return static_cast<int32_t>(exec());
}

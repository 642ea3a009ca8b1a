/*
 * Builds the fixed-size about box from a title label, the scaled logo, an information label and an
 * OK button. The information text is composed anew in showEvent by TextOProgramu. The dialog and
 * each child present at construction get this object as event filter, so the closing keys work
 * whatever has the focus, and the destructor removes those filters.
 */
#include "ui/okno_oprogramu.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QSysInfo>
#include <QtGlobal>

#include "common/jazyk.h"
#include "formats/libraw.h"
#include "ui/datum_sestaveni.h"
#include "ui/prvky.h"

namespace {

// Chosen at compile time; Clang is tested first because it also defines __GNUC__.
QString Prekladac() {
#if defined(__clang__)
  return QStringLiteral("Clang " __clang_version__);
#elif defined(__GNUC__)
  return QStringLiteral("GCC " __VERSION__);
#else
  return QStringLiteral("C++ compiler");
#endif
}

}  // namespace

Tfrm_oprogramu::Tfrm_oprogramu(QWidget* rodic) : QDialog(rodic) {
  setObjectName("frm_oprogramu");
  setFixedSize(439, 300);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  Label1 = Prvek<QLabel>(this, "Label1");
  Label1->setGeometry(64, 8, 312, 67);
  QFont pismo(QStringLiteral("Noto Sans"));
  pismo.setPixelSize(48);
  Label1->setFont(pismo);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setText(QStringLiteral("Kelvora"));

  Image1 = Prvek<QLabel>(this, "Image1");
  Image1->setGeometry(49, 116, 100, 100);
  Image1->setAlignment(Qt::AlignCenter);
  const QPixmap logo(QStringLiteral(":/glyfy/LOGO.png"));
  // A missing resource leaves the label empty; the logo is fitted into 100 by 100 with its
  // proportions kept.
  if (!logo.isNull()) Image1->setPixmap(logo.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));

  Label5 = Prvek<QLabel>(this, "Label5");
  Label5->setGeometry(144, 80, 246, 172);
  Label5->setAlignment(Qt::AlignCenter);
  Label5->setTextFormat(Qt::PlainText);

  Button1 = Prvek<QPushButton>(this, "Button1");
  Button1->setGeometry(170, 260, 75, 32);
  Button1->setText(QStringLiteral("OK"));
  Button1->setDefault(true);
  // OK closes through reject, like the closing keys.
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

  installEventFilter(this);
  // findChildren searches recursively, but children added after construction get no filter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

Tfrm_oprogramu::~Tfrm_oprogramu() {
  removeEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->removeEventFilter(this);
}

QString Tfrm_oprogramu::TextOProgramu() {
  const TDatumSestaveni d = DatumSestaveni();
  const QString mezera = QStringLiteral(" ");
  // Without raw support the LibRaw line shows the STR_CHYBI_LIBRAW text instead of a version.
  const QString libraw = PodporaRaw ? QStringLiteral("%1 (ver. %2)")
                                          .arg(QString::fromStdString(VerzeLibRaw()))
                                          .arg(CisloVerzeLibRaw())
                                    : QString::fromStdString(STR_CHYBI_LIBRAW);
  const QStringList radky = {
      QString::fromStdString(STR_AUTOR) + QStringLiteral(": the Kelvora developers"),
      mezera,
      QString::fromStdString(STR_DATUM_SESTAVENI) + QStringLiteral(": %1. %2. %3").arg(d.Den).arg(d.Mesic).arg(d.Rok),
      mezera,
      QStringLiteral("Qt " QT_VERSION_STR),
      Prekladac(),
      QStringLiteral("%1 %2 Qt Widgets").arg(QSysInfo::kernelType(), QSysInfo::buildCpuArchitecture()),
      mezera,
      QStringLiteral("LibRAW: ") + libraw,
  };
  // The `mezera` entries give lines holding a single space, which separate the groups.
  return radky.join('\n');
}

void Tfrm_oprogramu::showEvent(QShowEvent* e) {
  Label5->setText(TextOProgramu());
  QDialog::showEvent(e);
}

bool Tfrm_oprogramu::eventFilter(QObject* objekt, QEvent* udalost) {
  if (udalost->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(udalost)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Space:
      case Qt::Key_F1:
        // The key is consumed after closing, so it never reaches the focused control; Space would
        // otherwise also press the focused button.
        reject();
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(objekt, udalost);
}

/*
 * Shows the fixed-size about box, whose text is rebuilt on each showing from the build date, the
 * compiler, Qt, the platform and LibRAW. The dialog filters its own keys and its children's keys.
 * Enter, Escape, Space or F1 closes it, and drzeni_ then swallows that key application-wide until
 * it is pressed anew. That way a held key or its auto-repeat does not reach the window underneath.
 * eventFilter and DrzenaKlavesa share uvolneni_ and drzenaKlavesa_ for this.
 */
#include "ui/okna/okno_oprogramu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QSysInfo>
#include <QtGlobal>

#include "common/jazyk.h"
#include "formats/libraw.h"
#include "ui/okna/datum_sestaveni.h"
#include "ui/panely/filtr_udalosti.h"
#include "ui/panely/prvky.h"

namespace {

QString Prekladac() {
#if defined(__clang__)
  // Names the compiler from its predefined version macros, which are fixed at build time.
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
  // A missing or unreadable resource leaves Image1 empty.
  if (!logo.isNull()) Image1->setPixmap(logo.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));

  Label5 = Prvek<QLabel>(this, "Label5");
  Label5->setGeometry(144, 80, 246, 172);
  Label5->setAlignment(Qt::AlignCenter);
  // Plain text, so the version strings are never read as markup.
  Label5->setTextFormat(Qt::PlainText);

  Button1 = Prvek<QPushButton>(this, "Button1");
  Button1->setGeometry(170, 260, 75, 32);
  Button1->setText(QStringLiteral("OK"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

  drzeni_ = new TFiltrUdalosti(this, [this](QObject*, QEvent* e) { return DrzenaKlavesa(e); });

  installEventFilter(this);
  // Covers only the children that exist at this point; the destructor removes the filter from the
  // children found then.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

Tfrm_oprogramu::~Tfrm_oprogramu() {
  // drzeni_ may still be installed on the application if the held key was never pressed again.
  qApp->removeEventFilter(drzeni_);
  removeEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->removeEventFilter(this);
}

QString Tfrm_oprogramu::TextOProgramu() {
  const TDatumSestaveni d = DatumSestaveni();
  const QString mezera = QStringLiteral(" ");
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
  return radky.join('\n');
}

void Tfrm_oprogramu::showEvent(QShowEvent* e) {
  Label5->setText(TextOProgramu());
  QDialog::showEvent(e);
}

// A press counts as a repeat when it is flagged as auto-repeat. It also counts when it has the
// same key and timestamp as the last recorded release, as in a release-press pair of auto-repeat.
// A zero timestamp never matches.
bool Tfrm_oprogramu::Opakovani(const QKeyEvent* k) const {
  return k->isAutoRepeat() ||
         (k->timestamp() != 0 && k->key() == uvolneni_.klavesa && k->timestamp() == uvolneni_.cas);
}

bool Tfrm_oprogramu::eventFilter(QObject* objekt, QEvent* udalost) {
  if (udalost->type() == QEvent::KeyRelease) {
    const auto* k = static_cast<QKeyEvent*>(udalost);
    // Every release is recorded, so the next press of that key can be matched against it.
    uvolneni_ = {k->key(), k->timestamp()};
  } else if (udalost->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(udalost);
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Space:
      case Qt::Key_F1:
        if (Opakovani(k)) return true;  // held since before, or the key that opened the window
        reject();
        // The filter installed last sees the events first: ahead of the main window's key map.
        drzenaKlavesa_ = k->key();
        // Removing first keeps a single installation while still moving it ahead of the other
        // filters.
        qApp->removeEventFilter(drzeni_);
        qApp->installEventFilter(drzeni_);
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(objekt, udalost);
}

bool Tfrm_oprogramu::DrzenaKlavesa(QEvent* udalost) {
  if (udalost->type() != QEvent::KeyPress && udalost->type() != QEvent::KeyRelease) return false;
  const auto* k = static_cast<QKeyEvent*>(udalost);
  if (k->key() != drzenaKlavesa_) return false;
  // Other keys have already passed untouched. The held key's release is recorded and swallowed,
  // and a following press with the same timestamp is swallowed as a repeat.
  if (udalost->type() == QEvent::KeyRelease) {
    uvolneni_ = {k->key(), k->timestamp()};
    return true;
  }
  if (Opakovani(k)) return true;
  // Pressed anew: the user's again.
  qApp->removeEventFilter(drzeni_);
  drzenaKlavesa_ = 0;
  // A fresh press ends the holding and goes on to its normal receiver.
  return false;
}

/*
 * Builds named controls and loads glyph icons from the program's resources, registering those
 * resources the first time a glyph is asked for.
 */
#include "ui/panely/prvky.h"

#include <QImage>
#include <QPixmap>

// The resources live in the UI library, which a static library must register itself.
static void RegistrujGlyfy() { Q_INIT_RESOURCE(kelvora); }

QIcon Glyf(const char* jmeno, bool otoceny) {
  // The static's initialiser runs the registration exactly once, on the first call.
  static const bool registrovano = (RegistrujGlyfy(), true);
  (void)registrovano;
  QImage obraz(QStringLiteral(":/glyfy/%1.png").arg(QLatin1String(jmeno)));
  // Mirroring both axes turns the image by 180°.
  if (otoceny) obraz = obraz.mirrored(true, true);
  return QIcon(QPixmap::fromImage(obraz));
}

QToolButton* TlacitkoSGlyfem(QWidget* rodic, const char* jmeno, const char* glyf) {
  auto* t = Prvek<QToolButton>(rodic, jmeno);
  t->setIconSize(QSize(24, 24));
  t->setAutoRaise(true);
  t->setIcon(Glyf(glyf));
  return t;
}

QAction* Akce(QObject* rodic, const char* jmeno, const char* text, bool zaskrtavaci) {
  auto* a = new QAction(QString::fromUtf8(text), rodic);
  a->setObjectName(QString::fromLatin1(jmeno));
  a->setCheckable(zaskrtavaci);
  return a;
}

QAction* Polozka(QMenu* menu, const char* jmeno, const char* text, bool zaskrtavaci) {
  QAction* a = Akce(menu, jmeno, text, zaskrtavaci);
  menu->addAction(a);
  return a;
}

// Small helpers that build controls: a named widget, a glyph from the program's resources
// (":/glyfy/NAME.png") and a flat button showing one. User-interface thread only.
#pragma once

#include <QIcon>
#include <QString>
#include <QToolButton>
#include <QWidget>

// A widget of type W with its object name (the name the language switch and the tests find).
template <class W>
W* Prvek(QWidget* rodic, const char* jmeno) {
  auto* w = new W(rodic);
  w->setObjectName(QString::fromLatin1(jmeno));
  return w;
}

// The glyph `jmeno`; `otoceny` turns it by 180° (the order of its pixels reversed), as the
// direction buttons show the other direction.
QIcon Glyf(const char* jmeno, bool otoceny = false);

// A flat 24 x 24 button showing the glyph `glyf`.
QToolButton* TlacitkoSGlyfem(QWidget* rodic, const char* jmeno, const char* glyf);

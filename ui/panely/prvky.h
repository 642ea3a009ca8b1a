// Small helpers that build controls: a named widget, a named action or menu item, a glyph from
// the program's resources (":/glyfy/NAME.png") and a flat button showing one.
// User-interface thread only.
#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>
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

// An action with its object name and UTF-8 text, checkable or not, owned by `rodic`.
QAction* Akce(QObject* rodic, const char* jmeno, const char* text, bool zaskrtavaci = false);
// The same, added to the end of `menu`, which owns it.
QAction* Polozka(QMenu* menu, const char* jmeno, const char* text, bool zaskrtavaci = false);

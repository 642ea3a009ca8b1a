/*
 * g_zapnuto records whether this module's override is pushed, so each switch on is matched by
 * exactly one restore.
 */
#include "ui/rizeni/kurzor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
bool g_zapnuto = false;
}

void NastavPresypaciHodiny(bool zapnout) {
  if (zapnout == g_zapnuto) return;
  g_zapnuto = zapnout;
  if (zapnout)
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QGuiApplication::restoreOverrideCursor();
}

bool PresypaciHodinyZapnuty() { return g_zapnuto; }

// The main window as the window benchmarks run it: started, 1600 x 1000, shown, fitting.
#pragma once

#include <QCoreApplication>

#include "ui/okna/okna.h"

inline Tfrm_hlavni& OtevriOkno(TOkna& okna) {
  Tfrm_hlavni& hl = *okna.frm_hlavni;
  hl.PrvotniSpusteni();
  hl.resize(1600, 1000);
  hl.show();
  QCoreApplication::processEvents();
  hl.Pohled->cbSkalovani->setChecked(true);
  return hl;
}

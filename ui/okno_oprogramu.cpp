#include "ui/okno_oprogramu.h"

Tfrm_oprogramu::Tfrm_oprogramu(QWidget* rodic) : QDialog(rodic) { setObjectName("frm_oprogramu"); }

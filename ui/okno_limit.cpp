/*
 * Creates an empty dialog carrying the object name frm_limit.
 */
#include "ui/okno_limit.h"

Tfrm_limit::Tfrm_limit(QWidget* rodic) : QDialog(rodic) { setObjectName("frm_limit"); }

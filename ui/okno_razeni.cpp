/*
 * Creates an empty dialog carrying the object name frm_razeni.
 */
#include "ui/okno_razeni.h"

Tfrm_razeni::Tfrm_razeni(QWidget* rodic) : QDialog(rodic) { setObjectName("frm_razeni"); }

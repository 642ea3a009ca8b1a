/*
 * Creates an empty dialog carrying the object name frm_editace.
 */
#include "ui/okno_editace.h"

Tfrm_editace::Tfrm_editace(QWidget* rodic) : QDialog(rodic) { setObjectName("frm_editace"); }

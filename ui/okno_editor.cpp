/*
 * Creates an empty dialog carrying the object name frm_editor.
 */
#include "ui/okno_editor.h"

Tfrm_editor::Tfrm_editor(QWidget* rodic) : QDialog(rodic) { setObjectName("frm_editor"); }

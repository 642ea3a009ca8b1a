/*
 * Creates an empty dialog carrying the object name frm_barevna_schemata.
 */
#include "ui/okno_barevna_schemata.h"

Tfrm_barevna_schemata::Tfrm_barevna_schemata(QWidget* rodic) : QDialog(rodic) {
  setObjectName("frm_barevna_schemata");
}

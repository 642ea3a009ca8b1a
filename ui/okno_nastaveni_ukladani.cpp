/*
 * Creates an empty dialog carrying the object name frm_nastaveni_ukladani.
 */
#include "ui/okno_nastaveni_ukladani.h"

Tfrm_nastaveni_ukladani::Tfrm_nastaveni_ukladani(QWidget* rodic) : QDialog(rodic) {
  setObjectName("frm_nastaveni_ukladani");
}

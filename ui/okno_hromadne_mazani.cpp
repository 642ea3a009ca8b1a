/*
 * Creates an empty dialog carrying the object name frm_HromadneMazani.
 */
#include "ui/okno_hromadne_mazani.h"

Tfrm_HromadneMazani::Tfrm_HromadneMazani(QWidget* rodic) : QDialog(rodic) {
  setObjectName("frm_HromadneMazani");
}

/*
 * Turns the compiler's __DATE__ text into year, month and day through DatumZTextu.
 */
#include "ui/datum_sestaveni.h"

TDatumSestaveni DatumSestaveni() { return DatumZTextu(__DATE__); }

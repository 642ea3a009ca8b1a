/*
 * Gives the build date by parsing the compiler's __DATE__ text in this single translation unit.
 */
#include "ui/okna/datum_sestaveni.h"

TDatumSestaveni DatumSestaveni() { return DatumZTextu(__DATE__); }

// The FITS writer is header-only (the benchmarks use it too); this unit checks that it builds.
#include "support/fits_writer.h"

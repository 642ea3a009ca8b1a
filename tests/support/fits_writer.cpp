#include "support/fits_writer.h"

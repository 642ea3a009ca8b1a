// Smooth resampling of a whole 32-bit bitmap into another with a Lanczos filter (libswscale).
#pragma once

#include "common/definice.h"

// Resamples all of `zdroj` into all of `cil` (both already sized; rows padded as TBitmapa32
// pads them). False, leaving `cil` untouched, for empty bitmaps or when the scaler cannot be
// set up. The target's alpha byte is 0xFF.
bool PrevzorkujLanczos(const TBitmapa32& zdroj, TBitmapa32& cil);

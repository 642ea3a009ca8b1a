// Smooth resampling of a whole 32-bit bitmap into another with a Lanczos filter (libswscale).
#pragma once

#include "common/definice.h"

// Resamples all of `zdroj` into all of `cil` (both already sized; rows padded as TBitmapa32
// pads them), each channel on its own and a grey picture as one channel. False, leaving `cil`
// untouched, for empty bitmaps, when the scaler cannot be set up or memory for its planes runs
// out; false also when a scaling call fails midway (`cil` may then hold part of the picture).
// The target's alpha byte is 0xFF. User-interface thread: it uses the recompute pool.
bool PrevzorkujLanczos(const TBitmapa32& zdroj, TBitmapa32& cil);

// Image statistics in the file's own units.
//
// ZjistiMedian orders and reports the samples as the buffer stores them. Two kinds of buffer
// hold something other than the file's values: the signed FITS kinds 2, 5, 6 and 8 are stored
// with an offset (128, 32768, 32768 and 2^31), and the float kinds 10 and 11 may be rescaled
// by the loader onto 0 .. 2^32 with each file's own shift and factor. Figures that are shown,
// cached or compared across files are taken back to the file's physical values here.
#pragma once

#include <cstdint>

#include "common/definice.h"
#include "render/fond_vlaken.h"
#include "render/vypocet_medianu.h"

// Turns the valid channels of `v`, statistics of a buffer of kind `typ`, into physical values:
// the storage offset subtracted, or the float normalisation `n` undone (v = s / K - Posun,
// rounded to float precision). Every other kind holds physical values already. The median is
// kept within the channel's minimum and maximum, so a single sample is its own median (the
// buffer statistics give it half, as if a zero stood beside it).
void PrevedNaFyzikalni(TVysledekMedianu& v, TReprezentaceDat typ, const TNormalizace& n);

// ZjistiMedian on a loaded image, then PrevedNaFyzikalni with the image's normalisation. The
// arguments are those of ZjistiMedian; the same thread rules hold.
void ZjistiFyzikalniMedian(TFondVlaken& fond, TVysledekMedianu& Vysledek, TReprezentaceDat Typ,
                           uint64_t Pocet, uint32_t Sirka, uint32_t Vyska, const void* Data,
                           const TNormalizace& Normalizace, IMedianProgress* Okno);

// Image statistics in the file's own values, for the median panel and the bulk deletion.
//
// A loaded buffer holds the file's values through a TPrevodHodnot (common/definice.h), except
// the float kinds 10 and 11, which the loader rescales onto 0 .. 2^32 and rounds to single
// precision: their statistics, and those of every FITS file the bulk deletion scans, are taken
// from the file's stored samples, read again in their own type. One picture stored as BITPIX
// 8, 16, 32, 64, -32 or -64, with or without BZERO and BSCALE, so gives the same figures:
// those of BZERO + BSCALE x stored in double over the finite values (render/vypocet_medianu).
#pragma once

#include <string>

#include "common/definice.h"
#include "common/fond_vlaken.h"
#include "common/soubor_io.h"
#include "render/vypocet_medianu.h"

// The statistics of the primary image of the FITS file `cesta`, from its stored samples.
// Returns the outcome as the FITS loader gives it: Nacteno (the statistics written; kind 13
// has none, so no channel is valid), NelzePouzit (cannot open, no regular file, unusable
// header, data unit shorter than the header says, no memory), RozsirenaData (the data lie in
// extensions), PrilisVelky (the samples need more memory than there is), NelzePrecist (no
// such file). With `otisk`, a file that is no longer in that
// state (replaced or changed since) is NelzePouzit and nothing is read. The data unit is read
// in slices with `okno`'s messages processed between them; the thread rules of ZjistiMedian
// hold.
TStavNacteni ZjistiMedianFits(TFondVlaken& fond, TVysledekMedianu& Vysledek, const std::string& cesta,
                              IMedianProgress* okno, const TOtiskSouboru* otisk = nullptr);

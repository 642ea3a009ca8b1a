// FITS loader: a FITS file into a loaded image (sample buffer, kind, size, status).
#pragma once

#include <string>
#include <vector>

#include "common/definice.h"
#include "common/rozhrani.h"

// Loads the primary image of `cesta` (UTF-8 path) into `obraz`.
// Nacteno: every field is set, Data holds the converted samples (BytesPerSample x W x H bytes,
// three times that for the colour kinds) and the table (when given) holds exactly the header
// cards. NelzePouzit: the file cannot be opened, is no regular file, its header is unusable, its
// data unit is shorter than the header says, no memory, or no converter. RozsirenaData: the
// header is unusable and has an EXTEND card (the data lie in extensions). PrilisVelky: the
// buffer and the display bitmap of the image would not fit into the memory the machine can
// give (ObrazSeVejdeDoPameti); nothing is allocated. On failure only Stav
// and Duvod are set: the rest of the record and the table are left as they were. The file is
// closed on return.
// The 32-bit float kinds are normalised over the range of their values without isolated
// extreme ones (MezeHodnot); the kinds of MaRozsahZobrazeni keep their samples and get the
// display range of that range in Rozsah.
// `prubeh` and `tabulka` may be null. With `histogram` the data histograms are counted into
// HistogramDat (65,536 bins per channel, R, G, B one after the other for colour) for the kinds
// of NacteniPocitaHistogram: where the reader counts them, for the 32-bit float kinds as
// their samples leave the normalisation, and for the kinds with a display range through it
// once the samples are read; HistogramDat is left empty otherwise. User-interface thread (or
// any one thread at a time).
void NactiFitSoubor(TNactenyObraz& obraz, const std::string& cesta, IProgress* prubeh, IKeyValueTable* tabulka,
                    bool histogram = false);

// True for the kinds whose data histograms a load counts when asked: all that a FITS file
// gives but 12 and 13.
bool NacteniPocitaHistogram(TReprezentaceDat kind);

// The threads a load converts with: a few for the conversion alone, which the memory bounds,
// and as many as the recompute pool gives (at most MaxBehu) when the data histogram is counted
// as well, which the counting bounds.
unsigned VlaknaCteniFits(TReprezentaceDat kind, bool histogram);

// The float normalisation of kinds 10 and 11 (TNormalizace, common/definice.h), decided from
// the reader's MinValue and MaxValue taken as 32-bit floats: with negative data the shift is
// |min| and the shifted maximum mx = max + |min|, otherwise the shift is 0 and mx = max;
// k = trunc(2^32 / mx), 2^63 when mx is 0 or the quotient is 2^63 or more, and the fraction
// itself when it is below 1 (never 0). Applied when the data are negative or k > 1: every
// sample v becomes (v + shift) x k in 32-bit float, at most the largest float below 2^32
// (NaN stays NaN).
TNormalizace UrciNormalizaci(double minimum, double maximum);
void NormalizujFloat(float* vzorky, uint64_t pocet, const TNormalizace& n, unsigned vlaken = 1);
// The same, counting the data histograms of the samples as they leave it (normalised, or as
// they are when n does not apply) into `histogram`: 65,536 bins per channel, R, G, B one after
// the other for the interleaved samples of a colour image (`barevny`). Left empty when the
// counters cannot be had or a channel has 2^32 samples or more.
void NormalizujFloat(float* vzorky, uint64_t pocet, const TNormalizace& n, unsigned vlaken, bool barevny,
                     std::vector<uint64_t>& histogram);

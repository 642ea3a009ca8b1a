// The automatic stretch: the two limit positions taken from the data histograms by two shares
// of all samples. Pure functions of their arguments (no shared state, any thread). The
// building blocks (running counts with the plateau spreading, the two thresholds, the bin to
// position conversion) are shared with the individual stretch of thumbnails.
#pragma once

#include <array>
#include <cstdint>

#include "common/definice.h"

inline constexpr uint32_t BinuHistogramu = 65536;

// Plateau spreading over running counts K[0..65535] (non-decreasing), in place. The walk
// starts with the anchor at bin 0 and the remembered count `pamatovany`. A bin whose count
// differs from the remembered one and lies two or more bins after the anchor adds to every bin
// strictly between them the running sum of e = (K[j] - K[anchor]) / distance, each sum cut to
// a whole number (truncated); it then becomes the anchor and its count the remembered one.
void RozprostriPlata(uint64_t* behouci, uint64_t pamatovany);

// The two thresholds for `celkem` samples: Horni = trunc(proMaximum x T x 0.00001 x 1000)
// (per cent of T), Dolni = round(proMinimum x T x 0.00001 x 100) to nearest, halves to even
// (per mille of T). Products are taken in double, left to right; negative or NaN give 0.
struct TPrahyRoztazeni {
  uint64_t Horni = 0;
  uint64_t Dolni = 0;
};
TPrahyRoztazeni PrahyRoztazeni(uint64_t celkem, double proMinimum, double proMaximum);

// Slider position of a 16-bit bin for a class: class 0 round(bin / 255) (halves to even),
// class 1 the bin, class 2 bin x 65535.
double PoziceZBinu(uint32_t bin, TBitovaHloubka trida);

// The limits the stretch sets, as the two sliders hold them after "Maximum" (upper 1..M,
// lower 0..M-1 for the class range M) with the lower one below the upper one.
struct TAutomatickeLimity {
  double Spodni = 0;
  double Horni = 0;
};

// The automatic stretch over the three data histograms R, G, B (65,536 bins each; a channel
// a kind does not fill is all zero, and may be passed as null). proMinimum is the lower field
// (per mille), proMaximum the upper one (per cent). dosavadniHorni / dosavadniSpodni are the
// slider positions kept when no bin qualifies. Keeps a 1.5 MB work table per thread.
TAutomatickeLimity SpocitejAutomatickeLimity(const std::array<const uint64_t*, 3>& histogramy,
                                             TBitovaHloubka trida, double proMinimum, double proMaximum,
                                             double dosavadniHorni, double dosavadniSpodni);

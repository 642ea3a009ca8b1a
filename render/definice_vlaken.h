// The worker threads of the viewer: created once at start-up, released once at shut-down.
//
// Three pixel pools of PocetVlaken workers each (recompute, averaging, skipping), all of the
// generic pool type, and the thumbnail threads (render/vlakna_nahledy). The recompute pool is
// also the one the readers' parallel passes run on (FondBehu, common/paralelne). Every function
// here is for the user-interface thread (or a test's main thread) only.
#pragma once

#include <cstdint>
#include <string>

#include "common/fond_vlaken.h"

// Workers in each pixel pool; 0 while no pools exist.
extern int64_t PocetVlaken;
// Thumbnail workers; 0 while no pools exist.
extern int64_t PocetVlakenNahledu;

// Creates every worker: the three pixel pools with `n` workers each (0 = PocetLogickychCpu()),
// the job records of the recompute pool and `n` thumbnail workers with their controlling
// thread. Pools that exist already are released first, so tests may create and release
// repeatedly. Returns what failed when a pixel pool got fewer threads than asked for (it then
// works with those, or on the calling thread), else an empty text. When what has no stand-in
// cannot be had (a thumbnail thread, memory for the pools), everything made is released again,
// VlaknaVytvorena() is false and the text says why: the viewer cannot run then.
std::string VytvorVlakna(unsigned n = 0);
// Joins every worker and frees the pools and job records. Does nothing when none exist.
void UvolniVlakna();
// True between VytvorVlakna and UvolniVlakna.
bool VlaknaVytvorena();

// The pools; valid only while VlaknaVytvorena().
TFondVlaken& VlaknaPrepoctu();
TFondVlaken& VlaknaPrepoctuPrumerovanim();
TFondVlaken& VlaknaPrepoctuPreskakovanim();

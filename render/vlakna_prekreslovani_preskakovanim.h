// Downscaling a 32-bit bitmap by a whole factor f by skipping: every target pixel is the
// top-left pixel of its f x f block of the source.
//
// Bitmaps hold one word 0xFFRRGGBB per pixel. The source's alpha byte never reaches the target;
// the target's alpha byte is always written as 0xFF. The work is split by target rows over the
// workers of a pool: worker i gets Radky / N rows, the last one also the rest. Called from one
// dispatching thread (the user-interface thread); blocks until the target is complete.
#pragma once

#include <cstdint>

#include "common/definice.h"
#include "common/fond_vlaken.h"

// The job of one skipping worker: ZbyvaRadku target rows starting at Cil, taken from every
// Faktor-th row and column starting at Zdroj. Paddings are the pixels between the end of a row
// (SirkaCile or SirkaZdroje pixels) and the start of the next.
struct TVlaknoPrepoctuPreskakovanim {
  int32_t ZbyvaRadku = 0;
  int32_t SirkaCile = 0;
  int32_t DoplnekZdroje = 0;
  int32_t DoplnekCile = 0;
  uint8_t Faktor = 1;
  const uint32_t* Zdroj = nullptr;
  uint32_t* Cil = nullptr;
  int32_t SirkaZdroje = 0;

  void Proved();
};

// Both forms run on the calling thread and the pool; memory for the jobs that cannot be had
// throws std::bad_alloc on the calling thread before anything is written.
// Bitmap form, safe for any sizes: produces min(cil.Vyska, zdroj.Vyska / f) rows of
// min(cil.Sirka, zdroj.Sirka / f) pixels and touches nothing else. A factor of 0 counts as 1.
// Callers normally size the target as (zdroj.Sirka / f) x (zdroj.Vyska / f).
void PrepocitejObrazPreskakovanim(TFondVlaken& fond, TBitmapa32& cil, const TBitmapa32& zdroj,
                                  uint8_t faktor);

// Pointer form: Cil and Zdroj are the first pixels of bitmaps whose rows are padded to a
// multiple of 4 pixels; Radky target rows of SirkaCile pixels. The caller guarantees that the
// source holds Faktor x Radky rows of SirkaZdroje >= Faktor x SirkaCile pixels. Faktor >= 1.
void PrepocitejObrazPreskakovanim(TFondVlaken& fond, uint32_t* Cil, const uint32_t* Zdroj,
                                  int32_t Radky, int32_t SirkaCile, uint8_t Faktor,
                                  int32_t SirkaZdroje);

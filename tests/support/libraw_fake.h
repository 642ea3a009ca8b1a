// A LibRaw stand-in for the loader's failure paths: a table of entry points working on one
// global state that a test sets up, with counters that show every handle closed and every
// record released.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/libraw.h"

struct FalesnyZaznam {
  bool existuje = true;  // false: make_mem_* returns null
  LibRaw_image_formats typ = LIBRAW_IMAGE_BITMAP;
  uint16_t sirka = 0, vyska = 0, barvy = 3, bity = 16;
  std::vector<uint8_t> data;
  int64_t dataSize = -1;  // the record's data_size; -1: data.size()
};

struct FalesnaLibRaw {
  bool initSelze = false;
  int vysledekOpen = 0;
  int vysledekUnpackThumb = 0;
  int vysledekUnpack = 0;
  int vysledekProcess = 0;
  FalesnyZaznam nahled;  // what libraw_dcraw_make_mem_thumb hands out
  FalesnyZaznam obraz;   // what libraw_dcraw_make_mem_image hands out

  // What the loader did.
  std::vector<uint8_t> otevrenaData;  // the bytes handed to the last libraw_open_buffer
  std::vector<std::vector<uint8_t>> vsechnaOtevrena;  // ... and to every one, in order
  int init = 0, close = 0, freeImage = 0, unpack = 0, unpackThumb = 0, process = 0;
  int vydanoZaznamu = 0, uvolnenoZaznamu = 0;
  int outputBps = -1, noAutoBright = -1, outputColor = -1;
  // The progress callback set on the handle: dcraw_process calls it three times, the second
  // from a thread of its own (as a library's worker thread would).
  TLibRawPrubeh prubeh = nullptr;
  void* prubehData = nullptr;
};

// The state the fake entry points use; reset by PouzijFalesnouLibRaw.
FalesnaLibRaw& Falesna();
// The fake table (every entry point the loader calls, plus the version pair and the progress
// callback's setter).
TLibRawFunkce FalesneFunkce();
// Resets the state and installs the fake table (PodporaRaw becomes true).
void PouzijFalesnouLibRaw();
// A bitmap record of w x h pixels, 3 x 16-bit samples, sample i = i * 3 + 1.
FalesnyZaznam FalesnyObraz16(uint16_t sirka, uint16_t vyska);

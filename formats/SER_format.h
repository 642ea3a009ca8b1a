// SER video files: a 178-byte little-endian header followed by frames of equal size.
//
// One reader per open file, used by one thread at a time (the main window's reader on the
// user-interface thread, a thumbnail worker's reader on its own thread). Frames are read raw,
// straight into the caller's buffer: no byte swap, no demosaicing, no reordering of BGR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/definice.h"
#include "common/rozhrani.h"
#include "common/soubor_io.h"

inline constexpr uint64_t VelikostHlavickySer = 178;

// The frame of an open reader as the viewer holds it in memory.
struct TRozmerSnimkuSer {
  uint32_t Sirka = 0;
  uint32_t Vyska = 0;
  uint64_t Pixelu = 0;  // Sirka x Vyska
  uint64_t Bajtu = 0;   // one frame: VelikostPixelu(TypDat) x Pixelu
  TReprezentaceDat TypDat = rdU8;
};

class TSERsoubor {
 public:
  TSERsoubor() = default;
  TSERsoubor(const TSERsoubor&) = delete;
  TSERsoubor& operator=(const TSERsoubor&) = delete;
  ~TSERsoubor() { ZavriSerSoubor(); }

  // Opens the file and checks its header; returns the number of frames, 0 on failure.
  // When a table is handed (user-interface thread only) it is emptied and receives the 13
  // header rows, even when the frames turn out to be unusable. Refused: a file of 178 bytes
  // or less, a negative width or height, a ColorID outside 0..101 (before the rows are written);
  // a depth outside 1..16, a width or height of 0, FrameCount <= 0, and a file too short to
  // hold frame 0 (after the rows). A FrameCount beyond the file's end is kept: the frames
  // past the end fail to read.
  uint64_t OtevriSerSoubor(const std::string& cesta, IKeyValueTable* tabulka);

  // Reads frame `index` (from 0) into `buffer`, which holds `kapacita` bytes. False without
  // touching the buffer when the index is not below PocetSnimku(), the buffer is smaller than
  // VelikostSnimku() or the reader is closed; false when the frame lies past the file's end.
  // With `kroky` (user-interface thread only) the frame is read in pieces, each followed by a
  // reading step (KrokCteni with the bytes read of the frame's).
  bool NactiSerSnimek(uint64_t index, void* buffer, size_t kapacita, IProgress* kroky = nullptr);

  // Closes the file; PocetSnimku() keeps its value, later reads fail.
  void ZavriSerSoubor();

  // After a successful open: the frame size that every user of the frames (the main window,
  // a thumbnail worker) allocates and reads. False when the frames cannot be held: a side of 0
  // or above 65535, or a frame whose byte size is not the kind's pixel size times its pixels.
  bool RozmerSnimku(TRozmerSnimkuSer& rozmer) const;

  // Valid after a successful open.
  uint32_t Sirka() const { return sirka_; }              // 0 when ImageWidth is above 65535
  uint32_t Vyska() const { return vyska_; }              // 0 when ImageHeight is above 65535
  TReprezentaceDat TypDat() const { return typDat_; }    // 0, 1, 3 or 4
  uint64_t PocetPixelu() const { return pocetPixelu_; }  // ImageWidth x ImageHeight
  uint64_t PocetSnimku() const { return pocetSnimku_; }
  // The frames that lie wholly inside the file as it was at the open (at most PocetSnimku()):
  // the frames a player can step through.
  uint64_t PocetCelychSnimku() const { return pocetCelych_; }
  uint64_t VelikostSnimku() const { return velikostSnimku_; }  // bytes of one frame

 private:
  TCtenySoubor proud_;
  uint64_t pocetPixelu_ = 0;
  uint32_t sirka_ = 0;
  uint32_t vyska_ = 0;
  TReprezentaceDat typDat_ = rdU8;
  uint64_t pocetSnimku_ = 0;
  uint64_t pocetCelych_ = 0;
  uint64_t velikostSnimku_ = 0;
};

// Source of the header-row keys: the interface text `cislo` (125..135) in the current language.
// The main window installs its lookup at start-up; until then, and for a text the source
// gives as null or empty, the English texts are used.
using TTextRozhrani = const char* (*)(int cislo);
void NastavTextyHlavickySer(TTextRozhrani zdroj);

// Quarter turns, half turns and mirrors of a sample buffer, and the rotation state of the
// shown image.
//
// A buffer holds W x H pixels row by row without padding; a pixel is `velikostPixelu` bytes
// (1, 2, 3, 4, 6, 8, 10 or 12: the samples of one pixel, colour triples moving as one unit).
// The routines touch nothing outside W x H x pixel size bytes. Called from one thread at a
// time; a quarter turn may spread over a worker pool (the recompute pool, idle between
// renders), the other operations run on the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/definice.h"

class TFondVlaken;

// Direction of a quarter turn.
enum TSmerRotace : int32_t { srDoleva = 0, srDoprava = 1 };

// The accumulated view transform of the shown image: T = Rot(UhelRotace) o Mirror, i.e. the
// original is mirrored first (at most one flag set) and then turned clockwise by the angle.
// This is exactly what the Bayer pattern of the render is derived from.
struct TStavRotace {
  int16_t UhelRotace = 0;  // 0, 90, 180 or 270, clockwise
  bool PrevracenoHorizontalne = false;
  bool PrevracenoVertikalne = false;
  bool operator==(const TStavRotace&) const = default;
};

// The position in the image as loaded of pixel (x, y) of a buffer `sirka` x `vyska` that is the
// loaded image under Rot(uhel) o Mirror (the mirror left-right or top-bottom; uhel a multiple
// of 90 degrees clockwise).
void PolohaPredTransformaci(int64_t& x, int64_t& y, uint32_t sirka, uint32_t vyska, int32_t uhel,
                            bool prevracenoHorizontalne, bool prevracenoVertikalne);

// Records an operation applied to the shown image on top of `stav`: krokUhlu -90, 90 or 180
// for a turn (zrcadlo 0), or zrcadlo 1 (left-right) / 2 (top-bottom) with krokUhlu 0. A turn
// adds to the angle; a mirror negates the angle and combines with the kept mirror (two
// different mirrors make a half turn, the same mirror twice none). The angle stays in 0..270.
void ZmenaRotaceSnimku(TStavRotace& stav, int16_t krokUhlu, uint8_t zrcadlo);

// Whether the operations may act on the shown image: refused with no open file, after a failed
// load, for a SER file, for kind 13 and for an empty or too small buffer.
bool RotaceMozna(TTypOtevrenehoSouboru typSouboru, uint8_t souborNelzeNacist, TReprezentaceDat typDat,
                 const TDataBlok& data, uint32_t sirka, uint32_t vyska);

// W x H x pixel size in bytes; false when it does not fit in size_t.
bool VelikostObrazuBajtu(uint32_t sirka, uint32_t vyska, size_t velikostPixelu, size_t& bajtu);

// Quarter turn from `zdroj` (W x H) into `cil` (H x W), which must not overlap it.
// Left: new (y, W-1-x) = old (x, y); right: new (H-1-y, x) = old (x, y) (column, row).
// With a pool, each worker turns its own run of columns (the result does not depend on it).
void RotujDataDo(const uint8_t* zdroj, uint8_t* cil, uint32_t sirka, uint32_t vyska, size_t velikostPixelu,
                 TSmerRotace smer, TFondVlaken* fond = nullptr);

// Quarter turn of a whole buffer: fills a new block and swaps it in; W and H are swapped.
// False (nothing changed) when the sizes do not fit the buffer or the new block cannot be had.
bool RotujData(TDataBlok& data, uint32_t& sirka, uint32_t& vyska, size_t velikostPixelu, TSmerRotace smer,
               TFondVlaken* fond = nullptr);

// In place. False (nothing changed) when the sizes do not fit the buffer.
bool RotujData180(TDataBlok& data, uint32_t sirka, uint32_t vyska, size_t velikostPixelu);
bool PrevratDataHorizontalne(TDataBlok& data, uint32_t sirka, uint32_t vyska, size_t velikostPixelu);
bool PrevratDataVertikalne(TDataBlok& data, uint32_t sirka, uint32_t vyska, size_t velikostPixelu);

// Applies a stored state to a buffer as loaded, so that the result equals the image the state
// was recorded on: Rot(a) o Mirror, carried out as the turn by -a followed by the mirror (the
// same transform), so the only step that can fail comes first. False (nothing changed) when
// the sizes do not fit the buffer or the turn's new block cannot be had.
bool AplikujStavRotace(TDataBlok& data, uint32_t& sirka, uint32_t& vyska, size_t velikostPixelu,
                       const TStavRotace& stav, TFondVlaken* fond = nullptr);

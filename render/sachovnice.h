// The side pane's pictures without a toolkit: the five tiles (corners and middle at full
// resolution) and the loupe (a source rectangle of the display bitmap magnified onto the pane),
// both drawn into a bitmap of the pane's size, and the display-bitmap point under a pane point
// of the loupe. User-interface thread; nothing here reads outside either bitmap.
#pragma once

#include <cstdint>
#include <optional>

#include "common/definice.h"
#include "render/geometrie_pohledu.h"

// Copies `zdroj` of `z` 1:1 onto `c` with its top-left corner at (x, y); the parts outside
// either bitmap are left out.
void KopirujObdelnik(const TBitmapa32& z, const TRect& zdroj, TBitmapa32& c, int32_t x, int32_t y);

// The pane `c` (already sized) filled black with the five tiles of `obraz` copied onto it.
void VykresliSachovnici(const TBitmapa32& obraz, TBitmapa32& c);

// The pane `c` (already sized) filled black with `zdroj` of `obraz` stretched, pixel for pixel
// (nearest neighbour), into (1, 1, width - 1, height - 1). Source pixels outside `obraz` stay
// black.
void VykresliLupu(const TBitmapa32& obraz, const TRect& zdroj, TBitmapa32& c);

// The display-bitmap point shown at pane point (x, y) of a loupe picture of pw x ph pixels
// drawn from `zdroj` by VykresliLupu: trunc of each coordinate is the pixel shown there.
// Nothing for a point on the one-pixel frame, outside the pane, or for an empty picture.
struct TBodObrazu {
  float x = 0, y = 0;
};
std::optional<TBodObrazu> BodLupy(const TRect& zdroj, int32_t pw, int32_t ph, int32_t x, int32_t y);

#include "render/lanczos.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

bool PrevzorkujLanczos(const TBitmapa32& zdroj, TBitmapa32& cil) {
  if (zdroj.Sirka <= 0 || zdroj.Vyska <= 0 || cil.Sirka <= 0 || cil.Vyska <= 0) return false;
  if (zdroj.Pixely.size() < static_cast<size_t>(zdroj.PixeluNaRadek) * static_cast<size_t>(zdroj.Vyska) ||
      cil.Pixely.size() < static_cast<size_t>(cil.PixeluNaRadek) * static_cast<size_t>(cil.Vyska))
    return false;
  // Words 0xFFRRGGBB in memory order are B, G, R, A.
  SwsContext* k = sws_getContext(zdroj.Sirka, zdroj.Vyska, AV_PIX_FMT_BGRA, cil.Sirka, cil.Vyska,
                                 AV_PIX_FMT_BGRA, SWS_LANCZOS | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  if (!k) return false;
  const uint8_t* zdrojRadky[4] = {reinterpret_cast<const uint8_t*>(zdroj.Pixely.data()), nullptr, nullptr,
                                  nullptr};
  const int zdrojKrok[4] = {zdroj.BajtuNaRadek(), 0, 0, 0};
  uint8_t* cilRadky[4] = {reinterpret_cast<uint8_t*>(cil.Pixely.data()), nullptr, nullptr, nullptr};
  const int cilKrok[4] = {cil.BajtuNaRadek(), 0, 0, 0};
  const int radku = sws_scale(k, zdrojRadky, zdrojKrok, 0, zdroj.Vyska, cilRadky, cilKrok);
  sws_freeContext(k);
  if (radku <= 0) return false;
  for (int32_t y = 0; y < cil.Vyska; ++y) {
    uint32_t* r = cil.Radek(y);
    for (int32_t x = 0; x < cil.Sirka; ++x) r[x] |= 0xFF000000u;
  }
  return true;
}

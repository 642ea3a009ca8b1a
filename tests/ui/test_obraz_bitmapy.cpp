#include "ui/rizeni/obraz_bitmapy.h"

#include "render/vlakna_prekreslovani_prumerovanim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

TBitmapa32 Vzor(int32_t w, int32_t h) {
  TBitmapa32 b;
  b.Nastav(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.Radek(y)[x] = 0xFF000000u | uint32_t(x * 7 & 255) << 16 | uint32_t(y * 13 & 255) << 8 | uint32_t((x ^ y) & 255);
  return b;
}

// The pool's band stretch paints the pixels of one stretch, for shrinking, enlarging, odd
// sizes and parts at fractional positions, on one worker and on several.
TEST(ObrazBitmapy, BandStretchPaintsThePixelsOfOneStretch) {
  struct Pripad {
    int32_t zw, zh;
    QRectF oblast;
    int32_t cw, ch;
  };
  const Pripad pripady[] = {
      {1920, 1080, {0, 0, 1920, 1080}, 1321, 743},  // a fitted video frame
      {1500, 1000, {0, 0, 1500, 1000}, 1321, 880},  // a reduced star field
      {333, 211, {0, 0, 333, 211}, 997, 631},       // enlarged
      {640, 480, {17.25, 3.5, 401.75, 300.125}, 517, 389},
      {1000, 7, {0, 0, 1000, 7}, 333, 95},  // fewer source rows than bands
      {5, 3000, {0.5, 11.5, 4, 2000}, 1, 1000},
  };
  std::vector<Pripad> vsechny(std::begin(pripady), std::end(pripady));
  // Fitted sizes of one frame in many boxes, and parts of it at the zooms of a cut-out.
  for (int32_t s = 101; s < 1900; s += 97) vsechny.push_back({1920, 1080, {0, 0, 1920, 1080}, s, s * 9 / 16 + 1});
  for (int32_t s = 40; s < 400; s += 37)
    vsechny.push_back({800, 600, {s * 0.37, s * 0.21, 800 - s * 0.37, 600 - s * 0.5}, 800 - s, 600 - s / 2});
  for (unsigned vlaken : {1u, 3u, 8u}) {
    TFondVlaken fond(vlaken);
    for (const Pripad& p : vsechny) {
      const TBitmapa32 zdroj = Vzor(p.zw, p.zh);
      TBitmapa32 jeden, pasy;
      jeden.Nastav(p.cw, p.ch);
      pasy.Nastav(p.cw, p.ch);
      RoztahniCast(zdroj, p.oblast, jeden, false);
      RoztahniCast(fond, zdroj, p.oblast, pasy);
      EXPECT_TRUE(jeden.Pixely == pasy.Pixely) << p.zw << "x" << p.zh << " -> " << p.cw << "x" << p.ch << ", "
                                               << vlaken << " workers";
    }
  }
}

// Averaging fused into the stretch paints what the averaged picture stretched paints, for the
// factors with their own kernels and the others, whole pictures and parts.
TEST(ObrazBitmapy, AveragedStretchPaintsTheAveragedPictureStretched) {
  struct Pripad {
    int32_t zw, zh;
    uint8_t f;
    double x, y, w, h;  // the part, as fractions of the reduced picture
    int32_t cw, ch;
  };
  const Pripad pripady[] = {
      {6000, 4000, 4, 0, 0, 1, 1, 1321, 880},  {2001, 1203, 2, 0, 0, 1, 1, 715, 430},
      {2001, 1203, 3, 0.1, 0.2, 0.5, 0.7, 300, 500}, {1000, 999, 5, 0, 0, 1, 1, 150, 160},
      {4000, 700, 17, 0, 0, 1, 1, 200, 30},    {3000, 3000, 16, 0.25, 0.25, 0.5, 0.5, 90, 90},
  };
  for (unsigned vlaken : {1u, 8u}) {
    TFondVlaken fond(vlaken);
    for (const Pripad& p : pripady) {
      const TBitmapa32 zdroj = Vzor(p.zw, p.zh);
      TBitmapa32 mensi, jeden, spolu;
      mensi.Nastav(p.zw / p.f, p.zh / p.f);
      PrumerujNaVlakne(mensi, zdroj, p.f);
      const QRectF oblast(p.x * mensi.Sirka, p.y * mensi.Vyska, p.w * mensi.Sirka, p.h * mensi.Vyska);
      jeden.Nastav(p.cw, p.ch);
      spolu.Nastav(p.cw, p.ch);
      RoztahniCast(mensi, oblast, jeden, false);
      RoztahniPrumer(fond, zdroj, p.f, oblast, spolu);
      EXPECT_TRUE(jeden.Pixely == spolu.Pixely) << p.zw << "x" << p.zh << " / " << int(p.f) << ", " << vlaken
                                                << " workers";
    }
  }
}

}  // namespace

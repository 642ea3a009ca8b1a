// The thumbnail grid's arithmetic without a toolkit: where each thumbnail lies and how large a
// thumbnail picture is drawn into its cell. All sizes in pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// Rows of cells of RozmerNahledu + 20 pixels, as many columns as the width holds (at least one);
// each thumbnail is RozmerNahledu square, 10 pixels from its cell's top-left corner.
struct TRozlozeniMrizky {
  int32_t Rozmer = 150;  // RozmerNahledu
  int32_t Bunka = 170;
  int32_t Sloupcu = 1;
  int64_t CelkovaVyska = 0;  // the rows' total height, an incomplete last row counted whole
};
TRozlozeniMrizky RozlozeniMrizky(int32_t sirkaOblasti, int32_t rozmerNahledu, size_t souboru);

// Left and top (in the unscrolled grid) of list position p's thumbnail.
struct TPolohaNahledu {
  int32_t Left = 0;
  int64_t Horni = 0;
};
TPolohaNahledu PolohaNahledu(const TRozlozeniMrizky& r, size_t pozice);

// How a thumbnail picture of bw x bh is drawn into a thumbnail of R: the drawn size (dw, dh)
// keeps the aspect within R - 8 and never enlarges; the rectangle (Left, Top, Right, Bottom,
// right and bottom exclusive, relative to the thumbnail) is 4 pixels inside that size around
// the middle; Faktor = trunc(bw / dw), at least 1, is the averaging step taken before the
// final stretch. A picture too small for the 4-pixel margins keeps its drawn size; an empty
// picture draws nothing (an empty rectangle).
struct TKresbaNahledu {
  int32_t Sirka = 0;  // dw
  int32_t Vyska = 0;  // dh
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  uint8_t Faktor = 1;
};
TKresbaNahledu KresbaNahledu(int32_t bw, int32_t bh, int32_t rozmerNahledu);

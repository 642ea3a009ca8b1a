// The main view's arithmetic without a toolkit: zoom steps, the fitted zoom, the choice of how
// the scaled cut-out is rebuilt, the geometry of the navigation picture, and the side pane's
// loupe and five tiles.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "common/nastaveni.h"  // TMetodaPrekresleni

// The longest side in pixels that raising the zoom for a small image gives the view: X11 keeps
// window coordinates in 16 bits.
inline constexpr int64_t NejdelsiStranaPohledu = 32767;

// Raises `zoom` in steps of 5 while trunc(zoom x 0.01 x min(w, h)) <= 100, so that the shorter
// side of the shown image exceeds 100 pixels, but never so far that the longer side would pass
// NejdelsiStranaPohledu; a zoom above 100 that makes it pass (kept from a smaller image) comes
// down in steps of 5, to 100 at the least. A 1 x 100000 image stays at 100. w or h 0: unchanged.
int16_t ZvysPriblizeniProMaly(int16_t zoom, uint32_t w, uint32_t h);
// Wheel down (zoom out) on an image w x h; nothing (nullopt) below 5.
std::optional<int16_t> PriblizeniKolecemDolu(int16_t zoom, uint32_t w, uint32_t h);
// Wheel up (zoom in); nothing (nullopt) at 96 and above.
std::optional<int16_t> PriblizeniKolecemNahoru(int16_t zoom);
// The fitted zoom: s = min(boxW / w, boxH / h) (a tie takes the width ratio), the zoom
// round(w x s x 100 / w), halves to even, 0 when the ratio is 0.005 or less.
int16_t PriblizeniPrizpusobene(uint32_t w, uint32_t h, int32_t boxW, int32_t boxH);

// The source position of the first target pixel and the step between target pixels, in 16.16
// fixed point, as the toolkit's unsmoothed scaled blit of a whole target takes them: the step
// is the scale truncated, the first position the centre of the first target pixel rounded up,
// less one. Target pixel i takes source pixel Zdroj(i), clamped into the source's `delka`.
struct TKrokOsy {
  int64_t Prvni = 0, Krok = 0;
  int32_t Zdroj(int64_t i, int32_t delka) const {
    return int32_t(std::clamp<int64_t>((Prvni + i * Krok) >> 16, 0, delka - 1));
  }
  bool operator==(const TKrokOsy&) const = default;
};
TKrokOsy KrokOsy(double zacatek, double delkaZdroje, int32_t delkaCile);
// One row of an unsmoothed stretch: cil[x] = zdroj[sloupce[x]] for x < n, each sloupce[x] in
// [0, sirkaZdroje). Nothing past zdroj[sirkaZdroje - 1] is read.
void VyberSloupce(const uint32_t* zdroj, int32_t sirkaZdroje, const int32_t* sloupce, int32_t n,
                  uint32_t* cil);

// How a scaled cut-out is rebuilt.
enum class TCestaVyrezu { Lanczos, Prumerovani, Preskakovani, Roztazeni };
struct TVolbaVyrezu {
  TCestaVyrezu Cesta;
  uint8_t Faktor;  // the pools' factor (1 for the other paths)
};
// The scale of the cut-out against its source: min(boxW / w, boxH / h); 0 for empty sizes.
double MeritkoVyrezu(int32_t w, int32_t h, int32_t boxW, int32_t boxH);
// The pools' factor for scale s: trunc(1 / s) modulo 256, 1 when that gives 0.
uint8_t FaktorZmenseni(double s);
// Lanczos when asked, else a pool when not native and s <= 0.5, else a plain stretch.
TVolbaVyrezu VyberCestuVyrezu(double s, bool interpolovatNyni, TMetodaPrekresleni metoda);

// The small picture of the navigation box.
struct TNavigacniObraz {
  float r = 0;         // max(W / boxW, H / boxH)
  int32_t Sirka = 0;   // trunc(W / r)
  int32_t Vyska = 0;   // trunc(H / r)
  uint8_t Faktor = 1;  // trunc(r) modulo 256, 1 when 0
};
// Empty (0 x 0) for any zero size.
TNavigacniObraz NavigacniRozmer(int32_t w, int32_t h, int32_t boxW, int32_t boxH);

struct TPravouhelnik {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const TPravouhelnik&) const = default;
  // An empty rectangle lies in every other.
  bool Obsahuje(const TPravouhelnik& o) const {
    if (o.w <= 0 || o.h <= 0) return true;
    return o.x >= x && o.y >= y && int64_t(o.x) + o.w <= int64_t(x) + w && int64_t(o.y) + o.h <= int64_t(y) + h;
  }
};

// The common part of two rectangles (empty, at the first's corner, when they do not meet).
TPravouhelnik Prunik(const TPravouhelnik& a, const TPravouhelnik& b);

// The part of a scaled picture of obrW x obrH that the cut-out holds: the visible rectangle
// grown by `okraj` on every side and cut to the picture. Empty for an empty picture.
TPravouhelnik OblastVyrezu(int32_t obrW, int32_t obrH, const TPravouhelnik& viditelne, int32_t okraj);
// Where the small picture of obrW x obrH stands in a box boxW x boxH (centred), and the red
// rectangle of the visible area: the view of viewW x viewH shows clientW x clientH at the scroll
// positions (sx, sy). Empty rectangle for zero sizes.
TPravouhelnik PoziceNavigacnihoObrazu(int32_t obrW, int32_t obrH, int32_t boxW, int32_t boxH);
TPravouhelnik ObdelnikNavigace(int32_t obrW, int32_t obrH, int32_t boxW, int32_t boxH, int32_t viewW,
                               int32_t viewH, int32_t clientW, int32_t clientH, int32_t sx, int32_t sy);

// Scroll positions that centre the view on the box point (x, y), the pointer clamped to the
// picture. nullopt for zero sizes.
struct TPozice {
  int32_t x = 0, y = 0;
};
std::optional<TPozice> PoziceZNavigace(int32_t x, int32_t y, int32_t boxW, int32_t boxH, int32_t viewW,
                                       int32_t viewH, int32_t clientW, int32_t clientH);

// A rectangle by its edges as the toolkit of the Parts keeps it: right and bottom exclusive
// (width = Pravy - Levy).
struct TRect {
  int32_t Levy = 0, Horni = 0, Pravy = 0, Dolni = 0;
  int32_t Sirka() const { return Pravy - Levy; }
  int32_t Vyska() const { return Dolni - Horni; }
  bool operator==(const TRect&) const = default;
};

// The side pane's loupe: its rectangle on the main view (view pixels), its source in the
// full-resolution display bitmap, and the view point it was last computed around.
struct TLupa {
  static constexpr TRect Vychozi{0, 0, 100, 100};
  TRect ObdelnikLupy = Vychozi;
  TRect ZdrojLupy = Vychozi;
  TPozice StredLupy;
};

// What the loupe computation reads of the view and the pane.
struct TGeometrieLupy {
  int16_t PriblizeniProcenta = 100;
  bool Superpixel = false;  // the view shows the half-size superpixel bitmap
  // Size of the bitmap the view shows: the superpixel bitmap in the superpixel view, else the
  // display bitmap.
  int32_t SirkaZdroje = 0, VyskaZdroje = 0;
  int32_t SirkaPanelu = 0, VyskaPanelu = 0;
};

// The loupe around the view point (x, y): half sizes round((P div 2) x k x c) with k = 0.5
// (0.25 in the superpixel view) and c = zoom / 100, the rectangle clamped onto the shown
// image, and a source of P / 2 - 1 display pixels each way starting one pixel inside the
// rectangle's corner. A zoom of 0 (or less) leaves the loupe unchanged and returns false.
bool SpocitejObdelnikLupy(TLupa& lupa, int32_t x, int32_t y, const TGeometrieLupy& g);
// Pulls the source back into a display bitmap of sirka x vyska that ends before it: the far
// edge onto the bitmap's, the near edge 100 pixels before it.
void PrekontrolujPoziciLupy(TLupa& lupa, int32_t sirka, int32_t vyska);

// The five tiles of the corners-and-middle view: source rectangles in a display bitmap of
// W x H, destinations in a pane of Pw x Ph, copied 1:1, each P div 3 wide and high. Order:
// top-left, top-right, middle, bottom-left, bottom-right. Sources may reach outside a small
// bitmap; the copy clips them.
struct TDlazdice {
  TRect Zdroj, Cil;
};
std::array<TDlazdice, 5> DlazdiceSachovnice(int32_t w, int32_t h, int32_t pw, int32_t ph);

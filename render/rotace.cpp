#include "render/rotace.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/fond_vlaken.h"
#include "common/pomocne_fce.h"

void PolohaPredTransformaci(int64_t& x, int64_t& y, uint32_t sirka, uint32_t vyska, int32_t uhel,
                            bool prevracenoHorizontalne, bool prevracenoVertikalne) {
  const int32_t ctvrtin = ((uhel % 360 + 360) % 360) / 90;
  // Undo the clockwise quarter turns one by one: a right turn took the old (x, y) of an image
  // of height h to the new (h - 1 - y, x), and the new width is that h.
  int64_t w = sirka, h = vyska;
  for (int k = 0; k < ctvrtin; ++k) {
    const int64_t xs = y, ys = w - 1 - x;
    x = xs, y = ys;
    std::swap(w, h);
  }
  // Now w x h is the size of the image as loaded.
  if (prevracenoHorizontalne) x = w - 1 - x;
  if (prevracenoVertikalne) y = h - 1 - y;
}

void ZmenaRotaceSnimku(TStavRotace& stav, int16_t krokUhlu, uint8_t zrcadlo) {
  int uhel = stav.UhelRotace;
  if (zrcadlo == 1 || zrcadlo == 2) {
    // F o Rot(a) = Rot(-a) o F for a mirror F; then F o F = none, H o V = V o H = Rot(180).
    uhel = -uhel;
    const bool h = zrcadlo == 1;
    if (stav.PrevracenoHorizontalne || stav.PrevracenoVertikalne) {
      const bool stejne = h ? stav.PrevracenoHorizontalne : stav.PrevracenoVertikalne;
      if (!stejne) uhel += 180;
      stav.PrevracenoHorizontalne = false;
      stav.PrevracenoVertikalne = false;
    } else {
      stav.PrevracenoHorizontalne = h;
      stav.PrevracenoVertikalne = !h;
    }
  }
  uhel += krokUhlu;
  uhel %= 360;
  if (uhel < 0) uhel += 360;
  stav.UhelRotace = static_cast<int16_t>(uhel);
}

bool VelikostObrazuBajtu(uint32_t sirka, uint32_t vyska, size_t velikostPixelu, size_t& bajtu) {
  uint64_t pixelu = 0, b = 0;
  if (!NasobBezpecne(sirka, vyska, pixelu) || !NasobBezpecne(pixelu, velikostPixelu, b)) return false;
  if (b > SIZE_MAX) return false;
  bajtu = static_cast<size_t>(b);
  return true;
}

namespace {
bool Vejde(const TDataBlok& data, uint32_t sirka, uint32_t vyska, size_t velikostPixelu) {
  size_t bajtu = 0;
  if (velikostPixelu == 0 || !VelikostObrazuBajtu(sirka, vyska, velikostPixelu, bajtu)) return false;
  return bajtu == 0 || (!data.Prazdny() && data.Velikost() >= bajtu);
}

// One pixel as a value the compiler moves in one or two loads and stores.
template <size_t P>
struct TPixel {
  uint8_t b[P];
};

// Tile of the quarter turn: BX source columns (target rows) by BY source rows (a target row
// segment of a few hundred bytes). The tile buffer stays in the L1 cache.
constexpr uint32_t DlazdiceSloupcu = 32;
template <size_t P>
constexpr uint32_t DlazdiceRadku() {
  return P == 1 ? 512 : P == 2 ? 256 : P <= 6 ? 128 : 64;
}

void Prednacti(const void* od, const void* po, bool zapis) {
  const uint8_t* a = static_cast<const uint8_t*>(od);
  const uint8_t* e = static_cast<const uint8_t*>(po);
  if (zapis)
    for (; a < e; a += 64) __builtin_prefetch(a, 1, 3);
  else
    for (; a < e; a += 64) __builtin_prefetch(a, 0, 3);
}

// Turns source columns xOd..xDo. Each tile is read row by row (contiguous) into a local buffer
// laid out as the tile's target rows, and each target row segment is then written in one
// piece. The buffer keeps the strided lines from competing for the same cache sets (a target
// row distance of 4096 x 6 bytes would otherwise evict them before they are complete), and
// while a tile is turned the next tile's source and target lines are fetched: they are too
// many streams for the hardware prefetcher.
template <size_t P>
void Rotuj(const uint8_t* zdroj8, uint8_t* cil8, uint32_t W, uint32_t H, TSmerRotace smer, uint32_t xOd,
           uint32_t xDo) {
  using Px = TPixel<P>;
  const Px* zdroj = reinterpret_cast<const Px*>(zdroj8);
  Px* cil = reinterpret_cast<Px*>(cil8);
  constexpr uint32_t BX = DlazdiceSloupcu, BY = DlazdiceRadku<P>();
  // Pixels of 3, 6, 10 and 12 bytes move as 4, 8, 16 and 16 bytes.
  constexpr size_t Sirsi = P == 3 ? 4 : P == 6 ? 8 : P == 10 || P == 12 ? 16 : P;
  constexpr uint32_t S = BY + 1;  // tile row: one spare element takes a wider move's overflow
  Px dlazdice[BX * S];
  const size_t Hs = H;
  const bool vpravo = smer == srDoprava;
  // Start of the target segment of source column x for the rows y0..y1.
  auto Segment = [&](uint32_t x, uint32_t y0, uint32_t y1) {
    return vpravo ? cil + static_cast<size_t>(x) * Hs + (Hs - y1)
                  : cil + static_cast<size_t>(W - 1 - x) * Hs + y0;
  };
  for (uint32_t y0 = 0; y0 < H; y0 += BY) {
    const uint32_t y1 = std::min<uint32_t>(H, y0 + BY);
    const uint32_t ny = y1 - y0;
    // Tiles in the order that walks the target upwards in memory: left to right for a right
    // turn, right to left for a left turn.
    const uint32_t dlazdic = (xDo - xOd + BX - 1) / BX;
    for (uint32_t cislo = 0; cislo < dlazdic; ++cislo) {
      const uint32_t x0 = xOd + (vpravo ? cislo : dlazdic - 1 - cislo) * BX;
      const uint32_t x1 = std::min<uint32_t>(xDo, x0 + BX);
      const uint32_t nx = x1 - x0;
      // The next tile, columns d0..d1 (empty after the last one).
      const uint32_t d0 = vpravo ? x1 : (x0 > xOd ? x0 - BX : x0);
      const uint32_t d1 = vpravo ? std::min<uint32_t>(xDo, x1 + BX) : x0;
      for (uint32_t k = 0; k < ny; ++k) {
        // Right turn: the segment runs from source row y1-1 up to y0; left: from y0 down.
        const uint32_t y = vpravo ? y1 - 1 - k : y0 + k;
        const Px* s = zdroj + static_cast<size_t>(y) * W;
        if (d0 < d1) Prednacti(s + d0, s + d1, false);
        Px* t = dlazdice + k;
        if constexpr (Sirsi > P) {
          // One wider move per pixel: its extra bytes land on the tile's next element (written
          // later, k ascending) or the row's spare element; the last source row, whose read
          // would pass the buffer's end, moves pixels exactly.
          if (y != H - 1) {
            const uint8_t* sb = reinterpret_cast<const uint8_t*>(s + x0);
            uint8_t* tb = reinterpret_cast<uint8_t*>(t);
            for (uint32_t j = 0; j < nx; ++j) {
              uint8_t v[Sirsi];
              std::memcpy(v, sb + static_cast<size_t>(j) * P, Sirsi);
              std::memcpy(tb + static_cast<size_t>(j) * S * P, v, Sirsi);
            }
            continue;
          }
        }
        for (uint32_t j = 0; j < nx; ++j) t[static_cast<size_t>(j) * S] = s[x0 + j];
      }
      // Target rows in ascending address order (descending j for a left turn).
      for (uint32_t i = 0; i < nx; ++i) {
        const uint32_t j = vpravo ? i : nx - 1 - i;
        if (d0 + j < d1) {
          const Px* dalsi = Segment(d0 + j, y0, y1);
          Prednacti(dalsi, dalsi + ny, true);
        }
        std::memcpy(Segment(x0 + j, y0, y1), dlazdice + static_cast<size_t>(j) * S, ny * P);
      }
    }
  }
}

template <size_t P>
void Obrat(uint8_t* data8, size_t pocet) {
  using Px = TPixel<P>;
  Px* d = reinterpret_cast<Px*>(data8);
  std::reverse(d, d + pocet);
}

template <size_t P>
void PrevratRadky(uint8_t* data8, uint32_t W, uint32_t H) {
  using Px = TPixel<P>;
  Px* d = reinterpret_cast<Px*>(data8);
  for (uint32_t y = 0; y < H; ++y)
    std::reverse(d + static_cast<size_t>(y) * W, d + static_cast<size_t>(y + 1) * W);
}

// Calls f.template operator()<P>() for the pixel size; false for an unsupported size.
template <class F>
bool PodleVelikosti(size_t velikostPixelu, F&& f) {
  switch (velikostPixelu) {
    case 1:
      f.template operator()<1>();
      return true;
    case 2:
      f.template operator()<2>();
      return true;
    case 3:
      f.template operator()<3>();
      return true;
    case 4:
      f.template operator()<4>();
      return true;
    case 6:
      f.template operator()<6>();
      return true;
    case 8:
      f.template operator()<8>();
      return true;
    case 10:
      f.template operator()<10>();
      return true;
    case 12:
      f.template operator()<12>();
      return true;
    default:
      return false;
  }
}

bool PodporovanaVelikost(size_t v) {
  return PodleVelikosti(v, []<size_t>() {});
}
}  // namespace

bool RotaceMozna(TTypOtevrenehoSouboru typSouboru, uint8_t souborNelzeNacist, TReprezentaceDat typDat,
                 const TDataBlok& data, uint32_t sirka, uint32_t vyska) {
  if (typSouboru == tosZadny || typSouboru == tosSer || souborNelzeNacist != 0) return false;
  if (!PlatnyTyp(typDat) || typDat == rdU64) return false;
  if (sirka == 0 || vyska == 0 || data.Prazdny()) return false;
  return Vejde(data, sirka, vyska, VelikostPixelu(typDat));
}

void RotujDataDo(const uint8_t* zdroj, uint8_t* cil, uint32_t sirka, uint32_t vyska, size_t velikostPixelu,
                 TSmerRotace smer, TFondVlaken* fond) {
  PodleVelikosti(velikostPixelu, [&]<size_t P>() {
    if (!fond || fond->Pocet() < 2) {
      Rotuj<P>(zdroj, cil, sirka, vyska, smer, 0, sirka);
      return;
    }
    // Each worker turns a run of source columns, which are whole rows of the target.
    const TRozdeleni r{sirka, fond->Pocet(), DlazdiceSloupcu};
    fond->Spust([&](unsigned i) {
      Rotuj<P>(zdroj, cil, sirka, vyska, smer, static_cast<uint32_t>(r.Od(i)),
               static_cast<uint32_t>(r.Od(i + 1)));
    });
  });
}

bool RotujData(TDataBlok& data, uint32_t& sirka, uint32_t& vyska, size_t velikostPixelu, TSmerRotace smer,
               TFondVlaken* fond) {
  if (!PodporovanaVelikost(velikostPixelu) || !Vejde(data, sirka, vyska, velikostPixelu)) return false;
  size_t bajtu = 0;
  VelikostObrazuBajtu(sirka, vyska, velikostPixelu, bajtu);
  if (bajtu > 0) {
    TDataBlok novy = TDataBlok::Alokuj(data.Velikost());
    if (novy.Prazdny()) return false;
    RotujDataDo(data.Data(), novy.Data(), sirka, vyska, velikostPixelu, smer, fond);
    // Bytes past the image (a buffer larger than W x H pixels) keep their content.
    if (data.Velikost() > bajtu)
      std::memcpy(novy.Data() + bajtu, data.Data() + bajtu, data.Velikost() - bajtu);
    data = std::move(novy);
  }
  std::swap(sirka, vyska);
  return true;
}

bool RotujData180(TDataBlok& data, uint32_t sirka, uint32_t vyska, size_t velikostPixelu) {
  if (!PodporovanaVelikost(velikostPixelu) || !Vejde(data, sirka, vyska, velikostPixelu)) return false;
  if (sirka == 0 || vyska == 0) return true;
  const size_t pocet = static_cast<size_t>(sirka) * vyska;
  return PodleVelikosti(velikostPixelu, [&]<size_t P>() { Obrat<P>(data.Data(), pocet); });
}

bool PrevratDataHorizontalne(TDataBlok& data, uint32_t sirka, uint32_t vyska, size_t velikostPixelu) {
  if (!PodporovanaVelikost(velikostPixelu) || !Vejde(data, sirka, vyska, velikostPixelu)) return false;
  if (sirka == 0 || vyska == 0) return true;
  return PodleVelikosti(velikostPixelu, [&]<size_t P>() { PrevratRadky<P>(data.Data(), sirka, vyska); });
}

bool PrevratDataVertikalne(TDataBlok& data, uint32_t sirka, uint32_t vyska, size_t velikostPixelu) {
  if (!PodporovanaVelikost(velikostPixelu) || !Vejde(data, sirka, vyska, velikostPixelu)) return false;
  if (sirka == 0 || vyska == 0) return true;
  const size_t radek = static_cast<size_t>(sirka) * velikostPixelu;
  uint8_t* d = data.Data();
  // Rows are exchanged through a small buffer in chunks (memcpy streams far faster than a
  // byte-wise swap).
  uint8_t mezi[4096];
  for (uint32_t r = 0; r < vyska / 2; ++r) {
    uint8_t* a = d + static_cast<size_t>(r) * radek;
    uint8_t* b = d + static_cast<size_t>(vyska - 1 - r) * radek;
    for (size_t o = 0; o < radek; o += sizeof mezi) {
      const size_t n = std::min(sizeof mezi, radek - o);
      std::memcpy(mezi, a + o, n);
      std::memcpy(a + o, b + o, n);
      std::memcpy(b + o, mezi, n);
    }
  }
  return true;
}

bool AplikujStavRotace(TDataBlok& data, uint32_t& sirka, uint32_t& vyska, size_t velikostPixelu,
                       const TStavRotace& stav, TFondVlaken* fond) {
  if (!PodporovanaVelikost(velikostPixelu) || !Vejde(data, sirka, vyska, velikostPixelu)) return false;
  const bool zrcadlo = stav.PrevracenoHorizontalne || stav.PrevracenoVertikalne;
  // Rot(a) o F = F o Rot(-a): turn by -a first when a mirror follows.
  int uhel = ((stav.UhelRotace % 360) + 360) % 360;
  if (zrcadlo) uhel = (360 - uhel) % 360;
  bool ok = true;
  if (uhel == 90)
    ok = RotujData(data, sirka, vyska, velikostPixelu, srDoprava, fond);
  else if (uhel == 270)
    ok = RotujData(data, sirka, vyska, velikostPixelu, srDoleva, fond);
  else if (uhel == 180)
    ok = RotujData180(data, sirka, vyska, velikostPixelu);
  if (!ok) return false;
  if (stav.PrevracenoHorizontalne) return PrevratDataHorizontalne(data, sirka, vyska, velikostPixelu);
  if (stav.PrevracenoVertikalne) return PrevratDataVertikalne(data, sirka, vyska, velikostPixelu);
  return true;
}

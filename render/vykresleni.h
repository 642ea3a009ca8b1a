// The render dispatcher and the histogram pass: the two operations that drive the recompute
// pool over the main window's current image, and the helpers they draw with (histogram
// bitmaps, superpixel rows, the Bayer pattern of a turned image).
//
// Both operations run on the user-interface thread and block it until the workers are done.
// They reach the main window only through IRenderHost.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "common/definice.h"
#include "common/fond_vlaken.h"
#include "render/bayer.h"
#include "render/geometrie_pohledu.h"
#include "render/vlakna_prepocet_obrazu.h"

// Height of the two histogram bitmaps; they are 255 pixels wide.
inline constexpr int32_t VyskaHistogramu = 100;

// The shown image as the main window keeps it.
struct TObrazKVykresleni {
  const uint8_t* Data = nullptr;       // DataObrazu; null only when there is no buffer (kind 13)
  size_t VelikostDat = 0;              // bytes of the buffer
  TReprezentaceDat TypDat = rdU8;      // TypDatObrazu
  TBitovaHloubka BitovaHloubka = bh8;  // BitovaHloubkaObrazu
  uint32_t Sirka = 0;                  // SirkaObrazu (after any quarter turn)
  uint32_t Vyska = 0;                  // VyskaObrazu
  uint64_t PocetPrvku = 0;             // PocetPrvkuObrazu: pixels; 3 x pixels for kinds 16, 17
  TRozsahZobrazeni Rozsah;             // RozsahObrazu: the samples' display range (TVstupUlohy)
  TTypOtevrenehoSouboru TypSouboru = tosZadny;
  // Orientation of the buffer relative to the image as loaded: T = Rot(UhelRotace) o Mirror,
  // i.e. the loaded image was mirrored first (left-right when PrevracenoHorizontalne,
  // top-bottom when PrevracenoVertikalne) and then turned UhelRotace degrees clockwise.
  int32_t UhelRotace = 0;  // 0, 90, 180 or 270
  bool PrevracenoHorizontalne = false;
  bool PrevracenoVertikalne = false;
  uint8_t SouborNelzeNacist = 0;  // the shared status of the last failed load
  // Changes with every change of the samples other than a turn or mirror (which keep their
  // histograms); 0 when the host does not follow them.
  uint64_t VerzeDat = 0;
};

// The display controls that the render reads.
struct TOvladaniVykresleni {
  double HorniHranice = 0;              // position of the upper limit slider
  double SpodniHranice = 0;             // position of the lower limit slider
  bool Inverze = false;                 // mi_Inverze
  bool Superpixel = false;              // cbSuperpixel
  bool AplikujKorekci = false;          // the shared gamma switch Aplikuj_Korekci
  const TGammaLut* GammaLut = nullptr;  // the shared GammaLut (required when AplikujKorekci)
  // The Bayer menu: 0 mi_b_zadny, 1 mi_b_rggb, 2 mi_b_grbg, 3 mi_b_gbrg, anything else
  // mi_b_bggr; in the orientation of the image as loaded.
  uint32_t VybranyVzor = kbZadny;
};

// What the two operations write; owned by the main window.
struct TVystupyVykresleni {
  TBitmapa32 VystupniBitmapa;     // the display bitmap, sized to the image
  TBitmapa32 BitmapaSuperpixelu;  // (W div 2) x (H div 2) while the superpixel view is on, else 0 x 0
  TBitmapa32 BmpHst;              // histogram of the display levels, 255 x VyskaHistogramu
  TBitmapa32 BmpHstPuvodni;       // histogram of the data, 255 x VyskaHistogramu
  THistogramyDat HistogramyDat = NoveHistogramyDat();  // R, G, B data histograms of the last run
  // The last render counted HistogramyDat as the histogram pass does (no Bayer mapping).
  bool HistogramyDatJakoPruchod = false;
  // The image's VerzeDat when HistogramyDat were counted as the pass counts them, else 0. A
  // render of the 8- and 16-bit kinds whose image has this version counts nothing again: it
  // takes the display histograms from HistogramyDat (the same figures).
  uint64_t VerzeHistogramuDat = 0;
  // The interpolated values' counts of the last Bayer render and what they were counted for
  // (VerzeDat 0: for nothing that can be told again): a render of the same samples, pattern,
  // kind, size and turn maps without counting. Every Bayer render takes its histograms from them.
  struct TKlicBayer {
    uint64_t VerzeDat = 0;  // 0: no counts kept
    uint32_t Kod = 0;
    TReprezentaceDat TypDat = rdU8;
    uint32_t Sirka = 0, Vyska = 0;
    int32_t UhelRotace = 0;
    bool PrevracenoHorizontalne = false, PrevracenoVertikalne = false;
    bool operator==(const TKlicBayer&) const = default;
  } KlicBayer;
  TPoctyBayer PoctyBayer{};
  // The view's averaged cut-out: the factor it last averaged the display bitmap by and that
  // bitmap's size, set by the view (factor 0: none), and the cut-out it stretched from the
  // reduction: its size and its axes over the reduced picture (width 0: none). A render of an
  // image of that size makes the reduced picture as it writes the rows, and the cut-out from
  // each reduced row as it is made.
  struct TZmenseniPohledu {
    uint8_t Faktor = 0;
    int32_t Sirka = 0, Vyska = 0;
    int32_t SirkaVyrezu = 0, VyskaVyrezu = 0;
    TKrokOsy X, Y;
    bool operator==(const TZmenseniPohledu&) const = default;
  } ZmenseniPohledu;
  // The cut-out the last render made and the view's request it made it for (factor 0: none;
  // the view takes it, and then it is none).
  TBitmapa32 Vyrez;
  TZmenseniPohledu VyrezPro;
  // The display bitmap reduced by averaging by FaktorZmenseneho (the pixels of
  // PrepocitejObrazPrumerovanim), made by the last render; see ZmensenyVystup.
  TBitmapa32 Zmenseny;
  uint8_t FaktorZmenseneho = 0;  // 0: Zmenseny holds no reduction of the display bitmap
  double CasPrepoctu = 0;        // milliseconds of the last render or histogram pass
  // Counts what the renders wrote into the display bitmap (a failed render too): a view whose
  // cut-out was made from another count makes it again.
  uint64_t VerzeVystupu = 0;
};

// The main window as the render operations see it. Called on the user-interface thread only.
class IRenderHost {
 public:
  virtual ~IRenderHost() = default;
  // Read after pending messages have been processed, so they see the latest state.
  virtual TObrazKVykresleni Obraz() const = 0;
  virtual TOvladaniVykresleni Ovladani() const = 0;
  virtual TVystupyVykresleni& Vystupy() = 0;
  // The shared flag PrepocitavamObraz: while set the view paints nothing and closing, wheel
  // zoom and a second render are refused.
  virtual bool PrepocitavamObraz() const = 0;
  virtual void NastavPrepocitavamObraz(bool prepocitavam) = 0;
  // Hourglass cursor on (true) or the default cursor (false).
  virtual void NastavKurzorCekani(bool cekani) = 0;
  // Lets the toolkit process pending messages once.
  virtual void ZpracujZpravy() = 0;
  // Called when a render is done, in this order:
  virtual void cbSkalovaniChange() = 0;  // re-apply the view's size (fitted or zoomed)
  // BmpHst is redrawn: invalidate pnl_histogram and, when no limit slider is being dragged and
  // pnl_Informace is visible, pbSachovnice and pbNavigace where visible.
  virtual void HistogramNakreslen() = 0;
  virtual void NakresliNavigacniBitmapu() = 0;   // rebuild the navigation view
  virtual void AktualizujCasoveInformace() = 0;  // status-bar panel 5 from the times
  // Called instead of the four above when a render could not be completed (a worker failed,
  // memory ran out): the display bitmap is then black (or empty when it could not be sized)
  // and the view must recompute its cut-out. `duvod` says why, in English.
  virtual void VykresleniSelhalo(const std::string& duvod) { (void)duvod; }
};

// Render dispatcher: maps the whole image into Vystupy().VystupniBitmapa, sums the data
// histograms into HistogramyDat, draws BmpHst from the display levels, builds the superpixel
// bitmap when the superpixel view is on (per channel for colour kinds and demosaiced
// pictures, from the grey level otherwise), reduces the display bitmap and stretches the view's
// cut-out from the reduction as ZmenseniPohledu asks (outside the superpixel view, for every
// kind that is mapped), then calls the host's refresh operations. Returns false, touching
// nothing, after a failed load, for an empty image, while a render already runs, for an
// unknown kind, when the element count or the buffer is shorter than the image or when no
// pools exist. Returns false after calling host.VykresleniSelhalo when a worker reported an
// error or memory ran out; no exception leaves it.
// Uses the recompute pool of VytvorVlakna.
bool VykresliDataDoBitmapy(IRenderHost& host);
// The same on a given pool and its job records (ulohy.size() == fond.Pocet()).
bool VykresliDataDoBitmapy(IRenderHost& host, TFondVlaken& fond, std::span<TVlaknoPrepoctu> ulohy);

// Histogram pass: counts the data histograms of the unstretched image into HistogramyDat and
// draws them, grouped into 256 bins, into BmpHstPuvodni. False, touching nothing, after a
// failed load, for an unknown kind or when the buffer is shorter than its element count; false
// with HistogramyDat zeroed when a worker failed or memory ran out. No exception leaves it.
bool ZjistiHistogram(IRenderHost& host);
// Draws BmpHstPuvodni from HistogramyDat, as the histogram pass ends. After a render that counted
// them as the pass does (HistogramyDatJakoPruchod), this stands for the pass at no cost.
void NakresliPuvodniHistogram(TVystupyVykresleni& v, bool barevny);
// Stands for the histogram pass over an image of version `verzeDat` whose data histograms
// `data` (as the pass counts them) are already known: 65,536 bins of a mono image, which
// become the first data histogram while the other two are zeroed, or three times as many of a
// colour image, R, G, B one after the other; BmpHstPuvodni is drawn, as the pass leaves them.
// False, touching nothing, when `data` has another size.
bool PrevezmiHistogramDat(TVystupyVykresleni& v, std::vector<uint64_t>&& data, uint64_t verzeDat);
bool ZjistiHistogram(IRenderHost& host, TFondVlaken& fond, std::span<TVlaknoPrepoctu> ulohy);

// The display bitmap reduced by averaging by `faktor` when the last render made it of the
// display bitmap as it stands, else null.
const TBitmapa32* ZmensenyVystup(const TVystupyVykresleni& v, uint8_t faktor);

// Pattern code of the render: 0 when none is chosen or the file is a camera RAW file, else the
// chosen pattern carried through the image's mirror and quarter turns.
uint32_t KodBayerVykresleni(const TObrazKVykresleni& obraz, uint32_t vybranyVzor);
// Sizes the display bitmap for a render of kind `typ`. The render draws every pixel of all
// kinds but unsigned 64-bit (never mapped), so a store of the right size is kept as it is for
// them; for unsigned 64-bit the bitmap is cleared to black.
void NastavVystupniBitmapu(TBitmapa32& b, int32_t sirka, int32_t vyska, TReprezentaceDat typ);
// True when a render of this image counts its data histograms as the histogram pass does: all
// but the Bayer mapping of 8- and 16-bit integer samples.
bool RenderPocitaJakoPruchod(const TObrazKVykresleni& obraz, uint32_t vybranyVzor);
// Rows per piece of a render on `vlaken` workers under the view's reduction by `faktor` (0:
// none): all rows on one worker, else several pieces per worker, each of an even number of rows
// and of whole groups of the reduction.
uint64_t RadkuKusuVykresleni(unsigned vlaken, uint64_t radku, uint8_t faktor);

// The pattern code (1..4) seen at the top-left of a buffer `sirka` x `vyska` that was made
// from an image with pattern `vzor` by T = Rot(uhel) o Mirror (mirror first, then `uhel`
// degrees clockwise, a multiple of 90). Odd sizes are taken into account: mirroring an odd
// width keeps the column parity. 0 when `vzor` is not 1..4.
uint32_t KodBayerPoTransformaci(uint32_t vzor, uint32_t sirka, uint32_t vyska, int32_t uhel,
                                bool prevracenoHorizontalne, bool prevracenoVertikalne);

// One superpixel row from two display rows: output pixel j averages (truncating) the pixels
// 2j and 2j + 1 of the upper row at `zdroj` and of the row `vzdalenostRadku` pixels below.
// SpocitejRadekRGB averages each channel; SpocitejRadek averages the red (grey) channel and
// writes it to all three.
void SpocitejRadekRGB(uint32_t* cil, const uint32_t* zdroj, uint64_t pocet, uint64_t vzdalenostRadku);
void SpocitejRadek(uint32_t* cil, const uint32_t* zdroj, uint64_t pocet, uint64_t vzdalenostRadku);

// Draws a 256-bin histogram with log-scaled bars into `bmp` (set to 255 x VyskaHistogramu,
// black): colour data as three overlapping R, G, B bars in column q - 1, mono data from the R
// counts as white bars in column q. `maximum` scales the bars (0: factor VyskaHistogramu).
void NakresliHistogram(TBitmapa32& bmp, const THistogramyVystupu& sumy, uint64_t maximum, bool barevny);

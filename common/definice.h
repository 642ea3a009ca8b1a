// Shared types of the viewer and its process-wide state.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/pamet.h"
#include "common/soubor_io.h"

// Data-kind code of a sample buffer (0..17). Colour kinds hold interleaved R, G, B samples.
enum TReprezentaceDat : int32_t {
  rdU8 = 0,         // unsigned 8-bit
  rdRGB8 = 1,       // RGB of unsigned 8-bit
  rdS8 = 2,         // signed 8-bit: the file's bytes unchanged (physical = byte - 128)
  rdU16 = 3,        // unsigned 16-bit (FITS: sample + 32768)
  rdRGB16 = 4,      // RGB of unsigned 16-bit
  rdS16 = 5,        // signed 16-bit, stored with the top bit inverted
  rdRGBS16 = 6,     // RGB of signed 16-bit, stored with the top bit inverted
  rdU32 = 7,        // unsigned 32-bit
  rdS32 = 8,        // signed 32-bit, stored with the top bit inverted
  rdRGB32 = 9,      // RGB of unsigned 32-bit
  rdF32 = 10,       // 32-bit float
  rdRGBF32 = 11,    // RGB of 32-bit float
  rdS64 = 12,       // signed 64-bit physical values
  rdU64 = 13,       // unsigned 64-bit
  rdF64 = 14,       // 64-bit float
  rdF80 = 15,       // 80-bit extended float (long double on x86-64)
  rdRawRGB16 = 16,  // RGB of unsigned 16-bit from a RAW decode
  rdRawRGB8 = 17,   // RGB of unsigned 8-bit from a RAW preview
};
constexpr int PocetTypuDat = 18;

// Bit-depth class: chooses the slider range and the display mapping range.
enum TBitovaHloubka : int32_t { bh8 = 0, bh16 = 1, bh32 = 2 };

// Kind of the open file.
enum TTypOtevrenehoSouboru : int32_t { tosZadny = 0, tosFits = 1, tosRaw = 2, tosSer = 3 };

// The one table of facts per data kind.
struct TInfoTypu {
  uint8_t BajtuNaVzorek;  // bytes of one sample (not of one pixel)
  bool Barevny;           // three interleaved samples per pixel
  TBitovaHloubka Trida;
  bool Plovouci;  // floating-point samples
  bool Kamera = false;  // decoded from a camera file (its texts name no RGB)
};
inline constexpr std::array<TInfoTypu, PocetTypuDat> TabulkaTypu{{
    {1, false, bh8, false},   // 0
    {1, true, bh8, false},    // 1
    {1, false, bh8, false},   // 2
    {2, false, bh16, false},  // 3
    {2, true, bh16, false},   // 4
    {2, false, bh16, false},  // 5
    {2, true, bh16, false},   // 6
    {4, false, bh32, false},  // 7
    {4, false, bh32, false},  // 8
    {4, true, bh32, false},   // 9
    {4, false, bh32, true},   // 10
    {4, true, bh32, true},    // 11
    {8, false, bh32, false},  // 12
    {8, false, bh32, false},  // 13
    {8, false, bh32, true},   // 14
    {10, false, bh32, true},  // 15
    {2, true, bh16, false, true},   // 16
    {1, true, bh8, false, true},    // 17
}};
constexpr bool PlatnyTyp(int32_t k) { return k >= 0 && k < PocetTypuDat; }
constexpr const TInfoTypu& InfoTypu(TReprezentaceDat k) { return TabulkaTypu[static_cast<size_t>(k)]; }
// Bytes of one pixel of a data kind: bytes per sample, times 3 for colour kinds.
constexpr size_t VelikostPixelu(TReprezentaceDat k) {
  const TInfoTypu& i = InfoTypu(k);
  return static_cast<size_t>(i.BajtuNaVzorek) * (i.Barevny ? 3u : 1u);
}

// Full range of a bit-depth class: 255, 65535 or 4294967295.
constexpr uint32_t RozsahTridy(TBitovaHloubka b) {
  return b == bh8 ? 255u : b == bh16 ? 65535u : 4294967295u;
}

// The storage offset of a kind: a stored sample s of kinds 2, 5, 6 and 8 holds the file's value
// s - offset (128, 32768, 32768, 2^31); the other kinds store physical values (offset 0).
constexpr int64_t PosunUlozeni(TReprezentaceDat k) {
  return k == rdS8 ? 128 : k == rdS16 || k == rdRGBS16 ? 32768 : k == rdS32 ? 2147483648LL : 0;
}

// How the samples of a buffer give the file's values: v = Nula + Meritko x (s - Posun) in
// double, s a stored sample (an exact 64-bit difference for the integer kinds). Identity for
// the kinds that hold physical values and for SER frames and camera images.
struct TPrevodHodnot {
  int64_t Posun = 0;
  double Nula = 0;
  double Meritko = 1;
  bool operator==(const TPrevodHodnot&) const = default;
};

// A FITS buffer of kind k read with BZERO and BSCALE: kinds 0 to 9 hold the stored value v
// (with the top bit of 16- and 32-bit samples inverted, so s - Posun = v), kinds 12, 14 and 15
// the physical value itself. Kinds 10 and 11 (normalised floats) and 13 have no such mapping:
// their statistics are taken from the file.
constexpr TPrevodHodnot PrevodFits(TReprezentaceDat k, double bzero, double bscale) {
  switch (k) {
    case rdU8: case rdRGB8: case rdS8: return {0, bzero, bscale};
    case rdU16: case rdRGB16: case rdS16: case rdRGBS16: return {32768, bzero, bscale};
    case rdU32: case rdS32: case rdRGB32: return {2147483648LL, bzero, bscale};
    default: return {};
  }
}

// How a loader rescaled float samples (kinds 10 and 11) onto 0 .. 2^32: a stored sample s holds
// (v + Posun) x K of the file's value v, so v = s / K - Posun. Identity when Pouzit is false.
struct TNormalizace {
  bool Pouzit = false;
  float Posun = 0;
  float K = 1;
};

// The largest float below 2^32: the top of the display's scale for the floating values.
inline constexpr float HorniMezStupnice = 4294967040.0f;

// The display range of a class-2 buffer whose samples the loader keeps as read (kinds 7, 8, 9,
// 12, 14 and 15): sample s is shown as the value n = (s + Posun) x K, computed in double and
// rounded to float, at most HorniMezStupnice (NaN stays NaN), and n is mapped, counted and
// reduced as a sample of the 32-bit float kinds is. Posun and K are those the float
// normalisation (TNormalizace) takes for the file's values of the image, the storage offset
// folded into Posun. Plati false: no range, the kind's own mapping.
struct TRozsahZobrazeni {
  bool Plati = false;
  double Posun = 0;
  double K = 1;
};
// True for the kinds that are shown through a display range when they have one.
constexpr bool MaRozsahZobrazeni(TReprezentaceDat k) {
  return k == rdU32 || k == rdS32 || k == rdRGB32 || k == rdS64 || k == rdF64 || k == rdF80;
}
// n of a sample s (its value in double) under a range that applies.
inline float NaStupnici(double s, const TRozsahZobrazeni& r) {
  const float n = static_cast<float>((s + r.Posun) * r.K);
  return HorniMezStupnice < n ? HorniMezStupnice : n;
}

// Outcome of a load. The numbers are the failure codes that the window shows as texts (0 is
// none); 3 is set by the window itself when the file is gone before its load starts.
enum class TStavNacteni : uint8_t {
  Nacteno = 0,        // loaded
  NelzePouzit = 1,    // cannot open, no regular file, unusable header, data shorter than the
                      // header says, unsupported, no memory, or an error while decoding
  ChybiLibRaw = 2,    // a camera file while LibRaw is not available
  NelzePrecist = 3,   // the file no longer exists
  RozsirenaData = 4,  // the FITS primary header is unusable and has an EXTEND card
  PrilisVelky = 5,    // the image and its display bitmap need more memory than the machine gives
};
constexpr uint8_t KodChyby(TStavNacteni s) { return static_cast<uint8_t>(s); }

// What a loader hands back. On failure only Stav and the reason are set; the rest stays as the
// caller left it.
struct TNactenyObraz {
  TDataBlok Data;  // sample buffer; belongs to the caller once Stav is Nacteno
  TStavNacteni Stav = TStavNacteni::Nacteno;
  std::string Duvod;             // why the load failed, in English (empty on success)
  bool ChybaDekodovani = false;  // Duvod is an error raised while decoding: the window shows it
  uint32_t Sirka = 0;
  uint32_t Vyska = 0;
  TReprezentaceDat TypDat = rdU8;
  double BZero = 0;
  double BScale = 0;
  uint64_t PocetPrvku = 0;  // pixels for FITS (also colour); samples (3 x W x H) for kinds 16, 17
  TNormalizace Normalizace;  // the float rescaling applied to the samples (identity otherwise)
  TPrevodHodnot Prevod;      // how the samples give the file's values (PrevodFits for FITS)
  TRozsahZobrazeni Rozsah;   // the display range of a FITS buffer of kinds 7, 8, 9, 12, 14, 15
  TOtiskSouboru Otisk;       // the FITS file the samples were read from, as it was then
  // The data histograms a FITS load counted while converting (see NactiFitSoubor): 65,536
  // bins per channel, R, G, B one after the other for colour; empty when it counted none.
  std::vector<uint64_t> HistogramDat;

  bool Nacteno() const { return Stav == TStavNacteni::Nacteno; }
  // Colour and bit-depth class follow from the kind.
  bool Barevny() const { return InfoTypu(TypDat).Barevny; }
  TBitovaHloubka BitovaHloubka() const { return InfoTypu(TypDat).Trida; }
  // A failure with its reason.
  void Selhalo(TStavNacteni stav, std::string duvod) {
    Stav = stav;
    Duvod = std::move(duvod);
  }
};

// One file-list entry.
struct TSoubor {
  std::string Jmeno;   // file name without the folder (UTF-8 shown, raw bytes kept)
  double Datum = 0;    // time stamp in days (the sort key by time)
  uint32_t Index = 0;  // index of the record in StrukturaSeznamu
};

// The file's value of a stored float sample s of kinds 10 and 11: s / K - Posun, rounded to
// float, the precision the sample was read with.
inline float FyzikalniFloat(double s, const TNormalizace& n) {
  if (!n.Pouzit || n.K == 0) return static_cast<float>(s);
  return static_cast<float>(s / static_cast<double>(n.K) - static_cast<double>(n.Posun));
}

// A plain RGB32 bitmap shared between the core and the windows: one word 0xFFRRGGBB per pixel,
// rows padded to a multiple of 4 pixels.
struct TBitmapa32 {
  int32_t Sirka = 0;
  int32_t Vyska = 0;
  int32_t PixeluNaRadek = 0;  // row stride in pixels (Sirka rounded up to a multiple of 4)
  std::vector<uint32_t> Pixely;

  void Nastav(int32_t sirka, int32_t vyska) {
    Sirka = sirka > 0 ? sirka : 0;
    Vyska = vyska > 0 ? vyska : 0;
    PixeluNaRadek = (Sirka + 3) & ~3;
    Pixely.assign(static_cast<size_t>(PixeluNaRadek) * static_cast<size_t>(Vyska), 0xFF000000u);
  }
  // The size for a picture that is drawn over whole next: a store that already holds as many
  // pixels is kept as it is, old pixels and all, which spares a pass over it.
  void NastavKPrekresleni(int32_t sirka, int32_t vyska) {
    const int32_t s = sirka > 0 ? sirka : 0;
    const int32_t v = vyska > 0 ? vyska : 0;
    const int32_t r = (s + 3) & ~3;
    if (static_cast<size_t>(r) * static_cast<size_t>(v) != Pixely.size()) return Nastav(sirka, vyska);
    Sirka = s;
    Vyska = v;
    PixeluNaRadek = r;
  }
  uint32_t* Radek(int32_t y) {
    return Pixely.data() + static_cast<size_t>(y) * static_cast<size_t>(PixeluNaRadek);
  }
  const uint32_t* Radek(int32_t y) const {
    return Pixely.data() + static_cast<size_t>(y) * static_cast<size_t>(PixeluNaRadek);
  }
  int32_t BajtuNaRadek() const { return PixeluNaRadek * 4; }
};

// Per-file record. The thumbnail panel belongs to the window and is kept there by record index.
struct TStrukturaSouboru {
  int32_t Horni = 0;
  uint32_t HorniKopie = 0;
  TBitmapa32 Bitmapa;          // the thumbnail image
  std::vector<uint16_t> Data;  // reduced thumbnail samples (three per pixel for colour)
  bool Barevny = false;
  uint16_t Sirka = 0;
  uint16_t Vyska = 0;
  int64_t Velikost = 0;  // pixels (mono) or bytes (colour); <= 0 not read; -1 unreadable
  uint16_t DolniMez = 0;
  uint16_t HorniMez = 0;
  std::array<double, 3> Minimum{};
  std::array<double, 3> Maximum{};
  std::array<double, 3> Median{};
  std::array<bool, 3> MedianZnam{};  // the channel's figures are known (the R flag: cached at all)
  bool MedianBarevny = false;         // cached of a colour image, each of its channels known or not
  uint64_t VerzeNahledu = 0;  // new, and unique across records, whenever Bitmapa is drawn
  std::atomic<bool> NahledHotov{false};  // published with release after the fields above
};

// Colours are $BBGGRR, with the toolkit's system-colour codes.
using TBarva = uint32_t;
inline constexpr TBarva clBlack = 0x000000;
inline constexpr TBarva clDefault = 0x20000000;
inline constexpr TBarva clWindow = 0x80000005;
inline constexpr TBarva clWindowText = 0x80000008;
inline constexpr TBarva clHighlight = 0x8000000D;
inline constexpr TBarva clBtnFace = 0x8000000F;
inline constexpr TBarva clBackground = 0x80000001;
inline constexpr TBarva clBtnText = 0x80000012;
// A plain colour $BBGGRR or one of the toolkit's system colours (0x80000000 + index 0..30).
constexpr bool JeBarva(TBarva b) { return b <= 0xFFFFFF || (b >= 0x80000000u && b <= 0x8000001Eu); }

// The 43 known extensions, upper case, without the dot: 0..2 FITS, 3..41 camera RAW, 42 SER.
inline constexpr int PocetPripon = 43;
inline constexpr int PrvniRawPripona = 3;
inline constexpr int PosledniRawPripona = 41;
inline constexpr int SerPripona = 42;
inline constexpr std::array<const char*, PocetPripon> Pripony{
    "FIT", "FITS", "FTS", "3FR", "ARI", "ARW", "SRF", "SR2", "BAY", "CRI", "CRW", "CR2", "CR3", "CAP", "IIQ",
    "EIP", "DCS",  "DCR", "DRF", "K25", "KDC", "DNG", "ERF", "FFF", "MEF", "MDC", "MOS", "MRW", "NEF", "NRW",
    "ORF", "PEF",  "PTX", "PXN", "R3D", "RAF", "RAW", "RW2", "RWL", "RWZ", "SRW", "X3F", "SER"};

using TGammaLut = std::array<uint16_t, 65536>;
// Entry i = trunc((i / 65535) ^ gammaKorekce x 65535), computed in double; entry 0 is 0 and
// entry 65535 is 65535 for every gamma. gammaKorekce is 1 / gamma.
void VytvorGammaLut(TGammaLut& lut, float gammaKorekce);

// EXIF tag set of the last decoded camera preview (defined with the EXIF reader).
struct TExifZnacky;

// Process-wide state of the running viewer. Created in main() before the pools and destroyed
// after every thread is joined. Flags that two threads touch are atomic; everything else is
// used on the user-interface thread only. The main window keeps its own state (the shown
// image, the display options, the busy state, the file list) in ui/.
struct TSdilenyStav {
  std::atomic<bool> Koncime{false};
  double PomerDPI = 1.0;
  std::string SoucasnyAdresar;  // ends with '/'
  bool ZobrazNahledy = false;
  std::atomic<bool> VytvarimNahledy{false};
  uint16_t RozmerNahledu = 0;
  TBarva VybranaBarvaPanelu = 0;
  TBarva ZvyraznenaBarvaPanelu = 0;
  TBarva VychoziBarvaPanelu = 0;
  uint8_t JPG_Orientace = 0;
  std::atomic<bool> Aplikuj_Korekci{false};
  float Gamma_Korekce = 0;
  TGammaLut GammaLut{};  // read by workers while Aplikuj_Korekci; rebuilt only with no run active
  bool PrehravaniPrehravamSer = false;  // the SER player plays (kept by the window's player hook)
  std::shared_ptr<TExifZnacky> NactenyExif;  // none until a camera preview with tags was read
  TBarva DefinovanaBarvaOkna = clWindow;
  TBarva DefinovanaBarvaTextu = clWindowText;
  TBarva DefinovanaBarvaUpravy = 0xC8FFFF;
  TBarva DefinovanaBarvaTextuUpravy = clDefault;
  TBarva DefinovanaBarvaSmazani = 0xC8C8FF;
  TBarva DefinovanaBarvaTextuSmazani = clDefault;
  TBarva DefinovanaBarvaZvyrezneneSipky = clHighlight;
  TBarva DefinovanaBarvaVychoziSipky = clBlack;
  int32_t BarevneSchema = 0;
};

// The one instance; Sdileny() is valid between VytvorSdilenyStav() and ZrusSdilenyStav().
void VytvorSdilenyStav();
void ZrusSdilenyStav();
TSdilenyStav& Sdileny();

// The recompute jobs: one job over a contiguous range of pixels (elements) of a sample buffer,
// of one of four kinds, each a struct with only what it reads and the results it writes:
//  - TUlohaHistogramu: count the samples into the three data histograms;
//  - TUlohaRovin: copy the samples into separate channel planes;
//  - TUlohaZobrazeni: map each sample through the limits, the scale, the gamma table and the
//    inversion to an 8-bit level, write the pixels and count both the levels (display
//    histograms) and the samples (data histograms);
//  - TUlohaBayer (the mono kinds 0, 2, 3, 5 under a pattern 1..4): demosaic, then map each
//    interpolated R, G, B value.
// A job's Priprav() checks its fields once and picks the routine that runs it for its kind (a
// road of its own per variant); the fields stay as they are from then on. A job that was not
// prepared, or whose check failed, does nothing when it runs and reports an error.
//
// The recompute pool runs one record per worker (TVlaknoPrepoctu): the job it was given, the
// data histograms the job counted and the work memory kept from job to job. A record is written
// by the dispatcher before the pool starts and read after the pool returns; a worker writes only
// its own record, its output rows and its plane positions, and reads the sample buffer and the
// gamma table.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "common/definice.h"
#include "common/fond_vlaken.h"
#include "common/histogram_dat.h"
#include "render/bayer.h"

inline constexpr uint32_t UrovniVystupu = 256;

// Three data histograms R, G, B of 65,536 counts (mono data counts into R alone).
using THistogramyDat = std::array<std::vector<uint64_t>, 3>;
// Three display histograms R, G, B of 256 counts.
using THistogramyVystupu = std::array<std::array<uint64_t, UrovniVystupu>, 3>;
// Interpolated R, G, B values of a demosaiced image, per channel and 8-bit value.
using TPoctyBayer = std::array<std::array<uint64_t, 256>, 3>;
THistogramyDat NoveHistogramyDat();  // three zeroed arrays of 65,536

// The pieces of one job shared by the workers of the pool: [0, Celkem) elements in pieces of
// Kus elements (whole rows for a mapping job), taken in order by whichever worker is free, so
// that a worker the machine holds up leaves its share to the others. The counts of all
// workers together are those of one range. Set up by the dispatcher before the pool starts.
struct TKusyPrepoctu {
  uint64_t Celkem = 0;
  uint64_t Kus = 0;
  std::atomic<uint64_t> Dalsi{0};  // the next piece to take
};

// What every job reads: the samples, their kind and the elements it covers.
struct TVstupUlohy {
  std::span<const uint8_t> Data;  // the sample buffer (never read for kind 13)
  TReprezentaceDat TypDat = rdU8;
  uint64_t PrvniPrvek = 0;  // first element of the job's own range
  uint64_t KonecPrvku = 0;  // one past its last element
  // When set, the job's ranges are the pieces taken from here instead of its own range.
  // SpustPrepocet forgets it when it returns.
  TKusyPrepoctu* Kusy = nullptr;
  // The samples' display range. A kind that has one (MaRozsahZobrazeni) with a range that
  // applies is counted and mapped as the 32-bit floats n of its channels (MapovanyTyp), in
  // every job but the plane copy; else by its own rule.
  TRozsahZobrazeni Rozsah = {};
};

// The kind whose bins, ramp and level table a job of kind `typ` with the range `rozsah` uses:
// the 32-bit float kind of its channels when the range applies, else `typ` itself.
TReprezentaceDat MapovanyTyp(TReprezentaceDat typ, const TRozsahZobrazeni& rozsah);

// The display mapping of a sample: the limits L = DolniMez and U = HorniMez (kind 14 compares
// with U div 255 and L div 255), the stretch scale s, the inversion and the gamma table.
struct TMapovani {
  uint64_t HorniMez = 0;
  uint64_t DolniMez = 0;
  float Meritko = 1.0f;
  bool Inverze = false;
  const TGammaLut* Gamma = nullptr;  // applied when set
};

// The pixels a mapping job writes: element e of an image `sirka` wide goes to pixel
// Pixely[e div sirka x PixeluNaRadek + e mod sirka].
struct TVystupPixelu {
  uint32_t* Pixely = nullptr;
  uint64_t PixeluNaRadek = 0;
  // The output reduced by averaging by Faktor > 1 as it is written (the pixels of
  // PrepocitejObrazPrumerovanim). Each range is then given in groups of Faktor rows, each
  // averaged by its worker as soon as its rows are written; the rows below the last whole
  // group of a range are not reduced, so pieces are whole groups.
  struct TZmenseni {
    uint8_t Faktor = 0;
    uint32_t* Cil = nullptr;        // reduced row 0
    uint64_t PixeluNaRadek = 0;     // the reduced rows' stride in pixels
    uint32_t Sirka = 0, Vyska = 0;  // output width div Faktor, output height div Faktor
    // A picture stretched from the reduction as each reduced row is made: cut-out row y takes
    // reduced row r for PrvniRadek[r] <= y < PrvniRadek[r + 1], and its column x the reduced
    // pixel Sloupce[x] (null Cil: none).
    struct TVyrez {
      uint32_t* Cil = nullptr;
      uint64_t PixeluNaRadek = 0;
      uint32_t Sirka = 0;
      const int32_t* Sloupce = nullptr;
      const int32_t* PrvniRadek = nullptr;
    };
    TVyrez Vyrez{};
  };
  TZmenseni Zmenseni{};
};

struct TVlaknoPrepoctu;

// Counts the samples of the range into the record's data histograms.
struct TUlohaHistogramu {
  TVstupUlohy Vstup;

  // False for an unknown kind or a range beyond the samples.
  bool Priprav();
  using TBeh = void (*)(const TUlohaHistogramu&, TVlaknoPrepoctu&);
  TBeh Beh = nullptr;  // set by Priprav
};

// Copies the samples of the range to the same positions of separate planes.
struct TUlohaRovin {
  TVstupUlohy Vstup;
  std::array<void*, 3> Roviny{};  // R, G, B (mono: R only)

  // False for an unknown kind, a range beyond the samples or a plane missing.
  bool Priprav();
  using TBeh = void (*)(const TUlohaRovin&, TVlaknoPrepoctu&);
  TBeh Beh = nullptr;
};

// Maps the range into the pixels and counts the levels and, unless BezPocitani, the samples
// into the record's data histograms. Kind 13 is never mapped: nothing is written or counted.
struct TUlohaZobrazeni {
  TVstupUlohy Vstup;
  uint32_t Sirka = 0;  // pixels per output row (the image's width)
  TMapovani Mapovani;
  TVystupPixelu Vystup;
  // The data histograms are known to the dispatcher: the 8- and 16-bit kinds map without
  // counting (the dispatcher takes the display histograms from the data histograms,
  // HistogramyVystupuZDat), the floating kinds count the levels alone. The other kinds count
  // regardless.
  bool BezPocitani = false;

  THistogramyVystupu HistogramVystupu{};  // result: the levels written, per channel

  // False for an unknown kind, a range beyond the samples, or no output (or reduction) that
  // rows of Sirka pixels fit.
  bool Priprav();
  using TBeh = void (*)(TUlohaZobrazeni&, TVlaknoPrepoctu&);
  TBeh Beh = nullptr;
};

// Demosaics the rows of the range (which start on rows) with the pattern Kod and maps each
// interpolated value; all three values count into the first data histogram of the record, at
// the bin of their 8-bit value, unless BezPocitani (the counts are known to the dispatcher).
struct TUlohaBayer {
  TVstupUlohy Vstup;
  uint32_t Sirka = 0, Vyska = 0;  // the image's size
  uint32_t Kod = kbZadny;         // TKodBayer 1..4
  TMapovani Mapovani;
  TVystupPixelu Vystup;
  bool BezPocitani = false;

  THistogramyVystupu HistogramVystupu{};  // results: the levels written, per channel,
  TPoctyBayer PoctyBayer{};               // and the interpolated values counted

  // False for a kind that is not demosaiced, a pattern other than 1..4, an empty image, samples
  // fewer than the image's, a range that does not start on a row, or no output (or reduction)
  // that its rows fit.
  bool Priprav();
  using TBeh = void (*)(TUlohaBayer&, TVlaknoPrepoctu&);
  TBeh Beh = nullptr;
};

using TUlohaPrepoctu =
    std::variant<std::monostate, TUlohaHistogramu, TUlohaRovin, TUlohaZobrazeni, TUlohaBayer>;

// One worker's record of the recompute pool.
struct TVlaknoPrepoctu {
  TVlaknoPrepoctu();

  TUlohaPrepoctu Uloha;  // the job to run; it keeps its results

  // Results: the data histograms of the last job (a histogram, display or Bayer job; zero for
  // the others). Every one is zero outside the bins [DatOd, DatDo).
  THistogramyDat HistogramDat;
  uint32_t DatOd = 0;
  uint32_t DatDo = 0;
  // The job was none, not prepared or refused by its check: nothing was done.
  bool Chyba = false;

  // Runs the job (the body of one worker's turn).
  void Proved();

  // What a level table was made for: the kind, the limits, the scale's bits and the inversion
  // (and the gamma table, kept beside it).
  struct TKlicUrovni {
    TReprezentaceDat Typ = rdU8;
    uint64_t U = 0, L = 0;
    uint32_t Meritko = 0;
    bool Inverze = false;
    bool operator==(const TKlicUrovni&) const = default;
  };

  // Work memory kept from job to job (level tables, counts, demosaiced rows, reduction sums).
  struct TPracovni {
    std::vector<uint8_t> Urovne;  // level of each sample value
    bool UrovnePlatne = false;    // Urovne holds the table of KlicUrovni and GammaUrovni
    TKlicUrovni KlicUrovni;
    std::vector<uint16_t> GammaUrovni;  // the gamma table applied, or empty
    // Display jobs of the table kinds: the level table to map through, set by SpustPrepocet
    // to one table for all the records with the same mapping and only read here; without it (a
    // job run on its own) the worker makes its own.
    const uint8_t* SdileneUrovne = nullptr;
    std::vector<uint32_t> Pocty;           // counts per channel and sample value
    std::vector<uint32_t> SouctyZmenseni;  // the averaging's column sums of one block row
    TDebayerRadku Debayer;
    int DatoveKanaly = 3;  // data histograms the last job may have counted into (1 or 3)
  } Pracovni;
};

// True for the kinds whose display job maps through a table of levels by sample value (8- and
// 16-bit samples), whose display histograms follow from the data histograms.
bool MapujeTabulkou(TReprezentaceDat typ);
// True for the kinds whose display job counts no samples with BezPocitani: those and the
// floating kinds.
bool MapujeBezPocitaniDat(TReprezentaceDat typ);
// The display histograms of a finished display job of such a kind (the first record of the
// pool, which holds the table SpustPrepocet shared), summed from the data histograms `data`
// of the whole image as the histogram pass counts them. False when the record holds no display
// job or no level table for its kind.
bool HistogramyVystupuZDat(const TVlaknoPrepoctu& u, const THistogramyDat& data, THistogramyVystupu& sumy);

// The display histograms of a Bayer job from the per-channel counts `pocty` of the whole image,
// as that job would have counted them. False when the job was not prepared.
bool HistogramyVystupuBayer(const TUlohaBayer& u, const TPoctyBayer& pocty, THistogramyVystupu& sumy);

// The job records of the recompute pool, one per worker (created by VytvorVlakna).
std::span<TVlaknoPrepoctu> UlohyPrepoctu();
void VytvorUlohyPrepoctu(unsigned pocet);
void UvolniUlohyPrepoctu();

// Runs ulohy[i].Proved() on worker i of the pool and returns when every worker is done.
// ulohy.size() must equal fond.Pocet(). The level tables of the display jobs are made here
// first, once per mapping (and kept while the mapping stays), and shared by the records. The
// records forget their jobs' pieces on return.
void SpustPrepocet(TFondVlaken& fond, std::span<TVlaknoPrepoctu> ulohy);

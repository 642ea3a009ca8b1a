// The recompute worker: one job over a contiguous range of pixels (elements) of a sample
// buffer, in one of four modes:
//  - histogram only (JenHistogram): count the samples into the three data histograms;
//  - plane copy (RozdelitKanaly): copy the samples into separate channel planes;
//  - display mapping: map each sample through the limits, the scale, the gamma table and the
//    inversion to an 8-bit level, write the pixels into the display bitmap and count both the
//    levels (display histograms) and the samples (data histograms);
//  - Bayer mapping (KodBayer 1..4 on the mono kinds 0, 2, 3, 5): demosaic, then map each
//    interpolated R, G, B value.
//
// A job record is written by the dispatcher before the pool starts and its results are read
// after the pool returns; a worker writes only its own record, its output rows and its plane
// positions, and reads the sample buffer and the gamma table.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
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
// Kus elements (whole rows for a display job), taken in order by whichever worker is free, so
// that a worker the machine holds up leaves its share to the others. The counts of all
// workers together are those of one range. Set up by the dispatcher before the pool starts.
struct TKusyPrepoctu {
  uint64_t Celkem = 0;
  uint64_t Kus = 0;
  uint32_t* Vystup = nullptr;   // the output pixel of element 0 (display jobs)
  uint64_t PixeluNaRadek = 0;   // the output rows' stride in pixels
  std::atomic<uint64_t> Dalsi{0};  // the next piece to take
  // Display jobs: the output reduced by averaging by Faktor > 1 as it is written (the pixels
  // of PrepocitejObrazPrumerovanim). Pieces are then whole groups of Faktor rows, each
  // averaged by its worker as soon as its rows are written; the rows below the last whole
  // group are not reduced.
  struct TZmenseni {
    uint8_t Faktor = 0;
    uint32_t* Cil = nullptr;      // reduced row 0
    uint64_t PixeluNaRadek = 0;   // the reduced rows' stride in pixels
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
    } Vyrez;
  } Zmenseni;
};

struct TVlaknoPrepoctu {
  TVlaknoPrepoctu();

  // Job fields.
  uint32_t SirkaObrazu = 0;
  uint32_t VyskaObrazu = 0;
  const uint8_t* Data = nullptr;  // the sample buffer (never read for kind 13)
  TReprezentaceDat TypDat = rdU8;
  uint64_t PrvniPrvek = 0;  // first element of the range
  uint64_t KonecPrvku = 0;  // one past the last element
  // When set, the job's ranges are the pieces taken from here (the fields above and Vystup
  // are then set for each piece) instead of the range above.
  TKusyPrepoctu* Kusy = nullptr;
  uint64_t HorniMez = 0;    // U; a kind-14 display job stores U div 255 back
  uint64_t DolniMez = 0;    // L; a kind-14 display job stores L div 255 back
  uint32_t KodBayer = 0;    // TKodBayer
  uint64_t SirkaBitmapy = 0;
  uint8_t DoplnekRadku = 0;        // padding pixels after each output row
  uint64_t PocitadloSloupcu = 0;   // pixels written in the current output row
  float Meritko = 1.0f;            // the stretch scale s
  bool Inverze = false;
  uint32_t* Vystup = nullptr;      // next output pixel (first pixel of the range's first row)
  bool JenHistogram = false;
  bool RozdelitKanaly = false;
  // Display mapping of the 8- and 16-bit kinds only: map without counting; the data
  // histograms are known to the dispatcher, which takes the display ones from them.
  bool BezPocitani = false;
  bool AplikujKorekci = false;            // apply GammaLut (the shared switch, fixed for the job)
  const TGammaLut* GammaLut = nullptr;    // required when AplikujKorekci
  // Display jobs of the table kinds: the level of each sample value, set by SpustPrepocet to
  // one table for all the records with the same mapping and only read here; without it (a job
  // run on its own) the worker makes its own.
  const uint8_t* SdileneUrovne = nullptr;
  std::array<void*, 3> Roviny{};          // plane copy targets R, G, B (mono: R only)

  // Results.
  THistogramyVystupu HistogramVystupu{};
  // A counting Bayer job: its pixels' interpolated R, G, B values, per channel and 8-bit value.
  TPoctyBayer PoctyBayer{};
  THistogramyDat HistogramDat;
  // Every data histogram is zero outside the bins [DatOd, DatDo).
  uint32_t DatOd = 0;
  uint32_t DatDo = 0;
  // The job's kind or pattern was not valid, or a Bayer range did not start on a row or had
  // no bitmap width: nothing was done.
  bool Chyba = false;

  // Runs the job described by the fields (the body of one worker's turn).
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

  // Work memory kept from job to job (level tables, counts, demosaiced rows).
  struct TPracovni {
    std::vector<uint8_t> Urovne;    // level of each sample value
    bool UrovnePlatne = false;      // Urovne holds the table of KlicUrovni and GammaUrovni
    TKlicUrovni KlicUrovni;
    std::vector<uint16_t> GammaUrovni;  // the gamma table applied, or empty
    std::vector<uint32_t> Pocty;    // counts per channel and sample value
    std::vector<uint32_t> SouctyZmenseni;  // the averaging's column sums of one block row
    TDebayerRadku Debayer;
    int DatoveKanaly = 3;  // data histograms the last job may have counted into (1 or 3)
  } Pracovni;
};

// True for the kinds whose display job maps through a table of levels by sample value (8- and
// 16-bit samples), the kinds a job with BezPocitani serves.
bool MapujeTabulkou(TReprezentaceDat typ);
// The display histograms of a finished display job of such a kind (the first record of the
// pool, which holds the table SpustPrepocet shared), summed from the data histograms `data`
// of the whole image as the histogram pass counts them. False when the record holds no level
// table for the kind.
bool HistogramyVystupuZDat(const TVlaknoPrepoctu& u, const THistogramyDat& data, THistogramyVystupu& sumy);

// The display histograms of a finished Bayer display job (any worker's record: only the mapping
// fields are read) from the per-channel counts `pocty` of the whole image, as that job would
// have counted them. False when the record describes no Bayer job of a demosaicing kind.
bool HistogramyVystupuBayer(const TVlaknoPrepoctu& u, const TPoctyBayer& pocty, THistogramyVystupu& sumy);

// The job records of the recompute pool, one per worker (created by VytvorVlakna).
std::span<TVlaknoPrepoctu> UlohyPrepoctu();
void VytvorUlohyPrepoctu(unsigned pocet);
void UvolniUlohyPrepoctu();

// Runs ulohy[i].Proved() on worker i of the pool and returns when every worker is done.
// ulohy.size() must equal fond.Pocet(). The level tables of the display jobs are made here
// first, once per mapping (and kept while the mapping stays), and shared by the records.
void SpustPrepocet(TFondVlaken& fond, std::span<TVlaknoPrepoctu> ulohy);

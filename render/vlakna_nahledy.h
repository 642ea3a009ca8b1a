// Thumbnail runs: one controlling thread and PocetVlakenNahledu thumbnail workers, created by
// VytvorVlakna and released by UvolniVlakna (render/definice_vlaken).
//
// The user-interface thread starts a run with SpustVytvareniNahledu and stays inside that call,
// letting the window process its messages, until the run has ended or was stopped;
// ZastavVytvareniNahledu stops a run and returns only when no worker holds a job any more.
// Files are handed out in list order, one at a time per worker: the first ones to the workers in
// index order (with fewer files than workers the high-numbered ones stay idle), then each worker
// takes the next file as it finishes one. A worker reads the file through the readers when its
// record holds no reduced samples yet, then draws the thumbnail from them
// (render/zmenseni_nahledu), in work memory of its own that it reuses from file to file; the
// block of whole SER frames and camera files it gives back when its run has no file left for it.
//
// A run takes a snapshot when it starts: each file's record and full path, the stretch and the
// gamma table. Its threads touch nothing else: they write only the snapshot's records (reduced
// samples, size, limits, bitmap, and NahledHotov last, published with release) and never a
// window. Records must stay alive until the run has been stopped: whoever releases or moves them
// (a folder read, moving files aside, shut-down) calls ZastavVytvareniNahledu first. A handler
// run from inside the wait may stop the run or start a new one (which stops this one first); the
// waiting call then returns without touching the records again.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/definice.h"

// What a run takes from the main window when it starts.
struct TVstupBehuNahledu {
  double SpodniHranice = 0;  // positions of the lower and upper limit sliders
  double HorniHranice = 65535;
  TBitovaHloubka BitovaHloubka = bh16;  // bit-depth class of the shown image
  bool Individualne = false;            // each thumbnail by its own automatic stretch
  double ProcentoMin = 0;               // the automatic stretch's two shares
  double ProcentoMax = 0;
};

// The run's limits on the 16-bit scale of thumbnail samples from the slider positions S and H
// by the class of the shown image: class 2 trunc(S) >> 16 and 4294967295 / (H - S), class 1
// trunc(S) and 65535 / (H - trunc(S)), class 0 trunc(S) x 255 and 65535 / (H x 255 - trunc(S)
// x 255); the quotient in double, stored as a float; a denominator below 1 counts as 1.
struct TMezeBehuNahledu {
  uint64_t DolniMez = 0;
  float Meritko = 1;
};
TMezeBehuNahledu MezeBehuNahledu(double spodni, double horni, TBitovaHloubka trida);

// What the main window offers to a run; called on the user-interface thread only, from inside
// SpustVytvareniNahledu.
class IHostitelNahledu {
 public:
  virtual ~IHostitelNahledu() = default;
  virtual TVstupBehuNahledu VstupBehu() = 0;
  // The listed files: their number, and for a list position its record and full path (the
  // window's file-list model).
  virtual size_t PocetSouboru() = 0;
  virtual TStrukturaSouboru* Zaznam(size_t pozice) = 0;
  virtual std::string CestaSouboru(size_t pozice) = 0;
  // The gamma table in force, or none. By default Sdileny()'s GammaLut while Aplikuj_Korekci.
  virtual const TGammaLut* Gamma();
  // The flags a run keeps in step: by default Sdileny()'s Koncime (read) and VytvarimNahledy
  // (set while the run is active). Both must outlive the run.
  virtual std::atomic<bool>& Koncime();
  virtual std::atomic<bool>& VytvarimNahledy();
  // Progress of a run over all files: the bar gets the file count as maximum, position 0, and
  // its panel is brought to the front; then it moves to the count of ready thumbnails, at most
  // every 200 ms.
  virtual void ZacniPrubeh(int32_t maximum) = 0;
  virtual void PosunPrubeh(int32_t hotovo) = 0;
  // The thumbnail of a list position has become ready (once per run and position); then the
  // grid as a whole.
  virtual void PrekresliNahled(size_t pozice) = 0;
  virtual void ObnovMrizku() = 0;
  // Lets the toolkit process pending messages. May stop the run or start another.
  virtual void ZpracujZpravy() = 0;
  // How long the wait sleeps between two passes (it wakes at once when the run ends): by
  // default 200 ms for a run over all files and 50 ms for one file.
  virtual std::chrono::milliseconds KrokCekani(bool vsechnySoubory);
};

// Makes the thumbnails of list position Index, or of every listed file for -1 (any other
// position makes none), and returns when the run has ended or was stopped. A run that is
// active is stopped first. Clears NahledHotov of the run's records before the workers start.
// Between the steps of its wait it reports the thumbnails that have become ready and lets the
// window process its messages; the progress moves at most every 200 ms.
// User-interface thread only; does nothing while the threads do not exist.
void SpustVytvareniNahledu(int32_t Index, IHostitelNahledu& hostitel);

// Stops the active run: files not yet handed out get no thumbnail in it; the workers finish
// the files they hold. Returns when no worker holds a job; at once when no run is active.
// Every SpustVytvareniNahledu still waiting (a run that has just ended included) touches its
// records no more. User-interface thread only.
void ZastavVytvareniNahledu();

// True while a run has been started and has not ended.
bool BehNahleduAktivni();

// The module's threads: `pocet` workers (at least 1) and the controlling thread. Called by
// VytvorVlakna and UvolniVlakna; releasing stops a run first and joins every thread.
void VytvorVlaknaNahledu(unsigned pocet);
void UvolniVlaknaNahledu();

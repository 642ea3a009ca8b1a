// The rules of the two players: the slideshow over the file list and the SER player over the
// frames of the open video. No clock, no timer and no toolkit here: the caller passes the
// monotonic time of each call and arms its own timer for the time a step asks for, so the rules
// run (and are tested) without sleeping. User-interface thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// Slideshow timer interval in ms: the delay in seconds (clamped to 0..10) x 1000; 0 s gives 100.
int32_t IntervalPrehravani(int32_t prodlevaS);

// SER frame period in ms for a rate in frames per second (clamped to 1..100): 1000 / fps rounded
// to the nearest whole number, ties to even (80 fps gives 12 ms, 3 fps 333 ms).
int32_t PeriodaSnimku(int32_t fps);

// --- Slideshow ---

// What a timer step or a start asks for: load line `Radek` (which becomes the current line), or
// stop the slideshow. `Radek` is -1 when nothing is to be loaded.
struct TKrokPrezentace {
  bool Zastavit = false;
  int Radek = -1;
};

// Tells whether line r of the file list is a SER file.
using TJeSer = std::function<bool(int radek)>;

// The timer step from the current line c of n lines. Forward: the first later line that is no
// SER file, or the last line when every later line is one; backward likewise towards line 0. At
// the end in the direction of travel: with repeat the line at the other end, whatever its kind;
// else stop. A current line outside the list counts as being at the end.
TKrokPrezentace KrokPrezentace(int c, int n, bool vpred, bool opakuj, const TJeSer& jeSer);

// The line to load when the slideshow starts on line c: line 0 when starting forward on the last
// line, the last line when starting backward on line 0 (or from outside the list); else -1.
int StartPrezentace(int c, int n, bool vpred);

// Back to the start: line 0 forward, the last line backward; -1 for an empty list.
int ZacatekPrezentace(int n, bool vpred);

// --- SER player ---

enum class TStavPrehravace : uint8_t { Zastaveno, Vpred, Vzad };

// One small state machine: stopped, playing forward or playing backward. Frames are counted from
// 1. Frame i of a run is due at its anchor + i x period, so timer latency never accumulates; a
// step found a whole period or more late re-anchors the run at that step instead of rushing the
// missed frames, and a step whose reading and rendering took longer than the period is followed
// by the next one at once. Only the first `citelnych` frames, those lying wholly in the file, are
// played: a file whose header claims more frames than it holds stops at its last readable frame.
// Whether a frame read succeeds is the caller's business: the counter moves on either way.
class TPrehravacSer {
 public:
  using TCas = std::chrono::steady_clock::time_point;
  using TPerioda = std::chrono::milliseconds;

  struct TKrok {
    enum class Druh : uint8_t {
      Nic,       // stopped: nothing to do
      Cekat,     // the next frame is not due yet: arm the timer for Termin
      Zobrazit,  // show frame Snimek now, then arm the timer for Termin
      Konec,     // the end in the direction of travel: the player has stopped
    };
    Druh Co = Druh::Nic;
    uint64_t Snimek = 0;
    TCas Termin{};
  };

  // Starts from frame `aktualni` of `pocet`. Forward from the last readable frame (or beyond it)
  // starts again at frame 1; backward from frame 1, or from beyond the readable frames, starts
  // at the last readable frame. Returns the frame to show at once when it differs from
  // `aktualni`, else 0. With fewer than two readable frames the player does not start.
  uint64_t Spust(bool vpred, uint64_t aktualni, uint64_t pocet, uint64_t citelnych, TPerioda perioda,
                 TCas ted);
  void Zastav() { stav_ = TStavPrehravace::Zastaveno; }

  // The timer's step at time `ted`.
  TKrok Krok(TCas ted);

  // A new period takes effect at once: the next frame is due one new period after the last step.
  void NastavPeriodu(TPerioda perioda);
  // The frame shown was moved by other means (the frame slider's keys): playing goes on from it.
  void NastavAktualni(uint64_t snimek) { aktualni_ = snimek; }

  TStavPrehravace Stav() const { return stav_; }
  bool Hraje() const { return stav_ != TStavPrehravace::Zastaveno; }
  uint64_t Aktualni() const { return aktualni_; }
  TPerioda Perioda() const { return perioda_; }
  // When the next frame is due (meaningful while playing).
  TCas Termin() const { return kotva_ + krok_ * perioda_; }
  // Whole milliseconds from `ted` until the next frame is due, rounded up; 0 when due.
  int32_t ZbyvaMs(TCas ted) const;

 private:
  TStavPrehravace stav_ = TStavPrehravace::Zastaveno;
  uint64_t aktualni_ = 1;
  uint64_t citelnych_ = 0;
  TPerioda perioda_{0};
  TCas kotva_{};         // the run's time origin
  int64_t krok_ = 0;     // frames stepped since the anchor
  TCas posledniKrok_{};  // time of the last step (or of the start)
};

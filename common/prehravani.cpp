/*
 * The player rules as pure functions of their arguments and, for TPrehravacSer, of a few fields.
 * Spust sets the readable count, the current frame and the time anchor. Krok compares the caller's
 * time with Termin and advances at most one frame per call. NastavPeriodu and ZbyvaMs re-anchor or
 * read that same grid.
 */
#include "common/prehravani.h"

#include <algorithm>

int32_t IntervalPrehravani(int32_t prodlevaS) {
  const int32_t s = std::clamp<int32_t>(prodlevaS, 0, 10);
  // A delay of -3 s gives 100 ms, 4 s gives 4000 ms, and 25 s gives 10000 ms.
  return s == 0 ? 100 : s * 1000;
}

int32_t PeriodaSnimku(int32_t fps) {
  const int32_t f = std::clamp<int32_t>(fps, 1, 100);
  const int32_t podil = 1000 / f, zbytek = 1000 % f;
  // 80 fps gives 12 remainder 40, a tie with 12 even, so 12; 48 fps gives 20 remainder 40, also a
  // tie but 20 is even, so 20; 7 fps gives 142 remainder 6, over half, so 143.
  if (2 * zbytek > f || (2 * zbytek == f && podil % 2 == 1)) return podil + 1;
  return podil;
}

TKrokPrezentace KrokPrezentace(int c, int n, bool vpred, bool opakuj, const TJeSer& jeSer) {
  TKrokPrezentace k;
  if (n <= 0) {
    k.Zastavit = true;
    return k;
  }
  const bool uvnitr = c >= 0 && c < n;
  if (uvnitr && vpred && c < n - 1) {
    k.Radek = n - 1;
    for (int r = c + 1; r < n; ++r)
      if (!jeSer(r)) {
        k.Radek = r;
        break;
      }
    return k;
  }
  if (uvnitr && !vpred && c > 0) {
    k.Radek = 0;
    for (int r = c - 1; r >= 0; --r)
      if (!jeSer(r)) {
        k.Radek = r;
        break;
      }
    return k;
  }
  // Reached at the end or from a line outside the list; the line at the other end is taken without
  // asking jeSer.
  if (opakuj)
    k.Radek = vpred ? 0 : n - 1;
  else
    k.Zastavit = true;
  return k;
}

int StartPrezentace(int c, int n, bool vpred) {
  if (n <= 0) return -1;
  if (vpred && (c == n - 1 || c < 0 || c >= n)) return 0;
  if (!vpred && (c <= 0 || c >= n)) return n - 1;
  return -1;
}

int ZacatekPrezentace(int n, bool vpred) {
  if (n <= 0) return -1;
  return vpred ? 0 : n - 1;
}

uint64_t TPrehravacSer::Spust(bool vpred, uint64_t aktualni, uint64_t pocet, uint64_t citelnych,
                              TPerioda perioda, TCas ted) {
  stav_ = TStavPrehravace::Zastaveno;
  citelnych_ = std::min(pocet, citelnych);
  aktualni_ = aktualni;
  perioda_ = std::max(perioda, TPerioda{0});
  if (citelnych_ < 2) return 0;
  uint64_t zacatek = aktualni;
  if (vpred && aktualni >= citelnych_) zacatek = 1;
  if (!vpred && (aktualni <= 1 || aktualni > citelnych_)) zacatek = citelnych_;
  aktualni_ = zacatek;
  stav_ = vpred ? TStavPrehravace::Vpred : TStavPrehravace::Vzad;
  kotva_ = posledniKrok_ = ted;
  krok_ = 1;
  return zacatek != aktualni ? zacatek : 0;
}

TPrehravacSer::TKrok TPrehravacSer::Krok(TCas ted) {
  TKrok k;
  if (!Hraje()) return k;
  const TCas termin = Termin();
  if (ted < termin) {
    k.Co = TKrok::Druh::Cekat;
    k.Termin = termin;
    return k;
  }
  const bool vpred = stav_ == TStavPrehravace::Vpred;
  if (vpred ? aktualni_ >= citelnych_ : aktualni_ <= 1) {
    stav_ = TStavPrehravace::Zastaveno;
    k.Co = TKrok::Druh::Konec;
    return k;
  }
  aktualni_ = vpred ? aktualni_ + 1 : aktualni_ - 1;
  // With a 40 ms period and a due time of 1000, a step at 1050 restarts the grid there and the
  // next frame is due at 1090. A step at 1030 keeps the grid, so the next is due at 1040. A zero
  // period re-anchors every step.
  if (ted - termin >= perioda_) {
    // Too late to keep the run's time grid: start a new one here.
    kotva_ = ted;
    krok_ = 0;
  }
  ++krok_;
  posledniKrok_ = ted;
  k.Co = TKrok::Druh::Zobrazit;
  k.Snimek = aktualni_;
  k.Termin = Termin();
  return k;
}

void TPrehravacSer::NastavPeriodu(TPerioda perioda) {
  perioda_ = std::max(perioda, TPerioda{0});
  kotva_ = posledniKrok_;
  krok_ = 1;
}

int32_t TPrehravacSer::ZbyvaMs(TCas ted) const {
  const auto zbyva = Termin() - ted;
  if (zbyva <= TCas::duration::zero()) return 0;
  // Rounded up, so the timer is never armed before the frame is due: 12.3 ms left gives 13.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(zbyva).count();
  return static_cast<int32_t>(std::min<int64_t>(ms, INT32_MAX));
}

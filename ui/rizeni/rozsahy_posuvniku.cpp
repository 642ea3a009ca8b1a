/*
 * Computes the limit sliders' states, step sizes and percentage-field corrections as plain
 * functions of their arguments. The conversion, the limit and the start-up routines finish in
 * Orizni, so the lower maximum is derived from the upper one and each position lies within its
 * slider. PoNastaveniPosuvniku instead replays the panel's setting order on two ValueSliderModel
 * objects, so the result follows that model's own rules.
 */
#include "ui/rizeni/rozsahy_posuvniku.h"

#include <QtCore/qnamespace.h>

#include <QString>
#include <algorithm>
#include <cmath>

#include "ui/rizeni/ValueSliderModel.h"

namespace {
// The largest 32-bit unsigned value, the ceiling of any upper maximum.
constexpr double Nejvic = 4294967295.0;

// NaN gives the lower bound `od`; any other value is clamped into od..po.
double Drz(double x, double od, double po) { return std::isnan(x) ? od : std::clamp(x, od, po); }

// Positions and maximum held to the sliders' ranges for an upper maximum `horniMax`.
TStavLimitu Orizni(TStavLimitu s, double horniMax) {
  s.HorniMaximum = Drz(horniMax, 1, Nejvic);
  // HorniMaximum is at least 1 here, so SpodniMaximum is at least 0 and neither clamp below gets a
  // reversed range. Example: horniMax 0 gives maxima 1 and 0, upper position 1, lower position 0.
  s.SpodniMaximum = s.HorniMaximum - 1;
  s.HorniPozice = Drz(s.HorniPozice, 1, s.HorniMaximum);
  s.SpodniPozice = Drz(s.SpodniPozice, 0, s.SpodniMaximum);
  return s;
}

// Factors of the conversion between classes: multiply (to a larger class) or divide and
// truncate (to a smaller one).
struct TPrevod {
  double pozice;
  double maximum;
  bool nasobit;
};
TPrevod Prevod(TBitovaHloubka z, TBitovaHloubka na) {
  if (z == bh8 && na == bh16) return {255, 255, true};
  if (z == bh8 && na == bh32) return {16777215, 16777215, true};
  if (z == bh16 && na == bh32) return {65535, 65535, true};
  if (z == bh16 && na == bh8) return {255, 255, false};
  if (z == bh32 && na == bh16) return {65535, 65535, false};
  return {16777215, 255, false};  // 32-bit to 8-bit
}

// Dividing truncates. For example, 16-bit to 8-bit: 51000 / 255 gives 200, and 1000 / 255 gives 3.
double Preved(double x, double f, bool nasobit) { return nasobit ? x * f : std::trunc(x / f); }
}  // namespace

TStavLimitu ZmenTrackbaryNaRozsah(const TStavLimitu& stav, TBitovaHloubka cil, TReprezentaceDat typ,
                                  TPolitikaLimitu politika, bool vlastniLimit) {
  const double M = RozsahTridy(cil);
  // Ignores both `stav` and `typ`; the fields are in declaration order, giving upper maximum M,
  // upper position M, lower maximum M - 1 and lower position 0.
  if (politika == TPolitikaLimitu::Nepamatovat) return TStavLimitu{M, M, M - 1, 0};
  const TBitovaHloubka z = TridaTypu(typ);
  // Returned as it is, without Orizni.
  if (z == cil) return stav;
  const TPrevod f = Prevod(z, cil);
  TStavLimitu s = stav;
  s.HorniPozice = Preved(stav.HorniPozice, f.pozice, f.nasobit);
  s.SpodniPozice = Preved(stav.SpodniPozice, f.pozice, f.nasobit);
  // Without a typed limit the maximum jumps to the full range M. Example, 16-bit to 8-bit with a
  // typed maximum 65535: 65535 / 255 = 257, then capped at M.
  const double maximum = vlastniLimit ? std::min(Preved(stav.HorniMaximum, f.maximum, f.nasobit), M) : M;
  return Orizni(s, maximum);
}

TStavLimitu LimitMaximum(const TStavLimitu& stav, TBitovaHloubka trida) {
  return Orizni(stav, RozsahTridy(trida));
}

TStavLimitu LimitZadany(const TStavLimitu& stav, int64_t limit) {
  // Zero or a negative limit becomes 1 through Orizni.
  return Orizni(stav, static_cast<double>(limit));
}

TStavLimitu StartovniLimity(bool vlastniLimit, int64_t limit1max, int64_t limit1pozice,
                            int64_t limit2pozice) {
  TStavLimitu s;
  s.HorniPozice = static_cast<double>(limit1pozice);
  s.SpodniPozice = static_cast<double>(limit2pozice);
  // The default maxima of `s` are replaced in Orizni. Example: no typed limit and limit1pozice
  // 70000 give an upper maximum and position of 65535.
  return Orizni(s, vlastniLimit ? static_cast<double>(limit1max) : 65535.0);
}

std::string PopisekLimitu(double horniMaximum) {
  // 65535.7 gives "65535"; NaN gives "0".
  return std::to_string(static_cast<uint64_t>(Drz(std::trunc(horniMaximum), 0, Nejvic)));
}

std::optional<double> OpravaHorni(double horniPozice, double spodniPozice) {
  // Equal positions count as out of order: upper 10 and lower 10 move the upper slider to 11.
  if (horniPozice > spodniPozice) return std::nullopt;
  return spodniPozice + 1;
}

std::optional<double> OpravaSpodni(double horniPozice, double spodniPozice) {
  // Upper 10 and lower 12 move the lower slider to 9.
  if (spodniPozice < horniPozice) return std::nullopt;
  return horniPozice - 1;
}

TReakceNaLimit ReakceNaLimit(bool seznamNeprazdny, bool zobrazNahledy, bool tazeniPosuvniku,
                             double priblizeniProcenta, bool interpolaceAutomaticky) {
  TReakceNaLimit r;
  if (!seznamNeprazdny) return r;
  // The thumbnails are rebuilt or the image is rendered, never both.
  r.ObnovitNahledy = zobrazNahledy;
  r.Vykreslit = !zobrazNahledy;
  r.OznacitVyrez = true;
  r.SpustitCasovac = !tazeniPosuvniku && priblizeniProcenta < 100 && interpolaceAutomaticky;
  return r;
}

double KrokZVyberu(int tag, TBitovaHloubka trida) {
  double krok = 1;
  // Tag 30 gives Kroky[3] = 50; tags such as 35, -10 or 100 keep 1.
  if (tag % 10 == 0 && tag >= 0 && tag <= 90) krok = Kroky[static_cast<size_t>(tag / 10)];
  if (trida != bh32 && krok > 1000) krok = 1000;
  return krok;
}

std::array<bool, 10> ViditelneKroky(TBitovaHloubka trida) {
  // Shows 1 to 50 for 8-bit, 1 to 1000 for 16-bit, and all ten items otherwise.
  const size_t viditelnych = trida == bh8 ? 4 : trida == bh16 ? 7 : 10;
  std::array<bool, 10> v{};
  for (size_t i = 0; i < v.size(); ++i) v[i] = i < viditelnych;
  return v;
}

double OmezKrokNaTridu(double krok, TBitovaHloubka trida) {
  // Each cap is the largest step that ViditelneKroky shows for that class.
  if (trida == bh8) return std::min(krok, 50.0);
  if (trida == bh16) return std::min(krok, 1000.0);
  return krok;
}

int SmerKlavesyLimitu(int klic) {
  if (klic == Qt::Key_PageUp || klic == Qt::Key_Right) return 1;
  if (klic == Qt::Key_PageDown || klic == Qt::Key_Left) return -1;
  return 0;
}

namespace {
double NaDesetiny(double x) { return std::round(x * 10.0) / 10.0; }
}  // namespace

double ZkontrolujMinimum(double proMinimum, double proMaximum) {
  if (proMaximum > proMinimum) return proMinimum;
  // Example: both fields at 50 give 49.9; the clamp keeps 0 as the floor.
  return Drz(NaDesetiny(proMaximum - 0.1), 0.0, 99.9);
}

double ZkontrolujMaximum(double proMinimum, double proMaximum) {
  if (proMinimum < proMaximum) return proMaximum;
  // Example: both fields at 99.9 give 100.0; 99.95 would round to 100.1 and be clamped to 100.
  return Drz(NaDesetiny(proMinimum + 0.1), 0.1, 100.0);
}

TStavLimitu PoNastaveniPosuvniku(const TStavLimitu& pred, const TStavLimitu& stav) {
  // The models start at `pred`; the lower slider's maximum goes before the upper one's, then the
  // lower position before the upper. This is the exact order the panel uses, so any adjustment the
  // model makes in between is reproduced.
  ValueSliderModel horni, spodni;
  horni.NastavMinimum(1);
  horni.NastavMaximum(pred.HorniMaximum);
  horni.NastavPozici(pred.HorniPozice);
  spodni.NastavMinimum(0);
  spodni.NastavMaximum(pred.SpodniMaximum);
  spodni.NastavPozici(pred.SpodniPozice);
  spodni.NastavMaximum(stav.SpodniMaximum);
  horni.NastavMaximum(stav.HorniMaximum);
  spodni.NastavPozici(stav.SpodniPozice);
  horni.NastavPozici(stav.HorniPozice);
  return {horni.Maximum(), horni.Pozice(), spodni.Maximum(), spodni.Pozice()};
}

// The slider-range helpers: ranges of the two limit sliders per bit-depth class, the carrying
// of kept limits from one image to the next, the typed maximum, the order rule of the two
// limits, the step sizes and the two percentage fields of the automatic stretch.
//
// Plain logic over TStavLimitu, the numbers of the two sliders: the upper slider `HorniHranice`
// (minimum 1) and the lower one `SpodniHranice` (minimum 0, maximum always the upper maximum
// - 1). Positions and maxima are whole numbers held as doubles. User-interface thread (no
// shared state).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/definice.h"
#include "common/nastaveni.h"

// The limit policy (rbNepamatovat, rbPamatovat, rbAutomaticky) is TPolitikaLimitu of the
// settings.

struct TStavLimitu {
  double HorniMaximum = 65535;
  double HorniPozice = 65535;
  double SpodniMaximum = 65534;
  double SpodniPozice = 0;
  bool operator==(const TStavLimitu&) const = default;
};

// The class whose range the sliders take for a data kind (8-bit: 0, 1, 2, 17; 16-bit: 3 to 6
// and 16; 32-bit: 7 to 15).
inline TBitovaHloubka TridaTypu(TReprezentaceDat typ) { return InfoTypu(typ).Trida; }

// Carries the sliders into the range M of class `cil` for a new image. `typ` is the kind of
// the image whose range they hold now (the image shown before; 5 before the first one).
//  - reset policy: maxima M and M - 1, positions M and 0 (a typed maximum is not applied);
//  - `typ` of the class `cil`: unchanged;
//  - otherwise positions and upper maximum are converted between the classes (x or / 255,
//    65535, 16777215; 32-bit to 8-bit: positions / 16777215, maximum / 255; truncated), the
//    upper maximum is the converted one held to 1..M when `vlastniLimit`, else M; the lower
//    maximum is one less; each position is held to its slider's range.
TStavLimitu ZmenTrackbaryNaRozsah(const TStavLimitu& stav, TBitovaHloubka cil, TReprezentaceDat typ,
                                  TPolitikaLimitu politika, bool vlastniLimit);
inline TStavLimitu ZmenTrackbaryNa8BitRozsah(const TStavLimitu& s, TReprezentaceDat typ, TPolitikaLimitu p,
                                             bool v) {
  return ZmenTrackbaryNaRozsah(s, bh8, typ, p, v);
}
inline TStavLimitu ZmenTrackbaryNa16BitRozsah(const TStavLimitu& s, TReprezentaceDat typ, TPolitikaLimitu p,
                                              bool v) {
  return ZmenTrackbaryNaRozsah(s, bh16, typ, p, v);
}
inline TStavLimitu ZmenTrackbaryNa32BitRozsah(const TStavLimitu& s, TReprezentaceDat typ, TPolitikaLimitu p,
                                              bool v) {
  return ZmenTrackbaryNaRozsah(s, bh32, typ, p, v);
}

// "Maximum": the full range of the shown image's class (VlastniLimit becomes false).
TStavLimitu LimitMaximum(const TStavLimitu& stav, TBitovaHloubka trida);
// "Zadat limit" with a non-zero L from the limit dialog: maxima L and L - 1 (VlastniLimit
// becomes true). L is held to 1..4294967295.
TStavLimitu LimitZadany(const TStavLimitu& stav, int64_t limit);

// The start-up range from the settings: upper maximum limit1max held to 1..4294967295 when
// vlastnilimit, else 65535; positions from limit1pozice and limit2pozice held to the sliders.
TStavLimitu StartovniLimity(bool vlastniLimit, int64_t limit1max, int64_t limit1pozice, int64_t limit2pozice);

// The caption of tl_Limity: the upper maximum as a whole number.
std::string PopisekLimitu(double horniMaximum);

// The order rule of the two change handlers: the position the moved slider must take so that
// the upper limit stays above the lower one, or none when the order holds.
std::optional<double> OpravaHorni(double horniPozice, double spodniPozice);   // lower + 1
std::optional<double> OpravaSpodni(double horniPozice, double spodniPozice);  // upper - 1

// What a limit change does once the order holds (the label is always updated first).
struct TReakceNaLimit {
  bool ObnovitNahledy = false;  // VytvorNahledy(selected entry of the list)
  bool Vykreslit = false;       // VykresliDataDoBitmapy, then invalidate the view
  bool OznacitVyrez = false;    // PrepocitatVyrez := true, Interpolovano := false
  bool SpustitCasovac = false;  // CasovacInterpolace started again
};
TReakceNaLimit ReakceNaLimit(bool seznamNeprazdny, bool zobrazNahledy, bool tazeniPosuvniku,
                             double priblizeniProcenta, bool interpolaceAutomaticky);

// Step sizes. Items of the step menu by index 0..9 (Tag / 10): 1, 5, 10, 50, 100, 500, 1000,
// 10000, 100000, 1000000.
inline constexpr std::array<double, 10> Kroky{1, 5, 10, 50, 100, 500, 1000, 10000, 100000, 1000000};
// The step of a clicked item by its Tag (any unknown Tag gives 1), held to 1000 unless the
// shown image is of class 2 (ZmenVelikostKroku).
double KrokZVyberu(int tag, TBitovaHloubka trida);
// After a load: which items are shown for the class, and the step held to 50 (class 0) or
// 1000 (class 1).
std::array<bool, 10> ViditelneKroky(TBitovaHloubka trida);
double OmezKrokNaTridu(double krok, TBitovaHloubka trida);

// A key on a focused limit slider: +1 (Page Up, Right), -1 (Page Down, Left) or 0 (any other;
// the key is dropped either way). `klic` is a Qt::Key value.
int SmerKlavesyLimitu(int klic);

// Leaving the percentage fields: proMinimum is set one tenth below proMaximum when it is not
// below it; proMaximum one tenth above proMinimum when it is not above it. Results have one
// decimal and stay in the fields' ranges (0..99.9 and 0.1..100).
double ZkontrolujMinimum(double proMinimum, double proMaximum);
double ZkontrolujMaximum(double proMinimum, double proMaximum);

// What two sliders that hold `pred` (their minima 1 and 0) hold after being set to `stav`, each
// its maximum first and then its position, as the limits panel sets them (NastavPosuvniky).
TStavLimitu PoNastaveniPosuvniku(const TStavLimitu& pred, const TStavLimitu& stav);

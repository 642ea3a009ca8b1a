#include "ui/rozsahy_posuvniku.h"

#include <algorithm>
#include <cmath>

namespace {

// Converts a whole number from one class to another: up by multiplying, down by dividing with
// truncation. From 32-bit to 8-bit positions are divided by 16777215 and the maximum by 255.
double Preved(double v, TBitovaHloubka z, TBitovaHloubka na, bool maximum) {
  if (z == na) return v;
  if (z == bh8 && na == bh16) return v * 255.0;
  if (z == bh8 && na == bh32) return v * 16777215.0;
  if (z == bh16 && na == bh32) return v * 65535.0;
  if (z == bh16 && na == bh8) return std::trunc(v / 255.0);
  if (z == bh32 && na == bh16) return std::trunc(v / 65535.0);
  return std::trunc(v / (maximum ? 255.0 : 16777215.0));  // 32 -> 8
}

}  // namespace

void ZmenTrackbaryNaRozsah(TPosuvnikyLimitu p, TBitovaHloubka trida, TReprezentaceDat typ) {
  const double M = RozsahTridy(trida);
  if (p.Nepamatovat) {
    p.Spodni.NastavMaximum(M - 1);
    p.Horni.NastavMaximum(M);
    p.Spodni.NastavPozici(0);
    p.Horni.NastavPozici(M);
  } else {
    const TBitovaHloubka z = PlatnyTyp(typ) ? InfoTypu(typ).Trida : trida;
    if (z != trida) {
      const double horni = Preved(p.Horni.Pozice(), z, trida, false);
      const double spodni = Preved(p.Spodni.Pozice(), z, trida, false);
      const double maximum = p.VlastniLimit ? std::min(Preved(p.Horni.Maximum(), z, trida, true), M) : M;
      p.Horni.NastavMaximum(maximum);
      p.Spodni.NastavMaximum(maximum - 1);
      p.Horni.NastavPozici(std::max(1.0, std::min(horni, maximum)));
      p.Spodni.NastavPozici(std::min(spodni, maximum - 1));
    }
  }
  p.Limity.setText(QString::number(p.Horni.Maximum(), 'f', 0));
}

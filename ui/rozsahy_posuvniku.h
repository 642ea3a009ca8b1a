// Carrying the limit sliders' ranges over to the class of a new image. `typ` is the kind of the
// image whose range the sliders hold now (5 before the first image). Under the reset policy
// the sliders take the full range of the new class with the limits at its ends; otherwise the
// positions and the maximum are converted from the class of `typ`, and the maximum is the
// class's full range unless a typed maximum is in force. The caller keeps the sliders' change
// handlers idle during the call.
#pragma once

#include <QAbstractButton>

#include "common/definice.h"
#include "ui/ValueSlider.h"

struct TPosuvnikyLimitu {
  ValueSlider& Horni;       // HorniHranice: scale 1 .. maximum
  ValueSlider& Spodni;      // SpodniHranice: scale 0 .. upper maximum - 1
  QAbstractButton& Limity;  // tl_Limity: shows the upper maximum
  bool Nepamatovat;         // the reset policy is chosen
  bool VlastniLimit;        // a typed maximum is in force
};

void ZmenTrackbaryNaRozsah(TPosuvnikyLimitu p, TBitovaHloubka trida, TReprezentaceDat typ);
inline void ZmenTrackbaryNa8BitRozsah(TPosuvnikyLimitu p, TReprezentaceDat typ) {
  ZmenTrackbaryNaRozsah(p, bh8, typ);
}
inline void ZmenTrackbaryNa16BitRozsah(TPosuvnikyLimitu p, TReprezentaceDat typ) {
  ZmenTrackbaryNaRozsah(p, bh16, typ);
}
inline void ZmenTrackbaryNa32BitRozsah(TPosuvnikyLimitu p, TReprezentaceDat typ) {
  ZmenTrackbaryNaRozsah(p, bh32, typ);
}

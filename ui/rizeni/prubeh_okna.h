// What the viewer asks of the window's progress strip (ui/panely/prubeh_nacitani shows it): a
// load's progress, the statistics' steps and a thumbnail run's count. User-interface thread only.
#pragma once

#include <cstdint>

#include "common/rozhrani.h"
#include "render/vypocet_medianu.h"

class IPrubehOkna : public IProgress, public IMedianProgress {
 public:
  // A load begins: the bar at 0, the strip shown at the first report. It ends: strip hidden.
  virtual void Zacni() = 0;
  virtual void Skonci() = 0;
  // The statistics ended: the strip hidden, its maximum the load's 100 again.
  virtual void SkonciMedian() = 0;
  // A thumbnail run: the bar's range and position, a step, the strip shown or hidden.
  virtual void NastavRozsah(int32_t maximum, int32_t pozice) = 0;
  virtual void Posun(int32_t pozice) = 0;
  virtual void ZobrazPas(bool zobrazit) = 0;
};

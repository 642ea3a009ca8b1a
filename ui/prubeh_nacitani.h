// The progress strip above the status bar, as the viewer drives it: a load's progress (the strip
// shows with the first position a reader reports, or when it asks for the bar, so a load too
// short to report any, a reader reports at most every 200 ms, neither shows nor hides it), the
// statistics' one step per channel, and a thumbnail run's count. User-interface thread only.
#pragma once

#include <cstdint>

#include "common/rozhrani.h"
#include "render/vypocet_medianu.h"

class QWidget;
class TUkazatelPrubehu;

// What the viewer asks of the strip.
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

class TPrubehNacitani final : public IPrubehOkna {
 public:
  void Pripoj(TUkazatelPrubehu* pruh, QWidget* pas) {
    pruh_ = pruh;
    pas_ = pas;
  }
  void Zacni() override;
  void Skonci() override;
  void SkonciMedian() override;
  void NastavRozsah(int32_t maximum, int32_t pozice) override;
  void Posun(int32_t pozice) override;
  void ZobrazPas(bool zobrazit) override;

  // IProgress.
  void FAktualizujPozici(int32_t pozice) override;
  void NastavViditelny(bool viditelny) override;
  void ZpracujZpravy() override;
  // IMedianProgress.
  void MedianPripravPrubeh(int32_t pocetKanalu) override;
  void MedianAktualizujPrubeh() override;

 private:
  void Ukaz();
  TUkazatelPrubehu* pruh_ = nullptr;
  QWidget* pas_ = nullptr;
  bool ceka_ = false;  // a load runs and its strip is not shown yet
};

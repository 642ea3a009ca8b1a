// The progress strip above the status bar, as the viewer drives it: a load's progress (the strip
// shows with the first position a reader reports, when it asks for the bar, or at a reading step
// once the load has lasted ZobrazitPo, so a load too short for any of these neither shows nor
// hides it; a read that reports no positions moves the bar by its share done), the statistics'
// one step per channel, and a thumbnail run's count.
//
// A load's reading steps and reports let pending messages run, at most every OdstupZprav, so the
// window repaints and the user's requests reach the busy state while the file is read.
// User-interface thread only.
#pragma once

#include <chrono>
#include <cstdint>

#include "ui/rizeni/prubeh_okna.h"

class QWidget;
class TUkazatelPrubehu;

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
  void KrokCteni(uint64_t hotovo, uint64_t celkem) override;
  // IMedianProgress.
  void MedianPripravPrubeh(int32_t pocetKanalu) override;
  void MedianAktualizujPrubeh() override;

  static constexpr std::chrono::milliseconds ZobrazitPo{200};
  static constexpr std::chrono::milliseconds OdstupZprav{5};

 private:
  using THodiny = std::chrono::steady_clock;
  void Ukaz();
  TUkazatelPrubehu* pruh_ = nullptr;
  QWidget* pas_ = nullptr;
  bool ceka_ = false;  // a load runs and its strip is not shown yet
  THodiny::time_point zacatek_{};  // of the load
  THodiny::time_point zpravy_{};   // messages last let run
};

// The progress of a load in the main window: the bar in the strip above the status bar. The
// strip shows with the first position a reader reports, or when it asks for the bar, so a load
// too short to report any (a reader reports at most every 200 ms) neither shows nor hides it,
// and nothing beneath it is painted again for it. User-interface thread only.
#pragma once

#include <QWidget>

#include "common/UkazatelPrubehu.h"
#include "common/rozhrani.h"

class TPrubehNacitani final : public IProgress {
 public:
  void Pripoj(TUkazatelPrubehu* pruh, QWidget* pas) {
    pruh_ = pruh;
    pas_ = pas;
  }
  // A load begins: the bar at 0, the strip shown at the first report. It ends: strip hidden.
  void Zacni();
  void Skonci();

  void FAktualizujPozici(int32_t pozice) override;
  void NastavViditelny(bool viditelny) override;
  void ZpracujZpravy() override;

 private:
  void Ukaz();
  TUkazatelPrubehu* pruh_ = nullptr;
  QWidget* pas_ = nullptr;
  bool ceka_ = false;  // a load runs and its strip is not shown yet
};

// The SER player: the bar under the view (`pnl_ser_prehravani`: first, previous, play / pause,
// next and last frame, direction, the frame slider, the counter "i/N" and the frame-rate
// button) and the frame-rate bar (`pnl_ser_fps`: slider 1..100, the chosen rate, OK) below it.
// Playing is a precise single-shot QTimer stepping TPrehravacSer: frame i is due at the start
// + i x period of the monotonic clock, the window stays responsive between frames, and there is
// no nested event loop and no busy wait. User-interface thread only.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <cstdint>

#include "common/prehravani.h"
#include "ui/panely/ValueSlider.h"
#include "ui/rizeni/okno_prehravani.h"

class TPanelSerPrehravani : public QWidget {
  Q_OBJECT
 public:
  using THodiny = std::function<TPrehravacSer::TCas()>;

  explicit TPanelSerPrehravani(ISerPrehravac& okno, QWidget* rodic = nullptr);

  // A SER file of `pocet` frames is shown at frame 1; its first `citelnych` frames lie wholly in
  // the file. Sets the slider's range and position without showing a frame, writes the counter
  // and hides the frame-rate bar.
  void NovySoubor(uint64_t pocet, uint64_t citelnych);
  // The SER file goes (another load, a folder read, a failure, shut-down): playing stops.
  void ZavriSoubor();

  // Handlers (the buttons', the sliders' and the keyboard map's).
  void tl_ser_prehravaniClick();  // play / pause
  void TrackBar1Change();         // shows the frame at the frame slider's position
  void TrackBar1MouseDown(Qt::MouseButton tlacitko);
  void tb_ser_ukazatelKeyDown(int* klic);
  void tl_ser_zacatekClick();
  void tl_ser_zpetClick();
  void tl_ser_vpredClick();
  void tl_ser_dopreduClick();
  void tl_ser_smerClick();
  void tl_ser_fpsClick();
  void tb_ser_fpsChange();
  void tb_ser_fpsKeyDown(int* klic);
  void tl_fps_okClick();

  bool Prehrava() const { return prehravac_.Hraje(); }
  bool SmerVpred() const { return smerVpred_; }
  uint64_t AktualniSnimek() const { return aktualni_; }  // AktualniSnimekSer, 1-based
  uint64_t PocetSnimku() const { return pocet_; }        // PocetSnimkuSer; 0 with no SER file
  int32_t PeriodaMs() const { return perioda_; }         // the SER frame period, 0 at start
  // The timer's step; public so that tests with an injected clock can drive it.
  void KrokCasovace();
  // Tests replace the monotonic clock.
  void NastavHodiny(THodiny hodiny) { hodiny_ = std::move(hodiny); }

  QWidget* pnl_ser_lista;  // the bar's row of controls
  QToolButton* tl_ser_zacatek;
  QToolButton* tl_ser_zpet;
  QToolButton* tl_ser_prehravani;
  QToolButton* tl_ser_vpred;
  QToolButton* tl_ser_dopredu;
  QToolButton* tl_ser_smer;
  ValueSlider* tb_ser_ukazatel;
  QLabel* lbl_ser_cislo_snimku;
  QPushButton* tl_ser_fps;
  QWidget* pnl_ser_fps;
  ValueSlider* tb_ser_fps;
  QLabel* Label8;
  QPushButton* tl_fps_ok;

 private:
  void Zastav();
  // While the window is busy: what is put off (the frame at the slider's position, the timer's
  // step) runs once it is idle.
  void Odloz(bool zobrazeni, bool krok);
  void Dokonci();
  // Sets the frame slider and shows the frame at its position, also when it did not move.
  void Skoc(double pozice);
  void NaplanujKrok();
  // Gives the frame counter one fixed size that holds every "i/N" of the file, so that a new
  // frame number asks for no layout pass of the window.
  void ZmerPocitadlo();

  ISerPrehravac& okno_;
  TPrehravacSer prehravac_;
  QTimer casovac_;
  THodiny hodiny_;
  uint64_t pocet_ = 0;
  uint64_t citelnych_ = 0;
  uint64_t aktualni_ = 1;
  int32_t perioda_ = 0;
  bool smerVpred_ = true;
  bool cekaZobrazeni_ = false;
  bool cekaKrok_ = false;
};

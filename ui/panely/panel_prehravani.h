// The slideshow: its controls (`pnl_ovl_prehravani`: the delay, back to the start, start /
// stop, repeat, direction) and the timer `CasovacPrehravani` that steps through the file list,
// one file per interval, passing over SER files. The interval counts from the end of each load.
// User-interface thread only.
#pragma once

#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <string>

#include "ui/rizeni/okno_prehravani.h"

class TPanelPrehravani : public QWidget {
  Q_OBJECT
 public:
  explicit TPanelPrehravani(IPrezentace& okno, QWidget* rodic = nullptr);

  // Handlers (the buttons', the timer's and the keyboard map's).
  void tl_pre_spust_zastavClick();
  void CasovacPrehravaniTimer();
  void tl_pre_zpetClick();
  void tl_pre_opakujClick();
  void tl_pre_smerClick();
  // Stops a running slideshow (as its button does); nothing when it is stopped.
  void Zastav();
  // The window's loads hold the timer (true) and let it run again afterwards (false), so the
  // delay counts from the end of each load.
  void DrzCasovac(bool drzet);

  bool Prehrava() const { return prehravam_; }   // PrehravaniPrehravam
  bool SmerVpred() const { return smerVpred_; }  // SmerPrehravani
  bool Opakuj() const { return opakuj_; }        // PrehravaniOpakuj

  QLabel* Label7;
  QSpinBox* seProdlevaPrehravani;
  QToolButton* tl_pre_zpet;
  QToolButton* tl_pre_spust_zastav;
  QToolButton* tl_pre_opakuj;
  QToolButton* tl_pre_smer;
  QTimer* CasovacPrehravani;

 private:
  void Jdi(int cil, int puvodni);

  IPrezentace& okno_;
  bool prehravam_ = false;
  bool smerVpred_ = true;
  bool opakuj_ = false;
  bool cekaKrok_ = false;
};

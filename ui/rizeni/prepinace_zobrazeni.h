// What each display switch does when it changes: gamma correction and its value, inversion,
// the superpixel view, fitting into the window, the Bayer pattern and the redraw method.
// KrokyPrepinace gives the ordered steps of the switch's handler for the window's state; the
// main window carries them out in order. Plain logic; user-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include "common/definice.h"

enum class TPrepinac {
  GammaKorekce,       // cbGammaKorekceChange
  GammaHodnota,       // fseGammaChange
  Inverze,            // cbInverzeChange
  InverzeMenu,        // mi_InverzeClick
  Superpixel,         // cbSuperpixelChange
  SuperpixelMenu,     // mi_SuperpixelCFAClick
  Bayer,              // ZmenTypBayerFiltru
  MetodaPrekresleni,  // ZmenaMetodyPrekresleni
};

enum class TKrokPrepinace {
  ZastavNahledy,          // ZastavVytvareniNahledu (a thumbnail run is in progress)
  NastavKorekci,          // Aplikuj_Korekci := the gamma check box
  PrestavLut,             // Gamma_Korekce := GammaKorekceZHodnoty(fseGamma), VytvorGammaLut
  PrepniPolozku,          // flip the clicked menu item's check
  ZaskrtniPolozku,        // the clicked radio item checks itself
  SladDvojce,             // set the twin (menu item or check box) to match, its signals on:
                          // a check box set this way runs its own change handler
  ZastavCasovac,          // CasovacInterpolace stopped if it runs
  OznacVyrez,             // PrepocitatVyrez := true, Interpolovano := false
  Vykresli,               // VykresliDataDoBitmapy
  VytvorNahledy,          // VytvorNahledy(-1)
  VelikostPohledu,        // pbVystup sized to the shown bitmap x zoom
  PrepocitejLupu,         // SpocitejObdelnikLupy around StredLupy
  ZneplatniVystup,        // pbVystup invalidated
  ZneplatniPanelNahledu,  // PanelNahledu invalidated
  ZnovuSpustCasovac,      // CasovacInterpolace started
};

struct TStavZobrazeni {
  bool ObrazZobrazen = false;           // VystupniBitmapa has a width and a height other than 0
  bool ZobrazNahledy = false;           // the thumbnail grid is shown
  bool VytvarimNahledy = false;         // a thumbnail run is in progress
  bool GammaZapnuta = false;            // cbGammaKorekce checked (after the change)
  bool Skalovani = false;               // cbSkalovani checked
  bool InterpolaceAutomaticky = false;  // mi_IntAuto checked
  bool Lupa = false;                    // the side pane shows the loupe (RezimZobrazeni 2)
};

std::vector<TKrokPrepinace> KrokyPrepinace(TPrepinac prepinac, const TStavZobrazeni& stav);

// 1 / gamma as the 32-bit float the table is built from.
inline float GammaKorekceZHodnoty(double gamma) { return static_cast<float>(1.0 / gamma); }
// Gamma_Korekce and GammaLut of the shared state for a gamma value. The caller has stopped a
// running thumbnail run first.
void PrestavGammaLut(TSdilenyStav& stav, double gamma);

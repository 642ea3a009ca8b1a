// What the players and the exports need of the main window's busy state, and what each player
// needs besides (the viewer implements them). User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/rizeni/stav_prace.h"

class IZaneprazdneni {
 public:
  virtual ~IZaneprazdneni() = default;
  // True while a load, render or other operation runs: a step or an export must wait (nothing
  // may touch the shown image or the file list then).
  virtual bool Zaneprazdneno() const = 0;
  // Runs `akce` once the window is idle again. A later request of the same kind replaces an
  // earlier one that has not run yet.
  virtual void PoZaneprazdneni(TPozadavek druh, std::function<void()> akce) = 0;
};

class IOknoPrehravani : public IZaneprazdneni {
 public:
  // Gives the focus to the view.
  virtual void ZamerPohled() = 0;
};

// What the slideshow (ui/panely/panel_prehravani) needs of the main window: its file list and
// its controls.
class IPrezentace : public IOknoPrehravani {
 public:
  virtual int PocetRadku() const = 0;
  virtual int AktualniRadek() const = 0;  // -1 when no line is current
  virtual std::string JmenoRadku(int radek) const = 0;
  // Deselects line `puvodni` (when it is one), selects line `cil`, makes it current and loads
  // its file as the list's click does.
  virtual void PrejdiNaRadek(int cil, int puvodni) = 0;
  // The slideshow started (true) or stopped: the window disables or enables the controls that
  // must not act meanwhile (the left panel, gamma, median, open, the file list); on stopping it
  // also hides the progress strip.
  virtual void PrezentaceBezi(bool bezi) = 0;
};

// What the SER player (ui/panely/panel_ser_prehravani) needs of the main window.
class ISerPrehravac : public IOknoPrehravani {
 public:
  enum class TCteni : uint8_t {
    Precteno,    // the frame was read and rendered
    Neprecteno,  // the read failed: the buffer keeps the previous frame, rendered again
    Zmizel,      // the file is gone: the window showed its load failure and closed the file
  };
  // Reads frame `index` (from 0) of the open SER file into the shown buffer and renders it.
  virtual TCteni ZobrazSnimekSer(uint64_t index) = 0;
  // Playing started (true) or stopped: the window disables or enables the controls that must
  // not act meanwhile (median, open, thumbnails, reload, sort order, the file list).
  virtual void PrehravaniSerBezi(bool bezi) = 0;
};

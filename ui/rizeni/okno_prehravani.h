// What the players and the exports need of the main window's busy state, and what both players
// need besides. User-interface thread only.
#pragma once

#include <functional>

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

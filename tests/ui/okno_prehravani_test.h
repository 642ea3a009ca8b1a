// The busy state of a main window as the players and the exports see it, for their tests: a
// request put off while busy runs when Konec() ends the busy operation (the latest one of its
// requester wins).
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "ui/rizeni/stav_prace.h"

template <class IOkno>
class TZaneprazdneniTest : public IOkno {
 public:
  bool zaneprazdneno = false;
  std::map<TPozadavek, std::function<void()>> odlozeno;

  bool Zaneprazdneno() const override { return zaneprazdneno; }
  void PoZaneprazdneni(TPozadavek druh, std::function<void()> akce) override {
    odlozeno[druh] = std::move(akce);
  }
  void Konec() {
    zaneprazdneno = false;
    for (auto& [druh, akce] : std::exchange(odlozeno, {})) akce();
  }
};

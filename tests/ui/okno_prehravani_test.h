// The busy state of a main window as the players and the exports see it, for their tests: a
// request put off while busy runs when Konec() ends the busy operation (the latest one of its
// requester wins).
#pragma once

#include <functional>
#include <map>
#include <utility>

template <class IOkno>
class TZaneprazdneniTest : public IOkno {
 public:
  bool zaneprazdneno = false;
  std::map<const void*, std::function<void()>> odlozeno;

  bool Zaneprazdneno() const override { return zaneprazdneno; }
  void PoZaneprazdneni(const void* zadatel, std::function<void()> akce) override {
    odlozeno[zadatel] = std::move(akce);
  }
  void Konec() {
    zaneprazdneno = false;
    for (auto& [zadatel, akce] : std::exchange(odlozeno, {})) akce();
  }
};

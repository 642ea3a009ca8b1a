#include "ui/rizeni/stav_prace.h"

#include <algorithm>

void TStavPrace::TDrzeni::Uvolni() {
  if (TStavPrace* s = std::exchange(stav_, nullptr)) s->Skonci(prace_);
}

TStavPrace::TDrzeni TStavPrace::Zacni(TPrace prace) {
  ++bezi_[static_cast<size_t>(prace)];
  return TDrzeni(this, prace);
}

bool TStavPrace::Zaneprazdneno() const {
  return std::any_of(bezi_.begin(), bezi_.end(), [](uint32_t n) { return n > 0; });
}

bool TStavPrace::ObrazSePouziva() const {
  for (TPrace p : {TPrace::Nacitani, TPrace::Vykreslovani, TPrace::Otaceni, TPrace::Roztazeni, TPrace::Median})
    if (Bezi(p)) return true;
  return false;
}

void TStavPrace::Skonci(TPrace prace) {
  uint32_t& n = bezi_[static_cast<size_t>(prace)];
  if (n > 0) --n;
  if (Zaneprazdneno() || cekajici_.empty() || naplanovano_ || spoustim_) return;
  naplanovano_ = true;
  if (NaplanujSpusteni)
    NaplanujSpusteni();
  else
    SpustOdlozene();
}

void TStavPrace::Odloz(TPozadavek druh, std::function<void()> akce) {
  Zrus(druh);
  cekajici_.emplace_back(druh, std::move(akce));
}

bool TStavPrace::Ceka(TPozadavek druh) const {
  return std::any_of(cekajici_.begin(), cekajici_.end(), [druh](const auto& c) { return c.first == druh; });
}

void TStavPrace::Zrus(TPozadavek druh) {
  std::erase_if(cekajici_, [druh](const auto& c) { return c.first == druh; });
}

void TStavPrace::SpustOdlozene() {
  naplanovano_ = false;
  if (spoustim_) return;
  spoustim_ = true;
  // Each request may start work of its own, which lets messages run and add requests; the
  // loop takes them in order as long as nothing else is running.
  while (!Zaneprazdneno() && !cekajici_.empty()) {
    auto zavreni = std::find_if(cekajici_.begin(), cekajici_.end(),
                                [](const auto& c) { return c.first == TPozadavek::Zavreni; });
    std::function<void()> akce;
    if (zavreni != cekajici_.end()) {
      akce = std::move(zavreni->second);
      cekajici_.clear();
    } else {
      akce = std::move(cekajici_.front().second);
      cekajici_.erase(cekajici_.begin());
    }
    akce();
  }
  spoustim_ = false;
  // Work that a request started may still hold messages back (a nested loop): what it added
  // runs when that work ends.
  if (!Zaneprazdneno() && !cekajici_.empty()) {
    naplanovano_ = true;
    if (NaplanujSpusteni)
      NaplanujSpusteni();
    else
      SpustOdlozene();
  }
}

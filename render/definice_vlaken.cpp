/*
 * Owns the three worker pools through one global pointer that VytvorVlakna fills and UvolniVlakna
 * empties, and publishes their sizes in two counters. Creation also registers the recompute pool
 * as the run pool, builds its job records and starts the thumbnail threads; the pool accessors
 * assert that the pointer is set.
 */
#include "render/definice_vlaken.h"

#include <cassert>
#include <exception>
#include <memory>

#include "common/paralelne.h"
#include "render/vlakna_nahledy.h"
#include "render/vlakna_prepocet_obrazu.h"

int64_t PocetVlaken = 0;
int64_t PocetVlakenNahledu = 0;

namespace {
struct TPoolyVlaken {
  TFondVlaken Prepocet;
  TFondVlaken Prumerovani;
  TFondVlaken Preskakovani;
  explicit TPoolyVlaken(unsigned n) : Prepocet(n), Prumerovani(n), Preskakovani(n) {}
};
std::unique_ptr<TPoolyVlaken> g_pooly;
}  // namespace

std::string VytvorVlakna(unsigned n) {
  // Releasing first lets repeated calls replace the pools, and each catch releases everything
  // again, so a failure leaves VlaknaVytvorena() false.
  UvolniVlakna();
  if (n == 0) n = PocetLogickychCpu();
  try {
    g_pooly = std::make_unique<TPoolyVlaken>(n);
    NastavFondBehu(&g_pooly->Prepocet);
    PocetVlaken = g_pooly->Prepocet.Pocet();
    PocetVlakenNahledu = n;
    VytvorUlohyPrepoctu(g_pooly->Prepocet.Pocet());
    VytvorVlaknaNahledu(n);
  } catch (const std::exception& e) {
    UvolniVlakna();
    return std::string("The worker threads could not be created: ") + e.what();
  } catch (...) {
    UvolniVlakna();
    return "The worker threads could not be created";
  }
  std::string chyba;
  // A pool that started fewer threads still works with those, so only the first pool's message is
  // returned and creation counts as done.
  for (const TFondVlaken* f : {&g_pooly->Prepocet, &g_pooly->Prumerovani, &g_pooly->Preskakovani})
    if (!f->ChybaVytvoreni().empty() && chyba.empty()) chyba = f->ChybaVytvoreni();
  return chyba;
}

void UvolniVlakna() {
  // Thumbnail threads and the run-pool registration go before the pools are destroyed; the job
  // records are freed only after the pools have joined.
  UvolniVlaknaNahledu();
  NastavFondBehu(nullptr);
  g_pooly.reset();  // each pool joins its workers
  UvolniUlohyPrepoctu();
  PocetVlaken = 0;
  PocetVlakenNahledu = 0;
}

bool VlaknaVytvorena() { return g_pooly != nullptr; }

TFondVlaken& VlaknaPrepoctu() {
  assert(g_pooly && "VytvorVlakna() not called");
  return g_pooly->Prepocet;
}
TFondVlaken& VlaknaPrepoctuPrumerovanim() {
  assert(g_pooly && "VytvorVlakna() not called");
  return g_pooly->Prumerovani;
}
TFondVlaken& VlaknaPrepoctuPreskakovanim() {
  assert(g_pooly && "VytvorVlakna() not called");
  return g_pooly->Preskakovani;
}

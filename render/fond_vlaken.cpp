#include "render/fond_vlaken.h"

#include <sched.h>

TFondVlaken::TFondVlaken(unsigned pocet) {
  if (pocet == 0) pocet = 1;
  vlakna_.reserve(pocet);
  for (unsigned i = 0; i < pocet; ++i) vlakna_.emplace_back([this, i] { Telo(i); });
}

TFondVlaken::~TFondVlaken() {
  {
    std::lock_guard<std::mutex> l(m_);
    konec_ = true;
  }
  start_.notify_all();
  for (auto& t : vlakna_) t.join();
}

void TFondVlaken::Zacni(TVolani volani, void* kontext) {
  {
    std::lock_guard<std::mutex> l(m_);
    volani_ = volani;
    kontext_ = kontext;
    zbyva_ = Pocet();
    ++generace_;
  }
  start_.notify_all();
}

void TFondVlaken::Pockej() {
  std::unique_lock<std::mutex> l(m_);
  hotovo_.wait(l, [this] { return zbyva_ == 0; });
  volani_ = nullptr;
  kontext_ = nullptr;
}

void TFondVlaken::Telo(unsigned index) {
  uint64_t hotovaGenerace = 0;
  std::unique_lock<std::mutex> l(m_);
  for (;;) {
    start_.wait(l, [&] { return konec_ || generace_ != hotovaGenerace; });
    if (generace_ == hotovaGenerace) return;  // konec_ with no job pending
    hotovaGenerace = generace_;
    const TVolani volani = volani_;
    void* const kontext = kontext_;
    l.unlock();
    volani(kontext, index);
    l.lock();
    if (--zbyva_ == 0) hotovo_.notify_one();
  }
}

unsigned PocetLogickychCpu() {
  cpu_set_t sada;
  CPU_ZERO(&sada);
  if (sched_getaffinity(0, sizeof(sada), &sada) != 0) return 1;
  const int n = CPU_COUNT(&sada);
  return n > 0 ? static_cast<unsigned>(n) : 1u;
}

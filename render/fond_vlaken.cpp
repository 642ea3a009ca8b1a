/*
 * Implements a pool whose workers sleep on one mutex and condition until Zacni bumps a generation
 * counter. Each worker then runs the shared callback once with its own index, and the last one to
 * finish wakes Pockej through a second condition. Pockej clears the job and rethrows the caller's
 * exception first, otherwise the first one a worker caught.
 */
#include "render/fond_vlaken.h"

#include <sched.h>

#include <new>
#include <system_error>
#include <utility>

TFondVlaken::TFondVlaken(unsigned pocet, TSpoustec spoustec) {
  if (pocet == 0) pocet = 1;
  try {
    vlakna_.reserve(pocet);
    for (unsigned i = 0; i < pocet; ++i) {
      std::function<void()> telo = [this, i] { Telo(i); };
      vlakna_.push_back(spoustec ? spoustec(i, std::move(telo)) : std::thread(std::move(telo)));
    }
  } catch (const std::exception& e) {
    // A failed thread start keeps the workers already made: with 3 of 8 started, the message says
    // "only 3 of 8" and Pocet() returns 3.
    chybaVytvoreni_ = "only " + std::to_string(vlakna_.size()) + " of " + std::to_string(pocet) +
                      " worker threads could be created: " + e.what();
  } catch (...) {
    chybaVytvoreni_ = "only " + std::to_string(vlakna_.size()) + " of " + std::to_string(pocet) +
                      " worker threads could be created";
  }
}

TFondVlaken::~TFondVlaken() { Ukonci(); }

void TFondVlaken::Ukonci() {
  {
    std::lock_guard<std::mutex> l(m_);
    konec_ = true;
  }
  start_.notify_all();
  for (auto& t : vlakna_)
    if (t.joinable()) t.join();
}

void TFondVlaken::Zacni(TVolani volani, void* kontext) {
  {
    std::lock_guard<std::mutex> l(m_);
    volani_ = volani;
    kontext_ = kontext;
    // Each worker decrements this once per generation, so it counts only the threads actually
    // started.
    zbyva_ = static_cast<unsigned>(vlakna_.size());
    chybaPrace_ = nullptr;
    ++generace_;
  }
  start_.notify_all();
}

void TFondVlaken::Pockej(std::exception_ptr chyba) {
  std::exception_ptr prace;
  {
    std::unique_lock<std::mutex> l(m_);
    hotovo_.wait(l, [this] { return zbyva_ == 0; });
    volani_ = nullptr;
    kontext_ = nullptr;
    prace = std::exchange(chybaPrace_, nullptr);
  }
  if (chyba) std::rethrow_exception(chyba);
  if (prace) std::rethrow_exception(prace);
}

void TFondVlaken::Telo(unsigned index) {
  uint64_t hotovaGenerace = 0;
  std::unique_lock<std::mutex> l(m_);
  for (;;) {
    start_.wait(l, [&] { return konec_ || generace_ != hotovaGenerace; });
    // A wake with no new generation means konec_ is set, so the worker exits; a job that is still
    // pending runs first.
    if (generace_ == hotovaGenerace) return;  // konec_ with no job pending
    hotovaGenerace = generace_;
    const TVolani volani = volani_;
    void* const kontext = kontext_;
    l.unlock();
    std::exception_ptr chyba;
    try {
      volani(kontext, index);
    } catch (...) {
      chyba = std::current_exception();
    }
    l.lock();
    // Only the first failing worker's exception is kept.
    if (chyba && !chybaPrace_) chybaPrace_ = std::move(chyba);
    if (--zbyva_ == 0) hotovo_.notify_one();
  }
}

unsigned PocetLogickychCpu() {
  cpu_set_t sada;
  CPU_ZERO(&sada);
  // If the affinity mask cannot be read, one CPU is assumed.
  if (sched_getaffinity(0, sizeof(sada), &sada) != 0) return 1;
  const int n = CPU_COUNT(&sada);
  return n > 0 ? static_cast<unsigned>(n) : 1u;
}

/*
 * Runs the worker pool. Each worker sleeps in Telo on the generation counter. Zacni stores the job
 * and bumps the generation, and each worker runs its part once and counts zbyva_ down. Pockej
 * waits for zero, then clears the job and rethrows the first failure. Ukonci bumps once more with
 * konec_ set so that the workers return and are joined.
 */
#include "common/fond_vlaken.h"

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
    chybaVytvoreni_ = "only " + std::to_string(vlakna_.size()) + " of " + std::to_string(pocet) +
                      " worker threads could be created: " + e.what();
  } catch (...) {
    chybaVytvoreni_ = "only " + std::to_string(vlakna_.size()) + " of " + std::to_string(pocet) +
                      " worker threads could be created";
  }
}

TFondVlaken::~TFondVlaken() { Ukonci(); }

void TFondVlaken::Ukonci() {
  konec_ = true;
  // konec_ is written before this release bump, so a worker that acquires the new generation
  // returns instead of calling volani_.
  generace_.fetch_add(1, std::memory_order_release);
  generace_.notify_all();
  for (auto& t : vlakna_)
    if (t.joinable()) t.join();
}

void TFondVlaken::Zacni(TVolani volani, void* kontext) {
  volani_ = volani;
  kontext_ = kontext;
  chybaPrace_ = nullptr;
  // Set before the generation moves, so each worker's decrement counts against this job; with 4
  // workers the dispatcher wakes as the count goes from 1 to 0.
  zbyva_.store(static_cast<uint32_t>(vlakna_.size()), std::memory_order_relaxed);
  generace_.fetch_add(1, std::memory_order_release);
  generace_.notify_all();
}

void TFondVlaken::Pockej(std::exception_ptr chyba) {
  for (uint32_t z = zbyva_.load(std::memory_order_acquire); z != 0; z = zbyva_.load(std::memory_order_acquire))
    zbyva_.wait(z, std::memory_order_acquire);
  volani_ = nullptr;
  kontext_ = nullptr;
  std::exception_ptr prace;
  {
    std::lock_guard<std::mutex> l(chybaM_);
    prace = std::exchange(chybaPrace_, nullptr);
  }
  // Cleared only after the job and its exception are taken, so a job posted next cannot mix with
  // this one.
  bezi_.store(false, std::memory_order_release);
  if (chyba) std::rethrow_exception(chyba);
  if (prace) std::rethrow_exception(prace);
}

void TFondVlaken::Telo(unsigned index) {
  uint32_t hotovaGenerace = 0;
  for (;;) {
    generace_.wait(hotovaGenerace, std::memory_order_acquire);
    hotovaGenerace = generace_.load(std::memory_order_acquire);
    if (konec_) return;  // the last generation ends the pool; no job comes with it
    std::exception_ptr chyba;
    try {
      volani_(kontext_, index);
    } catch (...) {
      chyba = std::current_exception();
    }
    if (chyba) {
      std::lock_guard<std::mutex> l(chybaM_);
      if (!chybaPrace_) chybaPrace_ = std::move(chyba);
    }
    if (zbyva_.fetch_sub(1, std::memory_order_acq_rel) == 1) zbyva_.notify_one();
  }
}

unsigned PocetLogickychCpu() {
  cpu_set_t sada;
  CPU_ZERO(&sada);
  if (sched_getaffinity(0, sizeof(sada), &sada) != 0) return 1;
  const int n = CPU_COUNT(&sada);
  return n > 0 ? static_cast<unsigned>(n) : 1u;
}

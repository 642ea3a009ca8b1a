// One generic pool of worker threads for the pixel jobs.
//
// The threads live from creation to destruction. Spust() hands one job to every worker at
// once and blocks until all have finished it. A job generation counter and a count of workers
// still running replace per-worker start/done events: a worker runs each generation exactly
// once, and the dispatcher wakes only when the last worker of this generation is done, so no
// done signal can be lost or mistaken for the next job's.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

class TFondVlaken {
 public:
  // pocet >= 1 workers (0 is taken as 1).
  explicit TFondVlaken(unsigned pocet);
  ~TFondVlaken();
  TFondVlaken(const TFondVlaken&) = delete;
  TFondVlaken& operator=(const TFondVlaken&) = delete;

  unsigned Pocet() const { return static_cast<unsigned>(vlakna_.size()); }

  // Runs uloha(i) on worker i for every i in [0, Pocet()) and returns when all have returned.
  // Called from one dispatching thread at a time. The job must not throw.
  template <class F>
  void Spust(F&& uloha) {
    using Fn = std::remove_reference_t<F>;
    Zacni([](void* k, unsigned i) { (*static_cast<Fn*>(k))(i); }, static_cast<void*>(&uloha));
    Pockej();
  }

  // As Spust, while the calling thread runs `vlastni()` alongside the workers.
  template <class F, class G>
  void SpustSVolajicim(F&& uloha, G&& vlastni) {
    using Fn = std::remove_reference_t<F>;
    Zacni([](void* k, unsigned i) { (*static_cast<Fn*>(k))(i); }, static_cast<void*>(&uloha));
    vlastni();
    Pockej();
  }

 private:
  using TVolani = void (*)(void*, unsigned);
  void Zacni(TVolani volani, void* kontext);
  void Pockej();
  void Telo(unsigned index);

  std::vector<std::thread> vlakna_;
  std::mutex m_;
  std::condition_variable start_;
  std::condition_variable hotovo_;
  uint64_t generace_ = 0;
  unsigned zbyva_ = 0;
  bool konec_ = false;
  TVolani volani_ = nullptr;
  void* kontext_ = nullptr;
};

// Logical CPUs this process may run on (its affinity mask), at least 1.
unsigned PocetLogickychCpu();

// Splits [0, celkem) into `casti` runs; part i gets [Od(i), Od(i + 1)). Every part but the last
// has celkem / casti elements (rounded down to a multiple of `zarovnani`), the last takes the rest.
struct TRozdeleni {
  uint64_t celkem;
  unsigned casti;
  uint64_t zarovnani = 1;
  uint64_t Kus() const {
    uint64_t k = casti ? celkem / casti : celkem;
    return zarovnani > 1 ? k - k % zarovnani : k;
  }
  uint64_t Od(unsigned i) const { return i >= casti ? celkem : static_cast<uint64_t>(i) * Kus(); }
};

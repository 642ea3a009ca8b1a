// One generic pool of worker threads for the pixel jobs.
//
// The threads live from creation to destruction. Spust() hands one job to every worker at
// once and blocks until all have finished it. A job generation counter and a count of workers
// still running replace per-worker start/done events: a worker runs each generation exactly
// once, and the dispatcher wakes only when the last worker of this generation is done, so no
// done signal can be lost or mistaken for the next job's. Both are atomics waited on directly
// (a futex on Linux): a new job wakes every worker at once, without handing a lock from one
// to the next.
//
// A pool runs one job at a time. A job posted while one runs (from inside a part of it, or from
// another thread) is a fault of the caller: it trips an assertion, and where assertions are off
// it is run part after part on the posting thread, so the running job's protocol stays intact.
//
// Failures come back to the dispatching thread: an exception thrown by a worker's part of a
// job (or by the caller's own part) is caught, every worker is waited for, and then the first
// exception is rethrown from Spust / SpustSVolajicim. The pool stays usable. A thread that
// cannot be created leaves the pool with the workers it got; with none, jobs run on the
// calling thread as one worker.
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

class TFondVlaken {
 public:
  // Makes the thread of worker `index` running `telo`; throws (std::system_error, bad_alloc)
  // when it cannot. The default is std::thread itself.
  using TSpoustec = std::function<std::thread(unsigned index, std::function<void()> telo)>;

  // pocet >= 1 workers (0 is taken as 1).
  explicit TFondVlaken(unsigned pocet, TSpoustec spoustec = {});
  ~TFondVlaken();
  TFondVlaken(const TFondVlaken&) = delete;
  TFondVlaken& operator=(const TFondVlaken&) = delete;

  // The number of workers a job is split into: the threads made, or 1 when none could be.
  unsigned Pocet() const { return vlakna_.empty() ? 1u : static_cast<unsigned>(vlakna_.size()); }
  // Empty when every thread asked for was made, else what failed.
  const std::string& ChybaVytvoreni() const { return chybaVytvoreni_; }

  // Runs uloha(i) on worker i for every i in [0, Pocet()) and returns when all have returned.
  // Called from one dispatching thread at a time, never while a job of this pool runs.
  template <class F>
  void Spust(F&& uloha) {
    SpustSVolajicim(std::forward<F>(uloha), [] {});
  }

  // As Spust, while the calling thread runs `vlastni()` alongside the workers.
  template <class F, class G>
  void SpustSVolajicim(F&& uloha, G&& vlastni) {
    using Fn = std::remove_reference_t<F>;
    if (bezi_.exchange(true, std::memory_order_acquire)) {
      assert(!"a job was posted to a pool while one of its jobs runs");
      vlastni();
      for (unsigned i = 0; i < Pocet(); ++i) uloha(i);
      return;
    }
    if (vlakna_.empty()) {
      const TKonecUlohy konec{bezi_};
      vlastni();
      uloha(0u);
      return;
    }
    Zacni([](void* k, unsigned i) { (*static_cast<Fn*>(k))(i); }, static_cast<void*>(&uloha));
    std::exception_ptr chyba;
    try {
      vlastni();
    } catch (...) {
      chyba = std::current_exception();
    }
    Pockej(chyba);
  }

  // A job of this pool is running (any thread may ask).
  bool Bezi() const { return bezi_.load(std::memory_order_acquire); }

 private:
  using TVolani = void (*)(void*, unsigned);
  // Ends the job of a pool without threads, also when it throws.
  struct TKonecUlohy {
    std::atomic<bool>& bezi;
    ~TKonecUlohy() { bezi.store(false, std::memory_order_release); }
  };
  void Zacni(TVolani volani, void* kontext);
  // Waits for every worker and ends the job, then rethrows `chyba` or else the first worker's
  // exception.
  void Pockej(std::exception_ptr chyba);
  void Telo(unsigned index);
  void Ukonci();

  std::vector<std::thread> vlakna_;
  std::string chybaVytvoreni_;
  // Written by the dispatcher before it bumps the generation; read by the workers after it.
  TVolani volani_ = nullptr;
  void* kontext_ = nullptr;
  bool konec_ = false;
  std::atomic<uint32_t> generace_{0};
  std::atomic<uint32_t> zbyva_{0};  // workers still running this generation
  std::atomic<bool> bezi_{false};   // a job was accepted and has not ended
  std::mutex chybaM_;
  std::exception_ptr chybaPrace_;  // the first exception of a worker in this job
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

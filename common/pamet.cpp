#include "common/pamet.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {
constexpr size_t VelkyBlok = 8u << 20;     // from here on: mmap + huge pages
constexpr size_t Zarovnani = 2u << 20;     // huge page size

struct TRezerva {
  std::mutex m;
  void* data = nullptr;
  size_t kapacita = 0;
};
TRezerva& Rezerva() {
  static TRezerva r;
  return r;
}

void* Mapuj(size_t kapacita) {
  void* p = mmap(nullptr, kapacita, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  madvise(p, kapacita, MADV_HUGEPAGE);
  return p;
}
}  // namespace

namespace {
std::atomic<size_t> g_nejvetsiPozadavek{0};
}  // namespace

TDataBlok TDataBlok::Alokuj(size_t bajtu) {
  size_t dosud = g_nejvetsiPozadavek.load(std::memory_order_relaxed);
  while (bajtu > dosud && !g_nejvetsiPozadavek.compare_exchange_weak(dosud, bajtu, std::memory_order_relaxed)) {
  }
  TDataBlok b;
  if (bajtu == 0) bajtu = 1;
  if (bajtu < VelkyBlok) {
    b.data_ = static_cast<uint8_t*>(std::malloc(bajtu));
    if (b.data_) b.velikost_ = b.kapacita_ = bajtu;
    return b;
  }
  if (bajtu > SIZE_MAX - Zarovnani) return b;
  const size_t kapacita = (bajtu + Zarovnani - 1) & ~(Zarovnani - 1);
  void* p = nullptr;
  {
    TRezerva& r = Rezerva();
    std::lock_guard<std::mutex> l(r.m);
    // Reuse the kept block when it fits and is not wastefully large.
    if (r.data && r.kapacita >= kapacita && r.kapacita / 2 <= kapacita) {
      p = r.data;
      b.kapacita_ = r.kapacita;
      r.data = nullptr;
      r.kapacita = 0;
    }
  }
  if (!p) {
    p = Mapuj(kapacita);
    b.kapacita_ = kapacita;
  }
  if (!p) return TDataBlok{};
  b.data_ = static_cast<uint8_t*>(p);
  b.velikost_ = bajtu;
  b.mapovano_ = true;
  return b;
}

void TDataBlok::Uvolni() {
  if (!data_) return;
  if (mapovano_) {
    void* stary = nullptr;
    size_t staraKapacita = 0;
    {
      TRezerva& r = Rezerva();
      std::lock_guard<std::mutex> l(r.m);
      stary = r.data;
      staraKapacita = r.kapacita;
      r.data = data_;
      r.kapacita = kapacita_;
    }
    if (stary) munmap(stary, staraKapacita);
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  velikost_ = kapacita_ = 0;
  mapovano_ = false;
}

void UvolniRezervuPameti() {
  TRezerva& r = Rezerva();
  std::lock_guard<std::mutex> l(r.m);
  if (r.data) munmap(r.data, r.kapacita);
  r.data = nullptr;
  r.kapacita = 0;
}

size_t NejvetsiPozadavekAlokace() { return g_nejvetsiPozadavek.load(std::memory_order_relaxed); }
void NulujNejvetsiPozadavekAlokace() { g_nejvetsiPozadavek.store(0, std::memory_order_relaxed); }

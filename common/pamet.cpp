/*
 * Buffers below 8 MiB come from malloc, and larger ones from anonymous mmap rounded up to 2 MiB
 * and advised for huge pages. Each freed mapped block replaces a single mutex-guarded reserve, and
 * a later large request whose rounded size fits takes that reserve over. Alokuj also keeps an
 * atomic running maximum of requested sizes. PametProObraz bounds a new image by physical memory
 * and RLIMIT_AS headroom, or by a bound set with NastavMezPametiObrazu.
 */
#include "common/pamet.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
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
  // On failure compare_exchange_weak reloads `dosud`, so a larger value stored meanwhile ends the
  // loop, and the maximum only grows.
  while (bajtu > dosud && !g_nejvetsiPozadavek.compare_exchange_weak(dosud, bajtu, std::memory_order_relaxed)) {
  }
  TDataBlok b;
  // A zero-byte request gets one byte so that success still yields a non-null block; the maximum
  // above has already recorded 0.
  if (bajtu == 0) bajtu = 1;
  if (bajtu < VelkyBlok) {
    b.data_ = static_cast<uint8_t*>(std::malloc(bajtu));
    if (b.data_) b.velikost_ = b.kapacita_ = bajtu;
    return b;
  }
  // Keeps the rounding below from wrapping past SIZE_MAX.
  if (bajtu > SIZE_MAX - Zarovnani) return b;
  // Rounds up to a multiple of 2 MiB; a 9 MiB request maps 10 MiB.
  const size_t kapacita = (bajtu + Zarovnani - 1) & ~(Zarovnani - 1);
  void* p = nullptr;
  {
    TRezerva& r = Rezerva();
    std::lock_guard<std::mutex> l(r.m);
    // Reuse the kept block when it fits and is not wastefully large.
    if (r.data && r.kapacita >= kapacita && r.kapacita / 2 <= kapacita) {
      // With a kept 20 MiB block, a 12 MiB request takes it (20 / 2 = 10 ≤ 12), but an 8 MiB one
      // maps anew (10 > 8). kapacita_ takes the reserve's full size, so the later munmap covers
      // the whole mapping.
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
      // The freed block always becomes the reserve, and the block it displaces is unmapped after
      // the lock is released.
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

namespace {
std::atomic<uint64_t> g_mezObrazu{0};

// Bytes of the address space the process maps now (0 when unknown).
uint64_t MapovanoNyni() {
  // The first field of statm is the total program size in pages.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long stranek = 0;
  const bool ok = std::fscanf(f, "%llu", &stranek) == 1;
  std::fclose(f);
  const long stranka = sysconf(_SC_PAGESIZE);
  return ok && stranka > 0 ? stranek * static_cast<uint64_t>(stranka) : 0;
}

// The capacity of the kept block when a block of `bajtu` would take it over, else 0.
uint64_t PrevzataRezerva(uint64_t bajtu) {
  // Repeats Alokuj's rounding and fit test, so the reserve counts as free exactly when that
  // allocation would reuse it.
  if (bajtu < VelkyBlok || bajtu > SIZE_MAX - Zarovnani) return 0;
  const size_t kapacita = (bajtu + Zarovnani - 1) & ~(Zarovnani - 1);
  TRezerva& r = Rezerva();
  std::lock_guard<std::mutex> l(r.m);
  return r.data && r.kapacita >= kapacita && r.kapacita / 2 <= kapacita ? r.kapacita : 0;
}
}  // namespace

uint64_t PametZeSoucasti(uint64_t fyzicka, uint64_t limitAdres, uint64_t mapovano, uint64_t prevzato) {
  uint64_t adres = UINT64_MAX;
  if (limitAdres != UINT64_MAX) {
    // Mapped bytes that the buffer would take over count as free, and min keeps the subtraction
    // from wrapping: a limit of 4 GiB, 3 GiB mapped and 1 GiB taken over leave 2 GiB.
    const uint64_t obsazeno = mapovano - std::min(mapovano, prevzato);
    adres = limitAdres > obsazeno ? limitAdres - obsazeno : 0;
  }
  return std::min(fyzicka, adres);
}

uint64_t PametProObraz(uint64_t bajtuDat) {
  if (const uint64_t mez = g_mezObrazu.load(std::memory_order_relaxed)) return mez;
  const long stranek = sysconf(_SC_PHYS_PAGES), stranka = sysconf(_SC_PAGESIZE);
  const uint64_t fyzicka = stranek > 0 && stranka > 0
                               ? static_cast<uint64_t>(stranek) * static_cast<uint64_t>(stranka)
                               : UINT64_MAX;
  uint64_t limit = UINT64_MAX;
  struct rlimit rl {};
  if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
    limit = static_cast<uint64_t>(rl.rlim_cur);
  // /proc is read only when an address-space limit exists.
  return PametZeSoucasti(fyzicka, limit, limit == UINT64_MAX ? 0 : MapovanoNyni(), PrevzataRezerva(bajtuDat));
}

uint64_t BajtuVystupniBitmapy(uint64_t sirka, uint64_t vyska) {
  if (sirka > (UINT64_MAX >> 3) || vyska == 0) return vyska == 0 ? 0 : UINT64_MAX;
  // A width of 5 pads to 8 pixels, giving 32 bytes a row.
  const uint64_t radek = ((sirka + 3) & ~uint64_t{3}) * 4;
  return radek != 0 && vyska > UINT64_MAX / radek ? UINT64_MAX : radek * vyska;
}

bool ObrazSeVejdeDoPameti(uint64_t bajtuDat, uint64_t sirka, uint64_t vyska) {
  const uint64_t bitmapa = BajtuVystupniBitmapy(sirka, vyska);
  // The first test keeps bajtuDat + bitmapa from wrapping.
  return bitmapa <= UINT64_MAX - bajtuDat && bajtuDat + bitmapa <= PametProObraz(bajtuDat);
}

void NastavMezPametiObrazu(uint64_t bajtu) { g_mezObrazu.store(bajtu, std::memory_order_relaxed); }

void VratVolnouPamet() { malloc_trim(0); }

size_t NejvetsiPozadavekAlokace() { return g_nejvetsiPozadavek.load(std::memory_order_relaxed); }
void NulujNejvetsiPozadavekAlokace() { g_nejvetsiPozadavek.store(0, std::memory_order_relaxed); }

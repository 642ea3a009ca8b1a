#include "common/histogram_dat.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace {

constexpr size_t PocitadelBehu = BankBehu * PocitadelBanky;

// Run counters, zero whenever they are in here.
class TZasobaPocitadel {
 public:
  ~TZasobaPocitadel() {
    for (uint32_t* p : volne_) std::free(p);
  }
  // A zeroed array, or null without memory.
  uint32_t* Vezmi() {
    {
      const std::lock_guard<std::mutex> z(m_);
      if (!volne_.empty()) {
        uint32_t* p = volne_.back();
        volne_.pop_back();
        return p;
      }
    }
    return static_cast<uint32_t*>(std::calloc(PocitadelBehu, sizeof(uint32_t)));
  }
  // Takes back an array whose counters are all zero again.
  void Vrat(uint32_t* p) {
    const std::lock_guard<std::mutex> z(m_);
    try {
      volne_.push_back(p);
    } catch (...) {
      std::free(p);
    }
  }

 private:
  std::mutex m_;
  std::vector<uint32_t*> volne_;
};

TZasobaPocitadel& Zasoba() {
  static TZasobaPocitadel z;
  return z;
}

}  // namespace

// Whatever a pass left is zeroed, in every bank.
TPocitadlaBehu::~TPocitadlaBehu() { Secti(nullptr, false, int(BankBehu), BinuHistogramuDat, 0, 1); }

uint32_t* TPocitadlaBehu::Beh(unsigned beh) {
  if (!pocty_[beh] && !chybi_[beh] && !(pocty_[beh] = Zasoba().Vezmi())) chybi_[beh] = true;
  return pocty_[beh];
}

void TPocitadlaBehu::SlozBanky(unsigned beh, size_t hodnot) {
  uint32_t* __restrict a = pocty_[beh];
  if (!a) return;
  uint32_t* __restrict b = a + PocitadelBanky;
  for (size_t v = 0; v < hodnot; ++v) a[v] += std::exchange(b[v], 0u);
  slozeno_[beh] = true;
}

bool TPocitadlaBehu::Secti(std::vector<uint64_t>* histogram, bool uplny, int kanalu, size_t hodnot, int posun,
                           unsigned vlaken) {
  bool beh = false;
  for (unsigned i = 0; i < MaxBehu; ++i) {
    uplny = uplny && !chybi_[i];
    beh = beh || pocty_[i];
  }
  uint64_t* h = nullptr;
  if (histogram && uplny) {
    try {
      histogram->assign(size_t(kanalu) * BinuHistogramuDat, 0);
      h = histogram->data();
    } catch (const std::bad_alloc&) {
    }
  }
  if (beh) {
    // The counters split by value among the runs, each adding every run's counts of its values
    // and zeroing every bank's; a mono pass counts into the first two banks only.
    const size_t banek = kanalu == 1 ? 2 : BankBehu;
    ProvedVBezich(
        hodnot, vlaken, 64,
        [&](uint64_t od, uint64_t po, unsigned) {
          for (unsigned i = 0; i < MaxBehu; ++i) {
            uint32_t* p = pocty_[i];
            if (!p) continue;
            for (size_t b = 0; b < banek; ++b) {
              uint32_t* banka = p + b * PocitadelBanky;
              const size_t c = kanalu == 1 ? 0 : b;
              const bool cte = h && c < size_t(kanalu) && !(kanalu == 1 && b == 1 && slozeno_[i]);
              if (cte) {
                uint64_t* k = h + c * BinuHistogramuDat;
                for (uint64_t v = od; v < po; ++v) k[v << posun] += banka[v];
              }
              std::memset(banka + od, 0, (po - od) * sizeof(uint32_t));
            }
          }
        },
        4096);
  }
  Vrat();
  if (histogram && !h) histogram->clear();
  return h != nullptr;
}

void TPocitadlaBehu::Vrat() {
  for (unsigned i = 0; i < MaxBehu; ++i) {
    if (uint32_t* p = pocty_[i]) {
      // The NaN counters, which no bin reads.
      for (size_t b = 0; b < BankBehu; ++b) p[b * PocitadelBanky + BinuHistogramuDat] = 0;
      Zasoba().Vrat(p);
    }
    pocty_[i] = nullptr;
    slozeno_[i] = false;
    chybi_[i] = false;
  }
}

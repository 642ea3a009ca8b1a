#include "formats/rozsah_zobrazeni.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "common/histogram_dat.h"
#include "common/instrukce.h"
#include "common/paralelne.h"
#include "formats/nacti_fit.h"

namespace {

constexpr double Nekonecno = std::numeric_limits<double>::infinity();
constexpr uint64_t Blok = 64;

// The order of a finite magnitude a (>= 0).
inline int Rad(double a) { return static_cast<int>(std::bit_cast<uint64_t>(a) >> 52); }

// Calls f(value of sample i) for the `pocet` samples at `data` of kind `typ`, a routine made
// for each kind.
template <class F>
void PoHodnotach(TReprezentaceDat typ, const TPrevodHodnot& pr, const F& f) {
  const auto cele = [&](auto vzor) {
    using T = decltype(vzor);
    f([&pr](const uint8_t* p, uint64_t i) {
      return pr.Nula + pr.Meritko * static_cast<double>(static_cast<int64_t>(CtiVzorek<T>(p + i * sizeof(T))) - pr.Posun);
    });
  };
  switch (typ) {
    case rdU32: case rdS32: case rdRGB32: return cele(uint32_t{});
    case rdS64:
      return f([](const uint8_t* p, uint64_t i) { return static_cast<double>(CtiVzorek<int64_t>(p + i * 8)); });
    case rdF32: case rdRGBF32:
      return f([](const uint8_t* p, uint64_t i) { return static_cast<double>(CtiVzorek<float>(p + i * 4)); });
    case rdF64: return f([](const uint8_t* p, uint64_t i) { return CtiVzorek<double>(p + i * 8); });
    case rdF80:
      return f([](const uint8_t* p, uint64_t i) { return static_cast<double>(CtiVzorek<long double, 10>(p + i * 10)); });
    default: return;
  }
}

#ifdef KELVORA_SIMD_X86
#pragma GCC push_options
#pragma GCC target("avx2")
// f() with every routine it calls built into it for AVX2 (without FMA, so that every product is
// rounded as on the plain path).
template <class F>
[[gnu::flatten]] void NaAvx2(const F& f) {
  f();
}
#pragma GCC pop_options
#endif

// Runs f() on 256-bit vectors where the processor has them; the results are the same.
template <class F>
void SVektory(const F& f) {
#ifdef KELVORA_SIMD_X86
  if (Instrukce().Avx2) return NaAvx2(f);
#endif
  f();
}

// ---- The cheap pass: per block of Blok samples, in the samples' own type --------------------

// What a block gives: the smallest and largest finite value, the largest finite magnitude and
// the finite samples' count (0: none, and the rest means nothing).
struct TBlok {
  double lo, hi, velikost;
  uint32_t konecnych;
};

// The N samples at p (N = 0: the n given), integers of type T: their least and greatest sample.
template <class T, size_t N>
inline void MezeCelych(const uint8_t* __restrict p, size_t n, T& mn, T& mx) {
  const size_t m = N ? N : n;
  T a = std::numeric_limits<T>::max(), b = std::numeric_limits<T>::lowest();
  for (size_t j = 0; j < m; ++j) {
    const T s = CtiVzorek<T>(p + j * sizeof(T));
    a = std::min(a, s);
    b = std::max(b, s);
  }
  mn = a;
  mx = b;
}

// The same for floats F (I the signed integer of their size), through their bit patterns so that
// the loop is one of integers: a finite value's key (its bits, the magnitude's inverted for a
// negative one) orders as the value does. Gives the least and greatest key, the largest finite
// magnitude's bits and the finite count.
template <class F, class I, size_t N>
inline void MezeFloat(const uint8_t* __restrict p, size_t n, I& kmn, I& kmx, I& amx, uint32_t& konecnych) {
  constexpr I Velikost = std::numeric_limits<I>::max();  // the bits of the magnitude
  constexpr I Nekonecno = std::bit_cast<I>(std::numeric_limits<F>::infinity());
  constexpr int Znamenko = 8 * sizeof(I) - 1;
  const size_t m = N ? N : n;
  constexpr I Nejmene = std::numeric_limits<I>::lowest();
  I a = Velikost, b = Nejmene, c = 0, k = 0;
  // Masks of all ones or zeros rather than conditions: the loop stays one of vectors.
  for (size_t j = 0; j < m; ++j) {
    const I i = CtiVzorek<I>(p + j * sizeof(I));
    const I v = i & Velikost;
    const I konecna = -static_cast<I>(v < Nekonecno);
    const I klic = i ^ ((i >> Znamenko) & Velikost);
    a = std::min(a, (klic & konecna) | (Velikost & ~konecna));
    b = std::max(b, (klic & konecna) | (Nejmene & ~konecna));
    c = std::max(c, v & konecna);
    k -= konecna;
  }
  kmn = a;
  kmx = b;
  amx = c;
  konecnych = static_cast<uint32_t>(k);
}

// The float of a key (the key's transform is its own inverse).
template <class F, class I>
inline double ZKlice(I k) {
  return static_cast<double>(std::bit_cast<F>(I(k ^ ((k >> (8 * sizeof(I) - 1)) & std::numeric_limits<I>::max()))));
}

// Calls blok(TBlok) for each block of Blok samples (the last may be shorter) of the `pocet`
// samples at d of kind `typ`, in the values of `pr`.
template <class B>
void PoBlocich(TReprezentaceDat typ, const TPrevodHodnot& pr, const uint8_t* d, uint64_t pocet, const B& blok) {
  const auto cele = [&](auto vzor, auto hodnota) {
    using T = decltype(vzor);
    for (uint64_t i = 0; i < pocet; i += Blok) {
      const uint64_t m = std::min(Blok, pocet - i);
      T mn, mx;
      if (m == Blok)
        MezeCelych<T, Blok>(d + i * sizeof(T), m, mn, mx);
      else
        MezeCelych<T, 0>(d + i * sizeof(T), m, mn, mx);
      // The value is monotonic in the sample.
      const double a = hodnota(mn), b = hodnota(mx);
      blok(TBlok{std::min(a, b), std::max(a, b), std::max(std::fabs(a), std::fabs(b)), uint32_t(m)});
    }
  };
  const auto plovouci = [&](auto vzor, auto klic) {
    using F = decltype(vzor);
    using I = decltype(klic);
    for (uint64_t i = 0; i < pocet; i += Blok) {
      const uint64_t m = std::min(Blok, pocet - i);
      I kmn, kmx, amx;
      uint32_t konecnych;
      if (m == Blok)
        MezeFloat<F, I, Blok>(d + i * sizeof(F), m, kmn, kmx, amx, konecnych);
      else
        MezeFloat<F, I, 0>(d + i * sizeof(F), m, kmn, kmx, amx, konecnych);
      blok(TBlok{ZKlice<F>(kmn), ZKlice<F>(kmx), static_cast<double>(std::bit_cast<F>(amx)), konecnych});
    }
  };
  switch (typ) {
    case rdU32: case rdS32: case rdRGB32:
      return cele(uint32_t{}, [&pr](uint32_t s) {
        return pr.Nula + pr.Meritko * static_cast<double>(int64_t{s} - pr.Posun);
      });
    case rdS64: return cele(int64_t{}, [](int64_t s) { return static_cast<double>(s); });
    case rdF32: case rdRGBF32: return plovouci(float{}, int32_t{});
    case rdF64: return plovouci(double{}, int64_t{});
    case rdF80:
      // No vectors for these: sample by sample, in double.
      for (uint64_t i = 0; i < pocet; i += Blok) {
        const uint64_t m = std::min(Blok, pocet - i);
        TBlok b{Nekonecno, -Nekonecno, -1, 0};
        for (uint64_t j = i; j < i + m; ++j) {
          const double x = static_cast<double>(CtiVzorek<long double, 10>(d + j * 10)), a = std::fabs(x);
          if (!(a <= std::numeric_limits<double>::max())) continue;
          b = {std::min(b.lo, x), std::max(b.hi, x), std::max(b.velikost, a), b.konecnych + 1};
        }
        blok(b);
      }
      return;
    default: return;
  }
}

}  // namespace

int RadOdlehlych(const uint64_t* pocty, uint64_t nejvic) {
  uint64_t nad = 0;     // values at and above the order walked
  int nejnizsi = -1;    // the lowest order of them that holds any
  int prazdnych = 0;    // empty orders right below it
  int vysledek = -1;
  for (int r = RaduHodnot - 1; r >= 0; --r) {
    if (pocty[r] == 0) {
      ++prazdnych;
      continue;
    }
    if (nad > 0 && prazdnych >= MezeraRadu) vysledek = nejnizsi;
    nad += pocty[r];
    if (nad > nejvic) break;
    nejnizsi = r;
    prazdnych = 0;
  }
  return vysledek;
}

TRadyBloku::TRadyBloku() : bloky_(RaduHodnot, 0) {}

void TRadyBloku::PridejBlok(double velikost, uint64_t konecnych) {
  konecnych_ += konecnych;
  ++bloky_[static_cast<size_t>(Rad(velikost))];
}

void TRadyBloku::PridejFloat(const float* x, uint64_t pocet) {
  const auto* d = reinterpret_cast<const uint8_t*>(x);
  const auto blok = [&](auto n, uint64_t m, const uint8_t* p) {
    constexpr size_t N = decltype(n)::value;
    int32_t c = 0, k = 0;
    for (size_t j = 0; j < (N ? N : m); ++j) {
      const int32_t v = CtiVzorek<int32_t>(p + 4 * j) & 0x7FFFFFFF;
      const int32_t konecna = -static_cast<int32_t>(v < 0x7F800000);
      c = std::max(c, v & konecna);
      k -= konecna;
    }
    if (k) PridejBlok(static_cast<double>(std::bit_cast<float>(c)), uint64_t(k));
  };
  SVektory([&] {
    for (uint64_t i = 0; i < pocet; i += Blok) {
      const uint64_t m = std::min(Blok, pocet - i);
      if (m == Blok)
        blok(std::integral_constant<size_t, Blok>{}, m, d + 4 * i);
      else
        blok(std::integral_constant<size_t, 0>{}, m, d + 4 * i);
    }
  });
}

void TRadyBloku::Pridej(const TRadyBloku& jine) {
  konecnych_ += jine.konecnych_;
  for (size_t r = 0; r < size_t(RaduHodnot); ++r) bloky_[r] += jine.bloky_[r];
}

bool TRadyBloku::MozneOdlehle() const {
  // A block holding an extreme value has its largest magnitude at the extreme's order; every
  // other block stays below the gap. So the blocks split as the samples do, the extreme ones at
  // most as many as the extreme samples.
  return RadOdlehlych(bloky_.data(), konecnych_ / OdlehlychNejvyse) >= 0;
}

TSberRozsahu::TSberRozsahu(TReprezentaceDat typ, const TPrevodHodnot& prevod)
    : typ_(typ), prevod_(prevod), min_(Nekonecno), max_(-Nekonecno) {}

void TSberRozsahu::Pridej(const void* data, uint64_t pocet) {
  SVektory([&] {
    PoBlocich(typ_, prevod_, static_cast<const uint8_t*>(data), pocet, [this](const TBlok& b) {
      if (b.konecnych == 0) return;
      min_ = std::min(min_, b.lo);
      max_ = std::max(max_, b.hi);
      rady_.PridejBlok(b.velikost, b.konecnych);
    });
  });
}

bool TSberRozsahu::MozneOdlehle() const { return rady_.MozneOdlehle(); }

void TSberRozsahu::PridejPresne(const void* data, uint64_t pocet) {
  if (pocty_.empty()) {
    pocty_.assign(RaduHodnot, 0);
    minRadu_.assign(RaduHodnot, Nekonecno);
    maxRadu_.assign(RaduHodnot, -Nekonecno);
  }
  const auto* d = static_cast<const uint8_t*>(data);
  PoHodnotach(typ_, prevod_, [&](const auto& hodnota) {
    for (uint64_t i = 0; i < pocet; ++i) {
      const double x = hodnota(d, i), a = std::fabs(x);
      if (!(a <= std::numeric_limits<double>::max())) continue;
      const size_t r = static_cast<size_t>(Rad(a));
      ++pocty_[r];
      minRadu_[r] = std::min(minRadu_[r], x);
      maxRadu_[r] = std::max(maxRadu_[r], x);
    }
  });
}

void TSberRozsahu::Pridej(const TSberRozsahu& jiny) {
  min_ = std::min(min_, jiny.min_);
  max_ = std::max(max_, jiny.max_);
  rady_.Pridej(jiny.rady_);
  if (jiny.pocty_.empty()) return;
  if (pocty_.empty()) {
    pocty_ = jiny.pocty_;
    minRadu_ = jiny.minRadu_;
    maxRadu_ = jiny.maxRadu_;
    return;
  }
  for (size_t r = 0; r < size_t(RaduHodnot); ++r) {
    pocty_[r] += jiny.pocty_[r];
    minRadu_[r] = std::min(minRadu_[r], jiny.minRadu_[r]);
    maxRadu_[r] = std::max(maxRadu_[r], jiny.maxRadu_[r]);
  }
}

TMezeHodnot TSberRozsahu::Meze() const {
  TMezeHodnot m;
  if (!(min_ <= max_)) return m;  // no finite value
  m.Min = min_;
  m.Max = max_;
  if (pocty_.empty()) return m;
  const int t = RadOdlehlych(pocty_.data(), rady_.Konecnych() / OdlehlychNejvyse);
  if (t < 0) return m;
  double lo = Nekonecno, hi = -Nekonecno;
  for (int r = 0; r < t; ++r) {
    lo = std::min(lo, minRadu_[size_t(r)]);
    hi = std::max(hi, maxRadu_[size_t(r)]);
  }
  m.Min = lo;
  m.Max = hi;
  m.Odlehle = true;
  return m;
}

TMezeHodnot MezeHodnot(TReprezentaceDat typ, const void* data, uint64_t pocet, const TPrevodHodnot& prevod,
                       unsigned vlaken) {
  const auto* d = static_cast<const uint8_t*>(data);
  const uint64_t w = InfoTypu(typ).BajtuNaVzorek;
  // One collector per run, added up in the run order.
  std::vector<TSberRozsahu> behy(MaxBehu, TSberRozsahu(typ, prevod));
  const auto projdi = [&](bool presne) {
    return ProvedVBezich(pocet, vlaken, Blok, [&](uint64_t od, uint64_t po, unsigned beh) {
      if (presne)
        behy[beh].PridejPresne(d + od * w, po - od);
      else
        behy[beh].Pridej(d + od * w, po - od);
    });
  };
  const unsigned n = projdi(false);
  TSberRozsahu sber = behy[0];
  for (unsigned i = 1; i < n; ++i) sber.Pridej(behy[i]);
  if (sber.MozneOdlehle()) {
    std::vector<TSberRozsahu>(MaxBehu, TSberRozsahu(typ, prevod)).swap(behy);
    const unsigned m = projdi(true);
    for (unsigned i = 0; i < m; ++i) sber.Pridej(behy[i]);
  }
  return sber.Meze();
}

TRozsahZobrazeni RozsahZobrazeni(const TMezeHodnot& meze, const TPrevodHodnot& prevod) {
  const TNormalizace n = UrciNormalizaci(meze.Min, meze.Max);
  TRozsahZobrazeni r;
  r.Plati = true;
  r.K = n.Pouzit ? static_cast<double>(n.K) : 1.0;
  r.Posun = (n.Pouzit ? static_cast<double>(n.Posun) : 0.0) + prevod.Nula - static_cast<double>(prevod.Posun);
  return r;
}

double VzorekProRozsah(TReprezentaceDat typ, const void* data, uint64_t i) {
  const auto* p = static_cast<const uint8_t*>(data);
  switch (typ) {
    case rdU32: case rdS32: case rdRGB32: return static_cast<double>(CtiVzorek<uint32_t>(p + i * 4));
    case rdS64: return static_cast<double>(CtiVzorek<int64_t>(p + i * 8));
    case rdF64: return CtiVzorek<double>(p + i * 8);
    case rdF80: return static_cast<double>(CtiVzorek<long double, 10>(p + i * 10));
    default: return 0;
  }
}

void PocitejSRozsahem(TReprezentaceDat typ, const void* data, uint64_t vzorku, const TRozsahZobrazeni& r,
                      unsigned vlaken, bool barevny, std::vector<uint64_t>& histogram) {
  const auto* d = static_cast<const uint8_t*>(data);
  const uint64_t kanalu = barevny ? 3 : 1, prvku = vzorku / kanalu;
  TPocitadlaBehu pocty;
  // Every run counts fewer than 2^32 samples of a channel into its 32-bit counters.
  const bool pocitat = prvku <= UINT32_MAX;
  const auto useky = [&](auto vzor, auto w) {
    using T = decltype(vzor);
    constexpr size_t W = decltype(w)::value;
    ProvedVBezich(prvku, vlaken, Blok, [&](uint64_t od, uint64_t po, unsigned beh) {
      uint32_t* p = pocitat ? pocty.Beh(beh) : nullptr;
      if (!p) return;
      SVektory([&] {
        if (barevny)
          PocitejNaStupnici<T, 3, W>(d + od * 3 * W, po - od, r, p);
        else
          PocitejNaStupnici<T, 1, W>(d + od * W, po - od, r, p);
      });
      if (!barevny) pocty.SlozBanky(beh, BinuHistogramuDat);
    });
  };
  using std::integral_constant;
  switch (typ) {
    case rdU32: case rdS32: case rdRGB32: useky(uint32_t{}, integral_constant<size_t, 4>{}); break;
    case rdS64: useky(int64_t{}, integral_constant<size_t, 8>{}); break;
    case rdF64: useky(double{}, integral_constant<size_t, 8>{}); break;
    case rdF80: useky(static_cast<long double>(0), integral_constant<size_t, 10>{}); break;
    default: histogram.clear(); return;
  }
  pocty.Secti(&histogram, pocitat, int(kanalu), BinuHistogramuDat, 0, vlaken);
}

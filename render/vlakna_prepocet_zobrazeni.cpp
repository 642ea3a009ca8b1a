// The histogram and the display jobs. Each kind goes one of three roads, chosen when the job is
// prepared: the 8- and 16-bit kinds through tables by sample value (levels from a table, counts
// per value folded into the histograms afterwards), the floating kinds through a table by the
// ramp's 16-bit value (a block of samples' table entries and bins computed at once, in a form
// the compiler vectorises, then the levels and the counts taken one by one), the wider integer
// kinds sample by sample (level and bin computed for each). The kinds with a display range go
// the float road as the 32-bit floats of that range (a block of samples brought onto its scale
// first).
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "common/instrukce.h"
#include "formats/rozsah_zobrazeni.h"
#include "render/prepocet_spolecne.h"
#include "render/vlakna_prepocet_obrazu.h"

static_assert(sizeof(long double) >= 10, "kind 15 needs the x87 extended format");

using namespace prepocet;

namespace {

template <TReprezentaceDat K>
inline typename TTyp<K>::Vz Cti(const uint8_t* p) {
  return CtiVzorek<typename TTyp<K>::Vz, BajtuVzorku<K>>(p);
}

// The 32-bit float kind a kind with a display range is counted and mapped as.
template <TReprezentaceDat K>
constexpr TReprezentaceDat Mapovany = TTyp<K>::Kanalu == 3 ? rdRGBF32 : rdF32;

// ---- Data-histogram bins -------------------------------------------------------------------

template <TReprezentaceDat K>
inline int32_t Bin(typename TTyp<K>::Vz v) {
  if constexpr (K == rdU8 || K == rdS8 || K == rdRGB8 || K == rdRawRGB8) {
    return int32_t(v) << 8;
  } else if constexpr (std::is_same_v<typename TTyp<K>::Vz, uint16_t>) {
    return v;
  } else if constexpr (std::is_same_v<typename TTyp<K>::Vz, uint32_t>) {
    return int32_t(v >> 16);
  } else {
    // The floating kinds count by BinPlovouci, unsigned 64-bit samples not at all.
    static_assert(K == rdS64);
    return int32_t(uint64_t(v) >> 48);
  }
}

// ---- The display level of one sample -----------------------------------------------------

inline uint64_t Omez(int64_t x, int64_t max) { return uint64_t(x < 0 ? 0 : x > max ? max : x); }
// x taken as unsigned, shifted right by 16, at most 65535.
inline uint64_t Posun16(int64_t x) { return std::min<uint64_t>(uint64_t(x) >> 16, 65535); }

template <TReprezentaceDat K>
inline uint8_t Uroven(typename TTyp<K>::Vz v, const TMapa& m) {
  if constexpr (K == rdS64) {
    if (v >= int64_t(m.U)) return m.bila;
    if (v <= int64_t(m.L)) return m.cerna;
    // v > L, so the unsigned difference is the exact positive difference.
    const float d = float(uint64_t(v) - m.L);
    return m.Z16(Posun16(RampaF(d, m.s)));
  } else {
    static_assert(std::is_unsigned_v<typename TTyp<K>::Vz>);
    const uint64_t w = v;
    if (w >= m.U) return m.bila;
    if (w <= m.L) return m.cerna;
    const int64_t x = RampaF(float(w - m.L), m.s);
    if constexpr (K == rdU8 || K == rdS8) {
      return m.Z16(std::min<uint64_t>(Omez(x, 65535) * 255, 65535));
    } else if constexpr (K == rdRGB8 || K == rdRawRGB8) {
      return m.Z8(Omez(x, 255));
    } else if constexpr (std::is_same_v<typename TTyp<K>::Vz, uint16_t>) {
      return m.Z16(Omez(x, 65535));
    } else {
      return m.Z16(Posun16(x));
    }
  }
}

inline uint32_t PixelSedy(uint8_t l) { return 0xFF000000u | uint32_t(l) * 0x010101u; }
inline uint32_t PixelRGB(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// ---- The table road: counts per sample value ----------------------------------------------

// Table kinds count into 32-bit counters per sample value and fold them into the 64-bit
// histograms at least every MaxBlok elements. Their count banks per channel: mono samples
// count alternately into two banks, so that increments of one value (the background of a
// frame) do not wait for each other; colour samples already alternate between the three
// channels' counters.
template <int Kanalu>
constexpr size_t BankyPoctu = Kanalu == 1 ? 2 : 1;

// Counters per bank: one per sample value of the 8- and 16-bit kinds; one per bin of the
// floating kinds, and after them the one their NaN samples count into.
template <TReprezentaceDat K>
constexpr size_t PocitadelBanky = Plovouci<K> ? ::PocitadelBanky
                                              : size_t(1) << (8 * sizeof(typename TTyp<K>::Vz));
// The bin of counter v of a bank.
template <TReprezentaceDat K>
inline size_t BinPocitadla(size_t v) {
  if constexpr (Plovouci<K>)
    return v;
  else
    return size_t(Bin<K>(typename TTyp<K>::Vz(v)));
}

// Folds the counts into the record's data histograms (and, with the level table `lv`, into the
// display histograms `hv`), leaving them zero, and widens the record's range of touched bins.
// The counters are scanned in groups, most of which hold nothing.
template <TReprezentaceDat K>
void PrelijPocty(TVlaknoPrepoctu& r, const uint8_t* lv, THistogramyVystupu* hv) {
  using T = TTyp<K>;
  constexpr size_t D = PocitadelBanky<K>;
  constexpr size_t Hodnot = Plovouci<K> ? BinuHistogramuDat : D;  // the counters of a bin
  constexpr size_t Skupina = 16;
  constexpr size_t Banky = BankyPoctu<T::Kanalu>;
  uint32_t* pocty = r.Pracovni.Pocty.data();
  size_t od = BinuHistogramuDat, po = 0;
  for (int c = 0; c < T::Kanalu; ++c) {
    uint32_t* p = pocty + c * Banky * D;
    uint64_t* hd = r.HistogramDat[c].data();
    if constexpr (Plovouci<K>)
      for (size_t b = 0; b < Banky; ++b) p[b * D + BinNan] = 0;
    for (size_t g = 0; g < Hodnot; g += Skupina) {
      uint32_t nekde = 0;
      for (size_t k = 0; k < Skupina; ++k)
        for (size_t b = 0; b < Banky; ++b) nekde |= p[b * D + g + k];
      if (!nekde) continue;
      for (size_t v = g; v < g + Skupina; ++v) {
        uint64_t n = 0;
        for (size_t b = 0; b < Banky; ++b) n += std::exchange(p[b * D + v], 0u);
        if (!n) continue;
        const size_t b = BinPocitadla<K>(v);
        hd[b] += n;
        if (lv) (*hv)[c][lv[v]] += n;
        od = std::min(od, b);
        po = std::max(po, b + 1);
      }
    }
  }
  if (od >= po) return;
  if (r.DatOd >= r.DatDo) {
    r.DatOd = uint32_t(od);
    r.DatDo = uint32_t(po);
  } else {
    r.DatOd = std::min(r.DatOd, uint32_t(od));
    r.DatDo = std::max(r.DatDo, uint32_t(po));
  }
}

// The counters of one job of a table kind: counted into between folds, all zero between jobs.
template <TReprezentaceDat K>
class TPocty {
 public:
  // `lv` and `hv`: the levels are counted too (a display job).
  TPocty(TVlaknoPrepoctu& r, const uint8_t* lv, THistogramyVystupu* hv) : r_(r), lv_(lv), hv_(hv) {
    constexpr size_t D = PocitadelBanky<K>;
    std::vector<uint32_t>& p = r.Pracovni.Pocty;
    p.resize(std::max(p.size(), TTyp<K>::Kanalu * BankyPoctu<TTyp<K>::Kanalu> * D), 0);
  }
  uint32_t* Pocitadla() { return r_.Pracovni.Pocty.data(); }
  // Counts the elements od .. po - 1 as pieces: pocitej(a, b) counts the elements a .. b - 1 of
  // a piece, and the counters are folded wherever they are full.
  template <class F>
  void PoDilech(uint64_t od, uint64_t po, F&& pocitej) {
    while (od < po) {
      const uint64_t konec = std::min(po, od + (MaxBlok - odPreliti_));
      pocitej(od, konec);
      if ((odPreliti_ += konec - od) == MaxBlok) Prelij();
      od = konec;
    }
  }
  // Folds the rest, which also leaves the counters zero for the next job.
  void Dokonci() {
    if (odPreliti_) Prelij();
  }

 private:
  void Prelij() {
    PrelijPocty<K>(r_, lv_, hv_);
    odPreliti_ = 0;
  }
  TVlaknoPrepoctu& r_;
  const uint8_t* lv_;
  THistogramyVystupu* hv_;
  uint64_t odPreliti_ = 0;  // elements counted since the last fold
};

// Row kernels of the table kinds. `pocty` holds one 32-bit count per channel and sample value.
// The grey pixel is made from the level rather than taken from a table of pixels: the level
// table is a quarter of the size, which keeps it in the fast caches.
template <class V, bool Pocitat>
void MapujSedy(const uint8_t* __restrict p, uint64_t n, uint32_t* __restrict o, const uint8_t* __restrict lv,
               uint32_t* __restrict pocty) {
  if constexpr (!Pocitat) {
#pragma GCC unroll 8
    for (uint64_t i = 0; i < n; ++i) o[i] = PixelSedy(lv[CtiVzorek<V>(p + i * sizeof(V))]);
  } else {
    constexpr size_t D = size_t(1) << (8 * sizeof(V));
    static_assert(BankyPoctu<1> == 2);
    // Each sample is mapped as it is counted.
    PocitejDoDvouBank(n, pocty, pocty + D, [&](uint64_t i) {
      const V v = CtiVzorek<V>(p + i * sizeof(V));
      o[i] = PixelSedy(lv[v]);
      return v;
    });
  }
}

template <class V, bool Pocitat>
void MapujRGB(const uint8_t* __restrict p, uint64_t n, uint32_t* __restrict o, const uint8_t* __restrict lv,
              uint32_t* __restrict pocty) {
  constexpr size_t D = size_t(1) << (8 * sizeof(V));
#pragma GCC unroll 4
  for (uint64_t i = 0; i < n; ++i, p += 3 * sizeof(V)) {
    const V r = CtiVzorek<V>(p), g = CtiVzorek<V>(p + sizeof(V)), b = CtiVzorek<V>(p + 2 * sizeof(V));
    o[i] = PixelRGB(lv[r], lv[g], lv[b]);
    if constexpr (Pocitat) {
      ++pocty[r];
      ++pocty[D + g];
      ++pocty[2 * D + b];
    }
  }
}

template <TReprezentaceDat K, bool Pocitat>
void Mapuj(const uint8_t* p, uint64_t n, uint32_t* o, const uint8_t* lv, uint32_t* pocty) {
  if constexpr (TTyp<K>::Kanalu == 1)
    MapujSedy<typename TTyp<K>::Vz, Pocitat>(p, n, o, lv, pocty);
  else
    MapujRGB<typename TTyp<K>::Vz, Pocitat>(p, n, o, lv, pocty);
}

// ---- The floating kinds' table -------------------------------------------------------------

// The table of a floating kind holds the level of each 16-bit ramp value y (Z16(y)), then the
// levels of the samples at or below the lower limit and at or above the upper one.
constexpr uint32_t IndexCerne = 65536, IndexBile = 65537;
constexpr size_t UrovniPlovouci = 65538;

// The limits and the scale of a floating kind in its precision.
template <class F>
struct TRampa {
  F u, l, s;
  F s16;  // s x 2^-16, for 32-bit floats with a positive scale
  explicit TRampa(const TMapa& m) : u(F(m.U)), l(F(m.L)), s(F(m.s)), s16(s * F(0x1p-16)) {}
};

// The table entry of a floating sample v: the ramp's value y strictly between the limits, with
// the arithmetic of the per-sample mapping bit for bit. 32-bit floats: x = trunc((v - L) x s)
// in single precision and y = x >> 16 as unsigned, at most 65535, so a product that is NaN, at
// most -1 or beyond 64-bit integers gives 65535. 64- and 80-bit floats: x = trunc(s x (v - L))
// in the sample's precision held within 0..65535, a product that is NaN or beyond 64-bit
// integers giving 0. A NaN sample lies between no limits and takes the ramp's value of NaN.
// `Kladne`: the scale is positive (as the controls' always is), so that the product of a sample
// between the limits is NaN or not negative, which spares a test.
template <bool Kladne, class F>
inline uint32_t IndexUrovne(F v, const TRampa<F>& r) {
  uint32_t y;
  if constexpr (std::is_same_v<F, float>) {
    // x >> 16 is the truncation of q = p x 2^-16 with p = (v - L) x s, the scaling exact
    // wherever q is not below 1.
    if constexpr (Kladne) {
      // One product gives the same q: (v - L) x s16 rounds as p x 2^-16 wherever q is not
      // below 1 (s16 is exact from s >= 2^-110 on, and below that q stays below 1, v - L being
      // below 2^64), and a product beyond the floats is clamped to 65535 as p's infinity is.
      const float q = (v - r.l) * r.s16;
      y = uint32_t(int32_t(q < 65535.0f ? q : 65535.0f));
    } else {
      const float p = (v - r.l) * r.s, q = p * 0x1p-16f;
      const float z = q > 0.0f ? (q < 65535.0f ? q : 65535.0f) : 0.0f;
      y = p > -1.0f ? uint32_t(int32_t(z)) : 65535u;
    }
  } else {
    const F p = (v - r.l) * r.s;
    const F z = Kladne || p > F(0) ? (p < F(65535) ? p : F(65535)) : F(0);
    y = p < F(0x1p63) ? uint32_t(int32_t(z)) : 0u;
  }
  return v >= r.u ? IndexBile : v <= r.l ? IndexCerne : y;
}

// Table entries and bins are computed for this many elements at a time.
constexpr size_t BlokPlovouci = 64;

// The table entries of the n <= BlokPlovouci * 3 samples at p (W bytes each), and with `biny`
// their data bins (BinNan for NaN); the loops have no branches, so that the compiler works on
// whole vectors.
template <bool Kladne, class F, size_t W, size_t N>
inline void IndexyBloku(const uint8_t* __restrict p, const TRampa<F>& r, uint32_t* __restrict ix,
                        uint32_t* __restrict biny) {
  for (size_t j = 0; j < N; ++j) ix[j] = IndexUrovne<Kladne>(CtiVzorek<F, W>(p + j * W), r);
  if (biny)
    for (size_t j = 0; j < N; ++j) biny[j] = BinPlovouci(CtiVzorek<F, W>(p + j * W));
}

// The level of every sample value; only the values strictly between the limits need the ramp.
template <TReprezentaceDat K>
void VytvorUrovne(uint8_t* lv, const TMapa& m) {
  if constexpr (Plovouci<K>) {
    for (uint32_t y = 0; y < 65536; ++y) lv[y] = m.Z16(y);
    lv[IndexCerne] = m.cerna;
    lv[IndexBile] = m.bila;
  } else {
    using V = typename TTyp<K>::Vz;
    constexpr uint64_t D = uint64_t(1) << (8 * sizeof(V));
    const uint64_t bila = std::min<uint64_t>(m.U, D);                        // v >= U: white
    const uint64_t cerna = std::min<uint64_t>(m.L < D ? m.L + 1 : D, bila);  // v <= L below U: black
    std::memset(lv, m.cerna, cerna);
    for (uint64_t v = cerna; v < bila; ++v) lv[v] = Uroven<K>(V(v), m);
    std::memset(lv + bila, m.bila, D - bila);
  }
}

// Entries of a kind's level table.
template <TReprezentaceDat K>
constexpr size_t UrovniTabulky = Plovouci<K> ? UrovniPlovouci
                                             : size_t(1) << (8 * sizeof(typename TTyp<K>::Vz));

// The record's own level table for the mapping `m`, made again only when the mapping (or
// the gamma table's contents) changed since it was made. The table of a floating kind does not
// depend on the limits or the scale.
template <TReprezentaceDat K>
const uint8_t* PripravUrovne(TVlaknoPrepoctu::TPracovni& pr, const TMapa& m) {
  constexpr size_t D = UrovniTabulky<K>;
  const TVlaknoPrepoctu::TKlicUrovni klic =
      Plovouci<K> ? TVlaknoPrepoctu::TKlicUrovni{K, 0, 0, 0, m.inv}
                  : TVlaknoPrepoctu::TKlicUrovni{K, m.U, m.L, std::bit_cast<uint32_t>(m.s), m.inv};
  const bool stejnaGamma = m.lut ? pr.GammaUrovni.size() == std::tuple_size_v<TGammaLut> &&
                                       std::memcmp(pr.GammaUrovni.data(), m.lut, sizeof(TGammaLut)) == 0
                                 : pr.GammaUrovni.empty();
  if (pr.UrovnePlatne && pr.KlicUrovni == klic && pr.Urovne.size() == D && stejnaGamma)
    return pr.Urovne.data();
  pr.UrovnePlatne = false;
  pr.Urovne.resize(D);
  if (m.lut)
    pr.GammaUrovni.assign(m.lut, m.lut + std::tuple_size_v<TGammaLut>);
  else
    pr.GammaUrovni.clear();
  VytvorUrovne<K>(pr.Urovne.data(), m);
  pr.KlicUrovni = klic;
  pr.UrovnePlatne = true;
  return pr.Urovne.data();
}

// Counts the samples of a table kind by value, of a floating kind by bin (a block's bins
// computed at once).
template <TReprezentaceDat K>
void PocitejPoUsecich(const TUlohaHistogramu& u, TVlaknoPrepoctu& r) {
  using V = typename TTyp<K>::Vz;
  constexpr int Kanalu = TTyp<K>::Kanalu;
  constexpr size_t D = PocitadelBanky<K>;
  const uint8_t* data = u.Vstup.Data.data();
  TPocty<K> pocty(r, nullptr, nullptr);
  uint32_t* pc = pocty.Pocitadla();
  for (TUseky useky(u.Vstup); useky.Dalsi();)
    pocty.PoDilech(useky.Od(), useky.Po(), [&](uint64_t od, uint64_t po) {
      PocitejPrvky<V, Kanalu, BajtuVzorku<K>, D>(data + od * BajtuPrvku<K>, po - od, pc);
    });
  pocty.Dokonci();
}

template <TReprezentaceDat K>
void ZobrazTabulkou(TUlohaZobrazeni& u, TVlaknoPrepoctu& r) {
  TVlaknoPrepoctu::TPracovni& pr = r.Pracovni;
  const uint8_t* lv = pr.SdileneUrovne ? pr.SdileneUrovne : PripravUrovne<K>(pr, TMapa(u.Mapovani, K));
  const uint8_t* data = u.Vstup.Data.data();
  TUseky useky(u.Vstup, u.Vystup, u.Sirka, pr.SouctyZmenseni);
  if (u.BezPocitani) {
    while (useky.Dalsi())
      PoRadcich(u.Vystup, u.Sirka, useky.Od(), useky.Po(), [&](uint64_t od, uint64_t n, uint32_t* o) {
        Mapuj<K, false>(data + od * BajtuPrvku<K>, n, o, lv, nullptr);
      });
    return;
  }
  TPocty<K> pocty(r, lv, &u.HistogramVystupu);
  uint32_t* pc = pocty.Pocitadla();
  while (useky.Dalsi())
    pocty.PoDilech(useky.Od(), useky.Po(), [&](uint64_t blok, uint64_t konec) {
      PoRadcich(u.Vystup, u.Sirka, blok, konec, [&](uint64_t od, uint64_t n, uint32_t* o) {
        Mapuj<K, true>(data + od * BajtuPrvku<K>, n, o, lv, pc);
      });
    });
  pocty.Dokonci();
}

// ---- The float road ------------------------------------------------------------------------

// The display histograms of a float job, counted into banks of their own while it runs: mono
// levels by turns into four, so that runs of one level (the background) do not wait for each
// other; colour levels into two per channel. The banks' counters are 32-bit, half the cache of
// 64-bit ones: they are added into the job's histograms before they could overflow.
template <int Kanalu>
struct TPoctyUrovni {
  static constexpr size_t Banky = Kanalu == 1 ? 4 : 2;
  uint32_t n[Banky][Kanalu][UrovniVystupu] = {};
  // m (<= BlokPlovouci) more elements have been counted.
  void Pricti(uint64_t m, THistogramyVystupu& hv) {
    if ((odSecteni_ += m) > MaxBlok - BlokPlovouci) Secti(hv);
  }
  // Adds the banks into hv and empties them.
  void Secti(THistogramyVystupu& hv) {
    for (size_t b = 0; b < Banky; ++b)
      for (int c = 0; c < Kanalu; ++c)
        for (uint32_t q = 0; q < UrovniVystupu; ++q) hv[c][q] += std::exchange(n[b][c][q], 0u);
    odSecteni_ = 0;
  }

 private:
  uint64_t odSecteni_ = 0;  // elements counted since the banks were last added up
};

// Maps the n elements at p (n <= BlokPlovouci) to the pixels at o through the level table lv,
// counting the levels into `urovne` and, with `pocty`, the data bins into the banks of the
// record's counters (mono by turns into two, colour one per channel).
template <TReprezentaceDat K, bool Kladne>
inline void MapujBlokPlovouci(const uint8_t* __restrict p, uint64_t n, uint32_t* __restrict o,
                              const uint8_t* __restrict lv, const TRampa<typename TTyp<K>::Vz>& r,
                              TPoctyUrovni<TTyp<K>::Kanalu>& urovne, uint32_t* __restrict pocty) {
  using F = typename TTyp<K>::Vz;
  constexpr int Kanalu = TTyp<K>::Kanalu;
  constexpr size_t W = BajtuVzorku<K>, N = BlokPlovouci * Kanalu;
  uint32_t ix[N], biny[N];
  uint32_t* b = pocty ? biny : nullptr;
  if (n == BlokPlovouci) {
    ZadejPredem(p, N * W);
    IndexyBloku<Kladne, F, W, N>(p, r, ix, b);
  } else {
    for (size_t j = 0; j < n * Kanalu; ++j)
      IndexyBloku<Kladne, F, W, 1>(p + j * W, r, ix + j, b ? b + j : nullptr);
  }
  if constexpr (Kanalu == 1) {
    // Two table entries or bins a load; the bins are counted with the levels, those of even
    // elements into the first bank, of odd ones into the second.
    constexpr size_t D = PocitadelBanky<K>;
    const auto dva = [](const uint32_t* q, uint32_t& x, uint32_t& y) {
      constexpr unsigned Prvni = std::endian::native == std::endian::little ? 0 : 32;
      uint64_t d;
      std::memcpy(&d, q, sizeof d);
      x = uint32_t(d >> Prvni);
      y = uint32_t(d >> (32 - Prvni));
    };
    uint64_t i = 0;
    for (; i + 4 <= n; i += 4) {
      uint32_t y0, y1, y2, y3;
      dva(ix + i, y0, y1);
      dva(ix + i + 2, y2, y3);
      const uint8_t l0 = lv[y0], l1 = lv[y1], l2 = lv[y2], l3 = lv[y3];
      o[i] = PixelSedy(l0);
      o[i + 1] = PixelSedy(l1);
      o[i + 2] = PixelSedy(l2);
      o[i + 3] = PixelSedy(l3);
      ++urovne.n[0][0][l0];
      ++urovne.n[1][0][l1];
      ++urovne.n[2][0][l2];
      ++urovne.n[3][0][l3];
      if (b) {
        uint32_t b0, b1, b2, b3;
        dva(b + i, b0, b1);
        dva(b + i + 2, b2, b3);
        ++pocty[b0];
        ++pocty[D + b1];
        ++pocty[b2];
        ++pocty[D + b3];
      }
    }
    for (; i < n; ++i) {
      const uint8_t l = lv[ix[i]];
      o[i] = PixelSedy(l);
      ++urovne.n[0][0][l];
      if (b) ++pocty[(i & 1) * D + b[i]];
    }
  } else {
    // Pixel i counts into bank i % 2.
    const auto pixel = [&](uint64_t i, auto& u) {
      const uint8_t lr = lv[ix[3 * i]], lg = lv[ix[3 * i + 1]], lb = lv[ix[3 * i + 2]];
      o[i] = PixelRGB(lr, lg, lb);
      ++u[0][lr];
      ++u[1][lg];
      ++u[2][lb];
    };
    uint64_t i = 0;
    for (; i + 2 <= n; i += 2) {
      pixel(i, urovne.n[0]);
      pixel(i + 1, urovne.n[1]);
    }
    if (i < n) pixel(i, urovne.n[0]);
    if (b) PocitejBiny<Kanalu>(b, n, pocty);
  }
}

// Maps a row's n elements block by block, adding the level banks into hv before they could
// overflow. (The display range is not used.)
template <TReprezentaceDat K, bool Kladne>
void MapujPlovouci(const uint8_t* __restrict p, uint64_t n, uint32_t* __restrict o,
                   const uint8_t* __restrict lv, const TRampa<typename TTyp<K>::Vz>& r,
                   TPoctyUrovni<TTyp<K>::Kanalu>& urovne, uint32_t* __restrict pocty, THistogramyVystupu& hv,
                   const TRozsahZobrazeni&) {
  for (uint64_t i = 0; i < n; i += BlokPlovouci) {
    const uint64_t m = std::min<uint64_t>(BlokPlovouci, n - i);
    MapujBlokPlovouci<K, Kladne>(p + i * BajtuPrvku<K>, m, o + i, lv, r, urovne, pocty);
    urovne.Pricti(m, hv);
  }
}

// The row of a kind K with the display range z: each block's values n, then those mapped as
// samples of the 32-bit float kind.
template <TReprezentaceDat K, bool Kladne>
void MapujRozsahem(const uint8_t* __restrict p, uint64_t n, uint32_t* __restrict o, const uint8_t* __restrict lv,
                   const TRampa<float>& r, TPoctyUrovni<TTyp<K>::Kanalu>& urovne, uint32_t* __restrict pocty,
                   THistogramyVystupu& hv, const TRozsahZobrazeni& z) {
  constexpr int Kanalu = TTyp<K>::Kanalu;
  float v[BlokPlovouci * Kanalu];
  for (uint64_t i = 0; i < n; i += BlokPlovouci) {
    const uint64_t m = std::min<uint64_t>(BlokPlovouci, n - i);
    const uint8_t* q = p + i * BajtuPrvku<K>;
    if (m == BlokPlovouci) {
      ZadejPredem(q, m * BajtuPrvku<K>);
      NaStupniciBloku<typename TTyp<K>::Vz, BajtuVzorku<K>, BlokPlovouci * Kanalu>(q, m * Kanalu, z, v);
    } else {
      NaStupniciBloku<typename TTyp<K>::Vz, BajtuVzorku<K>>(q, m * Kanalu, z, v);
    }
    MapujBlokPlovouci<Mapovany<K>, Kladne>(reinterpret_cast<const uint8_t*>(v), m, o + i, lv, r, urovne, pocty);
    urovne.Pricti(m, hv);
  }
}

#ifdef KELVORA_SIMD_X86
// A row on 256-bit vectors: every routine the row `Radek` calls is built into it for AVX2
// (without FMA, so that every product is rounded as in the portable row).
#pragma GCC push_options
#pragma GCC target("avx2")
template <auto Radek, class F, int Kanalu>
[[gnu::flatten]] void RadekAvx2(const uint8_t* __restrict p, uint64_t n, uint32_t* __restrict o,
                                const uint8_t* __restrict lv, const TRampa<F>& r, TPoctyUrovni<Kanalu>& urovne,
                                uint32_t* __restrict pocty, THistogramyVystupu& hv, const TRozsahZobrazeni& z) {
  Radek(p, n, o, lv, r, urovne, pocty, hv, z);
}
#pragma GCC pop_options
#endif

std::atomic<bool> plovouciSAvx2{true};

// Maps the samples of kind K through the table of the ramp's values of kind M (K itself, or
// the kind it is mapped as through its display range) row by row with `Radek` (a
// MapujPlovouci or MapujRozsahem of these kinds), counting the levels and, unless
// BezPocitani, the samples.
template <TReprezentaceDat K, TReprezentaceDat M, auto Radek>
void ZobrazPlovouciS(TUlohaZobrazeni& u, TVlaknoPrepoctu& r) {
  TVlaknoPrepoctu::TPracovni& pr = r.Pracovni;
  const TMapa m(u.Mapovani, M);
  const uint8_t* lv = pr.SdileneUrovne ? pr.SdileneUrovne : PripravUrovne<M>(pr, m);
  const TRampa<typename TTyp<M>::Vz> rampa(m);
  const uint8_t* data = u.Vstup.Data.data();
  TPoctyUrovni<TTyp<M>::Kanalu> urovne;
  std::optional<TPocty<M>> pocty;
  if (!u.BezPocitani) pocty.emplace(r, nullptr, nullptr);
  uint32_t* pc = pocty ? pocty->Pocitadla() : nullptr;
  const auto mapuj = [&](uint64_t blok, uint64_t konec) {
    PoRadcich(u.Vystup, u.Sirka, blok, konec, [&](uint64_t od, uint64_t n, uint32_t* o) {
      Radek(data + od * BajtuPrvku<K>, n, o, lv, rampa, urovne, pc, u.HistogramVystupu, u.Vstup.Rozsah);
    });
  };
  for (TUseky useky(u.Vstup, u.Vystup, u.Sirka, pr.SouctyZmenseni); useky.Dalsi();)
    if (pocty)
      pocty->PoDilech(useky.Od(), useky.Po(), mapuj);
    else
      mapuj(useky.Od(), useky.Po());
  if (pocty) pocty->Dokonci();
  urovne.Secti(u.HistogramVystupu);
}

// The float road of kind K mapped as kind M: the row `Kladny` for a positive scale, else
// `Obecny`, on 256-bit vectors where it may.
template <TReprezentaceDat K, TReprezentaceDat M, auto Kladny, auto Obecny>
void ZobrazPlovouciJako(TUlohaZobrazeni& u, TVlaknoPrepoctu& r) {
  const bool kladne = u.Mapovani.Meritko > 0;
#ifdef KELVORA_SIMD_X86
  using F = typename TTyp<M>::Vz;
  constexpr int C = TTyp<M>::Kanalu;
  if (Instrukce().Avx2 && plovouciSAvx2.load(std::memory_order_relaxed))
    return kladne ? ZobrazPlovouciS<K, M, &RadekAvx2<Kladny, F, C>>(u, r)
                  : ZobrazPlovouciS<K, M, &RadekAvx2<Obecny, F, C>>(u, r);
#endif
  kladne ? ZobrazPlovouciS<K, M, Kladny>(u, r) : ZobrazPlovouciS<K, M, Obecny>(u, r);
}

template <TReprezentaceDat K>
void ZobrazPlovouci(TUlohaZobrazeni& u, TVlaknoPrepoctu& r) {
  ZobrazPlovouciJako<K, K, &MapujPlovouci<K, true>, &MapujPlovouci<K, false>>(u, r);
}

// ---- The range road -------------------------------------------------------------------------

// Counts the values n of the samples by their bins, as the mapped kind's samples count.
template <TReprezentaceDat K>
void PocitejRozsahem(const TUlohaHistogramu& u, TVlaknoPrepoctu& r) {
  const uint8_t* data = u.Vstup.Data.data();
  TPocty<Mapovany<K>> pocty(r, nullptr, nullptr);
  uint32_t* pc = pocty.Pocitadla();
  for (TUseky useky(u.Vstup); useky.Dalsi();)
    pocty.PoDilech(useky.Od(), useky.Po(), [&](uint64_t od, uint64_t po) {
      PocitejNaStupnici<typename TTyp<K>::Vz, TTyp<K>::Kanalu, BajtuVzorku<K>>(data + od * BajtuPrvku<K>, po - od,
                                                                              u.Vstup.Rozsah, pc);
    });
  pocty.Dokonci();
}

template <TReprezentaceDat K>
void ZobrazRozsahem(TUlohaZobrazeni& u, TVlaknoPrepoctu& r) {
  ZobrazPlovouciJako<K, Mapovany<K>, &MapujRozsahem<K, true>, &MapujRozsahem<K, false>>(u, r);
}

// ---- The sample-by-sample road ------------------------------------------------------------

template <TReprezentaceDat K>
inline void PocitejVzorek(THistogramyDat& hd, int c, typename TTyp<K>::Vz v) {
  const int32_t b = Bin<K>(v);
  if (b >= 0) ++hd[c][size_t(b)];
}

template <TReprezentaceDat K>
void PocitejPoVzorcich(const TUlohaHistogramu& u, TVlaknoPrepoctu& r) {
  r.DatOd = 0;
  r.DatDo = BinuHistogramuDat;
  for (TUseky useky(u.Vstup); useky.Dalsi();) {
    const uint8_t* p = u.Vstup.Data.data() + useky.Od() * BajtuPrvku<K>;
    for (uint64_t i = useky.Od(); i < useky.Po(); ++i, p += BajtuPrvku<K>)
      for (int c = 0; c < TTyp<K>::Kanalu; ++c)
        PocitejVzorek<K>(r.HistogramDat, c, Cti<K>(p + c * BajtuVzorku<K>));
  }
}

// Counts the samples whether or not BezPocitani: their data histograms are never known.
template <TReprezentaceDat K>
void ZobrazPoVzorcich(TUlohaZobrazeni& u, TVlaknoPrepoctu& r) {
  const TMapa m(u.Mapovani, K);
  THistogramyVystupu& hv = u.HistogramVystupu;
  r.DatOd = 0;
  r.DatDo = BinuHistogramuDat;
  for (TUseky useky(u.Vstup, u.Vystup, u.Sirka, r.Pracovni.SouctyZmenseni); useky.Dalsi();)
    PoRadcich(u.Vystup, u.Sirka, useky.Od(), useky.Po(), [&](uint64_t od, uint64_t n, uint32_t* o) {
      const uint8_t* p = u.Vstup.Data.data() + od * BajtuPrvku<K>;
      for (uint64_t i = 0; i < n; ++i, p += BajtuPrvku<K>) {
        if constexpr (TTyp<K>::Kanalu == 1) {
          const auto v = Cti<K>(p);
          const uint8_t l = Uroven<K>(v, m);
          o[i] = PixelSedy(l);
          ++hv[0][l];
          PocitejVzorek<K>(r.HistogramDat, 0, v);
        } else {
          uint8_t l[3];
          for (int c = 0; c < 3; ++c) {
            const auto v = Cti<K>(p + c * BajtuVzorku<K>);
            l[c] = Uroven<K>(v, m);
            ++hv[c][l[c]];
            PocitejVzorek<K>(r.HistogramDat, c, v);
          }
          o[i] = PixelRGB(l[0], l[1], l[2]);
        }
      }
    });
}

// ---- The road of each kind ------------------------------------------------------------------

// Unsigned 64-bit samples are neither counted nor mapped.
void NicNepocitej(const TUlohaHistogramu&, TVlaknoPrepoctu&) {}
void NicNezobrazuj(TUlohaZobrazeni&, TVlaknoPrepoctu&) {}

// The roads of a kind's histogram job and display job.
struct TCesty {
  TUlohaHistogramu::TBeh histogram;
  TUlohaZobrazeni::TBeh zobrazeni;
};

template <TReprezentaceDat K>
constexpr TCesty Cesty(bool rozsahem) {
  if constexpr (MaRozsahZobrazeni(K))
    if (rozsahem) return {&PocitejRozsahem<K>, &ZobrazRozsahem<K>};
  if constexpr (K == rdU64)
    return {&NicNepocitej, &NicNezobrazuj};
  else if constexpr (TTyp<K>::Tabulkou)
    return {&PocitejPoUsecich<K>, &ZobrazTabulkou<K>};
  else if constexpr (Plovouci<K>)
    return {&PocitejPoUsecich<K>, &ZobrazPlovouci<K>};
  else
    return {&PocitejPoVzorcich<K>, &ZobrazPoVzorcich<K>};
}

// The kind whose level table a job maps through.
TReprezentaceDat MapovanyTyp(const TVstupUlohy& v) { return MapovanyTyp(v.TypDat, v.Rozsah); }

// The same mapping of two display jobs mapped as one kind: one level table serves both.
bool StejneMapovani(const TUlohaZobrazeni& a, const TUlohaZobrazeni& b) {
  const TMapovani &x = a.Mapovani, &y = b.Mapovani;
  return MapovanyTyp(a.Vstup) == MapovanyTyp(b.Vstup) && x.HorniMez == y.HorniMez && x.DolniMez == y.DolniMez &&
         std::bit_cast<uint32_t>(x.Meritko) == std::bit_cast<uint32_t>(y.Meritko) && x.Inverze == y.Inverze &&
         x.Gamma == y.Gamma;
}

}  // namespace

bool TUlohaHistogramu::Priprav() {
  Beh = nullptr;
  if (!RozsahVeVzorcich(Vstup)) return false;
  PodleTypu(Vstup.TypDat, [&](auto k) { Beh = Cesty<decltype(k)::value>(Vstup.Rozsah.Plati).histogram; });
  return Beh != nullptr;
}

bool TUlohaZobrazeni::Priprav() {
  Beh = nullptr;
  if (!RozsahVeVzorcich(Vstup) || !VystupPlatny(Vystup, Sirka)) return false;
  PodleTypu(Vstup.TypDat, [&](auto k) { Beh = Cesty<decltype(k)::value>(Vstup.Rozsah.Plati).zobrazeni; });
  return Beh != nullptr;
}

void prepocet::PlovouciSAvx2(bool smi) { plovouciSAvx2.store(smi, std::memory_order_relaxed); }

void prepocet::SdilejUrovne(std::span<TVlaknoPrepoctu> ulohy) {
  for (size_t i = 0; i < ulohy.size(); ++i) {
    TVlaknoPrepoctu& r = ulohy[i];
    r.Pracovni.SdileneUrovne = nullptr;
    const TUlohaZobrazeni* u = std::get_if<TUlohaZobrazeni>(&r.Uloha);
    if (!u || !u->Beh || (!u->Vstup.Kusy && u->Vstup.KonecPrvku <= u->Vstup.PrvniPrvek)) continue;
    PodleTypu(MapovanyTyp(u->Vstup), [&](auto k) {
      constexpr TReprezentaceDat K = decltype(k)::value;
      if constexpr (TTyp<K>::Tabulkou || Plovouci<K>) {
        for (size_t j = 0; j < i; ++j) {
          const TUlohaZobrazeni* d = std::get_if<TUlohaZobrazeni>(&ulohy[j].Uloha);
          if (ulohy[j].Pracovni.SdileneUrovne && d && StejneMapovani(*d, *u)) {
            r.Pracovni.SdileneUrovne = ulohy[j].Pracovni.SdileneUrovne;
            return;
          }
        }
        r.Pracovni.SdileneUrovne = PripravUrovne<K>(r.Pracovni, TMapa(u->Mapovani, K));
      }
    });
  }
}

TReprezentaceDat MapovanyTyp(TReprezentaceDat typ, const TRozsahZobrazeni& rozsah) {
  if (!rozsah.Plati || !MaRozsahZobrazeni(typ)) return typ;
  return InfoTypu(typ).Barevny ? rdRGBF32 : rdF32;
}

bool MapujeTabulkou(TReprezentaceDat typ) {
  bool tabulkou = false;
  PodleTypu(typ, [&](auto k) { tabulkou = TTyp<decltype(k)::value>::Tabulkou; });
  return tabulkou;
}

bool MapujeBezPocitaniDat(TReprezentaceDat typ) {
  bool bez = false;
  PodleTypu(typ, [&](auto k) { bez = TTyp<decltype(k)::value>::Tabulkou || Plovouci<decltype(k)::value>; });
  return bez;
}

bool HistogramyVystupuZDat(const TVlaknoPrepoctu& r, const THistogramyDat& data, THistogramyVystupu& sumy) {
  const TUlohaZobrazeni* u = std::get_if<TUlohaZobrazeni>(&r.Uloha);
  if (!u || !MapujeTabulkou(u->Vstup.TypDat)) return false;
  const TReprezentaceDat typ = u->Vstup.TypDat;
  const size_t D = InfoTypu(typ).BajtuNaVzorek == 1 ? 256 : 65536;
  const int posun = D == 256 ? 8 : 0;  // the data bin of a sample value
  const std::vector<uint8_t>& lv = r.Pracovni.Urovne;
  if (!r.Pracovni.UrovnePlatne || r.Pracovni.KlicUrovni.Typ != typ || lv.size() != D) return false;
  const int kanalu = InfoTypu(typ).Barevny ? 3 : 1;
  for (int c = 0; c < kanalu; ++c) {
    if (data[c].size() != BinuHistogramuDat) return false;
    for (size_t v = 0; v < D; ++v) sumy[c][lv[v]] += data[c][v << posun];
  }
  return true;
}

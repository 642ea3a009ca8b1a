// The histogram and the display jobs. Each kind goes one of two roads, chosen when the job is
// prepared: the 8- and 16-bit kinds through tables by sample value (levels from a table, counts
// per value folded into the histograms afterwards), the wider and floating kinds sample by
// sample (level and bin computed for each).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "render/prepocet_spolecne.h"
#include "render/vlakna_prepocet_obrazu.h"

static_assert(sizeof(long double) >= 10, "kind 15 needs the x87 extended format");

using namespace prepocet;

namespace {

template <TReprezentaceDat K>
inline typename TTyp<K>::Vz Cti(const uint8_t* p) {
  typename TTyp<K>::Vz v{};
  std::memcpy(&v, p, BajtuVzorku<K>);
  return v;
}

// ---- Data-histogram bins -------------------------------------------------------------------

template <TReprezentaceDat K>
inline int32_t Bin(typename TTyp<K>::Vz v) {
  if constexpr (K == rdU8 || K == rdS8 || K == rdRGB8 || K == rdRawRGB8) {
    return int32_t(v) << 8;
  } else if constexpr (std::is_same_v<typename TTyp<K>::Vz, uint16_t>) {
    return v;
  } else if constexpr (std::is_same_v<typename TTyp<K>::Vz, uint32_t>) {
    return int32_t(v >> 16);
  } else if constexpr (K == rdS64) {
    return int32_t(uint64_t(v) >> 48);
  } else if constexpr (K == rdU64) {
    return -1;
  } else if constexpr (K == rdF32 || K == rdRGBF32) {
    if (std::isnan(v)) return -1;
    if (v < 65536.0f) return 0;
    if (v >= 4294967296.0f) return 65535;
    return int32_t(uint64_t(v) >> 16);
  } else if constexpr (K == rdF64) {
    if (std::isnan(v)) return -1;
    if (v < 281474976710656.0) return 0;  // 2^48
    if (v >= 18446744073709551616.0) return 65535;
    return int32_t(uint64_t(v) >> 48);
  } else {
    static_assert(K == rdF80);
    if (std::isnan(v)) return -1;
    if (v < 1.0L) return 0;
    if (v >= 65536.0L) return 65535;
    return int32_t(v);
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
  } else if constexpr (K == rdF32 || K == rdRGBF32) {
    const float u = float(m.U), l = float(m.L);
    if (v >= u) return m.bila;
    if (v <= l) return m.cerna;
    return m.Z16(Posun16(RampaF(v - l, m.s)));  // NaN: x is the most negative integer -> white
  } else if constexpr (K == rdF64) {
    const double u = double(m.U), l = double(m.L);
    if (v >= u) return m.bila;
    if (v <= l) return m.cerna;
    return m.Z16(Omez(OrezNaCele<int64_t>(double(m.s) * (v - l)), 65535));
  } else if constexpr (K == rdF80) {
    const long double u = (long double)m.U, l = (long double)m.L;
    if (v >= u) return m.bila;
    if (v <= l) return m.cerna;
    return m.Z16(Omez(OrezNaCele<int64_t>((v - l) * (long double)m.s), 65535));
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
// histograms at least every 2^32 - 1 elements.
constexpr uint64_t MaxBlok = 0xFFFFFFFFull;

// Count banks per channel of the table kinds: mono samples count alternately into two banks,
// so that increments of one value (the background of a frame) do not wait for each other;
// colour samples already alternate between the three channels' counters.
template <int Kanalu>
constexpr size_t BankyPoctu = Kanalu == 1 ? 2 : 1;

// Folds the counts into the record's data histograms (and, with the level table `lv`, into the
// display histograms `hv`), leaving them zero, and widens the record's range of touched bins.
// The counters are scanned in groups, most of which hold nothing.
template <TReprezentaceDat K>
void PrelijPocty(TVlaknoPrepoctu& r, const uint8_t* lv, THistogramyVystupu* hv) {
  using T = TTyp<K>;
  using V = typename T::Vz;
  constexpr size_t D = size_t(1) << (8 * sizeof(V));
  constexpr size_t Skupina = 16;
  constexpr size_t Banky = BankyPoctu<T::Kanalu>;
  uint32_t* pocty = r.Pracovni.Pocty.data();
  size_t od = BinuHistogramuDat, po = 0;
  for (int c = 0; c < T::Kanalu; ++c) {
    uint32_t* p = pocty + c * Banky * D;
    uint64_t* hd = r.HistogramDat[c].data();
    for (size_t g = 0; g < D; g += Skupina) {
      uint32_t nekde = 0;
      for (size_t k = 0; k < Skupina; ++k)
        for (size_t b = 0; b < Banky; ++b) nekde |= p[b * D + g + k];
      if (!nekde) continue;
      for (size_t v = g; v < g + Skupina; ++v) {
        uint64_t n = 0;
        for (size_t b = 0; b < Banky; ++b) n += std::exchange(p[b * D + v], 0u);
        if (!n) continue;
        const size_t b = size_t(Bin<K>(V(v)));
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
    constexpr size_t D = size_t(1) << (8 * sizeof(typename TTyp<K>::Vz));
    std::vector<uint32_t>& p = r.Pracovni.Pocty;
    p.resize(std::max(p.size(), TTyp<K>::Kanalu * BankyPoctu<TTyp<K>::Kanalu> * D), 0);
  }
  uint32_t* Pocitadla() { return r_.Pracovni.Pocty.data(); }
  // Elements that may be counted before the next fold.
  uint64_t Zbyva() const { return MaxBlok - odPreliti_; }
  void Pricti(uint64_t n) {
    if ((odPreliti_ += n) == MaxBlok) Prelij();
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
template <class V>
inline V Nacti(const uint8_t* p) {
  V v;
  std::memcpy(&v, p, sizeof(V));
  return v;
}

template <class V, int Kanalu>
void PocitejUsek(const uint8_t* __restrict p, uint64_t n, uint32_t* __restrict pocty) {
  constexpr size_t D = size_t(1) << (8 * sizeof(V));
  if constexpr (Kanalu == 1) {
    static_assert(BankyPoctu<1> == 2);
    PocitejDoDvouBank(n, pocty, pocty + D, [p](uint64_t i) { return Nacti<V>(p + i * sizeof(V)); });
  } else {
#pragma GCC unroll 4
    for (uint64_t i = 0; i < n; ++i, p += 3 * sizeof(V)) {
      const V r = Nacti<V>(p), g = Nacti<V>(p + sizeof(V)), b = Nacti<V>(p + 2 * sizeof(V));
      ++pocty[r];
      ++pocty[D + g];
      ++pocty[2 * D + b];
    }
  }
}

// The grey pixel is made from the level rather than taken from a table of pixels: the level
// table is a quarter of the size, which keeps it in the fast caches.
template <class V, bool Pocitat>
void MapujSedy(const uint8_t* __restrict p, uint64_t n, uint32_t* __restrict o, const uint8_t* __restrict lv,
               uint32_t* __restrict pocty) {
  if constexpr (!Pocitat) {
#pragma GCC unroll 8
    for (uint64_t i = 0; i < n; ++i) o[i] = PixelSedy(lv[Nacti<V>(p + i * sizeof(V))]);
  } else {
    constexpr size_t D = size_t(1) << (8 * sizeof(V));
    static_assert(BankyPoctu<1> == 2);
    // Each sample is mapped as it is counted.
    PocitejDoDvouBank(n, pocty, pocty + D, [&](uint64_t i) {
      const V v = Nacti<V>(p + i * sizeof(V));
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
    const V r = Nacti<V>(p), g = Nacti<V>(p + sizeof(V)), b = Nacti<V>(p + 2 * sizeof(V));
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

// The level of every sample value; only the values strictly between the limits need the ramp.
template <TReprezentaceDat K>
void VytvorUrovne(uint8_t* lv, const TMapa& m) {
  using V = typename TTyp<K>::Vz;
  constexpr uint64_t D = uint64_t(1) << (8 * sizeof(V));
  const uint64_t bila = std::min<uint64_t>(m.U, D);                        // v >= U: white
  const uint64_t cerna = std::min<uint64_t>(m.L < D ? m.L + 1 : D, bila);  // v <= L below U: black
  std::memset(lv, m.cerna, cerna);
  for (uint64_t v = cerna; v < bila; ++v) lv[v] = Uroven<K>(V(v), m);
  std::memset(lv + bila, m.bila, D - bila);
}

// The record's own level table for the mapping `m`, made again only when the mapping (or
// the gamma table's contents) changed since it was made.
template <TReprezentaceDat K>
const uint8_t* PripravUrovne(TVlaknoPrepoctu::TPracovni& pr, const TMapa& m) {
  constexpr size_t D = size_t(1) << (8 * sizeof(typename TTyp<K>::Vz));
  const TVlaknoPrepoctu::TKlicUrovni klic{K, m.U, m.L, std::bit_cast<uint32_t>(m.s), m.inv};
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

template <TReprezentaceDat K>
void PocitejTabulkou(const TUlohaHistogramu& u, TVlaknoPrepoctu& r) {
  using T = TTyp<K>;
  const uint8_t* data = u.Vstup.Data.data();
  TPocty<K> pocty(r, nullptr, nullptr);
  uint32_t* pc = pocty.Pocitadla();
  for (TUseky useky(u.Vstup); useky.Dalsi();)
    for (uint64_t od = useky.Od(); od < useky.Po();) {
      const uint64_t po = std::min(useky.Po(), od + pocty.Zbyva());
      PocitejUsek<typename T::Vz, T::Kanalu>(data + od * BajtuPrvku<K>, po - od, pc);
      pocty.Pricti(po - od);
      od = po;
    }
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
    for (uint64_t blok = useky.Od(); blok < useky.Po();) {
      const uint64_t konec = std::min(useky.Po(), blok + pocty.Zbyva());
      PoRadcich(u.Vystup, u.Sirka, blok, konec, [&](uint64_t od, uint64_t n, uint32_t* o) {
        Mapuj<K, true>(data + od * BajtuPrvku<K>, n, o, lv, pc);
      });
      pocty.Pricti(konec - blok);
      blok = konec;
    }
  pocty.Dokonci();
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

template <TReprezentaceDat K>
constexpr TUlohaHistogramu::TBeh CestaHistogramu() {
  if constexpr (K == rdU64)
    return &NicNepocitej;
  else if constexpr (TTyp<K>::Tabulkou)
    return &PocitejTabulkou<K>;
  else
    return &PocitejPoVzorcich<K>;
}

template <TReprezentaceDat K>
constexpr TUlohaZobrazeni::TBeh CestaZobrazeni() {
  if constexpr (K == rdU64)
    return &NicNezobrazuj;
  else if constexpr (TTyp<K>::Tabulkou)
    return &ZobrazTabulkou<K>;
  else
    return &ZobrazPoVzorcich<K>;
}

// The same mapping of two display jobs of one kind: one level table serves both.
bool StejneMapovani(const TUlohaZobrazeni& a, const TUlohaZobrazeni& b) {
  const TMapovani &x = a.Mapovani, &y = b.Mapovani;
  return a.Vstup.TypDat == b.Vstup.TypDat && x.HorniMez == y.HorniMez && x.DolniMez == y.DolniMez &&
         std::bit_cast<uint32_t>(x.Meritko) == std::bit_cast<uint32_t>(y.Meritko) && x.Inverze == y.Inverze &&
         x.Gamma == y.Gamma;
}

}  // namespace

bool TUlohaHistogramu::Priprav() {
  Beh = nullptr;
  if (!RozsahVeVzorcich(Vstup)) return false;
  PodleTypu(Vstup.TypDat, [&](auto k) { Beh = CestaHistogramu<decltype(k)::value>(); });
  return Beh != nullptr;
}

bool TUlohaZobrazeni::Priprav() {
  Beh = nullptr;
  if (!RozsahVeVzorcich(Vstup) || !VystupPlatny(Vystup, Sirka)) return false;
  PodleTypu(Vstup.TypDat, [&](auto k) { Beh = CestaZobrazeni<decltype(k)::value>(); });
  return Beh != nullptr;
}

void prepocet::SdilejUrovne(std::span<TVlaknoPrepoctu> ulohy) {
  for (size_t i = 0; i < ulohy.size(); ++i) {
    TVlaknoPrepoctu& r = ulohy[i];
    r.Pracovni.SdileneUrovne = nullptr;
    const TUlohaZobrazeni* u = std::get_if<TUlohaZobrazeni>(&r.Uloha);
    if (!u || !u->Beh || (!u->Vstup.Kusy && u->Vstup.KonecPrvku <= u->Vstup.PrvniPrvek)) continue;
    PodleTypu(u->Vstup.TypDat, [&](auto k) {
      constexpr TReprezentaceDat K = decltype(k)::value;
      if constexpr (TTyp<K>::Tabulkou) {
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

bool MapujeTabulkou(TReprezentaceDat typ) {
  bool tabulkou = false;
  PodleTypu(typ, [&](auto k) { tabulkou = TTyp<decltype(k)::value>::Tabulkou; });
  return tabulkou;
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

#include "render/vlakna_prepocet_obrazu.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "common/pomocne_fce.h"
#include "render/geometrie_pohledu.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"

static_assert(sizeof(long double) >= 10, "kind 15 needs the x87 extended format");

namespace {

// ---- The facts per kind that the kernels need, decided at compile time --------------------

template <class V, int K, bool T>
struct TTypZaklad {
  using Vz = V;                        // the C++ type a sample is read as
  static constexpr int Kanalu = K;     // samples per element
  static constexpr bool Tabulkou = T;  // 8- or 16-bit: mapped and counted through a table
};
template <TReprezentaceDat K>
struct TTyp;
template <>
struct TTyp<rdU8> : TTypZaklad<uint8_t, 1, true> {};
template <>
struct TTyp<rdRGB8> : TTypZaklad<uint8_t, 3, true> {};
template <>
struct TTyp<rdS8> : TTypZaklad<uint8_t, 1, true> {};
template <>
struct TTyp<rdU16> : TTypZaklad<uint16_t, 1, true> {};
template <>
struct TTyp<rdRGB16> : TTypZaklad<uint16_t, 3, true> {};
template <>
struct TTyp<rdS16> : TTypZaklad<uint16_t, 1, true> {};
template <>
struct TTyp<rdRGBS16> : TTypZaklad<uint16_t, 3, true> {};
template <>
struct TTyp<rdU32> : TTypZaklad<uint32_t, 1, false> {};
template <>
struct TTyp<rdS32> : TTypZaklad<uint32_t, 1, false> {};
template <>
struct TTyp<rdRGB32> : TTypZaklad<uint32_t, 3, false> {};
template <>
struct TTyp<rdF32> : TTypZaklad<float, 1, false> {};
template <>
struct TTyp<rdRGBF32> : TTypZaklad<float, 3, false> {};
template <>
struct TTyp<rdS64> : TTypZaklad<int64_t, 1, false> {};
template <>
struct TTyp<rdU64> : TTypZaklad<uint64_t, 1, false> {};
template <>
struct TTyp<rdF64> : TTypZaklad<double, 1, false> {};
template <>
struct TTyp<rdF80> : TTypZaklad<long double, 1, false> {};
template <>
struct TTyp<rdRawRGB16> : TTypZaklad<uint16_t, 3, true> {};
template <>
struct TTyp<rdRawRGB8> : TTypZaklad<uint8_t, 3, true> {};

template <TReprezentaceDat K>
constexpr size_t BajtuVzorku = InfoTypu(K).BajtuNaVzorek;
template <TReprezentaceDat K>
constexpr size_t BajtuPrvku = BajtuVzorku<K>* TTyp<K>::Kanalu;

// The one dispatch from a kind code to a kernel instantiated for that kind.
template <class F>
bool PodleTypu(TReprezentaceDat typ, F&& f) {
#define KELVORA_TYP(k)                                \
  case k:                                             \
    f(std::integral_constant<TReprezentaceDat, k>{}); \
    return true;
  switch (typ) {
    KELVORA_TYP(rdU8)
    KELVORA_TYP(rdRGB8) KELVORA_TYP(rdS8) KELVORA_TYP(rdU16) KELVORA_TYP(rdRGB16) KELVORA_TYP(rdS16)
        KELVORA_TYP(rdRGBS16) KELVORA_TYP(rdU32) KELVORA_TYP(rdS32) KELVORA_TYP(rdRGB32) KELVORA_TYP(rdF32)
            KELVORA_TYP(rdRGBF32) KELVORA_TYP(rdS64) KELVORA_TYP(rdU64) KELVORA_TYP(rdF64) KELVORA_TYP(rdF80)
                KELVORA_TYP(rdRawRGB16) KELVORA_TYP(rdRawRGB8)
  }
#undef KELVORA_TYP
  return false;
}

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

struct TMapa {
  uint64_t U = 0, L = 0;  // limits (kind 14: already divided by 255)
  float s = 1.0f;
  bool inv = false;
  const uint16_t* lut = nullptr;  // GammaLut, or none
  uint8_t bila = 255, cerna = 0;  // levels of the white and the black case

  TMapa(const TVlaknoPrepoctu& u, const uint16_t* gamma)
      : U(u.HorniMez), L(u.DolniMez), s(u.Meritko), inv(u.Inverze), lut(gamma) {
    bila = inv ? 0 : 255;
    cerna = inv ? 255 : 0;
  }
  // The level of a 16-bit intermediate value.
  uint8_t Z16(uint64_t y) const {
    const uint32_t l = (lut ? uint32_t(lut[y]) : uint32_t(y)) >> 8;
    return uint8_t(inv ? 255 - l : l);
  }
  // The level of an 8-bit ramp value k: k itself, or through the gamma table as k x 255.
  uint8_t Z8(uint64_t k) const {
    const uint32_t l = lut ? uint32_t(lut[k * 255]) >> 8 : uint32_t(k);
    return uint8_t(inv ? 255 - l : l);
  }
};

inline uint64_t Omez(int64_t x, int64_t max) { return uint64_t(x < 0 ? 0 : x > max ? max : x); }
// x = d x s in single precision, truncated toward zero.
inline int64_t RampaF(float d, float s) { return OrezNaCele<int64_t>(static_cast<double>(d * s)); }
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

// ---- Walking the range --------------------------------------------------------------------

// Calls f(first element, count, output) for consecutive runs of [od, po) that stay within
// one output row, advancing Vystup and PocitadloSloupcu with the row padding.
template <class F>
void PoUsecich(TVlaknoPrepoctu& u, uint64_t od, uint64_t po, F&& f) {
  while (od < po) {
    uint64_t n = po - od;
    if (u.SirkaBitmapy) n = std::min(n, u.SirkaBitmapy - u.PocitadloSloupcu);
    f(od, n, u.Vystup);
    if (u.Vystup) u.Vystup += n;
    od += n;
    if (u.SirkaBitmapy && (u.PocitadloSloupcu += n) >= u.SirkaBitmapy) {
      if (u.Vystup) u.Vystup += u.DoplnekRadku;
      u.PocitadloSloupcu = 0;
    }
  }
}

// The ranges of one worker's job, one after another: the record's own [PrvniPrvek, KonecPrvku)
// with its Vystup, or the pieces it takes from Kusy, each set into those fields (and its first
// output pixel) before it is done. Under a reduction of the output each piece is given in
// groups of rows, and each group is averaged once the job has written it.
class TUseky {
 public:
  explicit TUseky(TVlaknoPrepoctu& u) : u_(u) {}
  bool Dalsi() {
    TKusyPrepoctu* k = u_.Kusy;
    if (!k) return !std::exchange(vlastni_, true);
    const uint64_t w = u_.SirkaBitmapy;
    const uint64_t f = k->Vystup && w ? k->Zmenseni.Faktor : 0;
    if (f > 1 && skupina_) {
      Zmensi(*k, w, f);
      if (u_.KonecPrvku < konecKusu_) {
        Nastav(*k, u_.KonecPrvku, std::min(konecKusu_, u_.KonecPrvku + f * w));
        return true;
      }
    }
    const uint64_t i = k->Dalsi.fetch_add(1, std::memory_order_relaxed);
    if (k->Kus == 0 || i >= (k->Celkem + k->Kus - 1) / k->Kus) return false;
    const uint64_t od = i * k->Kus;
    konecKusu_ = std::min(k->Celkem, od + k->Kus);
    skupina_ = f > 1;
    Nastav(*k, od, f > 1 ? std::min(konecKusu_, od + f * w) : konecKusu_);
    return true;
  }

 private:
  void Nastav(const TKusyPrepoctu& k, uint64_t od, uint64_t po) {
    u_.PrvniPrvek = od;
    u_.KonecPrvku = po;
    u_.PocitadloSloupcu = 0;
    u_.Vystup = k.Vystup && u_.SirkaBitmapy ? k.Vystup + od / u_.SirkaBitmapy * k.PixeluNaRadek : nullptr;
  }
  // Averages the group of rows just written when it is a whole group of the reduction.
  void Zmensi(const TKusyPrepoctu& k, uint64_t w, uint64_t f) {
    const TKusyPrepoctu::TZmenseni& z = k.Zmenseni;
    const uint64_t y = u_.PrvniPrvek / w;
    if (u_.PrvniPrvek % w != 0 || u_.KonecPrvku - u_.PrvniPrvek != f * w || y % f != 0 || y / f >= z.Vyska ||
        z.Sirka == 0)
      return;
    std::vector<uint32_t>& soucty = u_.Pracovni.SouctyZmenseni;
    if (soucty.size() < 2 * size_t(z.Sirka) * f) return;  // sized by the dispatcher
    TVlaknoPrepoctuPrumerovanim p;
    p.ZbyvaRadku = 1;
    p.SirkaCile = int32_t(z.Sirka);
    p.SirkaZdroje = int32_t(w);
    p.DoplnekZdroje = int32_t(k.PixeluNaRadek - w);
    p.Faktor = uint8_t(f);
    p.Zdroj = k.Vystup + y * k.PixeluNaRadek;
    p.Cil = z.Cil + y / f * z.PixeluNaRadek;
    p.Soucty = soucty.data();
    const uint32_t* radek = p.Cil;
    p.Proved();
    const TKusyPrepoctu::TZmenseni::TVyrez& v = z.Vyrez;
    if (!v.Cil) return;
    // The cut-out rows that take this reduced row: the first picked from it, the others copied.
    const int32_t od = v.PrvniRadek[y / f], po = v.PrvniRadek[y / f + 1];
    if (od >= po) return;
    uint32_t* prvni = v.Cil + uint64_t(od) * v.PixeluNaRadek;
    VyberSloupce(radek, int32_t(z.Sirka), v.Sloupce, int32_t(v.Sirka), prvni);
    for (int32_t c = od + 1; c < po; ++c)
      std::memcpy(v.Cil + uint64_t(c) * v.PixeluNaRadek, prvni, size_t(v.Sirka) * sizeof(uint32_t));
  }

  TVlaknoPrepoctu& u_;
  bool vlastni_ = false;
  bool skupina_ = false;     // the range given last is a group of a piece under a reduction
  uint64_t konecKusu_ = 0;   // the end of the piece being given out
};

// Table kinds count into 32-bit counters per sample value and fold them into the 64-bit
// histograms at least every 2^32 - 1 elements.
constexpr uint64_t MaxBlok = 0xFFFFFFFFull;

inline uint32_t PixelSedy(uint8_t l) { return 0xFF000000u | uint32_t(l) * 0x010101u; }
inline uint32_t PixelRGB(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Count banks per channel of the table kinds: mono samples count alternately into two banks,
// so that increments of one value (the background of a frame) do not wait for each other;
// colour samples already alternate between the three channels' counters.
template <int Kanalu>
constexpr size_t BankyPoctu = Kanalu == 1 ? 2 : 1;

// Folds the counts into the data histograms (and, with the level table `lv`, the display
// ones), leaving them zero, and widens the record's range of touched bins. The counters are
// scanned in groups, most of which hold nothing.
template <TReprezentaceDat K>
void PrelijPocty(TVlaknoPrepoctu& u, const uint8_t* lv) {
  using T = TTyp<K>;
  using V = typename T::Vz;
  constexpr size_t D = size_t(1) << (8 * sizeof(V));
  constexpr size_t Skupina = 16;
  constexpr size_t Banky = BankyPoctu<T::Kanalu>;
  uint32_t* pocty = u.Pracovni.Pocty.data();
  size_t od = BinuHistogramuDat, po = 0;
  for (int c = 0; c < T::Kanalu; ++c) {
    uint32_t* p = pocty + c * Banky * D;
    uint64_t* hd = u.HistogramDat[c].data();
    auto& hv = u.HistogramVystupu[c];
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
        if (lv) hv[lv[v]] += n;
        od = std::min(od, b);
        po = std::max(po, b + 1);
      }
    }
  }
  if (od >= po) return;
  if (u.DatOd >= u.DatDo) {
    u.DatOd = uint32_t(od);
    u.DatDo = uint32_t(po);
  } else {
    u.DatOd = std::min(u.DatOd, uint32_t(od));
    u.DatDo = std::max(u.DatDo, uint32_t(po));
  }
}

// Row kernels of the table kinds. Pocty holds one 32-bit count per channel and sample value.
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
  if (pr.UrovnePlatne && pr.KlicUrovni == klic && pr.Urovne.size() == D && stejnaGamma) return pr.Urovne.data();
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

// Histogram only, or the display mapping when `zobrazit`, for the 8- and 16-bit kinds: levels
// from a table by sample value, counts per sample value folded into the histograms afterwards.
template <TReprezentaceDat K>
bool ProvedTabulkou(TVlaknoPrepoctu& u, bool zobrazit, const TMapa& m) {
  using T = TTyp<K>;
  using V = typename T::Vz;
  constexpr size_t D = size_t(1) << (8 * sizeof(V));
  auto& pr = u.Pracovni;
  const bool pocita = !zobrazit || !u.BezPocitani;
  // All zero between jobs.
  if (pocita) pr.Pocty.resize(std::max(pr.Pocty.size(), T::Kanalu * BankyPoctu<T::Kanalu> * D), 0);
  const uint8_t* lv = nullptr;
  if (zobrazit) lv = u.SdileneUrovne ? u.SdileneUrovne : PripravUrovne<K>(pr, m);
  const uint8_t* data = u.Data;
  uint32_t* pocty = pr.Pocty.data();
  uint64_t odPreliti = 0;  // elements counted since the last fold
  bool ok = true;
  for (TUseky useky(u); ok && useky.Dalsi();) {
    if (u.KonecPrvku <= u.PrvniPrvek) continue;
    if (zobrazit && !u.Vystup) {
      ok = false;
      break;
    }
    for (uint64_t blok = u.PrvniPrvek; blok < u.KonecPrvku;) {
      const uint64_t konec = std::min(u.KonecPrvku, blok + (MaxBlok - odPreliti));
      if (!zobrazit) {
        PocitejUsek<V, T::Kanalu>(data + blok * BajtuPrvku<K>, konec - blok, pocty);
      } else {
        PoUsecich(u, blok, konec, [&](uint64_t od, uint64_t n, uint32_t* o) {
          const uint8_t* p = data + od * BajtuPrvku<K>;
          if constexpr (T::Kanalu == 1) {
            if (!pocita)
              MapujSedy<V, false>(p, n, o, lv, pocty);
            else
              MapujSedy<V, true>(p, n, o, lv, pocty);
          } else {
            if (!pocita)
              MapujRGB<V, false>(p, n, o, lv, pocty);
            else
              MapujRGB<V, true>(p, n, o, lv, pocty);
          }
        });
      }
      if (pocita) {
        odPreliti += konec - blok;
        if (odPreliti == MaxBlok) {
          PrelijPocty<K>(u, lv);
          odPreliti = 0;
        }
      }
      blok = konec;
    }
  }
  if (odPreliti) PrelijPocty<K>(u, lv);  // also leaves the counts zero for the next job
  return ok;
}

// Histogram only, or the display mapping when `zobrazit`, for the 32-bit, 64-bit and floating
// kinds: level and bin computed per sample.
template <TReprezentaceDat K>
bool ProvedPoVzorcich(TVlaknoPrepoctu& u, bool zobrazit, const TMapa& m) {
  using T = TTyp<K>;
  auto& hd = u.HistogramDat;
  auto& hv = u.HistogramVystupu;
  u.DatOd = 0;
  u.DatDo = BinuHistogramuDat;
  auto pocitej = [&](int c, typename T::Vz v) {
    const int32_t b = Bin<K>(v);
    if (b >= 0) ++hd[c][size_t(b)];
  };
  for (TUseky useky(u); useky.Dalsi();) {
    if (u.KonecPrvku <= u.PrvniPrvek) continue;
    if (!zobrazit) {
      const uint8_t* p = u.Data + u.PrvniPrvek * BajtuPrvku<K>;
      for (uint64_t i = u.PrvniPrvek; i < u.KonecPrvku; ++i, p += BajtuPrvku<K>)
        for (int c = 0; c < T::Kanalu; ++c) pocitej(c, Cti<K>(p + c * BajtuVzorku<K>));
      continue;
    }
    if (!u.Vystup) return false;
    PoUsecich(u, u.PrvniPrvek, u.KonecPrvku, [&](uint64_t od, uint64_t n, uint32_t* o) {
      const uint8_t* p = u.Data + od * BajtuPrvku<K>;
      for (uint64_t i = 0; i < n; ++i, p += BajtuPrvku<K>) {
        if constexpr (T::Kanalu == 1) {
          const auto v = Cti<K>(p);
          const uint8_t l = Uroven<K>(v, m);
          o[i] = PixelSedy(l);
          ++hv[0][l];
          pocitej(0, v);
        } else {
          uint8_t l[3];
          for (int c = 0; c < 3; ++c) {
            const auto v = Cti<K>(p + c * BajtuVzorku<K>);
            l[c] = Uroven<K>(v, m);
            ++hv[c][l[c]];
            pocitej(c, v);
          }
          o[i] = PixelRGB(l[0], l[1], l[2]);
        }
      }
    });
  }
  return true;
}

// The level of each 8-bit value of a demosaiced channel (the most significant byte of samples
// of `bps` bytes).
void UrovneBayer(const TMapa& m, uint8_t bps, uint8_t* lv) {
  const uint64_t u8 = bps == 1 ? m.U : m.U >> 8;
  const uint64_t l8 = bps == 1 ? m.L : m.L >> 8;
  for (uint32_t b = 0; b < 256; ++b) {
    if (b >= u8) {
      lv[b] = m.bila;
    } else if (b <= l8) {
      lv[b] = m.cerna;
    } else {
      const uint64_t k = uint64_t(RampaF(float(b - l8), m.s)) & 0xFF;
      lv[b] = m.Z8(k);
    }
  }
}

// Demosaic the ranges row by row, each pixel mapped and counted as it is interpolated; all
// three values count into the first data histogram.
template <TReprezentaceDat K>
bool ProvedBayer(TVlaknoPrepoctu& u, const TMapa& m) {
  constexpr uint8_t bps = uint8_t(BajtuVzorku<K>);
  const uint64_t w = u.SirkaObrazu;
  auto& pr = u.Pracovni;
  u.DatOd = 0;
  u.DatDo = BinuHistogramuDat;
  if (!pr.Debayer.Zacni(u.KodBayer, u.SirkaObrazu, u.VyskaObrazu, bps, u.Data)) return false;
  if (w == 0 || u.SirkaBitmapy != w) return false;
  uint8_t lv[256];
  UrovneBayer(m, bps, lv);
  // With BezPocitani the counts of this image and pattern are known to the dispatcher.
  const bool pocitat = !u.BezPocitani;
  if (!pocitat) u.DatDo = 0;
  constexpr size_t Pocitadel = BankyBayer * VelikostBankyBayer;
  pr.Pocty.resize(std::max<size_t>(pr.Pocty.size(), Pocitadel), 0);  // all zero between jobs
  uint32_t* pocty = pr.Pocty.data();
  auto prelij = [&] {
    for (uint32_t b = 0; b < 256; ++b)
      for (int k = 0; k < BankyBayer; ++k) {
        uint32_t* p = pocty + k * VelikostBankyBayer;
        u.HistogramDat[0][b << 8] += uint64_t(p[b]) + p[256 + b] + p[512 + b];
        for (int c = 0; c < 3; ++c) {
          u.HistogramVystupu[c][lv[b]] += p[c * 256 + b];
          u.PoctyBayer[size_t(c)][b] += p[c * 256 + b];
        }
      }
    std::fill(pocty, pocty + Pocitadel, 0u);
  };
  pr.Debayer.Urovne(lv);
  uint64_t odPreliti = 0;
  bool ok = true;
  for (TUseky useky(u); ok && useky.Dalsi();) {
    if (u.KonecPrvku <= u.PrvniPrvek) continue;
    if (u.PrvniPrvek % w != 0 || !u.Vystup) {
      ok = false;
      break;
    }
    const uint64_t y0 = u.PrvniPrvek / w;
    const uint64_t y1 = std::min<uint64_t>(u.VyskaObrazu, y0 + (u.KonecPrvku - u.PrvniPrvek) / w);
    uint32_t* o = u.Vystup;
    for (uint64_t y = y0; y < y1; ++y) {
      if (pocitat && odPreliti + w > MaxBlok) prelij(), odPreliti = 0;
      pr.Debayer.Radek(uint32_t(y), pocitat ? pocty : nullptr, o);
      o += w + u.DoplnekRadku;
      odPreliti += w;
    }
  }
  if (pocitat) prelij();  // also leaves the counts zero for the next job
  return ok;
}

template <TReprezentaceDat K>
bool KopieRovin(TVlaknoPrepoctu& u) {
  using T = TTyp<K>;
  constexpr size_t b = BajtuVzorku<K>;
  for (int c = 0; c < T::Kanalu; ++c)
    if (!u.Roviny[c]) return false;
  for (TUseky useky(u); useky.Dalsi();) {
    if (u.KonecPrvku <= u.PrvniPrvek) continue;
    const uint64_t n = u.KonecPrvku - u.PrvniPrvek;
    if constexpr (T::Kanalu == 1) {
      std::memcpy(static_cast<uint8_t*>(u.Roviny[0]) + u.PrvniPrvek * b, u.Data + u.PrvniPrvek * b, n * b);
    } else {
      uint8_t* r[3];
      for (int c = 0; c < 3; ++c) r[c] = static_cast<uint8_t*>(u.Roviny[c]) + u.PrvniPrvek * b;
      const uint8_t* p = u.Data + u.PrvniPrvek * 3 * b;
      for (uint64_t i = 0; i < n; ++i, p += 3 * b)
        for (int c = 0; c < 3; ++c) std::memcpy(r[c] + i * b, p + c * b, b);
    }
  }
  return true;
}

template <TReprezentaceDat K>
bool ProvedTyp(TVlaknoPrepoctu& u) {
  if constexpr (K == rdU64) {
    return true;  // no mode reads or writes anything for unsigned 64-bit data
  } else {
    if (u.RozdelitKanaly && !u.JenHistogram) return KopieRovin<K>(u);
    const bool zobrazit = !u.JenHistogram;
    if (zobrazit && K == rdF64) {
      u.HorniMez /= 255;
      u.DolniMez /= 255;
    }
    if (zobrazit && u.AplikujKorekci && !u.GammaLut) return false;
    const TMapa m(u, zobrazit && u.AplikujKorekci ? u.GammaLut->data() : nullptr);
    const bool prazdny = !u.Kusy && u.KonecPrvku <= u.PrvniPrvek;  // an own range with nothing in it
    if (zobrazit && u.KodBayer != kbZadny) {
      if constexpr (DemozaikujeSe(K)) {
        if (prazdny) return u.KodBayer <= kbBGGR;
        return ProvedBayer<K>(u, m);
      }
      // A pattern has no effect on the other kinds.
    }
    if (prazdny) return true;
    if constexpr (TTyp<K>::Tabulkou)
      return ProvedTabulkou<K>(u, zobrazit, m);
    else
      return ProvedPoVzorcich<K>(u, zobrazit, m);
  }
}

// The same mapping of two display jobs of one kind: one level table serves both.
bool StejneMapovani(const TVlaknoPrepoctu& a, const TVlaknoPrepoctu& b) {
  return a.TypDat == b.TypDat && a.HorniMez == b.HorniMez && a.DolniMez == b.DolniMez &&
         std::bit_cast<uint32_t>(a.Meritko) == std::bit_cast<uint32_t>(b.Meritko) && a.Inverze == b.Inverze &&
         a.AplikujKorekci == b.AplikujKorekci && (!a.AplikujKorekci || a.GammaLut == b.GammaLut);
}

// Points every display job of a table kind at a level table for its mapping: the first record
// of each mapping makes (or keeps) its own, the others read it.
void SdilejUrovne(std::span<TVlaknoPrepoctu> ulohy) {
  for (size_t i = 0; i < ulohy.size(); ++i) {
    TVlaknoPrepoctu& u = ulohy[i];
    u.SdileneUrovne = nullptr;
    PodleTypu(u.TypDat, [&](auto k) {
      constexpr TReprezentaceDat K = decltype(k)::value;
      if constexpr (TTyp<K>::Tabulkou) {
        if (u.JenHistogram || u.RozdelitKanaly || (u.AplikujKorekci && !u.GammaLut)) return;
        if (u.KodBayer != kbZadny && DemozaikujeSe(K)) return;
        if (!u.Kusy && u.KonecPrvku <= u.PrvniPrvek) return;
        for (size_t j = 0; j < i; ++j)
          if (ulohy[j].SdileneUrovne && StejneMapovani(ulohy[j], u)) {
            u.SdileneUrovne = ulohy[j].SdileneUrovne;
            return;
          }
        u.SdileneUrovne = PripravUrovne<K>(u.Pracovni, TMapa(u, u.AplikujKorekci ? u.GammaLut->data() : nullptr));
      }
    });
  }
}

std::vector<TVlaknoPrepoctu> g_ulohy;
}  // namespace

bool MapujeTabulkou(TReprezentaceDat typ) {
  bool tabulkou = false;
  PodleTypu(typ, [&](auto k) { tabulkou = TTyp<decltype(k)::value>::Tabulkou; });
  return tabulkou;
}

bool HistogramyVystupuZDat(const TVlaknoPrepoctu& u, const THistogramyDat& data, THistogramyVystupu& sumy) {
  if (!MapujeTabulkou(u.TypDat)) return false;
  const size_t D = InfoTypu(u.TypDat).BajtuNaVzorek == 1 ? 256 : 65536;
  const int posun = D == 256 ? 8 : 0;  // the data bin of a sample value
  const std::vector<uint8_t>& lv = u.Pracovni.Urovne;
  if (!u.Pracovni.UrovnePlatne || u.Pracovni.KlicUrovni.Typ != u.TypDat || lv.size() != D) return false;
  const int kanalu = InfoTypu(u.TypDat).Barevny ? 3 : 1;
  for (int c = 0; c < kanalu; ++c) {
    if (data[c].size() != BinuHistogramuDat) return false;
    for (size_t v = 0; v < D; ++v) sumy[c][lv[v]] += data[c][v << posun];
  }
  return true;
}

bool HistogramyVystupuBayer(const TVlaknoPrepoctu& u, const TPoctyBayer& pocty, THistogramyVystupu& sumy) {
  if (!DemozaikujeSe(u.TypDat) || u.KodBayer == kbZadny || u.KodBayer > kbBGGR) return false;
  if (u.AplikujKorekci && !u.GammaLut) return false;
  const TMapa m(u, u.AplikujKorekci ? u.GammaLut->data() : nullptr);
  uint8_t lv[256];
  UrovneBayer(m, uint8_t(InfoTypu(u.TypDat).BajtuNaVzorek), lv);
  for (int c = 0; c < 3; ++c)
    for (uint32_t b = 0; b < 256; ++b) sumy[size_t(c)][lv[b]] += pocty[size_t(c)][b];
  return true;
}

THistogramyDat NoveHistogramyDat() {
  THistogramyDat h;
  for (auto& k : h) k.assign(BinuHistogramuDat, 0);
  return h;
}

TVlaknoPrepoctu::TVlaknoPrepoctu() : HistogramDat(NoveHistogramyDat()) {}

void TVlaknoPrepoctu::Proved() {
  Chyba = false;
  if (!JenHistogram && !RozdelitKanaly)
    for (auto& h : HistogramVystupu) h.fill(0);
  for (auto& k : PoctyBayer) k.fill(0);
  // Only the bins the previous job could have counted into need clearing.
  for (int c = 0; c < Pracovni.DatoveKanaly; ++c) {
    const size_t po = std::min<size_t>(DatDo, HistogramDat[c].size());
    if (DatOd < po) std::fill(HistogramDat[c].begin() + DatOd, HistogramDat[c].begin() + po, 0);
  }
  DatOd = DatDo = 0;
  Pracovni.DatoveKanaly = PlatnyTyp(TypDat) && InfoTypu(TypDat).Barevny ? 3 : 1;
  PocitadloSloupcu = 0;
  bool hotovo = false;
  if (!PodleTypu(TypDat, [&](auto k) { hotovo = ProvedTyp<decltype(k)::value>(*this); }) || !hotovo)
    Chyba = true;
}

std::span<TVlaknoPrepoctu> UlohyPrepoctu() { return g_ulohy; }

void VytvorUlohyPrepoctu(unsigned pocet) {
  g_ulohy.clear();
  g_ulohy.resize(pocet);
}

void UvolniUlohyPrepoctu() { std::vector<TVlaknoPrepoctu>().swap(g_ulohy); }

void SpustPrepocet(TFondVlaken& fond, std::span<TVlaknoPrepoctu> ulohy) {
  // Forgets the shared tables on every way out: they belong to the records that made them.
  struct TZapomen {
    std::span<TVlaknoPrepoctu> ulohy;
    ~TZapomen() {
      for (TVlaknoPrepoctu& u : ulohy) u.SdileneUrovne = nullptr;
    }
  } zapomen{ulohy};
  SdilejUrovne(ulohy);
  const size_t n = ulohy.size();
  fond.Spust([&](unsigned i) {
    if (i < n) ulohy[i].Proved();
  });
}

// What the recompute jobs' routines share (render/vlakna_prepocet_*.cpp only): the facts per
// kind decided at compile time, the one dispatch from a kind code to a routine made for that
// kind, the mapping of one value to a level, and the walk over a job's ranges.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "common/pomocne_fce.h"
#include "render/vlakna_prepocet_obrazu.h"

namespace prepocet {

// ---- The facts per kind ---------------------------------------------------------------------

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

// Floating samples: mapped through a table by the ramp's 16-bit value.
template <TReprezentaceDat K>
constexpr bool Plovouci = std::is_floating_point_v<typename TTyp<K>::Vz>;

template <TReprezentaceDat K>
constexpr size_t BajtuVzorku = InfoTypu(K).BajtuNaVzorek;
template <TReprezentaceDat K>
constexpr size_t BajtuPrvku = BajtuVzorku<K>* TTyp<K>::Kanalu;

// The one dispatch from a kind code to a routine made for that kind: f(integral_constant of the
// kind); false for an unknown kind.
template <class F>
bool PodleTypu(TReprezentaceDat typ, F&& f) {
#define KELVORA_TYP(k)                                \
  case k:                                             \
    f(std::integral_constant<TReprezentaceDat, k>{}); \
    return true;
  switch (typ) {
    KELVORA_TYP(rdU8)
    KELVORA_TYP(rdRGB8)
    KELVORA_TYP(rdS8) KELVORA_TYP(rdU16) KELVORA_TYP(rdRGB16) KELVORA_TYP(rdS16) KELVORA_TYP(rdRGBS16)
        KELVORA_TYP(rdU32) KELVORA_TYP(rdS32) KELVORA_TYP(rdRGB32) KELVORA_TYP(rdF32) KELVORA_TYP(rdRGBF32)
            KELVORA_TYP(rdS64) KELVORA_TYP(rdU64) KELVORA_TYP(rdF64) KELVORA_TYP(rdF80)
                KELVORA_TYP(rdRawRGB16) KELVORA_TYP(rdRawRGB8)
  }
#undef KELVORA_TYP
  return false;
}

// True when the job's range (its own, or all of its pieces) lies within its samples; kind 13
// reads none.
bool RozsahVeVzorcich(const TVstupUlohy& v);
// True when a mapping job can write rows of `sirka` pixels into `v`, and its reduction (if any)
// into the reduced picture and the cut-out.
bool VystupPlatny(const TVystupPixelu& v, uint32_t sirka);

// ---- The display level of one value ---------------------------------------------------------

// A job's mapping as the routines apply it.
struct TMapa {
  uint64_t U = 0, L = 0;  // limits (kind 14: divided by 255)
  float s = 1.0f;
  bool inv = false;
  const uint16_t* lut = nullptr;  // the gamma table, or none
  uint8_t bila = 255, cerna = 0;  // levels of the white and the black case

  TMapa(const TMapovani& m, TReprezentaceDat typ)
      : U(typ == rdF64 ? m.HorniMez / 255 : m.HorniMez),
        L(typ == rdF64 ? m.DolniMez / 255 : m.DolniMez),
        s(m.Meritko),
        inv(m.Inverze),
        lut(m.Gamma ? m.Gamma->data() : nullptr) {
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

// x = d x s in single precision, truncated toward zero.
inline int64_t RampaF(float d, float s) { return OrezNaCele<int64_t>(static_cast<double>(d * s)); }

// ---- Walking a job's ranges -----------------------------------------------------------------

// The ranges of one worker's job, one after another: the job's own range, or the pieces it
// takes from its Kusy. Under a reduction of the output each range is given in groups of rows,
// and each group is averaged once the job has written it (when Dalsi is called again).
class TUseky {
 public:
  // A job without output.
  explicit TUseky(const TVstupUlohy& vstup) : vstup_(vstup) {}
  // A job writing rows of `sirka` pixels into `vystup`; a reduction averages with `soucty`.
  TUseky(const TVstupUlohy& vstup, const TVystupPixelu& vystup, uint64_t sirka,
         std::vector<uint32_t>& soucty);
  bool Dalsi();
  uint64_t Od() const { return od_; }
  uint64_t Po() const { return po_; }

 private:
  bool DalsiKus();
  void Zmensi() const;

  const TVstupUlohy& vstup_;
  const TVystupPixelu* vystup_ = nullptr;
  uint64_t sirka_ = 0;
  uint64_t faktor_ = 0;  // of the reduction, or 0
  uint32_t* soucty_ = nullptr;
  bool vlastni_ = false;  // the own range was given
  bool skupina_ = false;  // the range given last is a group of a range under a reduction
  uint64_t od_ = 0, po_ = 0;
  uint64_t konecKusu_ = 0;  // the end of the range being given out
};

// Calls f(first element, count, its first pixel) for the consecutive runs of [od, po) that stay
// within one output row of `sirka` pixels.
template <class F>
void PoRadcich(const TVystupPixelu& v, uint64_t sirka, uint64_t od, uint64_t po, F&& f) {
  uint64_t x = od % sirka;
  uint32_t* radek = v.Pixely + od / sirka * v.PixeluNaRadek;
  while (od < po) {
    const uint64_t n = std::min(po - od, sirka - x);
    f(od, n, radek + x);
    od += n;
    x = 0;
    radek += v.PixeluNaRadek;
  }
}

// Elements counted into 32-bit counters between two folds into the 64-bit histograms, at most.
inline constexpr uint64_t MaxBlok = 0xFFFFFFFFull;

// Makes the level tables of the display jobs of the table kinds before the pool starts: the
// first record of each mapping makes (or keeps) its own, the others read it.
void SdilejUrovne(std::span<TVlaknoPrepoctu> ulohy);

// Hook for tests and benchmarks: whether the floating kinds' display jobs may take their AVX2
// blocks where the processor runs them (initially true). The levels are the same either way.
void PlovouciSAvx2(bool smi);

}  // namespace prepocet

#include "render/vypocet_medianu.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "common/pamet.h"
#include "common/pomocne_fce.h"

static_assert(LDBL_MANT_DIG == 64, "kind 15 needs the 80-bit extended long double");

namespace {

// Sample j of the buffer, read whole whatever the buffer's alignment.
template <class T>
inline T Nacti(const uint8_t* data, uint64_t j) {
  T x;
  std::memcpy(&x, data + j * sizeof(T), sizeof(T));
  return x;
}

// An 80-bit extended float is stored in 10 bytes.
inline long double NactiExtended(const uint8_t* data, uint64_t j) {
  long double x = 0;
  std::memcpy(&x, data + j * 10, 10);
  return x;
}

void Priprav(IMedianProgress* okno, int32_t kanalu) {
  if (okno) okno->MedianPripravPrubeh(kanalu);
}
void Krok(IMedianProgress* okno) {
  if (okno) okno->MedianAktualizujPrubeh();
}
void ZpracujZpravy(IMedianProgress* okno) {
  if (okno) okno->ZpracujZpravy();
}

// Samples a pass reads between two message points (some milliseconds on the pool).
constexpr uint64_t VzorkuNaKrok = uint64_t{1} << 23;

// Runs prace(i, od, do_) on every worker i of the pool for its share [od, do_) of the pixels
// [0, n) of C samples each, a slice of about VzorkuNaKrok samples at a time, with messages
// processed after each slice. For the same n every pass gives worker i the same pixels.
template <int C, class F>
void PoDilech(TFondVlaken& fond, uint64_t n, IMedianProgress* okno, const F& prace) {
  constexpr uint64_t PixeluNaKrok = VzorkuNaKrok / C;
  for (uint64_t od = 0; od < n; od += PixeluNaKrok) {
    const TRozdeleni dil{std::min(PixeluNaKrok, n - od), fond.Pocet()};
    fond.Spust([&](unsigned i) { prace(i, od + dil.Od(i), od + dil.Od(i + 1)); });
    ZpracujZpravy(okno);
  }
}

// ---- 8- and 16-bit kinds: counting ---------------------------------------------------------

// Each worker counts its pixels into its own histograms, the workers then add them up bin by
// bin, and the order statistics are read off the counts.
template <class T, int C>
void Spocitej(TFondVlaken& fond, TVysledekMedianu& v, const uint8_t* data, uint64_t n,
              IMedianProgress* okno) {
  constexpr size_t Binu = size_t{1} << (8 * sizeof(T));
  constexpr size_t NaVlakno = C * Binu;
  const unsigned pocet = fond.Pocet();
  auto histogramy = std::make_unique_for_overwrite<uint64_t[]>(NaVlakno * pocet);

  ZpracujZpravy(okno);
  fond.Spust([&](unsigned i) {
    uint64_t* h = histogramy.get() + i * NaVlakno;
    std::fill(h, h + NaVlakno, uint64_t{0});
  });
  PoDilech<C>(fond, n, okno, [&](unsigned i, uint64_t od, uint64_t do_) {
    uint64_t* h = histogramy.get() + i * NaVlakno;
    for (uint64_t j = od * C; j < do_ * C; j += C)
      for (int c = 0; c < C; ++c) ++h[c * Binu + Nacti<T>(data, j + c)];
  });
  const TRozdeleni biny{NaVlakno, pocet};
  fond.Spust([&](unsigned i) {
    uint64_t* soucet = histogramy.get();
    const uint64_t od = biny.Od(i), po = biny.Od(i + 1);
    for (unsigned w = 1; w < pocet; ++w) {
      const uint64_t* h = histogramy.get() + w * NaVlakno;
      for (uint64_t b = od; b < po; ++b) soucet[b] += h[b];
    }
  });

  Priprav(okno, C);
  const uint64_t k = n / 2;  // 1-based positions k and k + 1; position 0 holds 0
  for (int c = 0; c < C; ++c) {
    const uint64_t* h = histogramy.get() + c * Binu;
    size_t nejmensi = 0;
    while (nejmensi < Binu && h[nejmensi] == 0) ++nejmensi;
    size_t nejvetsi = Binu;
    while (nejvetsi > nejmensi && h[nejvetsi - 1] == 0) --nejvetsi;
    uint64_t dolni = 0, horni = 0, kumulativne = 0;
    bool dolniZnam = k == 0, horniZnam = false;
    for (size_t b = nejmensi; b < nejvetsi && !horniZnam; ++b) {
      kumulativne += h[b];
      if (!dolniZnam && kumulativne >= k) {
        dolni = b;
        dolniZnam = true;
      }
      if (kumulativne >= k + 1) {
        horni = b;
        horniZnam = true;
      }
    }
    if (horniZnam) {  // the counts hold the n samples, so the positions are always found
      v.Minimum[c] = static_cast<double>(nejmensi);
      v.Maximum[c] = static_cast<double>(nejvetsi - 1);
      v.Median[c] = static_cast<double>(dolni + horni) * 0.5;
      v.Platny[c] = true;
    }
    Krok(okno);
  }
}

// ---- the other kinds: std::nth_element ------------------------------------------------------

template <class E>
constexpr bool JePlovouci = std::is_floating_point_v<E>;

template <class E>
inline bool JeNaN(E x) {
  if constexpr (JePlovouci<E>) return x != x;
  else return false;
}

// Half the sum of the two middle samples, in the precision of the kind: 64-bit integers for
// the integer kinds (128-bit for kind 12), the kind's own float type otherwise. A float sum
// that overflows although both samples are finite is halved before adding.
template <class E>
double Polovina(E a, E b) {
  if constexpr (std::is_same_v<E, int64_t>) {
    return static_cast<double>(static_cast<__int128>(a) + b) * 0.5;
  } else if constexpr (JePlovouci<E>) {
    const E s = a + b;
    if (std::isinf(s) && std::isfinite(a) && std::isfinite(b))
      return static_cast<double>(a * E(0.5) + b * E(0.5));
    return static_cast<double>(s * E(0.5));
  } else {
    return static_cast<double>(static_cast<uint64_t>(a) + b) * 0.5;
  }
}

// A value as reported: -0.0 as 0.
template <class E>
double JakoCislo(E x) {
  return static_cast<double>(x) + 0.0;
}

template <class E>
struct TMeze {
  E nejmensi;
  E nejvetsi;
  uint64_t nan;  // NaN samples
};

template <class E>
TMeze<E> PrazdneMeze() {
  if constexpr (JePlovouci<E>)
    return {std::numeric_limits<E>::infinity(), -std::numeric_limits<E>::infinity(), 0};
  else
    return {std::numeric_limits<E>::max(), std::numeric_limits<E>::lowest(), 0};
}

// An array of n elements of E in one sample-buffer block.
template <class E>
TDataBlok PoleKanalu(uint64_t n) {
  uint64_t bajtu = 0;
  if (!NasobBezpecne(n, sizeof(E), bajtu) || bajtu > SIZE_MAX) throw std::bad_alloc();
  TDataBlok b = TDataBlok::Alokuj(static_cast<size_t>(bajtu));
  if (!b) throw std::bad_alloc();
  return b;
}

// Kind 15, whose 80-bit patterns give no simple order-preserving key: the workers copy their
// pixels into one array per channel (pixel order) and note each channel's extremes and NaN
// count; each array is then partially ordered on this thread.
// Nacti(data, j) reads sample j of the buffer as an E.
template <class E, int C, class FNacti>
void VyberZPoli(TFondVlaken& fond, TVysledekMedianu& v, const uint8_t* data, uint64_t n,
           IMedianProgress* okno, FNacti nacti) {
  std::array<TDataBlok, C> bloky;
  std::array<E*, C> pole{};
  for (int c = 0; c < C; ++c) {
    bloky[c] = PoleKanalu<E>(n);
    pole[c] = bloky[c].template Jako<E>();
  }
  const unsigned pocet = fond.Pocet();
  std::vector<std::array<TMeze<E>, C>> meze(pocet);
  const TRozdeleni pixely{n, pocet};

  ZpracujZpravy(okno);
  fond.Spust([&](unsigned i) {
    std::array<TMeze<E>, C> m;
    m.fill(PrazdneMeze<E>());
    const uint64_t konec = pixely.Od(i + 1);
    for (uint64_t e = pixely.Od(i); e < konec; ++e) {
      for (int c = 0; c < C; ++c) {
        const E x = nacti(data, e * C + c);
        pole[c][e] = x;
        if (x < m[c].nejmensi) m[c].nejmensi = x;
        if (x > m[c].nejvetsi) m[c].nejvetsi = x;
        if (JeNaN(x)) ++m[c].nan;
      }
    }
    meze[i] = m;
  });
  ZpracujZpravy(okno);

  Priprav(okno, C);
  for (int c = 0; c < C; ++c) {
    TMeze<E> m = PrazdneMeze<E>();
    for (const auto& w : meze) {
      m.nejmensi = std::min(m.nejmensi, w[c].nejmensi);
      m.nejvetsi = std::max(m.nejvetsi, w[c].nejvetsi);
      m.nan += w[c].nan;
    }
    const uint64_t cisel = n - m.nan;  // NaN samples are left out
    if (cisel > 0) {
      E* a = pole[c];
      if (m.nan) std::partition(a, a + n, [](E x) { return !JeNaN(x); });
      const uint64_t k = cisel / 2;  // 0-based index of position k + 1; position k is below it
      std::nth_element(a, a + k, a + cisel);
      const E horni = a[k];
      const E dolni = k ? *std::max_element(a, a + k) : E(0);
      v.Median[c] = Polovina(dolni, horni) + 0.0;
      v.Minimum[c] = JakoCislo(m.nejmensi);
      v.Maximum[c] = JakoCislo(m.nejvetsi);
      v.Platny[c] = true;
    }
    Krok(okno);
  }
}

// ---- 32- and 64-bit kinds: buckets of an order-preserving key, then std::nth_element --------

// An unsigned key with the order of the values (NaN excluded); one key per bit pattern.
inline uint64_t Klic(uint32_t x) { return x; }
inline uint64_t Klic(int64_t x) { return static_cast<uint64_t>(x) ^ (uint64_t{1} << 63); }
// -0.0 and +0.0 are one value with one key.
inline uint64_t Klic(float x) {
  if (x == 0.0f) x = 0.0f;
  uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b & 0x80000000u ? ~b : b | 0x80000000u;
}
inline uint64_t Klic(double x) {
  if (x == 0.0) x = 0.0;
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b & (uint64_t{1} << 63) ? ~b : b | (uint64_t{1} << 63);
}

constexpr size_t PocetPrihradek = 65536;

// No channel array of the whole image is made. The workers read the buffer three times: for
// each channel's extremes and NaN count; for a count of its samples in 65,536 buckets of
// equal key width between the extremes; and for the two middle samples: when they lie in
// different buckets they are the largest sample of the lower bucket and the smallest of the
// upper one, otherwise the samples of that one bucket are gathered and std::nth_element picks
// the middle among them. Same order statistics as a sort of the whole channel.
template <class E, int C>
void Vyber(TFondVlaken& fond, TVysledekMedianu& v, const uint8_t* data, uint64_t n,
           IMedianProgress* okno) {
  const unsigned pocet = fond.Pocet();
  std::vector<std::array<TMeze<E>, C>> meze(pocet);
  for (auto& w : meze) w.fill(PrazdneMeze<E>());

  ZpracujZpravy(okno);
  PoDilech<C>(fond, n, okno, [&](unsigned i, uint64_t od, uint64_t do_) {
    std::array<TMeze<E>, C> m = meze[i];
    for (uint64_t e = od; e < do_; ++e) {
      for (int c = 0; c < C; ++c) {
        const E x = Nacti<E>(data, e * C + c);
        if (x < m[c].nejmensi) m[c].nejmensi = x;
        if (x > m[c].nejvetsi) m[c].nejvetsi = x;
        if (JeNaN(x)) ++m[c].nan;
      }
    }
    meze[i] = m;
  });

  Priprav(okno, C);
  auto prihradky = std::make_unique_for_overwrite<uint64_t[]>(PocetPrihradek * pocet);
  for (int c = 0; c < C; ++c) {
    TMeze<E> m = PrazdneMeze<E>();
    for (const auto& w : meze) {
      m.nejmensi = std::min(m.nejmensi, w[c].nejmensi);
      m.nejvetsi = std::max(m.nejvetsi, w[c].nejvetsi);
      m.nan += w[c].nan;
    }
    const uint64_t cisel = n - m.nan;  // NaN samples are left out
    const uint64_t k = cisel / 2;      // 0-based rank of position k + 1 among the numbers; k - 1 below it
    if (cisel == 0) {
      // No number: the channel is not valid.
    } else if (k == 0) {
      v.Median[c] = Polovina(E(0), m.nejmensi) + 0.0;
      v.Platny[c] = true;
    } else {
      const uint64_t klicOd = Klic(m.nejmensi);
      const uint64_t rozpeti = Klic(m.nejvetsi) - klicOd;
      int posun = 0;
      while ((rozpeti >> posun) >= PocetPrihradek) ++posun;

      fond.Spust([&](unsigned i) {
        uint64_t* const h = prihradky.get() + i * PocetPrihradek;
        std::fill(h, h + PocetPrihradek, uint64_t{0});
      });
      PoDilech<C>(fond, n, okno, [&](unsigned i, uint64_t prvni, uint64_t konecPixelu) {
        // Locals, so that the counter stores cannot be taken to change them.
        uint64_t* const h = prihradky.get() + i * PocetPrihradek;
        const uint8_t* const d = data;
        const uint64_t od = klicOd;
        const int p = posun;
        const uint64_t konec = konecPixelu * C;
        for (uint64_t j = prvni * C + c; j < konec; j += C) {
          const E x = Nacti<E>(d, j);
          if (JeNaN(x)) continue;
          // Every number lies between the extremes, so its bucket is one of the counted ones.
          const uint64_t b = (Klic(x) - od) >> p;
          if (b < PocetPrihradek) ++h[b];
        }
      });
      // Buckets of ranks k - 1 and k, and how many numbers lie below the upper one.
      size_t dolniPrihradka = 0, horniPrihradka = 0;
      uint64_t predHorni = 0;
      bool horniZnama = false;
      {
        uint64_t kumulativne = 0;
        bool dolniZnama = false;
        for (size_t b = 0; b < PocetPrihradek && !horniZnama; ++b) {
          uint64_t vPrihradce = 0;
          for (unsigned w = 0; w < pocet; ++w) vPrihradce += prihradky[w * PocetPrihradek + b];
          if (!dolniZnama && kumulativne + vPrihradce >= k) {  // rank k - 1 lies here
            dolniPrihradka = b;
            dolniZnama = true;
          }
          if (kumulativne + vPrihradce > k) {
            horniPrihradka = b;
            predHorni = kumulativne;
            horniZnama = true;
          }
          kumulativne += vPrihradce;
        }
      }
      if (!horniZnama) {  // not reached: the buckets hold every number
        Krok(okno);
        continue;
      }
      // A bucket one key wide holds one value; otherwise a shared bucket is gathered.
      const bool sber = dolniPrihradka == horniPrihradka && posun > 0;
      std::vector<uint64_t> odkud(pocet + 1, 0);
      for (unsigned w = 0; w < pocet; ++w)
        odkud[w + 1] = odkud[w] + (sber ? prihradky[w * PocetPrihradek + horniPrihradka] : 0);
      TDataBlok kandidati;
      if (sber) kandidati = PoleKanalu<E>(odkud[pocet]);
      E* const a = sber ? kandidati.template Jako<E>() : nullptr;
      // Per worker: max of the lower, min of the upper, and where its gathered samples go next
      // (the workers count and gather the same pixels).
      std::vector<std::pair<E, E>> krajni(pocet, {PrazdneMeze<E>().nejvetsi, PrazdneMeze<E>().nejmensi});
      std::vector<E*> cile(pocet, nullptr);
      if (sber)
        for (unsigned w = 0; w < pocet; ++w) cile[w] = a + odkud[w];
      PoDilech<C>(fond, n, okno, [&](unsigned i, uint64_t prvni, uint64_t konecPixelu) {
        auto [nejvetsiDolni, nejmensiHorni] = krajni[i];
        E* cil = cile[i];
        const uint8_t* const d = data;
        const uint64_t od = klicOd, bDolni = dolniPrihradka, bHorni = horniPrihradka;
        const int p = posun;
        const uint64_t konec = konecPixelu * C;
        for (uint64_t j = prvni * C + c; j < konec; j += C) {
          const E x = Nacti<E>(d, j);
          if (JeNaN(x)) continue;
          const uint64_t b = (Klic(x) - od) >> p;
          if (b == bDolni && x > nejvetsiDolni) nejvetsiDolni = x;
          if (b == bHorni) {
            if (x < nejmensiHorni) nejmensiHorni = x;
            if (cil) *cil++ = x;
          }
        }
        krajni[i] = {nejvetsiDolni, nejmensiHorni};
        cile[i] = cil;
      });
      E dolni = PrazdneMeze<E>().nejvetsi, horni = PrazdneMeze<E>().nejmensi;
      for (const auto& [d, h] : krajni) {
        dolni = std::max(dolni, d);
        horni = std::min(horni, h);
      }
      if (sber) {
        const uint64_t poradi = k - predHorni;  // >= 1: rank k - 1 is in this bucket too
        const uint64_t kolik = odkud[pocet];
        std::nth_element(a, a + poradi, a + kolik);
        horni = a[poradi];
        dolni = *std::max_element(a, a + poradi);
      }
      v.Median[c] = Polovina(dolni, horni) + 0.0;
      v.Platny[c] = true;
    }
    if (v.Platny[c]) {
      v.Minimum[c] = JakoCislo(m.nejmensi);
      v.Maximum[c] = JakoCislo(m.nejvetsi);
    }
    Krok(okno);
  }
}

}  // namespace

void ZjistiMedian(TFondVlaken& fond, TVysledekMedianu& Vysledek, TReprezentaceDat Typ,
                  uint64_t Pocet, uint32_t Sirka, uint32_t Vyska, const void* Data,
                  IMedianProgress* Okno) {
  Vysledek = TVysledekMedianu{};
  if (!PlatnyTyp(Typ) || Typ == rdU64) return;
  Vysledek.Barevny = InfoTypu(Typ).Barevny;
  const uint64_t pixeluPodlePoctu = (Typ == rdRawRGB16 || Typ == rdRawRGB8) ? Pocet / 3 : Pocet;
  const uint64_t n = std::min(pixeluPodlePoctu, static_cast<uint64_t>(Sirka) * Vyska);
  if (n == 0 || Data == nullptr) return;
  const auto* d = static_cast<const uint8_t*>(Data);
  TVysledekMedianu& v = Vysledek;
  switch (Typ) {
    case rdU8:
    case rdS8: return Spocitej<uint8_t, 1>(fond, v, d, n, Okno);
    case rdRGB8:
    case rdRawRGB8: return Spocitej<uint8_t, 3>(fond, v, d, n, Okno);
    case rdU16:
    case rdS16: return Spocitej<uint16_t, 1>(fond, v, d, n, Okno);
    case rdRGB16:
    case rdRGBS16:
    case rdRawRGB16: return Spocitej<uint16_t, 3>(fond, v, d, n, Okno);
    case rdU32:
    case rdS32: return Vyber<uint32_t, 1>(fond, v, d, n, Okno);
    case rdRGB32: return Vyber<uint32_t, 3>(fond, v, d, n, Okno);
    case rdF32: return Vyber<float, 1>(fond, v, d, n, Okno);
    case rdRGBF32: return Vyber<float, 3>(fond, v, d, n, Okno);
    case rdS64: return Vyber<int64_t, 1>(fond, v, d, n, Okno);
    case rdF64: return Vyber<double, 1>(fond, v, d, n, Okno);
    case rdF80: return VyberZPoli<long double, 1>(fond, v, d, n, Okno, NactiExtended);
    case rdU64: return;
  }
}

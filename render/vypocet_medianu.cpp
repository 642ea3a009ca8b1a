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

template <class E>
constexpr bool JePlovouci = std::is_floating_point_v<E>;

// Bytes of one stored element: an 80-bit extended float takes 10.
template <class E>
constexpr uint64_t Sirka = std::is_same_v<E, long double> ? 10 : sizeof(E);

// Where the samples lie: sample c of pixel e is element e x KrokPixelu + c x KrokKanalu
// (interleaved pixels: C, 1; planes one after another: 1, the pixel count).
struct TZdroj {
  const uint8_t* Data;
  uint64_t KrokPixelu;
  uint64_t KrokKanalu;

  template <class E>
  E Vzorek(uint64_t e, int c) const {
    E x{};
    std::memcpy(&x, Data + (e * KrokPixelu + static_cast<uint64_t>(c) * KrokKanalu) * Sirka<E>, Sirka<E>);
    return x;
  }
};

// How the order statistics are reported: as the samples are stored, or as the file's values.
struct TVykaz {
  bool Fyzikalni = false;
  TPrevodHodnot Prevod;

  // The file's value of a sample, in the order of operations of the readers (x x BSCALE +
  // BZERO; kind 15 in extended precision, as it was stored).
  template <class E>
  double Hodnota(E x) const {
    const TPrevodHodnot& p = Prevod;
    if constexpr (std::is_same_v<E, long double>)
      return static_cast<double>(x * static_cast<long double>(p.Meritko) + static_cast<long double>(p.Nula));
    else if constexpr (JePlovouci<E>)
      return static_cast<double>(x) * p.Meritko + p.Nula;
    else
      return static_cast<double>(static_cast<int64_t>(x) - p.Posun) * p.Meritko + p.Nula;
  }
};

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
// processed after each slice (between jobs, never inside one). For the same n every pass
// gives worker i the same pixels.
template <int C, class F>
void PoDilech(TFondVlaken& fond, uint64_t n, IMedianProgress* okno, const F& prace) {
  constexpr uint64_t PixeluNaKrok = VzorkuNaKrok / C;
  for (uint64_t od = 0; od < n; od += PixeluNaKrok) {
    const TRozdeleni dil{std::min(PixeluNaKrok, n - od), fond.Pocet()};
    fond.Spust([&](unsigned i) { prace(i, od + dil.Od(i), od + dil.Od(i + 1)); });
    ZpracujZpravy(okno);
  }
}

// The order statistics of one channel: how many samples count, their extremes, and the
// samples of 0-based ranks k - 1 (when k > 0) and k, k = cisel / 2.
template <class E>
struct TPoradi {
  uint64_t cisel = 0;
  E nejmensi{}, nejvetsi{}, dolni{}, horni{};
};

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

// Writes channel c of the result; -0.0 is reported as 0. As stored: half the sum of the sorted
// samples at positions n div 2 and n div 2 + 1 (1-based, position 0 holding 0, so a single
// sample v gives v / 2).
// As the file's values: the mean in double of the values of those ranks, a single value
// being its own median.
template <class E>
void Zapis(TVysledekMedianu& v, int c, const TPoradi<E>& p, const TVykaz& vykaz) {
  if (p.cisel == 0) return;  // no number: the channel is not valid
  if (!vykaz.Fyzikalni) {
    v.Minimum[c] = static_cast<double>(p.nejmensi) + 0.0;
    v.Maximum[c] = static_cast<double>(p.nejvetsi) + 0.0;
    v.Median[c] = Polovina(p.cisel >= 2 ? p.dolni : E(0), p.horni) + 0.0;
  } else {
    const double horni = vykaz.Hodnota(p.horni);
    double median = horni;
    if (p.cisel >= 2) {
      const double dolni = vykaz.Hodnota(p.dolni);
      median = dolni + horni;
      if (std::isinf(median)) median = dolni * 0.5 + horni * 0.5;
      else median *= 0.5;
    }
    v.Minimum[c] = vykaz.Hodnota(p.nejmensi) + 0.0;
    v.Maximum[c] = vykaz.Hodnota(p.nejvetsi) + 0.0;
    v.Median[c] = median + 0.0;
  }
  v.Platny[c] = true;
}

// ---- 8- and 16-bit kinds: counting ---------------------------------------------------------

// Each worker counts its pixels into its own histograms (kanalu channels of Binu bins each),
// the workers then add them up bin by bin, and the order statistics are read off the counts.
template <class T>
constexpr size_t Binu = size_t{1} << (8 * sizeof(T));

// Counts channels prvni .. prvni + C - 1 of the histograms (kanalu channels per worker) from the
// n pixels of C samples at z.
template <class T, int C>
void Pocitej(TFondVlaken& fond, uint64_t* histogramy, int kanalu, int prvni, const TZdroj& z, uint64_t n,
             IMedianProgress* okno) {
  const size_t naVlakno = static_cast<size_t>(kanalu) * Binu<T>;
  PoDilech<C>(fond, n, okno, [&](unsigned i, uint64_t od, uint64_t do_) {
    uint64_t* h = histogramy + i * naVlakno + static_cast<size_t>(prvni) * Binu<T>;
    for (uint64_t e = od; e < do_; ++e)
      for (int c = 0; c < C; ++c) ++h[c * Binu<T> + z.Vzorek<T>(e, c)];
  });
}

// Adds every worker's counts into the first worker's, reads each channel's order statistics
// off them and writes them. Reported as the file's values, a bin whose value is not finite (an
// absurd BSCALE) is left out.
template <class T>
void VyhodnotPocty(TFondVlaken& fond, uint64_t* histogramy, int kanalu, TVysledekMedianu& v,
                   const TVykaz& vykaz, IMedianProgress* okno) {
  const size_t naVlakno = static_cast<size_t>(kanalu) * Binu<T>;
  const unsigned pocet = fond.Pocet();
  const TRozdeleni biny{naVlakno, pocet};
  fond.Spust([&](unsigned i) {
    const uint64_t od = biny.Od(i), po = biny.Od(i + 1);
    for (unsigned w = 1; w < pocet; ++w) {
      const uint64_t* h = histogramy + w * naVlakno;
      for (uint64_t b = od; b < po; ++b) histogramy[b] += h[b];
    }
  });

  // The values are monotonic in the bins: finite at both ends means finite throughout.
  const bool kontrola = vykaz.Fyzikalni && !(std::isfinite(vykaz.Hodnota(T(0))) &&
                                             std::isfinite(vykaz.Hodnota(static_cast<T>(Binu<T> - 1))));
  Priprav(okno, kanalu);
  for (int c = 0; c < kanalu; ++c) {
    uint64_t* h = histogramy + c * Binu<T>;
    if (kontrola)
      for (size_t b = 0; b < Binu<T>; ++b)
        if (!std::isfinite(vykaz.Hodnota(static_cast<T>(b)))) h[b] = 0;
    TPoradi<T> p;
    for (size_t b = 0; b < Binu<T>; ++b) p.cisel += h[b];
    const uint64_t k = p.cisel / 2;  // 0-based ranks k - 1 and k
    uint64_t kumulativne = 0;
    bool prvni = true, dolniZnam = k == 0;
    for (size_t b = 0; b < Binu<T> && p.cisel > 0; ++b) {
      if (h[b] == 0) continue;
      if (prvni) p.nejmensi = static_cast<T>(b), prvni = false;
      p.nejvetsi = static_cast<T>(b);
      kumulativne += h[b];
      if (!dolniZnam && kumulativne >= k) p.dolni = static_cast<T>(b), dolniZnam = true;
      if (kumulativne >= k + 1 && kumulativne - h[b] < k + 1) p.horni = static_cast<T>(b);
    }
    Zapis(v, c, p, vykaz);
    Krok(okno);
  }
}

// Zeroed histograms of `kanalu` channels for every worker of the pool.
template <class T>
std::unique_ptr<uint64_t[]> Histogramy(TFondVlaken& fond, int kanalu) {
  const size_t naVlakno = static_cast<size_t>(kanalu) * Binu<T>;
  auto h = std::make_unique_for_overwrite<uint64_t[]>(naVlakno * fond.Pocet());
  fond.Spust(
      [&](unsigned i) { std::fill(h.get() + i * naVlakno, h.get() + (i + 1) * naVlakno, uint64_t{0}); });
  return h;
}

template <class T, int C>
void Spocitej(TFondVlaken& fond, TVysledekMedianu& v, const TZdroj& z, uint64_t n, const TVykaz& vykaz,
              IMedianProgress* okno) {
  ZpracujZpravy(okno);
  const std::unique_ptr<uint64_t[]> h = Histogramy<T>(fond, C);
  Pocitej<T, C>(fond, h.get(), C, 0, z, n, okno);
  VyhodnotPocty<T>(fond, h.get(), C, v, vykaz, okno);
}

// ---- the other kinds -------------------------------------------------------------------------

// Samples left out of the statistics: NaN and infinities, and reported as the file's values,
// with `kontrola`, samples whose value is not finite.
template <class E>
struct TVynechani {
  const TVykaz& vykaz;
  bool kontrola = false;
  bool operator()(E x) const {
    if constexpr (JePlovouci<E>)
      if (!(std::fabs(x) <= std::numeric_limits<E>::max())) return true;
    return kontrola && !std::isfinite(vykaz.Hodnota(x));
  }
};

template <class E>
struct TMeze {
  E nejmensi;
  E nejvetsi;
  uint64_t vynechano;  // samples left out
};

template <class E>
TMeze<E> PrazdneMeze() {
  if constexpr (JePlovouci<E>)
    return {std::numeric_limits<E>::infinity(), -std::numeric_limits<E>::infinity(), 0};
  else
    return {std::numeric_limits<E>::max(), std::numeric_limits<E>::lowest(), 0};
}

template <class E, int C>
std::array<TMeze<E>, C> Secti(const std::vector<std::array<TMeze<E>, C>>& meze) {
  std::array<TMeze<E>, C> m;
  m.fill(PrazdneMeze<E>());
  for (const auto& w : meze)
    for (int c = 0; c < C; ++c) {
      m[c].nejmensi = std::min(m[c].nejmensi, w[c].nejmensi);
      m[c].nejvetsi = std::max(m[c].nejvetsi, w[c].nejvetsi);
      m[c].vynechano += w[c].vynechano;
    }
  return m;
}

// Each channel's extremes and count of samples left out, over the pool.
template <class E, int C>
std::array<TMeze<E>, C> Meze(TFondVlaken& fond, const TZdroj& z, uint64_t n, const TVynechani<E>& vynechat,
                             IMedianProgress* okno) {
  std::vector<std::array<TMeze<E>, C>> meze(fond.Pocet());
  for (auto& w : meze) w.fill(PrazdneMeze<E>());
  PoDilech<C>(fond, n, okno, [&](unsigned i, uint64_t od, uint64_t do_) {
    std::array<TMeze<E>, C> m = meze[i];
    for (uint64_t e = od; e < do_; ++e) {
      for (int c = 0; c < C; ++c) {
        const E x = z.Vzorek<E>(e, c);
        if (vynechat(x)) {
          ++m[c].vynechano;
          continue;
        }
        if (x < m[c].nejmensi) m[c].nejmensi = x;
        if (x > m[c].nejvetsi) m[c].nejvetsi = x;
      }
    }
    meze[i] = m;
  });
  return Secti<E, C>(meze);
}

// As the file's values, extremes whose value is not finite mean some samples must be left
// out for it: the extremes are taken again with that check.
template <class E, int C>
std::array<TMeze<E>, C> MezeSKontrolou(TFondVlaken& fond, const TZdroj& z, uint64_t n,
                                       TVynechani<E>& vynechat, IMedianProgress* okno) {
  std::array<TMeze<E>, C> m = Meze<E, C>(fond, z, n, vynechat, okno);
  if (!vynechat.vykaz.Fyzikalni) return m;
  for (int c = 0; c < C; ++c)
    if (m[c].vynechano < n && !(std::isfinite(vynechat.vykaz.Hodnota(m[c].nejmensi)) &&
                                std::isfinite(vynechat.vykaz.Hodnota(m[c].nejvetsi)))) {
      vynechat.kontrola = true;
      return Meze<E, C>(fond, z, n, vynechat, okno);
    }
  return m;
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
// pixels into one array per channel (pixel order), samples left out as NaN, and note each
// channel's extremes; each array is then partially ordered on this thread.
template <class E, int C>
void VyberZPoli(TFondVlaken& fond, TVysledekMedianu& v, const TZdroj& z, uint64_t n, const TVykaz& vykaz,
                IMedianProgress* okno) {
  TVynechani<E> vynechat{vykaz};
  ZpracujZpravy(okno);
  const std::array<TMeze<E>, C> meze = MezeSKontrolou<E, C>(fond, z, n, vynechat, okno);
  std::array<TDataBlok, C> bloky;
  std::array<E*, C> pole{};
  for (int c = 0; c < C; ++c) {
    bloky[c] = PoleKanalu<E>(n);
    pole[c] = bloky[c].template Jako<E>();
  }
  PoDilech<C>(fond, n, okno, [&](unsigned, uint64_t od, uint64_t do_) {
    for (uint64_t e = od; e < do_; ++e)
      for (int c = 0; c < C; ++c) {
        const E x = z.Vzorek<E>(e, c);
        pole[c][e] = vynechat(x) ? std::numeric_limits<E>::quiet_NaN() : x;
      }
  });

  Priprav(okno, C);
  for (int c = 0; c < C; ++c) {
    TPoradi<E> p;
    p.cisel = n - meze[c].vynechano;
    if (p.cisel > 0) {
      E* a = pole[c];
      if (meze[c].vynechano) std::partition(a, a + n, [](E x) { return x == x; });
      const uint64_t k = p.cisel / 2;
      std::nth_element(a, a + k, a + p.cisel);
      p.horni = a[k];
      if (k) p.dolni = *std::max_element(a, a + k);
      p.nejmensi = meze[c].nejmensi;
      p.nejvetsi = meze[c].nejvetsi;
    }
    Zapis(v, c, p, vykaz);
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

// No channel array of the whole image is made. The workers read the samples three times: for
// each channel's extremes and count of samples left out; for a count of its samples in 65,536
// buckets of equal key width between the extremes; and for the two middle samples: when they
// lie in different buckets they are the largest sample of the lower bucket and the smallest
// of the upper one, otherwise the samples of that one bucket are gathered and
// std::nth_element picks the middle among them. Same order statistics as a sort of the whole
// channel.
template <class E, int C>
void Vyber(TFondVlaken& fond, TVysledekMedianu& v, const TZdroj& z, uint64_t n, const TVykaz& vykaz,
           IMedianProgress* okno) {
  const unsigned pocet = fond.Pocet();
  TVynechani<E> vynechat{vykaz};
  ZpracujZpravy(okno);
  const std::array<TMeze<E>, C> meze = MezeSKontrolou<E, C>(fond, z, n, vynechat, okno);

  Priprav(okno, C);
  auto prihradky = std::make_unique_for_overwrite<uint64_t[]>(PocetPrihradek * pocet);
  for (int c = 0; c < C; ++c) {
    const TMeze<E>& m = meze[c];
    TPoradi<E> p;
    p.cisel = n - m.vynechano;
    p.nejmensi = m.nejmensi;
    p.nejvetsi = m.nejvetsi;
    const uint64_t k = p.cisel / 2;  // 0-based rank of the upper middle; k - 1 below it
    if (p.cisel == 0) {
      // No number: the channel is not valid.
    } else if (k == 0) {
      p.horni = m.nejmensi;
    } else {
      const uint64_t klicOd = Klic(m.nejmensi);
      const uint64_t rozpeti = Klic(m.nejvetsi) - klicOd;
      int posun = 0;
      while ((rozpeti >> posun) >= PocetPrihradek) ++posun;

      fond.Spust([&](unsigned i) {
        uint64_t* const h = prihradky.get() + i * PocetPrihradek;
        std::fill(h, h + PocetPrihradek, uint64_t{0});
      });
      PoDilech<C>(fond, n, okno, [&](unsigned i, uint64_t prvni, uint64_t konec) {
        // Locals, so that the counter stores cannot be taken to change them.
        uint64_t* const h = prihradky.get() + i * PocetPrihradek;
        const TZdroj zdroj = z;
        const TVynechani<E> vyn = vynechat;
        const uint64_t od = klicOd;
        const int s = posun;
        for (uint64_t e = prvni; e < konec; ++e) {
          const E x = zdroj.Vzorek<E>(e, c);
          if (vyn(x)) continue;
          // Every number lies between the extremes, so its bucket is one of the counted ones.
          const uint64_t b = (Klic(x) - od) >> s;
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
      PoDilech<C>(fond, n, okno, [&](unsigned i, uint64_t prvni, uint64_t konec) {
        auto [nejvetsiDolni, nejmensiHorni] = krajni[i];
        E* cil = cile[i];
        const TZdroj zdroj = z;
        const TVynechani<E> vyn = vynechat;
        const uint64_t od = klicOd, bDolni = dolniPrihradka, bHorni = horniPrihradka;
        const int s = posun;
        for (uint64_t e = prvni; e < konec; ++e) {
          const E x = zdroj.Vzorek<E>(e, c);
          if (vyn(x)) continue;
          const uint64_t b = (Klic(x) - od) >> s;
          if (b == bDolni && x > nejvetsiDolni) nejvetsiDolni = x;
          if (b == bHorni) {
            if (x < nejmensiHorni) nejmensiHorni = x;
            if (cil) *cil++ = x;
          }
        }
        krajni[i] = {nejvetsiDolni, nejmensiHorni};
        cile[i] = cil;
      });
      p.dolni = PrazdneMeze<E>().nejvetsi;
      p.horni = PrazdneMeze<E>().nejmensi;
      for (const auto& [d, h] : krajni) {
        p.dolni = std::max(p.dolni, d);
        p.horni = std::min(p.horni, h);
      }
      if (sber) {
        const uint64_t poradi = k - predHorni;  // >= 1: rank k - 1 is in this bucket too
        const uint64_t kolik = odkud[pocet];
        std::nth_element(a, a + poradi, a + kolik);
        p.horni = a[poradi];
        p.dolni = *std::max_element(a, a + poradi);
      }
    }
    Zapis(v, c, p, vykaz);
    Krok(okno);
  }
}

// The statistics of n pixels of C channels of element type `prvek` (the mono kind whose
// samples they are) at `z`.
template <int C>
void Zjisti(TFondVlaken& fond, TVysledekMedianu& v, TReprezentaceDat prvek, const TZdroj& z, uint64_t n,
            const TVykaz& vykaz, IMedianProgress* okno) {
  switch (prvek) {
    case rdU8: return Spocitej<uint8_t, C>(fond, v, z, n, vykaz, okno);
    case rdU16: return Spocitej<uint16_t, C>(fond, v, z, n, vykaz, okno);
    case rdU32: return Vyber<uint32_t, C>(fond, v, z, n, vykaz, okno);
    case rdF32: return Vyber<float, C>(fond, v, z, n, vykaz, okno);
    case rdS64: return Vyber<int64_t, C>(fond, v, z, n, vykaz, okno);
    case rdF64: return Vyber<double, C>(fond, v, z, n, vykaz, okno);
    case rdF80: return VyberZPoli<long double, C>(fond, v, z, n, vykaz, okno);
    default: return;
  }
}

// The mono kind of one sample of a buffer kind: how its samples are ordered.
TReprezentaceDat PrvekTypu(TReprezentaceDat k) {
  switch (k) {
    case rdU8: case rdS8: case rdRGB8: case rdRawRGB8: return rdU8;
    case rdU16: case rdS16: case rdRGB16: case rdRGBS16: case rdRawRGB16: return rdU16;
    case rdU32: case rdS32: case rdRGB32: return rdU32;
    case rdF32: case rdRGBF32: return rdF32;
    case rdS64: return rdS64;
    case rdF64: return rdF64;
    case rdF80: return rdF80;
    case rdU64: break;
  }
  return rdU64;
}

void ZjistiZBufferu(TFondVlaken& fond, TVysledekMedianu& Vysledek, TReprezentaceDat Typ, uint64_t Pocet,
                    uint32_t Sirka, uint32_t Vyska, const void* Data, const TVykaz& vykaz,
                    IMedianProgress* Okno) {
  Vysledek = TVysledekMedianu{};
  if (!PlatnyTyp(Typ) || Typ == rdU64) return;
  Vysledek.Barevny = InfoTypu(Typ).Barevny;
  const uint64_t pixeluPodlePoctu = (Typ == rdRawRGB16 || Typ == rdRawRGB8) ? Pocet / 3 : Pocet;
  const uint64_t n = std::min(pixeluPodlePoctu, static_cast<uint64_t>(Sirka) * Vyska);
  if (n == 0 || Data == nullptr) return;
  const auto* d = static_cast<const uint8_t*>(Data);
  if (Vysledek.Barevny)
    Zjisti<3>(fond, Vysledek, PrvekTypu(Typ), TZdroj{d, 3, 1}, n, vykaz, Okno);
  else
    Zjisti<1>(fond, Vysledek, PrvekTypu(Typ), TZdroj{d, 1, 0}, n, vykaz, Okno);
}

}  // namespace

TPoctyVzorku::TPoctyVzorku(TFondVlaken& fond, TReprezentaceDat prvek, int kanalu)
    : fond_(fond), sestnactibitove_(prvek == rdU16), kanalu_(kanalu) {
  pocty_ = sestnactibitove_ ? Histogramy<uint16_t>(fond_, kanalu_) : Histogramy<uint8_t>(fond_, kanalu_);
}

TPoctyVzorku::~TPoctyVzorku() = default;

void TPoctyVzorku::Pridej(int kanal, const void* data, uint64_t pocet) {
  if (kanal < 0 || kanal >= kanalu_ || !data || pocet == 0) return;
  const TZdroj z{static_cast<const uint8_t*>(data), 1, 0};
  if (sestnactibitove_)
    Pocitej<uint16_t, 1>(fond_, pocty_.get(), kanalu_, kanal, z, pocet, nullptr);
  else
    Pocitej<uint8_t, 1>(fond_, pocty_.get(), kanalu_, kanal, z, pocet, nullptr);
}

void TPoctyVzorku::Zapis(TVysledekMedianu& Vysledek, const TPrevodHodnot& Prevod, IMedianProgress* Okno) {
  Vysledek = TVysledekMedianu{};
  Vysledek.Barevny = kanalu_ == 3;
  const TVykaz vykaz{true, Prevod};
  if (sestnactibitove_)
    VyhodnotPocty<uint16_t>(fond_, pocty_.get(), kanalu_, Vysledek, vykaz, Okno);
  else
    VyhodnotPocty<uint8_t>(fond_, pocty_.get(), kanalu_, Vysledek, vykaz, Okno);
}

void ZjistiMedian(TFondVlaken& fond, TVysledekMedianu& Vysledek, TReprezentaceDat Typ,
                  uint64_t Pocet, uint32_t Sirka, uint32_t Vyska, const void* Data,
                  IMedianProgress* Okno) {
  ZjistiZBufferu(fond, Vysledek, Typ, Pocet, Sirka, Vyska, Data, TVykaz{}, Okno);
}

void ZjistiFyzikalniMedian(TFondVlaken& fond, TVysledekMedianu& Vysledek, TReprezentaceDat Typ,
                           uint64_t Pocet, uint32_t Sirka, uint32_t Vyska, const void* Data,
                           const TPrevodHodnot& Prevod, IMedianProgress* Okno) {
  ZjistiZBufferu(fond, Vysledek, Typ, Pocet, Sirka, Vyska, Data, TVykaz{true, Prevod}, Okno);
}

void ZjistiMedianRovin(TFondVlaken& fond, TVysledekMedianu& Vysledek, TReprezentaceDat Prvek, uint32_t Rovin,
                       uint64_t Pixelu, const void* Data, const TPrevodHodnot& Prevod,
                       IMedianProgress* Okno) {
  Vysledek = TVysledekMedianu{};
  if (PrvekTypu(Prvek) != Prvek || Prvek == rdU64 || (Rovin != 1 && Rovin != 3)) return;
  Vysledek.Barevny = Rovin == 3;
  if (Pixelu == 0 || Data == nullptr) return;
  const TZdroj z{static_cast<const uint8_t*>(Data), 1, Pixelu};
  const TVykaz vykaz{true, Prevod};
  if (Rovin == 3)
    Zjisti<3>(fond, Vysledek, Prvek, z, Pixelu, vykaz, Okno);
  else
    Zjisti<1>(fond, Vysledek, Prvek, z, Pixelu, vykaz, Okno);
}

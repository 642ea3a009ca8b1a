#include "formats/nacti_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/fond_vlaken.h"
#include "common/histogram_dat.h"
#include "common/pamet.h"
#include "common/paralelne.h"
#include "common/pomocne_fce.h"
#include "formats/FitsReader.h"
#include "formats/rozsah_zobrazeni.h"

namespace {
constexpr float Dva32 = 4294967296.0f;
constexpr float Dva63 = 9223372036854775808.0f;
static_assert(HorniMezStupnice < Dva32);

// Loads use a few threads for the conversion passes; more gain nothing against the memory.
unsigned VlaknaNacitani() { return std::min(4u, PocetLogickychCpu()); }
}  // namespace

bool NacteniPocitaHistogram(TReprezentaceDat kind) {
  return PocitaHistogramPriCteni(kind) || kind == rdF32 || kind == rdRGBF32;
}

unsigned VlaknaCteniFits(TReprezentaceDat kind, bool histogram) {
  return histogram && NacteniPocitaHistogram(kind) ? std::min(MaxBehu, PocetLogickychCpu()) : VlaknaNacitani();
}

TNormalizace UrciNormalizaci(double minimum, double maximum) {
  TNormalizace n;
  float mn = static_cast<float>(minimum);
  float mx = static_cast<float>(maximum);
  const bool zaporne = mn < 0;
  if (zaporne) {
    mn = std::fabs(mn);
    mx = mx + mn;
  } else {
    mn = 0;
  }
  const float q = Dva32 / mx;
  float k;
  if (mx == 0 || !(q < Dva63))
    k = Dva63;
  else if (q >= 1)
    k = std::trunc(q);
  else if (q > 0)
    k = q;
  else
    k = Dva32 / std::numeric_limits<float>::max();  // mx overflowed to infinity
  n.Pouzit = zaporne || k > 1;
  n.Posun = mn;
  n.K = k;
  return n;
}

namespace {

// Samples normalised and then counted at a time, while they are in the nearest cache.
constexpr uint64_t VzorkuNaPocitani = 4096;

// The normalisation of [od, do_) (when n.Pouzit), one addition, one multiplication and a clamp
// per sample, a fixed block at a time so the compiler works on whole vectors; a NaN sample
// compares false and stays NaN. The factors are locals, so the stores cannot be taken to
// change them.
void Normalizuj(float* vzorky, uint64_t od, uint64_t do_, const TNormalizace& n) {
  if (!n.Pouzit) return;
  constexpr uint64_t Blok = 64;
  const float posun = n.Posun, k = n.K;
  uint64_t i = od;
  for (; i + Blok <= do_; i += Blok) {
    float* p = vzorky + i;
    for (uint64_t j = 0; j < Blok; ++j) {
      const float x = (p[j] + posun) * k;
      p[j] = HorniMezStupnice < x ? HorniMezStupnice : x;
    }
  }
  for (; i < do_; ++i) {
    const float x = (vzorky[i] + posun) * k;
    vzorky[i] = HorniMezStupnice < x ? HorniMezStupnice : x;
  }
}

// Normalises the samples on up to `vlaken` threads and, with `pocty`, counts each piece as it
// leaves the normalisation (mono by turns into two banks, colour each channel into its bank).
// With `rady` (MaxBehu of them) each run first gives the cheap statistics of the range
// (TRadyBloku) of each piece as it was, to its own record.
void NormalizujAPocitej(float* vzorky, uint64_t pocet, const TNormalizace& n, unsigned vlaken, bool barevny,
                        TPocitadlaBehu* pocty, TRadyBloku* rady = nullptr) {
  const uint64_t kanalu = barevny ? 3 : 1;
  ProvedVBezich(pocet, vlaken, 64 * kanalu, [&](uint64_t od, uint64_t do_, unsigned beh) {
    uint32_t* p = pocty ? pocty->Beh(beh) : nullptr;
    if (!p && !rady) return Normalizuj(vzorky, od, do_, n);
    for (uint64_t a = od; a < do_; a += VzorkuNaPocitani * kanalu) {
      const uint64_t b = std::min(do_, a + VzorkuNaPocitani * kanalu);
      if (rady) rady[beh].PridejFloat(vzorky + a, b - a);
      Normalizuj(vzorky, a, b, n);
      if (!p) continue;
      const auto* bajty = reinterpret_cast<const uint8_t*>(vzorky + a);
      if (barevny)
        PocitejPrvky<float, 3>(bajty, (b - a) / 3, p);
      else
        PocitejPrvky<float, 1>(bajty, b - a, p);
    }
    if (p && !barevny) pocty->SlozBanky(beh, BinuHistogramuDat);
  });
}

// NormalizujAPocitej into the data histograms `histogram` (see NormalizujFloat).
void NormalizujDoHistogramu(float* vzorky, uint64_t pocet, const TNormalizace& n, unsigned vlaken, bool barevny,
                            std::vector<uint64_t>& histogram, TRadyBloku* rady = nullptr) {
  TPocitadlaBehu pocty;
  // Every run counts fewer than 2^32 samples of a channel into its 32-bit counters.
  const bool pocitat = pocet / (barevny ? 3 : 1) <= UINT32_MAX;
  NormalizujAPocitej(vzorky, pocet, n, vlaken, barevny, pocitat ? &pocty : nullptr, rady);
  pocty.Secti(&histogram, pocitat, barevny ? 3 : 1, BinuHistogramuDat, 0, vlaken);
}

// Normalises the float samples by `n` on up to `vlaken` threads, counting them into `histogram`
// when given (as NormalizujFloat does), and gives the cheap statistics of their range as they
// were before.
TRadyBloku NormalizujSRady(float* vzorky, uint64_t pocet, const TNormalizace& n, unsigned vlaken, bool barevny,
                           std::vector<uint64_t>* histogram) {
  std::vector<TRadyBloku> rady(MaxBehu);
  if (histogram)
    NormalizujDoHistogramu(vzorky, pocet, n, vlaken, barevny, *histogram, rady.data());
  else
    NormalizujAPocitej(vzorky, pocet, n, vlaken, barevny, nullptr, rady.data());
  for (size_t i = 1; i < rady.size(); ++i) rady[0].Pridej(rady[i]);
  return rady[0];
}

}  // namespace

void NormalizujFloat(float* vzorky, uint64_t pocet, const TNormalizace& n, unsigned vlaken) {
  if (n.Pouzit) NormalizujAPocitej(vzorky, pocet, n, vlaken, false, nullptr);
}

void NormalizujFloat(float* vzorky, uint64_t pocet, const TNormalizace& n, unsigned vlaken, bool barevny,
                     std::vector<uint64_t>& histogram) {
  NormalizujDoHistogramu(vzorky, pocet, n, vlaken, barevny, histogram);
}

void NactiFitSoubor(TNactenyObraz& obraz, const std::string& cesta, IProgress* prubeh, IKeyValueTable* tabulka,
                    bool histogram) {
  try {
    TFitsReader ctenar;
    if (ctenar.Otevri(cesta) != TCtenySoubor::Vysledek::Ok) {
      obraz.Selhalo(TStavNacteni::NelzePouzit, "cannot open the file, or it is no regular file");
      return;
    }
    if (!ctenar.ReadHeader()) {
      if (ctenar.Extend)
        obraz.Selhalo(TStavNacteni::RozsirenaData, "unusable primary header with EXTEND");
      else
        obraz.Selhalo(TStavNacteni::NelzePouzit, "unusable header");
      return;
    }
    // Everything the header promises must lie in the file before anything is allocated.
    const uint64_t pixelu = ctenar.PocetPixelu();
    const uint64_t vystup = ctenar.VelikostVystupu();
    if (!ctenar.DataVSouboru() || vystup == 0 || ctenar.Naxis1 > UINT32_MAX || ctenar.Naxis2 > UINT32_MAX) {
      obraz.Selhalo(TStavNacteni::NelzePouzit, "no data, or the data unit is shorter than the header says");
      return;
    }
    // The buffer and the display bitmap it is shown in must fit into the machine's memory.
    if (!ObrazSeVejdeDoPameti(vystup, ctenar.Naxis1, ctenar.Naxis2)) {
      obraz.Selhalo(TStavNacteni::PrilisVelky,
                    "the image and its display bitmap need more memory than there is");
      return;
    }
    TDataBlok data = TDataBlok::Alokuj(static_cast<size_t>(vystup));
    if (!data) {
      obraz.Selhalo(TStavNacteni::NelzePouzit, "not enough memory for the image");
      return;
    }
    const TReprezentaceDat kind = ctenar.Kind;
    const TInfoTypu& info = InfoTypu(kind);
    const uint64_t vzorku = pixelu * (info.Barevny ? 3 : 1);
    const TPrevodHodnot prevod = PrevodFits(kind, ctenar.BZero, ctenar.BScale);
    const unsigned vlaken = VlaknaCteniFits(kind, histogram);
    // The kinds shown through a display range are counted through it once it is known.
    const bool rozsahem = MaRozsahZobrazeni(kind);
    std::vector<uint64_t> pocty;
    if (ctenar.ReadImage(data.Data(), data.Velikost(), prubeh, vlaken,
                         histogram && !rozsahem ? &pocty : nullptr) == 0) {
      obraz.Selhalo(TStavNacteni::NelzePouzit, "the data cannot be read");
      return;
    }
    TNormalizace normalizace;
    TRozsahZobrazeni rozsah;
    if (rozsahem) {
      rozsah = RozsahZobrazeni(MezeHodnot(kind, data.Data(), vzorku, prevod, vlaken), prevod);
      if (histogram && NacteniPocitaHistogram(kind))
        PocitejSRozsahem(kind, data.Data(), vzorku, rozsah, vlaken, info.Barevny, pocty);
    } else if (kind == rdF32 || kind == rdRGBF32) {
      // Normalised over the range of all finite samples, which the reader took, as the cheap
      // statistics of the range are gathered (TRadyBloku); the histogram of the samples as they
      // stay is counted as they leave the normalisation.
      TNormalizace n = UrciNormalizaci(ctenar.MinValue, ctenar.MaxValue);
      if (prubeh && n.Pouzit) prubeh->NastavViditelny(true);
      float* vzorky = data.Jako<float>();
      if (NormalizujSRady(vzorky, vzorku, n, vlaken, info.Barevny, histogram ? &pocty : nullptr).MozneOdlehle()) {
        // Isolated extreme values may have set that range, and they would squeeze the rest: the
        // samples are read again (on the load's threads, with its reading steps) and normalised
        // over their range without them (MezeHodnot).
        if (n.Pouzit && ctenar.ReadImage(data.Data(), data.Velikost(), prubeh, vlaken) == 0) {
          obraz.Selhalo(TStavNacteni::NelzePouzit, "the data cannot be read");
          return;
        }
        const TMezeHodnot meze = MezeHodnot(kind, vzorky, vzorku, prevod, vlaken);
        n = UrciNormalizaci(meze.Min, meze.Max);
        if (prubeh && n.Pouzit) prubeh->NastavViditelny(true);
        pocty.clear();
        if (histogram)
          NormalizujFloat(vzorky, vzorku, n, vlaken, info.Barevny, pocty);
        else
          NormalizujFloat(vzorky, vzorku, n, vlaken);
      }
      if (n.Pouzit) normalizace = n;
      if (n.Pouzit && prubeh) prubeh->FAktualizujPozici(90);
    }
    if (tabulka) {
      tabulka->Vyprazdni();
      size_t bajtu = 0;
      for (const TFitHeaderLine& radek : ctenar.HeaderLines) bajtu += radek.Key().size() + radek.Value().size();
      tabulka->Rezervuj(ctenar.HeaderLines.size(), bajtu);
      for (const TFitHeaderLine& radek : ctenar.HeaderLines) tabulka->PridejRadek(radek.Key(), radek.Value());
    }
    obraz.Data = std::move(data);
    obraz.BZero = ctenar.BZero;
    obraz.BScale = ctenar.BScale;
    obraz.TypDat = kind;
    obraz.PocetPrvku = pixelu;
    obraz.Normalizace = normalizace;
    obraz.Prevod = prevod;
    obraz.Rozsah = rozsah;
    if (!OtiskFd(ctenar.Fd(), obraz.Otisk)) obraz.Otisk = {};
    obraz.HistogramDat = std::move(pocty);
    obraz.Sirka = static_cast<uint32_t>(ctenar.Naxis1);
    obraz.Vyska = static_cast<uint32_t>(ctenar.Naxis2);
    obraz.Stav = TStavNacteni::Nacteno;
    obraz.Duvod.clear();
  } catch (...) {
    // Out of memory for the card list or the table: the load failed.
    obraz.Selhalo(TStavNacteni::NelzePouzit, "not enough memory for the header");
  }
}

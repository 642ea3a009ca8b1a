#include "render/fyzikalni_median.h"


namespace {

// The value that a stored zero stands for; 0 for the kinds that store physical values.
double Posun(TReprezentaceDat typ) {
  switch (typ) {
    case rdS8: return 128.0;
    case rdS16:
    case rdRGBS16: return 32768.0;
    case rdS32: return 2147483648.0;
    default: return 0.0;
  }
}

}  // namespace

void PrevedNaFyzikalni(TVysledekMedianu& v, TReprezentaceDat typ, const TNormalizace& n) {
  const bool normalizovany = (typ == rdF32 || typ == rdRGBF32) && n.Pouzit;
  const double posun = Posun(typ);
  auto fyzikalni = [&](double s) {
    if (normalizovany)
      return static_cast<double>(static_cast<float>(s / static_cast<double>(n.K) - static_cast<double>(n.Posun)));
    return s - posun;
  };
  for (int c = 0; c < 3; ++c) {
    if (!v.Platny[c]) continue;
    v.Minimum[c] = fyzikalni(v.Minimum[c]);
    v.Maximum[c] = fyzikalni(v.Maximum[c]);
    v.Median[c] = fyzikalni(v.Median[c]);
    if (v.Median[c] < v.Minimum[c]) v.Median[c] = v.Minimum[c];
    if (v.Median[c] > v.Maximum[c]) v.Median[c] = v.Maximum[c];
  }
}

void ZjistiFyzikalniMedian(TFondVlaken& fond, TVysledekMedianu& Vysledek, TReprezentaceDat Typ,
                           uint64_t Pocet, uint32_t Sirka, uint32_t Vyska, const void* Data,
                           const TNormalizace& Normalizace, IMedianProgress* Okno) {
  ZjistiMedian(fond, Vysledek, Typ, Pocet, Sirka, Vyska, Data, Okno);
  PrevedNaFyzikalni(Vysledek, Typ, Normalizace);
}

#include "render/fyzikalni_median.h"

void PrevedNaFyzikalni(TVysledekMedianu& v, TReprezentaceDat typ, const TNormalizace& n) {
  const bool normalizovany = (typ == rdF32 || typ == rdRGBF32) && n.Pouzit;
  const double posun = static_cast<double>(PosunUlozeni(typ));
  auto fyzikalni = [&](double s) { return normalizovany ? static_cast<double>(FyzikalniFloat(s, n)) : s - posun; };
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

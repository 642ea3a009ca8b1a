#include "render/fyzikalni_median.h"

#include <algorithm>

#include "common/pamet.h"
#include "common/pomocne_fce.h"
#include "formats/FitsReader.h"
#include "formats/nacti_fit.h"

namespace {

// Samples read between two message points.
constexpr uint64_t VzorkuNaCteni = uint64_t{1} << 20;

// How a stored sample of ReadStoredSamples gives the file's value.
TPrevodHodnot PrevodUlozenych(const TFitsReader& r) {
  const TReprezentaceDat prvek = r.DruhUlozenych();
  const int64_t posun = prvek == rdU16 ? 32768 : prvek == rdU32 ? 2147483648LL : 0;
  return {posun, r.BZero, r.BScale};
}

}  // namespace

TStavNacteni ZjistiMedianFits(TFondVlaken& fond, TVysledekMedianu& Vysledek, const std::string& cesta,
                              IMedianProgress* okno, const TOtiskSouboru* otisk) {
  Vysledek = TVysledekMedianu{};
  TFitsReader r;
  switch (r.Otevri(cesta)) {
    case TCtenySoubor::Vysledek::Ok: break;
    case TCtenySoubor::Vysledek::Neexistuje: return TStavNacteni::NelzePrecist;
    default: return TStavNacteni::NelzePouzit;
  }
  if (otisk) {
    TOtiskSouboru ted;
    if (!OtiskFd(r.Fd(), ted) || !(ted == *otisk)) return TStavNacteni::NelzePouzit;
  }
  if (!r.ReadHeader()) return r.Extend ? TStavNacteni::RozsirenaData : TStavNacteni::NelzePouzit;
  const uint64_t vzorku = r.PocetVzorku(), bajtu = r.VelikostVstupu();
  uint64_t konec = 0;
  if (vzorku == 0 || bajtu == 0 || !SectiBezpecne(r.DataOffset, bajtu, konec) || konec > r.VelikostSouboru() ||
      bajtu > SIZE_MAX || r.Naxis1 > UINT32_MAX || r.Naxis2 > UINT32_MAX)
    return TStavNacteni::NelzePouzit;
  if (r.Kind == rdU64) return TStavNacteni::Nacteno;  // no statistics of this kind

  if (bajtu > PametProObraz(bajtu)) return TStavNacteni::PrilisVelky;
  TDataBlok data = TDataBlok::Alokuj(static_cast<size_t>(bajtu));
  if (!data) return TStavNacteni::NelzePouzit;
  const uint64_t w = r.SirkaVstupu();
  const unsigned vlaken = VlaknaCteniFits(r.DruhUlozenych(), false);
  if (okno) okno->ZpracujZpravy();
  for (uint64_t od = 0; od < vzorku; od += VzorkuNaCteni) {
    const uint64_t m = std::min(VzorkuNaCteni, vzorku - od);
    if (r.ReadStoredSamples(od, m, data.Data() + od * w, bajtu - od * w, vlaken) == 0)
      return TStavNacteni::NelzePouzit;
    if (okno) okno->ZpracujZpravy();
  }
  ZjistiMedianRovin(fond, Vysledek, r.DruhUlozenych(), static_cast<uint32_t>(r.PocetRovin()), r.PocetPixelu(),
                    data.Data(), PrevodUlozenych(r), okno);
  return TStavNacteni::Nacteno;
}

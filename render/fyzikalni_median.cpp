/*
 * Computes the per-plane statistics of a FITS file's primary image from its stored samples, each
 * read in its own type. The reader opens the file, compares its fingerprint when one is given, and
 * parses the header. 8- and 16-bit samples then go slice by slice into a TPoctyVzorku, while other
 * kinds are read whole into one block and handed to ZjistiMedianRovin. Each read covers about 2^24
 * bytes, and the progress window's messages are processed after each read.
 */
#include "render/fyzikalni_median.h"

#include <algorithm>

#include "common/pamet.h"
#include "formats/FitsReader.h"
#include "formats/nacti_fit.h"

namespace {

// Bytes read between two message points (a few milliseconds).
constexpr uint64_t BajtuNaCteni = uint64_t{1} << 24;

}  // namespace

TStavNacteni ZjistiMedianFits(TFondVlaken& fond, TVysledekMedianu& Vysledek, const std::string& cesta,
                              IMedianProgress* okno, const TOtiskSouboru* otisk) {
  // Cleared first, so every early return leaves an empty result.
  Vysledek = TVysledekMedianu{};
  TFitsReader r;
  switch (r.Otevri(cesta)) {
    case TCtenySoubor::Vysledek::Ok: break;
    case TCtenySoubor::Vysledek::Neexistuje: return TStavNacteni::NelzePrecist;
    default: return TStavNacteni::NelzePouzit;
  }
  if (otisk) {
    TOtiskSouboru ted;
    // The fingerprint is taken from the open descriptor, so the check covers the very file being
    // read, not whatever the path names now.
    if (!OtiskFd(r.Fd(), ted) || !(ted == *otisk)) return TStavNacteni::NelzePouzit;
  }
  if (!r.ReadHeader()) return r.Extend ? TStavNacteni::RozsirenaData : TStavNacteni::NelzePouzit;
  if (!r.DataVSouboru()) return TStavNacteni::NelzePouzit;
  const uint64_t vzorku = r.PocetVzorku(), bajtu = r.VelikostVstupu();
  if (r.Kind == rdU64) return TStavNacteni::Nacteno;  // no statistics of this kind

  const uint64_t w = r.SirkaVstupu(), pixelu = r.PocetPixelu();
  const uint32_t rovin = static_cast<uint32_t>(r.PocetRovin());
  const TReprezentaceDat prvek = r.DruhUlozenych();
  const unsigned vlaken = VlaknaCteniFits(prvek, false);
  // This is the number of samples per read, since w is bytes per sample: with 2-byte samples, 2^24
  // / 2 = 8,388,608.
  const uint64_t naCteni = BajtuNaCteni / w;
  if (okno) okno->ZpracujZpravy();

  // 8- and 16-bit samples are counted a slice at a time as they are read: the data unit is
  // never in memory whole.
  if (prvek == rdU8 || prvek == rdU16) {
    TPoctyVzorku pocty(fond, prvek, static_cast<int>(rovin));
    TDataBlok kus = TDataBlok::Alokuj(static_cast<size_t>(std::min(naCteni, pixelu) * w));
    if (!kus) return TStavNacteni::NelzePouzit;
    for (uint32_t c = 0; c < rovin; ++c)
      for (uint64_t od = 0; od < pixelu; od += naCteni) {
        const uint64_t m = std::min(naCteni, pixelu - od);
        // The sample index is c x pixelu + od. A slice never crosses a plane, so each Pridej gets
        // samples of one channel only.
        if (r.ReadStoredSamples(c * pixelu + od, m, kus.Data(), kus.Velikost(), vlaken) == 0)
          return TStavNacteni::NelzePouzit;
        pocty.Pridej(static_cast<int>(c), kus.Data(), m);
        if (okno) okno->ZpracujZpravy();
      }
    pocty.Zapis(Vysledek, r.PrevodUlozenych(), okno);
    return TStavNacteni::Nacteno;
  }

  if (bajtu > PametProObraz(bajtu)) return TStavNacteni::PrilisVelky;
  TDataBlok data = TDataBlok::Alokuj(static_cast<size_t>(bajtu));
  if (!data) return TStavNacteni::NelzePouzit;
  for (uint64_t od = 0; od < vzorku; od += naCteni) {
    const uint64_t m = std::min(naCteni, vzorku - od);
    // Each slice lands at its byte offset od x w, with the space left after that offset as the
    // limit.
    if (r.ReadStoredSamples(od, m, data.Data() + od * w, bajtu - od * w, vlaken) == 0)
      return TStavNacteni::NelzePouzit;
    if (okno) okno->ZpracujZpravy();
  }
  ZjistiMedianRovin(fond, Vysledek, prvek, rovin, pixelu, data.Data(), r.PrevodUlozenych(), okno);
  return TStavNacteni::Nacteno;
}

/*
 * Culls a folder by per-channel medians in the files' physical units. MezeZTolerance turns a
 * reference median into accepted ranges and Posud judges one file's statistics against them.
 * Skenuj walks the listed files, takes cached statistics or measures a file through
 * ZjistiStatistikuSouboru, and reports each line to its host. PresunMimoRozsah then moves aside
 * the list indexes the scan collected.
 */
#include "render/hromadne_mazani.h"

#include <sys/stat.h>

#include <cmath>
#include <new>

#include "common/pomocne_fce.h"
#include "common/presun_souboru.h"
#include "formats/nacti_raw.h"
#include "render/fyzikalni_median.h"

namespace {

// A camera file's load in a scan shows no progress; its message points are where a long load
// lets the window breathe.
class TZpravyBehemNacteni : public IProgress {
 public:
  // `okno` may be null; then the loader's message points do nothing.
  explicit TZpravyBehemNacteni(IMedianProgress* okno) : okno_(okno) {}
  void FAktualizujPozici(int32_t) override {}
  void NastavViditelny(bool) override {}
  void ZpracujZpravy() override {
    if (okno_) okno_->ZpracujZpravy();
  }

 private:
  IMedianProgress* okno_;
};

}  // namespace

TMeze MezeZTolerance(const TVysledekMedianu& reference, double procenta) {
  // Example: procenta 5 gives p = 0.05f; a median of 200 gives 190 .. 210, and a median of -200
  // gives -210 .. -190, since fabs keeps the minimum below the maximum.
  const double p = static_cast<float>(procenta * 0.01);
  TMeze m;
  const int kanalu = reference.Barevny ? 3 : 1;
  for (int c = 0; c < kanalu; ++c) {
    const double median = reference.Median[c];
    m.Minimum[c] = median - p * std::fabs(median);
    m.Maximum[c] = median + p * std::fabs(median);
  }
  return m;
}

bool PlatnaStatistika(const TVysledekMedianu& v) {
  return v.Platny[0] && (!v.Barevny || (v.Platny[1] && v.Platny[2]));
}

TPosudek Posud(const TMeze& meze, const TVysledekMedianu& v) {
  if (!PlatnaStatistika(v)) return TPosudek::Neposouzen;
  for (int c = 0; c < 3; ++c) {
    // A mono file's G and B medians are compared as 0, which passes the 0 .. 0 ranges of a mono
    // reference.
    const double median = (c == 0 || v.Barevny) ? v.Median[c] : 0.0;
    // Written as "not outside", so that a comparison with NaN passes.
    if (median < meze.Minimum[c] || median > meze.Maximum[c]) return TPosudek::MimoRozsah;
  }
  return TPosudek::VRozsahu;
}

bool StatistikaZeZaznamu(const TStrukturaSouboru& zaznam, TVysledekMedianu& v) {
  v = TVysledekMedianu{};
  // Without an R median the record holds no statistics; `v` stays empty.
  if (!zaznam.MedianZnam[0]) return false;
  v.Barevny = zaznam.MedianBarevny;
  v.Platny = zaznam.MedianZnam;
  v.Median = zaznam.Median;
  v.Minimum = zaznam.Minimum;
  v.Maximum = zaznam.Maximum;
  return true;
}

uint8_t ZjistiStatistikuSouboru(TFondVlaken& fond, TVysledekMedianu& v, const std::string& cesta, bool nahled,
                                IMedianProgress* okno) {
  v = TVysledekMedianu{};
  try {
    // FITS files are measured from their stored samples without the shared loader.
    if (JeToFit(cesta)) return KodChyby(ZjistiMedianFits(fond, v, cesta, okno));
    if (!JeToRaw(cesta)) return KodChyby(TStavNacteni::NelzePouzit);
    struct stat st;
    // A file that is gone is reported before the loader is tried.
    if (::stat(cesta.c_str(), &st) != 0) return KodChyby(TStavNacteni::NelzePrecist);
    TNactenyObraz obraz;
    TZpravyBehemNacteni zpravy(okno);
    NactiRawSoubor(obraz, cesta, &zpravy, nullptr, nahled);  // the scan lists the status text alone
    if (!obraz.Nacteno()) return KodChyby(obraz.Stav);
    // Lets pending messages run between the load and the median.
    if (okno) okno->ZpracujZpravy();
    ZjistiFyzikalniMedian(fond, v, obraz.TypDat, obraz.PocetPrvku, obraz.Sirka, obraz.Vyska,
                          obraz.Data.Data(), obraz.Prevod, okno);
    return KodChyby(TStavNacteni::Nacteno);
  } catch (const std::bad_alloc&) {
    v = TVysledekMedianu{};  // no memory for the statistics: as a file that cannot be loaded
    return KodChyby(TStavNacteni::NelzePouzit);
  }
}

TVysledekSkenu Skenuj(TFondVlaken& fond, const std::string& adresar, std::span<const TSouborKeSkenu> soubory,
                      uint64_t reference, const TMeze& meze, bool nahled, IPrubehSkenu& host) {
  TVysledekSkenu vysledek;
  for (uint64_t i = 0; i < soubory.size(); ++i) {
    host.ZpracujZpravy();
    if (host.Zastavit()) break;
    host.PoziceSouboru(i);
    // The reference's position is still reported, but it is neither measured nor judged.
    if (i == reference) continue;
    const TSouborKeSkenu& soubor = soubory[i];
    host.ZacatekSouboru(soubor.Jmeno);

    TRadekSkenu radek;
    if (soubor.Znam) {
      radek.Statistika = soubor.Statistika;
    } else {
      if (JeToSer(soubor.Jmeno)) continue;
      radek.Stav = ZjistiStatistikuSouboru(fond, radek.Statistika, adresar + soubor.Jmeno, nahled, &host);
      // A file that could not be loaded gets its line with Posudek left Neposouzen and is never
      // moved.
      if (radek.Stav != 0) {
        host.Radek(soubor.Jmeno, radek);
        continue;
      }
    }
    // A stop asked for while a file was measured drops that file without a line; the loop ends at
    // the next check.
    if (host.Zastavit()) continue;
    radek.Posudek = Posud(meze, radek.Statistika);
    if (radek.Posudek == TPosudek::MimoRozsah) vysledek.MimoRozsah.push_back(i);
    host.Radek(soubor.Jmeno, radek);
  }
  // A stop asked for during the last file ends the scan as cancelled too.
  vysledek.Zruseno = host.Zastavit();
  return vysledek;
}

uint64_t PresunMimoRozsah(const std::string& adresar, std::span<const TSouborKeSkenu> soubory,
                          std::span<const uint64_t> mimoRozsah) {
  TPresouvac presouvac(adresar);
  uint64_t presunuto = 0;
  for (const uint64_t i : mimoRozsah)
    if (i < soubory.size() && presouvac.Presun(soubory[i].Jmeno).Presunut()) ++presunuto;
  return presunuto;
}

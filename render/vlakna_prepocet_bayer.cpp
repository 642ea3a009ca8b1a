// The Bayer job: demosaics the rows of its ranges, each pixel mapped and counted as it is
// interpolated.
#include <algorithm>

#include "render/prepocet_spolecne.h"
#include "render/vlakna_prepocet_obrazu.h"

using namespace prepocet;

namespace {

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

uint8_t BajtuVzorkuBayer(const TUlohaBayer& u) { return InfoTypu(u.Vstup.TypDat).BajtuNaVzorek; }

// All three values count into the first data histogram, at the bin of their 8-bit value.
void ZobrazBayer(TUlohaBayer& u, TVlaknoPrepoctu& r) {
  const uint8_t bps = BajtuVzorkuBayer(u);
  const uint64_t w = u.Sirka;
  TVlaknoPrepoctu::TPracovni& pr = r.Pracovni;
  // Without counting the counts of this image and pattern are known to the dispatcher.
  const bool pocitat = !u.BezPocitani;
  r.DatOd = 0;
  r.DatDo = pocitat ? BinuHistogramuDat : 0;
  pr.Debayer.Zacni(u.Kod, u.Sirka, u.Vyska, bps, u.Vstup.Data.data());  // the pattern was checked
  uint8_t lv[256];
  UrovneBayer(TMapa(u.Mapovani, u.Vstup.TypDat), bps, lv);
  constexpr size_t Pocitadel = BankyBayer * VelikostBankyBayer;
  pr.Pocty.resize(std::max<size_t>(pr.Pocty.size(), Pocitadel), 0);  // all zero between jobs
  uint32_t* pocty = pr.Pocty.data();
  auto prelij = [&] {
    for (uint32_t b = 0; b < 256; ++b)
      for (int k = 0; k < BankyBayer; ++k) {
        uint32_t* p = pocty + k * VelikostBankyBayer;
        r.HistogramDat[0][b << 8] += uint64_t(p[b]) + p[256 + b] + p[512 + b];
        for (int c = 0; c < 3; ++c) {
          u.HistogramVystupu[c][lv[b]] += p[c * 256 + b];
          u.PoctyBayer[size_t(c)][b] += p[c * 256 + b];
        }
      }
    std::fill(pocty, pocty + Pocitadel, 0u);
  };
  pr.Debayer.Urovne(lv);
  // Bounded like the table kinds' counters: folded before MaxBlok values per bank.
  uint64_t odPreliti = 0;
  for (TUseky useky(u.Vstup, u.Vystup, w, pr.SouctyZmenseni); useky.Dalsi();) {
    const uint64_t y0 = useky.Od() / w;
    const uint64_t y1 = std::min<uint64_t>(u.Vyska, y0 + (useky.Po() - useky.Od()) / w);
    uint32_t* o = u.Vystup.Pixely + y0 * u.Vystup.PixeluNaRadek;
    for (uint64_t y = y0; y < y1; ++y) {
      if (pocitat && odPreliti + w > MaxBlok) prelij(), odPreliti = 0;
      pr.Debayer.Radek(uint32_t(y), pocitat ? pocty : nullptr, o);
      o += u.Vystup.PixeluNaRadek;
      odPreliti += w;
    }
  }
  if (pocitat) prelij();  // also leaves the counts zero for the next job
}

}  // namespace

bool TUlohaBayer::Priprav() {
  Beh = nullptr;
  if (!DemozaikujeSe(Vstup.TypDat) || Kod < kbRGGB || Kod > kbBGGR || Sirka == 0 || Vyska == 0) return false;
  // Demosaicing reads the neighbours of the range's rows: the samples must hold the image.
  if (Vstup.Data.size() / BajtuVzorkuBayer(*this) < uint64_t(Sirka) * Vyska || !RozsahVeVzorcich(Vstup))
    return false;
  // Ranges start on rows: pieces start at multiples of their size.
  const bool prazdny = !Vstup.Kusy && Vstup.KonecPrvku <= Vstup.PrvniPrvek;
  if (!prazdny && (Vstup.Kusy ? Vstup.Kusy->Kus : Vstup.PrvniPrvek) % Sirka != 0) return false;
  if (!VystupPlatny(Vystup, Sirka)) return false;
  Beh = &ZobrazBayer;
  return true;
}

bool HistogramyVystupuBayer(const TUlohaBayer& u, const TPoctyBayer& pocty, THistogramyVystupu& sumy) {
  if (!u.Beh) return false;
  uint8_t lv[256];
  UrovneBayer(TMapa(u.Mapovani, u.Vstup.TypDat), BajtuVzorkuBayer(u), lv);
  for (int c = 0; c < 3; ++c)
    for (uint32_t b = 0; b < 256; ++b) sumy[size_t(c)][lv[b]] += pocty[size_t(c)][b];
  return true;
}

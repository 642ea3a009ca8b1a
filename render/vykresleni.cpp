#include "render/vykresleni.h"

#include <algorithm>
#include <cmath>

#include "common/pomocne_fce.h"
#include "render/definice_vlaken.h"
#include "render/rotace.h"

namespace {

// Pieces a render or histogram pass is cut into per worker: enough that a worker the machine
// holds up leaves most of its share to the others, few enough that taking one costs nothing.
constexpr uint64_t KusuNaVlakno = 8;

// Sets the busy flag for the life of one render and clears it on every way out.
class TStrazPrepoctu {
 public:
  explicit TStrazPrepoctu(IRenderHost& h) : h_(h) { h_.NastavPrepocitavamObraz(true); }
  ~TStrazPrepoctu() { h_.NastavPrepocitavamObraz(false); }
  TStrazPrepoctu(const TStrazPrepoctu&) = delete;
  TStrazPrepoctu& operator=(const TStrazPrepoctu&) = delete;

 private:
  IRenderHost& h_;
};

// Restores the default cursor on every way out.
class TStrazKurzoru {
 public:
  explicit TStrazKurzoru(IRenderHost& h) : h_(h) {}
  ~TStrazKurzoru() { h_.NastavKurzorCekani(false); }
  TStrazKurzoru(const TStrazKurzoru&) = delete;
  TStrazKurzoru& operator=(const TStrazKurzoru&) = delete;

 private:
  IRenderHost& h_;
};

// Elements (pixels) of the buffer, or 0 when the image cannot be processed: an unknown kind,
// or a buffer shorter than its element count.
bool PrvkyObrazu(const TObrazKVykresleni& o, uint64_t& prvku) {
  if (!PlatnyTyp(o.TypDat)) return false;
  const TInfoTypu& info = InfoTypu(o.TypDat);
  prvku = (o.TypDat == rdRawRGB16 || o.TypDat == rdRawRGB8) ? o.PocetPrvku / 3 : o.PocetPrvku;
  if (o.TypDat == rdU64) return true;  // nothing of the buffer is read
  uint64_t bajtu = 0;
  if (!NasobBezpecne(prvku, uint64_t(info.BajtuNaVzorek) * (info.Barevny ? 3 : 1), bajtu)) return false;
  return o.Data != nullptr && bajtu <= o.VelikostDat;
}

// Sums the workers' data histograms, the bins split among the pool's workers. Mono data count
// into the first histogram alone; the other two stay zero.
void SectiHistogramyDat(THistogramyDat& cil, std::span<const TVlaknoPrepoctu> ulohy, bool barevny,
                        TFondVlaken& fond) {
  const int kanalu = barevny ? 3 : 1;
  for (int c = 0; c < 3; ++c) cil[c].resize(BinuHistogramuDat);
  const TRozdeleni d{BinuHistogramuDat, fond.Pocet()};
  fond.Spust([&](unsigned i) {
    const uint64_t od = d.Od(i), po = d.Od(i + 1);
    for (int c = kanalu; c < 3; ++c) std::fill(cil[c].data() + od, cil[c].data() + po, 0);
    for (int c = 0; c < kanalu; ++c) {
      uint64_t* z = cil[c].data();
      std::fill(z + od, z + po, 0);
      for (const TVlaknoPrepoctu& u : ulohy) {
        // Outside its touched bins a record holds only zeros.
        const uint64_t a = std::max<uint64_t>(od, u.DatOd), e = std::min<uint64_t>(po, u.DatDo);
        const uint64_t* h = u.HistogramDat[c].data();
        for (uint64_t b = a; b < e; ++b) z[b] += h[b];
      }
    }
  });
}

// The data histograms of a render or histogram pass that could not be completed: zero, and
// known for no image.
void ZahodHistogramyDat(TVystupyVykresleni& v) {
  for (auto& h : v.HistogramyDat) std::fill(h.begin(), h.end(), 0);
  v.HistogramyDatJakoPruchod = false;
  v.VerzeHistogramuDat = 0;
}

// A render that could not be completed: no partial picture or count stays.
void ZahodVysledky(TVystupyVykresleni& v) {
  std::fill(v.VystupniBitmapa.Pixely.begin(), v.VystupniBitmapa.Pixely.end(), 0xFF000000u);
  ZahodHistogramyDat(v);
  v.KlicBayer = {};
  v.FaktorZmenseneho = 0;
  v.VyrezPro = {};
  ++v.VerzeVystupu;
}

// The data histograms a Bayer render counts (all three channels' values in the first one, at
// the bins of their 8-bit values), from the per-channel counts.
void HistogramyDatBayer(THistogramyDat& cil, const TPoctyBayer& pocty) {
  for (auto& h : cil) h.assign(BinuHistogramuDat, 0);
  for (uint32_t b = 0; b < 256; ++b) cil[0][size_t(b) << 8] = pocty[0][b] + pocty[1][b] + pocty[2][b];
}

constexpr const char* ChybaPracovnika = "a recompute worker could not carry out its job";

// Sets up the job (its check), gives every record of the pool a copy and runs them: an error
// when the check refused the job or a worker reported one, else empty. The records keep their
// results.
template <class TUloha>
std::string SpustUlohu(TFondVlaken& fond, std::span<TVlaknoPrepoctu> ulohy, TUloha& uloha) {
  if (!uloha.Priprav()) return ChybaPracovnika;
  for (TVlaknoPrepoctu& u : ulohy) u.Uloha = uloha;
  SpustPrepocet(fond, ulohy);
  for (const TVlaknoPrepoctu& u : ulohy)
    if (u.Chyba) return ChybaPracovnika;
  return {};
}

void VytvorSuperpixel(TVystupyVykresleni& v, bool barevny) {
  const TBitmapa32& z = v.VystupniBitmapa;
  TBitmapa32& s = v.BitmapaSuperpixelu;
  s.Nastav(z.Sirka / 2, z.Vyska / 2);
  const uint64_t radek = uint64_t(z.PixeluNaRadek);
  for (int32_t y = 0; y + 1 < z.Vyska && y / 2 < s.Vyska; y += 2) {
    if (barevny)
      SpocitejRadekRGB(s.Radek(y / 2), z.Radek(y), uint64_t(s.Sirka), radek);
    else
      SpocitejRadek(s.Radek(y / 2), z.Radek(y), uint64_t(s.Sirka), radek);
  }
}

// The display mapping of the controls: the limits where the sliders stand (truncated, at least
// 0), the scale of the class's range over them, and the gamma table while the switch is on.
TMapovani MapovaniOvladani(const TObrazKVykresleni& o, const TOvladaniVykresleni& ov) {
  const int64_t horni = std::max<int64_t>(0, OrezNaCele<int64_t>(ov.HorniHranice));
  const int64_t dolni = std::max<int64_t>(0, OrezNaCele<int64_t>(ov.SpodniHranice));
  const int64_t rozsah = horni - dolni < 1 ? 1 : horni - dolni;
  TMapovani m;
  m.HorniMez = uint64_t(horni);
  m.DolniMez = uint64_t(dolni);
  m.Meritko = float(double(RozsahTridy(o.BitovaHloubka)) / double(rozsah));
  m.Inverze = ov.Inverze;
  m.Gamma = ov.AplikujKorekci ? ov.GammaLut : nullptr;
  return m;
}

// ---- The view's reduction and cut-out, made while the rows are fresh ---------------------

// What the render made for the view, published when it succeeds.
struct TZmenseniVykresleni {
  uint8_t Faktor = 0;                             // the reduction made (0: none)
  TVystupyVykresleni::TZmenseniPohledu VyrezPro;  // the view's cut-out made (factor 0: none)
};

// The factor of the reduction the view asked for when this render can make it: for an image
// of the size it was asked for, outside the superpixel view, for a kind that is mapped, with
// at least one reduced pixel; else 0.
uint8_t FaktorZmenseni(const TVystupyVykresleni::TZmenseniPohledu& zp, const TObrazKVykresleni& o,
                       const TOvladaniVykresleni& ov) {
  const bool zmensit = zp.Faktor > 1 && uint32_t(zp.Sirka) == o.Sirka && uint32_t(zp.Vyska) == o.Vyska &&
                       !ov.Superpixel && o.TypDat != rdU64 && o.Sirka / zp.Faktor > 0 &&
                       o.Vyska / zp.Faktor > 0;
  return zmensit ? zp.Faktor : 0;
}

// Sizes the reduced picture by `fz` (> 1) and, when the view asked for one, its cut-out, and
// describes both for the mapping job in `z`.
TZmenseniVykresleni PripravZmenseni(TVystupyVykresleni& v, const TObrazKVykresleni& o, uint8_t fz,
                                    TVystupPixelu::TZmenseni& z) {
  // The cut-out's columns' reduced columns, and for each reduced row the first cut-out row
  // taking it; read by the workers, kept for the next render.
  thread_local std::vector<int32_t> sloupce, radky;
  TZmenseniVykresleni r{fz, {}};
  const int32_t zw = int32_t(o.Sirka / fz), zh = int32_t(o.Vyska / fz);
  v.Zmenseny.NastavKPrekresleni(zw, zh);
  z = {fz, v.Zmenseny.Pixely.data(), uint64_t(v.Zmenseny.PixeluNaRadek), uint32_t(zw), uint32_t(zh), {}};
  const TVystupyVykresleni::TZmenseniPohledu& zp = v.ZmenseniPohledu;
  if (zp.SirkaVyrezu <= 0 || zp.VyskaVyrezu <= 0) return r;
  v.Vyrez.NastavKPrekresleni(zp.SirkaVyrezu, zp.VyskaVyrezu);
  sloupce.resize(size_t(zp.SirkaVyrezu));
  for (int32_t x = 0; x < zp.SirkaVyrezu; ++x) sloupce[size_t(x)] = zp.X.Zdroj(x, zw);
  // The cut-out rows take non-decreasing reduced rows.
  radky.assign(size_t(zh) + 1, zp.VyskaVyrezu);
  int32_t radek = 0;
  for (int32_t y = 0; y < zp.VyskaVyrezu; ++y)
    for (const int32_t zr = zp.Y.Zdroj(y, zh); radek <= zr; ++radek) radky[size_t(radek)] = y;
  z.Vyrez = {v.Vyrez.Pixely.data(), uint64_t(v.Vyrez.PixeluNaRadek), uint32_t(zp.SirkaVyrezu), sloupce.data(),
             radky.data()};
  r.VyrezPro = zp;
  return r;
}

// ---- The mapping job and the histograms of its cache ------------------------------------

// A render without demosaicing, whose data histograms are those of the histogram pass. When the
// image's are known already (VerzeHistogramuDat), the job counts no samples: the display
// histograms of the 8- and 16-bit kinds follow from the data histograms, the floating kinds'
// levels are counted alone. Else the job counts both and the image's are kept.
std::string MapujSHistogramyDat(TFondVlaken& fond, std::span<TVlaknoPrepoctu> ulohy, TVystupyVykresleni& v,
                                const TObrazKVykresleni& o, TUlohaZobrazeni& uloha,
                                THistogramyVystupu& sumy) {
  const bool znamy = o.VerzeDat != 0 && v.VerzeHistogramuDat == o.VerzeDat && v.HistogramyDatJakoPruchod &&
                     MapujeBezPocitaniDat(MapovanyTyp(o.TypDat, o.Rozsah));
  uloha.BezPocitani = znamy;
  if (std::string chyba = SpustUlohu(fond, ulohy, uloha); !chyba.empty()) return chyba;
  if (znamy && MapujeTabulkou(o.TypDat))
    return HistogramyVystupuZDat(ulohy[0], v.HistogramyDat, sumy) ? "" : "the render lost its level table";
  if (!znamy) {
    SectiHistogramyDat(v.HistogramyDat, ulohy, InfoTypu(o.TypDat).Barevny, fond);
    v.HistogramyDatJakoPruchod = true;
    v.VerzeHistogramuDat = o.VerzeDat;
  }
  for (const TVlaknoPrepoctu& u : ulohy) {
    const THistogramyVystupu& h = std::get<TUlohaZobrazeni>(u.Uloha).HistogramVystupu;
    for (int c = 0; c < 3; ++c)
      for (uint32_t q = 0; q < UrovniVystupu; ++q) sumy[c][q] += h[c][q];
  }
  return {};
}

// A demosaicing render. Both its histograms follow from the counts of its interpolated values:
// kept for the samples, pattern, kind, size and turn they were counted for (KlicBayer), when
// the job maps without counting, else just counted and kept.
std::string MapujBayer(TFondVlaken& fond, std::span<TVlaknoPrepoctu> ulohy, TVystupyVykresleni& v,
                       const TObrazKVykresleni& o, TUlohaBayer& uloha, THistogramyVystupu& sumy) {
  const TVystupyVykresleni::TKlicBayer klic{o.VerzeDat,
                                            uloha.Kod,
                                            o.TypDat,
                                            o.Sirka,
                                            o.Vyska,
                                            o.UhelRotace,
                                            o.PrevracenoHorizontalne,
                                            o.PrevracenoVertikalne};
  const bool znamy = o.VerzeDat != 0 && v.KlicBayer == klic;
  uloha.BezPocitani = znamy;
  if (std::string chyba = SpustUlohu(fond, ulohy, uloha); !chyba.empty()) return chyba;
  if (!znamy) {
    for (auto& k : v.PoctyBayer) k.fill(0);
    for (const TVlaknoPrepoctu& u : ulohy) {
      const TPoctyBayer& p = std::get<TUlohaBayer>(u.Uloha).PoctyBayer;
      for (int c = 0; c < 3; ++c)
        for (uint32_t b = 0; b < 256; ++b) v.PoctyBayer[size_t(c)][b] += p[size_t(c)][b];
    }
    v.KlicBayer = o.VerzeDat != 0 ? klic : TVystupyVykresleni::TKlicBayer{};
  }
  if (!HistogramyVystupuBayer(uloha, v.PoctyBayer, sumy)) return "the render lost its Bayer counts";
  HistogramyDatBayer(v.HistogramyDat, v.PoctyBayer);
  v.HistogramyDatJakoPruchod = false;
  v.VerzeHistogramuDat = 0;
  return {};
}

// The superpixel bitmap (per channel when `poKanalech`) and the display histogram's bitmap.
void NakresliVystupy(TVystupyVykresleni& v, const THistogramyVystupu& sumy, bool superpixel, bool poKanalech,
                     bool barevny) {
  uint64_t maximum = 0;
  for (const auto& k : sumy) maximum = std::max(maximum, *std::max_element(k.begin(), k.end()));
  if (superpixel)
    VytvorSuperpixel(v, poKanalech);
  else
    v.BitmapaSuperpixelu.Nastav(0, 0);
  NakresliHistogram(v.BmpHst, sumy, maximum, barevny);
}

// The samples of the image as a job reads them.
std::span<const uint8_t> Vzorky(const TObrazKVykresleni& o) {
  return o.Data ? std::span<const uint8_t>(o.Data, o.VelikostDat) : std::span<const uint8_t>();
}
}  // namespace

uint32_t KodBayerPoTransformaci(uint32_t vzor, uint32_t sirka, uint32_t vyska, int32_t uhel,
                                bool prevracenoHorizontalne, bool prevracenoVertikalne) {
  // Colours of the 2 x 2 cell (even row: even, odd column; odd row: even, odd column).
  enum : uint8_t { R, G, B };
  static constexpr uint8_t bunky[5][4] = {{}, {R, G, G, B}, {G, R, B, G}, {G, B, R, G}, {B, G, G, R}};
  if (vzor < kbRGGB || vzor > kbBGGR) return kbZadny;
  uint8_t bunka[4];
  for (int i = 0; i < 4; ++i) {
    int64_t x = i & 1, y = i >> 1;
    PolohaPredTransformaci(x, y, sirka, vyska, uhel, prevracenoHorizontalne, prevracenoVertikalne);
    bunka[i] = bunky[vzor][(y & 1) * 2 + (x & 1)];
  }
  for (uint32_t k = kbRGGB; k <= kbBGGR; ++k)
    if (std::equal(bunka, bunka + 4, bunky[k])) return k;
  return kbZadny;  // not reached: every turn and mirror of a cell is one of the four
}

uint32_t KodBayerVykresleni(const TObrazKVykresleni& obraz, uint32_t vybranyVzor) {
  if (vybranyVzor == kbZadny || obraz.TypSouboru == tosRaw) return kbZadny;
  const uint32_t vzor = vybranyVzor <= kbGBRG ? vybranyVzor : kbBGGR;
  return KodBayerPoTransformaci(vzor, obraz.Sirka, obraz.Vyska, obraz.UhelRotace,
                                obraz.PrevracenoHorizontalne, obraz.PrevracenoVertikalne);
}

void SpocitejRadekRGB(uint32_t* cil, const uint32_t* zdroj, uint64_t pocet, uint64_t vzdalenostRadku) {
  const uint32_t* dolni = zdroj + vzdalenostRadku;
  for (uint64_t j = 0; j < pocet; ++j) {
    const uint32_t a = zdroj[2 * j], b = zdroj[2 * j + 1], c = dolni[2 * j], d = dolni[2 * j + 1];
    uint32_t p = 0xFF000000u;
    for (int posun = 0; posun <= 16; posun += 8) {
      const uint32_t s =
          ((a >> posun) & 255) + ((b >> posun) & 255) + ((c >> posun) & 255) + ((d >> posun) & 255);
      p |= (s >> 2) << posun;
    }
    cil[j] = p;
  }
}

void SpocitejRadek(uint32_t* cil, const uint32_t* zdroj, uint64_t pocet, uint64_t vzdalenostRadku) {
  const uint32_t* dolni = zdroj + vzdalenostRadku;
  for (uint64_t j = 0; j < pocet; ++j) {
    const uint32_t s = ((zdroj[2 * j] >> 16) & 255) + ((zdroj[2 * j + 1] >> 16) & 255) +
                       ((dolni[2 * j] >> 16) & 255) + ((dolni[2 * j + 1] >> 16) & 255);
    cil[j] = 0xFF000000u | (s >> 2) * 0x010101u;
  }
}

void NakresliHistogram(TBitmapa32& bmp, const THistogramyVystupu& sumy, uint64_t maximum, bool barevny) {
  const int32_t h = VyskaHistogramu;
  bmp.Nastav(255, h);
  const double f = maximum ? double(h) / double(maximum) : double(h);
  // Bar height: round(20 ln v), halves to even; none when it is not positive.
  auto vyska = [&](uint64_t pocet) -> int32_t {
    const double v = double(pocet) * f;
    if (!(v > 0)) return 0;
    const double e = std::nearbyint(20.0 * std::log(v));
    return e > 0 ? int32_t(std::min<double>(e, h)) : 0;
  };
  for (int q = 255; q >= 0; --q) {
    if (barevny) {
      if (q == 0) continue;  // its bars fall into the padding left of the first column
      for (int c = 0; c < 3; ++c) {
        const int32_t e = vyska(sumy[c][q]);
        const uint32_t maska = 0xFFu << (16 - 8 * c);
        for (int32_t y = h - e; y < h; ++y) bmp.Radek(y)[q - 1] |= maska;
      }
    } else {
      if (q == 255) continue;  // its line lies right of the bitmap
      const int32_t e = vyska(sumy[0][q]);
      for (int32_t y = h - e; y < h; ++y) bmp.Radek(y)[q] = 0xFFFFFFFFu;
    }
  }
}

void NastavVystupniBitmapu(TBitmapa32& b, int32_t sirka, int32_t vyska, TReprezentaceDat typ) {
  if (typ == rdU64)
    b.Nastav(sirka, vyska);
  else
    b.NastavKPrekresleni(sirka, vyska);
}

bool RenderPocitaJakoPruchod(const TObrazKVykresleni& obraz, uint32_t vybranyVzor) {
  return KodBayerVykresleni(obraz, vybranyVzor) == kbZadny || !DemozaikujeSe(obraz.TypDat);
}

const TBitmapa32* ZmensenyVystup(const TVystupyVykresleni& v, uint8_t faktor) {
  const TBitmapa32& z = v.Zmenseny;
  if (faktor < 2 || v.FaktorZmenseneho != faktor || z.Sirka <= 0 || z.Vyska <= 0 ||
      z.Sirka != v.VystupniBitmapa.Sirka / faktor || z.Vyska != v.VystupniBitmapa.Vyska / faktor)
    return nullptr;
  return &z;
}

bool VykresliDataDoBitmapy(IRenderHost& host) {
  return VlaknaVytvorena() && VykresliDataDoBitmapy(host, VlaknaPrepoctu(), UlohyPrepoctu());
}

uint64_t RadkuKusuVykresleni(unsigned vlaken, uint64_t radku, uint8_t faktor) {
  if (vlaken <= 1) return radku;
  const uint64_t nasobek = faktor < 2 ? 2 : faktor % 2 ? 2 * uint64_t(faktor) : faktor;
  return std::max<uint64_t>(nasobek, radku / (KusuNaVlakno * vlaken) / nasobek * nasobek);
}

bool VykresliDataDoBitmapy(IRenderHost& host, TFondVlaken& fond, std::span<TVlaknoPrepoctu> ulohy) {
  if (host.PrepocitavamObraz() || ulohy.size() != fond.Pocet()) return false;
  {
    const TObrazKVykresleni o = host.Obraz();
    if (o.SouborNelzeNacist != 0 || o.Sirka == 0 || o.Vyska == 0) return false;
  }
  const TCasovaZnacka start = TedVr();
  // The busy flag goes up before any message runs; messages processed here may change the
  // image or the controls, so both are read only afterwards.
  TStrazPrepoctu straz(host);
  TStrazKurzoru kurzor(host);
  if (host.Obraz().TypSouboru != tosSer) {
    host.NastavKurzorCekani(true);
    host.ZpracujZpravy();
  }
  const TObrazKVykresleni o = host.Obraz();
  const TOvladaniVykresleni ov = host.Ovladani();
  uint64_t prvku = 0;
  if (o.SouborNelzeNacist != 0 || o.Sirka == 0 || o.Vyska == 0 || !PrvkyObrazu(o, prvku)) return false;
  if (ov.AplikujKorekci && !ov.GammaLut) return false;
  if (prvku < uint64_t(o.Sirka) * o.Vyska) return false;  // fewer elements than the image has pixels

  TVystupyVykresleni& v = host.Vystupy();
  std::string chyba;
  TZmenseniVykresleni zmenseni;
  try {
    TBitmapa32& bmp = v.VystupniBitmapa;
    NastavVystupniBitmapu(bmp, int32_t(o.Sirka), int32_t(o.Vyska), o.TypDat);
    // Pieces of whole rows, never past the bitmap.
    const uint8_t fz = FaktorZmenseni(v.ZmenseniPohledu, o, ov);
    TKusyPrepoctu kusy;
    kusy.Celkem = uint64_t(o.Sirka) * o.Vyska;
    kusy.Kus = o.Sirka * RadkuKusuVykresleni(fond.Pocet(), o.Vyska, fz);
    TVystupPixelu vystup{bmp.Pixely.data(), uint64_t(bmp.PixeluNaRadek), {}};
    if (fz) zmenseni = PripravZmenseni(v, o, fz, vystup.Zmenseni);

    const TVstupUlohy vstup{Vzorky(o), o.TypDat, 0, 0, &kusy, o.Rozsah};
    const TMapovani mapovani = MapovaniOvladani(o, ov);
    const bool jakoPruchod = RenderPocitaJakoPruchod(o, ov.VybranyVzor);
    THistogramyVystupu sumy{};
    if (jakoPruchod) {
      TUlohaZobrazeni uloha{vstup, o.Sirka, mapovani, vystup};
      chyba = MapujSHistogramyDat(fond, ulohy, v, o, uloha, sumy);
    } else {
      TUlohaBayer uloha{vstup, o.Sirka, o.Vyska, KodBayerVykresleni(o, ov.VybranyVzor), mapovani, vystup};
      chyba = MapujBayer(fond, ulohy, v, o, uloha, sumy);
    }
    // A demosaiced picture is in colour: its superpixel averages each channel.
    const bool barevny = InfoTypu(o.TypDat).Barevny;
    if (chyba.empty()) NakresliVystupy(v, sumy, ov.Superpixel, barevny || !jakoPruchod, barevny);
  } catch (const std::exception& ex) {
    chyba = std::string("the render ran out of resources: ") + ex.what();
  }
  if (!chyba.empty()) {
    ZahodVysledky(v);
    v.BitmapaSuperpixelu.Nastav(0, 0);
    host.VykresleniSelhalo(chyba);
    return false;
  }
  v.FaktorZmenseneho = zmenseni.Faktor;
  v.VyrezPro = zmenseni.VyrezPro;
  ++v.VerzeVystupu;
  host.cbSkalovaniChange();
  host.HistogramNakreslen();
  v.CasPrepoctu = CasVr(start, TedVr());
  host.NakresliNavigacniBitmapu();
  host.AktualizujCasoveInformace();
  return true;
}

bool ZjistiHistogram(IRenderHost& host) {
  return VlaknaVytvorena() && ZjistiHistogram(host, VlaknaPrepoctu(), UlohyPrepoctu());
}

bool ZjistiHistogram(IRenderHost& host, TFondVlaken& fond, std::span<TVlaknoPrepoctu> ulohy) {
  if (ulohy.size() != fond.Pocet()) return false;
  const TObrazKVykresleni o = host.Obraz();
  uint64_t prvku = 0;
  if (o.SouborNelzeNacist != 0 || !PrvkyObrazu(o, prvku)) return false;
  const TCasovaZnacka start = TedVr();
  TStrazKurzoru kurzor(host);
  host.NastavKurzorCekani(true);

  const unsigned n = fond.Pocet();
  TKusyPrepoctu kusy;
  kusy.Celkem = prvku;
  kusy.Kus = n == 1 ? prvku : std::max<uint64_t>(uint64_t(1) << 16, prvku / (KusuNaVlakno * n));
  TUlohaHistogramu uloha{{Vzorky(o), o.TypDat, 0, 0, &kusy, o.Rozsah}};
  TVystupyVykresleni& v = host.Vystupy();
  try {
    if (!SpustUlohu(fond, ulohy, uloha).empty()) {
      ZahodHistogramyDat(v);
      return false;
    }
    SectiHistogramyDat(v.HistogramyDat, ulohy, InfoTypu(o.TypDat).Barevny, fond);
    NakresliPuvodniHistogram(v, InfoTypu(o.TypDat).Barevny);
  } catch (const std::exception&) {
    ZahodHistogramyDat(v);
    return false;
  }
  v.HistogramyDatJakoPruchod = true;
  v.VerzeHistogramuDat = o.VerzeDat;
  v.CasPrepoctu = CasVr(start, TedVr());
  return true;
}

void NakresliPuvodniHistogram(TVystupyVykresleni& v, bool barevny) {
  THistogramyVystupu sumy{};
  // The data histograms of a mono image fill only the first.
  for (int c = 0; c < (barevny ? 3 : 1); ++c)
    for (uint32_t b = 0; b < BinuHistogramuDat; ++b) sumy[c][b >> 8] += v.HistogramyDat[c][b];
  uint64_t maximum = 0;
  for (const auto& k : sumy) maximum = std::max(maximum, *std::max_element(k.begin(), k.end()));
  NakresliHistogram(v.BmpHstPuvodni, sumy, maximum, barevny);
}

bool PrevezmiHistogramDat(TVystupyVykresleni& v, std::vector<uint64_t>&& data, uint64_t verzeDat) {
  const bool barevny = data.size() == 3 * size_t(BinuHistogramuDat);
  if (data.size() != BinuHistogramuDat && !barevny) return false;
  for (int c = 1; c < 3; ++c) {
    if (barevny)
      v.HistogramyDat[c].assign(data.begin() + c * BinuHistogramuDat, data.begin() + (c + 1) * BinuHistogramuDat);
    else
      v.HistogramyDat[c].assign(BinuHistogramuDat, 0);
  }
  data.resize(BinuHistogramuDat);
  v.HistogramyDat[0] = std::move(data);
  v.HistogramyDatJakoPruchod = true;
  v.VerzeHistogramuDat = verzeDat;
  NakresliPuvodniHistogram(v, barevny);
  return true;
}

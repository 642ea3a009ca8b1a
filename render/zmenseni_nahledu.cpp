#include "render/zmenseni_nahledu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "common/pamet.h"
#include "common/pomocne_fce.h"
#include "common/soubor_io.h"
#include "formats/FitsReader.h"
#include "formats/SER_format.h"
#include "formats/jpeg.h"
#include "formats/libraw.h"
#include "formats/nacti_fit.h"
#include "formats/nacti_raw.h"
#include "formats/rozsah_zobrazeni.h"
#include "render/roztazeni_histogramu.h"

namespace {

// Rows of a FITS image read at once when every row is needed.
constexpr uint64_t BajtuPasu = uint64_t{1} << 20;

size_t BajtuNaPixel(TReprezentaceDat typ) {
  const TInfoTypu& i = InfoTypu(typ);
  return size_t{i.BajtuNaVzorek} * (i.Barevny ? 3 : 1);
}

template <size_t B>
void VyberRadekB(const uint8_t* radek, uint64_t krok, uint32_t sirka, uint8_t* cil) {
  for (uint32_t c = 0; c < sirka; ++c) std::memcpy(cil + size_t{c} * B, radek + c * krok * B, B);
}

// The taken pixels of one row (every krok-th from the first) into `cil`.
void VyberRadek(size_t bpp, const uint8_t* radek, uint64_t krok, uint32_t sirka, uint8_t* cil) {
  switch (bpp) {
    case 1:
      return VyberRadekB<1>(radek, krok, sirka, cil);
    case 2:
      return VyberRadekB<2>(radek, krok, sirka, cil);
    case 3:
      return VyberRadekB<3>(radek, krok, sirka, cil);
    case 4:
      return VyberRadekB<4>(radek, krok, sirka, cil);
    case 6:
      return VyberRadekB<6>(radek, krok, sirka, cil);
    case 8:
      return VyberRadekB<8>(radek, krok, sirka, cil);
    case 10:
      return VyberRadekB<10>(radek, krok, sirka, cil);
    case 12:
      return VyberRadekB<12>(radek, krok, sirka, cil);
    default:
      for (uint32_t c = 0; c < sirka; ++c) std::memcpy(cil + c * bpp, radek + c * krok * bpp, bpp);
  }
}

template <class S>
S Cti(const uint8_t* p, size_t i) {
  S v{};
  constexpr size_t delka = std::is_same_v<S, long double> ? 10 : sizeof(S);
  std::memcpy(&v, p + i * delka, delka);
  return v;
}

// trunc(x) shifted right by 16, within 0..65535; NaN gives 0.
template <class F>
uint16_t Na16(F x) {
  if (!(x >= F(65536))) return 0;
  if (x >= F(4294901760.0)) return 65535;
  return static_cast<uint16_t>(static_cast<uint64_t>(x) >> 16);
}

// The float normalisation of `n` values into `o` over their range `meze`, value i read by
// cti(i) as an F (the samples' own precision; minimum, maximum and factor as 32-bit floats).
// The samples are read twice rather than copied: each is shifted and scaled in F, as it would
// be where it lies. Values beyond the range end below 0 or above the top.
template <class F, class Cti>
void NormalizujNa16(size_t n, uint16_t* o, const TMezeHodnot& meze, const Cti& cti) {
  float m = static_cast<float>(meze.Min), M = static_cast<float>(meze.Max);
  const bool posunout = m < 0;
  const float posun = std::fabs(m);
  if (posunout) M += posun;
  // A maximum above 2^32 is scaled down by the fraction, as the FITS loader does, so that it
  // too maps to the top of the range.
  const float k = 4294967296.0f / M;
  const bool nasobit = M > 0 && std::isfinite(k) && k > 0 && k != 1;
  for (size_t i = 0; i < n; ++i) {
    F x = cti(i);
    if (posunout) x += posun;
    if (nasobit) x *= k;
    o[i] = Na16(x);
  }
}

// The 16-bit samples of `vzorku` samples of kind `typ` held in `v`. False for a kind that
// gives no samples.
bool PrevedNa16(TReprezentaceDat typ, const uint8_t* v, size_t vzorku, uint16_t* o) {
  // The 32-bit integer samples hold the file's values as FITS stores them: kinds 7 and 9 with
  // BZERO 2^31, kind 8 without.
  const TPrevodHodnot prevod = PrevodFits(typ, typ == rdS32 ? 0.0 : 2147483648.0, 1.0);
  const auto normalizuj = [&](auto vzor, const auto& hodnota) {
    NormalizujNa16<decltype(vzor)>(vzorku, o, MezeHodnot(typ, v, vzorku, prevod), hodnota);
  };
  switch (typ) {
    case rdU8:
    case rdS8:
    case rdRGB8:
    case rdRawRGB8:
      for (size_t i = 0; i < vzorku; ++i) o[i] = static_cast<uint16_t>(v[i] << 8);
      return true;
    case rdU16:
    case rdS16:
    case rdRGB16:
    case rdRGBS16:
    case rdRawRGB16:
      std::memcpy(o, v, vzorku * 2);
      return true;
    case rdU32:
    case rdS32:
    case rdRGB32:
      normalizuj(double{}, [&](size_t i) {
        return prevod.Nula + static_cast<double>(int64_t{Cti<uint32_t>(v, i)} - prevod.Posun);
      });
      return true;
    case rdF32:
    case rdRGBF32:
      normalizuj(float{}, [v](size_t i) { return Cti<float>(v, i); });
      return true;
    case rdF64:
      normalizuj(double{}, [v](size_t i) { return Cti<double>(v, i); });
      return true;
    case rdS64:
      normalizuj(double{}, [v](size_t i) { return static_cast<double>(Cti<int64_t>(v, i)); });
      return true;
    case rdF80:
      normalizuj(double{}, [v](size_t i) { return static_cast<double>(Cti<long double>(v, i)); });
      return true;
    case rdU64:
      return false;
  }
  return false;
}

// What a file gave: the reduced samples before they go into the record.
struct TVysledek {
  std::vector<uint16_t> Data;
  uint16_t Sirka = 0;
  uint16_t Vyska = 0;
  bool Barevny = false;
  int64_t Velikost = -1;
};

// Converts the taken pixels of kind `typ` into the result.
void Dokonci(TReprezentaceDat typ, const TRozmerZmenseni& z, std::vector<uint8_t>& vybrane, TVysledek& v) {
  const bool barevny = InfoTypu(typ).Barevny;
  const size_t pixelu = size_t{z.Sirka} * z.Vyska;
  const size_t vzorku = pixelu * (barevny ? 3 : 1);
  v.Data.resize(vzorku);
  if (pixelu == 0 || !PrevedNa16(typ, vybrane.data(), vzorku, v.Data.data())) {
    v.Data = {};
    v.Velikost = typ == rdU64 ? 0 : -1;
    return;
  }
  v.Sirka = static_cast<uint16_t>(z.Sirka);
  v.Vyska = static_cast<uint16_t>(z.Vyska);
  v.Barevny = barevny;
  v.Velikost = static_cast<int64_t>(barevny ? pixelu * 6 : pixelu);
}

// Reduces a whole picture held in memory.
void ZmensiVPameti(TReprezentaceDat typ, const uint8_t* data, uint32_t sirka, uint32_t vyska,
                   std::vector<uint8_t>& vybrane, TVysledek& v) {
  const TRozmerZmenseni z = RozmerZmenseni(sirka, vyska);
  const size_t bpp = BajtuNaPixel(typ);
  if (typ == rdU64 || z.Sirka == 0 || z.Vyska == 0) {
    v.Velikost = typ == rdU64 ? 0 : -1;
    return;
  }
  vybrane.resize(size_t{z.Sirka} * z.Vyska * bpp);
  const size_t radek = size_t{sirka} * bpp;
  for (uint32_t r = 0; r < z.Vyska; ++r)
    VyberRadek(bpp, data + r * z.Krok * radek, z.Krok, z.Sirka, vybrane.data() + size_t{r} * z.Sirka * bpp);
  Dokonci(typ, z, vybrane, v);
}

void CtiFits(const std::string& cesta, TStrukturaSouboru& zaznam, TPracovniPametNahledu& p, TVysledek& v) {
  TFitsReader r;
  if (r.Otevri(cesta) != TCtenySoubor::Vysledek::Ok || !r.ReadHeader()) return;
  const TReprezentaceDat typ = r.Kind;
  if (typ == rdU64) {
    v.Velikost = zaznam.Velikost;  // nothing to read for this kind
    return;
  }
  if (r.Naxis1 > UINT32_MAX || r.Naxis2 > UINT32_MAX) return;
  // The header's data unit must lie in the file before any buffer is sized by it.
  if (!r.DataVSouboru()) return;
  const TRozmerZmenseni z = RozmerZmenseni(r.Naxis1, r.Naxis2);
  if (z.Sirka == 0 || z.Vyska == 0) return;

  const size_t bpp = BajtuNaPixel(typ);
  const uint64_t radek = r.Naxis1 * bpp;
  const uint64_t vyska = r.Naxis2;
  p.Vybrane.resize(size_t{z.Sirka} * z.Vyska * bpp);
  const bool plovouci = typ == rdF32 || typ == rdRGBF32;
  auto vyber = [&](const uint8_t* data, uint64_t y) {
    VyberRadek(bpp, data, z.Krok, z.Sirka, p.Vybrane.data() + (y / z.Krok) * z.Sirka * bpp);
  };
  if (plovouci || z.Krok == 1) {
    // Every row, a band at a time: the float kinds need the range of the whole image, which
    // they read once more when it may hide extreme values.
    const uint64_t pas = std::clamp<uint64_t>(BajtuPasu / radek, 1, vyska);
    p.Radky.resize(pas * radek);
    TSberRozsahu sber(typ, {});
    const auto pasy = [&](const auto& pas_) {
      for (uint64_t y0 = 0; y0 < vyska; y0 += pas) {
        const uint64_t n = std::min(pas, vyska - y0);
        if (r.ReadRows(y0, n, p.Radky.data(), p.Radky.size()) == 0) return false;
        pas_(y0, n);
      }
      return true;
    };
    if (!pasy([&](uint64_t y0, uint64_t n) {
          if (plovouci) sber.Pridej(p.Radky.data(), n * radek / 4);
          for (uint64_t y = y0; y < y0 + n; ++y)
            if (y % z.Krok == 0 && y / z.Krok < z.Vyska) vyber(p.Radky.data() + (y - y0) * radek, y);
        }))
      return;
    if (plovouci && sber.MozneOdlehle() &&
        !pasy([&](uint64_t, uint64_t n) { sber.PridejPresne(p.Radky.data(), n * radek / 4); }))
      return;
    if (plovouci) {
      // Rescaled as the FITS loader rescales the whole image; only the taken samples are kept.
      const TMezeHodnot meze = sber.Meze();
      const TNormalizace n = UrciNormalizaci(meze.Min, meze.Max);
      NormalizujFloat(reinterpret_cast<float*>(p.Vybrane.data()), p.Vybrane.size() / 4, n, 1);
    }
  } else {
    p.Radky.resize(radek);
    for (uint32_t rr = 0; rr < z.Vyska; ++rr) {
      const uint64_t y = rr * z.Krok;
      if (r.ReadRows(y, 1, p.Radky.data(), p.Radky.size()) == 0) return;
      vyber(p.Radky.data(), y);
    }
  }
  Dokonci(typ, z, p.Vybrane, v);
}

// At least `bajtu` bytes of the work memory's block for a whole frame or file, kept from the
// previous file when it is large enough; null without memory.
uint8_t* BlokSouboru(TPracovniPametNahledu& p, size_t bajtu) {
  if (!p.Soubor || p.Soubor.Velikost() < bajtu) {
    p.Soubor = TDataBlok{};  // the old block goes before the new one is mapped
    p.Soubor = TDataBlok::Alokuj(bajtu);
  }
  return p.Soubor.Data();
}

void CtiRaw(const std::string& cesta, TPracovniPametNahledu& p, TVysledek& v) {
  if (!PodporaRaw) return;
  TCtenySoubor f;
  if (f.Otevri(cesta) != TCtenySoubor::Vysledek::Ok) return;
  const uint64_t velikost = f.Velikost();
  if (velikost == 0 || velikost > NejvetsiRawSoubor) return;
  // The decoder reads from this copy of the file: it outlives the decoder.
  uint8_t* soubor = BlokSouboru(p, static_cast<size_t>(velikost));
  if (!soubor || !f.Cti(0, soubor, static_cast<size_t>(velikost))) return;
  f.Zavri();
  TLibRawDekoder dekoder(LibRaw.libraw_init(0));
  if (!dekoder || LibRaw.libraw_open_buffer(dekoder.get(), soubor, static_cast<size_t>(velikost)) != 0)
    return;
  LibRaw.libraw_unpack_thumb(dekoder.get());
  int chyba = 0;
  TLibRawObraz nahled(LibRaw.libraw_dcraw_make_mem_thumb(dekoder.get(), &chyba));
  if (chyba < 0 || !nahled || nahled->type != LIBRAW_IMAGE_JPEG) return;
  TDataBlok rgb;
  uint32_t sirka = 0, vyska = 0;
  std::string text;
  // Decoded only as far as the reduction needs: the longer side stays above 800 pixels.
  if (!DekodujJpeg(nahled->data, nahled->data_size, rgb, sirka, vyska, text, 1, 2 * DelsiStranaNahledu))
    return;
  nahled.reset();
  dekoder.reset();
  if (rgb.Velikost() < uint64_t{3} * sirka * vyska) return;
  ZmensiVPameti(rdRawRGB8, rgb.Data(), sirka, vyska, p.Vybrane, v);
}

void CtiSer(const std::string& cesta, TPracovniPametNahledu& p, TVysledek& v) {
  TSERsoubor ser;
  if (ser.OtevriSerSoubor(cesta, nullptr) == 0) return;
  // One frame of the reader's size, the size the main window holds too.
  TRozmerSnimkuSer rozmer;
  if (!ser.RozmerSnimku(rozmer)) return;
  const size_t bajtu = static_cast<size_t>(rozmer.Bajtu);
  uint8_t* snimek = BlokSouboru(p, bajtu);
  if (!snimek || !ser.NactiSerSnimek(0, snimek, bajtu)) return;
  ser.ZavriSerSoubor();
  // Frames of colour-filter cameras are reduced as their raw mono mosaic.
  ZmensiVPameti(rozmer.TypDat, snimek, rozmer.Sirka, rozmer.Vyska, p.Vybrane, v);
}

}  // namespace

TRozmerZmenseni RozmerZmenseni(uint64_t sirka, uint64_t vyska) {
  TRozmerZmenseni z;
  if (sirka == 0 || vyska == 0) return z;
  const double sx = double(DelsiStranaNahledu) / double(sirka);
  const double sy = double(DelsiStranaNahledu) / double(vyska);
  const bool sirkaDelsi = sx <= sy;
  const double s = sirkaDelsi ? sx : sy;
  if (s < 0.5) {
    z.Krok = static_cast<uint64_t>(1.0 / s);
    if (z.Krok == 0) z.Krok = 1;
    const uint32_t kratsi = static_cast<uint32_t>(double(sirkaDelsi ? vyska : sirka) * s);
    z.Sirka = sirkaDelsi ? DelsiStranaNahledu : kratsi;
    z.Vyska = sirkaDelsi ? kratsi : DelsiStranaNahledu;
  } else {
    z.Sirka = static_cast<uint32_t>(sirka);
    z.Vyska = static_cast<uint32_t>(vyska);
  }
  // Every taken pixel lies in the picture.
  while (z.Sirka > 0 && (z.Sirka - 1) * z.Krok >= sirka) --z.Sirka;
  while (z.Vyska > 0 && (z.Vyska - 1) * z.Krok >= vyska) --z.Vyska;
  return z;
}

int64_t ZmensiObrazek(TReprezentaceDat typ, const void* data, uint32_t sirka, uint32_t vyska,
                      std::vector<uint16_t>& vystup, uint16_t& novaSirka, uint16_t& novaVyska) {
  std::vector<uint8_t> vybrane;
  TVysledek v;
  if (!PlatnyTyp(typ) || !data) return 0;
  ZmensiVPameti(typ, static_cast<const uint8_t*>(data), sirka, vyska, vybrane, v);
  vystup = std::move(v.Data);
  novaSirka = v.Sirka;
  novaVyska = v.Vyska;
  return v.Velikost > 0 ? v.Velikost : 0;
}

void NactiNahledZDisku(const std::string& cesta, TStrukturaSouboru& zaznam, TPracovniPametNahledu& pamet) {
  TVysledek v;
  try {
    if (JeToFit(cesta))
      CtiFits(cesta, zaznam, pamet, v);
    else if (JeToRaw(cesta))
      CtiRaw(cesta, pamet, v);
    else if (JeToSer(cesta))
      CtiSer(cesta, pamet, v);
  } catch (...) {
    v = TVysledek{};  // out of memory while reading or reducing: unreadable
  }
  zaznam.Data = std::move(v.Data);
  zaznam.Sirka = v.Sirka;
  zaznam.Vyska = v.Vyska;
  zaznam.Barevny = v.Barevny;
  zaznam.Velikost = v.Velikost;
}

void IndividualniMeze(uint64_t* K, double procentoMin, double procentoMax, uint16_t& dolniMez,
                      uint16_t& horniMez) {
  const uint64_t celkem = K[BinuHistogramu - 1];
  RozprostriPlata(K, K[0]);
  const TPrahyRoztazeni prahy = PrahyRoztazeni(celkem, procentoMin, procentoMax);
  for (int64_t j = BinuHistogramu - 1; j >= 0; --j)
    if (K[j] <= prahy.Horni) {
      horniMez = static_cast<uint16_t>(j);
      break;
    }
  if (horniMez == 0) horniMez = 1;
  for (uint32_t j = 0; j < BinuHistogramu; ++j)
    if (K[j] >= prahy.Dolni) {
      dolniMez = static_cast<uint16_t>(j);
      break;
    }
  if (dolniMez >= horniMez) dolniMez = static_cast<uint16_t>(horniMez - 1);
}

void VykresliNahled(TStrukturaSouboru& z, const TRoztazeniNahledu& r, TPracovniPametNahledu& p) {
  if (z.Velikost < 1) {
    z.Bitmapa = TBitmapa32{};
    return;
  }
  try {
    const size_t pixelu = size_t{z.Sirka} * z.Vyska;
    const size_t vzorku = pixelu * (z.Barevny ? 3 : 1);
    if (pixelu == 0 || z.Data.size() < vzorku) throw std::bad_alloc();
    uint16_t dolni = static_cast<uint16_t>(r.DolniMez);
    float f = r.Meritko;
    if (r.Individualne) {
      uint64_t* K = p.Histogram.data();
      std::fill(K, K + BinuHistogramu, 0);
      for (size_t i = 0; i < vzorku; ++i) ++K[z.Data[i]];
      for (uint32_t j = 1; j < BinuHistogramu; ++j) K[j] += K[j - 1];
      IndividualniMeze(K, r.ProcentoMin, r.ProcentoMax, z.DolniMez, z.HorniMez);
      dolni = z.DolniMez;
      f = static_cast<float>(65535.0 / double(z.HorniMez - z.DolniMez));
    }
    // The output byte of every 16-bit sample, made once for a stretch and kept while the next
    // thumbnail has the same one.
    uint8_t* u = p.Urovne.data();
    if (r.Generace == 0 || p.UrovneGenerace != r.Generace || p.UrovneDolni != dolni ||
        !(p.UrovneMeritko == f)) {
      // Samples up to D give 0; above the ramp every sample gives the top.
      std::fill(u, u + dolni + 1, static_cast<uint8_t>((r.Gamma ? (*r.Gamma)[0] : 0) >> 8));
      int32_t s = dolni + 1;
      for (; s < int32_t(BinuHistogramu); ++s) {
        const int64_t x = OrezNaCele<int64_t>(static_cast<double>(static_cast<float>(s - dolni) * f));
        if (x >= 65535) break;
        const uint32_t y = x <= 0 ? 0u : static_cast<uint32_t>(x);
        u[s] = static_cast<uint8_t>((r.Gamma ? (*r.Gamma)[y] : y) >> 8);
      }
      std::fill(u + s, u + BinuHistogramu, static_cast<uint8_t>((r.Gamma ? (*r.Gamma)[65535] : 65535) >> 8));
      p.UrovneGenerace = r.Generace;
      p.UrovneDolni = dolni;
      p.UrovneMeritko = f;
    }
    z.Bitmapa.NastavKPrekresleni(z.Sirka, z.Vyska);
    const uint16_t* s = z.Data.data();
    for (int32_t y = 0; y < z.Bitmapa.Vyska; ++y) {
      uint32_t* cil = z.Bitmapa.Radek(y);
      if (z.Barevny) {
        for (int32_t x = 0; x < z.Bitmapa.Sirka; ++x, s += 3)
          cil[x] = 0xFF000000u | uint32_t{u[s[0]]} << 16 | uint32_t{u[s[1]]} << 8 | u[s[2]];
      } else {
        for (int32_t x = 0; x < z.Bitmapa.Sirka; ++x, ++s) cil[x] = 0xFF000000u | uint32_t{u[*s]} * 0x010101u;
      }
    }
  } catch (...) {
    z.Data = {};
    z.Bitmapa = TBitmapa32{};
    z.Velikost = -1;
  }
}

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "formats/rozsah_zobrazeni.h"
#include "render/definice_vlaken.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"
#include "render/vykresleni.h"
#include "testovaci_hostitel.h"

namespace {

const TGammaLut& Gamma() {
  static const std::unique_ptr<TGammaLut> lut = [] {
    auto l = std::make_unique<TGammaLut>();
    VytvorGammaLut(*l, 1.0f / 1.8f);
    return l;
  }();
  return *lut;
}

struct TVysledek {
  std::vector<uint32_t> bitmapa, superpixel, hst, hstPuvodni;
  uint64_t histogramy = 0;  // digest of the three data histograms
  bool operator==(const TVysledek&) const = default;
};

uint64_t Otisk(const THistogramyDat& h) {
  uint64_t o = 1469598103934665603ull;
  for (const auto& k : h)
    for (uint64_t n : k) o = (o ^ n) * 1099511628211ull;
  return o;
}

// A pool of n workers with its job records.
struct TPool {
  TFondVlaken fond;
  std::vector<TVlaknoPrepoctu> ulohy;
  explicit TPool(unsigned n) : fond(n), ulohy(n) {}
};

// Renders (after the histogram pass) on the given pool.
TVysledek Vykresli(TPool& p, TTestovaciHostitel& h) {
  TVysledek r;
  EXPECT_TRUE(ZjistiHistogram(h, p.fond, p.ulohy));
  r.hstPuvodni = h.vystupy.BmpHstPuvodni.Pixely;
  const uint64_t puvodni = Otisk(h.vystupy.HistogramyDat);
  EXPECT_TRUE(VykresliDataDoBitmapy(h, p.fond, p.ulohy));
  r.bitmapa = h.vystupy.VystupniBitmapa.Pixely;
  r.superpixel = h.vystupy.BitmapaSuperpixelu.Pixely;
  r.hst = h.vystupy.BmpHst.Pixely;
  r.histogramy = Otisk(h.vystupy.HistogramyDat);
  // Outside Bayer mapping the render counts exactly what the histogram pass counts.
  const bool bayer = KodBayerVykresleni(h.obraz, h.ovladani.VybranyVzor) != kbZadny &&
                     (h.obraz.TypDat == rdU8 || h.obraz.TypDat == rdS8 || h.obraz.TypDat == rdU16 ||
                      h.obraz.TypDat == rdS16);
  EXPECT_EQ(h.vystupy.HistogramyDatJakoPruchod, !bayer);
  EXPECT_EQ(RenderPocitaJakoPruchod(h.obraz, h.ovladani.VybranyVzor), !bayer);
  if (!bayer) {
    EXPECT_EQ(puvodni, r.histogramy);
    // ... so the original histogram drawn from the render's counts is the pass's.
    NakresliPuvodniHistogram(h.vystupy, InfoTypu(h.obraz.TypDat).Barevny);
    EXPECT_EQ(h.vystupy.BmpHstPuvodni.Pixely, r.hstPuvodni);
  }
  return r;
}

}  // namespace

TEST(RenderDispatcher, SameResultForOneSevenAndEightWorkers) {
  const std::pair<uint32_t, uint32_t> rozmery[] = {{37, 23}, {5, 3}, {1, 1}, {13, 1}, {3, 15}, {64, 9}};
  TPool p1(1), p7(7), p8(8);
  uint32_t semeno = 1;
  for (int k = 0; k < PocetTypuDat; ++k)
    for (auto [w, h] : rozmery) {
      const auto typ = static_cast<TReprezentaceDat>(k);
      TTestovaciHostitel host;
      host.Nastav(NahodnaData(BajtuObrazu(typ, uint64_t(w) * h), semeno), typ, w, h);
      const uint32_t M = RozsahTridy(InfoTypu(typ).Trida);
      // Vary the stretch, gamma, inversion, pattern, turn and superpixel with the case.
      host.ovladani.SpodniHranice = double(M / 7 * (semeno % 3));
      host.ovladani.HorniHranice = double(M) - double(M / 5 * (semeno % 2));
      host.ovladani.Inverze = semeno % 2;
      host.ovladani.AplikujKorekci = semeno % 3 == 1;
      host.ovladani.GammaLut = &Gamma();
      host.ovladani.Superpixel = semeno % 4 != 0;
      host.ovladani.VybranyVzor = semeno % 5;
      host.obraz.UhelRotace = int32_t(90 * (semeno % 4));
      host.obraz.PrevracenoHorizontalne = semeno % 7 == 3;
      SCOPED_TRACE(testing::Message() << "kind " << k << " " << w << "x" << h << " case " << semeno);
      ++semeno;
      const TVysledek jeden = Vykresli(p1, host);
      EXPECT_TRUE(jeden == Vykresli(p8, host));
      EXPECT_TRUE(jeden == Vykresli(p7, host));
      if (typ != rdU64) {
        // Every pixel was written (alpha set on a bitmap that started from zero).
        host.vystupy.VystupniBitmapa.Nastav(0, 0);
        EXPECT_TRUE(jeden == Vykresli(p7, host));
      }
    }
}

// A kind with a display range is counted, mapped and reduced exactly as a buffer of 32-bit
// floats holding the values n of its samples under that range, with its data histograms known
// from the pass or counted by the render.
TEST(RenderDispatcher, KindsWithADisplayRangeRenderAsTheFloatsOfTheirValues) {
  TPool p1(1), p8(8);
  uint32_t semeno = 300;
  for (const TReprezentaceDat typ : {rdU32, rdS32, rdRGB32, rdS64, rdF64, rdF80})
    for (const uint64_t verze : {0, 5}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(typ) << ", data version " << verze);
      const uint32_t w = 37, h = 23;
      const bool barevny = InfoTypu(typ).Barevny;
      const uint64_t vzorku = uint64_t(w) * h * (barevny ? 3 : 1);
      TTestovaciHostitel rozsahem, plovouci;
      rozsahem.Nastav(NahodnaData(BajtuObrazu(typ, uint64_t(w) * h), semeno), typ, w, h);
      const TPrevodHodnot prevod = PrevodFits(typ, typ == rdS32 ? 0.0 : 2147483648.0, 1.0);
      rozsahem.obraz.Rozsah =
          RozsahZobrazeni(MezeHodnot(typ, rozsahem.buffer.data(), vzorku, prevod), prevod);
      std::vector<uint8_t> n(vzorku * 4);
      for (uint64_t i = 0; i < vzorku; ++i) {
        const float f = NaStupnici(VzorekProRozsah(typ, rozsahem.buffer.data(), i), rozsahem.obraz.Rozsah);
        std::memcpy(n.data() + i * 4, &f, 4);
      }
      plovouci.Nastav(std::move(n), barevny ? rdRGBF32 : rdF32, w, h);
      for (TTestovaciHostitel* host : {&rozsahem, &plovouci}) {
        host->obraz.VerzeDat = verze;
        host->ovladani.SpodniHranice = 3e8 * (semeno % 3);
        host->ovladani.HorniHranice = 3.9e9 - 1e9 * (semeno % 2);
        host->ovladani.Inverze = semeno % 2;
        host->ovladani.AplikujKorekci = true;
        host->ovladani.GammaLut = &Gamma();
        host->ovladani.Superpixel = semeno % 4 != 0;
        host->obraz.UhelRotace = int32_t(90 * (semeno % 4));
      }
      for (TPool* p : {&p1, &p8}) EXPECT_TRUE(Vykresli(*p, rozsahem) == Vykresli(*p, plovouci));
      ++semeno;
    }
}

// A render after the pass over the same samples (same data version) maps without counting and
// gives exactly what a counting render gives; new samples under a new version are counted.
TEST(RenderDispatcher, KnownDataHistogramsAreNotCountedAgainAndGiveTheSameResult) {
  TPool p1(1), p8(8);
  uint32_t semeno = 100;
  for (int k = 0; k < PocetTypuDat; ++k)
    for (auto [w, h] : {std::pair<uint32_t, uint32_t>{37, 23}, {64, 9}, {1, 1}}) {
      const auto typ = static_cast<TReprezentaceDat>(k);
      SCOPED_TRACE(testing::Message() << "kind " << k << " " << w << "x" << h);
      const uint32_t M = RozsahTridy(InfoTypu(typ).Trida);
      const auto nastav = [&](TTestovaciHostitel& host, uint32_t s, uint64_t verze) {
        host.Nastav(NahodnaData(BajtuObrazu(typ, uint64_t(w) * h), s), typ, w, h);
        host.obraz.VerzeDat = verze;
        host.ovladani.SpodniHranice = double(M / 9);
        host.ovladani.HorniHranice = double(M) - double(M / 3);
        host.ovladani.AplikujKorekci = true;
        host.ovladani.GammaLut = &Gamma();
        host.ovladani.Inverze = k % 2;
        host.ovladani.Superpixel = k % 3 == 0;
      };
      for (TPool* p : {&p1, &p8}) {
        TTestovaciHostitel pocita, zna;
        nastav(pocita, semeno, 0);
        nastav(zna, semeno, 7);
        const TVysledek cekano = Vykresli(*p, pocita);
        EXPECT_TRUE(cekano == Vykresli(*p, zna));
        if (MapujeBezPocitaniDat(typ)) {
          // The workers counted no sample: the figures came from the pass.
          for (const TVlaknoPrepoctu& u : p->ulohy)
            for (const auto& hd : u.HistogramDat) EXPECT_EQ(std::count(hd.begin(), hd.end(), 0u), ptrdiff_t(hd.size()));
        }
        // A later render of the same samples (a moved slider) still draws what counting draws.
        pocita.ovladani.HorniHranice = zna.ovladani.HorniHranice = double(M) - double(M / 7);
        ASSERT_TRUE(VykresliDataDoBitmapy(pocita, p->fond, p->ulohy));
        ASSERT_TRUE(VykresliDataDoBitmapy(zna, p->fond, p->ulohy));
        EXPECT_EQ(zna.vystupy.BmpHst.Pixely, pocita.vystupy.BmpHst.Pixely);
        EXPECT_EQ(zna.vystupy.VystupniBitmapa.Pixely, pocita.vystupy.VystupniBitmapa.Pixely);
        EXPECT_EQ(Otisk(zna.vystupy.HistogramyDat), Otisk(pocita.vystupy.HistogramyDat));
        // New samples in the same buffer under a new version are counted again.
        const std::vector<uint8_t> nova = NahodnaData(zna.buffer.size(), semeno + 1);
        std::copy(nova.begin(), nova.end(), zna.buffer.begin());
        zna.obraz.VerzeDat = 8;
        TTestovaciHostitel znovu;
        nastav(znovu, semeno + 1, 0);
        znovu.ovladani = zna.ovladani;
        ASSERT_TRUE(VykresliDataDoBitmapy(zna, p->fond, p->ulohy));
        ASSERT_TRUE(VykresliDataDoBitmapy(znovu, p->fond, p->ulohy));
        EXPECT_EQ(zna.vystupy.BmpHst.Pixely, znovu.vystupy.BmpHst.Pixely);
        EXPECT_EQ(Otisk(zna.vystupy.HistogramyDat), Otisk(znovu.vystupy.HistogramyDat));
      }
      ++semeno;
    }
}

// A Bayer render keeps its interpolated values' counts for the samples, pattern and size it
// demosaiced: a later render of them (a moved slider, another gamma or inversion, after a
// histogram pass) maps without counting and draws what counting draws; another pattern or new
// samples are counted again.
TEST(RenderDispatcher, KnownBayerCountsGiveWhatCountingGives) {
  TPool p1(1), p8(8);
  uint32_t semeno = 300;
  for (TReprezentaceDat typ : {rdU8, rdS8, rdU16, rdS16})
    for (auto [w, h] : {std::pair<uint32_t, uint32_t>{37, 23}, {64, 10}, {2, 2}}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(typ) << " " << w << "x" << h);
      const uint32_t M = RozsahTridy(InfoTypu(typ).Trida);
      const auto nastav = [&](TTestovaciHostitel& host, uint32_t s, uint64_t verze) {
        host.Nastav(NahodnaData(BajtuObrazu(typ, uint64_t(w) * h), s), typ, w, h);
        host.obraz.VerzeDat = verze;
        host.ovladani.VybranyVzor = kbRGGB + semeno % 4;
        host.ovladani.SpodniHranice = double(M / 9);
        host.ovladani.HorniHranice = double(M) - double(M / 3);
        host.ovladani.GammaLut = &Gamma();
      };
      const auto stejne = [](const TTestovaciHostitel& a, const TTestovaciHostitel& b) {
        EXPECT_EQ(a.vystupy.VystupniBitmapa.Pixely, b.vystupy.VystupniBitmapa.Pixely);
        EXPECT_EQ(a.vystupy.BmpHst.Pixely, b.vystupy.BmpHst.Pixely);
        EXPECT_EQ(Otisk(a.vystupy.HistogramyDat), Otisk(b.vystupy.HistogramyDat));
      };
      for (TPool* p : {&p1, &p8}) {
        TTestovaciHostitel pocita, zna;
        nastav(pocita, semeno, 0);
        nastav(zna, semeno, 5);
        ASSERT_TRUE(VykresliDataDoBitmapy(pocita, p->fond, p->ulohy));
        ASSERT_TRUE(VykresliDataDoBitmapy(zna, p->fond, p->ulohy));
        stejne(zna, pocita);
        // Later renders of the same samples and pattern.
        const std::function<void(TTestovaciHostitel&)> zmeny[] = {
            [&](TTestovaciHostitel& t) { t.ovladani.HorniHranice = double(M) - double(M / 7); },
            [&](TTestovaciHostitel& t) { t.ovladani.AplikujKorekci = true; },
            [&](TTestovaciHostitel& t) { t.ovladani.Inverze = true; },
            [&](TTestovaciHostitel& t) { ASSERT_TRUE(ZjistiHistogram(t, p->fond, p->ulohy)); },
            [&](TTestovaciHostitel& t) { t.ovladani.Superpixel = true; },
        };
        for (const auto& zmena : zmeny) {
          zmena(pocita);
          zmena(zna);
          ASSERT_TRUE(VykresliDataDoBitmapy(pocita, p->fond, p->ulohy));
          ASSERT_TRUE(VykresliDataDoBitmapy(zna, p->fond, p->ulohy));
          for (const TVlaknoPrepoctu& u : p->ulohy) {
            for (const auto& k : std::get<TUlohaBayer>(u.Uloha).PoctyBayer)
              EXPECT_EQ(std::count(k.begin(), k.end(), 0u), ptrdiff_t(k.size()));
            EXPECT_EQ(std::count(u.HistogramDat[0].begin(), u.HistogramDat[0].end(), 0u),
                      ptrdiff_t(u.HistogramDat[0].size()));
          }
          stejne(zna, pocita);
          EXPECT_EQ(zna.vystupy.BitmapaSuperpixelu.Pixely, pocita.vystupy.BitmapaSuperpixelu.Pixely);
        }
        // Another pattern, then new samples under a new version: counted again.
        pocita.ovladani.VybranyVzor = zna.ovladani.VybranyVzor = kbRGGB + (semeno + 1) % 4;
        ASSERT_TRUE(VykresliDataDoBitmapy(pocita, p->fond, p->ulohy));
        ASSERT_TRUE(VykresliDataDoBitmapy(zna, p->fond, p->ulohy));
        stejne(zna, pocita);
        const std::vector<uint8_t> nova = NahodnaData(zna.buffer.size(), semeno + 50);
        std::copy(nova.begin(), nova.end(), zna.buffer.begin());
        std::copy(nova.begin(), nova.end(), pocita.buffer.begin());
        zna.obraz.VerzeDat = 6;
        ASSERT_TRUE(VykresliDataDoBitmapy(pocita, p->fond, p->ulohy));
        ASSERT_TRUE(VykresliDataDoBitmapy(zna, p->fond, p->ulohy));
        stejne(zna, pocita);
      }
      ++semeno;
    }
}

// A render asked for the view's reduction makes it as averaging the finished display bitmap
// makes it, and renders exactly what it renders without it. It is made only for the size
// asked, outside the superpixel view and for the kinds that are mapped.
namespace {
// The view's request of a reduction alone.
TVystupyVykresleni::TZmenseniPohledu Zmenseni(uint8_t f, uint32_t w, uint32_t h) {
  TVystupyVykresleni::TZmenseniPohledu z;
  z.Faktor = f;
  z.Sirka = int32_t(w);
  z.Vyska = int32_t(h);
  return z;
}
}  // namespace

TEST(RenderDispatcher, ReductionForTheViewIsTheAveragingOfTheDisplayBitmap) {
  struct TPripad {
    TReprezentaceDat typ;
    uint32_t w, h;
    uint8_t f;
    uint32_t vzor;
    unsigned n;
  };
  const TPripad pripady[] = {
      {rdU16, 61, 47, 4, kbZadny, 8}, {rdU16, 61, 47, 4, kbZadny, 1}, {rdU8, 33, 70, 3, kbZadny, 7},
      {rdRGB16, 45, 38, 2, kbZadny, 8}, {rdU16, 40, 33, 2, kbRGGB, 8}, {rdS8, 31, 41, 5, kbGBRG, 3},
      {rdF32, 50, 29, 5, kbZadny, 8}, {rdS16, 17, 16, 16, kbZadny, 3}, {rdU32, 300, 9, 8, kbZadny, 8},
      {rdU8, 9, 5, 16, kbZadny, 8},  // smaller than one block: nothing to reduce
      {rdU64, 20, 20, 2, kbZadny, 4},  // never mapped
  };
  uint32_t semeno = 40;
  for (const TPripad& c : pripady) {
    SCOPED_TRACE(testing::Message() << "kind " << c.typ << " " << c.w << "x" << c.h << " factor " << int(c.f)
                                    << " pattern " << c.vzor << " workers " << c.n);
    const std::vector<uint8_t> d = NahodnaData(BajtuObrazu(c.typ, uint64_t(c.w) * c.h), semeno++);
    TTestovaciHostitel se, bez;
    for (TTestovaciHostitel* h : {&se, &bez}) {
      h->Nastav(d, c.typ, c.w, c.h);
      h->ovladani.HorniHranice = double(RozsahTridy(InfoTypu(c.typ).Trida)) * 0.6;
      h->ovladani.SpodniHranice = 3;
      h->ovladani.VybranyVzor = c.vzor;
    }
    se.vystupy.ZmenseniPohledu = Zmenseni(c.f, c.w, c.h);
    TPool p(c.n);
    ASSERT_TRUE(VykresliDataDoBitmapy(se, p.fond, p.ulohy));
    ASSERT_TRUE(VykresliDataDoBitmapy(bez, p.fond, p.ulohy));
    EXPECT_EQ(se.vystupy.VystupniBitmapa.Pixely, bez.vystupy.VystupniBitmapa.Pixely);
    EXPECT_EQ(Otisk(se.vystupy.HistogramyDat), Otisk(bez.vystupy.HistogramyDat));
    EXPECT_EQ(se.vystupy.BmpHst.Pixely, bez.vystupy.BmpHst.Pixely);
    EXPECT_EQ(ZmensenyVystup(bez.vystupy, c.f), nullptr);
    EXPECT_EQ(ZmensenyVystup(se.vystupy, uint8_t(c.f + 1)), nullptr);
    const TBitmapa32* z = ZmensenyVystup(se.vystupy, c.f);
    if (c.typ == rdU64 || c.w / c.f == 0 || c.h / c.f == 0) {
      EXPECT_EQ(z, nullptr);
      continue;
    }
    ASSERT_NE(z, nullptr);
    TBitmapa32 ref;
    ref.Nastav(int32_t(c.w / c.f), int32_t(c.h / c.f));
    PrepocitejObrazPrumerovanim(p.fond, ref, se.vystupy.VystupniBitmapa, c.f);
    for (int32_t y = 0; y < ref.Vyska; ++y)
      ASSERT_TRUE(std::equal(ref.Radek(y), ref.Radek(y) + ref.Sirka, z->Radek(y))) << "row " << y;
    EXPECT_EQ(se.vystupy.VyrezPro.Faktor, 0);  // no cut-out asked for

    // The view's cut-out, stretched from each reduced row as it is made: the whole reduction
    // onto fewer and onto more pixels, and a part of it; it equals the reduction stretched
    // afterwards, row by row from the reduced row each cut-out row takes.
    const int32_t zw = ref.Sirka, zh = ref.Vyska;
    for (const auto& [x0, y0, sw, sh, cw, ch] :
         {std::tuple{0.0, 0.0, zw, zh, std::max(1, zw * 7 / 8), std::max(1, zh * 5 / 6)},
          std::tuple{0.0, 0.0, zw, zh, zw * 3 / 2 + 1, zh * 2 + 1},
          std::tuple{zw / 3.0, zh / 4.0, std::max(1, zw / 2), std::max(1, zh / 2), std::max(1, zw / 3), zh}}) {
      const TVystupyVykresleni::TZmenseniPohledu pozadavek{
          c.f, int32_t(c.w), int32_t(c.h), cw, ch, KrokOsy(x0, sw, cw), KrokOsy(y0, sh, ch)};
      se.vystupy.ZmenseniPohledu = pozadavek;
      ASSERT_TRUE(VykresliDataDoBitmapy(se, p.fond, p.ulohy));
      ASSERT_EQ(se.vystupy.VyrezPro, pozadavek);
      const TBitmapa32& v = se.vystupy.Vyrez;
      ASSERT_EQ(v.Sirka, cw);
      ASSERT_EQ(v.Vyska, ch);
      for (int32_t y = 0; y < ch; ++y) {
        const uint32_t* r = ref.Radek(pozadavek.Y.Zdroj(y, zh));
        for (int32_t x = 0; x < cw; ++x)
          ASSERT_EQ(v.Radek(y)[x], r[pozadavek.X.Zdroj(x, zw)]) << "cut-out " << cw << "x" << ch << " at " << x << "," << y;
      }
    }

    // Not for another size, nor in the superpixel view; a render that fails leaves none.
    se.vystupy.ZmenseniPohledu = Zmenseni(c.f, c.w, c.h + 1);
    ASSERT_TRUE(VykresliDataDoBitmapy(se, p.fond, p.ulohy));
    EXPECT_EQ(ZmensenyVystup(se.vystupy, c.f), nullptr);
    EXPECT_EQ(se.vystupy.VyrezPro.Faktor, 0);
    se.vystupy.ZmenseniPohledu = Zmenseni(c.f, c.w, c.h);
    se.ovladani.Superpixel = true;
    ASSERT_TRUE(VykresliDataDoBitmapy(se, p.fond, p.ulohy));
    EXPECT_EQ(ZmensenyVystup(se.vystupy, c.f), nullptr);
  }
}

TEST(WorkerPools, CreatedAndReleasedRepeatedly) {
  for (unsigned n : {1u, 7u, 0u, 8u}) {
    VytvorVlakna(n);
    const unsigned cekano = n ? n : PocetLogickychCpu();
    ASSERT_TRUE(VlaknaVytvorena());
    EXPECT_EQ(PocetVlaken, int64_t(cekano));
    EXPECT_EQ(PocetVlakenNahledu, int64_t(cekano));
    EXPECT_EQ(VlaknaPrepoctu().Pocet(), cekano);
    EXPECT_EQ(VlaknaPrepoctuPrumerovanim().Pocet(), cekano);
    EXPECT_EQ(VlaknaPrepoctuPreskakovanim().Pocet(), cekano);
    ASSERT_EQ(UlohyPrepoctu().size(), cekano);
    TTestovaciHostitel host;
    host.Nastav(std::vector<uint8_t>(6, 3), rdU8, 3, 2);
    EXPECT_TRUE(VykresliDataDoBitmapy(host));
    if (n == 7) VytvorVlakna(2);  // creating again releases the old pools first
    UvolniVlakna();
    EXPECT_FALSE(VlaknaVytvorena());
    EXPECT_EQ(PocetVlaken, 0);
    EXPECT_TRUE(UlohyPrepoctu().empty());
  }
  UvolniVlakna();  // nothing to release
}

// What the render of an 8- or 16-bit kind must give, worked out pixel by pixel: the bitmap,
// the data histograms and the display histograms drawn.
struct TOcekavano {
  std::vector<uint32_t> bitmapa;  // the rows without their padding
  THistogramyDat data = NoveHistogramyDat();
  std::vector<uint32_t> hst;
};

TOcekavano PrimyVypocet(const TTestovaciHostitel& h) {
  const TReprezentaceDat typ = h.obraz.TypDat;
  const TInfoTypu& info = InfoTypu(typ);
  const bool osmibit = info.BajtuNaVzorek == 1, barevny = info.Barevny;
  const int kanalu = barevny ? 3 : 1;
  const uint64_t U = uint64_t(h.ovladani.HorniHranice), L = uint64_t(h.ovladani.SpodniHranice);
  const float s = float(double(RozsahTridy(info.Trida)) / double(U > L ? U - L : 1));
  const uint16_t* lut = h.ovladani.AplikujKorekci ? h.ovladani.GammaLut->data() : nullptr;
  const bool inv = h.ovladani.Inverze;
  const auto z16 = [&](uint64_t y) { return (lut ? uint32_t(lut[y]) : uint32_t(y)) >> 8; };
  const auto uroven = [&](uint64_t w) -> uint32_t {
    uint32_t l;
    if (w >= U) {
      l = 255;
    } else if (w <= L) {
      l = 0;
    } else {
      const int64_t x = int64_t(double(float(w - L) * s));
      const uint64_t o = uint64_t(std::clamp<int64_t>(x, 0, 65535));
      if (osmibit && !barevny)
        l = z16(std::min<uint64_t>(o * 255, 65535));
      else if (osmibit)
        l = lut ? uint32_t(lut[std::min<uint64_t>(o, 255) * 255]) >> 8 : uint32_t(std::min<uint64_t>(o, 255));
      else
        l = z16(o);
    }
    return inv ? 255 - l : l;
  };
  TOcekavano r;
  THistogramyVystupu sumy{};
  const uint64_t pixelu = uint64_t(h.obraz.Sirka) * h.obraz.Vyska;
  for (uint64_t i = 0; i < pixelu; ++i) {
    uint32_t l[3];
    for (int c = 0; c < kanalu; ++c) {
      const uint8_t* p = h.buffer.data() + (i * kanalu + c) * info.BajtuNaVzorek;
      const uint64_t v = osmibit ? p[0] : uint64_t(p[0] | p[1] << 8);
      l[c] = uroven(v);
      ++r.data[c][osmibit ? v << 8 : v];
      ++sumy[c][l[c]];
    }
    r.bitmapa.push_back(barevny ? 0xFF000000u | l[0] << 16 | l[1] << 8 | l[2] : 0xFF000000u | l[0] * 0x010101u);
  }
  uint64_t maximum = 0;
  for (const auto& k : sumy) maximum = std::max(maximum, *std::max_element(k.begin(), k.end()));
  TBitmapa32 b;
  NakresliHistogram(b, sumy, maximum, barevny);
  r.hst = b.Pixely;
  return r;
}

std::vector<uint32_t> BezDoplnku(const TBitmapa32& b) {
  std::vector<uint32_t> r;
  for (int32_t y = 0; y < b.Vyska; ++y) r.insert(r.end(), b.Radek(y), b.Radek(y) + b.Sirka);
  return r;
}

// The level table is made once per mapping and shared by the workers, and a worker that took
// no piece or counted nothing adds nothing: whatever the number of workers (also more than
// there are pieces), and however the mapping and the gamma table's contents change between
// renders on the same pools, every table kind renders as worked out pixel by pixel, when it
// counts and when its data histograms are known.
TEST(RenderDispatcher, TableKindsMatchAPixelByPixelReferenceOnAnyPool) {
  std::vector<std::unique_ptr<TPool>> pooly;
  for (unsigned n : {1u, 3u, 8u, 40u}) pooly.push_back(std::make_unique<TPool>(n));
  TGammaLut lut;
  uint32_t semeno = 500;
  for (const TReprezentaceDat typ :
       {rdU8, rdS8, rdRGB8, rdRawRGB8, rdU16, rdS16, rdRGB16, rdRGBS16, rdRawRGB16})
    for (auto [w, h] : {std::pair<uint32_t, uint32_t>{37, 23}, {64, 9}, {3, 1}}) {
      const uint32_t M = RozsahTridy(InfoTypu(typ).Trida);
      struct TMapovani {
        uint32_t dolni, horni;
        bool gamma, inverze;
        float g;
      };
      const TMapovani mapovani[] = {
          {0, M, false, false, 1.0f},          {M / 9, M - M / 3, true, false, 1 / 1.8f},
          {M / 9, M - M / 3, true, false, 1 / 2.4f},  // the same mapping with other gamma contents
          {M / 2, M / 2 + 1, false, true, 1.0f},    {M / 3, M / 3, true, true, 1 / 2.4f},
      };
      for (const TMapovani& m : mapovani) {
        SCOPED_TRACE(testing::Message() << "kind " << int(typ) << " " << w << "x" << h << " limits " << m.dolni
                                        << ".." << m.horni << " gamma " << m.gamma << " " << m.g);
        TTestovaciHostitel host;
        host.Nastav(NahodnaData(BajtuObrazu(typ, uint64_t(w) * h), semeno++), typ, w, h);
        host.obraz.VerzeDat = semeno;
        host.ovladani.SpodniHranice = m.dolni;
        host.ovladani.HorniHranice = m.horni;
        host.ovladani.Inverze = m.inverze;
        host.ovladani.AplikujKorekci = m.gamma;
        VytvorGammaLut(lut, m.g);  // in place: the same table address with new contents
        host.ovladani.GammaLut = &lut;
        const TOcekavano cekano = PrimyVypocet(host);
        for (auto& p : pooly) {
          SCOPED_TRACE(testing::Message() << p->ulohy.size() << " workers");
          for (const char* kolo : {"counting", "histograms known"}) {
            SCOPED_TRACE(kolo);
            ASSERT_TRUE(VykresliDataDoBitmapy(host, p->fond, p->ulohy));
            EXPECT_EQ(BezDoplnku(host.vystupy.VystupniBitmapa), cekano.bitmapa);
            EXPECT_TRUE(host.vystupy.HistogramyDat == cekano.data);
            EXPECT_EQ(host.vystupy.BmpHst.Pixely, cekano.hst);
          }
          host.vystupy.VerzeHistogramuDat = 0;  // the next pool counts again
        }
      }
    }
}

// The workers take pieces of even numbers of whole rows in turn: every row is drawn and counted
// once whatever the number of workers, also with fewer rows than workers and odd heights.
TEST(RenderDispatcher, EveryRowOnceInPiecesOfEvenRows) {
  struct TPripad {
    unsigned n;
    uint32_t h;
  };
  for (const uint32_t vzor : {uint32_t(kbZadny), uint32_t(kbGRBG)})
    for (const TPripad p : {TPripad{4, 10}, TPripad{4, 13}, TPripad{8, 15}, TPripad{8, 301}, TPripad{3, 6},
                            TPripad{7, 1}, TPripad{2, 2}}) {
      SCOPED_TRACE(testing::Message() << p.n << " workers, " << p.h << " rows, pattern " << vzor);
      const uint32_t w = 5;
      std::vector<uint8_t> d(size_t(w) * p.h);
      for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(i * 7 + i / w);
      TTestovaciHostitel jeden, host;
      for (TTestovaciHostitel* h : {&jeden, &host}) {
        h->Nastav(d, rdU8, w, p.h);
        h->ovladani.HorniHranice = 255;
        h->ovladani.VybranyVzor = vzor;
      }
      TPool p1(1), pn(p.n);
      ASSERT_TRUE(VykresliDataDoBitmapy(jeden, p1.fond, p1.ulohy));
      ASSERT_TRUE(VykresliDataDoBitmapy(host, pn.fond, pn.ulohy));
      EXPECT_EQ(host.vystupy.VystupniBitmapa.Pixely, jeden.vystupy.VystupniBitmapa.Pixely);
      EXPECT_EQ(Otisk(host.vystupy.HistogramyDat), Otisk(jeden.vystupy.HistogramyDat));
      EXPECT_EQ(host.vystupy.BmpHst.Pixely, jeden.vystupy.BmpHst.Pixely);
      for (const TVlaknoPrepoctu& u : pn.ulohy) {
        // No record keeps the job's pieces.
        const auto kusy = [](const auto& j) -> const TKusyPrepoctu* {
          if constexpr (requires { j.Vstup; })
            return j.Vstup.Kusy;
          else
            return nullptr;
        };
        EXPECT_EQ(std::visit(kusy, u.Uloha), nullptr);
      }
      // Pieces of an even number of rows and of whole groups of a reduction.
      for (uint8_t f : {0, 2, 3, 4, 5}) {
        const uint64_t radku = RadkuKusuVykresleni(p.n, p.h, f);
        EXPECT_TRUE(radku % 2 == 0 && (f == 0 || radku % f == 0)) << radku << " rows, factor " << int(f);
      }
      ASSERT_TRUE(ZjistiHistogram(host, pn.fond, pn.ulohy));
      uint64_t pocet = 0;
      for (uint64_t c : host.vystupy.HistogramyDat[0]) pocet += c;
      EXPECT_EQ(pocet, uint64_t(w) * p.h);
    }
}

TEST(RenderDispatcher, BusyBeforeMessagesAndRefreshesInOrder) {
  VytvorVlakna(3);
  TTestovaciHostitel host;
  host.Nastav(std::vector<uint8_t>(4 * 4, 9), rdU8, 4, 4);
  host.ovladani.HorniHranice = 255;
  int vnorenych = 0;
  host.priZpravach = [&] {
    // A request that arrives while the messages run is refused, and a slider moved meanwhile
    // is what gets rendered.
    if (!VykresliDataDoBitmapy(host)) ++vnorenych;
    host.ovladani.HorniHranice = 9;
  };
  const uint64_t verze = host.vystupy.VerzeVystupu;
  ASSERT_TRUE(VykresliDataDoBitmapy(host));
  EXPECT_EQ(vnorenych, 1);
  EXPECT_EQ(host.vystupy.VystupniBitmapa.Radek(0)[0], 0xFFFFFFFFu);
  const std::vector<std::string> cekano{"busy",       "hourglass", "messages(busy)", "size", "histogram",
                                        "navigation", "timing",    "cursor",         "idle"};
  EXPECT_EQ(host.volani, cekano);
  EXPECT_FALSE(host.prepocitavam);
  EXPECT_NE(host.vystupy.VerzeVystupu, verze);

  // A SER frame renders without touching the cursor first or running messages.
  host.volani.clear();
  host.obraz.TypSouboru = tosSer;
  ASSERT_TRUE(VykresliDataDoBitmapy(host));
  EXPECT_EQ(host.volani.front(), "busy");
  EXPECT_EQ(std::count(host.volani.begin(), host.volani.end(), "hourglass"), 0);
  UvolniVlakna();
}

TEST(RenderDispatcher, RefusesWithoutTouchingAnything) {
  VytvorVlakna(2);
  struct TPripad {
    const char* popis;
    std::function<void(TTestovaciHostitel&)> pokazeni;
  } pripady[] = {
      {"failed load", [](TTestovaciHostitel& h) { h.obraz.SouborNelzeNacist = 1; }},
      {"zero width", [](TTestovaciHostitel& h) { h.obraz.Sirka = 0; }},
      {"short buffer", [](TTestovaciHostitel& h) { h.obraz.VelikostDat -= 1; }},
      {"no buffer", [](TTestovaciHostitel& h) { h.obraz.Data = nullptr; }},
      {"unknown kind", [](TTestovaciHostitel& h) { h.obraz.TypDat = static_cast<TReprezentaceDat>(40); }},
      {"gamma without table", [](TTestovaciHostitel& h) { h.ovladani.AplikujKorekci = true; }},
      // The buffer holds its element count, but that is below the image's pixels.
      {"fewer elements than pixels",
       [](TTestovaciHostitel& h) {
         h.obraz.PocetPrvku = 5;
         h.obraz.VelikostDat = 10;
       }},
  };
  for (auto& p : pripady) {
    SCOPED_TRACE(p.popis);
    TTestovaciHostitel host;
    host.Nastav(std::vector<uint8_t>(2 * 3 * 4, 50), rdU16, 3, 4);
    host.ovladani.HorniHranice = 65535;
    p.pokazeni(host);
    std::fill(host.vystupy.VystupniBitmapa.Pixely.begin(), host.vystupy.VystupniBitmapa.Pixely.end(), 7u);
    host.vystupy.HistogramyDat[0][5] = 3;
    EXPECT_FALSE(VykresliDataDoBitmapy(host));
    EXPECT_FALSE(host.prepocitavam);
    EXPECT_EQ(host.vystupy.VystupniBitmapa.Pixely[0], 7u);
    EXPECT_EQ(host.vystupy.HistogramyDat[0][5], 3u);
    EXPECT_EQ(host.vystupy.BmpHst.Sirka, 0);
    EXPECT_TRUE(host.duvodSelhani.empty());
    const std::string popis = p.popis;
    if (popis != "zero width" && popis != "gamma without table" && popis != "fewer elements than pixels") {
      EXPECT_FALSE(ZjistiHistogram(host));
      EXPECT_EQ(host.vystupy.HistogramyDat[0][5], 3u);
    }
  }
  UvolniVlakna();
}

// Memory that runs out during a render is reported through the host; no refresh runs. The
// render runs in a child process whose address space is limited to 1 GB above what it holds, and
// the display bitmap of an unsigned 64-bit image (never read, so the buffer may be tiny) is far
// larger than that.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(RenderDispatcher, MemoryThatRunsOutIsReportedThroughTheHost) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    bool ok = false;
    {
      TPool p(3);
      TTestovaciHostitel host;
      host.buffer.assign(8, 0);
      host.obraz.Data = host.buffer.data();
      host.obraz.VelikostDat = host.buffer.size();
      host.obraz.TypDat = rdU64;
      host.obraz.BitovaHloubka = bh32;
      host.obraz.Sirka = host.obraz.Vyska = 30000;  // a bitmap of 3.6 GB
      host.obraz.PocetPrvku = uint64_t(30000) * 30000;
      host.obraz.TypSouboru = tosFits;
      long stranek = 0;
      std::ifstream("/proc/self/statm") >> stranek;
      // 1 GB of room: each worker's malloc arena reserves 64 MB of address space, and the bitmap
      // still needs more than three times that.
      const rlim_t mez = rlim_t(stranek) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
      const rlimit r{mez, mez};
      if (setrlimit(RLIMIT_AS, &r) == 0) {
        const bool vysledek = VykresliDataDoBitmapy(host, p.fond, p.ulohy);
        const auto& v = host.volani;
        ok = !vysledek && !host.duvodSelhani.empty() && v.back() == "idle" &&
             std::find(v.begin(), v.end(), "failed") != v.end() &&
             std::find(v.begin(), v.end(), "size") == v.end() && host.vystupy.BmpHst.Sirka == 0;
        // The pool is still there for the next render.
        host.Nastav(std::vector<uint8_t>(12, 7), rdU8, 4, 3);
        ok = ok && VykresliDataDoBitmapy(host, p.fond, p.ulohy);
      }
    }
    _exit(ok ? 0 : 1);
  }
  int stav = 0;
  ASSERT_EQ(waitpid(pid, &stav, 0), pid);
  EXPECT_TRUE(WIFEXITED(stav) && WEXITSTATUS(stav) == 0) << stav;
}
#endif

TEST(RenderDispatcher, EqualLimitsGiveOnlyBlackAndWhite) {
  VytvorVlakna(2);
  TTestovaciHostitel host;
  std::vector<uint8_t> d(64);
  for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(i * 4);
  host.Nastav(d, rdU8, 8, 8);
  host.ovladani.SpodniHranice = host.ovladani.HorniHranice = 100.7;  // both truncate to 100
  ASSERT_TRUE(VykresliDataDoBitmapy(host));
  for (int i = 0; i < 64; ++i)
    EXPECT_EQ(host.vystupy.VystupniBitmapa.Radek(i / 8)[i % 8], d[i] >= 100 ? 0xFFFFFFFFu : 0xFF000000u) << i;
  UvolniVlakna();
}

TEST(RenderDispatcher, CameraRawIsNeverDemosaiced) {
  TObrazKVykresleni o;
  o.Sirka = 4, o.Vyska = 4;
  o.TypSouboru = tosRaw;
  EXPECT_EQ(KodBayerVykresleni(o, kbRGGB), 0u);
  o.TypSouboru = tosFits;
  EXPECT_EQ(KodBayerVykresleni(o, kbRGGB), uint32_t(kbRGGB));
  EXPECT_EQ(KodBayerVykresleni(o, 9), uint32_t(kbBGGR));  // anything else is the last item
  EXPECT_EQ(KodBayerVykresleni(o, kbZadny), 0u);
}

namespace {

// Each pixel of the superpixel bitmap `s` averages the 2 x 2 block of `z` under it: every
// channel its own, or with `sedy` the grey (red) channel of the block in all three.
void OcekavejPrumeryBloku(const TBitmapa32& z, const TBitmapa32& s, bool sedy) {
  for (int y = 0; y < s.Vyska; ++y)
    for (int x = 0; x < s.Sirka; ++x)
      for (int c = 0; c < 3; ++c) {
        const int kanal = sedy ? 0 : c;
        int soucet = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) soucet += (z.Radek(2 * y + dy)[2 * x + dx] >> (16 - 8 * kanal)) & 255;
        ASSERT_EQ((s.Radek(y)[x] >> (16 - 8 * c)) & 255, uint32_t(soucet >> 2)) << x << "," << y << " " << c;
      }
}

}  // namespace

TEST(RenderDispatcher, SuperpixelAveragesPairsOfRows) {
  VytvorVlakna(3);
  for (bool barevny : {false, true}) {
    TTestovaciHostitel host;
    const uint32_t w = 5, h = 5;
    const TReprezentaceDat typ = barevny ? rdRGB8 : rdU8;
    host.Nastav(NahodnaData(BajtuObrazu(typ, w * h), 11), typ, w, h);
    host.ovladani.HorniHranice = 255;
    host.ovladani.Superpixel = true;
    ASSERT_TRUE(VykresliDataDoBitmapy(host));
    const TBitmapa32& z = host.vystupy.VystupniBitmapa;
    const TBitmapa32& s = host.vystupy.BitmapaSuperpixelu;
    ASSERT_EQ(s.Sirka, 2);
    ASSERT_EQ(s.Vyska, 2);
    // Colour data average each channel; mono data the grey (red) channel.
    OcekavejPrumeryBloku(z, s, !barevny);
    host.ovladani.Superpixel = false;
    ASSERT_TRUE(VykresliDataDoBitmapy(host));
    EXPECT_EQ(host.vystupy.BitmapaSuperpixelu.Sirka, 0);
  }
  // A mono frame shown through a Bayer pattern is a colour picture: its superpixel averages
  // each channel. An RGGB frame of a red disc on black: red cells bright inside the disc, the
  // rest dark, so the half-size picture shows the disc red (not white, nor grey).
  {
    const uint32_t w = 64, h = 48;
    std::vector<uint8_t> data(w * h, 0);
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        const int dx = int(x) - 32, dy = int(y) - 24;
        if (dx * dx + dy * dy < 15 * 15 && x % 2 == 0 && y % 2 == 0) data[y * w + x] = 250;
      }
    for (uint32_t vzor : {uint32_t(kbZadny), uint32_t(kbRGGB)}) {
      SCOPED_TRACE(vzor);
      TTestovaciHostitel host;
      host.Nastav(data, rdU8, w, h);
      host.ovladani.HorniHranice = 255;
      host.ovladani.VybranyVzor = vzor;
      host.ovladani.Superpixel = true;
      ASSERT_TRUE(VykresliDataDoBitmapy(host));
      const TBitmapa32& z = host.vystupy.VystupniBitmapa;
      const TBitmapa32& s = host.vystupy.BitmapaSuperpixelu;
      ASSERT_EQ(s.Sirka, 32);
      ASSERT_EQ(s.Vyska, 24);
      OcekavejPrumeryBloku(z, s, vzor == kbZadny);  // each channel, or the grey level without a pattern
      const uint32_t stred = s.Radek(12)[16];
      if (vzor == kbRGGB) {
        EXPECT_GT((stred >> 16) & 255, 200u);  // red
        EXPECT_LT((stred >> 8) & 255, 20u);    // no green
        EXPECT_LT(stred & 255, 20u);           // no blue
      }
    }
  }
  // One row high: nothing to average.
  TTestovaciHostitel tenky;
  tenky.Nastav(std::vector<uint8_t>(9, 1), rdU8, 9, 1);
  tenky.ovladani.Superpixel = true;
  ASSERT_TRUE(VykresliDataDoBitmapy(tenky));
  EXPECT_EQ(tenky.vystupy.BitmapaSuperpixelu.Pixely.size(), 0u);
  UvolniVlakna();
}

TEST(HistogramPass, OneBarOfNinetyTwoPixelsInTheRightColumn) {
  VytvorVlakna(4);
  for (bool barevny : {false, true}) {
    TTestovaciHostitel host;
    const TReprezentaceDat typ = barevny ? rdRGB8 : rdU8;
    host.Nastav(std::vector<uint8_t>(BajtuObrazu(typ, 30), 7), typ, 6, 5);
    ASSERT_TRUE(ZjistiHistogram(host));
    EXPECT_EQ(host.vystupy.HistogramyDat[0][7 << 8], 30u);
    const TBitmapa32& b = host.vystupy.BmpHstPuvodni;
    ASSERT_EQ(b.Sirka, 255);
    ASSERT_EQ(b.Vyska, VyskaHistogramu);
    const int sloupec = barevny ? 6 : 7;
    const uint32_t barva = 0xFFFFFFFFu;  // three channels overlap to white, as does the mono pen
    for (int y = 0; y < VyskaHistogramu; ++y)
      for (int x = 0; x < 255; ++x) {
        const uint32_t cekano = x == sloupec && y >= VyskaHistogramu - 92 ? barva : 0xFF000000u;
        ASSERT_EQ(b.Radek(y)[x], cekano) << x << "," << y;
      }
  }
  UvolniVlakna();
}

TEST(HistogramPass, SmallCountsGetNoBarAndChannelsMix) {
  THistogramyVystupu s{};
  s[0][10] = 1000;  // full height
  s[1][10] = 10;    // 10 x 100 / 1000 = 1: ln 1 = 0, no bar
  s[2][20] = 500;   // round(20 ln 50) = 78
  TBitmapa32 b;
  NakresliHistogram(b, s, 1000, true);
  EXPECT_EQ(b.Radek(VyskaHistogramu - 1)[9], 0xFFFF0000u);
  EXPECT_EQ(b.Radek(VyskaHistogramu - 92)[9], 0xFFFF0000u);
  EXPECT_EQ(b.Radek(VyskaHistogramu - 93)[9], 0xFF000000u);
  EXPECT_EQ(b.Radek(VyskaHistogramu - 78)[19], 0xFF0000FFu);
  EXPECT_EQ(b.Radek(VyskaHistogramu - 79)[19], 0xFF000000u);
  THistogramyVystupu prazdny{};
  NakresliHistogram(b, prazdny, 0, false);
  for (uint32_t p : b.Pixely) EXPECT_EQ(p, 0xFF000000u);
}

// ---- Bayer pattern of a turned and mirrored image -----------------------------------------

TEST(BayerPattern, TableOfTheRenderForEvenSizes) {
  // Codes after a rotation (0, 90, 180, 270) of an image with even sides.
  const uint32_t tabulka[5][4] = {{}, {1, 2, 4, 3}, {2, 4, 3, 1}, {3, 1, 2, 4}, {4, 3, 1, 2}};
  for (uint32_t k = 1; k <= 4; ++k)
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ(KodBayerPoTransformaci(k, 6, 4, 90 * q, false, false), tabulka[k][q]);
  // Mirrors: left-right swaps 1/2 and 3/4, top-bottom 1/3 and 2/4.
  const uint32_t vodorovne[5] = {0, 2, 1, 4, 3}, svisle[5] = {0, 3, 4, 1, 2};
  for (uint32_t k = 1; k <= 4; ++k) {
    EXPECT_EQ(KodBayerPoTransformaci(k, 6, 4, 0, true, false), vodorovne[k]);
    EXPECT_EQ(KodBayerPoTransformaci(k, 6, 4, 0, false, true), svisle[k]);
  }
  // RGGB mirrored left-right, then turned right: BGGR.
  EXPECT_EQ(KodBayerPoTransformaci(kbRGGB, 4, 6, 90, true, false), uint32_t(kbBGGR));
  EXPECT_EQ(KodBayerPoTransformaci(0, 4, 6, 90, true, false), 0u);
}

TEST(BayerPattern, OddSidesKeepTheirParity) {
  // An odd width mirrored left-right keeps the column parity: the pattern stays.
  EXPECT_EQ(KodBayerPoTransformaci(kbRGGB, 5, 4, 0, true, false), uint32_t(kbRGGB));
  EXPECT_EQ(KodBayerPoTransformaci(kbRGGB, 5, 3, 180, false, false), uint32_t(kbRGGB));
  EXPECT_EQ(KodBayerPoTransformaci(kbRGGB, 6, 3, 180, false, false), uint32_t(kbGRBG));
  // Turned right, the old bottom row becomes the first column: odd height keeps row parity.
  EXPECT_EQ(KodBayerPoTransformaci(kbRGGB, 3, 6, 90, false, false), uint32_t(kbRGGB));
  EXPECT_EQ(KodBayerPoTransformaci(kbRGGB, 4, 6, 90, false, false), uint32_t(kbGRBG));
}

namespace {
// An image whose pixels carry their own original coordinates, turned and mirrored by buffer
// operations, next to the orientation state kept as T = Rot(angle) o Mirror.
struct TObrazSeSouradnicemi {
  uint32_t w, h;
  std::vector<std::pair<uint32_t, uint32_t>> px;  // original (x, y) of each pixel
  int32_t uhel = 0;
  bool hor = false, ver = false;

  TObrazSeSouradnicemi(uint32_t w_, uint32_t h_) : w(w_), h(h_), px(size_t(w_) * h_) {
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) px[y * w + x] = {x, y};
  }
  void Doprava() {  // new (h - 1 - y, x) = old (x, y)
    std::vector<std::pair<uint32_t, uint32_t>> n(px.size());
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) n[size_t(x) * h + (h - 1 - y)] = px[y * w + x];
    px.swap(n);
    std::swap(w, h);
    uhel = (uhel + 90) % 360;
  }
  void Doleva() {  // new (y, w - 1 - x) = old (x, y)
    std::vector<std::pair<uint32_t, uint32_t>> n(px.size());
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) n[size_t(w - 1 - x) * h + y] = px[y * w + x];
    px.swap(n);
    std::swap(w, h);
    uhel = (uhel + 270) % 360;
  }
  void Zrcadlo(bool vodorovne) {
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        const uint32_t x2 = vodorovne ? w - 1 - x : x, y2 = vodorovne ? y : h - 1 - y;
        if (y2 * w + x2 > y * w + x) std::swap(px[y * w + x], px[y2 * w + x2]);
      }
    // A mirror negates the angle and combines with the flag already set.
    uhel = (360 - uhel) % 360;
    (vodorovne ? hor : ver) ^= true;
    if (hor && ver) hor = ver = false, uhel = (uhel + 180) % 360;
  }
  // The pattern seen at the buffer's top-left, read from the original colours.
  uint32_t Vzor(uint32_t puvodni) const {
    static const int barvy[5][2][2] = {
        {}, {{0, 1}, {1, 2}}, {{1, 0}, {2, 1}}, {{1, 2}, {0, 1}}, {{2, 1}, {1, 0}}};
    int b[4];
    for (int i = 0; i < 4; ++i) {
      auto [ox, oy] = px[size_t(i >> 1) * w + size_t(i & 1)];  // sides of at least 2
      b[i] = barvy[puvodni][oy & 1][ox & 1];
    }
    for (uint32_t k = 1; k <= 4; ++k)
      if (b[0] == barvy[k][0][0] && b[1] == barvy[k][0][1] && b[2] == barvy[k][1][0] &&
          b[3] == barvy[k][1][1])
        return k;
    return 0;
  }
};
}  // namespace

TEST(BayerPattern, FollowsRandomSequencesOfTurnsAndMirrors) {
  std::mt19937 g(5);
  const std::pair<uint32_t, uint32_t> rozmery[] = {{6, 4}, {5, 4}, {6, 3}, {5, 3}, {2, 7}, {3, 3}};
  for (auto [w, h] : rozmery)
    for (int beh = 0; beh < 40; ++beh) {
      TObrazSeSouradnicemi o(w, h);
      for (int krok = 0; krok < 6; ++krok) {
        switch (g() % 5) {
          case 0:
            o.Doprava();
            break;
          case 1:
            o.Doleva();
            break;
          case 2:
            o.Doprava(), o.Doprava();
            break;
          case 3:
            o.Zrcadlo(true);
            break;
          default:
            o.Zrcadlo(false);
            break;
        }
        for (uint32_t k = 1; k <= 4; ++k)
          ASSERT_EQ(KodBayerPoTransformaci(k, o.w, o.h, o.uhel, o.hor, o.ver), o.Vzor(k))
              << w << "x" << h << " run " << beh << " step " << krok << " angle " << o.uhel << " h" << o.hor
              << " v" << o.ver;
      }
    }
}

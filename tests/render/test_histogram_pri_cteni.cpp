// The data histogram a FITS load counts while converting stands for the histogram pass: the
// original histogram, the automatic limits, the display bitmap and its histogram are exactly
// those of the pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "formats/FitsReader.h"
#include "formats/nacti_fit.h"
#include "render/definice_vlaken.h"
#include "render/roztazeni_histogramu.h"
#include "render/vykresleni.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"
#include "testovaci_hostitel.h"

namespace {

// Samples of type T: most near a background level with a tail of bright ones, as a star
// field, plus every extreme value.
template <class T>
std::vector<T> Pole(size_t n, uint32_t semeno, double pozadi, double sum) {
  using L = std::numeric_limits<T>;
  const double nejmensi = std::is_integral_v<T> ? double(L::lowest()) : -1e6;
  const double nejvetsi = std::is_integral_v<T> ? double(L::max()) : 1e6;
  std::mt19937 g(semeno);
  std::normal_distribution<double> sumy(pozadi, sum);
  std::uniform_real_distribution<double> libovolny(nejmensi, nejvetsi);
  std::vector<T> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<T>(std::clamp(i % 97 == 0 ? libovolny(g) : sumy(g), nejmensi, nejvetsi));
  v[0] = static_cast<T>(nejmensi);
  v[n - 1] = static_cast<T>(nejvetsi);
  return v;
}

struct TZobrazeni {
  THistogramyDat histogramy;
  std::vector<uint32_t> puvodni, hst, bitmapa;
  TAutomatickeLimity limity;
};

// The load's steps on the host: the data histograms from the pass or, with `zLoadu`, from the
// load, then the automatic stretch and the render.
TZobrazeni Zobraz(const TNactenyObraz& o, bool zLoadu) {
  TTestovaciHostitel h;
  h.Ukaz(o);
  h.obraz.VerzeDat = 7;
  h.vystupy.VystupniBitmapa.Nastav(int32_t(o.Sirka), int32_t(o.Vyska));
  if (zLoadu) {
    std::vector<uint64_t> kopie = o.HistogramDat;
    EXPECT_TRUE(PrevezmiHistogramDat(h.vystupy, std::move(kopie), h.obraz.VerzeDat));
  } else {
    EXPECT_TRUE(ZjistiHistogram(h));
  }
  TZobrazeni z;
  const THistogramyDat& d = h.vystupy.HistogramyDat;
  z.limity = SpocitejAutomatickeLimity({d[0].data(), d[1].data(), d[2].data()}, o.BitovaHloubka(), 1, 99, 0, 0);
  h.ovladani.HorniHranice = z.limity.Horni;
  h.ovladani.SpodniHranice = z.limity.Spodni;
  z.histogramy = d;
  z.puvodni = h.vystupy.BmpHstPuvodni.Pixely;
  EXPECT_TRUE(VykresliDataDoBitmapy(h));
  z.hst = h.vystupy.BmpHst.Pixely;
  z.bitmapa = h.vystupy.VystupniBitmapa.Pixely;
  return z;
}

class THistogramPriCteni : public testing::Test {
 protected:
  static void SetUpTestSuite() { VytvorVlakna(4); }
  static void TearDownTestSuite() { UvolniVlakna(); }
  TDocasnaSlozka slozka_;
};

TEST_F(THistogramPriCteni, CountedKindsGiveWhatThePassGives) {
  struct TPripad {
    const char* popis;
    TFitsPisar pisar;
    TReprezentaceDat typ;
    bool pocita;  // the load counts the histogram
  };
  // Large enough for several runs of the conversion, odd sizes so no run ends on a block.
  const uint32_t w = 1031, h = 1029;
  const size_t n = size_t(w) * h;
  auto obraz = [&](int bitpix) { return TFitsPisar::Obraz(bitpix, w, h); };
  std::vector<TPripad> pripady;
  pripady.push_back({"8-bit", obraz(8).Data(Pole<uint8_t>(n, 1, 30, 6)), rdU8, true});
  pripady.push_back({"signed 8-bit", obraz(8).Karta("BZERO", "-128").Data(Pole<uint8_t>(n, 2, 200, 9)), rdS8, true});
  pripady.push_back(
      {"16-bit with BZERO 32768", obraz(16).Cislo("BZERO", 32768).Data(Pole<int16_t>(n, 3, -31000, 40)), rdU16, true});
  pripady.push_back({"16-bit without BZERO", obraz(16).Data(Pole<int16_t>(n, 4, 1200, 25)), rdS16, true});
  pripady.push_back({"32-bit with BZERO 2^31",
                     obraz(32).Karta("BZERO", "2147483648").Data(Pole<int32_t>(n, 5, -2.1e9, 3e6)), rdU32, true});
  pripady.push_back({"32-bit without BZERO", obraz(32).Data(Pole<int32_t>(n, 6, 5e5, 2e5)), rdS32, true});
  pripady.push_back({"small 16-bit", TFitsPisar::Obraz(16, 37, 5).Data(Pole<int16_t>(37 * 5, 7, 0, 900)), rdS16, true});
  // The float kinds are rescaled after the conversion, the colour kinds not counted: the pass.
  pripady.push_back({"float", obraz(-32).Data(Pole<float>(n, 8, 1e4, 300)), rdF32, false});
  pripady.push_back({"scaled 16-bit", obraz(16).Karta("BSCALE", "0.5").Data(Pole<int16_t>(n, 9, 0, 30)), rdF32, false});
  pripady.push_back({"16-bit colour", TFitsPisar::Obraz(16, 41, 13, 3).Data(Pole<int16_t>(41 * 13 * 3, 10, 0, 99)),
                     rdRGBS16, false});
  for (TPripad& c : pripady) {
    SCOPED_TRACE(c.popis);
    const std::string cesta = slozka_.Cesta("x.fits");
    ASSERT_TRUE(c.pisar.Zapis(cesta));
    TNactenyObraz bez;
    bez.HistogramDat.assign(3, 1);
    NactiFitSoubor(bez, cesta, nullptr, nullptr);  // not asked for
    ASSERT_TRUE(bez.Nacteno());
    EXPECT_TRUE(bez.HistogramDat.empty());
    // Twice: the count arrays kept between reads start from zero.
    for (int cteni = 0; cteni < 2; ++cteni) {
      TNactenyObraz o;
      NactiFitSoubor(o, cesta, nullptr, nullptr, true);
      ASSERT_TRUE(o.Nacteno());
      ASSERT_EQ(o.TypDat, c.typ);
      EXPECT_EQ(PocitaHistogramPriCteni(o.TypDat), c.pocita);
      if (!c.pocita) {
        EXPECT_TRUE(o.HistogramDat.empty());
        continue;
      }
      ASSERT_EQ(o.HistogramDat.size(), BinuHistogramuDat);
      const TZobrazeni pruchod = Zobraz(o, false), zLoadu = Zobraz(o, true);
      EXPECT_EQ(zLoadu.histogramy, pruchod.histogramy);
      EXPECT_EQ(zLoadu.puvodni, pruchod.puvodni);
      EXPECT_EQ(zLoadu.limity.Horni, pruchod.limity.Horni);
      EXPECT_EQ(zLoadu.limity.Spodni, pruchod.limity.Spodni);
      EXPECT_EQ(zLoadu.hst, pruchod.hst);
      EXPECT_EQ(zLoadu.bitmapa, pruchod.bitmapa);
      EXPECT_NE(pruchod.limity.Horni, pruchod.limity.Spodni);
    }
  }
}

TEST_F(THistogramPriCteni, NothingConvertedLeavesNoHistogram) {
  const std::string cesta = slozka_.Cesta("x.fits");
  ASSERT_TRUE(TFitsPisar::Obraz(16, 64, 8).Data(Pole<int16_t>(64 * 8, 11, 0, 50)).Zapis(cesta));
  std::vector<uint64_t> histogram(5, 1);
  std::vector<uint8_t> b(64 * 8 * 2);
  {
    TFitsReader r(cesta);
    ASSERT_TRUE(r.ReadHeader());
    EXPECT_EQ(r.ReadImage(b.data(), b.size() - 1, nullptr, 1, &histogram), 0u);  // too small a buffer
    EXPECT_TRUE(histogram.empty());
  }
  // A data unit shorter than the header says (past the padding of the samples written).
  ASSERT_TRUE(TFitsPisar::Obraz(16, 64, 30).Data(Pole<int16_t>(64 * 8, 11, 0, 50)).Zapis(cesta));
  TFitsReader r(cesta);
  ASSERT_TRUE(r.ReadHeader());
  histogram.assign(5, 1);
  b.resize(64 * 30 * 2);
  EXPECT_EQ(r.ReadImage(b.data(), b.size(), nullptr, 1, &histogram), 0u);
  EXPECT_TRUE(histogram.empty());
}

}  // namespace

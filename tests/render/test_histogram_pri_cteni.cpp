// The data histograms a FITS load counts while converting stand for the histogram pass: the
// original histogram, the automatic limits, the display bitmap and its histogram are exactly
// those of the pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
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
// field, plus every extreme value; floats also hold NaN, both infinities and values beyond
// every limit (`mimo`: the largest finite ones) at random places.
template <class T>
std::vector<T> Pole(size_t n, uint32_t semeno, double pozadi, double sum, double mimo = 1e6) {
  using L = std::numeric_limits<T>;
  // Within the range of every integer type (a double holds no 2^63 - 1).
  const double nejmensi = std::is_integral_v<T> ? std::max(double(L::lowest()), -0x1p62) : -mimo;
  const double nejvetsi = std::is_integral_v<T> ? std::min(double(L::max()), 0x1p62) : mimo;
  std::mt19937 g(semeno);
  std::normal_distribution<double> sumy(pozadi, sum);
  std::uniform_real_distribution<double> libovolny(nejmensi, nejvetsi);
  std::vector<T> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<T>(std::clamp(i % 97 == 0 ? libovolny(g) : sumy(g), nejmensi, nejvetsi));
  v[0] = std::is_integral_v<T> ? L::lowest() : static_cast<T>(nejmensi);
  v[n - 1] = std::is_integral_v<T> ? L::max() : static_cast<T>(nejvetsi);
  if constexpr (std::is_floating_point_v<T>) {
    const T zvlastni[] = {L::quiet_NaN(), L::infinity(), -L::infinity(), T(nejvetsi), T(nejmensi), T(0), -T(0)};
    std::uniform_int_distribution<size_t> kde(1, n - 2);
    for (size_t i = 0; i < n / 211; ++i) v[kde(g)] = zvlastni[i % std::size(zvlastni)];
  }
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
  TDocasnaSlozka slozka_;
};

// Every kind a FITS file gives, through the scalings that lead to it, on a pool of one worker
// and of eight: the histograms the load counts are the pass's, and so is all that follows.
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
  auto obraz = [&](int bitpix, uint64_t rovin = 0) { return TFitsPisar::Obraz(bitpix, w, h, rovin); };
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
  // Colour: the three planes' histograms.
  pripady.push_back({"8-bit colour", obraz(8, 3).Data(Pole<uint8_t>(3 * n, 21, 40, 7)), rdRGB8, true});
  pripady.push_back({"16-bit colour with BZERO 32768",
                     obraz(16, 3).Cislo("BZERO", 32768).Data(Pole<int16_t>(3 * n, 22, -30000, 50)), rdRGB16, true});
  pripady.push_back({"16-bit colour", obraz(16, 3).Data(Pole<int16_t>(3 * n, 10, 0, 99)), rdRGBS16, true});
  pripady.push_back({"32-bit colour with BZERO 2^31",
                     obraz(32, 3).Karta("BZERO", "2147483648").Data(Pole<int32_t>(3 * n, 23, -2e9, 4e6)), rdRGB32,
                     true});
  pripady.push_back({"small 16-bit colour", TFitsPisar::Obraz(16, 41, 13, 3).Data(Pole<int16_t>(41 * 13 * 3, 24, 0, 99)),
                     rdRGBS16, true});
  // The 32-bit floats are counted as they leave the normalisation: shifted (negative data),
  // scaled up, and as they are (a maximum above 2^31 leaves the factor 1).
  pripady.push_back({"float", obraz(-32).Data(Pole<float>(n, 8, 1e4, 300)), rdF32, true});
  pripady.push_back({"float beyond 2^31", obraz(-32).Data(Pole<float>(n, 25, 3e9, 2e8, 4e9)), rdF32, true});
  pripady.push_back({"float with the largest finite values", obraz(-32).Data(Pole<float>(n, 26, 10, 3, 3e38)),
                     rdF32, true});
  pripady.push_back({"float colour", obraz(-32, 3).Data(Pole<float>(3 * n, 27, 500, 20)), rdRGBF32, true});
  pripady.push_back({"scaled 16-bit", obraz(16).Karta("BSCALE", "0.5").Data(Pole<int16_t>(n, 9, 0, 30)), rdF32, true});
  pripady.push_back({"scaled 8-bit colour",
                     obraz(8, 3).Karta("BSCALE", "0.25").Karta("BZERO", "-3.5").Data(Pole<uint8_t>(3 * n, 28, 60, 9)),
                     rdRGBF32, true});
  // The 64- and 80-bit floats are counted as they are converted.
  pripady.push_back({"double", obraz(-64).Data(Pole<double>(n, 29, 3e17, 4e16, 1e20)), rdF64, true});
  pripady.push_back({"double with BSCALE and BZERO",
                     obraz(-64).Karta("BSCALE", "1e3").Karta("BZERO", "-2e15").Data(Pole<double>(n, 30, 4e14, 5e13)),
                     rdF64, true});
  pripady.push_back({"64-bit with a fractional BSCALE",
                     obraz(64).Karta("BSCALE", "1.5").Data(Pole<int64_t>(n, 31, 1e17, 1e16)), rdF64, true});
  pripady.push_back({"16-bit with a BZERO beyond 64-bit integers",
                     obraz(16).Karta("BSCALE", "2").Karta("BZERO", "1e19").Data(Pole<int16_t>(n, 32, 0, 3000)), rdF64, true});
  pripady.push_back({"extended", obraz(80).Data(Pole<long double>(n, 33, 2000, 300, 1e5)), rdF80, true});
  // Kept for the pass.
  pripady.push_back({"64-bit", obraz(64).Data(Pole<int64_t>(n, 34, 1e15, 1e14)), rdS64, false});
  for (const unsigned pracovniku : {1u, 8u}) {
    ASSERT_EQ(VytvorVlakna(pracovniku), "");
    for (TPripad& c : pripady) {
      SCOPED_TRACE(testing::Message() << c.popis << ", " << pracovniku << " workers");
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
        EXPECT_EQ(NacteniPocitaHistogram(o.TypDat), c.pocita);
        // The samples are those of a load that counts nothing.
        ASSERT_EQ(o.Data.Velikost(), bez.Data.Velikost());
        EXPECT_EQ(std::memcmp(o.Data.Data(), bez.Data.Data(), o.Data.Velikost()), 0);
        if (!c.pocita) {
          EXPECT_TRUE(o.HistogramDat.empty());
          continue;
        }
        ASSERT_EQ(o.HistogramDat.size(), BinuHistogramuDat * (o.Barevny() ? 3u : 1u));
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
    UvolniVlakna();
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

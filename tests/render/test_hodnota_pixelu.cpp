#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/FitsReader.h"
#include "formats/nacti_fit.h"
#include "render/hodnota_pixelu.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"

namespace {

// The readout of a loaded image: its buffer, kind, size, normalisation and values' mapping.
TVzorkyObrazu Vzorky(const TNactenyObraz& o) {
  return {o.Data.Data(), o.Data.Velikost(), o.TypDat, o.Sirka, o.Vyska, o.Normalizace, o.Prevod};
}

TEST(PixelReadout, EveryKindShowsTheFilesValue) {
  // FITS files of 2 x 1 pixels (three planes for colour) whose pixel `x` holds the values the
  // text must show.
  struct Pripad {
    TReprezentaceDat typ;
    TFitsPisar pisar;
    int x;
    const char* text;
  };
  auto fits = [](int bitpix, bool barevny = false) { return TFitsPisar::Obraz(bitpix, 2, 1, barevny ? 3 : 0); };
  const long double tretina = 1.0L / 3;
  std::vector<Pripad> pripady = {
      {rdU8, fits(8).Data<uint8_t>({7, 200}), 1, "200"},
      {rdRGB8, fits(8, true).Data<uint8_t>({1, 10, 2, 20, 3, 30}), 1, "R = 10\n G = 20\n B = 30"},
      {rdS8, fits(8).Karta("BZERO", "-128").Data<uint8_t>({0, 200}), 0, "-128"},
      {rdS8, fits(8).Karta("BZERO", "-128").Data<uint8_t>({0, 200}), 1, "72"},
      {rdU16, fits(16).Karta("BZERO", "32768").Data<int16_t>({-32768, 32767}), 1, "65535"},
      {rdU16, fits(16).Karta("BZERO", "-20000").Data<int16_t>({-32768, 100}), 0, "-52768"},
      {rdU16, fits(16).Karta("BZERO", "0.5").Data<int16_t>({-32768, 3}), 1, "3.5000000000"},
      {rdRGB16, fits(16, true).Karta("BZERO", "1000").Data<int16_t>({0, -1, 0, 0, 0, 7}), 1,
       "R = 999\n G = 1000\n B = 1007"},
      {rdRGB16, fits(16, true).Karta("BZERO", "32768").Data<int16_t>({0, -32767, 0, 32767, 0, -32468}), 1,
       "R = 1\n G = 65535\n B = 300"},
      {rdS16, fits(16).Data<int16_t>({-2, 300}), 0, "-2"},
      {rdS16, fits(16).Data<int16_t>({-2, 300}), 1, "300"},
      {rdRGBS16, fits(16, true).Data<int16_t>({0, -32768, 0, 0, 0, 32767}), 1, "R = -32768\n G = 0\n B = 32767"},
      {rdU32, fits(32).Karta("BZERO", "2147483648").Data<int32_t>({0, 2147483647}), 1, "4294967295"},
      {rdS32, fits(32).Data<int32_t>({-100000, 5}), 0, "-100000"},
      {rdRGB32, fits(32, true).Karta("BZERO", "2147483648").Data<int32_t>({0, INT32_MIN, 0, 0, 0, INT32_MAX}), 1,
       "R = 0\n G = 2147483648\n B = 4294967295"},
      // Without normalisation (the range reaches 2^31), and scaled by 2^31 at load.
      {rdF32, fits(-32).Data<float>({0.5f, 3e9f}), 0, "0.5000000000"},
      {rdRGBF32, fits(-32, true).Data<float>({0.25f, 2.0f, 0.5f, 0.0f, 1.0f, 0.0f}), 0,
       "R = 0.250000\n G = 0.500000\n B = 1.000000"},
      {rdS64, fits(32).Karta("BSCALE", "3").Karta("BZERO", "2").Data<int32_t>({5, 0}), 0, "17"},
      {rdS64, fits(64).Data<int64_t>({-9000000000000000000LL, 0}), 0, "-9000000000000000000"},
      {rdU64, fits(64).Karta("BZERO", "9223372036854775808").Data<int64_t>({-1, 0}), 0, "9223372036854775807"},
      {rdF64, fits(-64).Data<double>({0, -1.25}), 1, "-1.2500000000"},
      {rdF80, fits(80).Data<long double>({tretina, 0}), 0, "0.3333333333"},
  };
  TDocasnaSlozka slozka;
  for (size_t i = 0; i < pripady.size(); ++i) {
    const Pripad& p = pripady[i];
    const std::string cesta = slozka / (std::to_string(i) + ".fits");
    ASSERT_TRUE(p.pisar.Zapis(cesta));
    TNactenyObraz o;
    NactiFitSoubor(o, cesta, nullptr, nullptr);
    ASSERT_TRUE(o.Nacteno()) << i;
    ASSERT_EQ(o.TypDat, p.typ) << i;
    EXPECT_EQ(HodnotaPixelu(Vzorky(o), p.x, 0), p.text) << "row " << i << ", kind " << p.typ;
  }
  // A float image with negative values is held shifted by 1 and scaled by 2^31.
  {
    TNactenyObraz o;
    ASSERT_TRUE(TFitsPisar::Obraz(-32, 3, 1).Data<float>({-1.0f, 0.5f, 1.0f}).Zapis(slozka / "n.fits"));
    NactiFitSoubor(o, slozka / "n.fits", nullptr, nullptr);
    ASSERT_TRUE(o.Normalizace.Pouzit);
    EXPECT_EQ(HodnotaPixelu(Vzorky(o), 0, 0), "-1.0000000000");
    EXPECT_EQ(HodnotaPixelu(Vzorky(o), 1, 0), "0.5000000000");
  }

  // The camera kinds and the kind with nothing to show, as the buffers hold them.
  const uint16_t raw16[] = {0, 0, 0, 4095, 0, 12};
  const uint8_t raw8[] = {0, 0, 0, 255, 128, 0};
  EXPECT_EQ(HodnotaPixelu({reinterpret_cast<const uint8_t*>(raw16), sizeof raw16, rdRawRGB16, 2, 1, {}}, 1, 0),
            "R = 4095\n G = 0\n B = 12");
  EXPECT_EQ(HodnotaPixelu({raw8, sizeof raw8, rdRawRGB8, 2, 1, {}}, 1, 0), "R = 255\n G = 128\n B = 0");
  EXPECT_EQ(HodnotaPixelu({raw8, sizeof raw8, TypBezHodnoty, 2, 1, {}}, 1, 0), "???");
}

// The normalised floats show the file's value, read from the file at the pixel's place in it
// under every turn and mirror of the buffer: a sentinel far below the rest, and the rest,
// which the normalisation's huge shift (one pixel in six is no isolated extreme) left no
// exact value. A file changed since the load is not read: the values then come from the
// samples.
TEST(PixelReadout, FloatsShowTheFilesValueUnderEveryTurnAndMirror) {
  const uint32_t w = 3, h = 2;
  // Value of file sample i (plane c of colour files: i + 10 c).
  const auto text = [](uint64_t i, bool barevny) {
    if (i == 4) return std::string(barevny ? "-1000000015047466219876688855040.000000"
                                           : "-1000000015047466219876688855040.0000000000");
    const std::string cela = std::to_string(983 + i);
    return cela + (barevny ? ".250000" : ".2500000000");
  };
  TDocasnaSlozka slozka;
  for (const bool barevny : {false, true}) {
    SCOPED_TRACE(barevny ? "colour" : "mono");
    std::vector<float> hodnoty;
    for (uint64_t i = 0; i < w * h * (barevny ? 3 : 1); ++i) hodnoty.push_back(i == 4 ? -1e30f : 983.25f + i);
    const std::string cesta = slozka / (barevny ? "b.fits" : "m.fits");
    ASSERT_TRUE(TFitsPisar::Obraz(-32, w, h, barevny ? 3 : 0).Data(hodnoty).Zapis(cesta));
    TNactenyObraz o;
    NactiFitSoubor(o, cesta, nullptr, nullptr);
    ASSERT_TRUE(o.Nacteno());
    ASSERT_TRUE(o.Normalizace.Pouzit);
    const TStavRotace stavy[] = {{0, false, false},  {90, false, false},  {180, false, false},
                                 {270, false, false}, {0, true, false},   {90, true, false},
                                 {270, false, true},  {180, false, true}};
    for (const TStavRotace& stav : stavy) {
      SCOPED_TRACE(testing::Message() << stav.UhelRotace << " degrees, mirrors " << stav.PrevracenoHorizontalne
                                      << stav.PrevracenoVertikalne);
      TDataBlok data = TDataBlok::Alokuj(o.Data.Velikost());
      std::memcpy(data.Data(), o.Data.Data(), o.Data.Velikost());
      uint32_t sirka = w, vyska = h;
      ASSERT_TRUE(AplikujStavRotace(data, sirka, vyska, barevny ? 12 : 4, stav));
      THodnotySouboru soubor;
      soubor.Nastav(cesta, o.Otisk);
      const TVzorkyObrazu v{data.Data(), data.Velikost(), o.TypDat, sirka, vyska, o.Normalizace, o.Prevod,
                            stav, &soubor};
      for (uint32_t y = 0; y < vyska; ++y)
        for (uint32_t x = 0; x < sirka; ++x) {
          int64_t x0 = x, y0 = y;
          PolohaPredTransformaci(x0, y0, sirka, vyska, stav.UhelRotace, stav.PrevracenoHorizontalne,
                                 stav.PrevracenoVertikalne);
          const uint64_t i = uint64_t(y0) * w + uint64_t(x0);
          const std::string cekano = barevny ? "R = " + text(i, true) + "\n G = " + text(i + 6, true) +
                                                   "\n B = " + text(i + 12, true)
                                             : text(i, false);
          EXPECT_EQ(HodnotaPixelu(v, x, y), cekano) << x << "," << y;
        }
    }
    // Written over since the load: the values come from the samples, not the file.
    ASSERT_TRUE(TFitsPisar::Obraz(-32, w, h, barevny ? 3 : 0).Data(std::vector<float>(hodnoty.size(), 7)).Zapis(cesta));
    TOtiskSouboru ted;
    {
      TFitsReader r(cesta);
      ASSERT_TRUE(OtiskFd(r.Fd(), ted));
    }
    ASSERT_NE(ted, o.Otisk);
    THodnotySouboru soubor;
    soubor.Nastav(cesta, o.Otisk);
    const TVzorkyObrazu v{o.Data.Data(), o.Data.Velikost(), o.TypDat, w, h, o.Normalizace, o.Prevod, {}, &soubor};
    EXPECT_NE(HodnotaPixelu(v, 0, 0), barevny ? "R = 7.000000\n G = 7.000000\n B = 7.000000" : "7.0000000000");
  }
}

TEST(PixelReadout, NothingIsReadOutsideTheImageOrTheBuffer) {
  // Exactly as large as the buffer: any read past it fails under AddressSanitizer.
  std::vector<uint8_t> data(2 * 3 * 2);
  const TVzorkyObrazu o{data.data(), data.size(), rdU16, 3, 2, {}};
  struct Bod {
    int64_t x, y;
    const char* text;
  };
  const Bod body[] = {{2, 1, "0"}, {3, 0, ""}, {0, 2, ""}, {-1, 0, ""}, {0, -1, ""}, {INT64_MAX, 0, ""}};
  for (const Bod& b : body) EXPECT_EQ(HodnotaPixelu(o, b.x, b.y), b.text) << b.x << "," << b.y;
  // A buffer shorter than the image says (a kind that loads without samples, a short frame).
  EXPECT_EQ(HodnotaPixelu({data.data(), 11, rdU16, 3, 2, {}}, 2, 1), "???");
  EXPECT_EQ(HodnotaPixelu({nullptr, 0, rdU64, 3, 2, {}}, 0, 0), "???");
  EXPECT_EQ(HodnotaPixelu({data.data(), data.size(), rdRGB16, 2, 1, {}}, 1, 0), "R = 0\n G = 0\n B = 0");
  EXPECT_EQ(HodnotaPixelu({data.data(), data.size() - 1, rdRGB16, 2, 1, {}}, 1, 0), "???");
}

}  // namespace

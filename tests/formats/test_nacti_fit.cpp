/*
 * Tests NactiFitSoubor, which reads a FITS file into a TNactenyObraz and can also fill a header
 * table and drive a progress bar. The tests check the data kind chosen from BITPIX, BZERO and a
 * third axis, the BZERO/BSCALE scaling, and the normalisation of float data by UrciNormalizaci (a
 * shift, then a factor, so values fall below 2^32). They also check that one outlier leaves the
 * range unchanged, that malformed input leaves the caller's record untouched, and that oversized
 * images are refused before any allocation. Test files are built with TFitsPisar and written to
 * disk by ZapisFits.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "common/pamet.h"
#include "fits_pomocne.h"
#include "formats/nacti_fit.h"
#include "support/tabulka.h"

namespace {

// Records every position reported and the visibility flag, so a test can tell whether the bar
// moved and where it ended.
struct TZaznamPrubehu : IProgress {
  std::vector<int32_t> pozice;
  bool viditelny = false;
  void FAktualizujPozici(int32_t p) override { pozice.push_back(p); }
  void NastavViditelny(bool v) override { viditelny = v; }
};

TEST(NactiFit, RecordForEachKind) {
  struct Pripad {
    const char* popis;
    TFitsPisar pisar;
    TReprezentaceDat typ;
    TBitovaHloubka hloubka;
    bool barevny;
    // Bytes per sample times planes times 12 pixels: 1 for 8-bit, 2 × 3 = 6 for 16-bit colour, 8
    // for 64-bit, 10 for 80-bit, 4 × 3 = 12 for float colour.
    size_t bajtu;  // of the buffer, for 4 x 3 pixels
  };
  const uint64_t w = 4, h = 3;
  std::vector<Pripad> pripady;
  pripady.push_back({"8-bit", TFitsPisar::Obraz(8, w, h).Nuly(w * h), rdU8, bh8, false, w * h});
  pripady.push_back(
      {"signed 8-bit", TFitsPisar::Obraz(8, w, h).Karta("BZERO", "-128").Nuly(w * h), rdS8, bh8, false, w * h});
  pripady.push_back({"16-bit colour", TFitsPisar::Obraz(16, w, h, 3).Karta("BZERO", "32768").Nuly(6 * w * h), rdRGB16,
                     bh16, true, 6 * w * h});
  pripady.push_back({"unsigned 64-bit", TFitsPisar::Obraz(64, w, h).Karta("BZERO", "9223372036854775808").Nuly(8 * w * h),
                     rdU64, bh32, false, 8 * w * h});
  pripady.push_back({"80-bit", TFitsPisar::Obraz(80, w, h).Nuly(10 * w * h), rdF80, bh32, false, 10 * w * h});
  pripady.push_back(
      {"float colour", TFitsPisar::Obraz(-32, w, h, 3).Nuly(12 * w * h), rdRGBF32, bh32, true, 12 * w * h});
  for (Pripad& c : pripady) {
    TNactenyObraz o;
    NactiFitSoubor(o, ZapisFits(c.pisar), nullptr, nullptr);
    ASSERT_EQ(o.Stav, TStavNacteni::Nacteno) << c.popis;
    EXPECT_EQ(o.TypDat, c.typ) << c.popis;
    EXPECT_EQ(o.BitovaHloubka(), c.hloubka) << c.popis;
    EXPECT_EQ(o.Barevny(), c.barevny) << c.popis;
    EXPECT_EQ(o.Data.Velikost(), c.bajtu) << c.popis;
    // PocetPrvku counts pixels (w × h = 12) even for the colour cases, not samples.
    EXPECT_EQ(o.PocetPrvku, w * h) << c.popis;
    EXPECT_EQ(o.Sirka, w) << c.popis;
    EXPECT_EQ(o.Vyska, h) << c.popis;
  }
}

TEST(NactiFit, SamplesScaleAndTable) {
  TFitsPisar p = TFitsPisar::Obraz(16, 2, 1);
  // The OBJECT value is kept as written, with its quotes, inner spaces and trailing comment, as
  // the check on table row 7 shows.
  p.Karta("BZERO", "32768").Karta("BSCALE", "1").Karta("OBJECT", "'M 42'  / nebula");
  // Filler cards pad the header to exactly 40 cards. The last table row reads COMMENT, so the
  // filler cards are listed too, while END is not.
  p.Vypln(40 - p.PocetKaret()).Data<int16_t>({-32768, 1000});
  TTestovaTabulka t;
  t.PridejRadek("old", "row");
  TNactenyObraz o;
  // The table's old row is replaced, not appended to: 40 rows afterwards, not 41.
  NactiFitSoubor(o, ZapisFits(p), nullptr, &t);
  ASSERT_EQ(o.Stav, TStavNacteni::Nacteno);
  EXPECT_EQ(o.BZero, 32768.0);
  EXPECT_EQ(o.BScale, 1.0);
  // The values stored with BZERO 32768 come back unsigned: -32768 + 32768 = 0 and 1000 + 32768 =
  // 33768. BZero itself is still recorded.
  EXPECT_EQ(o.Data.Jako<uint16_t>()[0], 0);
  EXPECT_EQ(o.Data.Jako<uint16_t>()[1], 33768);
  ASSERT_EQ(t.PocetRadku(), 40);  // exactly the cards, END not among them
  EXPECT_EQ(t.Klic(0), "SIMPLE");
  EXPECT_EQ(t.Hodnota(0), "T");
  EXPECT_EQ(t.Klic(7), "OBJECT");
  EXPECT_EQ(t.Hodnota(7), "'M 42'  / nebula");
  EXPECT_EQ(t.Klic(39), "COMMENT");
}

// Float data of one row of samples, loaded.
std::vector<float> NactiFloat(const std::vector<float>& vzorky, TZaznamPrubehu* prubeh = nullptr) {
  // Builds a one-row float image of the given samples, loads it and returns the stored floats. A
  // failed load is recorded as a test failure and gives an empty vector.
  TFitsPisar p = TFitsPisar::Obraz(-32, vzorky.size(), 1);
  p.Data(vzorky);
  TNactenyObraz o;
  NactiFitSoubor(o, ZapisFits(p), prubeh, nullptr);
  EXPECT_EQ(o.Stav, TStavNacteni::Nacteno);
  if (!o.Nacteno()) return {};
  return std::vector<float>(o.Data.Jako<float>(), o.Data.Jako<float>() + vzorky.size());
}

TEST(NactiFit, FloatNormalisationFactor) {
  struct Pripad {
    double mn, mx;
    bool pouzit;
    float posun, k;
  };
  // Worked cases: for 0..1000, 2^32 / 1000 = 4294967.296 is kept as the whole 4294967. For
  // -100..100, the shift is 100 and 2^32 / 200 gives 21474836. For 0..3e9, the quotient floors to
  // 1, so the data keep their values. A zero range or a quotient above 2^63 gives 2^63. A range
  // wider than 2^32 gives the fraction itself.
  const Pripad pripady[] = {
      {0, 1000, true, 0, 4294967},
      {-100, 100, true, 100, 21474836},
      {0, 3e9, false, 0, 1},  // k would be 1: data keep their values
      {0, 0, true, 0, 9223372036854775808.0f},
      {-5, -5, true, 5, 9223372036854775808.0f},
      {0, 1e-30, true, 0, 9223372036854775808.0f},  // quotient beyond 2^63
      {-1e10, 1e10, true, 1e10, 4294967296.0f / 2e10f},  // below 1: the fraction itself
      {0, 1e10, false, 0, 4294967296.0f / 1e10f},
  };
  for (const Pripad& c : pripady) {
    const TNormalizace n = UrciNormalizaci(c.mn, c.mx);
    EXPECT_EQ(n.Pouzit, c.pouzit) << c.mn << " " << c.mx;
    EXPECT_EQ(n.Posun, c.posun) << c.mn << " " << c.mx;
    EXPECT_EQ(n.K, c.k) << c.mn << " " << c.mx;
    // The factor stays positive in every case, even for a range of zero.
    EXPECT_GT(n.K, 0) << c.mn << " " << c.mx;
  }
}

TEST(NactiFit, TheLoadedImageKeepsItsNormalisation) {
  // The stored samples map back to the file's values through the kept shift and factor.
  const std::vector<float> hodnoty{-100, 0, 37.5f, 90};
  TFitsPisar p = TFitsPisar::Obraz(-32, hodnoty.size(), 1);
  p.Data(hodnoty);
  TNactenyObraz o;
  NactiFitSoubor(o, ZapisFits(p), nullptr, nullptr);
  ASSERT_EQ(o.Stav, TStavNacteni::Nacteno);
  ASSERT_TRUE(o.Normalizace.Pouzit);
  for (size_t i = 0; i < hodnoty.size(); ++i) {
    // Inverse mapping: stored / K − Posun. For example, -100 shifted by 100 becomes 0, which maps
    // back to -100.
    const double fyzikalni = o.Data.Jako<float>()[i] / double(o.Normalizace.K) - o.Normalizace.Posun;
    EXPECT_NEAR(fyzikalni, hodnoty[i], 1e-4) << i;
  }
  TFitsPisar c = TFitsPisar::Obraz(16, 2, 1);
  c.Data(std::vector<int16_t>{1, 2});
  TNactenyObraz ci;
  NactiFitSoubor(ci, ZapisFits(c), nullptr, nullptr);
  ASSERT_EQ(ci.Stav, TStavNacteni::Nacteno);
  // Integer files are never normalised.
  EXPECT_FALSE(ci.Normalizace.Pouzit);
}

TEST(NactiFit, FloatNormalisationOfSamples) {
  // Floats near 2^32 are spaced 256 apart, so 2^32 − 256 is the largest float that stays below it.
  constexpr float HorniMez = 4294967040.0f;  // the largest float below 2^32
  {
    const std::vector<float> v = NactiFloat({0, 500, 1000});
    EXPECT_EQ(v[0], 0);
    // With no shift, each value is multiplied by the whole factor 4294967.
    EXPECT_EQ(v[1], 500.0f * 4294967);
    EXPECT_EQ(v[2], 1000.0f * 4294967);
  }
  {
    // -100 .. 100: 100 would round to 2^32 and is held just below it.
    const std::vector<float> v = NactiFloat({-100, 0, 100});
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 100.0f * 21474836);
    // 200 × 21474836 = 4294967200, which rounds in float to 2^32 and is clamped to the bound.
    EXPECT_EQ(v[2], HorniMez);
  }
  {
    // The factor would be 1, so normalisation is skipped and the values come back unchanged.
    const std::vector<float> v = NactiFloat({0, 1.5e9f, 3e9f});
    EXPECT_EQ(v, (std::vector<float>{0, 1.5e9f, 3e9f}));
  }
  {
    // A shifted maximum beyond 2^32 is scaled down instead of becoming 0.
    const std::vector<float> v = NactiFloat({-1e10f, 0, 1e10f, NAN});
    // The shift is 1e10 and the factor 2^32 / 2e10, so 0 maps to about 2^31. The NaN stays NaN and
    // does not become the maximum, as the middle value shows.
    EXPECT_EQ(v[0], 0);
    EXPECT_NEAR(v[1], 2147483648.0, 1e3);
    EXPECT_LE(v[2], HorniMez);
    EXPECT_GT(v[2], 4.29e9f);
    EXPECT_TRUE(std::isnan(v[3]));
  }
  {
    // A constant negative picture becomes 0.
    const std::vector<float> v = NactiFloat({-7, -7});
    // Shift 7 and factor 2^63: (-7 + 7) × K = 0.
    EXPECT_EQ(v, (std::vector<float>{0, 0}));
  }
}

TEST(NactiFit, NormalisationMovesTheBar) {
  TZaznamPrubehu prubeh;
  // -1..1 is normalised, so the bar is shown and ends at 90. 0..3e9 is not normalised, so no
  // position is reported at all.
  NactiFloat({-1, 1}, &prubeh);
  EXPECT_TRUE(prubeh.viditelny);
  ASSERT_FALSE(prubeh.pozice.empty());
  EXPECT_EQ(prubeh.pozice.back(), 90);
  TZaznamPrubehu bez;
  NactiFloat({0, 3e9f}, &bez);
  EXPECT_TRUE(bez.pozice.empty());
}

TEST(NactiFit, SameRecordWithoutBarAndTable) {
  TFitsPisar p = TFitsPisar::Obraz(-32, 3, 1);
  p.Data<float>({-2, 0, 2});
  const std::string cesta = ZapisFits(p);
  TNactenyObraz a, b;
  TZaznamPrubehu prubeh;
  TTestovaTabulka t;
  NactiFitSoubor(a, cesta, &prubeh, &t);
  NactiFitSoubor(b, cesta, nullptr, nullptr);
  ASSERT_EQ(a.Stav, TStavNacteni::Nacteno);
  ASSERT_EQ(b.Stav, TStavNacteni::Nacteno);
  EXPECT_EQ(a.TypDat, b.TypDat);
  EXPECT_EQ(a.Sirka, b.Sirka);
  ASSERT_EQ(a.Data.Velikost(), b.Data.Velikost());
  // Passing a bar and a table must not change a single byte of the loaded data.
  EXPECT_EQ(std::memcmp(a.Data.Data(), b.Data.Data(), a.Data.Velikost()), 0);
}

// A star field with one extreme value loads as it does without it: floats keep the same
// normalisation, the wider kinds get the same display range, and every other sample is the
// same; the extreme sample lies beyond the scale's end (floats) or is kept as read.
TEST(NactiFit, AnIsolatedExtremeValueLeavesTheRangeAsItWas) {
  // Each case loads the same 64 × 40 star field twice, once with sample 777 replaced by an extreme
  // value, and compares the two loads.
  struct TPripad {
    const char* popis;
    int bitpix;
    const char* bzero;  // or none
    uint64_t rovin;
    double extremni;
    TReprezentaceDat typ;
  };
  const TPripad pripady[] = {
      {"float with -1e30", -32, nullptr, 0, -1e30, rdF32},
      {"float with 3e38", -32, nullptr, 0, 3e38, rdF32},
      {"float colour with -3.4e38", -32, nullptr, 3, -3.4e38, rdRGBF32},
      {"32-bit with the blank -2^31", 32, nullptr, 0, -2147483648.0, rdS32},
      {"unsigned 32-bit with 2^32 - 1", 32, "2147483648", 0, 4294967295.0, rdU32},
      {"unsigned 32-bit colour with 2^32 - 1", 32, "2147483648", 3, 4294967295.0, rdRGB32},
      {"64-bit with -2^63", 64, nullptr, 0, -9223372036854775808.0, rdS64},
      {"double with 3e38", -64, nullptr, 0, 3e38, rdF64},
      {"extended with -1e300", 80, nullptr, 0, -1e300, rdF80},
  };
  const uint64_t w = 64, h = 40;
  for (const TPripad& c : pripady) {
    SCOPED_TRACE(c.popis);
    // 64 × 40 = 2560 samples, or 7680 for three planes. 777 is not a multiple of 113, so the
    // replaced sample is an ordinary one.
    const uint64_t vzorku = w * h * (c.rovin ? c.rovin : 1), kde = 777;
    const auto nacti = [&](bool sExtremem, const char* jmeno) {
      TFitsPisar p = TFitsPisar::Obraz(c.bitpix, w, h, c.rovin);
      if (c.bzero) p.Karta("BZERO", c.bzero);
      const double posun = c.bzero ? 2147483648.0 : 0;
      for (uint64_t i = 0; i < vzorku; ++i) {
        // Ordinary samples run from 1000 to 1060, with 4000 added on every 113th sample, which
        // gives isolated bright stars.
        const double v = sExtremem && i == kde ? c.extremni : 1000 + double(i * 7919 % 61) + (i % 113 == 0 ? 4000 : 0);
        switch (c.bitpix) {
          case -32: p.Vzorek(float(v)); break;
          case -64: p.Vzorek(v); break;
          case 80: p.Vzorek(static_cast<long double>(v)); break;
          // With BZERO 2^31, the stored int32 is value − 2^31; 4294967295 − 2147483648 =
          // 2147483647 still fits.
          case 32: p.Vzorek(int32_t(int64_t(v - posun))); break;
          default: p.Vzorek(int64_t(v)); break;
        }
      }
      TNactenyObraz o;
      NactiFitSoubor(o, ZapisFits(p, jmeno), nullptr, nullptr);
      EXPECT_EQ(o.Stav, TStavNacteni::Nacteno);
      EXPECT_EQ(o.TypDat, c.typ);
      return o;
    };
    const TNactenyObraz bez = nacti(false, "bez.fits"), s = nacti(true, "s.fits");
    ASSERT_TRUE(bez.Nacteno() && s.Nacteno());
    EXPECT_EQ(s.Normalizace.Pouzit, bez.Normalizace.Pouzit);
    EXPECT_EQ(s.Normalizace.Posun, bez.Normalizace.Posun);
    EXPECT_EQ(s.Normalizace.K, bez.Normalizace.K);
    // Only the kinds MaRozsahZobrazeni names get a display range, and the extreme value must not
    // shift it.
    EXPECT_EQ(s.Rozsah.Plati, MaRozsahZobrazeni(c.typ));
    EXPECT_EQ(s.Rozsah.Plati, bez.Rozsah.Plati);
    EXPECT_EQ(s.Rozsah.Posun, bez.Rozsah.Posun);
    EXPECT_EQ(s.Rozsah.K, bez.Rozsah.K);
    // The file's sample kde, in the first plane of colour files, is the buffer's sample i.
    const size_t b = InfoTypu(c.typ).BajtuNaVzorek, i = c.rovin ? 3 * kde : kde;
    ASSERT_EQ(s.Data.Velikost(), bez.Data.Velikost());
    EXPECT_EQ(std::memcmp(s.Data.Data(), bez.Data.Data(), i * b), 0);
    // Every byte before and after the replaced sample is identical in both loads.
    EXPECT_EQ(std::memcmp(s.Data.Data() + (i + 1) * b, bez.Data.Data() + (i + 1) * b, (vzorku - i - 1) * b), 0);
    if (c.typ == rdF32 || c.typ == rdRGBF32) {
      const float x = s.Data.Jako<float>()[i];
      // A negative extreme ends up below 0, beyond the scale's start. A positive one is clamped to
      // the largest float below 2^32.
      EXPECT_TRUE(c.extremni < 0 ? x < 0 : x == 4294967040.0f) << x;
    }
  }
}

// Hostile and broken files: each gives its status, allocates nothing beyond the file's size and
// leaves the caller's record and table as they were.
TEST(NactiFit, BadInput) {
  struct Pripad {
    const char* popis;
    TFitsPisar pisar;
    TStavNacteni stav;
  };
  // A valid 16-bit 4 × 3 header, to which each case adds its one defect.
  auto obraz16 = [] { return TFitsPisar::Obraz(16, 4, 3); };
  auto karty = [](std::initializer_list<std::pair<const char*, const char*>> k) {
    TFitsPisar p;
    p.Karta("SIMPLE", "T");
    for (const auto& [a, b] : k) p.Karta(a, b);
    return p;
  };
  std::vector<Pripad> pripady;
  pripady.push_back({"truncated header", obraz16().Nuly(24).OrizniNa(2000), TStavNacteni::NelzePouzit});
  pripady.push_back({"no END", obraz16().Vypln(200).BezEnd(), TStavNacteni::NelzePouzit});
  pripady.push_back({"BITPIX missing", karty({{"NAXIS", "2"}, {"NAXIS1", "4"}, {"NAXIS2", "3"}}).Nuly(12), TStavNacteni::NelzePouzit});
  pripady.push_back({"BITPIX 12", karty({{"BITPIX", "12"}, {"NAXIS", "2"}, {"NAXIS1", "4"}, {"NAXIS2", "3"}}).Nuly(24), TStavNacteni::NelzePouzit});
  // NAXIS 0 alone is unusable. With EXTEND T, it reports RozsirenaData instead.
  pripady.push_back({"NAXIS 0", karty({{"BITPIX", "16"}, {"NAXIS", "0"}}), TStavNacteni::NelzePouzit});
  pripady.push_back({"NAXIS 0 with EXTEND", karty({{"BITPIX", "16"}, {"NAXIS", "0"}, {"EXTEND", "T"}}), TStavNacteni::RozsirenaData});
  pripady.push_back({"NAXIS 1", karty({{"BITPIX", "16"}, {"NAXIS", "1"}, {"NAXIS1", "4"}}).Nuly(8), TStavNacteni::NelzePouzit});
  pripady.push_back(
      {"NAXIS 4", karty({{"BITPIX", "8"}, {"NAXIS", "4"}, {"NAXIS1", "4"}, {"NAXIS2", "3"}, {"NAXIS3", "1"}, {"NAXIS4", "1"}})
                      .Nuly(12),
       TStavNacteni::NelzePouzit});
  pripady.push_back({"NAXIS1 0", karty({{"BITPIX", "16"}, {"NAXIS", "2"}, {"NAXIS1", "0"}, {"NAXIS2", "3"}}), TStavNacteni::NelzePouzit});
  pripady.push_back({"BSCALE 0", obraz16().Karta("BSCALE", "0").Nuly(24), TStavNacteni::NelzePouzit});
  pripady.push_back({"data one byte short", obraz16().Nuly(23).BezVyplneDat(), TStavNacteni::NelzePouzit});
  pripady.push_back({"no data unit", obraz16(), TStavNacteni::NelzePouzit});
  pripady.push_back({"three planes, one present", TFitsPisar::Obraz(16, 4, 3, 3).Nuly(24).BezVyplneDat(), TStavNacteni::NelzePouzit});
  // About 10^12 pixels are declared in a file of a few kilobytes. The check on allocation size
  // proves the loader does not trust the header.
  pripady.push_back({"10^6 x 10^6 in 3 KB", TFitsPisar::Obraz(16, 1000000, 1000000).Nuly(100), TStavNacteni::NelzePouzit});
  pripady.push_back({"10^6 x 10^6 with EXTEND", TFitsPisar::Obraz(16, 1000000, 1000000).Karta("EXTEND", "T").Nuly(100), TStavNacteni::NelzePouzit});
  // 2^40 × 2^40 × 8 bytes does not fit in 64 bits.
  pripady.push_back({"product overflows", TFitsPisar::Obraz(64, 1ull << 40, 1ull << 40).Nuly(100), TStavNacteni::NelzePouzit});

  // Fills the record, table and bar with known values, then checks that a failed load keeps every
  // one of them, including the very same data block, and sets a reason.
  auto zkontroluj = [](const char* popis, const std::string& cesta, TStavNacteni stav, uint64_t velikost) {
    TNactenyObraz o;
    o.Data = TDataBlok::Alokuj(5);
    const uint8_t* puvodni = o.Data.Data();
    o.Sirka = 11;
    o.Vyska = 12;
    o.TypDat = rdRGB16;
    o.BZero = 3;
    o.BScale = 4;
    o.PocetPrvku = 13;
    TTestovaTabulka t;
    t.PridejRadek("kept", "row");
    TZaznamPrubehu prubeh;
    // Resets the high-water mark of allocation requests, so the limit compares only this load's
    // requests with the file's size.
    NulujNejvetsiPozadavekAlokace();
    NactiFitSoubor(o, cesta, &prubeh, &t);
    EXPECT_EQ(o.Stav, stav) << popis;
    EXPECT_FALSE(o.Duvod.empty()) << popis;
    EXPECT_LE(NejvetsiPozadavekAlokace(), velikost) << popis;
    EXPECT_EQ(o.Data.Data(), puvodni) << popis;
    EXPECT_EQ(o.Data.Velikost(), 5u) << popis;
    EXPECT_EQ(o.Sirka, 11u) << popis;
    EXPECT_EQ(o.Vyska, 12u) << popis;
    EXPECT_EQ(o.TypDat, rdRGB16) << popis;
    EXPECT_EQ(o.BZero, 3) << popis;
    EXPECT_EQ(o.BScale, 4) << popis;
    EXPECT_EQ(o.PocetPrvku, 13u) << popis;
    ASSERT_EQ(t.PocetRadku(), 1) << popis;
    EXPECT_EQ(t.Klic(0), "kept") << popis;
    EXPECT_TRUE(prubeh.pozice.empty()) << popis;
  };
  for (Pripad& c : pripady) {
    const std::string cesta = ZapisFits(c.pisar);
    // The allowed allocation is the size of the bytes the case wrote.
    zkontroluj(c.popis, cesta, c.stav, c.pisar.Sestav().size());
  }
  const std::string slozka = SlozkaTestu().Cesta("dir.fits");
  const std::string fifo = SlozkaTestu().Cesta("pipe.fits");
  ::rmdir(slozka.c_str());
  ::unlink(fifo.c_str());
  ASSERT_EQ(mkdir(slozka.c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // A folder, a FIFO and a missing path must be refused with no allocation at all.
  zkontroluj("a folder named x.fits", slozka, TStavNacteni::NelzePouzit, 0);
  zkontroluj("a FIFO named x.fits", fifo, TStavNacteni::NelzePouzit, 0);
  zkontroluj("a missing file", SlozkaTestu().Cesta("missing.fits"), TStavNacteni::NelzePouzit, 0);
}

// An image whose buffer and display bitmap do not fit into the memory the machine can give is
// refused at once with its own status, before anything is allocated; up to that bound it opens
// as any other. Sparse files stand for the large ones.
TEST(NactiFit, ImagesTooLargeForMemoryAreRefusedAtOnce) {
  struct Pripad {
    const char* popis;
    int bitpix;
    uint64_t w, h, rovin;
    const char* bzero;
    // 8-bit: 12,000,000 buffer + 48,000,000 bitmap = 60,000,000. For the odd width 1001, bitmap
    // rows are rounded up to 1004 pixels.
    uint64_t potreba;  // buffer + display bitmap (rows of a multiple of 4 pixels, 4 bytes each)
  };
  const Pripad pripady[] = {
      {"8-bit", 8, 4000, 3000, 0, "0", 4000 * 3000 + 4000 * 3000 * 4},
      {"16-bit colour", 16, 1000, 1000, 3, "32768", 6 * 1000 * 1000 + 1000 * 1000 * 4},
      {"float, odd width", -32, 1001, 999, 0, "0", 4 * 1001 * 999 + 1004 * 999 * 4},
  };
  // Writes only the header, then extends the file with truncate to header + data bytes, so the
  // data region reads as zeros but takes no disk space.
  const auto Ridky = [](const Pripad& c) {
    const std::string cesta =
        ZapisFits(TFitsPisar::Obraz(c.bitpix, c.w, c.h, c.rovin).Karta("BZERO", c.bzero));
    struct stat st {};
    EXPECT_EQ(::stat(cesta.c_str(), &st), 0);
    const uint64_t dat = c.w * c.h * (c.rovin ? c.rovin : 1) * uint64_t(std::abs(c.bitpix) / 8);
    EXPECT_EQ(::truncate(cesta.c_str(), off_t(uint64_t(st.st_size) + dat)), 0);
    return cesta;
  };
  for (const Pripad& c : pripady) {
    SCOPED_TRACE(c.popis);
    // The bitmap size helper must agree with the formula used in the table.
    EXPECT_EQ(BajtuVystupniBitmapy(c.w, c.h) +
                  c.w * c.h * (c.rovin ? c.rovin : 1) * uint64_t(std::abs(c.bitpix) / 8),
              c.potreba);
    const std::string cesta = Ridky(c);
    // One byte under the need gives PrilisVelky with error code 5. Nothing is allocated, and the
    // record and table are left as they were.
    NastavMezPametiObrazu(c.potreba - 1);
    TNactenyObraz o;
    o.Sirka = 7;
    TTestovaTabulka t;
    t.PridejRadek("kept", "row");
    NulujNejvetsiPozadavekAlokace();
    NactiFitSoubor(o, cesta, nullptr, &t);
    EXPECT_EQ(o.Stav, TStavNacteni::PrilisVelky);
    EXPECT_EQ(KodChyby(o.Stav), 5);
    EXPECT_EQ(NejvetsiPozadavekAlokace(), 0u);
    EXPECT_TRUE(o.Data.Prazdny());
    EXPECT_EQ(o.Sirka, 7u);
    EXPECT_EQ(t.PocetRadku(), 1);

    // Exactly the needed amount is enough, and the image loads.
    NastavMezPametiObrazu(c.potreba);
    TNactenyObraz v;
    NactiFitSoubor(v, cesta, nullptr, &t);
    EXPECT_EQ(v.Stav, TStavNacteni::Nacteno);
    EXPECT_EQ(v.Sirka, c.w);
  }
  // With the test limit set back to 0, the next case is judged against the machine's own bound.
  NastavMezPametiObrazu(0);

  // The machine's own bound: an 8-bit image of 2^20 x 2^20 pixels (a 1 TiB buffer and a 4 TiB
  // bitmap) is more than any machine's physical memory.
  const Pripad obri{"huge", 8, uint64_t(1) << 20, uint64_t(1) << 20, 0, "0", 0};
  const std::string cesta = Ridky(obri);
  NulujNejvetsiPozadavekAlokace();
  TNactenyObraz o;
  NactiFitSoubor(o, cesta, nullptr, nullptr);
  EXPECT_EQ(o.Stav, TStavNacteni::PrilisVelky);
  EXPECT_EQ(NejvetsiPozadavekAlokace(), 0u);
  ::unlink(cesta.c_str());
}

}  // namespace

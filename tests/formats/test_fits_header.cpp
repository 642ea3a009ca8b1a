/*
 * Tests the FITS header reader. Each case builds a file with the TFitsPisar builder, writes it
 * with ZapisFits, opens it with TFitsReader and calls ReadHeader, then checks the fields the
 * reader filled in. The cases cover where the data starts after the END card, the header length
 * limit, truncated, missing and non-regular files, keyword parsing, and the pixel kind chosen from
 * BITPIX, BSCALE, BZERO and NAXIS3. They also cover raw card storage and what Free keeps. The kind
 * rule is checked once more on its own through UrciDruhDat.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "fits_pomocne.h"

namespace {

// Reads the header of a file written by `p`.
bool CtiHlavicku(const TFitsPisar& p, TFitsReader& r) {
  // The open is checked with EXPECT, not ASSERT, so ReadHeader still runs after a failed open and
  // the case reports both results.
  const std::string cesta = ZapisFits(p);
  EXPECT_EQ(r.Otevri(cesta), TCtenySoubor::Vysledek::Ok);
  return r.ReadHeader();
}

TEST(FitsHeader, DataOffsetFollowsTheEndCard) {
  struct Pripad {
    size_t karet;  // cards before END
    uint64_t offset;
  };
  // END last in block 1, END first in block 2, a header of 300 blocks.
  for (const Pripad& c : {Pripad{35, 2880}, Pripad{36, 5760}, Pripad{300 * 36 - 1, 864000}}) {
    TFitsPisar p = TFitsPisar::Obraz(8, 2, 2);
    // Tops the header up so that exactly c.karet cards come before END, counting the cards that
    // Obraz already wrote.
    p.Vypln(c.karet - p.PocetKaret()).Nuly(4);
    TFitsReader r;
    EXPECT_TRUE(CtiHlavicku(p, r)) << c.karet;
    EXPECT_EQ(r.DataOffset, c.offset) << c.karet;
    // Both counts cover the cards before END and leave END itself out.
    EXPECT_EQ(r.HeaderLineCount, c.karet);
    EXPECT_EQ(r.HeaderLines.size(), c.karet);
    EXPECT_TRUE(r.EndSeen);
  }
}

TEST(FitsHeader, HeaderLengthLimit) {
  // END as the last card of block 10,000 is accepted; one card later it is not.
  for (const bool pres : {false, true}) {
    TFitsPisar p = TFitsPisar::Obraz(8, 1, 1);
    // 10000*36-1 cards plus END fill exactly 10,000 blocks. When pres is set, one more card pushes
    // END into block 10,001, and ReadHeader must then fail.
    p.Vypln(10000 * 36 - 1 - p.PocetKaret() + (pres ? 1 : 0)).Nuly(1);
    TFitsReader r;
    EXPECT_EQ(CtiHlavicku(p, r), !pres);
    if (!pres) {
      EXPECT_EQ(r.DataOffset, 10000u * 2880u);
    }
    EXPECT_EQ(r.EndSeen, !pres);
  }
}

TEST(FitsHeader, ShortOrEndlessFiles) {
  {
    // Exactly one block of cards without END.
    TFitsPisar p = TFitsPisar::Obraz(8, 1, 1);
    // 36 cards with no END make exactly one 2880-byte block, as the next line asserts.
    p.Vypln(36 - p.PocetKaret()).BezEnd();
    ASSERT_EQ(p.Sestav().size(), 2880u);
    TFitsReader r;
    EXPECT_FALSE(CtiHlavicku(p, r));
    EXPECT_FALSE(r.EndSeen);
    EXPECT_EQ(r.HeaderLineCount, 36u);  // the cards read so far stay
  }
  {
    // 2879 bytes: nothing is read.
    TFitsPisar p = TFitsPisar::Obraz(8, 1, 1);
    // One byte short of a block: the file still holds 35 whole cards, yet the reader is expected
    // to count none of them.
    p.OrizniNa(2879);
    TFitsReader r;
    EXPECT_FALSE(CtiHlavicku(p, r));
    EXPECT_EQ(r.HeaderLineCount, 0u);
  }
  {
    // A file ending inside a card, with no END before it.
    TFitsPisar p = TFitsPisar::Obraz(8, 1, 1);
    // No block padding and the last 30 bytes cut off, so the final card is partial.
    p.Vypln(40).BezEnd().BezVyplneHlavicky().UberKonec(30);
    TFitsReader r;
    EXPECT_FALSE(CtiHlavicku(p, r));
    // Every whole card before the cut is kept, and only the card that was cut short is dropped.
    EXPECT_EQ(r.HeaderLineCount, p.PocetKaret() - 1);
  }
  {
    TFitsReader r;
    // A missing file leaves the reader with no file, so ReadHeader has nothing to read and fails.
    EXPECT_EQ(r.Otevri(SlozkaTestu().Cesta("nonexistent.fits")), TCtenySoubor::Vysledek::Neexistuje);
    EXPECT_FALSE(r.MaSoubor());
    EXPECT_FALSE(r.ReadHeader());
  }
}

TEST(FitsHeader, OnlyRegularFilesOpen) {
  const std::string slozka = SlozkaTestu().Cesta("folder.fits");
  const std::string fifo = SlozkaTestu().Cesta("fifo.fits");
  ::rmdir(slozka.c_str());
  ::unlink(fifo.c_str());
  ASSERT_EQ(mkdir(slozka.c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // A directory and a FIFO must both leave the reader without a file, so only regular files are
  // accepted.
  for (const std::string& cesta : {slozka, fifo}) {
    TFitsReader r(cesta);  // must not block on the FIFO
    EXPECT_FALSE(r.MaSoubor()) << cesta;
    EXPECT_FALSE(r.ReadHeader()) << cesta;
  }
}

// One header variation: the cards besides SIMPLE, and what the reader makes of them.
struct TPripadKaret {
  const char* popis;
  std::vector<std::pair<const char*, const char*>> karty;
  // The expected result of ReadHeader.
  bool pouzitelna;
  // The expected Kind, which the reader sets even when it refuses the header.
  TReprezentaceDat kind;
};

TEST(FitsHeader, KeywordRulesAndKinds) {
  using K = std::vector<std::pair<const char*, const char*>>;
  // Cards for a 2x2 16-bit image; s appends the extra cards of a case after them.
  const K zaklad16 = {{"BITPIX", "16"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}};
  auto s = [&](K navic) {
    K k = zaklad16;
    k.insert(k.end(), navic.begin(), navic.end());
    return k;
  };
  // Integer keywords refuse fractions, exponents, quoted strings and trailing text, but allow a
  // trailing "/ comment". When BITPIX cannot be parsed, the kind stays rdU8; otherwise the kind
  // comes from the values that were parsed. When a keyword is repeated, its last card wins. Colour
  // kinds need NAXIS 3 together with NAXIS3 3.
  const std::vector<TPripadKaret> pripady = {
      {"plain 16-bit", s({}), true, rdS16},
      {"NAXIS 1", {{"BITPIX", "16"}, {"NAXIS", "1"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}}, false, rdS16},
      {"NAXIS 4", {{"BITPIX", "16"}, {"NAXIS", "4"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}}, false, rdS16},
      {"NAXIS 0", {{"BITPIX", "16"}, {"NAXIS", "0"}}, false, rdS16},
      {"NAXIS not a number", {{"BITPIX", "16"}, {"NAXIS", "'two'"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}}, false, rdS16},
      {"NAXIS1 0", {{"BITPIX", "16"}, {"NAXIS", "2"}, {"NAXIS1", "0"}, {"NAXIS2", "2"}}, false, rdS16},
      {"NAXIS2 missing", {{"BITPIX", "16"}, {"NAXIS", "2"}, {"NAXIS1", "2"}}, false, rdS16},
      {"NAXIS1 overflows", {{"BITPIX", "16"}, {"NAXIS", "2"}, {"NAXIS1", "99999999999999999999"}, {"NAXIS2", "2"}}, false, rdS16},
      {"NAXIS3 0", s({{"NAXIS3", "0"}}), false, rdS16},
      // A non-integer where the standard wants an integer.
      {"BITPIX 16.5", {{"BITPIX", "16.5"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}}, false, rdU8},
      {"BITPIX 16E0", {{"BITPIX", "16E0"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}}, false, rdU8},
      {"NAXIS1 16.7", {{"BITPIX", "16"}, {"NAXIS", "2"}, {"NAXIS1", "16.7"}, {"NAXIS2", "2"}}, false, rdS16},
      {"NAXIS2 2x", {{"BITPIX", "16"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2x"}}, false, rdS16},
      {"NAXIS 2.0", {{"BITPIX", "16"}, {"NAXIS", "2.0"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}}, false, rdS16},
      {"NAXIS3 3.5", {{"BITPIX", "16"}, {"NAXIS", "3"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"NAXIS3", "3.5"}}, false, rdS16},
      {"integers with comments", {{"BITPIX", "-32 / float"}, {"NAXIS", "2/two"}, {"NAXIS1", "2   / x"}, {"NAXIS2", "2"}}, true, rdF32},
      {"BITPIX 12", {{"BITPIX", "12"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}}, false, rdU8},
      {"BITPIX missing", {{"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}}, false, rdU8},
      {"BSCALE 1.0E0", s({{"BSCALE", "1.0E0"}}), true, rdS16},
      {"BSCALE 0", s({{"BSCALE", "0"}}), false, rdS16},
      {"BSCALE -2", s({{"BSCALE", "-2"}}), false, rdS64},  // kind decided all the same
      {"BZERO letters", s({{"BZERO", "'ABC'"}}), false, rdS16},
      {"BZERO empty", s({{"BZERO", "/ nothing"}}), false, rdS16},
      {"BZERO 32768", s({{"BZERO", "32768"}}), true, rdU16},
      {"BZERO 100", s({{"BZERO", "100"}}), true, rdU16},
      {"BZERO with D exponent", s({{"BZERO", "3.2768D4 / offset"}}), true, rdU16},
      {"BSCALE 0.5", s({{"BSCALE", "0.5"}}), true, rdF32},
      {"BSCALE 2", s({{"BSCALE", "2"}}), true, rdS64},
      {"last value counts", s({{"BZERO", "32768"}, {"BZERO", "0"}}), true, rdS16},
      {"8-bit", {{"BITPIX", "8"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}}, true, rdU8},
      {"8-bit BZERO -128", {{"BITPIX", "8"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"BZERO", "-128"}}, true, rdS8},
      {"8-bit BSCALE 0.5", {{"BITPIX", "8"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"BSCALE", "0.5"}}, true, rdF32},
      {"32-bit BZERO 2^31", {{"BITPIX", "32"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"BZERO", "2147483648"}}, true, rdU32},
      {"32-bit BZERO 1e19", {{"BITPIX", "32"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"BZERO", "1E19"}}, true, rdF64},
      {"64-bit BZERO 2^63", {{"BITPIX", "64"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"BZERO", "9223372036854775808"}}, true, rdU64},
      {"64-bit BSCALE 0.5", {{"BITPIX", "64"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"BSCALE", "0.5"}}, true, rdF64},
      {"-32", {{"BITPIX", "-32"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"BZERO", "32768"}}, true, rdF32},
      {"-64", {{"BITPIX", "-64"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}}, true, rdF64},
      {"80", {{"BITPIX", "80"}, {"NAXIS", "2"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}}, true, rdF80},
      {"three planes 16 BZERO 32768", {{"BITPIX", "16"}, {"NAXIS", "3"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"NAXIS3", "3"}, {"BZERO", "32768"}}, true, rdRGB16},
      {"three planes 16", {{"BITPIX", "16"}, {"NAXIS", "3"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"NAXIS3", "3"}}, true, rdRGBS16},
      {"three planes 32 stays mono", {{"BITPIX", "32"}, {"NAXIS", "3"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"NAXIS3", "3"}}, true, rdS32},
      {"three planes -32", {{"BITPIX", "-32"}, {"NAXIS", "3"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"NAXIS3", "3"}}, true, rdRGBF32},
      {"three planes 16 scaled", {{"BITPIX", "16"}, {"NAXIS", "3"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"NAXIS3", "3"}, {"BSCALE", "0.5"}}, true, rdRGBF32},
      {"NAXIS3 3 needs NAXIS 3", s({{"NAXIS3", "3"}}), true, rdS16},
      {"four planes stay mono", {{"BITPIX", "8"}, {"NAXIS", "3"}, {"NAXIS1", "2"}, {"NAXIS2", "2"}, {"NAXIS3", "4"}}, true, rdU8},
  };
  for (const TPripadKaret& c : pripady) {
    TFitsPisar p;
    p.Karta("SIMPLE", "T");
    for (const auto& [k, v] : c.karty) p.Karta(k, v);
    // 120 zero bytes cover the largest case: three planes of 2x2 samples at 10 bytes each for
    // BITPIX 80.
    p.Nuly(2 * 2 * 3 * 10);
    TFitsReader r;
    EXPECT_EQ(CtiHlavicku(p, r), c.pouzitelna) << c.popis;
    EXPECT_EQ(r.Kind, c.kind) << c.popis;
    EXPECT_EQ(r.BytesPerSample, InfoTypu(c.kind).BajtuNaVzorek) << c.popis;
    // Every case has fewer than 36 cards, so the data offset is one block even for refused
    // headers.
    EXPECT_EQ(r.DataOffset, 2880u) << c.popis;
    // The +1 counts the SIMPLE card written before the case's cards.
    EXPECT_EQ(r.HeaderLineCount, c.karty.size() + 1) << c.popis;
  }
}

TEST(FitsHeader, FieldValues) {
  TFitsPisar p = TFitsPisar::Obraz(16, 3, 2);
  // The D exponent is accepted: 3.2768D4 reads as 32768, and with BITPIX 16 that gives rdU16.
  p.Karta("BZERO", "3.2768D4").Karta("BSCALE", "1.0E0").Karta("EXTEND", "F").Nuly(12);
  TFitsReader r;
  ASSERT_TRUE(CtiHlavicku(p, r));
  EXPECT_EQ(r.BitPix, 16);
  EXPECT_EQ(r.Naxis, 2u);
  EXPECT_EQ(r.Naxis1, 3u);
  EXPECT_EQ(r.Naxis2, 2u);
  EXPECT_EQ(r.Naxis3, 1u);  // no NAXIS3 card
  EXPECT_EQ(r.BZero, 32768.0);
  EXPECT_EQ(r.BScale, 1.0);
  EXPECT_TRUE(r.Extend);  // EXTEND = F counts too
  EXPECT_EQ(r.Kind, rdU16);

  TFitsPisar bez = TFitsPisar::Obraz(16, 1, 1);
  bez.Nuly(2);
  TFitsReader r2;
  ASSERT_TRUE(CtiHlavicku(bez, r2));
  // Without the cards, BSCALE defaults to 1 and BZERO defaults to 0.
  EXPECT_EQ(r2.BScale, 1.0);  // no BSCALE card
  EXPECT_EQ(r2.BZero, 0.0);
  EXPECT_FALSE(r2.Extend);

  TFitsPisar velka = TFitsPisar::Obraz(8, 1, 1, 3);
  velka.Karta("NAXIS3", "300").Nuly(300);
  TFitsReader r3;
  ASSERT_TRUE(CtiHlavicku(velka, r3));
  EXPECT_EQ(r3.Naxis3, 300u);  // held whole, and not colour
  EXPECT_EQ(r3.Kind, rdU8);
}

TEST(FitsHeader, CardsAreStoredAsWritten) {
  TFitsPisar p = TFitsPisar::Obraz(8, 1, 1);
  p.Surova("");
  p.Surova("COMMENT   a remark = with signs / and a slash");
  p.Surova("HIERARCH ESO DET CHIP = 'x' / long keyword");
  p.Surova("OBJECT  = 'M 31    '           / the target");
  p.Surova("KEY=value");
  p.Surova(std::string("CTRL    = \t 42 \r"));
  p.Nuly(1);
  TFitsReader r;
  ASSERT_TRUE(CtiHlavicku(p, r));
  ASSERT_EQ(r.HeaderLines.size(), 11u);
  struct Ocekavani {
    const char* key;
    const char* value;
  };
  // The key is the first word, ending at a space or '='. The value is the rest, with the
  // surrounding blanks, tab and CR removed. Quotes, inner '=' signs and "/ comment" text are kept
  // as written.
  const Ocekavani o[] = {
      {"SIMPLE", "T"},
      {"BITPIX", "8"},
      {"", ""},
      {"COMMENT", "a remark = with signs / and a slash"},
      {"HIERARCH", "ESO DET CHIP = 'x' / long keyword"},
      {"OBJECT", "'M 31    '           / the target"},
      {"KEY", "value"},
      {"CTRL", "42"},
  };
  // Entries 2 to 4 are the other cards Obraz wrote and are not checked here; entry 5 is the empty
  // card.
  const size_t indexy[] = {0, 1, 5, 6, 7, 8, 9, 10};
  for (size_t i = 0; i < std::size(o); ++i) {
    const TFitHeaderLine& h = r.HeaderLines[indexy[i]];
    EXPECT_EQ(h.Key(), o[i].key) << i;
    EXPECT_EQ(h.Value(), o[i].value) << i;
  }
  const std::vector<uint8_t> soubor = p.Sestav();
  // Each stored card equals its 80 bytes in the file, byte for byte, padding included.
  for (size_t i = 0; i < r.HeaderLines.size(); ++i)
    EXPECT_EQ(std::memcmp(r.HeaderLines[i].Card.data(), soubor.data() + 80 * i, 80), 0) << i;
}

TEST(FitsHeader, FreeClosesAndForgetsCards) {
  TFitsPisar p = TFitsPisar::Obraz(8, 1, 1);
  p.Nuly(1);
  TFitsReader r;
  ASSERT_TRUE(CtiHlavicku(p, r));
  // Free closes the file and drops the cards but keeps the parsed fields; after it, ReadImage
  // returns 0 bytes.
  r.Free();
  EXPECT_FALSE(r.MaSoubor());
  EXPECT_TRUE(r.HeaderLines.empty());
  EXPECT_EQ(r.DataOffset, 2880u);  // the fields stay for the header writer
  uint8_t b[1];
  EXPECT_EQ(r.ReadImage(b, 1), 0u);
}

TEST(FitsKind, Decision) {
  struct Pripad {
    int bitpix;
    double bscale, bzero;
    TReprezentaceDat kind;
  };
  // For BITPIX 8 with scale 1, zero 0 gives rdU8 and zero -128 gives rdS8. A fractional scale or
  // zero gives rdF32 for 8 and 16 bits and rdF64 for 32 and 64 bits. Other integer scalings give
  // rdS64, but for 16 bits any nonzero integer zero with scale 1 gives rdU16. A zero of 2^31 gives
  // rdU32 and 2^63 gives rdU64, while 1e19 gives rdF64. Float BITPIX and 80 ignore the scaling,
  // and unknown BITPIX values give rdU8.
  const Pripad pripady[] = {
      {8, 1, 0, rdU8},        {8, 1, -128, rdS8},       {8, 0.5, 0, rdF32},      {8, 2, 0, rdS64},
      {8, 1, 5, rdS64},       {8, 1, 0.5, rdF32},        {16, 1, 0, rdS16},       {16, 1, 32768, rdU16},
      {16, 1, 100, rdU16},    {16, 1, -1, rdU16},        {16, 2, 32768, rdS64},   {16, 1.5, 0, rdF32},
      {32, 1, 0, rdS32},      {32, 1, 2147483648.0, rdU32}, {32, 1, 1, rdS64},    {32, 2, 0.5, rdF32},
      {32, 1, 1e19, rdF64},   {32, 1e19, 0, rdF64},      {64, 1, 0, rdS64},       {64, 1, 9223372036854775808.0, rdU64},
      {64, 0.5, 0, rdF64},    {64, 1, 0.25, rdF64},      {64, 3, 2, rdS64},       {64, 1, -9223372036854775808.0, rdS64},
      {64, 1, 1e30, rdF64},   {-32, 1, 0, rdF32},        {-32, 3, 7, rdF32},      {-64, 1, 0, rdF64},
      {-64, 0.5, 1, rdF64},   {80, 1, 0, rdF80},         {80, 2, 3, rdF80},       {0, 1, 0, rdU8},
      {12, 1, 0, rdU8},
  };
  for (const Pripad& c : pripady)
    EXPECT_EQ(UrciDruhDat(c.bitpix, c.bscale, c.bzero), c.kind) << c.bitpix << " " << c.bscale << " " << c.bzero;
}

}  // namespace

// The physical values recovered from our buffers, read as each kind's buffer content says, equal
// what CFITSIO reads from the same file.
#include <fitsio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "fits_pomocne.h"

namespace {

// One case: BITPIX, BZERO and BSCALE (each written to the header only when it is not 0 or 1), and
// NAXIS3.
struct TPripad {
  int bitpix;
  double bzero, bscale;
  uint64_t naxis3;  // 0: NAXIS 2
  bool male = false;  // keep the stored values small (scaled 64-bit data read through doubles)
};


// Makes vzorku samples of the case's width as big-endian bytes from a shift-xor sequence, with the
// first two forced to the extreme bit patterns.
std::vector<uint8_t> Data(const TPripad& c, uint64_t vzorku) {
  std::vector<uint8_t> d;
  uint64_t x = 0x9E3779B97F4A7C15ull;
  auto dalsi = [&] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (uint64_t i = 0; i < vzorku; ++i) {
    uint64_t r = dalsi();
    if (i == 0) r = 0x8000000000000000ull;  // the most negative stored value
    if (i == 1) r = 0x7FFFFFFFFFFFFFFFull;  // the most positive
    if (c.bitpix == -32) {
      // The low 32 bits are read as a signed integer and divided by 1024, then moved to the top of
      // r so the byte loop writes them. For i == 1, the low bits 0xFFFFFFFF give -1 / 1024.
      const float f = static_cast<float>(static_cast<int32_t>(r)) / 1024.0f;
      uint32_t u;
      std::memcpy(&u, &f, 4);
      r = uint64_t{u} << 32;
    } else if (c.bitpix == -64) {
      const double f = static_cast<double>(static_cast<int64_t>(r)) / 1e6;
      std::memcpy(&r, &f, 8);
    } else if (c.male) {
      // The arithmetic shift keeps the sign of the 24-bit value, and the left shift puts it at the
      // top of the sample width. For 64 bits, sample 1 becomes 0x7FFFFF = 8388607.
      r = (r >> 40) << 40;  // at most 24 significant bits
      r = static_cast<uint64_t>(static_cast<int64_t>(r) >> 40) << (64 - (c.bitpix < 0 ? -c.bitpix : c.bitpix));
    }
    // Each sample takes the top w bytes of r, most significant first. With BITPIX 16, sample 0
    // becomes 0x80 0x00, which is -32768 stored.
    const int w = (c.bitpix < 0 ? -c.bitpix : c.bitpix) / 8;
    for (int b = 0; b < w; ++b) d.push_back(static_cast<uint8_t>(r >> (56 - 8 * b)));
  }
  return d;
}

// The physical value of sample i of our buffer, by the kind's buffer content.
long double Fyzikalni(const TFitsReader& r, const std::vector<uint8_t>& b, uint64_t i) {
  // Reads sample i as the native type given by the argument's type.
  auto cti = [&](auto typ) {
    decltype(typ) v;
    std::memcpy(&v, b.data() + i * sizeof v, sizeof v);
    return v;
  };
  switch (r.Kind) {
    case rdU8:
    case rdRGB8: return cti(uint8_t{});
    case rdS8: return cti(uint8_t{}) - 128.0L;
    case rdU16:
    // The stored bits minus 32768, plus BZERO.
    case rdRGB16: return cti(uint16_t{}) - 32768.0L + r.BZero;
    case rdS16:
    case rdRGBS16: return cti(uint16_t{}) - 32768.0L;
    case rdU32:
    case rdRGB32: return cti(uint32_t{});
    case rdS32: return cti(uint32_t{}) - 2147483648.0L;
    case rdF32:
    case rdRGBF32: return cti(float{});
    case rdS64: return cti(int64_t{});
    case rdU64: return cti(uint64_t{});
    case rdF64: return cti(double{});
    // Any other kind fails the test.
    default: ADD_FAILURE() << "kind " << r.Kind; return 0;
  }
}

// Reads case c as W x H pixels with `vlaken` threads and compares every value with CFITSIO.
void Porovnej(const TPripad& c, uint64_t W, uint64_t H, unsigned vlaken) {
  SCOPED_TRACE(::testing::Message() << "BITPIX " << c.bitpix << " BZERO " << FitsCislo(c.bzero) << " BSCALE "
                                    << c.bscale << " NAXIS3 " << c.naxis3);
  // NAXIS 2 counts as one plane.
  const uint64_t rovin = c.naxis3 ? c.naxis3 : 1;
  TFitsPisar p = TFitsPisar::Obraz(c.bitpix, W, H, c.naxis3);
  if (c.bzero != 0) p.Cislo("BZERO", c.bzero);
  if (c.bscale != 1) p.Cislo("BSCALE", c.bscale);
  p.Bajty(Data(c, W * H * rovin));
  const std::string cesta = ZapisFits(p, "cfitsio.fits");

  TFitsReader r(cesta);
  ASSERT_TRUE(r.ReadHeader());
  // The buffer is sized to exactly what the reader says it writes.
  std::vector<uint8_t> b(r.VelikostVystupu());
  ASSERT_EQ(r.ReadImage(b.data(), b.size(), nullptr, vlaken), b.size());
  const bool barevny = InfoTypu(r.Kind).Barevny;

  fitsfile* f = nullptr;
  int stav = 0;
  ASSERT_EQ(fits_open_file(&f, cesta.c_str(), READONLY, &stav), 0);
  // n counts every plane, but a mono kind is compared on its first plane only (see the loop
  // bound).
  const LONGLONG n = static_cast<LONGLONG>(W * H * rovin);
  std::vector<double> d(static_cast<size_t>(n));
  std::vector<LONGLONG> l(static_cast<size_t>(n));
  std::vector<unsigned long long> u(static_cast<size_t>(n));
  int anynul = 0;
  // CFITSIO applies BZERO and BSCALE itself.
  EXPECT_EQ(fits_read_img(f, TDOUBLE, 1, n, nullptr, d.data(), &anynul, &stav), 0);
  // 64-bit integer kinds are compared as integers, because a double cannot hold every 64-bit
  // value.
  if (r.Kind == rdS64) {
    EXPECT_EQ(fits_read_img(f, TLONGLONG, 1, n, nullptr, l.data(), &anynul, &stav), 0);
  }
  if (r.Kind == rdU64) {
    EXPECT_EQ(fits_read_img(f, TULONGLONG, 1, n, nullptr, u.data(), &anynul, &stav), 0);
  }
  fits_close_file(f, &stav);

  const uint64_t pixelu = W * H;
  for (uint64_t i = 0; i < pixelu * (barevny ? 3 : 1); ++i) {
    // Our colour samples are interleaved; CFITSIO gives plane after plane.
    const uint64_t j = barevny ? (i % 3) * pixelu + i / 3 : i;
    if (r.Kind == rdS64) {
      int64_t v;
      std::memcpy(&v, b.data() + 8 * i, 8);
      ASSERT_EQ(v, l[j]) << i;
    } else if (r.Kind == rdU64) {
      uint64_t v;
      std::memcpy(&v, b.data() + 8 * i, 8);
      ASSERT_EQ(v, u[j]) << i;
    } else if (r.Kind == rdF32 || r.Kind == rdRGBF32) {
      // Float kinds are compared at float precision, so CFITSIO's double result is rounded to
      // float first.
      ASSERT_EQ(static_cast<float>(Fyzikalni(r, b, i)), static_cast<float>(d[j])) << i;
    } else {
      ASSERT_EQ(static_cast<double>(Fyzikalni(r, b, i)), d[j]) << i;
    }
  }
}

TEST(FitsCfitsio, PhysicalValuesAgree) {
  // 2^31 and 2^63, used as BZERO for the unsigned 32-bit and 64-bit cases.
  const double d31 = 2147483648.0, d63 = 9223372036854775808.0;
  const TPripad pripady[] = {
      {8, 0, 1, 0},        {8, -128, 1, 0},       {8, 0, 1, 3},          {8, 100, 2, 0},        {8, 0, 0.25, 3},
      {16, 0, 1, 0},       {16, 32768, 1, 0},     {16, 100, 1, 0},       {16, 32768, 1, 3},     {16, 0, 1, 3},
      {16, 10, 0.5, 0},    {16, -3, 0.5, 3},      {16, 5, 2, 0},         {32, 0, 1, 0},         {32, d31, 1, 0},
      {32, d31, 1, 3},     {32, 0, 1, 3},         {32, 0.5, 2, 0},       {32, 2, 3, 0},         {32, 1e19, 1, 0},
      {64, 0, 1, 0},       {64, d63, 1, 0},       {64, 2, 3, 0, true},   {64, 0.25, 0.5, 0},    {64, 0, 1, 3},
      {-32, 0, 1, 0},      {-32, 5, 2, 0},        {-32, 0, 1, 3},        {-64, 0, 1, 0},        {-64, 1, 0.5, 0},
  };
  // Small images on one thread; odd sizes.
  for (const TPripad& c : pripady) Porovnej(c, 7, 5, 1);
}

// Colour planes large enough to be read in several runs and pieces, interleaved alike.
TEST(FitsCfitsio, LargeColourImagesAgree) {
  // Each case is read on one thread and on four, at a size large enough to be split.
  const TPripad pripady[] = {{8, 0, 1, 3}, {16, 32768, 1, 3}, {16, 0, 1, 3}, {-32, 0, 1, 3}};
  for (const TPripad& c : pripady)
    for (const unsigned vlaken : {1u, 4u}) Porovnej(c, 1103, 1001, vlaken);
}

}  // namespace

// JPEG and EXIF fixtures for tests: JPEG files written directly with libjpeg (any colour space,
// progressive or not) and EXIF blocks built and read back with libexif.
#pragma once

#include <libexif/exif-data.h>

#include <cstdint>
#include <string>
#include <vector>

enum class TBarvyTest { Rgb, Seda, Cmyk };

// The test picture: smooth gradients, so JPEG errors stay small. Channel 0..2 (R, G, B; the grey
// picture uses channel 0).
uint8_t VzorekTest(int x, int y, int kanal, int sirka, int vyska);

// A JPEG of the test picture. A CMYK picture is written Adobe style (inverted) so that it decodes
// to the same RGB. `app1`, when not empty, is written as an APP1 marker.
std::vector<uint8_t> VytvorJpegTest(int sirka, int vyska, TBarvyTest barvy = TBarvyTest::Rgb,
                                    bool progresivni = false, const std::vector<uint8_t>& app1 = {},
                                    int kvalita = 95);

// Builds an EXIF block ("Exif\0\0" + TIFF data) tag by tag.
class TExifTest {
 public:
  explicit TExifTest(ExifByteOrder poradi = EXIF_BYTE_ORDER_INTEL);
  ~TExifTest();
  TExifTest(const TExifTest&) = delete;
  TExifTest& operator=(const TExifTest&) = delete;

  TExifTest& Text(ExifIfd ifd, ExifTag tag, const std::string& text);  // ASCII with its NUL
  TExifTest& Kratke(ExifIfd ifd, ExifTag tag, uint16_t v);
  TExifTest& Dlouhe(ExifIfd ifd, ExifTag tag, uint32_t v);
  TExifTest& Zlomek(ExifIfd ifd, ExifTag tag, uint32_t citatel, uint32_t jmenovatel);
  TExifTest& SZlomek(ExifIfd ifd, ExifTag tag, int32_t citatel, int32_t jmenovatel);
  TExifTest& Surove(ExifIfd ifd, ExifTag tag, ExifFormat format, const std::vector<uint8_t>& bajty);
  std::vector<uint8_t> Blok() const;
  ExifData* Data() const { return data_; }

 private:
  ExifData* data_;
};

// The EXIF block of a JPEG read back without any fix-ups, unknown tags kept (null members when
// there is none).
class TExifCteni {
 public:
  explicit TExifCteni(const std::vector<uint8_t>& jpeg);
  ~TExifCteni();
  TExifCteni(const TExifCteni&) = delete;
  TExifCteni& operator=(const TExifCteni&) = delete;

  bool MaBlok() const { return blok_; }
  ExifEntry* Znacka(ExifIfd ifd, ExifTag tag) const;
  uint16_t Kratke(ExifIfd ifd, ExifTag tag) const;
  uint32_t Dlouhe(ExifIfd ifd, ExifTag tag) const;  // SHORT or LONG
  std::string Text(ExifIfd ifd, ExifTag tag) const;
  ExifRational Zlomek(ExifIfd ifd, ExifTag tag) const;
  size_t PocetZnacek() const;
  ExifByteOrder Poradi() const;

 private:
  ExifData* data_ = nullptr;
  bool blok_ = false;
};

// The payloads of every APPn marker `znacka` (0xE0..0xEF) before the first SOS.
std::vector<std::vector<uint8_t>> SegmentyJpeg(const std::vector<uint8_t>& jpeg, uint8_t znacka);

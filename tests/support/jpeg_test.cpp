/*
 * Builds JPEG and EXIF test fixtures in memory and reads EXIF back out of a JPEG. VytvorJpegTest
 * compresses the VzorekTest gradient row by row into a libjpeg memory buffer. The buffer is copied
 * into a vector, and a block from TExifTest::Blok can be embedded as its APP1 marker. TExifCteni
 * uses SegmentyJpeg to find the first APP1 payload that starts with "Exif\0\0" and loads it; its
 * typed getters all go through Znacka and return zero or empty when a tag is missing. Each class
 * owns one ExifData reference and drops it in its destructor.
 */
#include "support/jpeg_test.h"

#include <jpeglib.h>
#include <libexif/exif-content.h>
#include <libexif/exif-entry.h>
#include <libexif/exif-mem.h>
#include <libexif/exif-utils.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Divisors are clamped to 1 so a width or height of 1 cannot divide by zero. With width 5, x = 4
// gives 4*255/4 = 255 and x = 2 gives 127. Channel 2 runs from 255 at the origin down to 255 - 254
// = 1 at the far corner, so every value fits a byte.
uint8_t VzorekTest(int x, int y, int kanal, int sirka, int vyska) {
  const int sx = sirka > 1 ? sirka - 1 : 1;
  const int sy = vyska > 1 ? vyska - 1 : 1;
  switch (kanal) {
    case 0:
      return static_cast<uint8_t>(x * 255 / sx);
    case 1:
      return static_cast<uint8_t>(y * 255 / sy);
    default:
      return static_cast<uint8_t>(255 - (x * 127 / sx + y * 127 / sy));
  }
}

std::vector<uint8_t> VytvorJpegTest(int sirka, int vyska, TBarvyTest barvy, bool progresivni,
                                    const std::vector<uint8_t>& app1, int kvalita) {
  // Value-initialised so no field of either struct holds garbage before libjpeg fills it.
  jpeg_compress_struct ci{};
  jpeg_error_mgr chyby{};
  ci.err = jpeg_std_error(&chyby);  // fixtures are valid: an error here ends the test program
  jpeg_create_compress(&ci);
  unsigned char* buf = nullptr;
  unsigned long delka = 0;
  // libjpeg allocates and grows `buf` itself; `delka` is only valid after jpeg_finish_compress,
  // and the buffer is released with free below.
  jpeg_mem_dest(&ci, &buf, &delka);
  const int slozek = barvy == TBarvyTest::Rgb ? 3 : barvy == TBarvyTest::Seda ? 1 : 4;
  ci.image_width = static_cast<JDIMENSION>(sirka);
  ci.image_height = static_cast<JDIMENSION>(vyska);
  ci.input_components = slozek;
  ci.in_color_space = barvy == TBarvyTest::Rgb    ? JCS_RGB
                      : barvy == TBarvyTest::Seda ? JCS_GRAYSCALE
                                                  : JCS_CMYK;
  jpeg_set_defaults(&ci);
  if (barvy == TBarvyTest::Cmyk) jpeg_set_colorspace(&ci, JCS_CMYK);  // with the Adobe marker
  // TRUE limits the quantisation tables to baseline range.
  jpeg_set_quality(&ci, kvalita, TRUE);
  if (progresivni) jpeg_simple_progression(&ci);
  jpeg_start_compress(&ci, TRUE);
  // libjpeg only accepts markers between jpeg_start_compress and the first scanline, so this lands
  // after the library's own JFIF or Adobe marker.
  if (!app1.empty()) jpeg_write_marker(&ci, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
  // One row buffer is reused for every scanline, with `slozek` bytes per pixel.
  std::vector<uint8_t> radek(static_cast<size_t>(sirka) * slozek);
  for (int y = 0; y < vyska; ++y) {
    for (int x = 0; x < sirka; ++x) {
      uint8_t* p = &radek[static_cast<size_t>(x) * slozek];
      if (barvy == TBarvyTest::Seda) {
        p[0] = VzorekTest(x, y, 0, sirka, vyska);
      } else if (barvy == TBarvyTest::Rgb) {
        for (int k = 0; k < 3; ++k) p[k] = VzorekTest(x, y, k, sirka, vyska);
      } else {
        // Inverted CMYK with K = 255 (no black ink): each stored byte is the RGB value itself.
        for (int k = 0; k < 3; ++k) p[k] = VzorekTest(x, y, k, sirka, vyska);
        p[3] = 255;
      }
    }
    JSAMPROW r = radek.data();
    // Passes one row per call.
    jpeg_write_scanlines(&ci, &r, 1);
  }
  jpeg_finish_compress(&ci);
  jpeg_destroy_compress(&ci);
  std::vector<uint8_t> v(buf, buf + delka);
  std::free(buf);
  return v;
}

// With FOLLOW_SPECIFICATION unset, libexif neither adds nor rewrites tags when saving, so the
// block holds exactly what the tests put in.
TExifTest::TExifTest(ExifByteOrder poradi) : data_(exif_data_new()) {
  exif_data_unset_option(data_, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_set_byte_order(data_, poradi);
}

TExifTest::~TExifTest() { exif_data_unref(data_); }

// Builds an entry from arbitrary bytes, so tests can write malformed or oddly typed tags.
TExifTest& TExifTest::Surove(ExifIfd ifd, ExifTag tag, ExifFormat format, const std::vector<uint8_t>& bajty) {
  ExifMem* mem = exif_mem_new_default();
  ExifEntry* e = exif_entry_new_mem(mem);
  e->tag = tag;
  e->format = format;
  // The component count is the byte count over the format's size: a RATIONAL of 8 bytes gives 1,
  // and ASCII "abc" plus NUL gives 4.
  e->components = bajty.size() / exif_format_get_size(format);
  e->size = static_cast<unsigned int>(bajty.size());
  e->data = static_cast<unsigned char*>(exif_mem_alloc(mem, e->size));
  std::memcpy(e->data, bajty.data(), bajty.size());
  exif_content_add_entry(data_->ifd[ifd], e);
  // The IFD holds its own reference, so dropping the local one keeps the entry alive inside
  // `data_`.
  exif_entry_unref(e);
  exif_mem_unref(mem);
  return *this;
}

TExifTest& TExifTest::Text(ExifIfd ifd, ExifTag tag, const std::string& text) {
  // The NUL is appended so it is counted among the ASCII components.
  std::vector<uint8_t> b(text.begin(), text.end());
  b.push_back(0);
  return Surove(ifd, tag, EXIF_FORMAT_ASCII, b);
}

TExifTest& TExifTest::Kratke(ExifIfd ifd, ExifTag tag, uint16_t v) {
  std::vector<uint8_t> b(2);
  // Encoded in the block's own byte order so the saved block reads back as the same number.
  exif_set_short(b.data(), exif_data_get_byte_order(data_), v);
  return Surove(ifd, tag, EXIF_FORMAT_SHORT, b);
}

TExifTest& TExifTest::Dlouhe(ExifIfd ifd, ExifTag tag, uint32_t v) {
  std::vector<uint8_t> b(4);
  exif_set_long(b.data(), exif_data_get_byte_order(data_), v);
  return Surove(ifd, tag, EXIF_FORMAT_LONG, b);
}

TExifTest& TExifTest::Zlomek(ExifIfd ifd, ExifTag tag, uint32_t citatel, uint32_t jmenovatel) {
  std::vector<uint8_t> b(8);
  exif_set_rational(b.data(), exif_data_get_byte_order(data_), ExifRational{citatel, jmenovatel});
  return Surove(ifd, tag, EXIF_FORMAT_RATIONAL, b);
}

TExifTest& TExifTest::SZlomek(ExifIfd ifd, ExifTag tag, int32_t citatel, int32_t jmenovatel) {
  std::vector<uint8_t> b(8);
  exif_set_srational(b.data(), exif_data_get_byte_order(data_), ExifSRational{citatel, jmenovatel});
  return Surove(ifd, tag, EXIF_FORMAT_SRATIONAL, b);
}

std::vector<uint8_t> TExifTest::Blok() const {
  unsigned char* d = nullptr;
  unsigned int n = 0;
  // libexif allocates the output; it is copied into the vector and released with free.
  exif_data_save_data(data_, &d, &n);
  std::vector<uint8_t> v(d, d + n);
  std::free(d);
  return v;
}

// Walks the marker segments after SOI. Each segment is FF, a marker byte, then a big-endian length
// that counts its own two bytes. For FF E1 00 10, `delka` is 16, the payload is the 14 bytes from
// p+4, and the next marker is at p+18.
std::vector<std::vector<uint8_t>> SegmentyJpeg(const std::vector<uint8_t>& j, uint8_t znacka) {
  std::vector<std::vector<uint8_t>> r;
  if (j.size() < 2 || j[0] != 0xFF || j[1] != 0xD8) return r;
  size_t p = 2;
  // Stops at any byte that is not FF, or when fewer than four bytes remain for a marker and its
  // length.
  while (p + 4 <= j.size() && j[p] == 0xFF) {
    const uint8_t m = j[p + 1];
    // SOS and EOI end the header segments, so entropy-coded data is never scanned.
    if (m == 0xDA || m == 0xD9) break;
    const size_t delka = size_t{j[p + 2]} << 8 | j[p + 3];
    // A length below 2 or one running past the end stops the walk rather than reading out of
    // bounds.
    if (delka < 2 || p + 2 + delka > j.size()) break;
    if (m == znacka) r.emplace_back(j.begin() + p + 4, j.begin() + p + 2 + delka);
    p += 2 + delka;
  }
  return r;
}

TExifCteni::TExifCteni(const std::vector<uint8_t>& jpeg) : data_(exif_data_new()) {
  exif_data_unset_option(data_, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  // Unknown tags are kept so that tests can check tags written with arbitrary numbers.
  exif_data_unset_option(data_, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  for (const auto& s : SegmentyJpeg(jpeg, 0xE1)) {
    // Only the first APP1 that carries the Exif header is loaded; others, such as XMP, are
    // skipped.
    if (s.size() >= 6 && std::memcmp(s.data(), "Exif\0\0", 6) == 0) {
      exif_data_load_data(data_, s.data(), static_cast<unsigned int>(s.size()));
      blok_ = true;
      break;
    }
  }
}

TExifCteni::~TExifCteni() { exif_data_unref(data_); }

ExifEntry* TExifCteni::Znacka(ExifIfd ifd, ExifTag tag) const {
  return exif_content_get_entry(data_->ifd[ifd], tag);
}

uint16_t TExifCteni::Kratke(ExifIfd ifd, ExifTag tag) const {
  ExifEntry* e = Znacka(ifd, tag);
  // Gives 0 when the tag is missing or shorter than two bytes; the format is not checked.
  return e && e->size >= 2 ? exif_get_short(e->data, Poradi()) : 0;
}

uint32_t TExifCteni::Dlouhe(ExifIfd ifd, ExifTag tag) const {
  ExifEntry* e = Znacka(ifd, tag);
  if (!e) return 0;
  // A SHORT entry is read as 16 bits and widened, so either storage of a LONG-type tag gives the
  // same number.
  if (e->format == EXIF_FORMAT_SHORT) return Kratke(ifd, tag);
  return e->size >= 4 ? exif_get_long(e->data, Poradi()) : 0;
}

std::string TExifCteni::Text(ExifIfd ifd, ExifTag tag) const {
  ExifEntry* e = Znacka(ifd, tag);
  if (!e || e->format != EXIF_FORMAT_ASCII) return {};
  // strnlen keeps the read within `e->size` when the NUL is missing and stops at the first NUL
  // when it is present.
  return std::string(reinterpret_cast<const char*>(e->data),
                     strnlen(reinterpret_cast<const char*>(e->data), e->size));
}

ExifRational TExifCteni::Zlomek(ExifIfd ifd, ExifTag tag) const {
  ExifEntry* e = Znacka(ifd, tag);
  // Gives {0, 0} when the tag is missing or shorter than one rational.
  return e && e->size >= 8 ? exif_get_rational(e->data, Poradi()) : ExifRational{0, 0};
}

size_t TExifCteni::PocetZnacek() const {
  size_t n = 0;
  // Counts entries across every IFD, including the thumbnail and interoperability ones.
  for (int i = 0; i < EXIF_IFD_COUNT; ++i) n += data_->ifd[i]->count;
  return n;
}

ExifByteOrder TExifCteni::Poradi() const { return exif_data_get_byte_order(data_); }

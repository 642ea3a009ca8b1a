/*
 * Builds little-endian TIFF-structured DNG test files, plus the JPEG and EXIF pieces they embed.
 * VytvorDng first makes the preview pixels and encodes them, optionally with an EXIF APP1 block
 * from libexif. It can then truncate the JPEG or disable its quantisation tables. It writes the
 * TIFF header, IFD 0, the sub-IFD and the pixel data, in that order. Offsets that are unknown
 * while an IFD is written are left as 0, and their positions are recorded by ZapisIfd. They are
 * overwritten by Prepis32 once the data they point to is appended. libjpeg errors longjmp back to
 * a setjmp in the encoder or decoder.
 */
#include "dng_writer.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// ---- EXIF -----------------------------------------------------------------------------------

void PridejZnacku(ExifData* d, ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned long komponent,
                  const void* data, size_t delka) {
  // The value bytes are copied into memory from the entry's own allocator. The caller's buffer,
  // such as the stack arrays in PridejRational and PridejShort, only has to live for this call.
  ExifMem* mem = exif_mem_new_default();
  ExifEntry* e = exif_entry_new_mem(mem);
  e->tag = tag;
  e->format = format;
  e->components = komponent;
  e->size = static_cast<unsigned>(delka);
  e->data = static_cast<unsigned char*>(exif_mem_alloc(mem, static_cast<ExifLong>(delka)));
  std::memcpy(e->data, data, delka);
  exif_content_add_entry(d->ifd[ifd], e);
  exif_entry_unref(e);
  exif_mem_unref(mem);
}

void PridejText(ExifData* d, ExifIfd ifd, ExifTag tag, const char* text) {
  // Both the component count and the byte size include the terminating NUL, so "ab" gives 3 and 3.
  PridejZnacku(d, ifd, tag, EXIF_FORMAT_ASCII, std::strlen(text) + 1, text, std::strlen(text) + 1);
}

void PridejRational(ExifData* d, ExifIfd ifd, ExifTag tag, uint32_t citatel, uint32_t jmenovatel) {
  unsigned char b[8];
  // The 8 bytes are two 32-bit words, numerator then denominator, in Intel order to match the byte
  // order ExifApp1Testu sets.
  exif_set_rational(b, EXIF_BYTE_ORDER_INTEL, ExifRational{citatel, jmenovatel});
  PridejZnacku(d, ifd, tag, EXIF_FORMAT_RATIONAL, 1, b, 8);
}

void PridejShort(ExifData* d, ExifIfd ifd, ExifTag tag, uint16_t v) {
  unsigned char b[2];
  exif_set_short(b, EXIF_BYTE_ORDER_INTEL, v);
  PridejZnacku(d, ifd, tag, EXIF_FORMAT_SHORT, 1, b, 2);
}

// ---- JPEG -----------------------------------------------------------------------------------

struct TChybaJpeg {
  jpeg_error_mgr pub;
  std::jmp_buf skok;
};
// error_exit must not return. The jump lands in the setjmp branch of the encoder or decoder, which
// destroys the libjpeg object. The cast is valid because c->err points at pub, the first member.
[[noreturn]] void ChybaJpeg(j_common_ptr c) { std::longjmp(reinterpret_cast<TChybaJpeg*>(c->err)->skok, 1); }
// Swallows libjpeg warnings, so decoding the deliberately damaged JPEGs prints nothing.
void ZpravaJpeg(j_common_ptr, int) {}

// ---- TIFF -----------------------------------------------------------------------------------

enum : uint16_t { tBYTE = 1, tASCII = 2, tSHORT = 3, tLONG = 4, tRATIONAL = 5, tSRATIONAL = 10 };

// pocet is the number of values of type typ, not a byte count; data holds all of them.
struct TZnacka {
  uint16_t tag;
  uint16_t typ;
  uint32_t pocet;
  std::vector<uint8_t> data;  // little-endian value bytes
};

void U16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void U32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
// Overwrites in place an offset that becomes known only after more bytes are appended; pos + 3
// must already lie inside v.
void Prepis32(std::vector<uint8_t>& v, size_t pos, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[pos + i] = static_cast<uint8_t>(x >> (8 * i));
}

TZnacka Short(uint16_t tag, std::initializer_list<uint16_t> hodnoty) {
  TZnacka z{tag, tSHORT, static_cast<uint32_t>(hodnoty.size()), {}};
  for (uint16_t h : hodnoty) U16(z.data, h);
  return z;
}
TZnacka Long(uint16_t tag, uint32_t h) {
  TZnacka z{tag, tLONG, 1, {}};
  U32(z.data, h);
  return z;
}
TZnacka Byte(uint16_t tag, std::initializer_list<uint8_t> hodnoty) {
  return {tag, tBYTE, static_cast<uint32_t>(hodnoty.size()), std::vector<uint8_t>(hodnoty)};
}
TZnacka Ascii(uint16_t tag, const std::string& s) {
  TZnacka z{tag, tASCII, static_cast<uint32_t>(s.size() + 1), std::vector<uint8_t>(s.begin(), s.end())};
  z.data.push_back(0);
  return z;
}
// Both rational kinds store two 32-bit words per value. The cast keeps the two's-complement bits,
// so a signed -1 becomes 0xFFFFFFFF.
TZnacka Zlomky(uint16_t tag, uint16_t typ, std::initializer_list<std::pair<int32_t, int32_t>> hodnoty) {
  TZnacka z{tag, typ, static_cast<uint32_t>(hodnoty.size()), {}};
  for (auto [c, j] : hodnoty) {
    U32(z.data, static_cast<uint32_t>(c));
    U32(z.data, static_cast<uint32_t>(j));
  }
  return z;
}

// Appends an IFD (sorted tags, values longer than 4 bytes after it) at the end of `v`; returns
// the offset of the IFD. `dalsi` patches: tag -> position in `v` of its 4-byte value, for offsets
// filled in later.
size_t ZapisIfd(std::vector<uint8_t>& v, std::vector<TZnacka> znacky,
                std::vector<std::pair<uint16_t, size_t>>* pozice) {
  // Entries must appear in ascending tag order; the sort works on the by-value copy.
  std::sort(znacky.begin(), znacky.end(), [](const TZnacka& a, const TZnacka& b) { return a.tag < b.tag; });
  // Keeps the IFD at an even offset.
  if (v.size() % 2) v.push_back(0);
  const size_t zacatek = v.size();
  U16(v, static_cast<uint16_t>(znacky.size()));
  // The out-of-line area starts after the 2-byte count, 12 bytes per entry and the 4-byte next
  // link. For example, an IFD at 8 with 21 tags gives 8 + 2 + 252 + 4 = 266.
  size_t data = zacatek + 2 + 12 * znacky.size() + 4;
  std::vector<uint8_t> navic;
  for (const TZnacka& z : znacky) {
    U16(v, z.tag);
    U16(v, z.typ);
    U32(v, z.pocet);
    // Records where this entry's 4-byte value field starts, before it is written.
    if (pozice) pozice->emplace_back(z.tag, v.size());
    // Values of up to 4 bytes sit inline, zero-padded on the right; longer ones get an offset into
    // the area after the IFD.
    if (z.data.size() <= 4) {
      std::vector<uint8_t> d = z.data;
      d.resize(4, 0);
      v.insert(v.end(), d.begin(), d.end());
    } else {
      U32(v, static_cast<uint32_t>(data + navic.size()));
      navic.insert(navic.end(), z.data.begin(), z.data.end());
      // Pads so the next out-of-line value also starts at an even offset.
      if (navic.size() % 2) navic.push_back(0);
    }
  }
  U32(v, 0);  // no next IFD
  v.insert(v.end(), navic.begin(), navic.end());
  return zacatek;
}

size_t Pozice(const std::vector<std::pair<uint16_t, size_t>>& p, uint16_t tag) {
  for (auto [t, pos] : p)
    if (t == tag) return pos;
  // Reached only when a patched tag was not in the IFD's tag list.
  throw std::logic_error("tag not written");
}

}  // namespace

std::vector<uint8_t> ExifApp1Testu(uint16_t orientace, uint32_t casCitatel, uint32_t casJmenovatel) {
  ExifData* d = exif_data_new();
  // Turning this off stops libexif from adding or altering tags to meet the specification, so only
  // the tags below are written.
  exif_data_unset_option(d, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_set_byte_order(d, EXIF_BYTE_ORDER_INTEL);
  exif_data_set_data_type(d, EXIF_DATA_TYPE_COMPRESSED);
  PridejText(d, EXIF_IFD_0, EXIF_TAG_MAKE, "KelvoraCam");
  PridejText(d, EXIF_IFD_0, EXIF_TAG_MODEL, "Test DNG");
  PridejShort(d, EXIF_IFD_0, EXIF_TAG_ORIENTATION, orientace);
  PridejRational(d, EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, casCitatel, casJmenovatel);
  PridejRational(d, EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, 28, 10);
  PridejShort(d, EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, 200);
  PridejText(d, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2024:01:02 03:04:05");
  unsigned char* buf = nullptr;
  unsigned int delka = 0;
  // The buffer comes back from libexif; it is copied into the vector and released with free.
  exif_data_save_data(d, &buf, &delka);
  std::vector<uint8_t> v(buf, buf + delka);
  std::free(buf);
  exif_data_unref(d);
  return v;
}

std::vector<uint8_t> ZakodujJpegTestu(const std::vector<uint8_t>& pixely, uint32_t sirka, uint32_t vyska,
                                      int slozek, int kvalita, const std::vector<uint8_t>& app1) {
  jpeg_compress_struct c{};
  TChybaJpeg chyba{};
  c.err = jpeg_std_error(&chyba.pub);
  chyba.pub.error_exit = ChybaJpeg;
  unsigned char* vystup = nullptr;
  unsigned long delka = 0;
  // A nonzero return means ChybaJpeg jumped here. The compressor is destroyed and any partial
  // output is freed before throwing.
  if (setjmp(chyba.skok)) {
    jpeg_destroy_compress(&c);
    std::free(vystup);
    throw std::runtime_error("JPEG encoding failed");
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &vystup, &delka);
  c.image_width = sirka;
  c.image_height = vyska;
  c.input_components = slozek;
  c.in_color_space = slozek == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, kvalita, TRUE);
  // The JFIF APP0 marker is suppressed when an APP1 block is given, so the APP1 is the first
  // marker after SOI.
  c.write_JFIF_header = app1.empty() ? TRUE : FALSE;
  jpeg_start_compress(&c, TRUE);
  // libjpeg accepts extra markers only after jpeg_start_compress and before the first scanline.
  if (!app1.empty()) jpeg_write_marker(&c, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
  // Row stride of the interleaved input. pixely must hold sirka * vyska * slozek bytes, for
  // example 40 * 30 * 3 = 3600.
  const size_t radek = size_t(sirka) * slozek;
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = const_cast<JSAMPROW>(pixely.data() + c.next_scanline * radek);
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> v(vystup, vystup + delka);
  std::free(vystup);
  return v;
}

bool DekodujJpegTestu(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& rgb, uint32_t& sirka,
                      uint32_t& vyska) {
  jpeg_decompress_struct d{};
  TChybaJpeg chyba{};
  d.err = jpeg_std_error(&chyba.pub);
  chyba.pub.error_exit = ChybaJpeg;
  chyba.pub.emit_message = ZpravaJpeg;
  // On any libjpeg error it returns false; rgb, sirka and vyska may already be partly set.
  if (setjmp(chyba.skok)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&d, TRUE);
  // Asking for RGB output makes greyscale JPEGs decode to 3 channels as well.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  sirka = d.output_width;
  vyska = d.output_height;
  rgb.resize(size_t(sirka) * vyska * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = rgb.data() + size_t(d.output_scanline) * sirka * 3;
    jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}

std::vector<uint8_t> ObrazekNahleduTestu(uint32_t sirka, uint32_t vyska, int slozek, bool sum) {
  std::vector<uint8_t> v(size_t(sirka) * vyska * slozek);
  // A fixed xorshift seed makes the noisy texture identical on every run.
  uint32_t x32 = 12345;
  for (uint32_t y = 0; y < vyska; ++y)
    for (uint32_t x = 0; x < sirka; ++x)
      for (int k = 0; k < slozek; ++k) {
        // Channel 0 ramps across x, channel 1 down y, and channel 2 stays at 128. With sirka 40, x
        // = 39 gives 255. max(1u, ...) prevents division by zero for a width or height of 1.
        int h = k == 0   ? int(x * 255 / std::max(1u, sirka - 1))
                : k == 1 ? int(y * 255 / std::max(1u, vyska - 1))
                         : 128;
        // Greyscale replaces this with a diagonal ramp: at 40x30, x + y reaches 68, giving 255.
        if (slozek == 1) h = int((x + y) * 255 / std::max(1u, sirka + vyska - 2));
        if (sum) {
          x32 ^= x32 << 13;
          x32 ^= x32 >> 17;
          x32 ^= x32 << 5;
          // Adds noise from -30 to +30, clamped back into the byte range.
          h = std::clamp(h + int(x32 % 61) - 30, 0, 255);
        }
        v[(size_t(y) * sirka + x) * slozek + k] = static_cast<uint8_t>(h);
      }
  return v;
}

DngSoubor VytvorDng(const DngParametry& p) {
  DngSoubor vysledek;
  if (p.nahled) {
    vysledek.pixelyNahledu = ObrazekNahleduTestu(p.nahledSirka, p.nahledVyska, p.nahledSlozek, p.nahledSum);
    vysledek.jpeg = ZakodujJpegTestu(vysledek.pixelyNahledu, p.nahledSirka, p.nahledVyska, p.nahledSlozek,
                                     p.kvalita, p.exif ? ExifApp1Testu(p.orientace) : std::vector<uint8_t>{});
    // min keeps a limit larger than the JPEG from growing the buffer with zeros.
    if (p.oriznoutJpeg) vysledek.jpeg.resize(std::min(vysledek.jpeg.size(), p.oriznoutJpeg));
    if (p.bezKvantovani) {
      std::vector<uint8_t>& j = vysledek.jpeg;
      // Starts at 2 to skip SOI.
      for (size_t i = 2; i + 1 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] == 0xDB) j[i + 1] = 0xEE;  // DQT becomes an APP14 block
    }
  }

  std::vector<uint8_t>& v = vysledek.bajty;
  // Byte-order mark "II", magic 42, then the first IFD's offset, which is 8.
  v = {'I', 'I', 42, 0};
  U32(v, 8);

  // IFD 0: the preview (or, without one, a tiny uncompressed RGB thumbnail) and the DNG tags.
  const bool jpeg = p.nahled;
  // Without a preview, IFD 0 describes a 4x4 uncompressed RGB filler whose bytes are all 100.
  const uint32_t nw = jpeg ? p.nahledSirka : 4, nh = jpeg ? p.nahledVyska : 4;
  const int ns = jpeg ? p.nahledSlozek : 3;
  const std::vector<uint8_t> bitmapa(size_t(nw) * nh * 3, 100);
  const uint32_t delkaNahledu = static_cast<uint32_t>(jpeg ? vysledek.jpeg.size() : bitmapa.size());
  // Tags 273 and 330 start as 0 and are patched below with the preview data and sub-IFD offsets.
  // Compression and photometric values depend on whether a JPEG is embedded and how many
  // components it has.
  std::vector<TZnacka> ifd0 = {
      Long(254, 1),
      Long(256, nw),
      Long(257, nh),
      ns == 1 ? Short(258, {8}) : Short(258, {8, 8, 8}),
      Short(259, {uint16_t(jpeg ? 7 : 1)}),
      Short(262, {uint16_t(jpeg ? (ns == 1 ? 1 : 6) : 2)}),
      Ascii(271, "KelvoraCam"),
      Ascii(272, "Test DNG"),
      Long(273, 0),
      Short(274, {1}),
      Short(277, {uint16_t(ns)}),
      Long(278, nh),
      Long(279, delkaNahledu),
      Short(284, {1}),
      Long(330, 0),
      Byte(50706, {1, 4, 0, 0}),
      Byte(50707, {1, 1, 0, 0}),
      Ascii(50708, "Kelvora Test Camera"),
      Zlomky(50721, tSRATIONAL, {{1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}}),
      Zlomky(50728, tRATIONAL, {{1, 1}, {1, 1}, {1, 1}}),
      Short(50778, {21}),
  };
  std::vector<std::pair<uint16_t, size_t>> poz0;
  // v is 8 bytes long here, so IFD 0 lands exactly where the header points.
  ZapisIfd(v, ifd0, &poz0);

  // Sub-IFD: the CFA image, 16-bit little-endian, RGGB.
  const std::vector<TZnacka> syrovy = {
      Long(254, 0),
      Long(256, p.sirka),
      Long(257, p.vyska),
      Short(258, {16}),
      Short(259, {1}),
      Short(262, {32803}),
      Long(273, 0),
      Short(277, {1}),
      Long(278, p.vyska),
      Long(279, p.sirka * p.vyska * 2),
      Short(284, {1}),
      Short(33421, {2, 2}),
      Byte(33422, {0, 1, 1, 2}),
      Long(50714, 0),
      Long(50717, 65535),
  };
  std::vector<std::pair<uint16_t, size_t>> poz1;
  // The sub-IFD follows IFD 0's out-of-line data; its offset is then written into IFD 0's tag 330.
  const size_t sub = ZapisIfd(v, syrovy, &poz1);
  Prepis32(v, Pozice(poz0, 330), static_cast<uint32_t>(sub));

  // Pixel data.
  if (v.size() % 2) v.push_back(0);
  // The preview's offset is patched before its bytes are appended, so it equals the current end of
  // v.
  Prepis32(v, Pozice(poz0, 273), static_cast<uint32_t>(v.size()));
  if (jpeg)
    v.insert(v.end(), vysledek.jpeg.begin(), vysledek.jpeg.end());
  else
    v.insert(v.end(), bitmapa.begin(), bitmapa.end());
  if (v.size() % 2) v.push_back(0);
  // Tag 279 of the sub-IFD declares sirka * vyska * 2 bytes, matching the one U16 per pixel
  // written below.
  Prepis32(v, Pozice(poz1, 273), static_cast<uint32_t>(v.size()));
  for (uint32_t y = 0; y < p.vyska; ++y)
    for (uint32_t x = 0; x < p.sirka; ++x) {
      // A gradient per CFA colour, so every channel of the decode carries signal.
      const int barva = (y % 2) * 2 + (x % 2);  // 0 R, 1 G, 2 G, 3 B
      // At the default 64x48, x = 63 and y = 47 give barva 3, so h = 4000 + 39375 + 9000 + 9791 =
      // 62166. The min below clips larger sizes at 65535.
      const uint32_t h = 4000 + (x * 40000) / std::max(1u, p.sirka) + uint32_t(barva) * 3000 +
                         (y * 10000) / std::max(1u, p.vyska);
      U16(v, static_cast<uint16_t>(std::min<uint32_t>(h, 65535)));
    }
  return vysledek;
}

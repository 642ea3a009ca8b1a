#include "formats/jpeg.h"

#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>
// jpeglib.h must come first: jerror.h uses its types.
#include <fmt/format.h>
#include <jerror.h>

namespace {

// Any Huffman-coded JPEG needs at least one bit per 8x8 block of its most subsampled layout, so
// real images stay far below 1024 pixels per byte; a small file that declares a huge image is
// refused before anything is allocated.
constexpr uint64_t PixeluNaBajt = 1024;
constexpr uint64_t VzdyPovolenychPixelu = uint64_t{1} << 20;
constexpr uint64_t NejvicePixelu = uint64_t{1} << 28;
// Each scan of a progressive image walks the whole coefficient buffer: bound the work.
constexpr int NejviceSkenu = 500;
// The library's own buffers (whole-image coefficients of progressive files).
constexpr long NejvicePametiKnihovny = 2L << 30;
constexpr int RadkuNaVolani = 16;

// Error manager: libjpeg's default error_exit calls exit(); ours jumps back with the message.
struct TChyby {
  jpeg_error_mgr pub;  // first member: libjpeg hands back a pointer to it
  std::jmp_buf skok;
  char zprava[JMSG_LENGTH_MAX];
};

[[noreturn]] void KonecChybou(j_common_ptr c) {
  auto* e = reinterpret_cast<TChyby*>(c->err);
  c->err->format_message(c, e->zprava);
  std::longjmp(e->skok, 1);
}

void Hlaseni(j_common_ptr c, int uroven) {
  if (uroven >= 0) return;  // trace output
  c->err->num_warnings++;
  // The memory source reports the end of the data as a warning and pads with a fake EOI, which
  // would show a grey lower part: a truncated file is an error here.
  if (c->err->msg_code == JWRN_JPEG_EOF) KonecChybou(c);
}

void HlidejSkeny(j_common_ptr c) {
  if (!c->is_decompressor) return;
  const auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->input_scan_number > NejviceSkenu) {
    auto* e = reinterpret_cast<TChyby*>(c->err);
    std::snprintf(e->zprava, sizeof e->zprava, "JPEG stream has more than %d scans", NejviceSkenu);
    std::longjmp(e->skok, 1);
  }
}

void NastavChyby(TChyby& ch) {
  jpeg_std_error(&ch.pub);
  ch.pub.error_exit = KonecChybou;
  ch.pub.emit_message = Hlaseni;
  ch.zprava[0] = '\0';
}

struct TDekodovani {
  jpeg_decompress_struct ci{};
  TChyby chyby{};
  jpeg_progress_mgr prubeh{};
  TDataBlok vystup;
  uint32_t sirka = 0;
  uint32_t vyska = 0;
};

void PrevedCmykRadek(const JSAMPLE* cmyk, uint8_t* rgb, uint32_t sirka, bool adobe) {
  // Adobe writes CMYK inverted (0 = full ink); others store ink amounts.
  for (uint32_t x = 0; x < sirka; ++x, cmyk += 4, rgb += 3) {
    uint32_t c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!adobe) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    rgb[0] = static_cast<uint8_t>((c * k + 127) / 255);
    rgb[1] = static_cast<uint8_t>((m * k + 127) / 255);
    rgb[2] = static_cast<uint8_t>((y * k + 127) / 255);
  }
}

// Everything that may longjmp lives here; `d` outlives the jump, and no object with a destructor
// is created between setjmp and the calls that can jump.
bool Dekoduj(TDekodovani& d, const uint8_t* data, size_t delka, int deleni, uint32_t delsiStranaNad) {
  jpeg_decompress_struct& ci = d.ci;
  NastavChyby(d.chyby);
  ci.err = &d.chyby.pub;
  if (setjmp(d.chyby.skok)) return false;
  jpeg_create_decompress(&ci);
  ci.mem->max_memory_to_use = NejvicePametiKnihovny;
  d.prubeh.progress_monitor = HlidejSkeny;
  ci.progress = &d.prubeh;
  jpeg_mem_src(&ci, data, static_cast<unsigned long>(delka));
  if (jpeg_read_header(&ci, TRUE) != JPEG_HEADER_OK) {
    std::snprintf(d.chyby.zprava, sizeof d.chyby.zprava, "JPEG stream holds no image");
    return false;
  }

  const uint64_t pixelu = uint64_t{ci.image_width} * ci.image_height;
  const uint64_t unese = delka > NejvicePixelu / PixeluNaBajt ? NejvicePixelu : delka * PixeluNaBajt;
  if (pixelu > std::max(unese, VzdyPovolenychPixelu) || pixelu > NejvicePixelu) {
    std::snprintf(d.chyby.zprava, sizeof d.chyby.zprava,
                  "JPEG declares %u x %u pixels, more than its %zu bytes can hold", ci.image_width,
                  ci.image_height, delka);
    return false;
  }

  const bool cmyk = ci.jpeg_color_space == JCS_CMYK || ci.jpeg_color_space == JCS_YCCK;
  ci.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  if (delsiStranaNad > 0) {
    // The coarsest scaling whose longer side stays above the bound.
    const uint64_t delsi = std::max(ci.image_width, ci.image_height);
    deleni = 1;
    for (int d8 : {8, 4, 2})
      if ((delsi + d8 - 1) / d8 > delsiStranaNad) {
        deleni = d8;
        break;
      }
  }
  ci.scale_num = 1;
  ci.scale_denom = static_cast<unsigned>(deleni);
  jpeg_calc_output_dimensions(&ci);
  if (ci.output_components != (cmyk ? 4 : 3) || ci.output_width == 0 || ci.output_height == 0) {
    std::snprintf(d.chyby.zprava, sizeof d.chyby.zprava, "JPEG colour layout not supported");
    return false;
  }
  const size_t krok = size_t{ci.output_width} * 3;
  d.vystup = TDataBlok::Alokuj(krok * ci.output_height);
  if (d.vystup.Prazdny()) {
    std::snprintf(d.chyby.zprava, sizeof d.chyby.zprava, "not enough memory for %u x %u pixels",
                  ci.output_width, ci.output_height);
    return false;
  }

  jpeg_start_decompress(&ci);
  uint8_t* const cil = d.vystup.Data();
  JSAMPARRAY mezi = nullptr;
  if (cmyk)
    mezi = ci.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&ci), JPOOL_IMAGE, ci.output_width * 4, 1);
  while (ci.output_scanline < ci.output_height) {
    const JDIMENSION y = ci.output_scanline;
    JDIMENSION precteno;
    if (cmyk) {
      precteno = jpeg_read_scanlines(&ci, mezi, 1);
      if (precteno == 1) PrevedCmykRadek(mezi[0], cil + y * krok, ci.output_width, ci.saw_Adobe_marker);
    } else {
      // Straight into the output rows.
      JSAMPROW radky[RadkuNaVolani];
      const JDIMENSION n = std::min<JDIMENSION>(RadkuNaVolani, ci.output_height - y);
      for (JDIMENSION i = 0; i < n; ++i) radky[i] = cil + size_t{y + i} * krok;
      precteno = jpeg_read_scanlines(&ci, radky, n);
    }
    if (precteno == 0) {
      std::snprintf(d.chyby.zprava, sizeof d.chyby.zprava, "JPEG decoder stopped at row %u", y);
      return false;
    }
  }
  jpeg_finish_decompress(&ci);
  d.sirka = ci.output_width;
  d.vyska = ci.output_height;
  return true;
}

// Destination that grows a malloc'd buffer (libjpeg calls it from C, so no exceptions).
struct TCil {
  jpeg_destination_mgr pub;  // first member
  uint8_t* data = nullptr;
  size_t kapacita = 0;
  size_t delka = 0;
};

void CilZacni(j_compress_ptr c) {
  auto* t = reinterpret_cast<TCil*>(c->dest);
  t->pub.next_output_byte = t->data;
  t->pub.free_in_buffer = t->kapacita;
}

boolean CilPlny(j_compress_ptr c) {
  auto* t = reinterpret_cast<TCil*>(c->dest);
  const size_t stara = t->kapacita;
  const size_t nova = stara * 2;
  auto* p = nova > stara ? static_cast<uint8_t*>(std::realloc(t->data, nova)) : nullptr;
  if (!p) ERREXIT1(c, JERR_OUT_OF_MEMORY, 10);
  t->data = p;
  t->kapacita = nova;
  t->pub.next_output_byte = p + stara;
  t->pub.free_in_buffer = nova - stara;
  return TRUE;
}

void CilKonec(j_compress_ptr c) {
  auto* t = reinterpret_cast<TCil*>(c->dest);
  t->delka = t->kapacita - t->pub.free_in_buffer;
}

struct TKodovani {
  jpeg_compress_struct ci{};
  TChyby chyby{};
  TCil cil{};
};

constexpr J_COLOR_SPACE BarvyRgb32 = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

bool Koduj(TKodovani& k, const uint32_t* pixely, int sirka, int vyska, int pixeluNaRadek, int kvalita,
           const std::vector<uint8_t>& app1) {
  jpeg_compress_struct& ci = k.ci;
  NastavChyby(k.chyby);
  ci.err = &k.chyby.pub;
  if (setjmp(k.chyby.skok)) return false;
  jpeg_create_compress(&ci);

  k.cil.kapacita = std::max<size_t>(size_t{65536}, size_t(sirka) * size_t(vyska) / 4);
  k.cil.data = static_cast<uint8_t*>(std::malloc(k.cil.kapacita));
  if (!k.cil.data) ERREXIT1(&ci, JERR_OUT_OF_MEMORY, 11);
  k.cil.pub.init_destination = CilZacni;
  k.cil.pub.empty_output_buffer = CilPlny;
  k.cil.pub.term_destination = CilKonec;
  ci.dest = &k.cil.pub;

  ci.image_width = static_cast<JDIMENSION>(sirka);
  ci.image_height = static_cast<JDIMENSION>(vyska);
  ci.input_components = 4;
  ci.in_color_space = BarvyRgb32;
  jpeg_set_defaults(&ci);
  jpeg_set_quality(&ci, std::clamp(kvalita, 1, 100), TRUE);
  jpeg_start_compress(&ci, TRUE);
  if (!app1.empty()) jpeg_write_marker(&ci, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
  // The compressor only reads the input rows.
  auto* zdroj = reinterpret_cast<JSAMPLE*>(const_cast<uint32_t*>(pixely));
  const size_t krok = size_t(pixeluNaRadek) * 4;
  while (ci.next_scanline < ci.image_height) {
    JSAMPROW radky[RadkuNaVolani];
    const JDIMENSION y = ci.next_scanline;
    const JDIMENSION n = std::min<JDIMENSION>(RadkuNaVolani, ci.image_height - y);
    for (JDIMENSION i = 0; i < n; ++i) radky[i] = zdroj + size_t{y + i} * krok;
    jpeg_write_scanlines(&ci, radky, n);
  }
  jpeg_finish_compress(&ci);
  return true;
}

}  // namespace

bool DekodujJpeg(const uint8_t* data, size_t delka, TDataBlok& rgb, uint32_t& sirka, uint32_t& vyska,
                 std::string& chyba, int deleni, uint32_t delsiStranaNad) {
  if (deleni != 1 && deleni != 2 && deleni != 4 && deleni != 8) {
    chyba = fmt::format("JPEG scaling 1/{} not supported", deleni);
    return false;
  }
  if (!data || delka < 4) {
    chyba = "not a JPEG file";
    return false;
  }
  TDekodovani d;
  const bool ok = Dekoduj(d, data, delka, deleni, delsiStranaNad);
  jpeg_destroy_decompress(&d.ci);
  if (!ok) {
    chyba = d.chyby.zprava[0] ? d.chyby.zprava : "JPEG decoding failed";
    return false;
  }
  rgb = std::move(d.vystup);
  sirka = d.sirka;
  vyska = d.vyska;
  return true;
}

bool ZakodujJpeg(const uint32_t* pixely, int sirka, int vyska, int pixeluNaRadek, int kvalita,
                 const std::vector<uint8_t>& app1, std::vector<uint8_t>& vystup, std::string& chyba) {
  if (!pixely || sirka <= 0 || vyska <= 0 || sirka > JPEG_MAX_DIMENSION || vyska > JPEG_MAX_DIMENSION ||
      pixeluNaRadek < sirka) {
    chyba = fmt::format("cannot encode a bitmap of {} x {} pixels (stride {})", sirka, vyska, pixeluNaRadek);
    return false;
  }
  if (app1.size() > 65533) {
    chyba = fmt::format("APP1 block of {} bytes is larger than 65533", app1.size());
    return false;
  }
  TKodovani k;
  bool ok = Koduj(k, pixely, sirka, vyska, pixeluNaRadek, kvalita, app1);
  jpeg_destroy_compress(&k.ci);
  if (ok) {
    try {
      vystup.assign(k.cil.data, k.cil.data + k.cil.delka);
    } catch (const std::bad_alloc&) {
      std::snprintf(k.chyby.zprava, sizeof k.chyby.zprava, "not enough memory for the JPEG stream");
      ok = false;
    }
  }
  std::free(k.cil.data);
  if (!ok) chyba = k.chyby.zprava[0] ? k.chyby.zprava : "JPEG encoding failed";
  return ok;
}

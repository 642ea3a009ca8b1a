/*
 * Reads and writes EXIF data in JPEG streams with libexif. A walk over the JPEG header segments
 * finds the APP1 block holding EXIF; PrectiExif loads it, lists each tag's name and shown value
 * into a table and on stdout, and keeps a copy of the listed tags and the orientation in the
 * shared state. VlozExif builds a new block either from those kept tags (camera images) or from
 * FITS header keywords, and splices it in after any leading APP0 segments in place of the old EXIF
 * segments; UlozExif writes the result to a file. Helpers parse FITS numbers, strings and dates,
 * shorten exposure fractions and turn doubles into 32-bit rationals.
 */
#include "formats/exif.h"

#include <fmt/format.h>
#include <libexif/exif-content.h>
#include <libexif/exif-entry.h>
#include <libexif/exif-mem.h>
#include <libexif/exif-tag.h>
#include <libexif/exif-utils.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "common/pomocne_fce.h"
#include "common/soubor_io.h"

namespace {

// A JPEG length field holds at most 65535 and counts its own 2 bytes, leaving 65533 for the
// payload.
constexpr size_t NejvetsiBlok = 65533;  // APP1 payload: 65,535 minus the length field
constexpr uint8_t HlavickaExif[6] = {'E', 'x', 'i', 'f', 0, 0};
// The IFDs whose tags are listed and kept, in the order they usually stand in a block.
constexpr ExifIfd VypsaneIfd[] = {EXIF_IFD_0, EXIF_IFD_EXIF, EXIF_IFD_GPS, EXIF_IFD_INTEROPERABILITY, EXIF_IFD_1};
// The IFDs an export copies: IFD 1 describes the camera's thumbnail, which an export lacks.
constexpr ExifIfd KopirovaneIfd[] = {EXIF_IFD_0, EXIF_IFD_EXIF, EXIF_IFD_GPS, EXIF_IFD_INTEROPERABILITY};

// Lets a unique_ptr release the data through libexif's reference count.
struct TUvolniExif {
  void operator()(ExifData* d) const { exif_data_unref(d); }
};
using TExifData = std::unique_ptr<ExifData, TUvolniExif>;

// Returns null when libexif cannot allocate; every caller turns that into bad_alloc.
TExifData NovaExifData() {
  TExifData d(exif_data_new());
  // By default the loader "fixes" the data after reading (it invents and drops tags) and
  // drops the tags it has no name for.
  if (d) {
    exif_data_unset_option(d.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_unset_option(d.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  }
  return d;
}

locale_t LokaleC() {
  // Created once, on first use; if newlocale fails it stays null and TLokaleC then changes
  // nothing.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// libexif formats numbers with printf and translates its texts with gettext, both after the
// calling thread's locale (Czech would give "f/2,8" and Czech words). Runs a scope in the C locale
// on this thread only.
class TLokaleC {
 public:
  TLokaleC() {
    // uselocale changes only the calling thread and returns the thread's previous locale, which
    // the destructor restores.
    if (LokaleC()) puvodni_ = uselocale(LokaleC());
  }
  ~TLokaleC() {
    if (puvodni_) uselocale(puvodni_);
  }
  TLokaleC(const TLokaleC&) = delete;
  TLokaleC& operator=(const TLokaleC&) = delete;

 private:
  locale_t puvodni_ = static_cast<locale_t>(nullptr);
};

// --- JPEG header segments ---

struct TSegment {
  size_t Zacatek = 0;  // first byte (an 0xFF)
  size_t Delka = 0;    // whole segment: fill bytes, marker, length field and payload
  uint8_t Znacka = 0;
  const uint8_t* Obsah = nullptr;  // payload after the length field
  size_t DelkaObsahu = 0;
};

struct THlavickaJpeg {
  std::vector<TSegment> Segmenty;  // from SOI up to SOS, EOI or the first byte that is no segment
  size_t Konec = 2;                // where the walk stopped; the rest is copied as it is
  uint32_t Sirka = 0, Vyska = 0;   // from the frame header, 0 when none was seen
};

bool JeExifSegment(const TSegment& s) {
  // Requires a payload of at least 6 bytes that starts with "Exif" and two zero bytes.
  return s.Znacka == 0xE1 && s.DelkaObsahu >= sizeof HlavickaExif &&
         std::memcmp(s.Obsah, HlavickaExif, sizeof HlavickaExif) == 0;
}

// Frame headers are C0..CF except C4, C8 and CC, which use that range for other segments.
bool JeSof(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// False when the data do not start with SOI.
bool ProjdiHlavicku(const uint8_t* d, size_t n, THlavickaJpeg& h) {
  if (!d || n < 2 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t p = 2;
  // Each segment must begin with 0xFF; any other byte ends the walk and is kept in the copied
  // remainder.
  while (p < n && d[p] == 0xFF) {
    size_t q = p;
    while (q < n && d[q] == 0xFF) ++q;  // fill bytes
    if (q >= n) break;
    const uint8_t m = d[q];
    // SOS, EOI, the D0..D8 markers, 00 and 01 carry no length field the walk can follow, so the
    // walk stops there.
    if (m == 0xDA || m == 0xD9 || m == 0x00 || (m >= 0xD0 && m <= 0xD8) || m == 0x01) break;
    // Needs the marker byte and two length bytes.
    if (n - q < 3) break;
    const size_t delka = size_t{d[q + 1]} << 8 | d[q + 2];
    // The length counts its own two bytes, and it must fit inside the n - q - 1 bytes that follow
    // the marker.
    if (delka < 2 || delka > n - q - 1) break;
    TSegment s;
    s.Zacatek = p;
    // Worked case: FF at p = 2, marker at q = 3, length 16 gives Delka = 3 + 1 + 16 - 2 = 18 bytes
    // (FF, marker and 16).
    s.Delka = q + 1 + delka - p;
    s.Znacka = m;
    s.Obsah = d + q + 3;
    s.DelkaObsahu = delka - 2;
    // Only the first frame header sets the size; its payload holds a precision byte, then height
    // and width as big-endian 16-bit numbers.
    if (JeSof(m) && s.DelkaObsahu >= 5 && h.Sirka == 0) {
      h.Vyska = uint32_t{s.Obsah[1]} << 8 | s.Obsah[2];
      h.Sirka = uint32_t{s.Obsah[3]} << 8 | s.Obsah[4];
    }
    h.Segmenty.push_back(s);
    p += s.Delka;
  }
  h.Konec = p;
  return true;
}

// --- Tags ---

// The name of a tag as listed: its name in its IFD, else its name in any IFD (a known tag in
// an unusual place), else "Tag 0x" and its number.
std::string JmenoZnacky(ExifTag tag, ExifIfd ifd) {
  const char* jmeno = exif_tag_get_name_in_ifd(tag, ifd);
  if (!jmeno || !*jmeno) jmeno = exif_tag_get_name(tag);
  if (jmeno && *jmeno) return jmeno;
  // An unknown tag number 0x9999 would be listed as "Tag 0x9999".
  return fmt::format("Tag 0x{:04X}", static_cast<unsigned>(tag));
}

// A tag the library knows in this IFD: only these are copied into exports.
bool ZnamaZnacka(ExifTag tag, ExifIfd ifd) {
  const char* jmeno = exif_tag_get_name_in_ifd(tag, ifd);
  return jmeno && *jmeno;
}

std::string ZobrazeniZnacky(ExifEntry* e, ExifByteOrder poradi) {
  // The size check makes sure one 8-byte rational is there before it is read.
  if (e->tag == EXIF_TAG_EXPOSURE_TIME && e->format == EXIF_FORMAT_RATIONAL && e->size >= 8) {
    // The library shows "1/125 sec." and rounds 1.3 s to "1": the rule below needs the fraction.
    const ExifRational r = exif_get_rational(e->data, poradi);
    return fmt::format("{}/{}", r.numerator, r.denominator);
  }
  char text[2048];
  TLokaleC c;
  // The last byte is forced to zero afterwards so the text is always terminated within the buffer.
  exif_entry_get_value(e, text, sizeof text);
  text[sizeof text - 1] = '\0';
  return std::string(text);
}

bool PridejZnacku(ExifData* ed, ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned long komponent,
                  const uint8_t* data, size_t velikost) {
  // Empty data and data larger than one segment's payload are refused before anything is
  // allocated.
  if (velikost == 0 || velikost > NejvetsiBlok) return false;
  ExifMem* mem = exif_mem_new_default();
  if (!mem) return false;
  ExifEntry* e = exif_entry_new_mem(mem);
  bool ok = false;
  if (e) {
    // The data come from the entry's own allocator, so libexif frees them along with the entry.
    e->data = static_cast<unsigned char*>(exif_mem_alloc(mem, static_cast<ExifLong>(velikost)));
    if (e->data) {
      std::memcpy(e->data, data, velikost);
      e->size = static_cast<unsigned int>(velikost);
      e->tag = tag;
      e->format = format;
      e->components = komponent;
      exif_content_add_entry(ed->ifd[ifd], e);
      // A parent set on the entry shows the content accepted it; otherwise the tag counts as not
      // added.
      ok = e->parent != nullptr;
    }
    // Drops this function's reference; the content, if it took the entry, holds its own.
    exif_entry_unref(e);
  }
  exif_mem_unref(mem);
  return ok;
}

// The component count includes the terminator, so "ABC" is stored as 4 ASCII components.
bool PridejText(ExifData* ed, ExifIfd ifd, ExifTag tag, const std::string& text) {
  // ASCII with its terminating NUL.
  return PridejZnacku(ed, ifd, tag, EXIF_FORMAT_ASCII, text.size() + 1,
                      reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1);
}

bool PridejZlomek(ExifData* ed, ExifIfd ifd, ExifTag tag, double hodnota) {
  ExifRational r{};
  // Fails for a value that is not finite, not positive or above the 32-bit range, and then no tag
  // is added.
  if (!NaZlomek(hodnota, r.numerator, r.denominator)) return false;
  uint8_t b[8];
  // Written in the block's byte order so that the raw bytes agree with the other tags.
  exif_set_rational(b, exif_data_get_byte_order(ed), r);
  return PridejZnacku(ed, ifd, tag, EXIF_FORMAT_RATIONAL, 1, b, sizeof b);
}

bool PridejCele(ExifData* ed, ExifIfd ifd, ExifTag tag, uint32_t hodnota, bool kratke) {
  uint8_t b[4];
  const ExifByteOrder o = exif_data_get_byte_order(ed);
  if (kratke) {
    // The value is cut to 16 bits for a SHORT tag.
    exif_set_short(b, o, static_cast<ExifShort>(hodnota));
    return PridejZnacku(ed, ifd, tag, EXIF_FORMAT_SHORT, 1, b, 2);
  }
  exif_set_long(b, o, hodnota);
  return PridejZnacku(ed, ifd, tag, EXIF_FORMAT_LONG, 1, b, 4);
}

bool KopirujZnacku(ExifData* ed, ExifIfd ifd, const ExifEntry* e) {
  // Copies the raw bytes unchanged, so the target block must already have the source's byte order.
  return PridejZnacku(ed, ifd, e->tag, e->format, e->components, e->data, e->size);
}

// Tags of a camera image: the known tags of its kept tag set outside IFD 1. The exported pixels
// are already turned upright, the maker note may point anywhere into the original block, and
// the pixel size is the export's.
// Returns the bytes of the tag data copied, which a block must hold.
size_t ZnackyZRaw(ExifData* ed, const THlavickaJpeg& h) {
  // The local shared_ptr keeps the tag set alive through the copy even if the shared state is
  // replaced meanwhile.
  const std::shared_ptr<TExifZnacky> zdroj = Sdileny().NactenyExif;
  size_t bajtu = 0;
  if (!zdroj || !zdroj->Data) return bajtu;
  // The tags are copied byte for byte, so the new block takes over the source's byte order.
  exif_data_set_byte_order(ed, exif_data_get_byte_order(zdroj->Data));
  for (ExifIfd ifd : KopirovaneIfd) {
    const ExifContent* obsah = zdroj->Data->ifd[ifd];
    for (unsigned int i = 0; obsah && i < obsah->count; ++i) {
      const ExifEntry* e = obsah->entries[i];
      if (!e || !e->data) continue;
      if (e->tag == EXIF_TAG_MAKER_NOTE || !ZnamaZnacka(e->tag, ifd)) continue;
      // Orientation is written as 1 because the exported pixels are already upright; rewritten
      // tags are not added to the returned byte count.
      if (ifd == EXIF_IFD_0 && e->tag == EXIF_TAG_ORIENTATION) {
        PridejCele(ed, ifd, e->tag, 1, true);
        continue;
      }
      // Replaced by the export's size only when a frame header supplied one; otherwise the
      // original values are copied.
      if (ifd == EXIF_IFD_EXIF && h.Sirka > 0 &&
          (e->tag == EXIF_TAG_PIXEL_X_DIMENSION || e->tag == EXIF_TAG_PIXEL_Y_DIMENSION)) {
        const uint32_t v = e->tag == EXIF_TAG_PIXEL_X_DIMENSION ? h.Sirka : h.Vyska;
        PridejCele(ed, ifd, e->tag, v, e->format == EXIF_FORMAT_SHORT);
        continue;
      }
      // Only copied tag data are counted; VlozExif refuses the export when this alone exceeds one
      // segment.
      bajtu += e->size;
      KopirujZnacku(ed, ifd, e);
    }
  }
  return bajtu;
}

// Tags of a FITS image (or a SER frame): made from the header keywords.
void ZnackyZFits(ExifData* ed, const IKeyValueTable* tabulka) {
  if (!tabulka) return;
  std::optional<std::string> expozice, datum, ohnisko, prumer, pristroj;
  const int radku = tabulka->PocetRadku();
  for (int r = 0; r < radku; ++r) {
    const std::string klic = tabulka->Klic(r);
    std::optional<std::string>* cil = klic == "EXPTIME"    ? &expozice
                                      : klic == "DATE-OBS" ? &datum
                                      : klic == "FOCALLEN" ? &ohnisko
                                      : klic == "APTDIA"   ? &prumer
                                      : klic == "INSTRUME" ? &pristroj
                                                           : nullptr;
    // Only the first occurrence of each keyword is kept.
    if (cil && !*cil) *cil = tabulka->Hodnota(r);
  }
  double x = 0;
  if (expozice && CisloFits(*expozice, x) && x > 0)
    PridejZlomek(ed, EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, x);
  if (datum) {
    const std::string d = DatumFits(*datum);
    if (!d.empty()) PridejText(ed, EXIF_IFD_0, EXIF_TAG_DATE_TIME, d);
  }
  double f = 0, a = 0;
  if (ohnisko && CisloFits(*ohnisko, f) && f > 0) {
    PridejZlomek(ed, EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH, f);
    if (prumer && CisloFits(*prumer, a) && a > 0) {
      double clona = 0;
      // The ratio goes through its 15-digit text form, so focal length 1000 with aperture 200
      // gives exactly 5.
      if (ParsujDouble(KratkeCislo(f / a), clona)) PridejZlomek(ed, EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, clona);
    }
  }
  if (pristroj) {
    // Quotes are stripped, and an empty model name adds no tag.
    const std::string m = TextFits(*pristroj);
    if (!m.empty()) PridejText(ed, EXIF_IFD_0, EXIF_TAG_MODEL, m);
  }
}

bool JeCislice(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TExifZnacky::~TExifZnacky() {
  if (Data) exif_data_unref(Data);
}

bool PrectiExif(const uint8_t* jpeg, size_t delka, IKeyValueTable* tabulka, std::string& chyba) {
  // Only allocation failures are caught; they become an error text and false.
  try {
    THlavickaJpeg h;
    if (!ProjdiHlavicku(jpeg, delka, h)) {
      chyba = "not a JPEG stream";
      return false;
    }
    const TSegment* blok = nullptr;
    for (const TSegment& s : h.Segmenty)
      if (JeExifSegment(s)) {
        blok = &s;
        break;
      }
    // A stream without an EXIF segment is no error: true, with the table and shared state left as
    // they were.
    if (!blok) return true;

    TExifData ed = NovaExifData();
    if (!ed) throw std::bad_alloc();
    // The options set in NovaExifData keep tags libexif has no name for.
    exif_data_load_data(ed.get(), blok->Obsah, static_cast<unsigned int>(blok->DelkaObsahu));
    const ExifByteOrder poradi = exif_data_get_byte_order(ed.get());
    size_t vsech = 0;
    for (ExifIfd ifd : VypsaneIfd) vsech += ed->ifd[ifd] ? ed->ifd[ifd]->count : 0;
    // Likewise, a block without tags in the listed IFDs changes nothing.
    if (vsech == 0) return true;

    auto znacky = std::make_shared<TExifZnacky>();
    // Ownership passes to TExifZnacky, whose destructor drops the reference.
    znacky->Data = NovaExifData().release();
    if (!znacky->Data) throw std::bad_alloc();
    exif_data_set_byte_order(znacky->Data, poradi);

    std::vector<std::pair<std::string, std::string>> radky;
    std::string vypis;
    int orientace = -1;
    for (ExifIfd ifd : VypsaneIfd) {
      ExifContent* obsah = ed->ifd[ifd];
      for (unsigned int i = 0; obsah && i < obsah->count; ++i) {
        ExifEntry* e = obsah->entries[i];
        if (!e) continue;
        const std::string jmeno = JmenoZnacky(e->tag, ifd);
        std::string text = ZobrazeniZnacky(e, poradi);
        // A tag with an empty shown value is neither listed nor kept.
        if (text.empty()) continue;
        vypis += jmeno;
        vypis += '\n';
        KopirujZnacku(znacky->Data, ifd, e);
        if (e->tag == EXIF_TAG_EXPOSURE_TIME) {
          // The library text here is the fraction from ZobrazeniZnacky, so "13/10" is listed as
          // "1.3 s" and "1/125" as "1/125 s".
          radky.emplace_back(jmeno, TextExpozice(text) + " s");
        } else {
          if (ifd == EXIF_IFD_0 && e->tag == EXIF_TAG_ORIENTATION && e->size >= 2) {
            const ExifShort v = exif_get_short(e->data, poradi);
            // A value outside 1..8 is stored as 0; -1 means no orientation tag, and the shared
            // value is then left alone.
            orientace = v >= 1 && v <= 8 ? v : 0;
          }
          radky.emplace_back(jmeno, std::move(text));
        }
      }
    }

    std::fwrite(vypis.data(), 1, vypis.size(), stdout);
    std::fflush(stdout);
    TSdilenyStav& stav = Sdileny();
    // The shared state is replaced only after the whole block was read, so a failure partway
    // leaves the earlier tags in place.
    stav.NactenyExif = std::move(znacky);
    if (orientace >= 0) stav.JPG_Orientace = static_cast<uint8_t>(orientace);
    if (tabulka) {
      tabulka->Vyprazdni();
      for (const auto& [klic, hodnota] : radky) tabulka->PridejRadek(klic, hodnota);
    }
    return true;
  } catch (const std::bad_alloc&) {
    chyba = "not enough memory for the EXIF data";
    return false;
  }
}

bool VlozExif(const std::vector<uint8_t>& jpeg, const IKeyValueTable* tabulka, TTypOtevrenehoSouboru typ,
              std::vector<uint8_t>& vystup, std::string& chyba) {
  try {
    THlavickaJpeg h;
    if (!ProjdiHlavicku(jpeg.data(), jpeg.size(), h)) {
      chyba = "not a JPEG stream";
      return false;
    }
    TExifData ed = NovaExifData();
    if (!ed) throw std::bad_alloc();
    size_t dat = 0;
    // A camera image reuses the tags kept at reading; any other type builds them from the table's
    // keywords.
    if (typ == tosRaw)
      dat = ZnackyZRaw(ed.get(), h);
    else
      ZnackyZFits(ed.get(), tabulka);
    // Checked before saving, since the copied data alone already exceed one segment.
    if (dat > NejvetsiBlok) {
      chyba = fmt::format(
          "the EXIF block of more than {} bytes is larger than a JPEG segment can hold ({} bytes)", dat,
          NejvetsiBlok);
      return false;
    }

    unsigned char* surovy = nullptr;
    unsigned int velikost = 0;
    exif_data_save_data(ed.get(), &surovy, &velikost);
    std::unique_ptr<unsigned char, decltype(&std::free)> blok(surovy, &std::free);
    // A usable block must at least hold its 6-byte "Exif" header.
    if (!blok || velikost < sizeof HlavickaExif) {
      chyba = "the EXIF block could not be built";
      return false;
    }
    // The saved size includes the IFD structure, so it can exceed the limit even when the data
    // passed the check above.
    if (velikost > NejvetsiBlok) {
      chyba = fmt::format("the EXIF block of {} bytes is larger than a JPEG segment can hold ({} bytes)",
                          velikost, NejvetsiBlok);
      return false;
    }

    std::vector<uint8_t> v;
    // The extra 4 bytes are the new segment's marker and length field.
    v.reserve(jpeg.size() + velikost + 4);
    v.insert(v.end(), jpeg.begin(), jpeg.begin() + 2);  // SOI
    size_t i = 0;
    // JFIF wants its APP0 right after SOI; the EXIF block follows it.
    for (; i < h.Segmenty.size() && h.Segmenty[i].Znacka == 0xE0; ++i) {
      const TSegment& s = h.Segmenty[i];
      v.insert(v.end(), jpeg.begin() + s.Zacatek, jpeg.begin() + s.Zacatek + s.Delka);
    }
    // The length field counts itself: a 1000-byte block gives 1002, written as 0x03 0xEA.
    const size_t delkaSegmentu = size_t{velikost} + 2;
    const uint8_t znacka[4] = {0xFF, 0xE1, static_cast<uint8_t>(delkaSegmentu >> 8),
                               static_cast<uint8_t>(delkaSegmentu & 0xFF)};
    v.insert(v.end(), znacka, znacka + 4);
    v.insert(v.end(), blok.get(), blok.get() + velikost);
    for (; i < h.Segmenty.size(); ++i) {
      const TSegment& s = h.Segmenty[i];
      // Old EXIF segments are left out so only the new block remains; other segments are copied in
      // their order.
      if (JeExifSegment(s)) continue;
      v.insert(v.end(), jpeg.begin() + s.Zacatek, jpeg.begin() + s.Zacatek + s.Delka);
    }
    // Everything from where the walk stopped, scan data included, is copied unchanged.
    v.insert(v.end(), jpeg.begin() + h.Konec, jpeg.end());
    vystup = std::move(v);
    return true;
  } catch (const std::bad_alloc&) {
    chyba = "not enough memory for the EXIF block";
    return false;
  }
}

bool UlozExif(const std::vector<uint8_t>& jpeg, const IKeyValueTable* tabulka, const std::string& cesta,
              TTypOtevrenehoSouboru typ, std::string& chyba) {
  std::vector<uint8_t> soubor;
  if (!VlozExif(jpeg, tabulka, typ, soubor, chyba)) return false;
  // An export replaces no data of the user's (its name is new), so it is not flushed.
  return ZapisSouborBezpecne(cesta, soubor.data(), soubor.size(), false, chyba);
}

// Accepts a sign, digits with an optional point and at least one mantissa digit, an optional E, e,
// D or d exponent with digits, then spaces and either the end or a '/' comment; "1.5D+02 / s"
// gives 150.
bool CisloFits(std::string_view h, double& cislo) {
  size_t i = 0;
  const size_t n = h.size();
  auto cislice = [&] {
    const size_t z = i;
    while (i < n && JeCislice(h[i])) ++i;
    return i - z;
  };
  if (i < n && (h[i] == '+' || h[i] == '-')) ++i;
  size_t mantisa = cislice();
  if (i < n && h[i] == '.') {
    ++i;
    mantisa += cislice();
  }
  if (mantisa == 0) return false;
  // The number is rebuilt with 'E' so that a FITS 'D' exponent can be parsed.
  std::string text(h.substr(0, i));
  if (i < n && (h[i] == 'E' || h[i] == 'e' || h[i] == 'D' || h[i] == 'd')) {
    ++i;
    const size_t z = i;
    if (i < n && (h[i] == '+' || h[i] == '-')) ++i;
    if (cislice() == 0) return false;
    text += 'E';
    text += h.substr(z, i - z);
  }
  while (i < n && h[i] == ' ') ++i;
  if (i < n && h[i] != '/') return false;
  double x = 0;
  // An infinite result is refused along with unparsable text.
  if (!ParsujDouble(text, x) || !std::isfinite(x)) return false;
  cislo = x;
  return true;
}

// A quoted value ends at the first single apostrophe, and a doubled one stands for one apostrophe:
// "'O''Neil' / x" gives "O'Neil".
std::string TextFits(std::string_view h) {
  if (!h.empty() && h.front() == '\'') {
    std::string r;
    for (size_t i = 1; i < h.size(); ++i) {
      if (h[i] != '\'') {
        r += h[i];
      } else if (i + 1 < h.size() && h[i + 1] == '\'') {
        r += '\'';
        ++i;
      } else {
        return r;
      }
    }
    // No closing apostrophe: fall through to the plain rule.
  }
  // Unquoted or unterminated text is cut at the first '/', loses one leading apostrophe and ends
  // at the next; spaces before the '/' are kept.
  std::string_view v = h.substr(0, h.find('/'));
  if (!v.empty() && v.front() == '\'') v.remove_prefix(1);
  return std::string(v.substr(0, v.find('\'')));
}

std::string DatumFits(std::string_view hodnota) {
  std::string s;
  // Keeps only digits, '-', '.', ':' and 'T', so quotes, spaces and a zone letter vanish;
  // "YYYY-MM-DDThh:mm:ss" becomes "DD. MM. YYYY hh:mm:ss".
  for (char c : TextFits(hodnota))
    if (JeCislice(c) || c == '-' || c == '.' || c == ':' || c == 'T') s += c;
  std::string_view datum = s;
  std::string_view cas;
  bool maCas = false;
  if (const size_t t = s.find('T'); t != std::string::npos) {
    datum = std::string_view(s).substr(0, t);
    cas = std::string_view(s).substr(t + 1);
    maCas = !cas.empty();
  }
  auto uvodniCislice = [](std::string_view& v) {
    size_t i = 0;
    while (i < v.size() && JeCislice(v[i])) ++i;
    std::string_view r = v.substr(0, i);
    v.remove_prefix(std::min(v.size(), i + 1));  // the digits and one more character
    return r;
  };
  const std::string_view rok = uvodniCislice(datum);
  const std::string_view mesic = uvodniCislice(datum);
  std::string den;
  for (char c : datum)
    if (JeCislice(c)) den += c;
  // A missing year, month or day gives an empty string, and then no date tag is written.
  if (rok.empty() || mesic.empty() || den.empty()) return {};
  std::string r = fmt::format("{}. {}. {}", den, mesic, rok);
  if (maCas) {
    r += ' ';
    r += cas;
  }
  return r;
}

std::string TextExpozice(std::string_view t) {
  size_t i = 0;
  auto cislo = [&] {
    uint64_t v = 0;
    while (i < t.size() && JeCislice(t[i])) {
      const uint64_t d = static_cast<uint64_t>(t[i] - '0');
      // Saturates at the largest uint64 instead of overflowing on very long digit runs.
      v = v > (std::numeric_limits<uint64_t>::max() - d) / 10 ? std::numeric_limits<uint64_t>::max()
                                                              : v * 10 + d;
      ++i;
    }
    return v;
  };
  const uint64_t e = cislo();
  if (i < t.size()) ++i;  // the separator
  const uint64_t f = cislo();
  if (f == 1) return fmt::format("{}", e);
  // A zero denominator returns the text as it came.
  if (f == 0) return std::string(t);
  if (e == 0) return "0";
  const double q = static_cast<double>(e) / static_cast<double>(f);
  // Times below one second are shown as 1/N with N rounded: 3/1000 gives 1/333.
  if (e < f) return fmt::format("1/{:.0f}", 1.0 / q);
  // Six decimals with trailing zeros trimmed: 13/10 gives "1.300000", then "1.3".
  std::string s = fmt::format("{:.6f}", q);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string KratkeCislo(double x) {
  char b[64];
  // The shortest general form with up to 15 significant digits, so 5.0 gives "5".
  const auto r = std::to_chars(b, b + sizeof b, x, std::chars_format::general, 15);
  return std::string(b, r.ptr);
}

bool NaZlomek(double x, uint32_t& citatel, uint32_t& jmenovatel) {
  constexpr double Mez = 4294967295.0;
  // NaN fails the x > 0 test along with zero and negatives.
  if (!std::isfinite(x) || !(x > 0) || x > Mez) return false;
  // Convergents p/q of the continued fraction of x, while both fit in 32 bits.
  uint64_t p0 = 0, p1 = 1, q0 = 1, q1 = 0;
  double v = x;
  for (int k = 0; k < 64; ++k) {
    const double a = std::floor(v);
    if (a > Mez) break;
    const auto ai = static_cast<uint64_t>(a);
    const uint64_t p = ai * p1 + p0;
    const uint64_t q = ai * q1 + q0;
    // A convergent that does not fit in 32 bits ends the loop, keeping the previous one: 0.75 runs
    // through 0/1, 1/1 and 3/4, then stops on the exact match.
    if (p > 0xFFFFFFFFu || q > 0xFFFFFFFFu) break;
    p0 = p1;
    p1 = p;
    q0 = q1;
    q1 = q;
    if (static_cast<double>(p) / static_cast<double>(q) == x) break;
    const double zbytek = v - a;
    // A zero remainder means the value was reached exactly.
    if (!(zbytek > 0)) break;
    v = 1.0 / zbytek;
  }
  // A value so small that its first convergent 0/1 is followed by an over-range term, 1e-10 for
  // instance, leaves p1 at 0 and fails.
  if (q1 == 0 || p1 == 0) return false;
  citatel = static_cast<uint32_t>(p1);
  jmenovatel = static_cast<uint32_t>(q1);
  return true;
}

// libFuzzer target: the thumbnail reader on hostile files and the drawing of what it reduced.
// The first byte picks the file: 0 raw bytes as a FITS file, 1 a FITS recipe (BITPIX, NAXIS,
// sizes, BZERO and BSCALE from the next bytes, the rest the data unit, optionally padded to its
// size), 2 raw bytes as a SER file, 3 a SER recipe (ColorID, depth, sizes, frame count, then the
// frames), 4 a camera file whose embedded preview is the bytes, 5 a camera file whose preview
// is a small JPEG made from the bytes and then damaged at chosen places. Camera files go
// through a stand-in LibRaw that hands out the preview. Files live in a private folder. The
// record starts with size 0 or 17: a FITS file of kind 13 keeps it, every other file gets its
// samples or -1. Inputs of tests/fuzz/zapis_semen.cpp seed the corpus.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/definice.h"
#include "common/pomocne_fce.h"
#include "formats/FitsReader.h"
#include "formats/SER_format.h"
#include "support/fits_writer.h"
#include "formats/jpeg.h"
#include "formats/libraw.h"
#include "formats/nacti_raw.h"
#include "render/zmenseni_nahledu.h"

namespace {

std::string g_slozka;

void Uklid() {
  for (const char* j : {"n.fits", "n.ser", "n.cr2"}) ::unlink((g_slozka + "/" + j).c_str());
  ::rmdir(g_slozka.c_str());
}

bool Zapis(const std::string& jmeno, const uint8_t* d, size_t n) {
  FILE* f = std::fopen((g_slozka + "/" + jmeno).c_str(), "wb");
  if (!f) return false;
  const bool ok = (n == 0 || std::fwrite(d, 1, n, f) == n);
  return std::fclose(f) == 0 && ok;
}

// --- the stand-in LibRaw: one preview record, as the current input says

struct TNahledLibRaw {
  int Open = 0;
  int Chyba = 0;
  LibRaw_image_formats Typ = LIBRAW_IMAGE_JPEG;
  bool Existuje = true;
  std::vector<uint8_t> Data;
  int Vydano = 0;
};
TNahledLibRaw g_raw;
int g_handle;

libraw_processed_image_t* VydejNahled(libraw_data_t*, int* chyba) {
  *chyba = g_raw.Chyba;
  if (!g_raw.Existuje) return nullptr;
  auto* o = static_cast<libraw_processed_image_t*>(
      std::calloc(1, sizeof(libraw_processed_image_t) + g_raw.Data.size()));
  if (!o) return nullptr;
  o->type = g_raw.Typ;
  o->width = 7;
  o->height = 5;
  o->colors = 3;
  o->bits = 8;
  o->data_size = static_cast<unsigned>(g_raw.Data.size());
  if (!g_raw.Data.empty()) std::memcpy(o->data, g_raw.Data.data(), g_raw.Data.size());
  ++g_raw.Vydano;
  return o;
}

TLibRawFunkce FunkceLibRaw() {
  TLibRawFunkce f;
  f.libraw_version = []() -> const char* { return "fuzz"; };
  f.libraw_versionNumber = []() { return 0; };
  f.libraw_init = [](unsigned) { return reinterpret_cast<libraw_data_t*>(&g_handle); };
  f.libraw_open_buffer = [](libraw_data_t*, const void*, size_t) { return g_raw.Open; };
  f.libraw_unpack = [](libraw_data_t*) { return 0; };
  f.libraw_unpack_thumb = [](libraw_data_t*) { return 0; };
  f.libraw_dcraw_process = [](libraw_data_t*) { return 0; };
  f.libraw_dcraw_make_mem_image = [](libraw_data_t*, int* chyba) -> libraw_processed_image_t* {
    *chyba = 0;
    return nullptr;
  };
  f.libraw_dcraw_make_mem_thumb = VydejNahled;
  f.libraw_dcraw_clear_mem = [](libraw_processed_image_t* o) {
    --g_raw.Vydano;
    std::free(o);
  };
  f.libraw_set_output_bps = [](libraw_data_t*, int) {};
  f.libraw_set_no_auto_bright = [](libraw_data_t*, int) {};
  f.libraw_set_output_color = [](libraw_data_t*, int) {};
  f.libraw_free_image = [](libraw_data_t*) {};
  f.libraw_close = [](libraw_data_t*) {};
  return f;
}

// --- recipes

// `f` filled up to `velikost` bytes (at most a megabyte) with the input repeated.
void Dopln(std::vector<uint8_t>& f, uint64_t velikost, const uint8_t* d, size_t n) {
  const size_t od = f.size();
  if (velikost <= od) return;
  f.resize(static_cast<size_t>(velikost), 0x5A);
  if (n == 0) return;
  for (size_t i = od; i < f.size(); i += n) std::memcpy(f.data() + i, d, std::min(n, f.size() - i));
}

std::vector<uint8_t> ReceptFits(const uint8_t* d, size_t n) {
  static const int bitpix[] = {8, 16, 32, 64, -32, -64, 80, 16};
  static const char* const bzero[] = {"", "0", "-128", "32768", "2147483648", "0.5", "-1E3", "1E19"};
  static const char* const bscale[] = {"", "1", "2", "0.5", "0", "-1", "1E-3", "1D0"};
  // Widths around the sizes where the reduction's step changes.
  static const uint32_t sirky[] = {1, 2, 3, 399, 400, 401, 799, 800, 801, 1078, 1199, 1600, 1601, 4001};
  const int bp = bitpix[d[0] % 8];
  const bool tri = d[1] & 1;
  const uint32_t w = d[1] & 2 ? sirky[d[2] % 14] : 1 + d[2] % 32;
  const uint32_t h = d[1] & 4 ? sirky[d[3] % 14] : 1 + d[3] % 32;
  std::string t = FitsKarta("SIMPLE", "T") + FitsKarta("BITPIX", std::to_string(bp));
  t += FitsKarta("NAXIS", tri ? "3" : "2") + FitsKarta("NAXIS1", std::to_string(w)) +
       FitsKarta("NAXIS2", std::to_string(h));
  if (tri) t += FitsKarta("NAXIS3", std::to_string(d[1] >> 4 & 3));
  if (*bzero[d[4] % 8]) t += FitsKarta("BZERO", bzero[d[4] % 8]);
  if (*bscale[d[5] % 8]) t += FitsKarta("BSCALE", bscale[d[5] % 8]);
  t += "END";
  t.resize((t.size() + 2879) / 2880 * 2880, ' ');
  std::vector<uint8_t> f(t.begin(), t.end());
  f.insert(f.end(), d + 6, d + n);
  const uint64_t velikost = uint64_t{w} * h * (tri ? 3 : 1) * static_cast<uint64_t>(std::abs(bp) / 8);
  if (d[1] & 8) Dopln(f, t.size() + std::min<uint64_t>(velikost, 1u << 20), d + 6, n - 6);
  return f;
}

void Int32(std::vector<uint8_t>& h, size_t kde, int32_t v) { std::memcpy(h.data() + kde, &v, 4); }

std::vector<uint8_t> ReceptSer(const uint8_t* d, size_t n) {
  static const int32_t barvy[] = {0, 8, 9, 10, 11, 16, 17, 18, 19, 100, 101, 5, 102, -1, 0, 8};
  static const int32_t hloubky[] = {8, 12, 16, 1, 0, 17, 10, 8};
  std::vector<uint8_t> h(VelikostHlavickySer, 0);
  std::memcpy(h.data(), "LUCAM-RECORDER", 14);
  Int32(h, 18, barvy[d[0] % 16]);
  Int32(h, 22, d[1] & 1);
  const int32_t w = d[1] & 2 ? 801 + d[2] * 4 : d[2] % 48;
  const int32_t v = d[1] & 4 ? 801 + d[3] * 4 : d[3] % 48;
  Int32(h, 26, d[1] & 8 ? 70000 : w);
  Int32(h, 30, v);
  Int32(h, 34, hloubky[d[4] % 8]);
  Int32(h, 38, static_cast<int8_t>(d[5]));
  h.insert(h.end(), d + 6, d + n);
  const uint64_t snimek = uint64_t(std::max(w, 0)) * std::max(v, 0) * 6;
  if (d[1] & 16) Dopln(h, VelikostHlavickySer + std::min<uint64_t>(snimek, 1u << 20), d + 6, n - 6);
  return h;
}

// A small JPEG of the bytes as pixels, damaged at the places the bytes name.
std::vector<uint8_t> ReceptJpeg(const uint8_t* d, size_t n) {
  const int w = 1 + d[0] % 40, h = 1 + d[1] % 40;
  std::vector<uint32_t> px(size_t(w) * h);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | (n > 4 ? d[4 + i % (n - 4)] * 0x010203u : 0);
  std::vector<uint8_t> jpeg;
  std::string chyba;
  if (!ZakodujJpeg(px.data(), w, h, w, 1 + d[2] % 100, {}, jpeg, chyba)) return {};
  for (size_t i = 4; i + 1 < n && !jpeg.empty(); i += 2)
    if (d[i] & 0x80) jpeg[(size_t(d[i] & 0x7F) * 131 + d[i + 1]) % jpeg.size()] ^= d[i + 1] | 1;
  if (d[3] & 1) jpeg.resize(jpeg.size() * (d[3] >> 1) / 128);  // cut short
  return jpeg;
}

void Over(bool podminka) {
  if (!podminka) __builtin_trap();
}

// A FITS file whose usable header gives kind 13, which the thumbnail reader does not read.
bool BezNahledu(const std::string& cesta) {
  if (!JeToFit(cesta)) return false;
  TFitsReader r;
  return r.Otevri(cesta) == TCtenySoubor::Vysledek::Ok && r.ReadHeader() && r.Kind == rdU64;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  VytvorSdilenyStav();
  char vzor[] = "/tmp/kelvora-fuzz-nahled-XXXXXX";
  if (!::mkdtemp(vzor)) std::abort();
  g_slozka = vzor;
  std::atexit(Uklid);
  PouzijLibRawFunkce(FunkceLibRaw());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* vstup, size_t n) {
  if (n < 8) return 0;
  const uint8_t rezim = vstup[0] % 6;
  const uint8_t volby = vstup[1];
  const uint8_t* d = vstup + 2;
  n -= 2;
  std::string jmeno = "n.fits";
  std::vector<uint8_t> soubor;
  switch (rezim) {
    case 0: soubor.assign(d, d + n); break;
    case 1: soubor = ReceptFits(d, n); break;
    case 2:
      jmeno = "n.ser";
      soubor.assign(d, d + n);
      break;
    case 3:
      jmeno = "n.ser";
      soubor = ReceptSer(d, n);
      break;
    default:
      jmeno = "n.cr2";
      soubor = {'R', 'A', 'W'};
      g_raw = {};
      g_raw.Open = volby & 0x10 ? 1 : 0;
      g_raw.Chyba = volby & 0x20 ? -1 : 0;
      g_raw.Typ = volby & 0x40 ? LIBRAW_IMAGE_BITMAP : LIBRAW_IMAGE_JPEG;
      g_raw.Existuje = !(volby & 0x80 && volby & 0x10);
      if (rezim == 4) g_raw.Data.assign(d, d + n);
      else g_raw.Data = ReceptJpeg(d, n);
      break;
  }
  if (!Zapis(jmeno, soubor.data(), soubor.size())) std::abort();
  const std::string cesta = g_slozka + "/" + jmeno;

  TStrukturaSouboru z;
  const int64_t predtim = volby & 1 ? 0 : 17;
  z.Velikost = predtim;
  static TPracovniPametNahledu pamet;  // a worker reuses it from file to file
  NactiNahledZDisku(cesta, z, pamet);
  if (BezNahledu(cesta)) {
    Over(z.Velikost == predtim && z.Data.empty());  // not read: the size stays, no samples
  } else if (z.Velikost > 0) {
    const size_t pixelu = size_t{z.Sirka} * z.Vyska;
    Over(z.Sirka > 0 && z.Vyska > 0 && z.Sirka <= 800 && z.Vyska <= 800);
    Over(z.Data.size() == pixelu * (z.Barevny ? 3 : 1));
    Over(static_cast<size_t>(z.Velikost) == (z.Barevny ? pixelu * 6 : pixelu));
  } else {
    Over(z.Data.empty());
  }

  static TGammaLut gamma;
  static const bool gammaHotova = (VytvorGammaLut(gamma, 1.0f / 2.2f), true);
  (void)gammaHotova;
  TRoztazeniNahledu r;
  r.DolniMez = (volby & 2) ? d[0] * 256u : 0;
  r.Meritko = (volby & 4) ? 0.5f : 3.0f;
  r.Individualne = volby & 8;
  r.Generace = 1 + (volby & 1);  // names the stretch with its gamma table: reused now and then
  r.ProcentoMin = 1;
  r.ProcentoMax = 99;
  r.Gamma = (volby & 1) ? &gamma : nullptr;
  VykresliNahled(z, r, pamet);
  if (z.Velikost > 0) Over(z.Bitmapa.Sirka == z.Sirka && z.Bitmapa.Vyska == z.Vyska);
  if (r.Individualne && z.Velikost > 0) Over(z.DolniMez < z.HorniMez);

  if (rezim >= 4) {
    // The main window's loader takes the same preview through the same glue.
    TNactenyObraz obraz;
    NactiRawSoubor(obraz, cesta, nullptr, nullptr, true);
    if (obraz.Nacteno()) Over(obraz.Data.Velikost() == size_t{obraz.Sirka} * obraz.Vyska * 3);
    Over(g_raw.Vydano == 0);  // every record handed out was released
  }
  return 0;
}

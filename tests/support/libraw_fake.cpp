/*
 * Implements the fake LibRaw table. Every entry point is a lambda that reads its result from, and
 * counts its calls in, the one global g_stav, so a test sets results before a load and checks the
 * counters afterwards. Image and thumbnail records are built by Vydej from the configured
 * FalesnyZaznam. Each record handed out bumps vydanoZaznamu, and each one passed to
 * libraw_dcraw_clear_mem bumps uvolnenoZaznamu.
 */
#include "libraw_fake.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
FalesnaLibRaw g_stav;
// Only the address matters: it serves as the handle every entry point receives and ignores.
int g_handle;  // the fake decoder handle points here

// Header and pixel data share one calloc block, with the data trailing the struct. data_size can
// differ from the bytes actually copied when dataSize is set.
libraw_processed_image_t* Vydej(const FalesnyZaznam& z) {
  if (!z.existuje) return nullptr;
  auto* o = static_cast<libraw_processed_image_t*>(
      std::calloc(1, sizeof(libraw_processed_image_t) + z.data.size()));
  o->type = z.typ;
  o->width = z.sirka;
  o->height = z.vyska;
  o->colors = z.barvy;
  o->bits = z.bity;
  o->data_size = static_cast<unsigned>(z.dataSize >= 0 ? z.dataSize : static_cast<int64_t>(z.data.size()));
  if (!z.data.empty()) std::memcpy(o->data, z.data.data(), z.data.size());
  ++g_stav.vydanoZaznamu;
  return o;
}
}  // namespace

FalesnaLibRaw& Falesna() { return g_stav; }

TLibRawFunkce FalesneFunkce() {
  TLibRawFunkce f;
  f.libraw_version = []() -> const char* { return "0.0.0-fake"; };
  f.libraw_versionNumber = []() { return 7; };
  f.libraw_init = [](unsigned) -> libraw_data_t* {
    if (g_stav.initSelze) return nullptr;
    ++g_stav.init;
    // Clearing the callback keeps one handle's progress handler from firing during a later load.
    g_stav.prubeh = nullptr;  // a new handle has no callback
    return reinterpret_cast<libraw_data_t*>(&g_handle);
  };
  f.libraw_open_buffer = [](libraw_data_t*, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    g_stav.otevrenaData.assign(b, b + n);
    g_stav.vsechnaOtevrena.push_back(g_stav.otevrenaData);
    return g_stav.vysledekOpen;
  };
  // The comma operator counts the call, then returns the configured result.
  f.libraw_unpack = [](libraw_data_t*) { return ++g_stav.unpack, g_stav.vysledekUnpack; };
  f.libraw_unpack_thumb = [](libraw_data_t*) { return ++g_stav.unpackThumb, g_stav.vysledekUnpackThumb; };
  f.libraw_dcraw_process = [](libraw_data_t*) {
    if (g_stav.prubeh) {
      // Reports stages 0, 1 and 2 of 3; the middle call comes from a separate thread that is
      // joined before the third call.
      g_stav.prubeh(g_stav.prubehData, 1, 0, 3);
      std::thread([] { g_stav.prubeh(g_stav.prubehData, 1, 1, 3); }).join();
      g_stav.prubeh(g_stav.prubehData, 1, 2, 3);
    }
    return ++g_stav.process, g_stav.vysledekProcess;
  };
  f.libraw_set_progress_handler = [](libraw_data_t*, TLibRawPrubeh cb, void* data) {
    g_stav.prubeh = cb;
    g_stav.prubehData = data;
  };
  f.libraw_dcraw_make_mem_image = [](libraw_data_t*, int* e) {
    if (e) *e = 0;
    return Vydej(g_stav.obraz);
  };
  f.libraw_dcraw_make_mem_thumb = [](libraw_data_t*, int* e) {
    if (e) *e = 0;
    return Vydej(g_stav.nahled);
  };
  f.libraw_dcraw_clear_mem = [](libraw_processed_image_t* o) {
    ++g_stav.uvolnenoZaznamu;
    std::free(o);
  };
  f.libraw_set_output_bps = [](libraw_data_t*, int v) { g_stav.outputBps = v; };
  f.libraw_set_no_auto_bright = [](libraw_data_t*, int v) { g_stav.noAutoBright = v; };
  f.libraw_set_output_color = [](libraw_data_t*, int v) { g_stav.outputColor = v; };
  f.libraw_free_image = [](libraw_data_t*) { ++g_stav.freeImage; };
  f.libraw_close = [](libraw_data_t*) { ++g_stav.close; };
  return f;
}

void PouzijFalesnouLibRaw() {
  // The whole state is reset before the table is installed, so no counter or result carries over
  // from an earlier test.
  g_stav = FalesnaLibRaw{};
  PouzijLibRawFunkce(FalesneFunkce());
}

FalesnyZaznam FalesnyObraz16(uint16_t sirka, uint16_t vyska) {
  FalesnyZaznam z;
  z.typ = LIBRAW_IMAGE_BITMAP;
  z.sirka = sirka;
  z.vyska = vyska;
  z.barvy = 3;
  z.bity = 16;
  // For 2 x 1 pixels there are 6 samples with values 1, 4, 7, 10, 13 and 16, stored in native byte
  // order in 12 bytes.
  const size_t n = size_t(3) * sirka * vyska;
  z.data.resize(n * 2);
  for (size_t i = 0; i < n; ++i) {
    const auto v = static_cast<uint16_t>(i * 3 + 1);
    std::memcpy(z.data.data() + 2 * i, &v, 2);
  }
  return z;
}

// SER frame stepping and the camera-preview load, each against a baseline measured in the same
// run:
//  - a SER frame step of a 1920 x 1080 16-bit video (many frames in one process, from the page
//    cache): the frame read against memcpy of the same bytes, and read + render of the frame
//    (the render dispatcher on the recompute pool) against the goal of 10 ms per frame;
//  - the preview-mode load of a 24 Mpix camera file (the whole loader: file read, LibRaw,
//    JPEG decode) against libjpeg-turbo decoding the same embedded JPEG bytes; goal <= 1.2 x.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/definice.h"
#include "common/pamet.h"
#include "formats/SER_format.h"
#include "formats/libraw.h"
#include "formats/nacti_raw.h"
#include "mereni.h"
#include "render/definice_vlaken.h"
#include "render/testovaci_hostitel.h"
#include "render/vykresleni.h"
#include "support/dng_writer.h"
#include "support/ser_raw_pomoc.h"
#include "support/ser_writer.h"

namespace {

void SerKrok(const TDocasnaSlozka& slozka) {
  constexpr int W = 1920, H = 1080, Snimku = 48;
  SerHlavicka h;
  h.colorId = 0;
  h.hloubka = 16;
  h.sirka = W;
  h.vyska = H;
  h.pocetSnimku = Snimku;
  const std::string cesta = slozka.Cesta("krok.ser");
  {
    std::vector<uint8_t> soubor = SerHlavickaBajty(h);
    const std::vector<uint8_t> snimek = SerSnimek(h, 0);
    for (int i = 0; i < Snimku; ++i) soubor.insert(soubor.end(), snimek.begin(), snimek.end());
    ZapisSouborTestu(cesta, soubor);
  }

  TSERsoubor ser;
  if (ser.OtevriSerSoubor(cesta, nullptr) != Snimku) {
    std::printf("SER: cannot open the benchmark file\n");
    return;
  }
  TDataBlok buf = TDataBlok::Alokuj(ser.VelikostSnimku());
  std::memset(buf.Data(), 0, buf.Velikost());
  // One pass to bring the file into the page cache, as stepping through a played file does.
  for (uint64_t i = 0; i < Snimku; ++i) ser.NactiSerSnimek(i, buf.Data(), buf.Velikost());

  uint64_t snimek = 0;
  const double cteni = Zmer({400}, [&] {
                         if (!ser.NactiSerSnimek(snimek, buf.Data(), buf.Velikost())) std::abort();
                         snimek = (snimek + 1) % Snimku;
                         Zachovej(buf.Data());
                       }).median;
  std::vector<uint8_t> zdroj(ser.VelikostSnimku(), 1);
  const double kopie = Zmer({400}, [&] {
                         std::memcpy(buf.Data(), zdroj.data(), zdroj.size());
                         ZachovejZapisy();
                       }).median;
  // Read + render, as a step of the player does: the frame into the shown buffer, then the
  // render dispatcher over it (16-bit mono, limits set inside the range).
  TTestovaciHostitel host;
  host.Nastav(std::vector<uint8_t>(ser.VelikostSnimku()), rdU16, W, H, tosSer);
  host.ovladani.SpodniHranice = 100;
  host.ovladani.HorniHranice = 60000;
  const double krok = Zmer({200}, [&] {
                        if (!ser.NactiSerSnimek(snimek, host.buffer.data(), host.buffer.size())) std::abort();
                        snimek = (snimek + 1) % Snimku;
                        if (!VykresliDataDoBitmapy(host)) std::abort();
                      }).median;
  const double vykresleni = Zmer({200}, [&] {
                              if (!VykresliDataDoBitmapy(host)) std::abort();
                            }).median;

  std::printf("SER frame read, %dx%d 16-bit (%.1f MB), %d frames cycled: %.3f ms per frame\n", W, H,
              ser.VelikostSnimku() / 1e6, Snimku, cteni);
  std::printf("  baseline memcpy of the same bytes: %.3f ms; ratio read / memcpy = %.2f\n", kopie,
              cteni / kopie);
  std::printf(
      "SER frame step (read + render, %lld render workers): %.3f ms per frame (render alone %.3f ms); "
      "goal < 10 ms: %s\n",
      static_cast<long long>(PocetVlaken), krok, vykresleni, krok < 10.0 ? "met" : "NOT met");
}

void RawNahled(const TDocasnaSlozka& slozka) {
  if (!NactiLibRaw()) {
    std::printf("RAW preview: LibRaw cannot be loaded, skipped\n");
    return;
  }
  DngParametry p;
  p.sirka = 6000;
  p.vyska = 4000;
  p.nahledSirka = 6000;
  p.nahledVyska = 4000;
  p.nahledSum = true;  // compresses like a photograph
  p.kvalita = 92;
  const DngSoubor dng = VytvorDng(p);
  const std::string cesta = slozka.Cesta("velky.dng");
  ZapisSouborTestu(cesta, dng.bajty);
  std::printf("RAW preview: 24 Mpix DNG of %.1f MB with a %ux%u JPEG preview of %.1f MB (%s)\n",
              dng.bajty.size() / 1e6, p.nahledSirka, p.nahledVyska, dng.jpeg.size() / 1e6,
              VerzeLibRaw().c_str());

  std::vector<uint8_t> rgb;
  uint32_t w = 0, h = 0;
  const double zaklad = Zmer({7}, [&] {
                          if (!DekodujJpegTestu(dng.jpeg, rgb, w, h)) std::abort();
                          Zachovej(rgb.data());
                        }).median;

  VytvorSdilenyStav();
  TabulkaVPameti tabulka;
  int stav = 0;
  std::string duvod;
  const double nacteni = Zmer({7}, [&] {
                           TNactenyObraz o;  // released before the next load, as the main window does
                           NactiRawSoubor(o, cesta, nullptr, &tabulka, true);
                           stav = KodChyby(o.Stav);
                           duvod = o.Duvod;
                           Zachovej(o.Data.Data());
                         }).median;
  ZrusSdilenyStav();
  UvolniLibRaw();

  std::printf("  baseline libjpeg-turbo decode of the same JPEG bytes: %.1f ms\n", zaklad);
  if (stav == 0) {
    std::printf("  preview-mode load (NactiRawSoubor): %.1f ms; ratio load / decode = %.2f (goal <= 1.20)\n",
                nacteni, nacteni / zaklad);
  } else {
    // Until the JPEG codec is in, the loader stops at the decode: what it measures then is
    // everything the load adds to the decode.
    std::printf("  preview-mode load failed (%s)\n", duvod.empty() ? "no reason" : duvod.c_str());
    std::printf(
        "  JPEG codec or EXIF reader not in yet: the load up to that failure took %.1f ms = %.2f x the "
        "decode\n",
        nacteni, nacteni / zaklad);
  }
}

}  // namespace

int main() {
  TDocasnaSlozka slozka;
  VytvorVlakna();
  SerKrok(slozka);
  UvolniVlakna();
  RawNahled(slozka);
  UvolniRezervuPameti();
  return 0;
}

// Export of the whole image: a 6000 x 4000 16-bit star field shown with the automatic stretch,
// its display bitmap exported at quality 90 with the EXIF block made from FITS keywords (encode,
// EXIF, claiming the name, writing the file), against libjpeg-turbo's own encode
// of the same RGB32 buffer into a reused memory buffer, measured in the same run.
// Goal: export <= 1.3 x the encode.
#include <cstdio>
// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/definice.h"
#include "formats/ulozeni_jpeg.h"
#include "mereni.h"
#include "render/definice_vlaken.h"
#include "render/roztazeni_histogramu.h"
#include "render/testovaci_hostitel.h"
#include "support/docasna_slozka.h"
#include "support/obloha.h"
#include "support/tabulka.h"

namespace {

// The textbook encode loop with libjpeg-turbo's RGB32 input, into a buffer kept across runs.
struct TZakladniKodovani {
  unsigned char* data = nullptr;
  unsigned long delka = 0;
  ~TZakladniKodovani() { std::free(data); }

  size_t Koduj(const TBitmapa32& b, int kvalita) {
    jpeg_compress_struct ci{};
    jpeg_error_mgr chyby{};
    ci.err = jpeg_std_error(&chyby);
    jpeg_create_compress(&ci);
    jpeg_mem_dest(&ci, &data, &delka);
    ci.image_width = JDIMENSION(b.Sirka);
    ci.image_height = JDIMENSION(b.Vyska);
    ci.input_components = 4;
    ci.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&ci);
    jpeg_set_quality(&ci, kvalita, TRUE);
    jpeg_start_compress(&ci, TRUE);
    while (ci.next_scanline < ci.image_height) {
      JSAMPROW r = reinterpret_cast<JSAMPROW>(
          const_cast<uint32_t*>(b.Pixely.data() + size_t(ci.next_scanline) * size_t(b.PixeluNaRadek)));
      jpeg_write_scanlines(&ci, &r, 1);
    }
    jpeg_finish_compress(&ci);
    jpeg_destroy_compress(&ci);
    return delka;
  }
};

}  // namespace

int main() {
  constexpr uint32_t W = 6000, H = 4000;
  VytvorSdilenyStav();
  VytvorVlakna();
  TTestovaciHostitel host;
  {
    const std::vector<uint16_t> pole = HvezdnePole(W, H, 30000, 7);
    std::vector<uint8_t> b(pole.size() * 2);
    std::memcpy(b.data(), pole.data(), b.size());
    host.Nastav(std::move(b), rdU16, W, H, tosFits);
  }
  // The automatic stretch (1 per mille, 99 %), then the render, as a load under that policy does.
  if (!ZjistiHistogram(host)) return 1;
  const auto& h = host.vystupy.HistogramyDat;
  const TAutomatickeLimity l =
      SpocitejAutomatickeLimity({h[0].data(), h[1].data(), h[2].data()}, bh16, 1, 99, 65535, 0);
  host.ovladani.SpodniHranice = l.Spodni;
  host.ovladani.HorniHranice = l.Horni;
  if (!VykresliDataDoBitmapy(host)) return 1;
  const TBitmapa32& bmp = host.vystupy.VystupniBitmapa;

  TZakladniKodovani zaklad;
  size_t bajtu = 0;
  TDocasnaSlozka slozka;
  TTestovaTabulka tabulka{{"EXPTIME", "120"},
                          {"DATE-OBS", "'2024-03-01T21:00:00'"},
                          {"FOCALLEN", "400"},
                          {"APTDIA", "80"},
                          {"INSTRUME", "'Bench Cam'"}};
  const TExifExportu exif{&tabulka, tosFits};
  // The two by turns, a run of each in each round, so that both see the same load of a shared
  // machine.
  const auto [kodovani, export_] = ZmerStridave(
      {9, 9}, [&] { bajtu = zaklad.Koduj(bmp, 90); },
      [&] {
        const TVysledekExportu v = UlozJpeg({bmp.Pixely.data(), bmp.Sirka, bmp.Vyska, bmp.PixeluNaRadek}, 90,
                                            &exif, slozka.Cesta(), "M31", "_");
        if (!v.Ok()) {
          std::fprintf(stderr, "export failed: %s\n", v.Duvod.c_str());
          std::exit(1);
        }
        ::unlink(v.Cesta.c_str());
      });

  std::printf("export of the whole image, %u x %u star field (automatic stretch), quality 90: %.1f MB JPEG\n",
              W, H, bajtu / 1e6);
  std::printf("  baseline libjpeg-turbo encode of the same RGB32 buffer: median %.1f ms (best %.1f)\n",
              kodovani.median, kodovani.nejlepsi);
  std::printf("  export (encode + EXIF + name + write): median %.1f ms (best %.1f)\n", export_.median,
              export_.nejlepsi);
  const double pomer = export_.median / kodovani.median;
  std::printf("  ratio export / encode = %.2f (goal <= 1.30: %s)\n", pomer,
              pomer <= 1.30 ? "met" : "NOT met");
  UvolniVlakna();
  ZrusSdilenyStav();
  return 0;
}

// Preview decode speed: DekodujJpeg against a plain libjpeg-turbo decode loop of the same bytes,
// measured in the same run (goal: ratio <= 1.2). The 24 Mpix JPEG is made here with the encoder.
#include <cstdio>
// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "formats/jpeg.h"
#include "mereni.h"

namespace {

// The baseline: the textbook decode loop, into a buffer that is already paged in.
void DekodujPrimo(const std::vector<uint8_t>& j, std::vector<uint8_t>& vystup, int deleni) {
  jpeg_decompress_struct ci{};
  jpeg_error_mgr chyby{};
  ci.err = jpeg_std_error(&chyby);
  jpeg_create_decompress(&ci);
  jpeg_mem_src(&ci, j.data(), static_cast<unsigned long>(j.size()));
  jpeg_read_header(&ci, TRUE);
  ci.out_color_space = JCS_RGB;
  ci.scale_num = 1;
  ci.scale_denom = static_cast<unsigned>(deleni);
  jpeg_start_decompress(&ci);
  const size_t krok = size_t{ci.output_width} * 3;
  vystup.resize(krok * ci.output_height);
  while (ci.output_scanline < ci.output_height) {
    JSAMPROW r = vystup.data() + size_t{ci.output_scanline} * krok;
    jpeg_read_scanlines(&ci, &r, 1);
  }
  jpeg_finish_decompress(&ci);
  jpeg_destroy_decompress(&ci);
}

}  // namespace

int main() {
  const int w = 6000, h = 4000;
  std::vector<uint32_t> px(size_t(w) * h);
  std::mt19937 nahoda(12345);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t sum = nahoda() & 15;
      const uint32_t r = (x * 255 / w + sum) & 255, g = (y * 255 / h + sum) & 255,
                     b = ((x + y) / 40 + sum) & 255;
      px[size_t(y) * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  std::vector<uint8_t> jpeg;
  std::string chyba;
  const double t0 = Ted();
  if (!ZakodujJpeg(px.data(), w, h, w, 90, {}, jpeg, chyba)) {
    std::fprintf(stderr, "encode failed: %s\n", chyba.c_str());
    return 1;
  }
  const double t1 = Ted();
  std::printf("encode %d x %d at quality 90: %.1f ms, %zu bytes\n", w, h, t1 - t0, jpeg.size());

  for (int deleni : {1, 8}) {
    std::vector<uint8_t> primo;
    DekodujPrimo(jpeg, primo, deleni);  // warm-up: pages, caches
    {
      TDataBlok rgb;
      uint32_t dw, dh;
      DekodujJpeg(jpeg.data(), jpeg.size(), rgb, dw, dh, chyba, deleni);
    }
    std::vector<double> nase, zakladni;
    const int kol = deleni == 1 ? 9 : 25;
    for (int i = 0; i < kol; ++i) {
      double a = Ted();
      TDataBlok rgb;
      uint32_t dw = 0, dh = 0;
      if (!DekodujJpeg(jpeg.data(), jpeg.size(), rgb, dw, dh, chyba, deleni)) {
        std::fprintf(stderr, "decode failed: %s\n", chyba.c_str());
        return 1;
      }
      Zachovej(rgb.Data());
      double b = Ted();
      rgb.Uvolni();  // kept for the next frame, as when stepping through files
      nase.push_back(b - a);
      a = Ted();
      DekodujPrimo(jpeg, primo, deleni);
      Zachovej(primo.data());
      b = Ted();
      zakladni.push_back(b - a);
    }
    const double n = Median(nase), z = Median(zakladni);
    std::printf(
        "decode 1/%d: DekodujJpeg %.1f ms, plain libjpeg-turbo loop %.1f ms, ratio %.3f (goal <= 1.2)\n",
        deleni, n, z, n / z);
  }
  return 0;
}

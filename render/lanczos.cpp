#include "render/lanczos.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "render/fond_vlaken.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace {

void NicNeuvolnuj(void*, uint8_t*) {}

// A frame over a bitmap's pixels; the bitmap keeps owning them. Words 0xFFRRGGBB in memory
// order are B, G, R, A.
AVFrame* Snimek(const TBitmapa32& b, bool jenCteni) {
  AVFrame* f = av_frame_alloc();
  if (!f) return nullptr;
  auto* data = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(b.Pixely.data()));
  const size_t velikost = b.Pixely.size() * sizeof(uint32_t);
  f->buf[0] = av_buffer_create(data, velikost, NicNeuvolnuj, nullptr, jenCteni ? AV_BUFFER_FLAG_READONLY : 0);
  if (!f->buf[0]) {
    av_frame_free(&f);
    return nullptr;
  }
  f->data[0] = data;
  f->linesize[0] = b.BajtuNaRadek();
  f->width = b.Sirka;
  f->height = b.Vyska;
  f->format = AV_PIX_FMT_BGRA;
  return f;
}

struct TUvolniSws {
  void operator()(SwsContext* k) const { sws_freeContext(k); }
};

// The scaler of the last pair of sizes: setting one up builds its filters and a context per
// slice thread, which costs more than the scaling itself; steps through a folder keep the sizes.
struct TSkalovac {
  std::mutex Zamek;
  std::unique_ptr<SwsContext, TUvolniSws> Kontext;
  int32_t Rozmery[4] = {};
};

TSkalovac& Skalovac() {
  static TSkalovac s;
  return s;
}

SwsContext* NovyKontext(int32_t zw, int32_t zh, int32_t cw, int32_t ch) {
  SwsContext* k = sws_alloc_context();
  if (!k) return nullptr;
  // The scaler's own slice threads, one per CPU of the process.
  const bool nastaveno =
      av_opt_set_int(k, "srcw", zw, 0) >= 0 && av_opt_set_int(k, "srch", zh, 0) >= 0 &&
      av_opt_set_int(k, "src_format", AV_PIX_FMT_BGRA, 0) >= 0 && av_opt_set_int(k, "dstw", cw, 0) >= 0 &&
      av_opt_set_int(k, "dsth", ch, 0) >= 0 && av_opt_set_int(k, "dst_format", AV_PIX_FMT_BGRA, 0) >= 0 &&
      av_opt_set_int(k, "sws_flags", SWS_LANCZOS, 0) >= 0 && av_opt_set(k, "sws_dither", "none", 0) >= 0 &&
      av_opt_set_int(k, "threads", static_cast<int64_t>(PocetLogickychCpu()), 0) >= 0;
  if (!nastaveno || sws_init_context(k, nullptr, nullptr) < 0) {
    sws_freeContext(k);
    return nullptr;
  }
  return k;
}

}  // namespace

bool PrevzorkujLanczos(const TBitmapa32& zdroj, TBitmapa32& cil) {
  if (zdroj.Sirka <= 0 || zdroj.Vyska <= 0 || cil.Sirka <= 0 || cil.Vyska <= 0) return false;
  if (zdroj.Pixely.size() < static_cast<size_t>(zdroj.PixeluNaRadek) * static_cast<size_t>(zdroj.Vyska) ||
      cil.Pixely.size() < static_cast<size_t>(cil.PixeluNaRadek) * static_cast<size_t>(cil.Vyska))
    return false;
  TSkalovac& s = Skalovac();
  const std::lock_guard<std::mutex> zamek(s.Zamek);
  const int32_t rozmery[4] = {zdroj.Sirka, zdroj.Vyska, cil.Sirka, cil.Vyska};
  if (!s.Kontext || !std::equal(rozmery, rozmery + 4, s.Rozmery)) {
    s.Kontext.reset(NovyKontext(zdroj.Sirka, zdroj.Vyska, cil.Sirka, cil.Vyska));
    if (!s.Kontext) return false;
    std::copy(rozmery, rozmery + 4, s.Rozmery);
  }
  AVFrame* z = Snimek(zdroj, true);
  AVFrame* c = Snimek(cil, false);
  const bool ok = z && c && sws_scale_frame(s.Kontext.get(), c, z) >= 0;
  av_frame_free(&z);
  av_frame_free(&c);
  if (!ok) return false;
  for (int32_t y = 0; y < cil.Vyska; ++y) {
    uint32_t* r = cil.Radek(y);
    for (int32_t x = 0; x < cil.Sirka; ++x) r[x] |= 0xFF000000u;
  }
  return true;
}

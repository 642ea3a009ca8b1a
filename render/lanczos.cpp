#include "render/lanczos.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "common/fond_vlaken.h"
#include "render/definice_vlaken.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace {

// Each channel is resampled as a plane of bytes: a grey picture (every display picture of
// mono data) needs one plane instead of four interleaved channels, and no channel passes
// through a colour matrix on the way, so a flat or grey picture keeps its exact levels.

void NicNeuvolnuj(void*, uint8_t*) {}

// A plane of bytes, rows of `Radek` bytes (a multiple of 64).
struct TRovina {
  int32_t Sirka = 0, Vyska = 0, Radek = 0;
  std::vector<uint8_t> Bajty;
  // Throws std::bad_alloc when the plane cannot be held. A store much larger than needed is
  // given back first, so one huge picture does not keep its plane for the program's life.
  void Nastav(int32_t w, int32_t h) {
    Sirka = w, Vyska = h, Radek = (w + 63) & ~63;
    const size_t n = size_t(Radek) * size_t(h);
    if (Bajty.capacity() > 2 * n) std::vector<uint8_t>().swap(Bajty);
    Bajty.resize(n);
  }
  uint8_t* Radka(int32_t y) { return Bajty.data() + size_t(y) * size_t(Radek); }
};

// A frame over a plane's bytes; the plane keeps owning them.
AVFrame* Snimek(TRovina& r, bool jenCteni) {
  AVFrame* f = av_frame_alloc();
  if (!f) return nullptr;
  f->buf[0] = av_buffer_create(r.Bajty.data(), r.Bajty.size(), NicNeuvolnuj, nullptr,
                               jenCteni ? AV_BUFFER_FLAG_READONLY : 0);
  if (!f->buf[0]) {
    av_frame_free(&f);
    return nullptr;
  }
  f->data[0] = r.Bajty.data();
  f->linesize[0] = r.Radek;
  f->width = r.Sirka;
  f->height = r.Vyska;
  f->format = AV_PIX_FMT_GRAY8;
  return f;
}

struct TUvolniSws {
  void operator()(SwsContext* k) const { sws_freeContext(k); }
};

// The scaler of the last pair of sizes and its planes: setting one up builds its filters and
// a context per slice thread, which costs more than the scaling itself; steps through a
// folder keep the sizes.
struct TSkalovac {
  std::mutex Zamek;
  std::unique_ptr<SwsContext, TUvolniSws> Kontext;
  int32_t Rozmery[4] = {};
  TRovina Zdroj, Cil;
};

TSkalovac& Skalovac() {
  static TSkalovac s;
  return s;
}

SwsContext* NovyKontext(int32_t zw, int32_t zh, int32_t cw, int32_t ch) {
  SwsContext* k = sws_alloc_context();
  if (!k) return nullptr;
  // The scaler's own slice threads, one per CPU of the process. Without exact rounding the
  // vector filters lift half of the flat levels by one.
  const bool nastaveno =
      av_opt_set_int(k, "srcw", zw, 0) >= 0 && av_opt_set_int(k, "srch", zh, 0) >= 0 &&
      av_opt_set_int(k, "src_format", AV_PIX_FMT_GRAY8, 0) >= 0 && av_opt_set_int(k, "dstw", cw, 0) >= 0 &&
      av_opt_set_int(k, "dsth", ch, 0) >= 0 && av_opt_set_int(k, "dst_format", AV_PIX_FMT_GRAY8, 0) >= 0 &&
      av_opt_set_int(k, "sws_flags", SWS_LANCZOS | SWS_ACCURATE_RND, 0) >= 0 &&
      av_opt_set(k, "sws_dither", "none", 0) >= 0 &&
      av_opt_set_int(k, "threads", static_cast<int64_t>(PocetLogickychCpu()), 0) >= 0;
  if (!nastaveno || sws_init_context(k, nullptr, nullptr) < 0) {
    sws_freeContext(k);
    return nullptr;
  }
  return k;
}

// Runs prace(od, do_) over the rows [0, radku), on the recompute pool when it exists and the
// picture is large (the passes only stream memory).
template <class F>
void PoRadcich(int32_t radku, uint64_t pixelu, const F& prace) {
  if (pixelu < (uint64_t(1) << 20) || !VlaknaVytvorena()) return prace(0, radku);
  TFondVlaken& fond = VlaknaPrepoctu();
  const TRozdeleni r{uint64_t(radku), fond.Pocet()};
  fond.Spust([&](unsigned i) {
    if (r.Od(i) < r.Od(i + 1)) prace(int32_t(r.Od(i)), int32_t(r.Od(i + 1)));
  });
}

// Channel `k` (0 blue, 1 green, 2 red) of the words of a row into bytes; returns a word that
// is 0 when every pixel of the row has equal red, green and blue.
uint32_t VyberKanal(const uint32_t* z, int32_t n, int k, uint8_t* o) {
  const int posun = 8 * k;
  int32_t x = 0;
  uint32_t barva = 0;
#ifdef __SSE2__
  const __m128i bajt = _mm_set1_epi32(0xFF);
  const __m128i rgb = _mm_set1_epi32(0xFFFF);
  __m128i b = _mm_setzero_si128();
  const __m128i p = _mm_cvtsi32_si128(posun);
  for (; x + 16 <= n; x += 16) {
    __m128i v[4];
    for (int j = 0; j < 4; ++j) {
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + x + 4 * j));
      b = _mm_or_si128(b, _mm_and_si128(_mm_xor_si128(w, _mm_srli_epi32(w, 8)), rgb));
      v[j] = _mm_and_si128(_mm_srl_epi32(w, p), bajt);
    }
    const __m128i a = _mm_packs_epi32(v[0], v[1]), c = _mm_packs_epi32(v[2], v[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x), _mm_packus_epi16(a, c));
  }
  uint32_t t[4];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(t), b);
  barva = t[0] | t[1] | t[2] | t[3];
#endif
  for (; x < n; ++x) {
    barva |= (z[x] ^ (z[x] >> 8)) & 0xFFFF;
    o[x] = uint8_t(z[x] >> posun);
  }
  return barva;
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
  try {
    s.Zdroj.Nastav(zdroj.Sirka, zdroj.Vyska);
    s.Cil.Nastav(cil.Sirka, cil.Vyska);
  } catch (const std::bad_alloc&) {
    s.Zdroj = {};
    s.Cil = {};
    return false;
  }
  const uint64_t pixeluZdroje = uint64_t(zdroj.Sirka) * uint64_t(zdroj.Vyska);
  const uint64_t pixeluCile = uint64_t(cil.Sirka) * uint64_t(cil.Vyska);

  // Green first: when the picture turns out grey, its plane is the whole result.
  bool sedy = true;
  for (const int k : {1, 2, 0}) {
    std::atomic<bool> barevny{false};
    PoRadcich(zdroj.Vyska, pixeluZdroje, [&](int32_t od, int32_t po) {
      uint32_t b = 0;
      for (int32_t y = od; y < po; ++y) b |= VyberKanal(zdroj.Radek(y), zdroj.Sirka, k, s.Zdroj.Radka(y));
      if (b) barevny.store(true, std::memory_order_relaxed);
    });
    if (k == 1) sedy = !barevny.load();
    AVFrame* z = Snimek(s.Zdroj, true);
    AVFrame* c = Snimek(s.Cil, false);
    const bool ok = z && c && sws_scale_frame(s.Kontext.get(), c, z) >= 0;
    av_frame_free(&z);
    av_frame_free(&c);
    if (!ok) return false;
    // The first plane sets whole words (alpha 0xFF), the others their own byte.
    PoRadcich(cil.Vyska, pixeluCile, [&](int32_t od, int32_t po) {
      for (int32_t y = od; y < po; ++y) {
        const uint8_t* r = s.Cil.Radka(y);
        uint32_t* o = cil.Radek(y);
        if (sedy) {
          for (int32_t x = 0; x < cil.Sirka; ++x) o[x] = 0xFF000000u | uint32_t(r[x]) * 0x010101u;
        } else if (k == 1) {
          for (int32_t x = 0; x < cil.Sirka; ++x) o[x] = 0xFF000000u | uint32_t(r[x]) << 8;
        } else {
          for (int32_t x = 0; x < cil.Sirka; ++x) o[x] |= uint32_t(r[x]) << (8 * k);
        }
      }
    });
    if (sedy) break;
  }
  return true;
}

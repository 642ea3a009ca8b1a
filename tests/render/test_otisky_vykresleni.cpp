// Every kind under every kind of option renders to a fixed fingerprint, on one worker, three
// and eight, the floating kinds with their AVX2 blocks and with the portable ones: the display
// bitmap, the superpixel bitmap, the view's reduction and cut-out, both histogram bitmaps, the
// data histograms and what the render keeps of its counts. The kinds that have a display range
// are given the one their loader makes of their samples. The fingerprints were taken from the
// render as it stood; any change of a pixel or a count shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "formats/rozsah_zobrazeni.h"
#include "render/prepocet_spolecne.h"
#include "render/vykresleni.h"
#include "testovaci_hostitel.h"

namespace {

// Both sizes are odd and not multiples of the reduction factors, so the divisions in Vykresli
// truncate: for factor 4, W / 4 = 11 and H / 4 = 7.
constexpr uint32_t W = 45, H = 31;

// Each value is folded into one 64-bit state by xor and then multiply, so the result depends on
// the order of the values as well as on their contents: two swapped pixels or counts give a
// different fingerprint.
struct TOtisk {
  uint64_t h = 1469598103934665603ull;
  // The multiply is on unsigned 64-bit values, so it wraps modulo 2^64 rather than overflowing.
  void Pridej(uint64_t v) { h = (h ^ v) * 1099511628211ull; }
  void Pridej(const TBitmapa32& b) {
    // The size is folded in first, width in the upper 32 bits and height in the lower, so the same
    // pixels in a 45 x 31 and a 31 x 45 bitmap hash differently, and an empty bitmap still leaves
    // its size in the state.
    Pridej(uint64_t(b.Sirka) << 32 | uint32_t(b.Vyska));
    // Only Sirka pixels of each row are read through Radek, so anything stored past the end of a
    // row does not reach the hash.
    for (int32_t y = 0; y < b.Vyska; ++y)
      for (int32_t x = 0; x < b.Sirka; ++x) Pridej(b.Radek(y)[x]);
  }
};

// Samples spread over the slider range of the kind and a little beyond it; the floating kinds
// also hold NaN and infinities. Unsigned 64-bit samples are never read.
std::vector<uint8_t> Vzorky(TReprezentaceDat typ, uint32_t semeno) {
  // A colour kind has three samples per pixel, 45 * 31 * 3 = 4185, and a mono kind has 1395.
  const TInfoTypu& info = InfoTypu(typ);
  const size_t vzorku = size_t(W) * H * (info.Barevny ? 3 : 1);
  std::mt19937_64 g(semeno);
  // The lambda below takes the top 53 bits of one engine output as a fraction in [0, 1), so its
  // samples lie in [-0.1 M, 1.1 M).
  const double M = RozsahTridy(info.Trida);
  // The engine's output is the same everywhere; a distribution's is not.
  const auto rozsah = [&] { return (-0.1 + 1.2 * std::ldexp(double(g() >> 11), -53)) * M; };
  std::vector<uint8_t> d(vzorku * info.BajtuNaVzorek);
  for (size_t i = 0; i < vzorku; ++i) {
    uint8_t* p = d.data() + i * info.BajtuNaVzorek;
    const double zvlastni[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    // For floating kinds, samples 3, 32, 61, 90, ... take NaN, +inf, -inf, NaN in turn (index i /
    // 29 % 3). The && skips rozsah() for them, so the engine is not advanced there, and changing
    // this pattern shifts every later sample.
    const double x = info.Plovouci && i % 29 == 3 ? zvlastni[i / 29 % 3] : rozsah();
    if (typ == rdF32 || typ == rdRGBF32) {
      const float f = float(x);
      std::memcpy(p, &f, 4);
    } else if (typ == rdF64) {
      const double f = x / 255;  // its limits are compared divided by 255
      std::memcpy(p, &f, 8);
    } else if (typ == rdF80) {
      const long double f = x;
      std::memcpy(p, &f, 10);
    } else if (typ == rdS64) {
      // The conversion truncates toward zero, so samples in the range's negative margin stay
      // negative.
      const int64_t v = int64_t(x);
      std::memcpy(p, &v, 8);
    } else {
      // Integer kinds other than rdS64 store raw engine bits and ignore x. Because x was already
      // drawn, each such sample consumes two engine outputs.
      const uint64_t v = g();
      std::memcpy(p, &v, info.BajtuNaVzorek);
    }
  }
  return d;
}

// One set of render options; each row of volby gives one column of cekano.
struct TVolby {
  const char* popis;
  // Multiplied by the kind's M in Vykresli; with equal values both limits are the same.
  double dolni, horni;  // fractions of the slider range
  bool gamma, inverze, superpixel;
  uint32_t vzor;
  // Set to 0, 90, 180 or 270 in the table below.
  int32_t uhel;
  bool zrcadlo;
  uint8_t faktor;  // the view's reduction, with a cut-out (0: none)
  bool pruchod;    // the histogram pass first, under a data version
  bool dvakrat;    // rendered again under the same data version with the upper limit moved
};

// The rows are matched to cekano by position, so reordering or inserting rows needs the same
// change in every row of cekano.
const TVolby volby[] = {
    {"full range", 0, 1, false, false, false, kbZadny, 0, false, 0, false, false},
    {"stretched with gamma", 0.11, 0.67, true, false, false, kbZadny, 0, false, 0, false, false},
    {"inverted with gamma, superpixel", 0.2, 0.5, true, true, true, kbZadny, 0, false, 0, false, false},
    {"equal limits", 0.5, 0.5, false, false, false, kbZadny, 0, false, 0, false, false},
    {"RGGB", 0.05, 0.8, false, false, false, kbRGGB, 0, false, 0, false, false},
    {"GBRG turned, mirrored, gamma, inverted, superpixel", 0.1, 0.9, true, true, true, kbGBRG, 90, true, 0,
     false, false},
    {"BGGR, reduction by 3", 0.02, 0.7, false, false, false, kbBGGR, 0, false, 3, false, false},
    {"reduction by 4, inverted with gamma", 0.1, 0.6, true, true, false, kbZadny, 180, false, 4, false,
     false},
    {"reduction by 2 in the superpixel view", 0.1, 0.6, false, false, true, kbZadny, 0, false, 2, false,
     false},
    {"histograms known from the pass", 0.15, 0.75, true, false, false, kbZadny, 0, false, 0, true, true},
    {"GRBG counts known, reduction by 5", 0.15, 0.75, true, true, false, kbGRBG, 270, false, 5, true, true},
    {"histograms known from the render", 0.3, 0.95, false, true, true, kbZadny, 0, false, 3, false, true},
};
// Sizes the second dimension of cekano; a row added here without a new column leaves that
// expectation zero-filled, which fails the comparison.
constexpr size_t PocetVoleb = std::size(volby);

// Taken from the render as it stood, one row per kind, one column per set of options.
const uint64_t cekano[PocetTypuDat][PocetVoleb] = {
    {0x5739f38737cfdf8dull, 0x09fcc54ce0515b39ull, 0x5b23ca0f379cccd5ull, 0xf82fdf7c7b3cac4eull,
     0x0904b6872a6e982eull, 0x3d504dde1d66e83bull, 0x8a7def494797f8c6ull, 0x5874b8d927f31732ull,
     0x3c9b046043ce1a5aull, 0x1540e23cd9419dbdull, 0x90867aa1dac174d1ull, 0xd910d4a497ca1858ull},  // 0
    {0x51ec332723fbaf2eull, 0x29d51dead7975fd4ull, 0xd6b75b5f8312b2f0ull, 0x4258a7e6d96978c3ull,
     0x30ad84d710bd6fcaull, 0x9ea65f2ccb79a08full, 0x8f3fc0e92608d13eull, 0x521b80265a94de2bull,
     0x484aec68e4675251ull, 0xc51e8cb244943956ull, 0xca2f88be805edd91ull, 0x079ed2d100f4eec9ull},  // 1
    {0xb18ea108080a8c00ull, 0xf5e88f9a1793c217ull, 0x7dad29983c7acd5eull, 0x09bf383909e9e6eeull,
     0xe4481d27512afc26ull, 0x53727004361768f5ull, 0xcb92ec96b87b1063ull, 0xfca1f2d17659d667ull,
     0xdd5b715c4be7b090ull, 0x3be5b1e5075c8378ull, 0xc63fd3232e080d2dull, 0x32de153c7332d9b4ull},  // 2
    {0xeb426974b6176864ull, 0x16fa2dbccb44d59full, 0x6560f24e09ff4dbfull, 0x70c7f07df7023468ull,
     0x3efa3b36a66678c0ull, 0x4a72d69ff3c55a44ull, 0xc30ac778b60cf79full, 0x850c3c8b42ee7ca2ull,
     0xaf728658821ed4b1ull, 0x75b715aa6e1e1c1aull, 0xae6955a6e11a8f07ull, 0x2b2828507b99f148ull},  // 3
    {0x1d4730cd72e0a481ull, 0x2895e588ff3cac79ull, 0x9b2dc66aedef0660ull, 0xf3ff74184d1e4090ull,
     0x69a18f768f3c4bb8ull, 0x44cde99097d37780ull, 0x043f63bc189ab1cbull, 0xe1ee479fe91d080full,
     0x83047f2f3882c58aull, 0x0385c8c489d86f44ull, 0xb90ff9b49d92bf0cull, 0x01de55ec52660a03ull},  // 4
    {0x22dd7ce5fa1f572dull, 0x3dcc8ed256198926ull, 0x2a9c590d9da5acb5ull, 0xa8d28b73642a7b7cull,
     0xfabbbf492e2e5b2aull, 0xa682ddbba14dcafaull, 0x85d69efb9da4dda9ull, 0x3899d57281379f93ull,
     0xdd97ad0025a9c880ull, 0x3b15ffe2a8ee2c1dull, 0x1c74e2f4985a7953ull, 0x85726121544bbc30ull},  // 5
    {0x3890ba30867aca55ull, 0x9edb03ac282652deull, 0x6bc7e1225a6b1fe3ull, 0x5324e20001966c29ull,
     0x43c8007954a30041ull, 0x9529f1b0106f4b9bull, 0x75c03f81e3752f5aull, 0x96912df023128901ull,
     0x203a80a1bde10521ull, 0x59198978c4404cb7ull, 0x069d45fd0d7cbc23ull, 0xe84ad4b0c78edb2bull},  // 6
    {0x9767629b7aae9b3full, 0x77e4a99f26d266c8ull, 0xec4b88439e2e9a81ull, 0x66a63ef026ba8aedull,
     0x91aad03516cb6f2cull, 0x45a78c090face732ull, 0xc24295494175502dull, 0x6766acad1ed96bcfull,
     0x698acd44cbcb3040ull, 0x2a3e07abe892cdffull, 0x0851459fc20ad08cull, 0xccd9a443e1f268f0ull},  // 7
    {0x12ffec1b44bfda0aull, 0x717023eb6afe4986ull, 0x9f207760cebe380aull, 0xafccc2c1dc69a34cull,
     0x8542bf0f7581ee98ull, 0x11a1b9900baf9969ull, 0xd22258f6587f975eull, 0xa0e9b86c35f2d6f1ull,
     0xc341817e20d1a2a5ull, 0xfc8a2a0e76fe4104ull, 0xc52b0997f31c978bull, 0x0f47344fb2ab911cull},  // 8
    {0x396277a8bb98748aull, 0xe31534361d1e2f9cull, 0x74e3e30dcd280a89ull, 0xc1f696073e5f48d2ull,
     0xb08b885789241da6ull, 0x4dc30ba9cfe823fcull, 0x9bb56ec123994a89ull, 0x283615bb4906b586ull,
     0x781a4f5ceec300e4ull, 0xc3422590166066e0ull, 0xafc82588c9f44b2bull, 0xa20f260c871e2f9cull},  // 9
    {0x40a7778d901f3961ull, 0x4ac0e2a90d81f299ull, 0xc8abc64df15ad15full, 0xc5686d443dc1d528ull,
     0xd093145fd0bc90baull, 0x10744f23b4305202ull, 0x1b3ba30d9ad6603cull, 0x5cca1f9a6657c527ull,
     0x0f9e38c805f0f18full, 0x8f3d02b87e55bf49ull, 0xb37a2e9b2d136632ull, 0x55c6d6df741a96d9ull},  // 10
    {0x32872b006278be34ull, 0x59cf1e1b8d661a49ull, 0x0be73d48a1eabb30ull, 0x43de57998db136f6ull,
     0xabe78269b0e8b64cull, 0xb5734e18c85a4693ull, 0x605c691855584a5cull, 0xff4e018e59547d4full,
     0x4107e84ca1d72a94ull, 0x6258369c35aabcf0ull, 0x0ecb19a1332bdc02ull, 0xcac943c87d6487eeull},  // 11
    {0xc9ff6885318b7159ull, 0xc131c33eedcdf20eull, 0x4577761a35639678ull, 0x669ea36ddc20ee86ull,
     0xcfe0ce2e74e8f54dull, 0x020481af96b03f52ull, 0x3acca79f8be52cb2ull, 0x1ac691322e44cd91ull,
     0x1cc00446bf033398ull, 0xb18b2302706e4a0full, 0x1eea80a14835623dull, 0xf57d3ed099ada010ull},  // 12
    {0xcea644d06a097e6full, 0xcea644d06a097e6full, 0x9c452951cb24b0e6ull, 0xcea644d06a097e6full,
     0xcea644d06a097e6full, 0x9c452951cb24b0e6ull, 0xcea644d06a097e6full, 0xcea644d06a097e6full,
     0x9c452951cb24b0e6ull, 0x835e8410d6c4e2d6ull, 0x835e8410d6c4e2d6ull, 0x0858e2594a8dfc03ull},  // 13
    {0x622bec0310aa6324ull, 0xfb6bbca01b8f3cc8ull, 0x87f0e7088eb8b6a4ull, 0xda5357957c9fd3f7ull,
     0xc67dc13e4378cfe8ull, 0xd765619da5e869c0ull, 0xc4faa794aa5cb09aull, 0x7682e527c3c35f65ull,
     0xdd9c78336e9d5f6full, 0xd43984e32dd6ce55ull, 0x77f5c59b55175902ull, 0x7c99869fee547800ull},  // 14
    {0xbc301b4a48a1fbb1ull, 0xadb0e813fcb88eefull, 0x9a4c7b82d8f201eaull, 0x922b3b2aed5cbef8ull,
     0xa8a1b073a7cb4725ull, 0x1430884d0731cbb0ull, 0x154ea7898dad74a5ull, 0x862afaada26b51edull,
     0x7486d117a5f229a4ull, 0xeef884d161610a38ull, 0x3937bb0980f63fe6ull, 0x3fe3b153622d293bull},  // 15
    {0x9df5dee89870c163ull, 0xa29435e443d15ee5ull, 0x741c0d3d49456ee4ull, 0x396c2fca991d7295ull,
     0xa5ed2e275c97d844ull, 0x38bed68fb4e95984ull, 0x8d6f9f1b41f665d3ull, 0x36ab2b8c7dcf2aebull,
     0x4242a774209c1424ull, 0x0e2cdb03fa235d3dull, 0x47d1bace54db7fc6ull, 0x98caf677f3c27458ull},  // 16
    {0x0c9438717ab6994full, 0x6b6eac5c30ef6c9eull, 0x92c226b23addedadull, 0xeb214dcd1b225237ull,
     0x1f055250b2d3a689ull, 0x47a78ee838d422bfull, 0x32d30d57273e43f2ull, 0xdefc874968ccb996ull,
     0xce0e2286e67ca126ull, 0x2c70687d9e2c1c93ull, 0x730879ad5a45d021ull, 0x7dca871b170fd4b6ull},  // 17
};

// A fresh host is built for each call, so only fond and ulohy are shared between calls. The seed
// typ * 31 + 7 fixes each kind's samples, for example seed 69 for kind 2.
uint64_t Vykresli(TFondVlaken& fond, std::vector<TVlaknoPrepoctu>& ulohy, TReprezentaceDat typ,
                  const TVolby& v, const TGammaLut& gamma) {
  TTestovaciHostitel host;
  host.Nastav(Vzorky(typ, uint32_t(typ) * 31 + 7), typ, W, H);
  // The display range comes from the bounds of the very samples just stored, taken under the same
  // value conversion.
  if (MaRozsahZobrazeni(typ)) {
    // Kind 8 as read with BZERO 0, kinds 7 and 9 with 2^31.
    const TPrevodHodnot prevod = PrevodFits(typ, typ == rdS32 ? 0.0 : 2147483648.0, 1.0);
    // Counts samples, not pixels, as in Vzorky, so all three channels of a colour kind are
    // scanned.
    const uint64_t vzorku = uint64_t(W) * H * (InfoTypu(typ).Barevny ? 3 : 1);
    host.obraz.Rozsah = RozsahZobrazeni(MezeHodnot(typ, host.buffer.data(), vzorku, prevod), prevod);
  }
  const double M = RozsahTridy(InfoTypu(typ).Trida);
  // The limits are set in the kind's own units: with M the slider range, 0.11 becomes 0.11 * M.
  host.ovladani.SpodniHranice = v.dolni * M;
  host.ovladani.HorniHranice = v.horni * M;
  host.ovladani.AplikujKorekci = v.gamma;
  host.ovladani.GammaLut = &gamma;
  host.ovladani.Inverze = v.inverze;
  host.ovladani.Superpixel = v.superpixel;
  host.ovladani.VybranyVzor = v.vzor;
  host.obraz.UhelRotace = v.uhel;
  host.obraz.PrevracenoHorizontalne = v.zrcadlo;
  // A nonzero data version is set only for rows that run the histogram pass or render twice; the
  // rest use 0.
  host.obraz.VerzeDat = v.pruchod || v.dvakrat ? 11 : 0;
  TVystupyVykresleni& vy = host.vystupy;
  // A factor of 0 leaves ZmenseniPohledu as the host left it, so no reduced output is set up.
  if (v.faktor) {
    // The cut-out stretches the reduction one way and shrinks it the other.
    const int32_t zw = int32_t(W / v.faktor), zh = int32_t(H / v.faktor);
    // Odd factors narrow the width by one and nearly double the height; even factors widen by
    // three and lower by two. Factor 3: zw 15, zh 10, so cw 14, ch 21; factor 4: zw 11, zh 7, so
    // cw 14, ch 5.
    const int32_t cw = v.faktor % 2 ? zw - 1 : zw + 3, ch = v.faktor % 2 ? 2 * zh + 1 : zh - 2;
    vy.ZmenseniPohledu = {v.faktor,          int32_t(W), int32_t(H), cw, ch, KrokOsy(0.5, zw - 1, cw),
                          KrokOsy(0, zh, ch)};
  }
  TOtisk o;
  // The pass runs before any render, and its own bitmap is hashed before the render outputs.
  if (v.pruchod) {
    o.Pridej(ZjistiHistogram(host, fond, ulohy));
    o.Pridej(vy.BmpHstPuvodni);
  }
  for (int kolo = 0; kolo < (v.dvakrat ? 2 : 1); ++kolo) {
    // The second round keeps the data version and lowers the upper limit by 0.05 of the range, for
    // example 0.75 to 0.70, so that render starts from the results of the first.
    if (kolo == 1) host.ovladani.HorniHranice = (v.horni - 0.05) * M;
    o.Pridej(VykresliDataDoBitmapy(host, fond, ulohy));
    o.Pridej(vy.VystupniBitmapa);
    o.Pridej(vy.BitmapaSuperpixelu);
    o.Pridej(vy.BmpHst);
    for (const auto& k : vy.HistogramyDat)
      for (uint64_t n : k) o.Pridej(n);
    // Packs the pass flag into the upper 32 bits and the histogram version into the lower.
    o.Pridej(uint64_t(vy.HistogramyDatJakoPruchod) << 32 | vy.VerzeHistogramuDat);
    for (const auto& k : vy.PoctyBayer)
      for (uint64_t n : k) o.Pridej(n);
    const TBitmapa32* z = ZmensenyVystup(vy, v.faktor);
    // Whether a reduced output exists is hashed as 0 or 1, so a missing bitmap is recorded rather
    // than silently skipped.
    o.Pridej(z != nullptr);
    if (z) o.Pridej(*z);
    o.Pridej(vy.VyrezPro.Faktor);
    // The cut-out is hashed only when its factor is nonzero; the factor itself is always folded
    // in.
    if (vy.VyrezPro.Faktor) o.Pridej(vy.Vyrez);
  }
  return o.h;
}

}  // namespace

TEST(RenderDispatcher, EveryKindAndOptionRendersItsFixedFingerprintOnOneThreeAndEightWorkers) {
  TGammaLut gamma;
  // One gamma table for 1/2.2 is shared by every call; only its pointer is handed to the host.
  VytvorGammaLut(gamma, 1.0f / 2.2f);
  TFondVlaken f1(1), f3(3), f8(8);
  // One task slot per worker of the matching pool.
  std::vector<TVlaknoPrepoctu> u1(1), u3(3), u8(8);
  for (int k = 0; k < PocetTypuDat; ++k)
    for (const bool avx2 : {true, false}) {
      const auto typ = static_cast<TReprezentaceDat>(k);
      // Kinds that are neither floating nor have a display range run only with the AVX2 switch on.
      if (!avx2 && !InfoTypu(typ).Plovouci && !MaRozsahZobrazeni(typ)) continue;
      // The switch is a setting in prepocet that stays in force after the call, which is why it is
      // set for each kind here.
      prepocet::PlovouciSAvx2(avx2);
      for (size_t i = 0; i < PocetVoleb; ++i) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << k << ", " << volby[i].popis << (avx2 ? "" : ", portable float blocks"));
        // All three worker counts are checked against one expected value, so any dependence of the
        // output on the split across workers fails the test.
        EXPECT_EQ(Vykresli(f1, u1, typ, volby[i], gamma), cekano[k][i]) << "1 worker";
        EXPECT_EQ(Vykresli(f3, u3, typ, volby[i], gamma), cekano[k][i]) << "3 workers";
        EXPECT_EQ(Vykresli(f8, u8, typ, volby[i], gamma), cekano[k][i]) << "8 workers";
      }
    }
  // The switch is turned back on at the end so the portable setting of the last pass does not
  // carry into later tests.
  prepocet::PlovouciSAvx2(true);
}

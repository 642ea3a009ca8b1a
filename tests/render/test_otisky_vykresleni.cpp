// Every kind under every kind of option renders to a fixed fingerprint, on one worker, three
// and eight, the floating kinds with their AVX2 blocks and with the portable ones: the display
// bitmap, the superpixel bitmap, the view's reduction and cut-out, both histogram bitmaps, the
// data histograms and what the render keeps of its counts. The fingerprints were taken from the
// render as it stood; any change of a pixel or a count shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "render/prepocet_spolecne.h"
#include "render/vykresleni.h"
#include "testovaci_hostitel.h"

namespace {

constexpr uint32_t W = 45, H = 31;

struct TOtisk {
  uint64_t h = 1469598103934665603ull;
  void Pridej(uint64_t v) { h = (h ^ v) * 1099511628211ull; }
  void Pridej(const TBitmapa32& b) {
    Pridej(uint64_t(b.Sirka) << 32 | uint32_t(b.Vyska));
    for (int32_t y = 0; y < b.Vyska; ++y)
      for (int32_t x = 0; x < b.Sirka; ++x) Pridej(b.Radek(y)[x]);
  }
};

// Samples spread over the slider range of the kind and a little beyond it; the floating kinds
// also hold NaN and infinities. Unsigned 64-bit samples are never read.
std::vector<uint8_t> Vzorky(TReprezentaceDat typ, uint32_t semeno) {
  const TInfoTypu& info = InfoTypu(typ);
  const size_t vzorku = size_t(W) * H * (info.Barevny ? 3 : 1);
  std::mt19937_64 g(semeno);
  const double M = RozsahTridy(info.Trida);
  // The engine's output is the same everywhere; a distribution's is not.
  const auto rozsah = [&] { return (-0.1 + 1.2 * std::ldexp(double(g() >> 11), -53)) * M; };
  std::vector<uint8_t> d(vzorku * info.BajtuNaVzorek);
  for (size_t i = 0; i < vzorku; ++i) {
    uint8_t* p = d.data() + i * info.BajtuNaVzorek;
    const double zvlastni[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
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
      const int64_t v = int64_t(x);
      std::memcpy(p, &v, 8);
    } else {
      const uint64_t v = g();
      std::memcpy(p, &v, info.BajtuNaVzorek);
    }
  }
  return d;
}

struct TVolby {
  const char* popis;
  double dolni, horni;  // fractions of the slider range
  bool gamma, inverze, superpixel;
  uint32_t vzor;
  int32_t uhel;
  bool zrcadlo;
  uint8_t faktor;  // the view's reduction, with a cut-out (0: none)
  bool pruchod;    // the histogram pass first, under a data version
  bool dvakrat;    // rendered again under the same data version with the upper limit moved
};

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
    {0xa059f8d625b9c795ull, 0x5c3418ba7bc73a72ull, 0xf53e1e7e4939c6d7ull, 0x6f98d52ad1c5b743ull,
     0x88b839fa6bc042d6ull, 0x3cb4f5ce64a1badcull, 0xd22d446138120627ull, 0xbfcd6112bd01f8b5ull,
     0x4dda3c6020c003eaull, 0x6ba9f929f24b5413ull, 0xec65a227e99d9290ull, 0x2b960fb9a816fe64ull},  // 7
    {0xada66d16dfbb2518ull, 0x2b468961c65dffd7ull, 0x1bc184f5da417f78ull, 0x0b4e503fc090cc3bull,
     0xed7e5993ea4a386eull, 0x899cb2bd954e9069ull, 0xd430a2632305074dull, 0x99b6fe538d4b875cull,
     0x2fd116d3b35463a9ull, 0xf18cbc567fb95169ull, 0xe50d09d68e67809eull, 0xeb169143f309c3d5ull},  // 8
    {0x664ef27af7dd3b52ull, 0xc01ce0e9ae7f7d8cull, 0x4f5332c4ccc00dd1ull, 0xc9671b857aa40f9aull,
     0xdd780329c568e46eull, 0x5046adb1614971ecull, 0x5cca7817017d2501ull, 0x041520c25d0d951eull,
     0x7a9df16480244ed4ull, 0x128085aa1c924cd8ull, 0xbfe68c88f56729dbull, 0xa49241a16b5a3594ull},  // 9
    {0x40a7778d901f3961ull, 0x4ac0e2a90d81f299ull, 0xc8abc64df15ad15full, 0xc5686d443dc1d528ull,
     0xd093145fd0bc90baull, 0x10744f23b4305202ull, 0x1b3ba30d9ad6603cull, 0x5cca1f9a6657c527ull,
     0x0f9e38c805f0f18full, 0x8f3d02b87e55bf49ull, 0xb37a2e9b2d136632ull, 0x55c6d6df741a96d9ull},  // 10
    {0x32872b006278be34ull, 0x59cf1e1b8d661a49ull, 0x0be73d48a1eabb30ull, 0x43de57998db136f6ull,
     0xabe78269b0e8b64cull, 0xb5734e18c85a4693ull, 0x605c691855584a5cull, 0xff4e018e59547d4full,
     0x4107e84ca1d72a94ull, 0x6258369c35aabcf0ull, 0x0ecb19a1332bdc02ull, 0xcac943c87d6487eeull},  // 11
    {0xc96048472983cfddull, 0xeda7f6c8e7a5b661ull, 0x13536ac31d87a178ull, 0x60d6df598ab30b06ull,
     0x55205ad212692e52ull, 0x923e3bb87d1d3205ull, 0x827039448ea900caull, 0x9070da34354961f7ull,
     0xead0bdfab70fc326ull, 0x6c2b72f4d5465c04ull, 0x4bd481bd55aac30eull, 0x11fab32419e554b7ull},  // 12
    {0xcea644d06a097e6full, 0xcea644d06a097e6full, 0x9c452951cb24b0e6ull, 0xcea644d06a097e6full,
     0xcea644d06a097e6full, 0x9c452951cb24b0e6ull, 0xcea644d06a097e6full, 0xcea644d06a097e6full,
     0x9c452951cb24b0e6ull, 0x835e8410d6c4e2d6ull, 0x835e8410d6c4e2d6ull, 0x0858e2594a8dfc03ull},  // 13
    {0x6ca5c4a26b260f54ull, 0x94582a5d9db33fedull, 0xbca075315c355816ull, 0x247776a4479f5f67ull,
     0x27a5967a977e2731ull, 0x53775e805f04f3e5ull, 0x07ac18cfa77b4b15ull, 0xa7df41cb03da14edull,
     0xa87ca9c613684b1full, 0xd51710361c4063f1ull, 0x5beda7d287f5cd88ull, 0x27bd3bf54e5c1edeull},  // 14
    {0x1bb1f245748b7297ull, 0x92b280a79ce4a03cull, 0x0074fd772c61fbfcull, 0xb8e393286de342c2ull,
     0x2f5fd5ac84d40f10ull, 0x721bd2844297ebf4ull, 0x3ed3fe97269c366dull, 0xa69b22eaf75c4993ull,
     0x2579199ddaa99beeull, 0x1b21955409918753ull, 0x0a5bf2c51a478cdfull, 0x4a8f5478d8c58437ull},  // 15
    {0x9df5dee89870c163ull, 0xa29435e443d15ee5ull, 0x741c0d3d49456ee4ull, 0x396c2fca991d7295ull,
     0xa5ed2e275c97d844ull, 0x38bed68fb4e95984ull, 0x8d6f9f1b41f665d3ull, 0x36ab2b8c7dcf2aebull,
     0x4242a774209c1424ull, 0x0e2cdb03fa235d3dull, 0x47d1bace54db7fc6ull, 0x98caf677f3c27458ull},  // 16
    {0x0c9438717ab6994full, 0x6b6eac5c30ef6c9eull, 0x92c226b23addedadull, 0xeb214dcd1b225237ull,
     0x1f055250b2d3a689ull, 0x47a78ee838d422bfull, 0x32d30d57273e43f2ull, 0xdefc874968ccb996ull,
     0xce0e2286e67ca126ull, 0x2c70687d9e2c1c93ull, 0x730879ad5a45d021ull, 0x7dca871b170fd4b6ull},  // 17
};

uint64_t Vykresli(TFondVlaken& fond, std::vector<TVlaknoPrepoctu>& ulohy, TReprezentaceDat typ,
                  const TVolby& v, const TGammaLut& gamma) {
  TTestovaciHostitel host;
  host.Nastav(Vzorky(typ, uint32_t(typ) * 31 + 7), typ, W, H);
  const double M = RozsahTridy(InfoTypu(typ).Trida);
  host.ovladani.SpodniHranice = v.dolni * M;
  host.ovladani.HorniHranice = v.horni * M;
  host.ovladani.AplikujKorekci = v.gamma;
  host.ovladani.GammaLut = &gamma;
  host.ovladani.Inverze = v.inverze;
  host.ovladani.Superpixel = v.superpixel;
  host.ovladani.VybranyVzor = v.vzor;
  host.obraz.UhelRotace = v.uhel;
  host.obraz.PrevracenoHorizontalne = v.zrcadlo;
  host.obraz.VerzeDat = v.pruchod || v.dvakrat ? 11 : 0;
  TVystupyVykresleni& vy = host.vystupy;
  if (v.faktor) {
    // The cut-out stretches the reduction one way and shrinks it the other.
    const int32_t zw = int32_t(W / v.faktor), zh = int32_t(H / v.faktor);
    const int32_t cw = v.faktor % 2 ? zw - 1 : zw + 3, ch = v.faktor % 2 ? 2 * zh + 1 : zh - 2;
    vy.ZmenseniPohledu = {v.faktor,          int32_t(W), int32_t(H), cw, ch, KrokOsy(0.5, zw - 1, cw),
                          KrokOsy(0, zh, ch)};
  }
  TOtisk o;
  if (v.pruchod) {
    o.Pridej(ZjistiHistogram(host, fond, ulohy));
    o.Pridej(vy.BmpHstPuvodni);
  }
  for (int kolo = 0; kolo < (v.dvakrat ? 2 : 1); ++kolo) {
    if (kolo == 1) host.ovladani.HorniHranice = (v.horni - 0.05) * M;
    o.Pridej(VykresliDataDoBitmapy(host, fond, ulohy));
    o.Pridej(vy.VystupniBitmapa);
    o.Pridej(vy.BitmapaSuperpixelu);
    o.Pridej(vy.BmpHst);
    for (const auto& k : vy.HistogramyDat)
      for (uint64_t n : k) o.Pridej(n);
    o.Pridej(uint64_t(vy.HistogramyDatJakoPruchod) << 32 | vy.VerzeHistogramuDat);
    for (const auto& k : vy.PoctyBayer)
      for (uint64_t n : k) o.Pridej(n);
    const TBitmapa32* z = ZmensenyVystup(vy, v.faktor);
    o.Pridej(z != nullptr);
    if (z) o.Pridej(*z);
    o.Pridej(vy.VyrezPro.Faktor);
    if (vy.VyrezPro.Faktor) o.Pridej(vy.Vyrez);
  }
  return o.h;
}

}  // namespace

TEST(RenderDispatcher, EveryKindAndOptionRendersItsFixedFingerprintOnOneThreeAndEightWorkers) {
  TGammaLut gamma;
  VytvorGammaLut(gamma, 1.0f / 2.2f);
  TFondVlaken f1(1), f3(3), f8(8);
  std::vector<TVlaknoPrepoctu> u1(1), u3(3), u8(8);
  for (int k = 0; k < PocetTypuDat; ++k)
    for (const bool avx2 : {true, false}) {
      const auto typ = static_cast<TReprezentaceDat>(k);
      if (!avx2 && !InfoTypu(typ).Plovouci) continue;
      prepocet::PlovouciSAvx2(avx2);
      for (size_t i = 0; i < PocetVoleb; ++i) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << k << ", " << volby[i].popis << (avx2 ? "" : ", portable float blocks"));
        EXPECT_EQ(Vykresli(f1, u1, typ, volby[i], gamma), cekano[k][i]) << "1 worker";
        EXPECT_EQ(Vykresli(f3, u3, typ, volby[i], gamma), cekano[k][i]) << "3 workers";
        EXPECT_EQ(Vykresli(f8, u8, typ, volby[i], gamma), cekano[k][i]) << "8 workers";
      }
    }
  prepocet::PlovouciSAvx2(true);
}

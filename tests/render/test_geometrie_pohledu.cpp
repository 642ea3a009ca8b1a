#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "render/geometrie_pohledu.h"
#include "render/lanczos.h"
#include "strazene_pole.h"

TEST(ViewZoom, MenuWheelAndFitSteps) {
  // The menu's zoom raised for a small image.
  EXPECT_EQ(ZvysPriblizeniProMaly(10, 640, 480), 25);  // 48, 72 and 96 pixels are not enough
  EXPECT_EQ(ZvysPriblizeniProMaly(100, 50, 40), 255);
  EXPECT_EQ(ZvysPriblizeniProMaly(100, 1, 1), 10100);
  EXPECT_EQ(ZvysPriblizeniProMaly(75, 4000, 3000), 75);
  EXPECT_EQ(ZvysPriblizeniProMaly(10, 0, 480), 10);
  // The long side of a thin image keeps the raise within the view's longest side.
  EXPECT_EQ(ZvysPriblizeniProMaly(100, 1, 100000), 100);
  EXPECT_EQ(ZvysPriblizeniProMaly(100, 20000, 1), 160);  // 160 % gives 32000 pixels, 165 % 33000
  EXPECT_EQ(ZvysPriblizeniProMaly(255, 1, 65535), 100);   // a raised zoom kept from before comes down
  EXPECT_EQ(ZvysPriblizeniProMaly(10, 1, 100000), 30);

  // Wheel down from 100 on 640 x 480 stops at 25 (20 would give 96 pixels).
  int16_t z = 100;
  for (int i = 0; i < 30; ++i) z = PriblizeniKolecemDolu(z, 640, 480).value_or(z);
  EXPECT_EQ(z, 25);
  struct Krok {
    int16_t zoom;
    bool dolu;
    std::optional<int16_t> vysledek;
  };
  const Krok kroky[] = {
      {37, false, 40},           {37, true, 35}, {95, false, 100},        {100, false, std::nullopt},
      {96, false, std::nullopt}, {0, false, 5},  {4, true, std::nullopt}, {5, true, 5},
      {100, true, 95},
  };
  for (const Krok& k : kroky) {
    const auto r = k.dolu ? PriblizeniKolecemDolu(k.zoom, 40000, 30000) : PriblizeniKolecemNahoru(k.zoom);
    EXPECT_EQ(r, k.vysledek) << k.zoom << (k.dolu ? " down" : " up");
  }

  // The fitted zoom: the smaller ratio, rounded; 0 at a ratio of 0.005 or less.
  EXPECT_EQ(PriblizeniPrizpusobene(1000, 500, 500, 500), 50);
  EXPECT_EQ(PriblizeniPrizpusobene(6000, 4000, 800, 600), 13);    // 0.1333 and 0.15
  EXPECT_EQ(PriblizeniPrizpusobene(1005, 100, 1000, 1000), 100);  // 99.5 % rounds to 100
  EXPECT_EQ(PriblizeniPrizpusobene(200000, 10, 1000, 1000), 0);
  EXPECT_EQ(PriblizeniPrizpusobene(0, 10, 1000, 1000), 0);
}

TEST(ViewCutOut, RedrawPathByScaleAndMethod) {
  using enum TCestaVyrezu;
  struct Pripad {
    double s;
    bool lanczos;
    TMetodaPrekresleni metoda;
    TCestaVyrezu cesta;
    uint8_t faktor;
  };
  const Pripad pripady[] = {
      {0.3, false, TMetodaPrekresleni::Prumerovani, Prumerovani, 3},
      {0.3, false, TMetodaPrekresleni::Preskakovani, Preskakovani, 3},
      {0.3, false, TMetodaPrekresleni::Systemova, Roztazeni, 1},
      {0.5, false, TMetodaPrekresleni::Prumerovani, Prumerovani, 2},
      {0.51, false, TMetodaPrekresleni::Prumerovani, Roztazeni, 1},
      {0.25, false, TMetodaPrekresleni::Preskakovani, Preskakovani, 4},
      {1.0 / 300, false, TMetodaPrekresleni::Prumerovani, Prumerovani, 44},  // 300 modulo 256
      {1.0 / 256, false, TMetodaPrekresleni::Prumerovani, Prumerovani, 1},   // 256 wraps to 0, taken as 1
      {2.55, false, TMetodaPrekresleni::Prumerovani, Roztazeni, 1},          // a magnified view
      {0.3, true, TMetodaPrekresleni::Prumerovani, Lanczos, 1},
      {0.9, true, TMetodaPrekresleni::Systemova, Lanczos, 1},
  };
  for (const Pripad& p : pripady) {
    const TVolbaVyrezu v = VyberCestuVyrezu(p.s, p.lanczos, p.metoda);
    EXPECT_EQ(v.Cesta, p.cesta) << p.s;
    EXPECT_EQ(v.Faktor, p.faktor) << p.s;
  }
  EXPECT_DOUBLE_EQ(MeritkoVyrezu(1000, 800, 300, 400), 0.3);
  EXPECT_DOUBLE_EQ(MeritkoVyrezu(100, 100, 200, 100), 1.0);
  EXPECT_EQ(MeritkoVyrezu(0, 100, 200, 100), 0.0);
}

TEST(NavigationView, PictureRectangleAndPointer) {
  // 6000 x 4000 into 330 x 200: r = 20, a 300 x 200 picture at (15, 0), factor 20.
  TNavigacniObraz n = NavigacniRozmer(6000, 4000, 330, 200);
  EXPECT_FLOAT_EQ(n.r, 20.0f);
  EXPECT_EQ(n.Sirka, 300);
  EXPECT_EQ(n.Vyska, 200);
  EXPECT_EQ(n.Faktor, 20);
  TPravouhelnik obr = PoziceNavigacnihoObrazu(n.Sirka, n.Vyska, 330, 200);
  EXPECT_EQ(obr.x, 15);
  EXPECT_EQ(obr.y, 0);
  // 200 x 100: enlarged to 330 x 165 at (0, 18), factor 1.
  n = NavigacniRozmer(200, 100, 330, 200);
  EXPECT_EQ(n.Sirka, 330);
  EXPECT_EQ(n.Vyska, 165);
  EXPECT_EQ(n.Faktor, 1);
  obr = PoziceNavigacnihoObrazu(n.Sirka, n.Vyska, 330, 200);
  EXPECT_EQ(obr.x, 0);
  EXPECT_EQ(obr.y, 18);
  // A source more than 255 times the box: the 8-bit factor wraps.
  EXPECT_EQ(NavigacniRozmer(330 * 300, 200, 330, 200).Faktor, 44);
  EXPECT_EQ(NavigacniRozmer(330 * 256, 200, 330, 200).Faktor, 1);
  EXPECT_EQ(NavigacniRozmer(0, 200, 330, 200).Sirka, 0);
  EXPECT_EQ(NavigacniRozmer(100, 200, 0, 200).Sirka, 0);

  // A 6000 x 4000 view showing 1200 x 800 at (600, 400): the rectangle in the 300 x 200 picture.
  const TPravouhelnik r = ObdelnikNavigace(300, 200, 330, 200, 6000, 4000, 1200, 800, 600, 400);
  EXPECT_EQ(r.x, 15 + 30);
  EXPECT_EQ(r.y, 20);
  EXPECT_EQ(r.w, 60);
  EXPECT_EQ(r.h, 40);
  // A client area larger than the picture is cut to its even size.
  EXPECT_EQ(ObdelnikNavigace(301, 201, 330, 200, 6000, 4000, 60000, 60000, 0, 0).w, 300);

  struct Tah {
    int32_t x, y;
    int32_t sx, sy;
  };
  const Tah tahy[] = {
      {0, 100, 0, 1600},       // left of the picture: fully left
      {165, 100, 2400, 1600},  // the picture's centre centres the view: (6000 - 1200) / 2
      {-50, -50, 0, 0},        // outside, up and left: clamped to the corner
      // Outside, down and right: clamped to the picture's corner; the position lies past the
      // scroll range (6000 - 1200), which the scroll box clamps.
      {400, 500, 5400, 3600},
      {315, 200, 5400, 3600},
  };
  for (const Tah& t : tahy) {
    const auto p = PoziceZNavigace(t.x, t.y, 330, 200, 6000, 4000, 1200, 800);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, t.sx) << t.x << "," << t.y;
    EXPECT_EQ(p->y, t.sy) << t.x << "," << t.y;
  }
  EXPECT_FALSE(PoziceZNavigace(10, 10, 0, 200, 6000, 4000, 1200, 800));
  EXPECT_FALSE(PoziceZNavigace(10, 10, 330, 200, 0, 4000, 1200, 800));
}

TEST(Lanczos, FillsTheWholeTargetAndKeepsFlatColour) {
  TBitmapa32 z;
  z.Nastav(601, 399);
  for (auto& p : z.Pixely) p = 0xFF336699u;
  TBitmapa32 c;
  c.Nastav(151, 101);
  std::fill(c.Pixely.begin(), c.Pixely.end(), 0u);
  ASSERT_TRUE(PrevzorkujLanczos(z, c));
  for (int32_t y = 0; y < c.Vyska; ++y)
    for (int32_t x = 0; x < c.Sirka; ++x) ASSERT_EQ(c.Radek(y)[x], 0xFF336699u) << x << "," << y;
  // A fine checkerboard halved becomes an even grey.
  for (int32_t y = 0; y < z.Vyska; ++y)
    for (int32_t x = 0; x < z.Sirka; ++x) z.Radek(y)[x] = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
  TBitmapa32 pul;
  pul.Nastav(300, 200);
  ASSERT_TRUE(PrevzorkujLanczos(z, pul));
  const uint32_t stred = pul.Radek(100)[150] & 0xFF;
  EXPECT_NEAR(static_cast<int>(stred), 128, 20);
  TBitmapa32 prazdna;
  EXPECT_FALSE(PrevzorkujLanczos(prazdna, pul));
}

// Fine colour detail keeps its hue: red and green columns stay red and green, a grey picture
// stays grey and a channel that is empty everywhere stays empty.
TEST(Lanczos, KeepsTheHueOfFineColumnsAndTheGreyOfGrey) {
  struct TPripad {
    const char* popis;
    int32_t w, h, cw, ch;
    int sirkaPruhu;          // columns per stripe of the source
    uint32_t liche, sude;    // colours of the odd and even stripes
  };
  const TPripad pripady[] = {
      {"1-pixel red/green columns doubled", 64, 16, 128, 32, 1, 0xFF00FF00u, 0xFFFF0000u},
      {"2-pixel red/green columns halved", 240, 16, 120, 8, 2, 0xFF00FF00u, 0xFFFF0000u},
      {"4-pixel blue/red columns quartered", 480, 64, 120, 16, 4, 0xFF0000FFu, 0xFFFF0000u},
      {"grey stripes halved", 240, 16, 120, 8, 2, 0xFF202020u, 0xFFE0E0E0u},
  };
  const auto kanal = [](uint32_t p, int k) { return int((p >> (8 * k)) & 0xFF); };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.popis);
    TBitmapa32 z, c;
    z.Nastav(p.w, p.h);
    for (int32_t y = 0; y < p.h; ++y)
      for (int32_t x = 0; x < p.w; ++x) z.Radek(y)[x] = (x / p.sirkaPruhu) % 2 ? p.liche : p.sude;
    c.Nastav(p.cw, p.ch);
    ASSERT_TRUE(PrevzorkujLanczos(z, c));
    const int32_t y = p.ch / 2;
    const int32_t sirkaCile = p.sirkaPruhu * p.cw / p.w;  // columns per stripe in the target
    for (int32_t x = 4; x < p.cw - 4; ++x) {
      const uint32_t v = c.Radek(y)[x];
      ASSERT_EQ(v >> 24, 0xFFu);
      const uint32_t ocekavana = (x / std::max(1, sirkaCile)) % 2 ? p.liche : p.sude;
      for (int k = 0; k < 3; ++k) {
        if (kanal(p.liche, k) == 0 && kanal(p.sude, k) == 0) {
          EXPECT_EQ(kanal(v, k), 0) << "x " << x << " channel " << k;
        } else if (sirkaCile >= 1) {
          EXPECT_NEAR(kanal(v, k), kanal(ocekavana, k), 48) << "x " << x << " channel " << k;
        }
      }
      if (p.liche == 0xFF202020u) {
        EXPECT_TRUE(kanal(v, 0) == kanal(v, 1) && kanal(v, 1) == kanal(v, 2)) << x;
      }
    }
  }
}

TEST(ViewCutOut, TheVisiblePartAndItsMarginWithinThePicture) {
  const TPravouhelnik v{1000, 50, 700, 500};
  EXPECT_EQ(OblastVyrezu(30000, 20000, v, 128), (TPravouhelnik{872, 0, 956, 678}));
  EXPECT_EQ(OblastVyrezu(1200, 400, v, 128), (TPravouhelnik{872, 0, 328, 400}));
  EXPECT_EQ(OblastVyrezu(500, 400, v, 128), (TPravouhelnik{500, 0, 0, 400}));
  EXPECT_EQ(OblastVyrezu(0, 400, v, 128), TPravouhelnik{});
  EXPECT_EQ(Prunik(v, {0, 0, 1200, 300}), (TPravouhelnik{1000, 50, 200, 250}));
  EXPECT_EQ(Prunik(v, {0, 0, 900, 300}).w, 0);
  EXPECT_TRUE((TPravouhelnik{0, 0, 10, 10}).Obsahuje({5, 5, 5, 5}));
  EXPECT_FALSE((TPravouhelnik{0, 0, 10, 10}).Obsahuje({5, 5, 6, 5}));
  EXPECT_TRUE((TPravouhelnik{0, 0, 10, 10}).Obsahuje({50, 50, 0, 5}));  // an empty one lies anywhere
}

TEST(Loupe, RectangleAndSourceAroundAViewPoint) {
  struct Pripad {
    const char* popis;
    TGeometrieLupy g;
    int32_t x, y;
    TRect obdelnik, zdroj;
  };
  const Pripad pripady[] = {
      // hw = hh = round(165 x 0.5 x 0.5) = 41; the source spans 164 x 164 display pixels.
      {"zoom 50", {50, false, 4000, 3000, 330, 330}, 500, 400, {459, 359, 541, 441}, {919, 719, 1083, 883}},
      // Superpixel: hw = round(165 x 0.25 x 0.5) = 21, f = 0.25; still 164 x 164 full-resolution pixels.
      {"superpixel", {50, true, 2000, 1500, 330, 330}, 300, 200, {279, 179, 321, 221}, {1117, 717, 1281, 881}},
      {"top-left corner", {50, false, 4000, 3000, 330, 330}, 10, 5, {0, 0, 82, 82}, {1, 1, 165, 165}},
      // The view shows 2000 x 1500: the rectangle is pushed back inside, the source runs past the
      // bitmap's far edge by a pixel (the picture leaves it black).
      {"bottom-right corner",
       {50, false, 4000, 3000, 330, 330},
       1999,
       1499,
       {1918, 1418, 2000, 1500},
       {3837, 2837, 4001, 3001}},
      // round(82.5) = 82 (halves to even); an image smaller than the loupe keeps the near edges at 0.
      {"image smaller than the loupe", {100, false, 60, 40, 330, 330}, 30, 20, {0, 0, 60, 40}, {1, 1, 165, 165}},
      {"odd pane", {100, false, 4000, 3000, 331, 201}, 1000, 1000, {918, 950, 1082, 1050}, {919, 951, 1083, 1050}},
      {"magnified small image", {255, false, 50, 40, 330, 330}, 60, 50, {0, 0, 127, 102}, {1, 1, 165, 165}},
  };
  for (const Pripad& p : pripady) {
    TLupa l;
    ASSERT_TRUE(SpocitejObdelnikLupy(l, p.x, p.y, p.g)) << p.popis;
    EXPECT_EQ(l.ObdelnikLupy, p.obdelnik) << p.popis;
    EXPECT_EQ(l.ZdrojLupy, p.zdroj) << p.popis;
    EXPECT_EQ(l.StredLupy.x, p.x) << p.popis;
    EXPECT_EQ(l.StredLupy.y, p.y) << p.popis;
  }

  // A fit ratio that rounds to zoom 0 leaves everything as it was.
  TLupa l;
  l.StredLupy = {7, 8};
  EXPECT_FALSE(SpocitejObdelnikLupy(l, 500, 400, {0, false, 200000, 10, 330, 330}));
  EXPECT_EQ(l.ObdelnikLupy, TLupa::Vychozi);
  EXPECT_EQ(l.ZdrojLupy, TLupa::Vychozi);
  EXPECT_EQ(l.StredLupy.x, 7);

  // A new, smaller image pulls the source back: far edge onto the bitmap's, near edge 100 before.
  l.ZdrojLupy = {3837, 2837, 4001, 3001};
  PrekontrolujPoziciLupy(l, 1000, 800);
  EXPECT_EQ(l.ZdrojLupy, (TRect{900, 700, 1000, 800}));
  PrekontrolujPoziciLupy(l, 4000, 3000);
  EXPECT_EQ(l.ZdrojLupy, (TRect{900, 700, 1000, 800}));
}

TEST(FiveTiles, CornersAndMiddle) {
  // A 330 x 330 pane: tiles of 110 x 110; for 4000 x 3000 the middle copies (1945, 1445)-(2055, 1555).
  const auto d = DlazdiceSachovnice(4000, 3000, 330, 330);
  const TRect zdroje[] = {{0, 0, 110, 110},
                          {3890, 0, 4000, 110},
                          {1945, 1445, 2055, 1555},
                          {0, 2890, 110, 3000},
                          {3890, 2890, 4000, 3000}};
  const TRect cile[] = {
      {0, 0, 110, 110}, {220, 0, 330, 110}, {110, 110, 220, 220}, {0, 220, 110, 330}, {220, 220, 330, 330}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(d[i].Zdroj, zdroje[i]) << i;
    EXPECT_EQ(d[i].Cil, cile[i]) << i;
  }
  // An odd tile size: the middle tile is 2 x (t div 2) wide, centred.
  const auto o = DlazdiceSachovnice(1000, 1000, 333, 333);
  EXPECT_EQ(o[2].Zdroj, (TRect{445, 445, 555, 555}));
  EXPECT_EQ(o[2].Cil, (TRect{111, 111, 221, 221}));
}

// A stretched row picks the source pixel of each target pixel: scales that repeat pixels, that
// skip a few and that skip more than the vector step covers, targets starting at every offset
// from an aligned word, and source rows that end where readable memory ends.
TEST(ViewCutOut, AStretchedRowTakesEachTargetsSourcePixel) {
  std::mt19937 rng(31);
  for (int32_t zw : {1, 5, 16, 17, 31, 33, 100, 1500})
    for (double meritko : {0.3, 1.0, 1.135, 1.9, 2.1, 7.0})
      for (int32_t posun = 0; posun < 16; posun += 5) {
        const int32_t n = std::max<int32_t>(1, int32_t(zw / meritko));
        SCOPED_TRACE(testing::Message() << "source " << zw << " scale " << meritko << " offset " << posun);
        TStrazenePole pole(static_cast<size_t>(zw));
        uint32_t* zdroj = pole.data();
        for (int32_t x = 0; x < zw; ++x) zdroj[x] = uint32_t(rng());
        const TKrokOsy k = KrokOsy(0, zw, n);
        std::vector<int32_t> sloupce(static_cast<size_t>(n));
        for (int32_t x = 0; x < n; ++x) sloupce[size_t(x)] = k.Zdroj(x, zw);
        std::vector<uint32_t> cil(size_t(n + posun) + 16, 0u);
        VyberSloupce(zdroj, zw, sloupce.data(), n, cil.data() + posun);
        for (int32_t x = 0; x < n; ++x)
          ASSERT_EQ(cil[size_t(x + posun)], zdroj[size_t(sloupce[size_t(x)])]) << x;
        for (size_t i = size_t(n + posun); i < cil.size(); ++i)
          ASSERT_EQ(cil[i], 0u) << "past the row at " << i;
      }
}

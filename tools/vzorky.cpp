// Writes a folder of synthetic sample images for trying the viewer: star fields of BITPIX 8,
// 16 and -32, a colour image (NAXIS3 = 3), a Bayer mosaic with BAYERPAT and a short SER clip.
// Usage: kelvora_vzorky FOLDER (created when missing; existing files are replaced).
//        kelvora_vzorky --noc FOLDER [N]: a night of N (default 12) BITPIX 16 frames of one field,
//        light_001.fits ..., each with a light_NNN.xml beside it; every fifth frame is much
//        brighter (dawn, clouds), for trying the culling by median.
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "fits_writer.h"
#include "ser_writer.h"

namespace {

struct THvezda {
  double x, y, jas, sigma;
  double r, g, b;  // colour weights
};

std::vector<THvezda> Hvezdy(std::mt19937& nahoda, int w, int h, int pocet) {
  std::uniform_real_distribution<double> ux(0, w), uy(0, h), u01(0, 1);
  std::vector<THvezda> v;
  for (int i = 0; i < pocet; ++i) {
    const double jas = std::pow(u01(nahoda), 4.0);  // many faint, few bright
    const double t = u01(nahoda);                   // colour temperature: red to blue
    v.push_back({ux(nahoda), uy(nahoda), jas, 0.8 + 2.5 * jas, 0.7 + 0.3 * (1 - t), 0.85, 0.7 + 0.3 * t});
  }
  return v;
}

// One plane of a star field with a faint glow and noise, values 0..1 (may exceed 1 at cores).
std::vector<double> Pole(const std::vector<THvezda>& hvezdy, int w, int h, int kanal, std::mt19937& nahoda) {
  std::vector<double> p(static_cast<size_t>(w) * h);
  std::normal_distribution<double> sum(0, 0.008);
  const double cx = w * 0.6, cy = h * 0.4, rm = std::min(w, h) * 0.35;
  const double barva[3] = {1.0, 0.6, 0.8};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (rm * rm);
      p[static_cast<size_t>(y) * w + x] =
          0.06 + 0.02 * y / h + 0.12 * barva[kanal] * std::exp(-d2) + sum(nahoda);
    }
  for (const THvezda& s : hvezdy) {
    const double vaha = kanal == 0 ? s.r : kanal == 1 ? s.g : s.b;
    const int r = static_cast<int>(std::ceil(s.sigma * 4));
    for (int y = std::max(0, static_cast<int>(s.y) - r); y <= std::min(h - 1, static_cast<int>(s.y) + r); ++y)
      for (int x = std::max(0, static_cast<int>(s.x) - r); x <= std::min(w - 1, static_cast<int>(s.x) + r);
           ++x) {
        const double d2 = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
        p[static_cast<size_t>(y) * w + x] += 1.2 * s.jas * vaha * std::exp(-d2 / (2 * s.sigma * s.sigma));
      }
  }
  return p;
}

double Omez(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

bool Uloz(const std::string& cesta, const TFitsPisar& f) {
  if (f.Zapis(cesta)) return true;
  std::fprintf(stderr, "kelvora_vzorky: cannot write %s\n", cesta.c_str());
  return false;
}

bool Fits8(const std::string& cesta) {
  std::mt19937 n(8);
  const int w = 1200, h = 900;
  const auto p = Pole(Hvezdy(n, w, h, 700), w, h, 1, n);
  std::vector<uint8_t> d;
  for (double v : p) d.push_back(static_cast<uint8_t>(std::lround(Omez(v) * 255)));
  return Uloz(cesta, TFitsPisar::Obraz(8, w, h).Karta("OBJECT", "'Star field 8 bit'").Data(d));
}

bool Fits16(const std::string& cesta) {
  std::mt19937 n(16);
  const int w = 3000, h = 2000;
  const auto p = Pole(Hvezdy(n, w, h, 4000), w, h, 1, n);
  std::vector<int16_t> d;
  for (double v : p) d.push_back(static_cast<int16_t>(std::lround(Omez(v) * 65535) - 32768));
  return Uloz(cesta, TFitsPisar::Obraz(16, w, h)
                         .Cislo("BZERO", 32768)
                         .Cislo("BSCALE", 1)
                         .Karta("OBJECT", "'Star field 16 bit'")
                         .Cislo("EXPTIME", 120)
                         .Data(d));
}

bool FitsFloat(const std::string& cesta) {
  std::mt19937 n(32);
  const int w = 1000, h = 800;
  const auto p = Pole(Hvezdy(n, w, h, 500), w, h, 1, n);
  std::vector<float> d;
  for (double v : p) d.push_back(static_cast<float>(v * 1000.0));
  return Uloz(cesta, TFitsPisar::Obraz(-32, w, h).Karta("OBJECT", "'Star field float'").Data(d));
}

bool FitsBarevny(const std::string& cesta) {
  std::mt19937 n(3);
  const int w = 1200, h = 800;
  const auto hv = Hvezdy(n, w, h, 900);
  std::vector<int16_t> d;
  for (int k = 0; k < 3; ++k)
    for (double v : Pole(hv, w, h, k, n))
      d.push_back(static_cast<int16_t>(std::lround(Omez(v) * 65535) - 32768));
  return Uloz(cesta,
              TFitsPisar::Obraz(16, w, h, 3).Cislo("BZERO", 32768).Karta("OBJECT", "'Colour field'").Data(d));
}

bool FitsBayer(const std::string& cesta) {
  std::mt19937 n(4);
  const int w = 1200, h = 800;
  const auto hv = Hvezdy(n, w, h, 900);
  const std::vector<double> k[3] = {Pole(hv, w, h, 0, n), Pole(hv, w, h, 1, n), Pole(hv, w, h, 2, n)};
  std::vector<int16_t> d;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // RGGB: red at even row and column, blue at odd row and column.
      const int c = (y % 2 == 0) ? (x % 2 == 0 ? 0 : 1) : (x % 2 == 0 ? 1 : 2);
      d.push_back(
          static_cast<int16_t>(std::lround(Omez(k[c][static_cast<size_t>(y) * w + x]) * 65535) - 32768));
    }
  return Uloz(cesta, TFitsPisar::Obraz(16, w, h)
                         .Cislo("BZERO", 32768)
                         .Karta("BAYERPAT", "'RGGB'")
                         .Karta("OBJECT", "'Bayer'")
                         .Data(d));
}

bool Ser(const std::string& cesta) {
  SerHlavicka hl;
  hl.fileId = "LUCAM-RECORDER";
  hl.sirka = 640;
  hl.vyska = 480;
  hl.hloubka = 8;
  hl.pocetSnimku = 24;
  hl.pozorovatel = "Kelvora samples";
  std::vector<uint8_t> b = SerHlavickaBajty(hl);
  std::mt19937 n(5);
  const auto pozadi = Hvezdy(n, hl.sirka, hl.vyska, 150);
  for (int i = 0; i < hl.pocetSnimku; ++i) {
    // The field drifts to the right, frame by frame.
    auto hv = pozadi;
    for (THvezda& s : hv) s.x += i * 3.0;
    for (double v : Pole(hv, hl.sirka, hl.vyska, 1, n))
      b.push_back(static_cast<uint8_t>(std::lround(Omez(v) * 255)));
  }
  return TFitsPisar::ZapisBajty(cesta, b);
}

// One field through a night: the same stars, the sky a little different in each frame, and
// every fifth frame far brighter.
bool Noc(const std::string& slozka, int pocet) {
  std::mt19937 n(77);
  const int w = 1600, h = 1100;
  const auto hv = Hvezdy(n, w, h, 1500);
  const auto pole = Pole(hv, w, h, 1, n);
  for (int i = 1; i <= pocet; ++i) {
    const double obloha = i % 5 == 0 ? 0.35 : 0.002 * (i % 4);
    std::vector<int16_t> d;
    d.reserve(pole.size());
    std::normal_distribution<double> sum(0, 0.004);
    for (double v : pole) d.push_back(static_cast<int16_t>(std::lround(Omez(v + obloha + sum(n)) * 65535) - 32768));
    char jmeno[32];
    std::snprintf(jmeno, sizeof jmeno, "light_%03d", i);
    const std::string zaklad = slozka + jmeno;
    if (!Uloz(zaklad + ".fits", TFitsPisar::Obraz(16, w, h)
                                    .Cislo("BZERO", 32768)
                                    .Karta("OBJECT", "'Night field'")
                                    .Cislo("EXPTIME", 60)
                                    .Data(d)))
      return false;
    const std::string poznamka = "<frame number=\"" + std::to_string(i) + "\"/>\n";
    if (!TFitsPisar::ZapisBajty(zaklad + ".xml", std::vector<uint8_t>(poznamka.begin(), poznamka.end()))) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--noc") {
    std::string slozka = argv[2];
    ::mkdir(slozka.c_str(), 0755);
    if (slozka.back() != '/') slozka += '/';
    const int pocet = argc > 3 ? std::atoi(argv[3]) : 12;
    return Noc(slozka, pocet > 0 ? pocet : 12) ? 0 : 1;
  }
  // An option it does not know (such as --help) is not taken for a folder.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: kelvora_vzorky FOLDER | kelvora_vzorky --noc FOLDER [N]\n");
    return 2;
  }
  std::string slozka = argv[1];
  ::mkdir(slozka.c_str(), 0755);
  if (slozka.back() != '/') slozka += '/';
  const bool ok = Fits8(slozka + "hvezdy_8bit.fits") && Fits16(slozka + "hvezdy_16bit.fits") &&
                  FitsFloat(slozka + "hvezdy_float.fit") && FitsBarevny(slozka + "barevne_pole.fits") &&
                  FitsBayer(slozka + "bayer_rggb.fits") && Ser(slozka + "klip.ser");
  return ok ? 0 : 1;
}

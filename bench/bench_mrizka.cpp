// Painting the thumbnail grid while it is scrolled: the visible band of a 1600 x 1000 grid of
// 1,000 ready thumbnails of 400 x 266 pixels (star-field-like bitmaps), at the smallest and the
// largest thumbnail size. Goal: a paint of the visible band <= 8 ms. Baseline: the same number of
// finished cell pictures copied onto the black area with QPainter (the floor of any paint).
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "common/definice.h"
#include "render/definice_vlaken.h"
#include "ui/panely/mrizka_nahledu.h"
#include "mereni.h"

namespace {

class TOkno : public IOknoMrizky {
 public:
  std::vector<TStrukturaSouboru> zaznamy = std::vector<TStrukturaSouboru>(1000);
  size_t PocetSouboru() const override { return zaznamy.size(); }
  TStrukturaSouboru* Zaznam(size_t p) override { return &zaznamy[p]; }
  QString JmenoSouboru(size_t) const override { return {}; }
  int AktualniPolozka() const override { return -1; }
  void NastavAktualniPolozku(int) override {}
  bool JeVybrana(int) const override { return false; }
  void VyberPolozku(int, bool) override {}
  void ZrusVyberPolozek() override {}
  int IndexAktualnihoSouboru() const override { return -1; }
  void NactiSoubor(int) override {}
  void PrepniNahledy() override {}
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  VytvorSdilenyStav();
  VytvorVlakna();
  TSdilenyStav& s = Sdileny();
  s.VychoziBarvaPanelu = 0x404040;
  TOkno okno;
  std::mt19937 gen(1);
  for (TStrukturaSouboru& z : okno.zaznamy) {
    z.Bitmapa.Nastav(400, 266);
    for (uint32_t& p : z.Bitmapa.Pixely) {
      const uint32_t v = gen() % 40 + (gen() % 500 == 0 ? 200 : 10);
      p = 0xFF000000u | v * 0x010101u;
    }
    z.Velikost = 400 * 266;
    z.NahledHotov = true;
  }
  TMrizkaNahledu m(okno);
  m.resize(1600, 1000);
  QImage cil(1600, 1000, QImage::Format_RGB32);
  std::printf("thumbnail grid paint, 1600 x 1000, 1000 thumbnails of 400 x 266, %lld threads\n",
              static_cast<long long>(PocetVlaken));
  for (uint16_t rozmer : {uint16_t{150}, uint16_t{400}}) {
    s.RozmerNahledu = rozmer;
    m.RozmistiNahledy();
    m.ScrollBar1->setValue(0);
    double t0 = Ted();
    m.render(&cil);
    const double prvni = Ted() - t0;
    // Scrolled a wheel notch (120 pixels) at a time, from the top down.
    std::vector<double> t;
    for (int i = 1; i <= 80; ++i) {
      m.ScrollBar1->setValue(i * 120 % std::max(1, m.ScrollBar1->maximum()));
      t0 = Ted();
      m.render(&cil);
      t.push_back(Ted() - t0);
    }
    std::vector<double> znovu;
    for (int i = 0; i < 20; ++i) {
      t0 = Ted();
      m.render(&cil);
      znovu.push_back(Ted() - t0);
    }
    // The floor: as many finished pictures of the drawn size copied into their cells.
    const int bunka = rozmer + 20, sloupcu = std::max(1, (1600 - 20) / bunka);
    const QImage hotovy = QImage(rozmer - 8, (rozmer - 8) * 266 / 400, QImage::Format_RGB32);
    std::vector<double> zaklad;
    for (int i = 0; i < 20; ++i) {
      t0 = Ted();
      QPainter p(&cil);
      p.fillRect(cil.rect(), Qt::black);
      for (int k = 0; k < m.PocetVykreslenych(); ++k) {
        const QRect r(k % sloupcu * bunka + 10, k / sloupcu * bunka + 10 - 60, rozmer, rozmer);
        p.fillRect(r, QColor(0x40, 0x40, 0x40));
        p.drawImage(r.topLeft() + QPoint(4, 4), hotovy);
      }
      p.end();
      zaklad.push_back(Ted() - t0);
    }
    std::printf("  (painted again unmoved %5.2f ms; the floor, finished pictures copied: %5.2f ms, scrolled / floor %.2f)\n",
                Median(znovu), Median(zaklad), Median(t) / std::max(1e-3, Median(zaklad)));
    std::printf(
        "  size %3u: %2d thumbnails in view; first paint %6.2f ms; scrolled: %5.2f ms median, %6.2f ms worst "
        "(goal <= 8)\n",
        rozmer, m.PocetVykreslenych(), prvni, Median(t), *std::max_element(t.begin(), t.end()));
  }
  UvolniVlakna();
  ZrusSdilenyStav();
  return 0;
}

// The side pane over a 6000 x 4000 16-bit star field rendered with the automatic stretch:
// a pointer move over the loupe (readout and repaint; goal <= 4 ms) and the five-tile view of
// a new image (repaint; goal <= 2 ms), each against drawing a ready picture of the pane's size
// on the same widget (the floor of any repaint), measured in the same run.
#include <stdlib.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/definice.h"
#include "render/definice_vlaken.h"
#include "support/fits_writer.h"
#include "ui/panely/panel_sachovnice.h"
#include "ui/rizeni/prohlizec.h"
#include "mereni.h"

namespace {

constexpr uint32_t W = 6000, H = 4000;
constexpr int Kroku = 200;

// Sky background with noise and a few thousand stars, as a camera gives them (stored as signed
// samples with BZERO 32768).
std::vector<int16_t> HvezdnePole() {
  std::vector<uint16_t> v(size_t(W) * H);
  std::mt19937 n(42);
  std::normal_distribution<float> sum(1200.0f, 40.0f);
  for (auto& s : v) s = static_cast<uint16_t>(std::clamp(sum(n), 0.0f, 65535.0f));
  std::uniform_real_distribution<float> poloha(0, 1);
  for (int i = 0; i < 4000; ++i) {
    const float cx = poloha(n) * W, cy = poloha(n) * H, jas = 500 + poloha(n) * poloha(n) * 60000, r = 1.2f;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) {
        const int x = int(cx) + dx, y = int(cy) + dy;
        if (x < 0 || y < 0 || x >= int(W) || y >= int(H)) continue;
        const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        uint16_t& s = v[size_t(y) * W + size_t(x)];
        s = static_cast<uint16_t>(std::min(65535.0f, s + jas * std::exp(-d2 / (2 * r * r))));
      }
  }
  std::vector<int16_t> b(v.size());
  for (size_t i = 0; i < v.size(); ++i) b[i] = static_cast<int16_t>(int32_t(v[i]) - 32768);
  return b;
}

// The floor: a ready picture of the pane's size drawn on a widget of that size.
class TPodlaha : public QWidget {
 public:
  QImage obraz;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), obraz);
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char domov[] = "/tmp/kelvora-bench-home-XXXXXX";
  char slozka[] = "/tmp/kelvora-bench-pane-XXXXXX";
  if (!mkdtemp(domov) || !mkdtemp(slozka)) return 1;
  setenv("HOME", domov, 1);
  const std::string adresar = std::string(slozka) + "/";
  if (!TFitsPisar::Obraz(16, W, H).Cislo("BZERO", 32768).Data(HvezdnePole()).Zapis(adresar + "m.fits")) return 1;
  QApplication app(argc, argv);
  VytvorSdilenyStav();
  VytvorVlakna();

  // The viewer loads the star field with the automatic stretch, as a user's session does.
  int vysledek = 0;
  {
    TProhlizec prohlizec;
    prohlizec.NastavPolitiku(TPolitikaLimitu::Automaticky);
    prohlizec.PrepniInformace();
    prohlizec.NactiAdresar(adresar, "m.fits");
    while (prohlizec.Zaneprazdneno() || !prohlizec.ObrazVykreslen())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (prohlizec.Obraz().SouborNelzeNacist() != 0) return 1;
    std::printf("6000 x 4000 star field, automatic stretch %.0f .. %.0f\n",
                prohlizec.Vykresleni().Ovladani().SpodniHranice, prohlizec.Vykresleni().Ovladani().HorniHranice);

    for (const int strana : {330, 660}) {
      TPanelSachovnice panel(prohlizec);
      panel.resize(strana, strana);
      panel.show();
      TPodlaha podlaha;
      podlaha.resize(strana, strana);
      podlaha.obraz = QImage(strana, strana, QImage::Format_RGB32);
      podlaha.obraz.fill(Qt::darkGray);
      podlaha.show();
      QCoreApplication::processEvents();

      std::vector<double> zaklad, lupa, cteni, rohy;
      for (int i = 0; i < Kroku; ++i) {
        const double t0 = Ted();
        podlaha.repaint();
        zaklad.push_back(Ted() - t0);
      }
      // The loupe on a star-rich region; the pointer sweeps over the pane.
      panel.mi_ZobrazLupuClick();
      prohlizec.SpocitejObdelnikLupy(450, 300);
      QCoreApplication::processEvents();
      int precteno = 0;
      for (int i = 0; i < Kroku; ++i) {
        const int x = 2 + (i * 7) % (strana - 4), y = 2 + (i * 13) % (strana - 4);
        const double t0 = Ted();
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &e);
        precteno += !panel.HodnotaPodKurzorem.empty();
        const double t1 = Ted();
        panel.repaint();
        lupa.push_back(Ted() - t0);
        cteni.push_back(t1 - t0);
      }
      if (precteno == 0) {
        std::fprintf(stderr, "the loupe read no sample\n");
        vysledek = 1;
      }
      // The five tiles of a new image: the render has replaced the display bitmap, the pane repaints.
      panel.mi_ZobrazSachovniciClick();
      TBitmapa32& displej = prohlizec.Vykresleni().Vystupy().VystupniBitmapa;
      for (int i = 0; i < Kroku; ++i) {
        displej.Pixely[size_t(i)] ^= 0x00FFFFFFu;
        const double t0 = Ted();
        panel.repaint();
        rohy.push_back(Ted() - t0);
      }
      const double z = Median(zaklad);
      std::printf(
          "pane %d x %d (medians of %d): floor (drawing a ready picture) %.3f ms; loupe pointer move + repaint "
          "%.3f ms (readout %.4f ms) = %.1f x floor, goal <= 4 ms; five tiles of a new image %.3f ms = %.1f x "
          "floor, goal <= 2 ms\n",
          strana, strana, Kroku, z, Median(lupa), Median(cteni), Median(lupa) / z, Median(rohy), Median(rohy) / z);
    }
    prohlizec.Uvolni();
  }
  UvolniVlakna();
  ZrusSdilenyStav();
  std::system(("rm -rf '" + std::string(slozka) + "' '" + domov + "'").c_str());
  return vysledek;
}

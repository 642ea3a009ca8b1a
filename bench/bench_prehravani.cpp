// SER player pacing: the player bar plays a 100-frame 1920 x 1080 16-bit star-field video at
// 25 fps (and at the top rate of 100 fps), forward and backward in turn until 500 frames were
// shown, each frame read from the file and rendered as the window does (the paint is left out
// here); the times at which frames were shown are compared with the period. Goal at 25 fps:
// every frame 40 ms +- 2 ms after the one before, and no drift over a run.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/definice.h"
#include "formats/SER_format.h"
#include "render/definice_vlaken.h"
#include "render/testovaci_hostitel.h"
#include "support/docasna_slozka.h"
#include "support/obloha.h"
#include "support/ser_raw_pomoc.h"
#include "support/ser_writer.h"
#include "ui/panel_ser_prehravani.h"

namespace {

using Hodiny = std::chrono::steady_clock;

class TOknoBench : public ISerPrehravac {
 public:
  TSERsoubor ser;
  TTestovaciHostitel host;
  std::vector<Hodiny::time_point> casy;
  bool Zaneprazdneno() const override { return false; }
  void PoZaneprazdneni(const void*, std::function<void()>) override {}
  void ZamerPohled() override {}
  void PrehravaniSerBezi(bool bezi) override {
    if (!bezi) QCoreApplication::quit();
  }
  TCteni ZobrazSnimekSer(uint64_t index) override {
    const bool ok = ser.NactiSerSnimek(index, host.buffer.data(), host.buffer.size());
    VykresliDataDoBitmapy(host);
    casy.push_back(Hodiny::now());
    return ok ? TCteni::Precteno : TCteni::Neprecteno;
  }
};

void Prehraj(TOknoBench& okno, int fps, int snimku, int celkem) {
  TPanelSerPrehravani panel(okno);
  panel.NovySoubor(uint64_t(snimku), uint64_t(snimku));
  panel.tb_ser_fps->NastavPozici(fps);
  // Frame-to-frame times within each run, and each run's drift from its time grid.
  std::vector<double> kroky;
  double drift = 0;
  size_t ukazano = 0;
  while (ukazano < size_t(celkem)) {
    okno.casy.clear();
    panel.tl_ser_prehravaniClick();
    QCoreApplication::exec();
    ukazano += okno.casy.size();
    for (size_t i = 1; i < okno.casy.size(); ++i)
      kroky.push_back(std::chrono::duration<double, std::milli>(okno.casy[i] - okno.casy[i - 1]).count());
    const double behu =
        std::chrono::duration<double, std::milli>(okno.casy.back() - okno.casy.front()).count();
    drift = std::max(drift, std::abs(behu - panel.PeriodaMs() * double(okno.casy.size() - 1)));
    panel.tl_ser_smerClick();
  }
  const double perioda = 1000.0 / fps;
  double soucet = 0, ctverce = 0, odchylka = 0;
  for (double k : kroky) {
    soucet += k;
    ctverce += k * k;
    odchylka = std::max(odchylka, std::abs(k - panel.PeriodaMs()));
  }
  const double prumer = soucet / kroky.size();
  const double sigma = std::sqrt(std::max(0.0, ctverce / kroky.size() - prumer * prumer));
  std::sort(kroky.begin(), kroky.end());
  std::printf("%d fps (period %d ms, %.2f ms exact), %zu frames shown:\n", fps, panel.PeriodaMs(), perioda,
              ukazano);
  std::printf("  frame to frame: min %.2f, median %.2f, max %.2f ms; mean %.3f, sd %.3f ms\n", kroky.front(),
              kroky[kroky.size() / 2], kroky.back(), prumer, sigma);
  std::printf("  largest deviation from the period %.2f ms; largest drift over a run %.2f ms\n", odchylka,
              drift);
  if (fps == 25) std::printf("  goal 40 +- 2 ms per frame: %s\n", odchylka <= 2.0 ? "met" : "NOT met");
}

// The platform's own pacing, measured in the same run: a bare precise single-shot timer
// re-armed for start + i x period, doing nothing else. Returns the largest deviation of a
// tick-to-tick time from the period.
double SamotnyCasovac(int perioda, int tiku) {
  QTimer t;
  t.setSingleShot(true);
  t.setTimerType(Qt::PreciseTimer);
  std::vector<Hodiny::time_point> casy;
  const Hodiny::time_point start = Hodiny::now();
  QObject::connect(&t, &QTimer::timeout, [&] {
    casy.push_back(Hodiny::now());
    if (int(casy.size()) >= tiku) return QCoreApplication::quit();
    const auto termin = start + std::chrono::milliseconds(perioda) * int64_t(casy.size() + 1);
    t.start(int(
        std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(termin - Hodiny::now()).count())));
  });
  t.start(perioda);
  QCoreApplication::exec();
  double odchylka = 0;
  for (size_t i = 1; i < casy.size(); ++i)
    odchylka = std::max(
        odchylka,
        std::abs(std::chrono::duration<double, std::milli>(casy[i] - casy[i - 1]).count() - perioda));
  return odchylka;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  VytvorSdilenyStav();
  VytvorVlakna();
  constexpr int W = 1920, H = 1080, Snimku = 100, Ruznych = 8;
  TDocasnaSlozka slozka;
  const std::string cesta = slozka.Cesta("hvezdy.ser");
  {
    SerHlavicka h;
    h.hloubka = 16;
    h.sirka = W;
    h.vyska = H;
    h.pocetSnimku = Snimku;
    std::vector<uint8_t> soubor = SerHlavickaBajty(h);
    std::vector<std::vector<uint8_t>> snimky;
    for (int i = 0; i < Ruznych; ++i) {
      const std::vector<uint16_t> pole = HvezdnePole(W, H, 3000, uint32_t(i + 1));
      snimky.emplace_back(pole.size() * 2);
      std::memcpy(snimky.back().data(), pole.data(), snimky.back().size());
    }
    for (int i = 0; i < Snimku; ++i)
      soubor.insert(soubor.end(), snimky[i % Ruznych].begin(), snimky[i % Ruznych].end());
    ZapisSouborTestu(cesta, soubor);
  }
  TOknoBench okno;
  if (okno.ser.OtevriSerSoubor(cesta, nullptr) != Snimku) return 1;
  okno.host.Nastav(std::vector<uint8_t>(okno.ser.VelikostSnimku()), rdU16, W, H, tosSer);
  okno.host.ovladani.SpodniHranice = 1400;
  okno.host.ovladani.HorniHranice = 9000;
  std::printf("baseline: a bare precise timer at 40 ms, 200 ticks: largest deviation %.2f ms\n",
              SamotnyCasovac(40, 200));
  Prehraj(okno, 25, Snimku, 500);
  Prehraj(okno, 100, Snimku, 500);
  UvolniVlakna();
  ZrusSdilenyStav();
  return 0;
}

// SER player pacing: the player bar plays a 100-frame 1920 x 1080 16-bit star-field video at
// 25 fps (and at the top rate of 100 fps), forward and backward in turn until 500 frames were
// shown, each frame read from the file and rendered as the window does (the paint is left out
// here); the times at which frames were shown are compared with the period. Goal at 25 fps:
// every frame 40 ms +- 2 ms after the one before, and no drift over a run. Then the same video
// "as fast as possible" in the main window: each frame read, rendered and painted into the
// fitted view, against the bare read + render of the same frames. Goal: >= 200 frames per second.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/definice.h"
#include "formats/SER_format.h"
#include "mereni.h"
#include "okno_mereni.h"
#include "render/definice_vlaken.h"
#include "render/testovaci_hostitel.h"
#include "support/docasna_slozka.h"
#include "support/obloha.h"
#include "support/ser_raw_pomoc.h"
#include "support/ser_writer.h"
#include "ui/okna/okna.h"
#include "ui/panely/panel_ser_prehravani.h"

namespace {

class TOknoBench : public ISerPrehravac {
 public:
  TSERsoubor ser;
  TTestovaciHostitel host;
  std::vector<double> kroky;    // when each step began (the timer fired), ms
  std::vector<double> ukazano;  // when its frame was read and rendered, ms
  bool Zaneprazdneno() const override { return false; }
  void PoZaneprazdneni(TPozadavek, std::function<void()>) override {}
  void ZamerPohled() override {}
  void PrehravaniSerBezi(bool bezi) override {
    if (!bezi) QCoreApplication::quit();
  }
  TCteni ZobrazSnimekSer(uint64_t index) override {
    kroky.push_back(Ted());
    const bool ok = ser.NactiSerSnimek(index, host.buffer.data(), host.buffer.size());
    VykresliDataDoBitmapy(host);
    ukazano.push_back(Ted());
    return ok ? TCteni::Precteno : TCteni::Neprecteno;
  }
};

// Frame-to-frame times of the runs, in milliseconds, and the largest drift of a run's last
// frame from its time grid.
struct TRozestupy {
  std::vector<double> ms;
  double drift = 0;

  void Pridej(const std::vector<double>& casy, int perioda) {
    for (size_t i = 1; i < casy.size(); ++i) ms.push_back(casy[i] - casy[i - 1]);
    const double behu = casy.back() - casy.front();
    drift = std::max(drift, std::abs(behu - perioda * double(casy.size() - 1)));
  }
  void Vypis(const char* co, int perioda) {
    double soucet = 0, ctverce = 0, odchylka = 0;
    size_t vMezi = 0;
    for (double k : ms) {
      soucet += k;
      ctverce += k * k;
      odchylka = std::max(odchylka, std::abs(k - perioda));
      vMezi += std::abs(k - perioda) <= 2.0;
    }
    const double prumer = soucet / ms.size();
    const double sigma = std::sqrt(std::max(0.0, ctverce / ms.size() - prumer * prumer));
    std::sort(ms.begin(), ms.end());
    std::printf(
        "  %s: min %.2f, median %.2f, max %.2f ms; mean %.3f, sd %.3f; %.1f %% within +-2 ms; "
        "largest deviation %.2f ms, drift over a run %.2f ms\n",
        co, ms.front(), ms[ms.size() / 2], ms.back(), prumer, sigma, 100.0 * vMezi / ms.size(), odchylka,
        drift);
  }
};

void Prehraj(TOknoBench& okno, int fps, int snimku, int celkem) {
  TPanelSerPrehravani panel(okno);
  panel.NovySoubor(uint64_t(snimku), uint64_t(snimku));
  panel.tb_ser_fps->NastavPozici(fps);
  TRozestupy kroky, ukazano;
  size_t snimku_ = 0;
  while (snimku_ < size_t(celkem)) {
    okno.kroky.clear();
    okno.ukazano.clear();
    panel.tl_ser_prehravaniClick();
    QCoreApplication::exec();
    snimku_ += okno.ukazano.size();
    kroky.Pridej(okno.kroky, panel.PeriodaMs());
    ukazano.Pridej(okno.ukazano, panel.PeriodaMs());
    panel.tl_ser_smerClick();
  }
  std::printf("%d fps (period %d ms), %zu frames shown, frame to frame:\n", fps, panel.PeriodaMs(), snimku_);
  kroky.Vypis("steps (timer fired)", panel.PeriodaMs());
  ukazano.Vypis("frames read + rendered", panel.PeriodaMs());
}

// The platform's own pacing, measured in the same run: a bare precise single-shot timer
// re-armed for start + i x period, doing nothing else. Returns the largest deviation of a
// tick-to-tick time from the period.
double SamotnyCasovac(int perioda, int tiku) {
  QTimer t;
  t.setSingleShot(true);
  t.setTimerType(Qt::PreciseTimer);
  std::vector<double> casy;
  const double start = Ted();
  QObject::connect(&t, &QTimer::timeout, [&] {
    casy.push_back(Ted());
    if (int(casy.size()) >= tiku) return QCoreApplication::quit();
    const double termin = start + perioda * double(casy.size() + 1);
    t.start(int(std::max(0.0, std::ceil(termin - Ted()))));
  });
  t.start(perioda);
  QCoreApplication::exec();
  double odchylka = 0;
  for (size_t i = 1; i < casy.size(); ++i)
    odchylka = std::max(odchylka, std::abs(casy[i] - casy[i - 1] - perioda));
  return odchylka;
}

// Frames per second of `snimku` frames read and rendered without a window.
double BezOkna(TOknoBench& okno, int snimku, int pocet) {
  const double t0 = Ted();
  for (int i = 0; i < snimku; ++i) okno.ZobrazSnimekSer(uint64_t(i % pocet));
  return snimku * 1e3 / (Ted() - t0);
}

// Frames per second of `snimku` frames shown by the main window's player bar: the frame slider
// moved on by one (the frame read and rendered) and the messages run (the view painted).
double VOkne(const std::string& slozka, const std::string& jmeno, int snimku, int pocet) {
  TOkna okna;
  Tfrm_hlavni& hl = OtevriOkno(okna);
  TProhlizec& P = *okna.prohlizec;
  P.NactiAdresar(slozka, jmeno);
  QCoreApplication::processEvents();
  if (P.Obraz().SouborNelzeNacist() != 0 || hl.pnl_ser_prehravani->PocetSnimku() != uint64_t(pocet)) return 0;
  TPanelSerPrehravani& ser = *hl.pnl_ser_prehravani;
  std::vector<double> vykresleni, malovani;
  const double t0 = Ted();
  for (int i = 1; i <= snimku; ++i) {
    ser.tb_ser_ukazatel->NastavPozici(i % pocet + 1);
    QCoreApplication::processEvents();  // the view's paint the frame asked for
    vykresleni.push_back(P.Vykresleni().Vystupy().CasPrepoctu);
    malovani.push_back(P.Pohled().CasPrekresleni);
  }
  const double fps = snimku * 1e3 / (Ted() - t0);
  std::printf("in the window, medians: render %.2f ms, paint %.2f ms\n", Median(vykresleni),
              Median(malovani));
  if (ser.AktualniSnimek() != uint64_t(snimku % pocet + 1)) return 0;
  bool zavreno = false;
  hl.FormCloseQuery(zavreno);
  return fps;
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
  const double bez = BezOkna(okno, 300, Snimku);
  const double v = VOkne(slozka.Cesta() + "/", "hvezdy.ser", 300, Snimku);
  std::printf(
      "as fast as possible, 300 frames of 1920 x 1080 16-bit: read + render %.0f fps; in the window "
      "(read + render + paint, fitted view) %.0f fps (goal >= 200), %.2f x the bare rate\n",
      bez, v, v / bez);
  UvolniVlakna();
  ZrusSdilenyStav();
  return 0;
}

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "render/definice_vlaken.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"
#include "ui/panely/mrizka_nahledu.h"
#include "ui/rizeni/model_seznamu.h"
#include "ui/rizeni/rizeni_nahledu.h"

namespace {

// The viewer as the grid sees it: records, the list's selection and what was asked of it; the
// records of a folder's model when one is given.
class TOknoMrizky : public IOknoMrizky {
 public:
  std::unique_ptr<std::vector<TStrukturaSouboru>> zaznamy;
  TModelSeznamu* model = nullptr;
  std::vector<bool> vybrane;  // the list's selected entries
  int aktualni = -1;          // its current entry
  int nacteny = -1;           // IndexAktualnihoSouboru
  std::vector<int> nacteni;   // NactiSoubor calls
  int prepnuti = 0;

  void Seznam(size_t n) {
    zaznamy = std::make_unique<std::vector<TStrukturaSouboru>>(n);
    vybrane.assign(n, false);
    aktualni = -1;
    nacteny = -1;
    nacteni.clear();
  }
  std::vector<int> VybranePolozky() const {
    std::vector<int> v;
    for (size_t p = 0; p < vybrane.size(); ++p)
      if (vybrane[p]) v.push_back(int(p));
    return v;
  }

  size_t PocetSouboru() const override {
    return model ? model->SouboryVSeznamu() : zaznamy ? zaznamy->size() : 0;
  }
  TStrukturaSouboru* Zaznam(size_t p) override {
    if (model) return model->ZaznamNa(int(p));
    return zaznamy && p < zaznamy->size() ? &(*zaznamy)[p] : nullptr;
  }
  QString JmenoSouboru(size_t p) const override { return QString::number(p); }
  int AktualniPolozka() const override { return aktualni; }
  void NastavAktualniPolozku(int p) override {
    aktualni = p;
    vybrane[size_t(p)] = true;
  }
  bool JeVybrana(int p) const override { return p >= 0 && size_t(p) < vybrane.size() && vybrane[size_t(p)]; }
  void VyberPolozku(int p, bool v) override { vybrane[size_t(p)] = v; }
  void ZrusVyberPolozek() override { vybrane.assign(vybrane.size(), false); }
  int IndexAktualnihoSouboru() const override { return nacteny; }
  void NactiSoubor(int p) override {
    nacteni.push_back(p);
    nacteny = p;
  }
  void PrepniNahledy() override { ++prepnuti; }
};

struct Mrizka : ::testing::Test {
  TOknoMrizky okno;
  std::unique_ptr<TMrizkaNahledu> m;

  void SetUp() override {
    ZrusSdilenyStav();  // a fresh state whatever ran before in this process
    VytvorSdilenyStav();
    Sdileny().RozmerNahledu = 150;
    Sdileny().VychoziBarvaPanelu = 0x404040;
    Sdileny().VybranaBarvaPanelu = 0x3CC8FF;
    Sdileny().ZvyraznenaBarvaPanelu = 0x146E96;
    VytvorVlakna(2);
    m = std::make_unique<TMrizkaNahledu>(okno);
    m->DocasneHodiny = QImage(16, 16, QImage::Format_RGB32);
    m->DocasneHodiny.fill(QColor(0, 255, 0));
    m->Chybny = QImage(40, 40, QImage::Format_RGB32);
    m->Chybny.fill(QColor(255, 0, 0));
  }
  void TearDown() override {
    m.reset();
    UvolniVlakna();
  }
  void Klik(int b, Qt::KeyboardModifiers s = Qt::NoModifier) { m->NahledMouseUp(b, s); }
  QColor Barva(QPoint bod) { return m->grab().toImage().pixelColor(bod); }
};

}  // namespace

TEST_F(Mrizka, SelectionKeepsTheListInStep) {
  struct Krok {
    int b;
    Qt::KeyboardModifiers s;
    std::vector<int> vybrane;  // list entries selected after the click
    int aktualni;              // the list's current entry after it
    std::vector<int> nacteni;  // files loaded by it
  };
  struct Pripad {
    const char* popis;
    int aktualni, nacteny;  // before the first click
    std::vector<Krok> kroky;
  };
  const Qt::KeyboardModifiers C = Qt::ControlModifier, S = Qt::ShiftModifier, N = Qt::NoModifier;
  const Pripad tabulka[] = {
      {"click", -1, -1, {{3, N, {3}, 3, {3}}, {5, N, {5}, 5, {5}}}},
      {"click on the loaded file", 2, 2, {{2, N, {2}, 2, {}}}},
      {"Ctrl adds and removes", 1, 1, {{1, N, {1}, 1, {}}, {4, C, {1, 4}, 1, {4}}, {1, C, {4}, 1, {}}}},
      {"Ctrl on the selected loaded file deselects, loads nothing",
       2,
       2,
       {{2, N, {2}, 2, {}}, {2, C, {}, 2, {}}}},
      {"Shift from the current entry", 2, 2, {{5, S, {2, 3, 4, 5}, 2, {5}}}},
      {"Shift backwards", 6, 6, {{3, S, {3, 4, 5, 6}, 6, {3}}}},
      {"Shift without a current entry starts at 0", -1, -1, {{3, S, {0, 1, 2, 3}, 0, {3}}}},
  };
  for (const Pripad& c : tabulka) {
    okno.Seznam(8);
    okno.aktualni = c.aktualni;
    okno.nacteny = c.nacteny;
    for (const Krok& k : c.kroky) {
      okno.nacteni.clear();
      Klik(k.b, k.s);
      EXPECT_EQ(okno.VybranePolozky(), k.vybrane) << c.popis << ", click on " << k.b;
      EXPECT_EQ(okno.aktualni, k.aktualni) << c.popis << ", click on " << k.b;
      EXPECT_EQ(okno.nacteni, k.nacteni) << c.popis << ", click on " << k.b;
    }
  }
}

TEST_F(Mrizka, LayoutScrollWheelAndHover) {
  okno.Seznam(30);
  m->resize(700 + m->ScrollBar1->sizeHint().width(), 500);
  m->RozmistiNahledy();
  EXPECT_EQ(m->Rozlozeni().Sloupcu, 4);
  EXPECT_FALSE(m->ScrollBar1->isHidden());  // 8 rows of 170
  EXPECT_EQ(m->ScrollBar1->maximum(), 8 * 170 - 500);
  EXPECT_EQ((*okno.zaznamy)[5].Horni, 180);
  EXPECT_EQ(m->NahledNaMiste({185, 185}), 5);
  EXPECT_EQ(m->NahledNaMiste({175, 185}), -1);  // between two thumbnails
  m->grab();
  EXPECT_LE(m->PocetVykreslenych(), 4 * 3);  // only the visible band

  // The wheel scrolls; with Ctrl it sizes the thumbnails within 150 .. 400.
  m->PanelNahleduMouseWheel(Qt::NoModifier, -120);
  EXPECT_EQ(m->ScrollBar1->value(), 120);
  EXPECT_EQ(m->NahledNaMiste({185, 65}), 5);
  m->PanelNahleduMouseWheel(Qt::NoModifier, 1000);
  EXPECT_EQ(m->ScrollBar1->value(), 0);
  m->PanelNahleduMouseWheel(Qt::ControlModifier, -120);
  EXPECT_EQ(Sdileny().RozmerNahledu, 150);
  for (int i = 0; i < 12; ++i) m->PanelNahleduMouseWheel(Qt::ControlModifier, 120);
  EXPECT_EQ(Sdileny().RozmerNahledu, 400);
  EXPECT_EQ(m->Rozlozeni().Bunka, 420);
  EXPECT_EQ(m->Rozlozeni().Sloupcu, 1);
  EXPECT_EQ((*okno.zaznamy)[1].Horni, 430);
  m->PanelNahleduMouseWheel(Qt::ControlModifier, -120);
  EXPECT_EQ(Sdileny().RozmerNahledu, 375);
  Sdileny().RozmerNahledu = 150;
  m->RozmistiNahledy();

  // Colours: ordinary, pointer over an unselected thumbnail, selected.
  const QColor vychozi(0x40, 0x40, 0x40), zvyrazneny(0x96, 0x6E, 0x14), vybrany(0xFF, 0xC8, 0x3C);
  EXPECT_EQ(Barva({12, 12}), vychozi);
  m->NahledMysDovnitr(0);
  EXPECT_EQ(Barva({12, 12}), zvyrazneny);
  Klik(0);
  EXPECT_EQ(Barva({12, 12}), vybrany);
  m->NahledMysVen(0);
  EXPECT_EQ(Barva({12, 12}), vybrany);
  Klik(1);
  EXPECT_EQ(Barva({12, 12}), vychozi);
}

TEST_F(Mrizka, DoubleClickGoesBackToTheSingleImage) {
  okno.Seznam(3);
  m->resize(600, 400);
  m->RozmistiNahledy();
  Klik(1);
  m->NahledDvojklik(1);
  EXPECT_EQ(okno.prepnuti, 1);
  EXPECT_EQ(okno.nacteni, (std::vector<int>{1}));
  m->NahledDvojklik(-1);  // not on a thumbnail
  EXPECT_EQ(okno.prepnuti, 1);
}

TEST_F(Mrizka, RunsFillTheGridAndPaintWhatIsReady) {
  TDocasnaSlozka slozka;
  for (int i = 0; i < 6; ++i) {
    TFitsPisar p = TFitsPisar::Obraz(8, 400, 300);
    p.Nuly(size_t(400) * 300);
    ASSERT_TRUE(p.Zapis(slozka / ("f" + std::to_string(i) + ".fits")));
  }
  ASSERT_TRUE(TFitsPisar::ZapisBajty(slozka / "g_broken.fits", {1, 2, 3}));
  TModelSeznamu model;
  Sdileny().SoucasnyAdresar = slozka / "";
  model.NactiAdresar(Sdileny().SoucasnyAdresar);
  model.Serad(false, true);
  ASSERT_EQ(model.SouboryVSeznamu(), 7u);
  okno.model = &model;
  TRizeniNahledu behy(model, [] { return TVstupBehuNahledu{0, 65535, bh16, false, 1, 99}; });
  int32_t maximum = -1;
  bool pas = false;
  QObject::connect(&behy, &TRizeniNahledu::NastavPrubeh, [&](int32_t m, int32_t) { maximum = m; });
  QObject::connect(&behy, &TRizeniNahledu::ZobrazPrubeh, [&](bool z) { pas = z; });
  QObject::connect(&behy, &TRizeniNahledu::NahledHotov, m.get(), &TMrizkaNahledu::PrekresliNahled);
  m->resize(700, 400);
  m->RozmistiNahledy();
  // Not ready: the clock in the middle of the thumbnail.
  EXPECT_EQ(Barva({10 + 75, 10 + 75}), QColor(0, 255, 0));

  // A run asked for while another is on (an event queued so that it arrives inside the run's
  // wait): the first stops, the second makes them all.
  bool vnoreny = false;
  QTimer::singleShot(0, m.get(), [&] {
    QTimer::singleShot(0, m.get(), [&] {
      vnoreny = true;
      behy.VytvorNahledy(-1);
    });
  });
  behy.VytvorNahledy(-1);
  EXPECT_TRUE(vnoreny);
  EXPECT_FALSE(pas);
  EXPECT_EQ(maximum, 100);
  for (int p = 0; p < 7; ++p) EXPECT_TRUE(model.ZaznamNa(p)->NahledHotov) << p;
  // A ready black thumbnail of 400 x 300 fills its rectangle (8, 26)-(142, 124); the unreadable
  // file shows its picture; outside the rectangle the panel's colour.
  EXPECT_EQ(Barva({10 + 70, 10 + 70}), QColor(0, 0, 0));
  EXPECT_EQ(Barva({10 + 4, 10 + 70}), QColor(0x40, 0x40, 0x40));
  const QRect r = m->ObdelnikNahledu(6);
  EXPECT_EQ(Barva(r.topLeft() + QPoint(75, 75)), QColor(255, 0, 0));

  // The folder read again while a run is on: the run stops before the records go.
  QTimer::singleShot(0, m.get(), [&] {
    QTimer::singleShot(0, m.get(), [&] {
      behy.PrerusitNahledy();
      model.NactiAdresar(Sdileny().SoucasnyAdresar);
      model.Serad(false, true);
    });
  });
  behy.VytvorNahledy(-1);
  EXPECT_FALSE(BehNahleduAktivni());
  behy.VytvorNahledy(1);
  EXPECT_TRUE(model.ZaznamNa(1)->NahledHotov);
  EXPECT_FALSE(model.ZaznamNa(0)->NahledHotov);
}

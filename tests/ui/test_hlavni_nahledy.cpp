// The thumbnail grid in the main window: the switch, selection and loading through the grid,
// and every entry point that must stop a run before it touches the records.
#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "okno_fixture.h"
#include "render/vlakna_nahledy.h"
#include "support/fits_writer.h"
#include "ui/okna/mapa_klaves.h"
#include "ui/panely/mrizka_nahledu.h"
#include "ui/panely/panel_prepinacu.h"

namespace {

class TOknoNahledy : public TOknoTest {
 protected:
  // `n` 16-bit star-field-like frames f00.fits … and one unreadable file, then the folder read.
  void Slozka(int n, uint32_t w = 320, uint32_t h = 240) {
    for (int i = 0; i < n; ++i) {
      std::vector<int16_t> v(size_t(w) * h, static_cast<int16_t>(-30000 + 100 * i));
      for (size_t k = 0; k < v.size(); k += 97) v[k] = 20000;
      char jmeno[24];
      std::snprintf(jmeno, sizeof jmeno, "f%02d.fits", i);
      ASSERT_TRUE(TFitsPisar::Obraz(16, w, h).Cislo("BZERO", 32768).Data(v).Zapis(TOknoTest::Slozka() + jmeno));
    }
    Zapis("zz.fits", "not a FITS file");
    Otevri("f00.fits");
    Dokonci();
  }
  TMrizkaNahledu& M() { return *H().PanelNahledu; }
  bool VseHotovo() {
    for (size_t p = 0; p < V().Seznam().SouboryVSeznamu(); ++p)
      if (!V().Seznam().ZaznamNa(int(p))->NahledHotov) return false;
    return true;
  }
};

TEST_F(TOknoNahledy, GridFillsSelectsLoadsAndReturns) {
  Slozka(6);
  ASSERT_EQ(V().Seznam().SouboryVSeznamu(), 7u);
  H().Horni->tl_Nahledy->click();
  Dokonci();
  ASSERT_TRUE(Sdileny().ZobrazNahledy);
  EXPECT_FALSE(M().isHidden());
  EXPECT_TRUE(H().Pohled->isHidden());
  EXPECT_FALSE(H().Horni->pnl_ovl_nah->isHidden());
  EXPECT_TRUE(VseHotovo());
  EXPECT_GT(V().Seznam().ZaznamNa(0)->Velikost, 0);
  EXPECT_LE(V().Seznam().ZaznamNa(6)->Velikost, 0);  // the unreadable file
  EXPECT_FALSE(BehNahleduAktivni());
  EXPECT_TRUE(H().pnl_ukazatel->isHidden());

  // A click loads the file and makes it the list's only selected, current entry; Ctrl adds
  // one (and loads it); Shift spans from the current entry.
  M().NahledMouseUp(3, Qt::NoModifier);
  Dokonci();
  EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, 3);
  EXPECT_EQ(V().Seznam().AktualniRadek(), 3);
  EXPECT_EQ(VybraneRadky(), (std::vector<int>{3}));
  M().NahledMouseUp(1, Qt::ControlModifier);
  Dokonci();
  EXPECT_EQ(VybraneRadky(), (std::vector<int>{1, 3}));
  EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, 1);
  M().NahledMouseUp(5, Qt::ShiftModifier);
  Dokonci();
  EXPECT_EQ(VybraneRadky(), (std::vector<int>{3, 4, 5}));
  for (int p = 0; p < 7; ++p) EXPECT_EQ(V().Seznam().Vybrany(p), p >= 3 && p <= 5) << p;
  // The list's own click replaces the selection.
  VyberRadek(2);
  Dokonci();
  EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, 2);
  for (int p = 0; p < 7; ++p) EXPECT_EQ(V().Seznam().Vybrany(p), p == 2) << p;

  // A double click returns to the single image showing the current entry.
  M().NahledMouseUp(4, Qt::NoModifier);
  M().NahledDvojklik(4);
  Dokonci();
  EXPECT_FALSE(Sdileny().ZobrazNahledy);
  EXPECT_TRUE(M().isHidden());
  EXPECT_FALSE(H().Pohled->isHidden());
  EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, 4);
  EXPECT_EQ(Snimek().SouborNelzeNacist(), 0);
}

TEST_F(TOknoNahledy, LimitsAndTheStretchRadiosRemakeThumbnails) {
  Slozka(4);
  H().Horni->tl_Nahledy->click();
  Dokonci();
  ASSERT_TRUE(VseHotovo());
  const uint64_t verze0 = V().Seznam().ZaznamNa(0)->VerzeNahledu;
  const uint64_t verze2 = V().Seznam().ZaznamNa(2)->VerzeNahledu;
  // A slider moved in the grid remakes the current entry's thumbnail only.
  VyberRadek(2);
  Dokonci();
  H().Limity->HorniHranice->NastavPozici(H().Limity->HorniHranice->Pozice() / 2);
  Dokonci();
  EXPECT_EQ(V().Seznam().ZaznamNa(0)->VerzeNahledu, verze0);
  EXPECT_NE(V().Seznam().ZaznamNa(2)->VerzeNahledu, verze2);
  // The individual stretch remakes all.
  H().Horni->rb_Nahledy_individualne->setChecked(true);
  Dokonci();
  EXPECT_NE(V().Seznam().ZaznamNa(0)->VerzeNahledu, verze0);
  EXPECT_TRUE(VseHotovo());
}

// Each of these, arriving while a run over every file is on (or just about to start), stops the
// run before it changes what the workers read; nothing touches freed records (ASan).
TEST_F(TOknoNahledy, EveryEntryPointStopsTheRunFirst) {
  enum TAkce { Adresar, Opusteni, Gamma, Zavreni };
  const std::vector<std::pair<TAkce, int>> pripady = {{Adresar, 1}, {Opusteni, 1}, {Gamma, 1}, {Adresar, 2},
                                                       {Opusteni, 2}, {Gamma, 2},  {Zavreni, 2}};
  Slozka(12, 900, 700);
  for (const auto& [akce, tik] : pripady) {
    SCOPED_TRACE(std::to_string(int(akce)) + ", pass " + std::to_string(tik));
    if (!Sdileny().ZobrazNahledy) {
      H().Horni->tl_Nahledy->click();
      Dokonci();
    }
    ASSERT_TRUE(Sdileny().ZobrazNahledy);
    // Fired by the tik-th pass of messages while the grid waits for its run.
    int pruchodu = 0;
    bool provedeno = false;
    QTimer hlidac;
    hlidac.setInterval(0);
    QObject::connect(&hlidac, &QTimer::timeout, [&, akce = akce, tik = tik] {
      if (!V().Nahledy().BehVPrubehu() || ++pruchodu < tik) return;
      hlidac.stop();
      provedeno = true;
      switch (akce) {
        case Adresar: Otevri("f01.fits"); break;
        case Opusteni: H().Horni->tl_Nahledy->click(); break;
        case Gamma: H().Prepinace->cbGammaKorekce->toggle(); break;
        case Zavreni: H().close(); break;
      }
    });
    hlidac.start();
    // The stretch radios start a run over every file.
    (H().Horni->rb_Nahledy_individualne->isChecked() ? H().Horni->rb_Nahledy_spolecne : H().Horni->rb_Nahledy_individualne)
        ->setChecked(true);
    Dokonci();
    hlidac.stop();
    EXPECT_TRUE(provedeno);
    EXPECT_FALSE(BehNahleduAktivni());
    EXPECT_FALSE(V().Nahledy().BehVPrubehu());
    switch (akce) {
      case Zavreni:
        EXPECT_TRUE(H().Ukonceno());
        EXPECT_EQ(V().Seznam().SouboryVSeznamu(), 0u);
        break;
      case Adresar:
      case Opusteni:
        EXPECT_FALSE(Sdileny().ZobrazNahledy);
        EXPECT_TRUE(M().isHidden());
        break;
      case Gamma:
        // Stopped, the table rebuilt, every thumbnail made anew.
        EXPECT_TRUE(Sdileny().ZobrazNahledy);
        EXPECT_TRUE(VseHotovo());
        break;
    }
  }
}

}  // namespace

// A key that arrives while a thumbnail click's load runs steps on from the clicked entry: the
// list's click is not held off during that load, so the step is loaded when it ends.
TEST_F(TOknoNahledy, KeyDuringAThumbnailLoadIsNotLost) {
  Slozka(6, 1500, 1500);
  H().Horni->tl_Nahledy->click();
  Dokonci();
  ASSERT_TRUE(Sdileny().ZobrazNahledy);
  bool stisknuto = false;
  QTimer::singleShot(0, &H(), [&] { stisknuto = H().Klavesy->FormKeyDown(Qt::Key_Right, Qt::NoModifier, false); });
  M().NahledMouseUp(2, Qt::NoModifier);
  Dokonci();
  EXPECT_TRUE(stisknuto);
  EXPECT_EQ(V().Seznam().AktualniRadek(), 3);
  EXPECT_EQ(VybraneRadky(), (std::vector<int>{3}));
  EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, 3);
}

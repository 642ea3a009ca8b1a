// A load in the window whose reads are slow (as from a USB disk or a network share): its reading
// steps let messages run, so the window repaints and shows its progress strip, and the user's
// keys reach the busy state while the file is read.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "okno_fixture.h"
#include "support/fits_writer.h"
#include "support/ser_writer.h"
#include "ui/panely/filtr_udalosti.h"

namespace {

// The window's progress with every reading step of a load slowed by `prodleva`, forwarding
// everything to the window's own. `priKroku(n)` runs at step n (from 1) of each load, after
// the window let messages run there; `cesty` are the files whose loads began.
class TPomalyPrubeh : public IPrubehOkna {
 public:
  TPomalyPrubeh(IPrubehOkna& okno, const TProhlizec& p, std::chrono::milliseconds prodleva)
      : okno_(okno), p_(p), prodleva_(prodleva) {}
  void KrokCteni(uint64_t hotovo, uint64_t celkem) override {
    std::this_thread::sleep_for(prodleva_);
    okno_.KrokCteni(hotovo, celkem);
    if (priKroku) priKroku(++kroku_);
  }
  void Zacni() override {
    cesty.push_back(p_.Obraz().Cesta);
    kroku_ = 0;
    okno_.Zacni();
  }
  void Skonci() override { okno_.Skonci(); }
  void SkonciMedian() override { okno_.SkonciMedian(); }
  void NastavRozsah(int32_t maximum, int32_t pozice) override { okno_.NastavRozsah(maximum, pozice); }
  void Posun(int32_t pozice) override { okno_.Posun(pozice); }
  void ZobrazPas(bool zobrazit) override { okno_.ZobrazPas(zobrazit); }
  void FAktualizujPozici(int32_t pozice) override { okno_.FAktualizujPozici(pozice); }
  void NastavViditelny(bool viditelny) override { okno_.NastavViditelny(viditelny); }
  void ZpracujZpravy() override { static_cast<IProgress&>(okno_).ZpracujZpravy(); }
  void MedianPripravPrubeh(int32_t pocetKanalu) override { okno_.MedianPripravPrubeh(pocetKanalu); }
  void MedianAktualizujPrubeh() override { okno_.MedianAktualizujPrubeh(); }

  std::function<void(int)> priKroku;
  std::vector<std::string> cesty;

 private:
  IPrubehOkna& okno_;
  const TProhlizec& p_;
  std::chrono::milliseconds prodleva_;
  int kroku_ = 0;
};

class TNacitaniOkna : public TOknoTest {
 protected:
  void TearDown() override {
    V().Prubeh = &H().PrubehNacitani;
    TOknoTest::TearDown();
  }
  // Every reading step of the window's loads from now on takes `prodleva`.
  TPomalyPrubeh& Zpomal(std::chrono::milliseconds prodleva) {
    pomaly_ = std::make_unique<TPomalyPrubeh>(H().PrubehNacitani, V(), prodleva);
    V().Prubeh = pomaly_.get();
    return *pomaly_;
  }
  // Files f0.fits .. f4.fits, 16-bit samples scaled to floats (read in one piece, then
  // converted on one thread in pieces of a quarter million, a reading step after each: five or
  // six steps), told apart by their width; f0 shown, the window shown with the focus on a
  // button.
  void PetSouboru() {
    for (uint32_t i = 0; i < 5; ++i) {
      const uint32_t w = 1024 + i;
      std::vector<int16_t> v(size_t(w) * 1024);
      for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<int16_t>(k * 13 + i);
      ASSERT_TRUE(TFitsPisar::Obraz(16, w, 1024).Karta("BSCALE", "0.5").Data(v).Zapis(Slozka() + Jmeno(i)));
    }
    Otevri(Jmeno(0));
    Dokonci();
    H().show();
    QApplication::setActiveWindow(&H());
    H().Horni->tl_Nahledy->setFocus();
  }
  static std::string Jmeno(uint32_t i) { return "f" + std::to_string(i) + ".fits"; }
  std::vector<std::string> Cesty(std::initializer_list<uint32_t> soubory) {
    std::vector<std::string> v;
    for (uint32_t i : soubory) v.push_back(Slozka() + Jmeno(i));
    return v;
  }
  // A key as the window gets it: posted to the focused control, delivered when messages run.
  static void Posli(int klavesa, bool opakovani = false) {
    QWidget* w = QApplication::focusWidget();
    QCoreApplication::postEvent(
        w, new QKeyEvent(QEvent::KeyPress, klavesa, Qt::NoModifier, QString(), opakovani));
    QCoreApplication::postEvent(
        w, new QKeyEvent(QEvent::KeyRelease, klavesa, Qt::NoModifier, QString(), opakovani));
  }
  void OcekavejZobrazeny(uint32_t i) {
    EXPECT_FALSE(V().Prace().Zaneprazdneno());
    EXPECT_EQ(V().Seznam().AktualniRadek(), int(i));
    EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, int(i));
    EXPECT_EQ(Snimek().SirkaObrazu, 1024 + i);
  }

  std::unique_ptr<TPomalyPrubeh> pomaly_;
};

// A frame read for more than the strip's delay: the strip shows while it is read and its bar
// follows the share read, the window makes repaint passes meanwhile, and the view keeps the
// previous picture until the new one is rendered.
TEST_F(TNacitaniOkna, ASlowReadShowsTheStripRepaintsAndKeepsThePicture) {
  ASSERT_TRUE(TFitsPisar::Obraz(8, 300, 200).Nuly(300 * 200).Zapis(Slozka() + "a.fits"));
  SerHlavicka h;
  h.sirka = 4096;
  h.vyska = 1536;
  h.hloubka = 16;  // 12 MiB: the frame is read in three pieces
  const std::vector<uint8_t> ser = SerSoubor(h, 1);
  ASSERT_TRUE(TFitsPisar::ZapisBajty(Slozka() + "b.ser", ser));
  Otevri("a.fits");
  Dokonci();
  H().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&H()));
  Dokonci();
  ASSERT_FALSE(H().pnl_ukazatel->isVisibleTo(&H()));

  // Each piece takes more than the strip's delay.
  TPomalyPrubeh& pomaly = Zpomal(TPrubehNacitani::ZobrazitPo + std::chrono::milliseconds(20));
  struct TKrok {
    bool pas;
    int32_t pozice;
    int32_t sirkaBitmapy;
    int pruchodu;
  };
  std::vector<TKrok> kroky;
  const int pruchodu = H().Malovani->Pruchodu();
  pomaly.priKroku = [&](int) {
    kroky.push_back({H().pnl_ukazatel->isVisibleTo(&H()), H().Prubeh->Pozice,
                     V().Vystupy().VystupniBitmapa.Sirka, H().Malovani->Pruchodu()});
  };
  VyberRadek(1);
  ASSERT_EQ(pomaly.cesty, std::vector<std::string>{Slozka() + "b.ser"});
  ASSERT_EQ(kroky.size(), 3u);
  // The strip shows at the first step (the delay is over); the bar follows from the next.
  for (const TKrok& k : kroky) EXPECT_TRUE(k.pas);
  EXPECT_EQ(kroky[0].pozice, 0);
  EXPECT_EQ(kroky[1].pozice, 66);
  EXPECT_EQ(kroky[2].pozice, 100);
  for (const TKrok& k : kroky) EXPECT_EQ(k.sirkaBitmapy, 300);
  EXPECT_GT(kroky.back().pruchodu, pruchodu);
  Dokonci();
  EXPECT_FALSE(H().pnl_ukazatel->isVisibleTo(&H()));
  EXPECT_EQ(Snimek().SirkaObrazu, 4096u);
  EXPECT_EQ(V().Vystupy().VystupniBitmapa.Sirka, 4096);
}

// Three Right keys during a load end three files on: only the last of them is read after the
// running load. A held key's repeats during a load step once more when it ends, and no further
// once the key is up.
TEST_F(TNacitaniOkna, StepsDuringALoadEndOnTheLastAskedAndReadNothingBetween) {
  PetSouboru();
  TPomalyPrubeh& pomaly = Zpomal(std::chrono::milliseconds(10));
  int radekPriCteni = -1;  // the list's line at the read's last step
  pomaly.priKroku = [&](int krok) {
    if (pomaly.cesty.size() != 1) return;
    if (krok <= 3) Posli(Qt::Key_Right);
    if (krok == 4) radekPriCteni = V().Seznam().AktualniRadek();
  };
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  Dokonci();
  EXPECT_EQ(radekPriCteni, 4);  // the keys came while the file was read
  EXPECT_EQ(pomaly.cesty, Cesty({1, 4}));
  OcekavejZobrazeny(4);

  pomaly.priKroku = nullptr;
  VyberRadek(0);
  Dokonci();
  pomaly.cesty.clear();
  bool drzenaPriCteni = false;
  pomaly.priKroku = [&](int krok) {
    if (pomaly.cesty.size() != 1) return;
    if (krok <= 3) Posli(Qt::Key_Right, true);
    if (krok == 4) drzenaPriCteni = V().Prace().Ceka(TPozadavek::Klavesa);
  };
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  Dokonci();
  EXPECT_TRUE(drzenaPriCteni);
  EXPECT_EQ(pomaly.cesty, Cesty({1, 2}));
  OcekavejZobrazeny(2);
}

// Right, then Delete, during a load: the step is done after it, the Delete moves nothing (now
// or later) and the status bar says so; so does a Delete that comes while the step waits.
TEST_F(TNacitaniOkna, DeleteDuringALoadMovesNothingAndSaysSo) {
  PetSouboru();
  TPomalyPrubeh& pomaly = Zpomal(std::chrono::milliseconds(10));
  QString zpravaPriCteni;
  pomaly.priKroku = [&](int krok) {
    if (pomaly.cesty.size() != 1) return;
    if (krok == 1) {
      Posli(Qt::Key_Right);
      Posli(Qt::Key_Delete);
    }
    if (krok == 2) zpravaPriCteni = H().StavovyRadek->currentMessage();
  };
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  Dokonci();
  EXPECT_EQ(zpravaPriCteni.toStdString(), STR_NIC_NEPRESUNUTO);
  EXPECT_EQ(pomaly.cesty, Cesty({1, 2}));
  OcekavejZobrazeny(2);
  EXPECT_EQ(H().StavovyRadek->currentMessage().toStdString(), STR_NIC_NEPRESUNUTO);
  EXPECT_EQ(PocetRadku(), 5);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(::access((Slozka() + Jmeno(i)).c_str(), F_OK), 0) << i;
  EXPECT_NE(::access((Slozka() + "_smazano_").c_str(), F_OK), 0);

  // A Delete that comes after the load, while the step asked during it still waits to run:
  // the list is on the next file, the image is not; nothing is moved.
  H().StavovyRadek->clearMessage();
  pomaly.cesty.clear();
  pomaly.priKroku = [&](int krok) {
    if (pomaly.cesty.size() == 1 && krok == 1) Posli(Qt::Key_Right);
  };
  const QMetaObject::Connection poNacteni = QObject::connect(&V(), &TProhlizec::NacitaniSkoncilo, [&] {
    if (pomaly.cesty.size() == 1) Posli(Qt::Key_Delete);
  });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  Dokonci();
  QObject::disconnect(poNacteni);
  EXPECT_EQ(pomaly.cesty, Cesty({1, 2}));
  OcekavejZobrazeny(2);
  EXPECT_EQ(H().StavovyRadek->currentMessage().toStdString(), STR_NIC_NEPRESUNUTO);
  EXPECT_EQ(PocetRadku(), 5);
  EXPECT_NE(::access((Slozka() + "_smazano_").c_str(), F_OK), 0);

  // Idle, the same key moves the shown file.
  H().StavovyRadek->clearMessage();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  Dokonci();
  EXPECT_EQ(PocetRadku(), 4);
  EXPECT_EQ(::access((Slozka() + "_smazano_/" + Jmeno(2)).c_str(), F_OK), 0);
  EXPECT_TRUE(H().StavovyRadek->currentMessage().isEmpty());
}

// A close asked while a file is read is carried out once the load has ended.
TEST_F(TNacitaniOkna, ACloseDuringALoadIsCarriedOutWhenItEnds) {
  PetSouboru();
  TPomalyPrubeh& pomaly = Zpomal(std::chrono::milliseconds(10));
  bool zavreno = true, odmitnutoPriCteni = false;
  pomaly.priKroku = [&](int krok) {
    if (krok == 1) QTimer::singleShot(0, &H(), [&] { zavreno = H().close(); });
    if (krok == 2) odmitnutoPriCteni = !zavreno && !H().Ukonceno();
  };
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_TRUE(odmitnutoPriCteni);
  EXPECT_EQ(Snimek().SirkaObrazu, 1025u);  // the load ran to its end first
  Dokonci();
  EXPECT_TRUE(H().Ukonceno());
}

// F1 while a file is read: the about box does not open modally inside the read; it opens once,
// when the load has ended, over the file that was being read.
TEST_F(TNacitaniOkna, TheAboutBoxAskedDuringALoadOpensWhenItEnds) {
  PetSouboru();
  TPomalyPrubeh& pomaly = Zpomal(std::chrono::milliseconds(10));
  pomaly.priKroku = [&](int krok) {
    if (krok == 1) Posli(Qt::Key_F1);
  };
  Tfrm_oprogramu& o = *okna_->frm_oprogramu;
  int otevreno = 0;
  bool priPraci = false;
  uint32_t sirka = 0;
  TFiltrUdalosti zobrazeni(nullptr, [&](QObject*, QEvent* e) {
    if (e->type() != QEvent::Show) return false;
    ++otevreno;
    priPraci = V().Prace().Zaneprazdneno();
    sirka = Snimek().SirkaObrazu;
    QTimer::singleShot(0, &o, [&o] { o.reject(); });
    return false;
  });
  o.installEventFilter(&zobrazeni);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  Dokonci();
  o.removeEventFilter(&zobrazeni);
  EXPECT_EQ(otevreno, 1);
  EXPECT_FALSE(priPraci);
  EXPECT_EQ(sirka, 1025u);
  EXPECT_FALSE(o.isVisible());
  OcekavejZobrazeny(1);
}

}  // namespace

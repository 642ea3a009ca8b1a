// Culling from the main window: the median panel's computation and cache, the deletion of the
// selected files and the bulk-deletion command, on real files in a temporary folder.
#include <sys/stat.h>
#include <unistd.h>

#include <QKeyEvent>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "okno_fixture.h"
#include "support/pomocne_soubory.h"
#include "support/snimky_noci.h"
#include "ui/okna/okno_hromadne_mazani.h"
#include "ui/rizeni/kurzor.h"

namespace {

class TZpravy : public IMessageBox {
 public:
  std::vector<std::pair<std::string, std::string>> zpravy;  // text, title
  int32_t Zobraz(const std::string& text, const std::string& titulek, TTlacitka) override {
    zpravy.emplace_back(text, titulek);
    return 1;
  }
};

constexpr uint32_t W = 40, Vy = 30;

class TMazani : public TOknoTest {
 protected:
  using TOknoTest::Snimek;
  void SetUp() override {
    TOknoTest::SetUp();
    Jazyk(jzAnglictina);
    H().NastavOknoZpravy(&zpravy_);
  }
  void Snimek(const std::string& jmeno, double pozadi, TUlozeni u = TUlozeni::U16) {
    ASSERT_TRUE(FitsSnimek(u, W, Vy, HvezdnePole(pozadi, W, Vy)).Zapis(Slozka() + jmeno));
  }
  // Every entry of the test folder (sub-folders too) with its bytes.
  std::map<std::string, std::string> Strom() const {
    std::map<std::string, std::string> s;
    for (const auto& z : std::filesystem::recursive_directory_iterator(Slozka())) {
      const std::string jmeno = std::filesystem::relative(z.path(), Slozka()).string();
      s[jmeno] = z.is_symlink() ? "<link>" : z.is_directory() ? "<dir>" : CtiCelySoubor(z.path());
    }
    return s;
  }
  std::vector<std::string> Radky() {
    std::vector<std::string> r;
    for (int i = 0; i < PocetRadku(); ++i)
      r.push_back(V().Seznam().Jmeno(i));
    return r;
  }
  void Vyber(std::initializer_list<int> radky) {
    QListView* lb = H().Soubory->SeznamSouboru;
    lb->clearSelection();
    for (int r : radky) lb->selectionModel()->select(lb->model()->index(r, 0), QItemSelectionModel::Select);
  }
  std::string Zobrazeny() { return V().Seznam().Jmeno(V().Seznam().IndexAktualnihoSouboru); }
  TPanelMedianu& Panel() { return *H().Informace->pnl_median; }

  TZpravy zpravy_;
};

}  // namespace

// The statistics in the file's own units, computed once and cached under the file shown.
TEST_F(TMazani, MedianPanelComputesOnceInPhysicalUnitsAndShowsTheCacheAgain) {
  Snimek("a.fits", -200, TUlozeni::S16);  // BITPIX 16 with BZERO 0: stored with an offset
  Snimek("b.fits", 1000);
  Otevri("a.fits");
  Dokonci();
  ASSERT_EQ(Zobrazeny(), "a.fits");
  EXPECT_FALSE(Panel().isHidden());
  EXPECT_FALSE(Panel().tl_median->isHidden());
  Panel().tl_median->click();
  EXPECT_TRUE(Panel().tl_median->isHidden());
  EXPECT_EQ(Panel().lbl_miR->text(), "-200");
  EXPECT_EQ(Panel().lbl_meR->text(), "-200");
  EXPECT_EQ(Panel().lbl_maR->text(), "5200");  // the brightest star: -200 + 3000 + 100 x 24
  EXPECT_TRUE(Panel().lbl_R->isHidden());
  EXPECT_FALSE(PresypaciHodinyZapnuty());

  // A mark in the cache shows that coming back does not compute again, and the button of a
  // file without statistics is back for the other file.
  V().Seznam().ZaznamNa(0)->Median[0] = -123;
  VyberRadek(1);
  H().Soubory->SeznamSouboruClick();
  Dokonci();
  ASSERT_EQ(Zobrazeny(), "b.fits");
  EXPECT_FALSE(Panel().tl_median->isHidden());
  VyberRadek(0);
  H().Soubory->SeznamSouboruClick();
  Dokonci();
  ASSERT_EQ(Zobrazeny(), "a.fits");
  EXPECT_TRUE(Panel().tl_median->isHidden());
  EXPECT_EQ(Panel().lbl_meR->text(), "-123");
  Panel().tl_medianClick();  // known already: nothing is computed
  EXPECT_EQ(Panel().lbl_meR->text(), "-123");
  EXPECT_EQ(V().Seznam().ZaznamNa(1)->MedianZnam[0], false);
}

// A click that arrives while another file loads belongs to the image it was made on: it is
// held back and dropped when that image is gone, and no record gets figures of another file.
TEST_F(TMazani, MedianClickDuringALoadDoesNotLandOnTheNextImage) {
  Snimek("a.fits", 500);
  Snimek("b.fits", 1000);
  Otevri("a.fits");
  Dokonci();
  ASSERT_EQ(Zobrazeny(), "a.fits");
  bool behemNacitani = false;
  QTimer::singleShot(0, &H(), [&] {
    behemNacitani = V().Prace().Bezi(TPrace::Nacitani);
    Panel().tl_median->click();
  });
  VyberRadek(1);
  H().Soubory->SeznamSouboruClick();
  Dokonci();
  ASSERT_EQ(Zobrazeny(), "b.fits");
  EXPECT_TRUE(behemNacitani);
  EXPECT_FALSE(V().Seznam().ZaznamNa(0)->MedianZnam[0]);
  EXPECT_FALSE(V().Seznam().ZaznamNa(1)->MedianZnam[0]);
  EXPECT_FALSE(Panel().tl_median->isHidden());
}

// Lines 3 and 7 of ten with a companion of line 3: the three files go into "_smazano_" byte for
// byte, the records stay, the list shows what followed line 3; deleting the last line shows the
// new last line, and deleting every line leaves the window empty.
TEST_F(TMazani, DeletionMovesTheSelectedFilesWithTheirCompanionsAndShowsTheNext) {
  for (int i = 0; i < 10; ++i) Snimek("img" + std::to_string(i) + ".fits", 1000 + i);
  Zapis("img3.xml", "<notes/>");
  Zapis("img3.fits.bak", "backup");
  Otevri("img0.fits");
  Dokonci();
  const auto pred = Strom();
  Vyber({3, 7});
  V().PresunVybrane();
  Dokonci();
  EXPECT_TRUE(zpravy_.zpravy.empty());
  auto po = pred;
  po["_smazano_"] = "<dir>";
  for (const char* j : {"img3.fits", "img3.xml", "img3.fits.bak", "img7.fits"}) {
    po[std::string("_smazano_/") + j] = pred.at(j);
    po.erase(j);
  }
  EXPECT_EQ(Strom(), po);
  EXPECT_EQ(Radky(), (std::vector<std::string>{"img0.fits", "img1.fits", "img2.fits", "img4.fits", "img5.fits",
                                               "img6.fits", "img8.fits", "img9.fits"}));
  EXPECT_EQ(V().Seznam().SouboryVSeznamu(), 8u);
  EXPECT_EQ(H().StavovyRadek->TextPanelu(1), "Number of files: 8");
  EXPECT_EQ(V().Seznam().PuvodneVSeznamu(), 10u);
  EXPECT_EQ(Zobrazeny(), "img4.fits");
  EXPECT_EQ(Snimek().SouborNelzeNacist(), 0);

  Vyber({7});
  V().PresunVybrane();  // a second deletion reuses the folder
  Dokonci();
  EXPECT_EQ(Zobrazeny(), "img8.fits");
  EXPECT_EQ(CtiCelySoubor(Slozka() + "_smazano_/img9.fits"), pred.at("img9.fits"));

  H().Soubory->SeznamSouboru->selectAll();
  V().PresunVybrane();
  Dokonci();
  EXPECT_TRUE(Radky().empty());
  EXPECT_EQ(V().Seznam().SouboryVSeznamu(), 0u);
  EXPECT_EQ(H().StavovyRadek->TextPanelu(1), "Number of files: 0");
  EXPECT_EQ(Snimek().PocetPrvkuObrazu, 0u);
  EXPECT_TRUE(Panel().isHidden());
  EXPECT_TRUE(zpravy_.zpravy.empty());
}

// Every refusal: one message per file, the file stays listed (deselected), nothing on disk
// changes, nothing is written outside the folder, and the first file is shown again.
TEST_F(TMazani, FilesThatCannotBeMovedStayListedWithOneMessageEach) {
  struct TPripad {
    const char* nazev;
    std::function<void(const std::string&)> priprav;  // the folder as given
    bool bezOpravneni = false;
    bool smazaneVznikne = false;  // "_smazano_" is made before the moves are tried
  };
  const std::string jinam = Slozka() + "jinam/";
  const TPripad pripady[] = {
      {"the name is taken in _smazano_",
       [](const std::string& s) {
         ::mkdir((s + "_smazano_").c_str(), 0755);
         ZapisCelySoubor(s + "_smazano_/b.fits", "older");
         ZapisCelySoubor(s + "_smazano_/c.fits", "older");
       }},
      {"_smazano_ is a regular file", [](const std::string& s) { ZapisCelySoubor(s + "_smazano_", "file"); }},
      {"_smazano_ is a link to another folder",
       [&](const std::string& s) { ASSERT_EQ(::symlink(jinam.c_str(), (s + "_smazano_").c_str()), 0); }},
      {"the folder is read-only", [](const std::string& s) { ::chmod(s.c_str(), 0555); }, true},
      {"the files were deleted by another program",
       [](const std::string& s) {
         std::remove((s + "b.fits").c_str());
         std::remove((s + "c.fits").c_str());
       },
       false, true},
  };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    std::filesystem::remove_all(Slozka());
    ::mkdir(Slozka().c_str(), 0755);
    ::mkdir(jinam.c_str(), 0755);
    for (const char* j : {"a.fits", "b.fits", "c.fits"}) Snimek(j, 1000);
    Zapis("b.xml", "<notes/>");
    Otevri("c.fits");
    Dokonci();
    p.priprav(Slozka());
    const auto pred = Strom();
    zpravy_.zpravy.clear();
    Vyber({1, 2});
    {
      std::optional<TBezOpravneni> bez;
      if (p.bezOpravneni) bez.emplace();
      V().PresunVybrane();
    }
    Dokonci();
    ::chmod(Slozka().c_str(), 0755);
    auto po = pred;
    if (p.smazaneVznikne) po["_smazano_"] = "<dir>";
    EXPECT_TRUE(Strom() == po);
    EXPECT_TRUE(ObsahSlozky(jinam).empty());
    EXPECT_EQ(zpravy_.zpravy, (std::vector<std::pair<std::string, std::string>>(
                                  2, {"Failed to move file!", "Caution"})));
    EXPECT_EQ(Radky(), (std::vector<std::string>{"a.fits", "b.fits", "c.fits"}));
    EXPECT_EQ(VybraneRadky().size(), 1);
    EXPECT_EQ(Zobrazeny(), "a.fits");
  }
}

// Moving refuses while other work runs: a deletion that arrives during a load is not done.
TEST_F(TMazani, DeletionRefusesWhileTheWindowIsBusy) {
  Snimek("a.fits", 1000);
  Snimek("b.fits", 1000);
  Otevri("a.fits");
  Dokonci();
  const auto pred = Strom();
  QTimer::singleShot(0, &H(), [this] {
    EXPECT_TRUE(V().Prace().Zaneprazdneno());
    V().PresunVybrane();
    V().HromadneMazani();
  });
  VyberRadek(1);
  H().Soubory->SeznamSouboruClick();
  Dokonci();
  EXPECT_EQ(Zobrazeny(), "b.fits");
  EXPECT_EQ(Strom(), pred);
  EXPECT_EQ(Radky().size(), 2u);
}

// The bulk command: the shown file is the reference, the frames out of range go with their
// companions, and the folder is read again with the shown file still selected.
TEST_F(TMazani, BulkDeletionMovesTheBrightFramesAndReadsTheFolderAgain) {
  Snimek("l1.fits", 1000);
  Snimek("l2.fits", 1050);
  Snimek("l3.fits", 1900);
  Zapis("l3.xml", "<notes/>");
  Snimek("l4.fits", 1000);
  Otevri("l2.fits");
  Dokonci();
  ASSERT_EQ(H().StavovyRadek->TextPanelu(1), "Number of files: 4");
  const auto pred = Strom();
  Tfrm_HromadneMazani& okno = *okna_->frm_HromadneMazani;
  QTimer::singleShot(0, &okno, [&] {
    okno.zpozdeniTimer();
    ASSERT_TRUE(okno.isVisible());
    okno.FloatSpinEditEx1->setValue(10);
    okno.BitBtn1Click();
    EXPECT_EQ(okno.lbl_vysledek->text(), "Moved: 1, out of range: 1");
    okno.BitBtn2Click();
  });
  V().HromadneMazani();
  Dokonci();
  auto po = pred;
  po["_smazano_"] = "<dir>";
  for (const char* j : {"l3.fits", "l3.xml"}) {
    po[std::string("_smazano_/") + j] = pred.at(j);
    po.erase(j);
  }
  EXPECT_EQ(Strom(), po);
  EXPECT_EQ(Radky(), (std::vector<std::string>{"l1.fits", "l2.fits", "l4.fits"}));
  EXPECT_EQ(V().Seznam().PuvodneVSeznamu(), 3u);  // new records
  EXPECT_EQ(H().StavovyRadek->TextPanelu(1), "Number of files: 3");
  EXPECT_EQ(Zobrazeny(), "l2.fits");
  EXPECT_FALSE(V().Prace().Zaneprazdneno());
}

// A colour float frame whose B channel holds no number is not judged, whether its figures were
// cached by the median panel or the scan measures it: one line that says why, and no move.
TEST_F(TMazani, AFrameWithAChannelWithoutValueIsNotJudgedWhateverWasCached) {
  auto Barevny = [&](const std::string& jmeno, double pozadi, bool modryBezCisla) {
    std::vector<float> roviny;
    for (int c = 0; c < 3; ++c)
      for (const double x : HvezdnePole(pozadi, W, Vy))
        roviny.push_back(c == 2 && modryBezCisla ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(x));
    ASSERT_TRUE(TFitsPisar::Obraz(-32, W, Vy, 3).Data(roviny).Zapis(Slozka() + jmeno));
  };
  Barevny("a_cached.fits", 5000, true);
  Barevny("b_measured.fits", 5000, true);
  Barevny("c_ref.fits", 1000, false);
  Otevri("a_cached.fits");
  Dokonci();
  Panel().tl_median->click();
  const TStrukturaSouboru& z = *V().Seznam().ZaznamNa(0);
  ASSERT_EQ(z.MedianZnam, (std::array<bool, 3>{true, true, false}));
  VyberRadek(2);
  H().Soubory->SeznamSouboruClick();
  Dokonci();
  ASSERT_EQ(Zobrazeny(), "c_ref.fits");

  const auto pred = Strom();
  Tfrm_HromadneMazani& okno = *okna_->frm_HromadneMazani;
  std::vector<std::string> radky;
  QTimer::singleShot(0, &okno, [&] {
    okno.zpozdeniTimer();
    ASSERT_TRUE(okno.isVisible());
    okno.BitBtn1Click();
    for (int i = 0; i < okno.ListBox1->count(); ++i) radky.push_back(okno.ListBox1->item(i)->text().toStdString());
    EXPECT_EQ(okno.lbl_vysledek->text(), "Moved: 0, out of range: 0");
    okno.BitBtn2Click();
  });
  V().HromadneMazani();
  Dokonci();
  EXPECT_EQ(radky, (std::vector<std::string>{"\"a_cached.fits\": Not judged: a channel of the image has no median",
                                             "\"b_measured.fits\": Not judged: a channel of the image has no median"}));
  EXPECT_EQ(Strom(), pred);
}

// The computation lets messages run: a list click that arrives meanwhile is carried out after
// it, the figures go to the file they were computed for, and the progress strip is put back.
TEST_F(TMazani, ListClickDuringTheMedianWaitsAndTheFiguresStayWithTheirFile) {
  Snimek("a.fits", 500);
  Snimek("b.fits", 1000);
  Otevri("a.fits");
  Dokonci();
  bool behemMedianu = false;
  QTimer::singleShot(0, &H(), [&] {
    behemMedianu = V().Prace().Bezi(TPrace::Median);
    VyberRadek(1);
    H().Soubory->SeznamSouboruClick();
  });
  Panel().tl_median->click();
  EXPECT_TRUE(behemMedianu);
  Dokonci();
  EXPECT_EQ(Zobrazeny(), "b.fits");
  ASSERT_TRUE(V().Seznam().ZaznamNa(0)->MedianZnam[0]);
  EXPECT_EQ(V().Seznam().ZaznamNa(0)->Median[0], 500);
  EXPECT_FALSE(V().Seznam().ZaznamNa(1)->MedianZnam[0]);
  EXPECT_FALSE(Panel().tl_median->isHidden());
  EXPECT_TRUE(H().pnl_ukazatel->isHidden());
  EXPECT_EQ(H().Prubeh->Maximum(), 100);
}

// Delete moves the selected file aside once per press: a held key's repeats do nothing, and
// a key typed into a percentage field stays there.
TEST_F(TMazani, DeleteKeyMovesTheSelectionOncePerPress) {
  for (const char* j : {"a.fits", "b.fits", "c.fits"}) Snimek(j, 1000);
  Otevri("a.fits");
  Dokonci();
  H().show();
  QListView* lb = H().Soubory->SeznamSouboru;
  lb->setFocus();
  auto klavesa = [](QWidget* w, bool opakovani) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), opakovani);
    QCoreApplication::sendEvent(w, &e);
  };
  klavesa(lb, false);
  Dokonci();
  EXPECT_EQ(Radky(), (std::vector<std::string>{"b.fits", "c.fits"}));
  EXPECT_EQ(Zobrazeny(), "b.fits");
  klavesa(lb, true);
  Dokonci();
  QWidget* pole = H().findChild<QWidget*>("proMinimum");
  ASSERT_NE(pole, nullptr);
  pole->setFocus();
  klavesa(pole, false);
  Dokonci();
  EXPECT_EQ(Radky(), (std::vector<std::string>{"b.fits", "c.fits"}));
  EXPECT_EQ(ObsahSlozky(Slozka() + "_smazano_"), std::vector<std::string>{"a.fits"});
}

// A deletion that arrives while the grid's thumbnail run goes stops the run before anything is
// moved and starts it again for the files that stay.
TEST_F(TMazani, DeletionDuringAThumbnailRunRestartsItForTheRest) {
  for (const char* j : {"a.fits", "b.fits", "c.fits"}) Snimek(j, 1000);
  Otevri("a.fits");
  Dokonci();
  H().show();
  bool behem = false;
  int pokusu = 0;
  // The deletion waits for the run: it comes with the first message point inside it.
  std::function<void()> smaz = [&] {
    if (!V().Nahledy().BehVPrubehu() && ++pokusu < 100) {
      QTimer::singleShot(0, &H(), smaz);
      return;
    }
    behem = V().Nahledy().BehVPrubehu();
    Vyber({1});
    V().PresunVybrane();
  };
  QTimer::singleShot(0, &H(), smaz);
  V().PrepniNahledy();
  Dokonci();
  EXPECT_TRUE(behem);
  EXPECT_EQ(Radky(), (std::vector<std::string>{"a.fits", "c.fits"}));
  EXPECT_EQ(ObsahSlozky(Slozka() + "_smazano_"), std::vector<std::string>{"b.fits"});
  for (int p : {0, 1}) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(V().Seznam().ZaznamNa(p)->NahledHotov.load());
  }
}

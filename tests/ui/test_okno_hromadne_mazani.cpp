#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include <unistd.h>

#include "common/jazyk.h"
#include "common/pamet.h"
#include "okno_fixture.h"
#include "render/definice_vlaken.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"
#include "support/snimky_noci.h"
#include "ui/okna/jazyk_qt.h"
#include "ui/okna/okno_hromadne_mazani.h"
#include "ui/panely/prvky.h"

namespace {

class TZpravy : public IMessageBox {
 public:
  std::vector<std::string> texty;
  std::vector<std::string> titulky;
  int32_t Zobraz(const std::string& text, const std::string& titulek, TTlacitka) override {
    texty.push_back(text);
    titulky.push_back(titulek);
    return 1;
  }
};

std::string Obsah(const std::string& cesta) {
  std::ifstream f(cesta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

constexpr uint32_t W = 40, H = 30;

class HromadneMazaniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VytvorSdilenyStav();  // fresh for this test; the test main keeps one for the others
    VytvorVlakna(2);
    jazyk_.PridejOkno(&okno);
    KonfJazyk = jzAnglictina;
    NastavJazykHl(jzAnglictina, jazyk_);
  }
  void TearDown() override { UvolniVlakna(); }

  // A frame with the given sky, and optionally a companion file beside it.
  void Snimek(const std::string& jmeno, double pozadi) {
    ASSERT_TRUE(FitsSnimek(TUlozeni::U16, W, H, HvezdnePole(pozadi, W, H)).Zapis(slozka / jmeno));
  }
  void Soubor(const std::string& jmeno, const std::string& obsah) {
    std::ofstream(slozka / jmeno, std::ios::binary) << obsah;
  }
  // Every file of the folder (sub-folders too) with its bytes.
  std::map<std::string, std::string> Strom() const {
    std::map<std::string, std::string> s;
    for (const auto& z : std::filesystem::recursive_directory_iterator(slozka.Cesta()))
      s[std::filesystem::relative(z.path(), slozka.Cesta()).string()] = z.is_directory() ? "<dir>" : Obsah(z.path());
    return s;
  }
  TPodkladyHromadnehoMazani Podklady(const std::vector<std::string>& jmena, uint64_t reference) {
    TPodkladyHromadnehoMazani p;
    p.Adresar = slozka.Cesta() + "/";
    for (const std::string& j : jmena) p.Soubory.push_back({j, false, {}});
    p.Reference = reference;
    p.Zpravy = &zpravy;
    return p;
  }
  // Opens the window and runs `akce` inside its modal loop, the reference computed first (as
  // the window's 500 ms timer would).
  uint64_t Spust(TPodkladyHromadnehoMazani p, std::function<void(Tfrm_HromadneMazani&)> akce) {
    QTimer::singleShot(0, &okno, [this, akce] {
      okno.zpozdeniTimer();
      if (okno.isVisible()) akce(okno);
      if (okno.isVisible()) okno.BitBtn2Click();
    });
    return okno.Zobraz(std::move(p));
  }
  std::vector<std::string> Radky() const {
    std::vector<std::string> r;
    for (int i = 0; i < okno.ListBox1->count(); ++i) r.push_back(okno.ListBox1->item(i)->text().toStdString());
    return r;
  }

  TDocasnaSlozka slozka;
  TZpravy zpravy;
  TJazykQt jazyk_;
  Tfrm_HromadneMazani okno;
};

}  // namespace

TEST_F(HromadneMazaniTest, ScansJudgesAndMovesTheFilesOutOfRange) {
  Snimek("ref.fits", 1000);
  Snimek("in.fits", 1080);
  Snimek("bright.fits", 1600);
  Soubor("bright.xml", "<notes/>");
  Soubor("broken.fits", "SIMPLE  =                    T");
  Snimek("bright0.fits", 1000);  // shares the name's beginning, not a companion
  const auto pred = Strom();
  bool otevreno = false;
  const uint64_t vysledek = Spust(Podklady({"bright.fits", "bright0.fits", "broken.fits", "in.fits", "ref.fits"}, 4),
                                  [&](Tfrm_HromadneMazani& o) {
                                    otevreno = true;
                                    EXPECT_EQ(o.lbl_vysledek->text(), "Ready");
                                    EXPECT_TRUE(o.BitBtn1->isEnabled());
                                    EXPECT_EQ(o.lbl_vyp_minimum->text(), "Minimal = 950.0");
                                    EXPECT_EQ(o.lbl_vyp_maximum->text(), "Maximal = 1050.0");
                                    o.FloatSpinEditEx1->setValue(10);
                                    EXPECT_EQ(o.lbl_vyp_maximum->text(), "Maximal = 1100.0");
                                    QTest::keyClick(o.ListBox1, Qt::Key_Return);  // Enter starts the scan
                                    EXPECT_TRUE(o.Necinny());
                                    EXPECT_EQ(o.lbl_vysledek->text(), "Moved: 1, out of range: 1");
                                    EXPECT_EQ(o.BitBtn2->text(), "Close");
                                    EXPECT_FALSE(o.BitBtn1->isEnabled());
                                  });
  EXPECT_TRUE(otevreno);
  EXPECT_EQ(vysledek, 1u);
  EXPECT_EQ(Radky(), (std::vector<std::string>{
                         "bright.fits:    1600.0       out of range",
                         "bright0.fits:    1000.0       in range",
                         "\"broken.fits\": File is corrupted or has an unsupported format!",
                         "in.fits:    1080.0       in range",
                     }));
  EXPECT_TRUE(zpravy.texty.empty());
  // The moved frame and its companion, byte for byte; everything else where it was.
  auto po = pred;
  po.erase("bright.fits");
  po.erase("bright.xml");
  po["_smazano_"] = "<dir>";
  po["_smazano_/bright.fits"] = pred.at("bright.fits");
  po["_smazano_/bright.xml"] = pred.at("bright.xml");
  EXPECT_EQ(Strom(), po);
}

// A frame too large for the memory the machine gives (a bound of 50 MB here; a sparse file
// of 100 MB) is listed with its own text, and the scan goes on.
TEST_F(HromadneMazaniTest, AFrameTooLargeForMemoryIsListedWithItsText) {
  Snimek("ref.fits", 1000);
  Snimek("in.fits", 1020);
  // Float samples are measured whole (8- and 16-bit ones are counted slice by slice).
  ASSERT_TRUE(TFitsPisar::Obraz(-32, 10000, 5000).Zapis(slozka / "huge.fits"));
  ASSERT_EQ(::truncate((slozka / "huge.fits").c_str(), 2880 + 4 * 10000 * 5000), 0);
  NastavMezPametiObrazu(50000000);
  struct TBezMeze {
    ~TBezMeze() { NastavMezPametiObrazu(0); }
  } bezMeze;
  Spust(Podklady({"huge.fits", "in.fits", "ref.fits"}, 2),
        [&](Tfrm_HromadneMazani& o) { QTest::keyClick(o.ListBox1, Qt::Key_Return); });
  EXPECT_EQ(Radky(), (std::vector<std::string>{
                         "\"huge.fits\": Image is too large for the available memory!",
                         "in.fits:    1020.0       in range",
                     }));
}

TEST_F(HromadneMazaniTest, AReferenceThatCannotBeJudgedClosesTheWindow) {
  Snimek("a.fits", 1000);
  Soubor("broken.fits", "not a FITS file");
  ASSERT_TRUE(FitsBezStatistiky().Zapis(slozka / "u64.fits"));
  ASSERT_TRUE(TFitsPisar::Obraz(-32, 2, 2).Data(std::vector<float>(4, std::nanf(""))).Zapis(slozka / "nan.fits"));
  const auto pred = Strom();
  struct Pripad {
    const char* reference;
    const char* zprava;
  };
  const Pripad pripady[] = {
      {"broken.fits", "\"broken.fits\": File is corrupted or has an unsupported format!"},
      {"u64.fits", "\"u64.fits\": File is corrupted or has an unsupported format!"},
      {"nan.fits", "\"nan.fits\": File is corrupted or has an unsupported format!"},
      {"gone.fits", "\"gone.fits\": Cannot read file"},
  };
  for (const Pripad& p : pripady) {
    zpravy = TZpravy{};
    bool akce = false;
    EXPECT_EQ(Spust(Podklady({"a.fits", p.reference}, 1), [&](Tfrm_HromadneMazani&) { akce = true; }), 0u);
    EXPECT_FALSE(akce) << p.reference;  // the window closed before anything could be done
    EXPECT_EQ(zpravy.texty, std::vector<std::string>{p.zprava});
    EXPECT_EQ(zpravy.titulky, std::vector<std::string>{"Error"});
  }
  EXPECT_EQ(Strom(), pred);
}

TEST_F(HromadneMazaniTest, CancelledScanKeepsItsLinesAndMovesNothing) {
  for (const char* j : {"a.fits", "b.fits", "c.fits", "d.fits"}) Snimek(j, 3000);
  Snimek("ref.fits", 1000);
  const auto pred = Strom();
  bool zavrelo = true;
  // The cancel arrives as a queued event once the first line is there.
  QObject::connect(okno.ListBox1->model(), &QAbstractItemModel::rowsInserted, &okno, [&] {
    if (okno.ListBox1->count() != 1) return;
    QTimer::singleShot(0, &okno, [&] {
      okno.close();  // refused while the scan runs
      zavrelo = !okno.isVisible();
      QTest::keyClick(okno.ListBox1, Qt::Key_Escape);  // Esc cancels
    });
  });
  const uint64_t vysledek = Spust(Podklady({"ref.fits", "a.fits", "b.fits", "c.fits", "d.fits"}, 0),
                                  [&](Tfrm_HromadneMazani& o) {
                                    o.BitBtn1Click();
                                    EXPECT_TRUE(o.Necinny());
                                    EXPECT_TRUE(o.BitBtn1->isEnabled());  // a new scan may start
                                    EXPECT_EQ(o.lbl_vysledek->text(), "");
                                    EXPECT_EQ(o.BitBtn2->text(), "Close");
                                  });
  EXPECT_FALSE(zavrelo);
  const std::vector<std::string> radky = Radky();
  ASSERT_GE(radky.size(), 1u);
  EXPECT_LT(radky.size(), 4u);
  EXPECT_EQ(radky[0], "a.fits:    3000.0       out of range");
  EXPECT_EQ(vysledek, radky.size());  // the count found, though nothing was moved
  EXPECT_EQ(Strom(), pred);
}

TEST_F(HromadneMazaniTest, ValuesModeKeepsEachRangeInOrder) {
  Snimek("ref.fits", 1000);
  Spust(Podklady({"ref.fits"}, 0), [&](Tfrm_HromadneMazani& o) {
    EXPECT_FALSE(o.SE_med_min_R->isEnabled());
    o.rb_hodnoty->setChecked(true);
    EXPECT_FALSE(o.FloatSpinEditEx1->isEnabled());
    EXPECT_TRUE(o.SE_med_min_R->isEnabled());
    EXPECT_FALSE(o.SE_med_min_G->isEnabled());  // a mono reference
    EXPECT_EQ(o.SE_med_max_R->value(), 1000);
    o.SE_med_max_R->setValue(1200);
    o.SE_med_min_R->setValue(900);
    EXPECT_EQ(o.Meze().Minimum[0], 900);
    EXPECT_EQ(o.Meze().Maximum[0], 1200);
    o.SE_med_max_R->setValue(800);  // at or below the minimum: raised to it
    EXPECT_EQ(o.SE_med_max_R->value(), 900);
    o.SE_med_min_R->setValue(950);  // at or above the maximum: lowered to it
    EXPECT_EQ(o.SE_med_min_R->value(), 900);
    EXPECT_EQ(o.lbl_vyp_minimum->text(), "Minimal = 900.0");
    o.tl_vychoziClick();
    EXPECT_EQ(o.SE_med_min_R->value(), 1000);
    EXPECT_EQ(o.SE_med_max_R->value(), 1000);
    o.rb_tolerance->setChecked(true);
    EXPECT_EQ(o.lbl_vyp_minimum->text(), "Minimal = 950.0");
  });
}

TEST_F(HromadneMazaniTest, TakesItsTextsFromTheLanguageSwitch) {
  EXPECT_EQ(okno.windowTitle(), "Batch move");
  EXPECT_EQ(okno.rb_hodnoty->text(), "Values");
  EXPECT_EQ(okno.BitBtn2->text(), "Cancel");
  KonfJazyk = jzCestina;
  NastavJazykHl(jzCestina, jazyk_);
  EXPECT_EQ(okno.windowTitle(), QString::fromUtf8("Hromadné mazání"));
  EXPECT_EQ(okno.rb_raw->text(), QString::fromUtf8("Surová data"));
  EXPECT_EQ(okno.tl_vychozi->text(), "Obnovit");
  KonfJazyk = jzAnglictina;
  NastavJazykHl(jzAnglictina, jazyk_);
}

// A range built from the reference keeps the reference's median to the last bit until the user
// types: after the reference is computed and after "Obnovit". The edits show it unrounded, and
// a file with the reference's median is in range.
TEST_F(HromadneMazaniTest, ValuesModeKeepsTheReferenceMedianWhole) {
  struct TPripad {
    int bitpix;
    double hodnota;
  };
  const TPripad pripady[] = {{-64, 300.55}, {-32, 998.8125}, {-32, 1e-5}, {-64, -2.75e-7}};
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(testing::Message() << "BITPIX " << p.bitpix << " value " << p.hodnota);
    for (const char* j : {"ref.fits", "same.fits"}) {
      TFitsPisar f = TFitsPisar::Obraz(p.bitpix, 4, 3);
      for (int i = 0; i < 12; ++i) {
        if (p.bitpix == -64)
          f.Vzorek(p.hodnota);
        else
          f.Vzorek(static_cast<float>(p.hodnota));
      }
      ASSERT_TRUE(f.Zapis(slozka / j));
    }
    okno.rb_hodnoty->setChecked(true);
    Spust(Podklady({"ref.fits", "same.fits"}, 0), [&](Tfrm_HromadneMazani& o) {
      const double median = o.MedianReference().Median[0];
      auto presne = [&] {
        EXPECT_EQ(o.Meze().Minimum[0], median);
        EXPECT_EQ(o.Meze().Maximum[0], median);
        for (QDoubleSpinBox* e : {o.SE_med_min_R, o.SE_med_max_R}) {
          EXPECT_EQ(e->value(), median);
          EXPECT_EQ(e->cleanText().toDouble(), median) << e->cleanText().toStdString();
        }
      };
      presne();
      o.SE_med_min_R->setValue(-5);
      o.SE_med_max_R->setValue(5);
      o.tl_vychoziClick();
      presne();
      o.BitBtn1Click();
      ASSERT_EQ(Radky().size(), 1u);
      EXPECT_NE(Radky()[0].find("in range"), std::string::npos) << Radky()[0];
      EXPECT_EQ(o.PocetMimoRozsah(), 0u);
    });
    okno.rb_tolerance->setChecked(true);
  }
}

// The tolerance and the range edits count at every key typed: the range texts follow at once.
// A bound typed past the other keeps its text while it is typed and is put in order when the
// typing ends (the focus gone, or Enter, which also starts the scan).
TEST_F(HromadneMazaniTest, TypedValuesCountAtOnceAndAreOrderedWhenTheTypingEnds) {
  Snimek("ref.fits", 1000);
  Snimek("same.fits", 1000);
  Spust(Podklady({"ref.fits", "same.fits"}, 0), [&](Tfrm_HromadneMazani& o) {
    QApplication::setActiveWindow(&o);
    auto pis = [&](QDoubleSpinBox* e, const char* text) {
      e->setFocus();
      QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(e, text);
    };
    pis(o.FloatSpinEditEx1, "1");
    EXPECT_EQ(o.lbl_vyp_minimum->text(), "Minimal = 990.0");
    QTest::keyClicks(o.FloatSpinEditEx1, "0");
    EXPECT_EQ(o.lbl_vyp_minimum->text(), "Minimal = 900.0");
    EXPECT_EQ(o.lbl_vyp_maximum->text(), "Maximal = 1100.0");

    o.rb_hodnoty->setChecked(true);
    pis(o.SE_med_max_R, "1");
    EXPECT_EQ(o.lbl_vyp_maximum->text(), "Maximal = 1.0");
    EXPECT_EQ(o.SE_med_max_R->cleanText(), "1");  // not put in order while it is typed
    QTest::keyClicks(o.SE_med_max_R, "200");
    EXPECT_EQ(o.lbl_vyp_maximum->text(), "Maximal = 1200.0");
    pis(o.SE_med_min_R, "1100");  // the maximum's typing ended: 1200 stands
    EXPECT_EQ(o.Meze().Maximum[0], 1200);
    EXPECT_EQ(o.Meze().Minimum[0], 1100);
    pis(o.SE_med_max_R, "5");  // below the minimum, then the focus goes
    EXPECT_EQ(o.Meze().Maximum[0], 5);
    o.SE_med_min_R->setFocus();
    EXPECT_EQ(o.SE_med_max_R->value(), 1100);
    EXPECT_EQ(o.lbl_vyp_maximum->text(), "Maximal = 1100.0");
    // Enter while a maximum below the minimum is typed: put in order, then the scan runs with it.
    o.tl_vychoziClick();
    pis(o.SE_med_max_R, "2");
    EXPECT_EQ(o.Meze().Maximum[0], 2);
    QTest::keyClick(o.SE_med_max_R, Qt::Key_Return);
    EXPECT_EQ(o.SE_med_max_R->value(), 1000);
    EXPECT_EQ(o.Meze().Maximum[0], 1000);
    EXPECT_EQ(Radky(), std::vector<std::string>{"same.fits:    1000.0       in range"});
  });
}

namespace {

class TOknoHromadnehoMazani : public TOknoTest {};

QImage ObrazIkony(const QIcon& ikona) { return ikona.pixmap(ikona.availableSizes().value(0)).toImage(); }

}  // namespace

// The window as start-up leaves it: the glyph "OBNOVIT" on "Obnovit", the RAW band yellow with
// black texts under either colour scheme (as painted), and Panel1 in its parent's colour.
TEST_F(TOknoHromadnehoMazani, GlyphAndColoursOfTheWindow) {
  Tfrm_HromadneMazani& o = *okna_->frm_HromadneMazani;
  ASSERT_FALSE(o.tl_vychozi->icon().isNull());
  EXPECT_EQ(ObrazIkony(o.tl_vychozi->icon()), ObrazIkony(Glyf("OBNOVIT")));
  const QColor zluta(255, 255, 0);
  for (QAction* schema : {H().mi_VlastniBarevneSchema, H().mi_VychoziBarevneSchema}) {
    SCOPED_TRACE(schema->objectName().toStdString());
    schema->trigger();
    if (schema == H().mi_VlastniBarevneSchema) {
      ASSERT_EQ(o.palette().color(QPalette::Window), QColor(30, 0, 0));
    }
    EXPECT_EQ(o.Panel3->palette().color(QPalette::Window), zluta);
    EXPECT_EQ(o.Panel3->grab().toImage().pixelColor(2, 2), zluta);
    for (QWidget* w : {static_cast<QWidget*>(o.findChild<QLabel*>("Label5")), static_cast<QWidget*>(o.rb_raw),
                       static_cast<QWidget*>(o.rb_nahled)})
      EXPECT_EQ(w->palette().color(w->foregroundRole()), QColor(Qt::black)) << w->objectName().toStdString();
    EXPECT_EQ(o.Panel1->palette().color(QPalette::Window), o.palette().color(QPalette::Window));
  }
}

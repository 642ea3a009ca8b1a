// The about box, and the language items of the settings menu with the status texts they
// refresh.
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "formats/libraw.h"
#include "okno_fixture.h"
#include "support/fits_writer.h"
#include "support/libraw_fake.h"
#include "ui/panely/filtr_udalosti.h"

namespace {

class TOProgramu : public TOknoTest {
 protected:
  void TearDown() override {
    UvolniLibRaw();
    TOknoTest::TearDown();
  }
  QStringList Radky() {
    Tfrm_oprogramu& o = *okna_->frm_oprogramu;
    o.show();
    const QStringList r = o.Label5->text().split('\n');
    o.hide();
    return r;
  }
};

// Nine lines with single-space lines between the groups, in the language of the moment, and the
// LibRaw line as the library in force says (the real one when this machine has it).
TEST_F(TOProgramu, LinesWithoutWithFakeAndWithRealLibRaw) {
  UvolniLibRaw();
  for (TJazyk j : {jzCestina, jzAnglictina}) {
    Jazyk(j);
    const QStringList r = Radky();
    ASSERT_EQ(r.size(), 9);
    for (int i : {1, 3, 7}) EXPECT_EQ(r[i], " ");
    EXPECT_TRUE(r[0].startsWith(j == jzCestina ? "Autor: " : "Author: ")) << r[0].toStdString();
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8(j == jzCestina ? "^Datum sestavení: " : "^Date of build: ") +
                                   "\\d{1,2}\\. \\d{1,2}\\. 20\\d\\d$")
                    .match(r[2])
                    .hasMatch())
        << r[2].toStdString();
    EXPECT_EQ(r[4], "Qt " QT_VERSION_STR);
    EXPECT_TRUE(r[5].startsWith("GCC ") || r[5].startsWith("Clang ")) << r[5].toStdString();
    EXPECT_TRUE(r[6].startsWith("linux ")) << r[6].toStdString();
    EXPECT_EQ(r[8].toStdString(),
              std::string("LibRAW: ") + (j == jzCestina ? "Nenalezena knihovna LibRAW" : "Library LibRAW not found"));
  }
  PouzijFalesnouLibRaw();
  EXPECT_EQ(Radky().back(), "LibRAW: 0.0.0-fake (ver. 7)");
  UvolniLibRaw();
  if (!NactiLibRaw()) GTEST_SKIP() << "no LibRaw on this machine";
  // The version text's major and minor numbers agree with the version number's bytes.
  const QRegularExpressionMatch m =
      QRegularExpression("^LibRAW: (\\d+)\\.(\\d+)\\S* ?.* \\(ver\\. (\\d+)\\)$").match(Radky().back());
  ASSERT_TRUE(m.hasMatch()) << Radky().back().toStdString();
  const int cislo = m.captured(3).toInt();
  EXPECT_EQ(cislo >> 16, m.captured(1).toInt());
  EXPECT_EQ((cislo >> 8) & 0xff, m.captured(2).toInt());
}

// Space, Enter, Esc and F1 close the box, whichever of its controls has the focus.
TEST_F(TOProgramu, KeysThatClose) {
  Tfrm_oprogramu& o = *okna_->frm_oprogramu;
  for (int k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_F1}) {
    for (QWidget* cil : {static_cast<QWidget*>(&o), static_cast<QWidget*>(o.Button1)}) {
      o.show();
      QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
      QCoreApplication::sendEvent(cil, &e);
      EXPECT_FALSE(o.isVisible()) << k;
    }
  }
  o.show();
  QKeyEvent jina(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
  QCoreApplication::sendEvent(&o, &jina);
  EXPECT_TRUE(o.isVisible());
  o.hide();
}

// F1 in the main window, as the user's keys arrive: one press shows one box, whichever way it
// is closed, and the key that closes it (its repeats and its release) reaches nothing behind it.
TEST_F(TOProgramu, OnePressOneBoxAndTheClosingKeyStaysInIt) {
  for (const char* j : {"a.fits", "b.fits", "c.fits"})
    ASSERT_TRUE(TFitsPisar::Obraz(8, 4, 4).Data(std::vector<uint8_t>(16, 9)).Zapis(Slozka() + j));
  Otevri("a.fits");
  Dokonci();
  H().show();
  QApplication::setActiveWindow(&H());
  Tfrm_oprogramu& o = *okna_->frm_oprogramu;
  int zobrazeni = 0;
  TFiltrUdalosti pocitadlo(nullptr, [&zobrazeni](QObject*, QEvent* e) {
    if (e->type() == QEvent::Show) ++zobrazeni;
    return false;
  });
  o.installEventFilter(&pocitadlo);
  // What reaches the main window's controls while the test watches.
  int klavesyZa = 0;
  TFiltrUdalosti za(nullptr, [this, &klavesyZa](QObject* cil, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(cil);
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && w && w->window() == &H())
      ++klavesyZa;
    return false;
  });
  const int zavreni[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter,
                         Qt::Key_Space,  Qt::Key_F1,     0};  // 0: OK
  for (QWidget* fokus :
       {static_cast<QWidget*>(H().Soubory->SeznamSouboru), static_cast<QWidget*>(H().Horni->tl_Nahledy)}) {
    for (const int k : zavreni) {
      SCOPED_TRACE(testing::Message() << fokus->objectName().toStdString() << " closed by " << k);
      VyberRadek(0);
      Dokonci();
      QApplication::setActiveWindow(&H());
      fokus->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), fokus);
      zobrazeni = 0;
      // Closes every box that shows (a second one would fail the count, not hang the test).
      QTimer zavri;
      QObject::connect(&zavri, &QTimer::timeout, [&] {
        if (!o.isVisible()) return;
        // To the focused control of the box while it shows, else of the main window.
        auto posli = [this, &o](QEvent::Type druh, int klavesa, bool oznaceno, quint64 cas) {
          QWidget* f = QApplication::focusWidget();
          QWidget* cil = o.isVisible() ? (f && f->window() == &o ? f : o.Button1) : (f ? f : &H());
          QKeyEvent e(druh, klavesa, Qt::NoModifier, QString(), oznaceno);
          e.setTimestamp(cas);
          QCoreApplication::sendEvent(cil, &e);
        };
        // A held key's repeats: marked as such, or as an X server gives them (a release and a
        // press of one time stamp).
        auto drz = [&posli](int klavesa, quint64 od) {
          for (quint64 r = 0; r < 4; ++r) {
            posli(QEvent::KeyRelease, klavesa, r % 2 == 0, od + r);
            posli(QEvent::KeyPress, klavesa, r % 2 == 0, od + r);
          }
        };
        drz(Qt::Key_F1, 100);  // the F1 that opened the box, held
        EXPECT_TRUE(o.isVisible());
        if (k == 0) {
          QTest::mouseClick(o.Button1, Qt::LeftButton);
          return;
        }
        qApp->installEventFilter(&za);
        posli(QEvent::KeyPress, k, false, 200);
        drz(k, 201);
        posli(QEvent::KeyRelease, k, false, 300);
        qApp->removeEventFilter(&za);
      });
      zavri.start(0);
      klavesyZa = 0;
      QTest::keyClick(fokus, Qt::Key_F1);
      zavri.stop();
      Dokonci();
      if (o.isVisible()) o.reject();
      EXPECT_EQ(zobrazeni, 1);
      EXPECT_EQ(klavesyZa, 0);
      EXPECT_EQ(V().Seznam().AktualniRadek(), 0);
    }
  }
  // A fresh press after the release is the user's again: Space steps to the next file.
  QApplication::setActiveWindow(&H());
  H().Horni->tl_Nahledy->setFocus();
  QTest::keyClick(H().Horni->tl_Nahledy, Qt::Key_Space);
  Dokonci();
  EXPECT_EQ(V().Seznam().AktualniRadek(), 1);
  o.removeEventFilter(&pocitadlo);
}

// The language items: the switch, then panel 2 as the resolution (with panels 3 and 5 in the
// new language) or as the failure text (panels 3 and 5 untouched); choosing the language in
// force again changes nothing.
TEST_F(TOProgramu, LanguageItemsRefreshTheStatusTexts) {
  EXPECT_EQ(H().mi_JazykCesky->text(), QString::fromUtf8("Česky"));
  EXPECT_EQ(H().mi_JazykAnglicky->text(), "English");
  ASSERT_TRUE(TFitsPisar::Obraz(8, 3000, 2000).Data(std::vector<uint8_t>(6000000, 9)).Zapis(Slozka() + "a.fits"));
  Zapis("b.fits");  // not a FITS file
  Otevri("a.fits");
  Dokonci();
  TStavovyRadek& r = *H().StavovyRadek;
  H().mi_JazykAnglicky->trigger();
  EXPECT_EQ(KonfJazyk, jzAnglictina);
  EXPECT_EQ(r.TextPanelu(2).toStdString(), "Resolution 3000 × 2000 (6.0 Mpix)");
  EXPECT_EQ(r.TextPanelu(3).toStdString(), "8 bit integer");
  EXPECT_TRUE(r.TextPanelu(5).startsWith("Data load: ")) << r.TextPanelu(5).toStdString();
  const QString popisek = H().Horni->tl_Informace->text();
  H().mi_JazykAnglicky->trigger();
  EXPECT_EQ(H().Horni->tl_Informace->text(), popisek);
  EXPECT_EQ(r.TextPanelu(2).toStdString(), "Resolution 3000 × 2000 (6.0 Mpix)");
  H().mi_JazykCesky->trigger();
  EXPECT_EQ(KonfJazyk, jzCestina);
  EXPECT_EQ(r.TextPanelu(2).toStdString(), "Rozlišení 3000 × 2000 (6.0 Mpix)");
  EXPECT_EQ(r.TextPanelu(3).toStdString(), "8 bit celočíselný");

  V().Nacitani().NactiSoubor("b.fits");
  ASSERT_EQ(Snimek().SouborNelzeNacist(), 1);
  r.AktualizujTextPanelu(3, "x");
  r.AktualizujTextPanelu(5, "y");
  H().mi_JazykAnglicky->trigger();
  EXPECT_EQ(r.TextPanelu(2).toStdString(), "File is corrupted or has an unsupported format!");
  EXPECT_EQ(r.TextPanelu(3), "x");
  EXPECT_EQ(r.TextPanelu(5), "y");
  H().mi_JazykCesky->trigger();
  EXPECT_EQ(r.TextPanelu(2).toStdString(), "Soubor je poškozený nebo má nepodporovaný formát!");
}

}  // namespace

// The header windows driven offscreen: the sort-order window, the header editor with its entry
// form and save-target dialog, and the colour schemes. Actions inside a modal window are
// queued before it opens (QTimer::singleShot).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QHeaderView>
#include <QMouseEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>

#include "common/definice.h"
#include "common/ini.h"
#include "common/jazyk.h"
#include "common/seznam_razeni.h"
#include "formats/zapis_hlavicky.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"
#include "support/pomocne_soubory.h"
#include "support/tabulka.h"
#include "ui/okna/barevna_schemata.h"
#include "ui/okna/jazyk_qt.h"
#include "ui/okna/okno_barevna_schemata.h"
#include "ui/okna/okno_editace.h"
#include "ui/okna/okno_editor.h"
#include "ui/okna/okno_nastaveni_ukladani.h"
#include "ui/okna/okno_razeni.h"

namespace {

// A message box that records what it was asked and gives the queued answers (then OK / Cancel).
class TZpravy : public IMessageBox {
 public:
  // Every text passed to Zobraz, in call order, so a test can check which questions and refusals
  // were shown and how many.
  std::vector<std::string> Texty;
  // Answers handed out front first, one per Zobraz call; the tests queue the results the message
  // box gives for Yes (6), No (7) and Cancel (2).
  std::deque<int32_t> Odpovedi;
  // The title is ignored; only the text and the button set matter to the tests.
  int32_t Zobraz(const std::string& text, const std::string&, TTlacitka tlacitka) override {
    Texty.push_back(text);
    // With nothing queued, button set 1 gets 2 and any other set gets 1, the results that Cancel
    // and OK give in the real box.
    if (Odpovedi.empty()) return tlacitka == 1 ? 2 : 1;
    const int32_t o = Odpovedi.front();
    Odpovedi.pop_front();
    return o;
  }
};

// fitsverify finds no error in the file.
void OverFitsverify(const std::string& cesta) {
  // -q and -e keep only errors in the report; 2>&1 sends them into the pipe too, so a failure
  // prints what fitsverify said.
  FILE* p = popen(("fitsverify -q -e '" + cesta + "' 2>&1").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string vystup;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) vystup += buf;
  // pclose gives the wait status, not the exit code. The test fails when fitsverify did not exit
  // normally or exited with anything but 0.
  const int stav = pclose(p);
  EXPECT_TRUE(WIFEXITED(stav) && WEXITSTATUS(stav) == 0) << cesta << ":\n" << vystup;
}

// Runs `akce` inside the next modal loop.
void Potom(QObject* kontext, std::function<void()> akce) { QTimer::singleShot(0, kontext, std::move(akce)); }

// Item texts top to bottom, duplicates kept, for comparing a list widget with a vector in one
// EXPECT_EQ.
std::vector<std::string> Radky(const QListWidget* l) {
  std::vector<std::string> v;
  for (int i = 0; i < l->count(); ++i) v.push_back(l->item(i)->text().toStdString());
  return v;
}

// ---------------------------------------------------------------------------------------------
// Sort-order window

class Razeni : public ::testing::Test {
 protected:
  // English is set so the shown texts match the English constants compared later. The config file
  // carries an unrelated [nastaveni] key, so each test can check that saving the sort list leaves
  // other sections alone.
  void SetUp() override {
    KonfJazyk = jzAnglictina;
    NastavJazykHl(jzAnglictina, jazyk_);
    okno.PrioritaRazeni = &priorita;
    okno.KonfSoubor = slozka / "nastaveni.ini";
    okno.OknoZpravy = &zpravy;
    ZapisCelySoubor(okno.KonfSoubor, "[nastaveni]\nx=1\n[RAZENI]\nseznam=EXPTIME;FILTER\n");
  }
  TJazykQt jazyk_;
  TDocasnaSlozka slozka;
  std::vector<std::string> priorita;
  TZpravy zpravy;
  Tfrm_razeni okno;
  // The header cards offered as keywords, in order and with COMMENT twice, as the available list
  // must show them.
  TTestovaTabulka tabulka{{"SIMPLE", "T"}, {"EXPTIME", "30"}, {"OBJECT", "'M31'"}, {"COMMENT", "a"}, {"COMMENT", "b"}};
};

TEST_F(Razeni, EditsTheListAndAsksBeforeClosingWithChanges) {
  struct TPripad {
    const char* nazev;
    int32_t odpoved;  // to the close question
    bool zustaneOtevreno;
    std::vector<std::string> ulozeno;
  };
  // One case per answer to the close question. No closes and keeps the list from the file, Yes
  // saves the edited list, and Cancel leaves the window open so the test ends it itself.
  const TPripad pripady[] = {
      {"No", 7, false, {"EXPTIME", "FILTER"}},
      {"Yes", 6, false, {"OBJECT", "EXPTIME", "FILTER", "FILTER"}},
      {"Cancel", 2, true, {"EXPTIME", "FILTER"}},
  };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    // Calling SetUp again rewrites the config file, so each case opens on EXPTIME;FILTER whatever
    // the case before saved.
    SetUp();
    zpravy.Texty.clear();
    // Exactly one answer is queued, because exactly one question is expected.
    zpravy.Odpovedi = {p.odpoved};
    std::vector<std::string> seznamPriOtevreni, dostupne;
    bool otevrenoPoZavreni = false;
    // Queued before Zobraz, so it runs inside the window's modal loop once that loop starts.
    Potom(&okno, [&] {
      seznamPriOtevreni = Radky(okno.lbSeznamRazeni);
      dostupne = Radky(okno.lbDostupne);
      okno.lbDostupne->setCurrentRow(1);  // EXPTIME: already listed, Add does nothing
      okno.tl_pridatClick();
      EXPECT_FALSE(okno.ZmenenoRazeni);
      okno.lbDostupne->setCurrentRow(2);  // OBJECT
      okno.tl_pridatClick();
      // The custom-keyword prompt is replaced by a lambda, so no input dialog opens; the padded
      // text checks the trimming.
      okno.VstupniOkno = [](const QString&, const QString&, const QString&) { return QString("  FILTER "); };
      okno.tl_vlastniClick();  // Custom appends even a duplicate, trimmed
      // The list is now EXPTIME, FILTER, OBJECT, FILTER, so row 2 is OBJECT. Two moves up bring it
      // to the top; the third has nowhere to go.
      okno.lbSeznamRazeni->setCurrentRow(2);
      okno.tl_nahoruClick();
      okno.tl_nahoruClick();
      okno.tl_nahoruClick();  // at the top already
      EXPECT_EQ(Radky(okno.lbSeznamRazeni), (std::vector<std::string>{"OBJECT", "EXPTIME", "FILTER", "FILTER"}));
      // Close asks the queued question. Only the Cancel answer leaves the window visible.
      okno.tl_zavritClick();
      otevrenoPoZavreni = okno.isVisible();
      // Without done, a cancelled close would leave Zobraz blocked in its loop and the test would
      // hang.
      if (otevrenoPoZavreni) okno.done(2);
    });
    // Blocks until the window closes; the checks below see the state it left.
    okno.Zobraz(tabulka);
    EXPECT_EQ(seznamPriOtevreni, (std::vector<std::string>{"EXPTIME", "FILTER"}));
    EXPECT_EQ(dostupne, (std::vector<std::string>{"SIMPLE", "EXPTIME", "OBJECT", "COMMENT", "COMMENT"}));
    EXPECT_EQ(zpravy.Texty, std::vector<std::string>{DLG_OTAZKA});
    EXPECT_EQ(otevrenoPoZavreni, p.zustaneOtevreno);
    EXPECT_EQ(priorita, p.ulozeno);
    // The file is read back to prove the list reached the disk as well as the priority vector, and
    // that key x of [nastaveni] survived.
    TIniSoubor ini;
    ASSERT_TRUE(ini.Nacti(okno.KonfSoubor));
    EXPECT_EQ(NactiSeznamRazeni(ini), p.ulozeno);
    EXPECT_EQ(ini.CtiText("nastaveni", "x", ""), "1");
  }
}

TEST_F(Razeni, SaveWithoutChangesWritesAndDragExchangesTwoLines) {
  // No other section this time, so the expected file below is exactly the sort section.
  ZapisCelySoubor(okno.KonfSoubor, "[RAZENI]\nseznam=A;B;C\n");
  Potom(&okno, [&] {
    // A real mouse drag from row 0 to row 2: press, a move with the left button held, release.
    okno.lbSeznamRazeni->setCurrentRow(0);
    const QRect r2 = okno.lbSeznamRazeni->visualItemRect(okno.lbSeznamRazeni->item(2));
    QWidget* v = okno.lbSeznamRazeni->viewport();
    const QPoint start = okno.lbSeznamRazeni->visualItemRect(okno.lbSeznamRazeni->item(0)).center();
    QTest::mousePress(v, Qt::LeftButton, {}, start);
    QMouseEvent tah(QEvent::MouseMove, QPointF(r2.center()), v->mapToGlobal(QPointF(r2.center())), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &tah);
    QTest::mouseRelease(v, Qt::LeftButton, {}, r2.center());
    // The dragged line swaps places with the target: A,B,C becomes C,B,A and not B,C,A, and the
    // current row follows A to row 2.
    EXPECT_EQ(Radky(okno.lbSeznamRazeni), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(okno.lbSeznamRazeni->currentRow(), 2);
    // Dropping a line on its own row changes nothing.
    okno.lbSeznamRazeniDragDrop(2);  // onto itself: nothing
    // Removing B from C,B,A leaves C,A with the current row moved to 0.
    okno.lbSeznamRazeni->setCurrentRow(1);
    okno.tl_odebratClick();
    EXPECT_EQ(okno.lbSeznamRazeni->currentRow(), 0);
    // Save writes at once; no question is expected (Texty stays empty).
    okno.tl_ulozitClick();
  });
  okno.Zobraz(tabulka);
  EXPECT_TRUE(zpravy.Texty.empty());
  EXPECT_EQ(CtiCelySoubor(okno.KonfSoubor), "[RAZENI]\nseznam=C;A\n");
  EXPECT_EQ(priorita, (std::vector<std::string>{"C", "A"}));

  // The window opens with the list read from the file, so a save straight away writes that list
  // back as it is.
  ZapisCelySoubor(okno.KonfSoubor, "[RAZENI]\nseznam=C\n");  // rewritten outside the window
  Potom(&okno, [&] { okno.tl_ulozitClick(); });
  okno.Zobraz(tabulka);
  EXPECT_EQ(CtiCelySoubor(okno.KonfSoubor), "[RAZENI]\nseznam=C\n");
}

// ---------------------------------------------------------------------------------------------
// Header editor

std::string Pevny(std::string_view v) { return std::string(20 - v.size(), ' ') + std::string(v); }

// A minimal 4 by 3, 16-bit FITS file with fixed-format values right-aligned to 20 columns. An
// empty objekt leaves out the OBJECT card, so the header runs SIMPLE, BITPIX, NAXIS, NAXIS1,
// NAXIS2, OBJECT at row 5 and EXPTIME at row 6.
TFitsPisar Soubor(std::string_view objekt) {
  TFitsPisar p;
  p.Karta("SIMPLE", Pevny("T")).Karta("BITPIX", Pevny("16")).Karta("NAXIS", Pevny("2"));
  p.Karta("NAXIS1", Pevny("4")).Karta("NAXIS2", Pevny("3"));
  if (!objekt.empty()) p.Karta("OBJECT", objekt);
  p.Karta("EXPTIME", Pevny("30"));
  // 4 × 3 pixels × 2 bytes = 24 data bytes.
  p.Bajty(std::vector<uint8_t>(24, 5));
  return p;
}

class Editor : public ::testing::Test {
 protected:
  // Shared state is recreated so colours and settings start at their defaults. All three windows
  // report to the one recorder.
  void SetUp() override {
    ZrusSdilenyStav();
    VytvorSdilenyStav();
    KonfJazyk = jzAnglictina;
    NastavJazykHl(jzAnglictina, jazyk_);
    editor.frm_editace = &editace;
    editor.frm_nastaveni_ukladani = &ukladani;
    editor.OknoZpravy = &zpravy;
    editace.OknoZpravy = &zpravy;
    ukladani.OknoZpravy = &zpravy;
    for (const char* j : {"a.fits", "b.fits", "c.fits"})
      ASSERT_TRUE(Soubor(std::string(j) == "c.fits" ? "" : "'M1      '").Zapis(slozka / j));
    // Raw files next to the FITS ones, which the editor must leave out of its list.
    for (const char* j : {"d.cr2", "e.nef"}) ZapisCelySoubor(slozka / j, "raw");
    // The bytes of each file before the test, to prove later which files a save left untouched.
    for (const char* j : {"a.fits", "b.fits", "c.fits"}) puvodni[j] = CtiCelySoubor(slozka / j);
  }
  // Opens the editor on the folder with b.fits selected and runs `akce` inside it.
  void Otevri(std::function<void()> akce) {
    // The editor is closed afterwards only if the action left it open, so Zobraz always returns.
    Potom(&editor, [this, akce] {
      akce();
      if (editor.isVisible()) editor.done(0);
    });
    // b.fits is given as the selected file; among the three FITS files it is row 1.
    editor.Zobraz({"a.fits", "d.cr2", "b.fits", "e.nef", "c.fits"}, "b.fits", slozka.Cesta() + "/");
  }
  // Edits a grid cell as the user does: opens the editor, types, commits.
  void Uprav(int radek, int sloupec, const QString& text) {
    QTableWidget* t = editor.vlParametryEditor;
    // Opens a real cell editor so the edit goes through the delegate's checks, as a typed edit
    // does.
    t->setCurrentCell(radek, sloupec);
    t->editItem(t->item(radek, sloupec));
    QLineEdit* pole = OtevrenePole();
    ASSERT_NE(pole, nullptr);
    pole->setText(text);
    QTest::keyClick(pole, Qt::Key_Return);
    // The commit and closing are queued, so events must run before the cell shows the result.
    QCoreApplication::processEvents();  // the delegate commits and closes the editor queued
  }
  // The cell editor that is open (closed ones wait hidden for their deletion).
  QLineEdit* OtevrenePole() {
    // Closed editors stay as hidden children until deleted; only a visible one is the open editor.
    for (QLineEdit* e : editor.vlParametryEditor->viewport()->findChildren<QLineEdit*>())
      if (!e->isHidden()) return e;
    return nullptr;
  }
  // The background colour a row is painted in.
  QColor Barva(int radek) {
    QTableWidget* t = editor.vlParametryEditor;
    // A fixed size keeps the rows in sight, so grab paints them.
    t->resize(600, 400);
    const QImage obraz = t->viewport()->grab().toImage();
    const QRect r = t->visualItemRect(t->item(radek, 1));
    // Samples 3 pixels inside the right edge of the value cell, at its middle row.
    return obraz.pixelColor(r.right() - 3, r.center().y());
  }
  // Replaces the whole file selection with the given rows.
  void Vyber(std::initializer_list<int> radky) {
    editor.ListBox1->clearSelection();
    for (int r : radky) editor.ListBox1->item(r)->setSelected(true);
  }
  // Fills the entry form when it opens and confirms it.
  void Formular(const QString& klic, const QString& hodnota) {
    Potom(&editace, [this, klic, hodnota] {
      // The keyword field is skipped when disabled, as in a batch edit, where the keyword is not
      // typed.
      if (editace.e_vlastnost->isEnabled()) editace.e_vlastnost->setText(klic);
      editace.e_hodnota->setText(hodnota);
      editace.tl_potvrzeniClick();
      // A refused card keeps the form open; done(2) then closes it, so the caller's modal call
      // returns.
      if (editace.isVisible()) editace.done(2);
    });
  }

  TJazykQt jazyk_;
  TDocasnaSlozka slozka;
  TZpravy zpravy;
  Tfrm_editace editace;
  Tfrm_nastaveni_ukladani ukladani;
  Tfrm_editor editor;
  // File name to bytes read in SetUp.
  std::map<std::string, std::string> puvodni;
};

TEST_F(Editor, ListsTheFitsFilesAndColoursRowsByTheirState) {
  Otevri([&] {
    EXPECT_EQ(Radky(editor.ListBox1), (std::vector<std::string>{"a.fits", "b.fits", "c.fits"}));
    EXPECT_EQ(editor.ListBox1->currentRow(), 1);
    // The seven cards of b.fits.
    ASSERT_EQ(editor.vlParametryEditor->rowCount(), 7);
    const QColor obycejna = Barva(5);
    EXPECT_EQ(obycejna, BarvaQt(Sdileny().DefinovanaBarvaOkna, editor.vlParametryEditor->palette()));
    Uprav(5, 1, "'M2      '");
    EXPECT_EQ(Barva(5), BarvaQt(Sdileny().DefinovanaBarvaUpravy, {}));
    EXPECT_TRUE(editor.Zmeneno);
    // Typing back the text read from the file restores the normal colour: the state comes from
    // comparing with the file, not from whether the cell was touched.
    Uprav(5, 1, "'M1      '");  // back to the text read from the file
    EXPECT_EQ(Barva(5), obycejna);
    editor.vlParametryEditor->setCurrentCell(6, 0);
    QTest::keyClick(editor.vlParametryEditor, Qt::Key_Delete);
    EXPECT_EQ(Barva(6), BarvaQt(Sdileny().DefinovanaBarvaSmazani, {}));
    // A second Delete takes the delete mark off again.
    QTest::keyClick(editor.vlParametryEditor, Qt::Key_Delete);
    EXPECT_EQ(Barva(6), obycejna);
  });
}

TEST_F(Editor, RefusesCardsThatWouldNotBeValid) {
  Otevri([&] {
    // In the grid: the cell keeps its text and the message says why.
    Uprav(5, 0, "object");
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.vlParametryEditor->item(5, 0)->text(), "OBJECT");
    Uprav(5, 1, "'unclosed");
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.vlParametryEditor->item(5, 1)->text(), "'M1      '");
    // END is refused as a keyword, the third refusal, each with one message.
    Uprav(5, 0, "END");
    QCoreApplication::processEvents();
    EXPECT_EQ(zpravy.Texty.size(), 3u);
    EXPECT_FALSE(editor.NejakySouborZmenen());
    // The entry form: at most 8 and 70 characters typed, an invalid card keeps it open.
    QTest::keyClicks(editace.e_vlastnost, "ABCDEFGHIJ");
    EXPECT_EQ(editace.e_vlastnost->text(), "ABCDEFGH");
    QTest::keyClicks(editace.e_hodnota, QString(75, 'v'));
    EXPECT_EQ(editace.e_hodnota->text(), QString(70, 'v'));
    // The lowercase keyword is refused in the form as in the grid.
    Formular("exptime", "1");
    editor.mi_pridat_Click(0);
    Formular("OBSERVER", std::string(69, 'x').c_str());  // 71 with its quotes
    editor.mi_pridat_Click(0);
    // Three grid refusals plus two form refusals, and still no file changed.
    EXPECT_EQ(zpravy.Texty.size(), 5u);
    EXPECT_FALSE(editor.NejakySouborZmenen());
    // A quote inside a value typed without quotes is doubled.
    Formular("OBSERVER", "O'Neil");
    editor.mi_pridat_Click(0);
    EXPECT_EQ(editor.vlParametryEditor->rowCount(), 8);
    TKarta k;
    // The card is rebuilt from the stored cell text, so the check covers what would be written,
    // not only what is shown.
    ASSERT_EQ(SestavKartu("OBSERVER", editor.vlParametryEditor->item(7, 1)->text().toStdString(), k),
              TChybaKarty::Zadna);
    EXPECT_EQ(std::string(k.data(), 20), "OBSERVER= 'O''Neil '");
  });
}

// Text pasted into the entry form is taken whole: too long a keyword or value is refused with
// the grid's message and nothing is added, cut or not.
TEST_F(Editor, TooLongAPastedKeywordOrValueIsRefusedNotCut) {
  Otevri([&] {
    // One character over the 8-character keyword and 5 over the 70-character value.
    const QString klic9 = "OBSERVERS", hodnota75(75, 'x');
    // The grid refuses both first; its two messages are the texts the form must repeat.
    Uprav(5, 0, klic9);
    Uprav(5, 1, hodnota75);
    QCoreApplication::processEvents();
    ASSERT_EQ(zpravy.Texty.size(), 2u);
    const std::vector<std::string> mrizka = zpravy.Texty;
    zpravy.Texty.clear();
    struct Pripad {
      QString klic, hodnota;
      std::string zprava;
    };
    for (const Pripad& p : {Pripad{klic9, "1", mrizka[0]}, Pripad{"OBJECT", hodnota75, mrizka[1]}}) {
      bool otevreny = false;
      Potom(&editace, [&] {
        for (auto [pole, text] :
             {std::pair{editace.e_vlastnost, p.klic}, std::pair{editace.e_hodnota, p.hodnota}}) {
          pole->clear();
          // Pasting skips the keystroke limit, so the fields hold the full text, as EXPECT_EQ on
          // the next line checks.
          QApplication::clipboard()->setText(text);
          pole->paste();
          EXPECT_EQ(pole->text(), text);
        }
        editace.tl_potvrzeniClick();
        // Read before done(2), which would hide the form either way.
        otevreny = editace.isVisible();
        editace.done(2);
      });
      editor.mi_pridat_Click(0);
      EXPECT_TRUE(otevreny) << p.klic.toStdString();
      EXPECT_EQ(zpravy.Texty, std::vector<std::string>{p.zprava});
      zpravy.Texty.clear();
    }
    EXPECT_EQ(editor.vlParametryEditor->rowCount(), 7);
    EXPECT_FALSE(editor.NejakySouborZmenen());
  });
  // Nothing reached b.fits.
  EXPECT_EQ(CtiCelySoubor(slozka / "b.fits"), puvodni["b.fits"]);
}

TEST_F(Editor, BatchEditOfThreeFilesAndAddingToTwoThenCopiesIntoANewFolder) {
  Otevri([&] {
    // Batch edit with one file selected: the warning, nothing else.
    Vyber({1});
    // Batch edit needs more than one selected file; with one, only the warning comes.
    editor.tl_upravaClick();
    EXPECT_EQ(zpravy.Texty, std::vector<std::string>{STR_NENI_VYBRANO_VICE_SOUBORU});
    // OBJECT of b.fits opened for editing, then set in all three; c.fits has none and gets one.
    editor.vlParametryEditor->editItem(editor.vlParametryEditor->item(5, 1));
    QTest::keyClick(OtevrenePole(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    Vyber({0, 1, 2});
    Formular("", "M31");
    editor.tl_upravaClick();
    EXPECT_FALSE(editace.e_vlastnost->isEnabled());
    // The record holds M31 unquoted; the copies read back below show it written as 'M31     '.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(editor.Soubory[static_cast<size_t>(i)].Zaznamy[5].Hodnota, "M31");
    // c.fits had no OBJECT, so the card is appended and marked as not read from the file.
    const TZaznamHodnot& pridana = editor.Soubory[2].Zaznamy.back();
    EXPECT_EQ(pridana.Klic, "OBJECT");
    EXPECT_FALSE(pridana.ZeSouboru);
    // TELESCOP added to two selected files.
    Vyber({0, 2});
    Formular("TELESCOP", "'X'");
    // With argument 1 the card goes to every selected file, a.fits and c.fits, and b.fits keeps
    // EXPTIME last.
    editor.mi_pridat_Click(1);
    EXPECT_EQ(editor.Soubory[0].Zaznamy.back().Klic, "TELESCOP");
    EXPECT_EQ(editor.Soubory[1].Zaznamy.back().Klic, "EXPTIME");
    EXPECT_EQ(editor.Soubory[2].Zaznamy.back().Klic, "TELESCOP");

    // Save as copies into a folder that does not exist yet.
    Potom(&ukladani, [&] {
      // The folder field starts at the source folder with its trailing slash.
      EXPECT_EQ(ukladani.le_adresar->text().toStdString(), slozka.Cesta() + "/");
      ukladani.rb_VytvorKopie->setChecked(true);
      EXPECT_TRUE(ukladani.GroupBox1->isEnabled());
      // The prefix is trimmed and joined with an underscore: " new " gives new_a.fits.
      ukladani.le_predpona->setText(" new ");
      // Two levels that do not exist yet; the save must create them.
      ukladani.le_adresar->setText(QString::fromStdString(slozka / "out/nested"));
      ukladani.tl_ulozitClick();
    });
    editor.tl_ulozClick();
    EXPECT_FALSE(editor.NejakySouborZmenen());
    // Saving copies reloads the sources, so c.fits loses its added card in the editor.
    EXPECT_EQ(editor.Soubory[2].Zaznamy.back().Klic, "EXPTIME") << "the sources are shown again";
  });
  for (const char* j : {"a.fits", "b.fits", "c.fits"}) {
    EXPECT_EQ(CtiCelySoubor(slozka / j), puvodni[j]) << j;
    TEditovanySoubor kopie;
    ASSERT_TRUE(NactiHlavicku(slozka / (std::string("out/nested/new_") + j), kopie)) << j;
    OverFitsverify(slozka / (std::string("out/nested/new_") + j));
    int objektu = 0;
    // Exactly one OBJECT per copy: replaced in a and b, added once in c.
    for (const TZaznamHodnot& z : kopie.Zaznamy) objektu += z.Klic == "OBJECT" && z.Hodnota == "'M31     '";
    EXPECT_EQ(objektu, 1) << j;
  }
  // The card lists are emptied when the editor closes.
  EXPECT_TRUE(editor.Soubory.empty()) << "cards released at closing";
}

TEST_F(Editor, ClosingAsksAndReloadDropsTheEditsOfOneFile) {
  Otevri([&] {
    // Edits b.fits, the file selected at opening.
    Uprav(5, 1, "M2");
    editor.ListBox1->setCurrentRow(0);
    Uprav(5, 1, "M3");
    // Reloads a.fits only; b.fits keeps its edit.
    editor.mi_obnov_Click(0);  // the current file only
    EXPECT_FALSE(editor.Soubory[0].Zmeneny());
    EXPECT_TRUE(editor.Soubory[1].Zmeneny());
    // Zmeneno follows the file on show, now the reloaded a.fits; the question below still comes
    // because b.fits is changed.
    EXPECT_FALSE(editor.Zmeneno);
    // The close question still comes: a file is changed. Cancel stays, No closes.
    zpravy.Odpovedi = {2, 7};
    editor.tl_zavritClick();
    EXPECT_TRUE(editor.isVisible());
    editor.tl_zavritClick();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(zpravy.Texty, (std::vector<std::string>{STR_DIALOG_OTAZKA, STR_DIALOG_OTAZKA}));
  });
  // No answer saved, so every file is as it was.
  for (const char* j : {"a.fits", "b.fits", "c.fits"}) EXPECT_EQ(CtiCelySoubor(slozka / j), puvodni[j]) << j;
}

TEST_F(Editor, ACloseQueuedDuringASaveIsRefusedAndTheSaveOverwritesInPlace) {
  Otevri([&] {
    Uprav(5, 1, "M2");
    Potom(&ukladani, [&] {
      // Arrives while the save lets events run.
      QTimer::singleShot(0, &editor, [&] { editor.tl_zavritClick(); });
      ukladani.tl_ulozitClick();
    });
    editor.tl_ulozClick();
    // The close was refused, so the editor is still open.
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(zpravy.Texty.empty()) << "refused without a question";
    EXPECT_FALSE(editor.NejakySouborZmenen());
    // After the save the cell shows the value as written, quoted and padded to 8.
    EXPECT_EQ(editor.vlParametryEditor->item(5, 1)->text(), "'M2      '");
  });
  // b.fits was rewritten in place and still passes fitsverify; unedited a.fits is untouched.
  EXPECT_NE(CtiCelySoubor(slozka / "b.fits"), puvodni["b.fits"]);
  OverFitsverify(slozka / "b.fits");
  EXPECT_EQ(CtiCelySoubor(slozka / "a.fits"), puvodni["a.fits"]);
}

TEST_F(Editor, ASaveThatFailsNamesTheFileAndKeepsTheEdits) {
  Otevri([&] {
    Uprav(5, 1, "M2");
    // The folder is made read-only for both failed saves.
    ASSERT_EQ(chmod(slozka.Cesta().c_str(), 0555), 0);
    {
      TBezOpravneni bez;
      // The save dialog refuses a read-only folder.
      Potom(&ukladani, [&] {
        ukladani.tl_ulozitClick();
        EXPECT_TRUE(ukladani.isVisible());
        // The refused dialog stays open; done(2) ends it, and UlozZmeny returns false.
        ukladani.done(2);
      });
      EXPECT_FALSE(editor.UlozZmeny());
      EXPECT_EQ(zpravy.Texty.back(), "Folder is for read only!");
      // Into copies in a folder that cannot be created: text 116 with the folder.
      Potom(&ukladani, [&] {
        ukladani.rb_VytvorKopie->setChecked(true);
        ukladani.le_adresar->setText(QString::fromStdString(slozka / "new"));
        ukladani.tl_ulozitClick();
      });
      EXPECT_FALSE(editor.UlozZmeny());
      EXPECT_NE(zpravy.Texty.back().find(slozka / "new"), std::string::npos) << zpravy.Texty.back();
    }
    // Write access is needed back to replace b.fits below.
    chmod(slozka.Cesta().c_str(), 0755);
    // The source replaced behind the editor's back: skipped with its name.
    ASSERT_TRUE(Soubor("'OTHER   '").Zapis(slozka / "novy"));
    // rename swaps the file on disk while the editor holds the earlier header.
    ASSERT_EQ(rename((slozka / "novy").c_str(), (slozka / "b.fits").c_str()), 0);
    const std::string nahrazeny = CtiCelySoubor(slozka / "b.fits");
    Potom(&ukladani, [&] {
      ukladani.rb_UlozDoStavajicich->setChecked(true);
      ukladani.le_adresar->setText(QString::fromStdString(slozka.Cesta()));
      ukladani.tl_ulozitClick();
    });
    EXPECT_FALSE(editor.UlozZmeny());
    EXPECT_NE(zpravy.Texty.back().find("b.fits"), std::string::npos);
    EXPECT_TRUE(editor.NejakySouborZmenen());
    // The skipped file keeps the replaced bytes, and the edits stay in the editor.
    EXPECT_EQ(CtiCelySoubor(slozka / "b.fits"), nahrazeny);
  });
}

// ---------------------------------------------------------------------------------------------
// Colour schemes

TEST(BarevnaSchemata, AppliedToEveryWindowByControlClass) {
  ZrusSdilenyStav();
  VytvorSdilenyStav();
  QWidget okno;
  okno.setObjectName("frm_test");
  auto* stav = new QStatusBar(&okno);
  auto* popisek = new QLabel("x", &okno);
  auto* ser = new QLabel("1", &okno);
  // The object names are what the scheme looks at; this label gets the table colour.
  ser->setObjectName("lbl_ser_cislo_snimku");
  auto* histogram = new QWidget(&okno);
  histogram->setObjectName("pnl_histogram");
  auto* uvnitr = new QLabel("in", histogram);
  auto* tabulka = new QTableWidget(1, 2, &okno);

  // The fourth value 0x123456 shows as QColor(0x56, 0x34, 0x12): the lowest byte becomes red.
  const TVlastniBarvy vlastni{0x0000FF, 0x00FF00, 0xFF0000, 0x123456};
  NastavVlastniBarevneSchema(vlastni);
  EXPECT_EQ(Sdileny().BarevneSchema, 1);
  EXPECT_EQ(Sdileny().DefinovanaBarvaOkna, 0xFF0000u);
  EXPECT_EQ(Sdileny().DefinovanaBarvaVychoziSipky, 0x123456u);
  EXPECT_EQ(okno.palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(stav->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(popisek->palette().color(QPalette::WindowText), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(ser->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_EQ(tabulka->palette().color(QPalette::Base), QColor(0, 0, 255));
  EXPECT_EQ(tabulka->horizontalHeader()->palette().color(QPalette::Button), QColor(0, 255, 0));
  // The panel and the widgets inside it get no palette of their own.
  EXPECT_FALSE(histogram->testAttribute(Qt::WA_SetPalette)) << "the histogram panel is left alone";
  EXPECT_FALSE(uvnitr->testAttribute(Qt::WA_SetPalette));

  NastavVychoziBarevneSchema();
  EXPECT_EQ(Sdileny().BarevneSchema, 0);
  EXPECT_EQ(Sdileny().DefinovanaBarvaUpravy, 0xC8FFFFu);
  // In the default scheme the status bar and labels follow the application's button colours.
  EXPECT_EQ(stav->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(popisek->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::ButtonText));
}

TEST(BarevnaSchemata, CancelLeavesColoursAndWindowsAsTheyWereAndOkMakesTheCustomSchemeFirm) {
  ZrusSdilenyStav();
  VytvorSdilenyStav();
  Tfrm_barevna_schemata d;
  QWidget okno;
  auto* tlacitko = new QPushButton(&okno);
  d.NastavBarvy({0x0000FF, 0x00FF00, 0xFF0000, 0x000000});
  // The default scheme is firm before the dialog opens, and vychozi is the button colour it gives.
  NastavVychoziBarevneSchema();
  const QColor vychozi = tlacitko->palette().color(QPalette::Button);

  QColor nahled;
  Potom(&d, [&] {
    // Changing a swatch updates the preview button at once, before any confirmation.
    d.ColorButton2->NastavBarvu(0x808080);
    nahled = d.Button1->palette().color(QPalette::Button);
    d.Button3->click();
  });
  // Runs the scheme dialog modally; the queued action clicks Button3, which gives up the change.
  UpravVlastniSchema(d);
  EXPECT_EQ(nahled, QColor(0x80, 0x80, 0x80)) << "the preview follows at once";
  // The cancelled dialog returns to the colours it had, and the windows keep the default scheme.
  EXPECT_EQ(d.Barvy(), (TVlastniBarvy{0x0000FF, 0x00FF00, 0xFF0000, 0x000000}));
  EXPECT_EQ(Sdileny().BarevneSchema, 0);
  EXPECT_EQ(tlacitko->palette().color(QPalette::Button), vychozi);

  // Button2 confirms the custom scheme: BarevneSchema 1, and buttons take the second colour.
  Potom(&d, [&] { d.Button2->click(); });
  UpravVlastniSchema(d);
  EXPECT_EQ(Sdileny().BarevneSchema, 1);
  EXPECT_EQ(tlacitko->palette().color(QPalette::Button), QColor(0, 255, 0));
  // Back to the default so later tests start from it.
  NastavVychoziBarevneSchema();
}

// The colour choice opened from a swatch is a window of the scheme window in the normal look,
// whatever the swatch's colour (the default background, 30, 0, 0, is nearly black).
TEST(BarevnaSchemata, TheColourChoiceOfASwatchIsInTheNormalLook) {
  ZrusSdilenyStav();
  VytvorSdilenyStav();
  Tfrm_barevna_schemata d;
  d.NastavBarvy({30, 90, 90, 41160});
  NastavVlastniBarevneSchema(d.Barvy());
  // The colour dialog must show this colour whatever the swatch.
  const QColor normalni = QApplication::palette().color(QPalette::Window);
  bool otevreno = false;
  for (TBarevneTlacitko* t : {d.ColorButton1, d.ColorButton4}) {
    SCOPED_TRACE(t->objectName().toStdString());
    Potom(&d, [&] {
      // When the timer fires, the colour dialog opened by the click is the active modal widget.
      auto* volba = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(volba, nullptr);
      otevreno = true;
      // Parented to the scheme window and without a style sheet, so its top-left corner paints in
      // the normal window colour.
      EXPECT_EQ(volba->parentWidget(), &d);
      EXPECT_FALSE(volba->testAttribute(Qt::WA_StyleSheet));
      const QImage obraz = volba->grab().toImage();
      EXPECT_EQ(obraz.pixelColor(2, 2), normalni);
      // Rejecting it must leave the swatch's colour unchanged.
      volba->reject();
    });
    t->click();
    EXPECT_TRUE(otevreno);
  }
  EXPECT_EQ(d.Barvy(), (TVlastniBarvy{30, 90, 90, 41160})) << "a cancelled choice keeps the colour";
  NastavVychoziBarevneSchema();
}

}  // namespace

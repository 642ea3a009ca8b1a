/*
 * Tests the main viewer window through the TOknoTest fixture, which builds a fresh viewer for each
 * test. Each test writes FITS, SER or placeholder files into the fixture's folder and opens or
 * loads them through the viewer. It then checks the status-bar panels, the header table, the
 * display bitmap, the histograms and the busy and close handling. Texts that depend on the
 * language are checked in Czech and English, switching with Jazyk() before acting. Close tests use
 * QTimer::singleShot callbacks that run while the window lets pending events through, and
 * Dokonci() lets deferred work finish.
 */
#include <QAction>
#include <QRadioButton>
#include <QImage>
#include <QTimer>
#include <cmath>
#include <tuple>

#include "common/pamet.h"
#include "formats/libraw.h"
#include "okno_fixture.h"
#include "support/fits_writer.h"
#include "support/ser_raw_pomoc.h"
#include "support/ser_writer.h"
#include "ui/rizeni/kurzor.h"

namespace {

using THlavni = TOknoTest;

TEST_F(THlavni, StartsWithVersionPanelFilterGlyphsAndTheTenWindows) {
  const QString verze = H().StavovyRadek->TextPanelu(0);
  // Panel 0 must hold exactly ten characters: "v." followed by eight characters that parse as an
  // integer.
  ASSERT_EQ(verze.size(), 10);
  EXPECT_TRUE(verze.startsWith("v."));
  bool cisla = false;
  verze.mid(2).toInt(&cisla);
  EXPECT_TRUE(cisla);

  const QStringList filtr = TPanelSouboru::FiltrOtevreni();
  ASSERT_EQ(filtr.size(), 4);
  EXPECT_EQ(filtr[0], "FITS (*.fit *.fits *.fts)");
  EXPECT_TRUE(filtr[1].startsWith("RAW (*.3fr *.ari ") && filtr[1].endsWith(" *.x3f)"));
  EXPECT_EQ(filtr[2], "SER (*.ser)");
  // The last filter must list 43 "*." patterns and is the one preselected in the file dialog.
  EXPECT_EQ(filtr[3].count("*."), 43);
  EXPECT_EQ(H().Soubory->dlg_vyber_soubor->selectedNameFilter(), filtr[3]);

  EXPECT_FALSE(H().Horni->tl_Nastaveni->icon().isNull());
  EXPECT_FALSE(H().mi_JazykAnglicky->icon().isNull());
  EXPECT_FALSE(H().Soubory->tl_Razeni->icon().isNull());
  EXPECT_FALSE(H().DocasneHodiny.isNull());

  const char* jmena[] = {"frm_limit",
                         "frm_razeni",
                         "frm_editor",
                         "frm_editace",
                         "frm_dialog",
                         "frm_nastaveni_ukladani",
                         "frm_barevna_schemata",
                         "frm_oprogramu",
                         "frm_HromadneMazani"};
  // Each dialog is found by object name among the main window's children, so renaming one breaks
  // this check.
  for (const char* j : jmena) EXPECT_NE(H().findChild<QDialog*>(j), nullptr) << j;
  EXPECT_EQ(H().Prubeh->Maximum(), 100);
  EXPECT_EQ(Sdileny().RozmerNahledu, 150);
  EXPECT_TRUE(H().KonfSoubor.ends_with("/.config/kelvora/nastaveni.ini"));
}

TEST_F(THlavni, LanguageSwitchReachesEveryControlOfTheMainWindow) {
  // Only keys still unused after both switches are examined; a remaining key under frm_hlavni.
  // marks a main-window control that the switch did not reach.
  okna_->Jazyk.VymazNevyuzite();
  for (TJazyk j : {jzAnglictina, jzCestina}) {
    Jazyk(j);
    for (const std::string& n : okna_->Jazyk.Nevyuzite()) EXPECT_FALSE(n.starts_with("frm_hlavni.")) << n;
  }
  Jazyk(jzAnglictina);
  EXPECT_EQ(H().Soubory->tl_Otevri->text(), "Open folder");
  EXPECT_EQ(H().Pohled->MenuItem3->title(), "Smooth interpolation");
  EXPECT_EQ(H().Informace->vlParametry->model()->headerData(1, Qt::Horizontal).toString(), "Value");
  // With no folder open, the title ends in the separator alone.
  EXPECT_EQ(H().windowTitle(), "Kelvora - ");
  EXPECT_EQ(H().StavovyRadek->TextPanelu(1), "Number of files: 0");
  EXPECT_EQ(H().StavovyRadek->TextPanelu(4), "Smooth interpolation: after click");
}

TEST_F(THlavni, SidePanelsFitTheirDesignedMinimumWidths) {
  EXPECT_LE(H().pnl_hlavni->minimumSizeHint().width(), 275);
  EXPECT_LE(H().Informace->minimumSizeHint().width(), 330);
  EXPECT_LE(H().minimumSizeHint().width(), 1008);
  H().show();
  QCoreApplication::processEvents();
  EXPECT_EQ(H().pnl_hlavni->width(), 275);  // the stored default width, at PomerDPI 1
}

TEST_F(THlavni, PanelWidthIsTextPlusFiftyTimesTheScaleRoundedHalfToEven) {
  const QFontMetrics fm(H().StavovyRadek->PaneleStavu[2]->font());
  const QString text = "Rozlišení 10 × 10 (0.0 Mpix)";
  // Rounding half to even: 1.25 x 50 = 62.5 gives 62, 1.5 gives 75, and 1.27 gives 63.5, which
  // becomes 64.
  for (auto [pomer, pridavek] : {std::pair{1.0, 50}, {1.5, 75}, {1.25, 62}, {1.27, 64}}) {
    Sdileny().PomerDPI = pomer;
    H().StavovyRadek->AktualizujTextPanelu(2, text);
    EXPECT_EQ(H().StavovyRadek->PaneleStavu[2]->width(), fm.horizontalAdvance(text) + pridavek) << pomer;
  }
}

TEST_F(THlavni, DataTypeTextForEveryKind) {
  // Depth and colour part of the text, and whether the samples are floating point.
  const std::pair<const char*, bool> ocekavane[PocetTypuDat] = {
      {"8 bit ", false},      {"8 bit RGB ", false},  {"8 bit ", false},      {"16 bit ", false},
      {"16 bit RGB ", false}, {"16 bit ", false},     {"16 bit RGB ", false}, {"32 bit ", false},
      {"32 bit ", false},     {"32 bit RGB ", false}, {"32 bit ", true},      {"32 bit RGB ", true},
      {"64 bit ", false},     {"64 bit ", false},     {"64 bit ", true},      {"80 bit ", true},
      {"16 bit ", false},     {"8 bit ", false}};
  for (auto [jazyk, cele, desetinne] :
       {std::tuple{jzCestina, "celočíselný", "desetinný"}, std::tuple{jzAnglictina, "integer", "float"}}) {
    Jazyk(jazyk);
    for (int k = 0; k < PocetTypuDat; ++k) {
      Snimek().TypDatObrazu = static_cast<TReprezentaceDat>(k);
      H().StavovyRadek->ZobrazVPaneluDatovyTypSouboru(Snimek().TypDatObrazu);
      EXPECT_EQ(H().StavovyRadek->TextPanelu(3).toStdString(),
                std::string(ocekavane[k].first) + (ocekavane[k].second ? desetinne : cele))
          << k;
    }
  }
  // Index 18, past the listed kinds, gives an empty text.
  EXPECT_TRUE(TStavovyRadek::TextDatovehoTypu(18).isEmpty());
}

TEST_F(THlavni, HeaderTableKeepsDuplicateKeysInOrder) {
  TTabulkaParametru& t = *H().Informace->vlParametry;
  TTabulkaHodnot& radky = const_cast<TTabulkaHodnot&>(V().Parametry());
  radky.PridejRadek("COMMENT", "a");
  radky.PridejRadek("NAXIS", "2");
  radky.PridejRadek("COMMENT", "b");
  // The table counts its rows again only when the viewer emits ParametryZmeneny.
  emit V().ParametryZmeneny();
  ASSERT_EQ(t.PocetRadku(), 3);
  EXPECT_EQ(t.Klic(2), "COMMENT");
  EXPECT_EQ(t.Hodnota(2), "b");
  // An index past the rows reads as an empty key instead of failing.
  EXPECT_EQ(t.Klic(5), "");
  radky.Vyprazdni();
  EXPECT_EQ(t.Klic(2), "");  // rows gone before the table is told read as empty
  emit V().ParametryZmeneny();
  EXPECT_EQ(t.PocetRadku(), 0);
}

TEST_F(THlavni, FolderListsKnownExtensionsAndHandedFileIsSelected) {
  Zapis("a.fits");
  Zapis("b.FTS");
  Zapis("c.txt");
  Zapis("d.fits.gz");
  Zapis("e.ser");
  // Three of the five files are listed: a.fits, b.FTS (the extension's case is ignored) and e.ser;
  // c.txt and d.fits.gz are not. The first path handed over decides the folder and the selected
  // file.
  V().OtevriSoubory({QString::fromStdString(Slozka() + "e.ser"), QString::fromStdString(Slozka() + "a.fits")});
  EXPECT_EQ(Sdileny().SoucasnyAdresar, Slozka());
  EXPECT_EQ(V().Seznam().SouboryVSeznamu(), 3u);
  EXPECT_EQ(V().Seznam().PuvodneVSeznamu(), 3u);
  EXPECT_EQ(PocetRadku(), 3);
  ASSERT_GE(V().Seznam().AktualniRadek(), 0);
  EXPECT_EQ(QString::fromStdString(V().Seznam().Jmeno(V().Seznam().AktualniRadek())), "e.ser");
  EXPECT_EQ(V().Seznam().IndexAktualnihoSouboru, V().Seznam().AktualniRadek());
  EXPECT_TRUE(H().StavovyRadek->TextPanelu(1).endsWith(": 3"));
  EXPECT_TRUE(H().windowTitle().endsWith(" - " + QString::fromStdString(Slozka())));
  // A listed folder sets up the output view's context menu; the empty-folder test expects none.
  EXPECT_EQ(H().MenuPohledu, H().kont_vystup);

  V().OtevriSoubory({});  // an empty hand-over does nothing
  EXPECT_EQ(V().Seznam().SouboryVSeznamu(), 3u);
}

TEST_F(THlavni, EmptyFolderGivesTheEmptyState) {
  Zapis("x.txt");
  // The folder holds only x.txt, so the list stays empty and the controls that need an image stay
  // disabled.
  Otevri("");
  EXPECT_EQ(V().Seznam().SouboryVSeznamu(), 0u);
  EXPECT_TRUE(H().StavovyRadek->TextPanelu(1).endsWith(": 0"));
  EXPECT_FALSE(H().Limity->HorniHranice->isEnabled());
  EXPECT_FALSE(H().Pohled->cbSkalovani->isEnabled());
  EXPECT_EQ(H().MenuPohledu, nullptr);
}

// Loads whose file cannot be shown: the status text in panel 2 and in the view, panels 3 and
// 5 empty, the header table emptied, and the load guards down again.
TEST_F(THlavni, FailedLoadsShowTheirTextAndClearTheHeader) {
  Zapis("a.nef");
  Zapis("b.fits");
  Zapis("c.ser");
  // A 2880-byte block filled with 'x' is the size of a FITS header block but holds no valid
  // header.
  Zapis("d.fits", std::string(2880, 'x'));
  ASSERT_TRUE(TFitsPisar()
                  .Karta("SIMPLE", "T")
                  .Karta("BITPIX", "16")
                  .Karta("NAXIS", "0")
                  .Karta("EXTEND", "T")
                  .Zapis(Slozka() + "e.fits"));
  // Images larger than the memory the machine gives (a bound of 50 MB here): sparse files of a
  // FITS image of 100 MB and a SER video whose frame is 25 MB (with a 100 MB display bitmap).
  ASSERT_TRUE(TFitsPisar::Obraz(8, 10000, 10000).Zapis(Slozka() + "f.fits"));
  // truncate grows the file to one header block plus 10000 x 10000 one-byte samples without
  // writing them, which keeps the test fast.
  ASSERT_EQ(::truncate((Slozka() + "f.fits").c_str(), 2880 + 10000 * 10000), 0);
  SerHlavicka ser;
  ser.sirka = ser.vyska = 5000;
  const std::vector<uint8_t> hlavicka = SerHlavickaBajty(ser);
  Zapis("g.ser", std::string(hlavicka.begin(), hlavicka.end()));
  // The same for the SER file: its 178-byte header plus one 5000 x 5000 frame of 8-bit samples.
  ASSERT_EQ(::truncate((Slozka() + "g.ser").c_str(), 178 + 5000 * 5000), 0);
  NastavMezPametiObrazu(50000000);
  struct TBezMeze {
    // Resets the memory bound when the test scope ends, including an early return from a failed
    // ASSERT, so later tests are not limited.
    ~TBezMeze() { NastavMezPametiObrazu(0); }
  } bezMeze;
  struct TPripad {
    const char* jmeno;
    bool smazat;
    uint8_t kod;
    const char* cesky;
    const char* anglicky;
  };
  const TPripad pripady[] = {
      {"c.ser", false, 1, "Soubor je poškozený nebo má nepodporovaný formát!",
       "File is corrupted or has an unsupported format!"},
      {"d.fits", false, 1, "Soubor je poškozený nebo má nepodporovaný formát!",
       "File is corrupted or has an unsupported format!"},
      {"e.fits", false, 4, "Soubor obsahuje rozšířená data", "File contains extended data"},
      {"a.nef", false, 2, "Nenalezena knihovna LibRAW", "Library LibRAW not found"},
      {"f.fits", false, 5, "Obrázek je příliš velký pro dostupnou paměť!",
       "Image is too large for the available memory!"},
      {"g.ser", false, 5, "Obrázek je příliš velký pro dostupnou paměť!",
       "Image is too large for the available memory!"},
      {"b.fits", true, 3, "Soubor nelze načíst", "Cannot read file"},
  };
  ASSERT_FALSE(PodporaRaw);  // the tests bind no RAW library
  Otevri("");
  for (TJazyk jazyk : {jzCestina, jzAnglictina}) {
    Jazyk(jazyk);
    for (const TPripad& p : pripady) {
      const std::string text = jazyk == jzCestina ? p.cesky : p.anglicky;
      // The header table and panels 3 and 5 are filled first, so the checks below show that the
      // failed load emptied them.
      const_cast<TTabulkaHodnot&>(V().Parametry()).PridejRadek("KEY", "value");
      emit V().ParametryZmeneny();
      H().StavovyRadek->AktualizujTextPanelu(3, "x");
      H().StavovyRadek->AktualizujTextPanelu(5, "y");
      if (p.smazat) std::remove((Slozka() + p.jmeno).c_str());
      V().Nacitani().NactiSoubor(p.jmeno);
      EXPECT_EQ(Snimek().SouborNelzeNacist(), p.kod) << p.jmeno;
      EXPECT_EQ(H().StavovyRadek->TextPanelu(2).toStdString(), text) << p.jmeno;
      // The view paints it in red on black.
      H().Pohled->pbVystup->resize(500, 300);
      const QImage obraz = H().Pohled->pbVystup->grab().toImage();
      int cervenych = 0;
      for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x) {
          const QColor c = obraz.pixelColor(x, y);
          // A pixel counts as red when its red channel is above 200 and its green and blue are
          // below 60.
          cervenych += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
      EXPECT_GT(cervenych, 100) << p.jmeno;
      // The corner at (2, 2) must stay black, the background the failure text is drawn on.
      EXPECT_EQ(obraz.pixelColor(2, 2), QColor(Qt::black));
      EXPECT_TRUE(H().StavovyRadek->TextPanelu(3).isEmpty());
      EXPECT_TRUE(H().StavovyRadek->TextPanelu(5).isEmpty());
      EXPECT_EQ(H().Informace->vlParametry->PocetRadku(), 0);
      EXPECT_EQ(Snimek().PocetPrvkuObrazu, 0u);
      EXPECT_FALSE(V().Prace().Bezi(TPrace::Nacitani));
      EXPECT_FALSE(V().Prace().Zaneprazdneno());
      EXPECT_TRUE(H().pnl_ukazatel->isHidden());
    }
  }
}

// The load refuses while anything uses the shown image; a folder read alone leaves it free
// for the load it starts itself.
TEST_F(THlavni, LoadIsRefusedWhileTheShownImageIsInUse) {
  Zapis("a.nef");
  Otevri("");
  for (TPrace p : {TPrace::Nacitani, TPrace::Vykreslovani, TPrace::Otaceni, TPrace::Roztazeni, TPrace::Median,
                   TPrace::CteniAdresare}) {
    // Marking the image as loaded makes every round start from the same state, whatever the
    // previous load left.
    Snimek().Stav = TStavNacteni::Nacteno;
    // The hold lives until the end of the round, so the load below runs while work of kind p is
    // started.
    TStavPrace::TDrzeni prace = V().Zacni(p);
    const bool nacteno = V().Nacitani().NactiSoubor("a.nef");
    EXPECT_EQ(nacteno, p == TPrace::CteniAdresare) << int(p);
    // A load that goes ahead fails on the RAW file with code 2, because no RAW library is bound; a
    // refused load leaves the code at 0.
    EXPECT_EQ(Snimek().SouborNelzeNacist(), nacteno ? 2 : 0) << int(p);
  }
}

TEST_F(THlavni, CloseDuringWorkIsCarriedOutWhenTheWorkEnds) {
  H().show();
  {
    TStavPrace::TDrzeni prace = V().Zacni(TPrace::Vykreslovani);
    // The close is refused while the render is held and is kept as a waiting Zavreni request.
    EXPECT_FALSE(H().close());
    EXPECT_FALSE(H().Ukonceno());
    EXPECT_FALSE(Sdileny().Koncime);
    EXPECT_FALSE(H().isHidden());
    EXPECT_TRUE(V().Prace().Ceka(TPozadavek::Zavreni));
  }
  // Leaving the block above ended the work; Dokonci lets the waiting close run.
  Dokonci();
  EXPECT_TRUE(H().Ukonceno());
  EXPECT_TRUE(Sdileny().Koncime);
  EXPECT_TRUE(H().isHidden());
}

TEST_F(THlavni, ASecondCloseDuringTheFirstReturnsAtOnce) {
  H().show();
  bool vnitrniMuze = true;
  bool vnitrniBylo = false;
  // Runs while the first close lets pending messages through.
  QTimer::singleShot(0, &H(), [&] {
    vnitrniBylo = true;
    H().FormCloseQuery(vnitrniMuze);
  });
  bool muze = false;
  H().FormCloseQuery(muze);
  EXPECT_TRUE(vnitrniBylo);
  // The nested request is refused at once, while the outer one still finishes and accepts.
  EXPECT_FALSE(vnitrniMuze);
  EXPECT_TRUE(muze);
  EXPECT_TRUE(H().Ukonceno());
  bool potom = false;
  H().FormCloseQuery(potom);  // once shut down, a close is simply accepted
  EXPECT_TRUE(potom);
}

TEST_F(THlavni, LoadsAreRefusedOnceTheShutDownStarted) {
  Zapis("a.nef");
  Otevri("");
  bool muze = false;
  H().FormCloseQuery(muze);
  ASSERT_TRUE(muze);
  Snimek().Stav = TStavNacteni::Nacteno;
  V().Nacitani().NactiSoubor("a.nef");
  // The shutdown is under way, so the load is refused and leaves the code at 0 instead of 2.
  EXPECT_EQ(Snimek().SouborNelzeNacist(), 0);
}

// A 16-bit FITS image: loaded, rendered, its header in the table and its figures in the
// status bar, in both languages.
TEST_F(THlavni, SixteenBitFitsIsShownWithItsFiguresInTheStatusBar) {
  const uint32_t w = 64, h = 48;
  std::vector<int16_t> vzorky(w * h);
  // With BZERO 32768 the stored i*20 - 32768 reads back as i*20: a ramp from 0 at the first pixel
  // to 3071*20 = 61420 at the last.
  for (uint32_t i = 0; i < vzorky.size(); ++i) vzorky[i] = static_cast<int16_t>(i * 20 - 32768);
  ASSERT_TRUE(TFitsPisar::Obraz(16, w, h)
                  .Cislo("BZERO", 32768)
                  .Karta("COMMENT", "")
                  .Karta("COMMENT", "")
                  .Data(vzorky)
                  .Zapis(Slozka() + "snimek.fits"));
  for (auto [jazyk, rozliseni, typ, nacteni] :
       {std::tuple{jzCestina, "Rozlišení 64 × 48 (0.0 Mpix)", "16 bit celočíselný", "Načtení dat: "},
        std::tuple{jzAnglictina, "Resolution 64 × 48 (0.0 Mpix)", "16 bit integer", "Data load: "}}) {
    Jazyk(jazyk);
    Otevri("snimek.fits");
    ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
    EXPECT_EQ(Snimek().TypOtevrenehoSouboru, tosFits);
    EXPECT_EQ(Snimek().TypDatObrazu, rdU16);
    EXPECT_EQ(Snimek().PocetPrvkuObrazu, uint64_t(w) * h);
    EXPECT_EQ(Snimek().SirkaObrazu, w);
    EXPECT_EQ(H().StavovyRadek->TextPanelu(2).toStdString(), rozliseni);
    EXPECT_EQ(H().StavovyRadek->TextPanelu(3).toStdString(), typ);
    const std::string casy = H().StavovyRadek->TextPanelu(5).toStdString();
    EXPECT_TRUE(casy.starts_with(nacteni)) << casy;
    // The panel holds three times, and each must show two decimals.
    EXPECT_EQ(std::count(casy.begin(), casy.end(), '.'), 3) << casy;  // three times, two decimals each
    EXPECT_NE(casy.find(" ms  "), std::string::npos);
    // The header cards, duplicates kept.
    ASSERT_GE(H().Informace->vlParametry->PocetRadku(), 6);
    EXPECT_EQ(H().Informace->vlParametry->Klic(0), "SIMPLE");
    EXPECT_EQ(H().Informace->vlParametry->Klic(6), "COMMENT");
    // Rendered: the display bitmap has the image's size and a ramp from dark to bright.
    ASSERT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Sirka, int32_t(w));
    ASSERT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Vyska, int32_t(h));
    // Compares the low bytes of the first and last pixels; on a rising ramp the top-left must be
    // darker than the bottom-right.
    EXPECT_LT(V().Vykresleni().Vystupy().VystupniBitmapa.Radek(0)[0] & 0xFF, V().Vykresleni().Vystupy().VystupniBitmapa.Radek(h - 1)[w - 1] & 0xFF);
    EXPECT_TRUE(Snimek().MamPuvodniHistogram);
    EXPECT_FALSE(V().Prace().Bezi(TPrace::Vykreslovani));
    EXPECT_FALSE(PresypaciHodinyZapnuty());
    // The small image raised the zoom so that its shorter side exceeds 100 pixels.
    EXPECT_EQ(V().Pohled().PriblizeniProcenta, 215);  // trunc(2.10 x 48) = 100 is not enough, 2.15 x 48 = 103
    EXPECT_EQ(H().Pohled->tl_Priblizeni->text(), "215 %");
  }
}

// A close that arrives while the load lets pending messages run is carried out once the
// load has ended; the image was shown in full first.
TEST_F(THlavni, CloseArrivingDuringALoadIsCarriedOutAfterIt) {
  ASSERT_TRUE(TFitsPisar::Obraz(16, 32, 32).Nuly(32 * 32 * 2).Zapis(Slozka() + "a.fits"));
  H().show();
  bool behem = true;
  bool zavolano = false;
  // Fires while the load lets events through, so the close arrives during the load and must be
  // refused there.
  QTimer::singleShot(0, &H(), [&] {
    zavolano = true;
    behem = H().close();
  });
  Otevri("a.fits");
  ASSERT_TRUE(zavolano);
  EXPECT_FALSE(behem);
  EXPECT_EQ(Snimek().SouborNelzeNacist(), 0);
  EXPECT_EQ(V().Vykresleni().Vystupy().VystupniBitmapa.Sirka, 32);
  EXPECT_TRUE(Snimek().MamPuvodniHistogram);
  // Only after the load and Dokonci is the deferred close carried out.
  Dokonci();
  EXPECT_TRUE(H().Ukonceno());
}

}  // namespace

TEST_F(THlavni, NextImageOfTheSameSizeReplacesEveryPixelOfTheLast) {
  // The display store is reused between images of one size; nothing of the last may show.
  const uint32_t w = 37, h = 23;  // padded rows
  for (auto [jmeno, hodnota] : {std::pair{"a.fits", uint8_t{0}}, std::pair{"b.fits", uint8_t{200}}})
    ASSERT_TRUE(
        TFitsPisar::Obraz(8, w, h).Data(std::vector<uint8_t>(w * h, hodnota)).Zapis(Slozka() + jmeno));
  H().Limity->rbNepamatovat->setChecked(true);
  auto Zobraz = [&](const char* jmeno) {
    Otevri(jmeno);
    EXPECT_EQ(Snimek().SouborNelzeNacist(), 0) << jmeno;
    const TBitmapa32& b = V().Vykresleni().Vystupy().VystupniBitmapa;
    EXPECT_EQ(b.Sirka, int32_t(w));
    std::vector<uint32_t> obraz;
    for (int32_t y = 0; y < b.Vyska; ++y) obraz.insert(obraz.end(), b.Radek(y), b.Radek(y) + b.Sirka);
    return obraz;
  };
  const std::vector<uint32_t> svetly = Zobraz("b.fits");
  ASSERT_EQ(svetly.size(), size_t(w) * h);
  // The bright image must not render as plain black, or the black checks that follow would prove
  // nothing.
  EXPECT_NE(svetly[0], 0xFF000000u);
  // An all-zero image maps to opaque black in every pixel, so no pixel of the bright image may
  // remain in the reused store.
  EXPECT_EQ(Zobraz("a.fits"), std::vector<uint32_t>(size_t(w) * h, 0xFF000000u));
  // Loading the bright image again must reproduce its first picture exactly.
  EXPECT_EQ(Zobraz("b.fits"), svetly);
  // Unsigned 64-bit samples are never mapped: their picture is black, not the last one.
  ASSERT_TRUE(TFitsPisar::Obraz(64, w, h)
                  .Karta("BZERO", "9223372036854775808")
                  .Nuly(8 * w * h)
                  .Zapis(Slozka() + "c.fits"));
  EXPECT_EQ(Zobraz("c.fits"), std::vector<uint32_t>(size_t(w) * h, 0xFF000000u));
}

TEST_F(THlavni, TheDisplayHistogramFollowsEachNewImageOfTheSameSize) {
  // Images of one size replace each other's samples; a render that reused the last image's
  // counts would draw the last image's display histogram.
  const uint32_t w = 37, h = 23;
  for (auto [jmeno, hodnota] : {std::pair{"a.fits", uint8_t{10}}, std::pair{"b.fits", uint8_t{200}}})
    ASSERT_TRUE(
        TFitsPisar::Obraz(8, w, h).Data(std::vector<uint8_t>(w * h, hodnota)).Zapis(Slozka() + jmeno));
  // Both options are tried, because each may keep or recompute the stretch limits differently
  // between images.
  for (QRadioButton* politika : {H().Limity->rbNepamatovat, H().Limity->rbAutomaticky}) {
    politika->setChecked(true);
    for (const char* jmeno : {"a.fits", "b.fits", "a.fits"}) {
      SCOPED_TRACE(testing::Message() << politika->objectName().toStdString() << " " << jmeno);
      Otevri(jmeno);
      ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
      const std::vector<uint32_t> poNacteni = V().Vykresleni().Vystupy().BmpHst.Pixely;
      // Counted afresh under a new version.
      ++Snimek().VerzeDat;
      ASSERT_TRUE(VykresliDataDoBitmapy(V().Vykresleni()));
      // The recounted display histogram must equal the one the load produced; otherwise the load
      // drew counts from the earlier image.
      EXPECT_EQ(V().Vykresleni().Vystupy().BmpHst.Pixely, poNacteni);
    }
  }
}

TEST_F(THlavni, LoadLeavesTheOriginalHistogramAndDataCountsOfThePassThenTheRender) {
  // With and without the Bayer mapping, a load ends as the histogram pass followed by a render.
  const uint32_t w = 31, h = 17;
  std::vector<int16_t> v(w * h);
  // Multiplying by 7919 spreads the samples over the 16-bit range, so the histograms are not
  // trivial.
  for (uint32_t i = 0; i < v.size(); ++i) v[i] = static_cast<int16_t>((i * 7919u) % 65536u - 32768);
  ASSERT_TRUE(TFitsPisar::Obraz(16, w, h).Cislo("BZERO", 32768).Data(v).Zapis(Slozka() + "a.fits"));
  // Each pattern action is checked in turn, so both the Bayer and the plain path are covered.
  for (QAction* vzor : {H().Prepinace->Vzory[0], H().Prepinace->Vzory[1]}) {
    vzor->setChecked(true);
    Otevri("a.fits");
    ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
    EXPECT_TRUE(Snimek().MamPuvodniHistogram);
    const std::vector<uint32_t> puvodni = V().Vykresleni().Vystupy().BmpHstPuvodni.Pixely;
    const THistogramyDat data = V().Vykresleni().Vystupy().HistogramyDat;
    // Running the pass again must leave the original histogram as the load left it.
    ASSERT_TRUE(ZjistiHistogram(V().Vykresleni()));
    EXPECT_EQ(V().Vykresleni().Vystupy().BmpHstPuvodni.Pixely, puvodni) << vzor->objectName().toStdString();
    ASSERT_TRUE(VykresliDataDoBitmapy(V().Vykresleni()));
    // A fresh render must give the same data counts that the load ended with.
    EXPECT_EQ(V().Vykresleni().Vystupy().HistogramyDat, data) << vzor->objectName().toStdString();
  }
}

TEST_F(THlavni, TheStretchAndTheOriginalHistogramAlwaysFollowTheSamplesShown) {
  // Whether the load counted the data histogram or the pass did, what is shown is what a fresh
  // pass, stretch and render over the samples now in the buffer give.
  const uint32_t w = 64, h = 40;
  auto Pole = [&](uint32_t krok) {
    std::vector<int16_t> v(w * h);
    // Values range from -20000 up to 4999*6 - 20000 = 9994, so they fit int16 and give an uneven
    // spread.
    for (uint32_t i = 0; i < v.size(); ++i) v[i] = static_cast<int16_t>((i * krok) % 5000u * (i % 7) - 20000);
    return v;
  };
  ASSERT_TRUE(TFitsPisar::Obraz(16, w, h).Cislo("BZERO", 32768).Data(Pole(7919)).Zapis(Slozka() + "a.fits"));
  ASSERT_TRUE(TFitsPisar::Obraz(16, w, h).Cislo("BZERO", 32768).Data(Pole(104729)).Zapis(Slozka() + "b.fits"));
  std::vector<float> f(w * h);
  for (uint32_t i = 0; i < f.size(); ++i) f[i] = float(i % 301) * 0.25f;
  ASSERT_TRUE(TFitsPisar::Obraz(-32, w, h).Data(f).Zapis(Slozka() + "c.fits"));
  // Only 100 samples are written for a 64 x 40 image, so this load fails.
  ASSERT_TRUE(TFitsPisar::Obraz(16, w, h).Data(std::vector<int16_t>(100, 5)).Zapis(Slozka() + "vadny.fits"));
  SerHlavicka ser;
  ser.sirka = w;
  ser.vyska = h;
  ser.hloubka = 16;
  ser.pocetSnimku = 3;
  ZapisSouborTestu(Slozka() + "d.ser", SerSoubor(ser, 3));
  H().Limity->rbAutomaticky->setChecked(true);

  const TVystupyVykresleni& v = V().Vykresleni().Vystupy();
  auto Zobrazeno = [&] {
    const TBitmapa32& b = v.VystupniBitmapa;
    std::vector<uint32_t> obraz;
    for (int32_t y = 0; y < b.Vyska; ++y) obraz.insert(obraz.end(), b.Radek(y), b.Radek(y) + b.Sirka);
    return std::tuple{H().Limity->HorniHranice->Pozice(), H().Limity->SpodniHranice->Pozice(), v.HistogramyDat,
                      v.BmpHstPuvodni.Pixely, v.BmpHst.Pixely, obraz};
  };
  // Compares what is shown against a fresh pass, stretch and render after invalidating both the
  // data version and the original histogram flag; any state left from the previous image would
  // make them differ.
  auto Cerstve = [&](const char* co) {
    SCOPED_TRACE(co);
    ASSERT_EQ(Snimek().SouborNelzeNacist(), 0);
    const auto predtim = Zobrazeno();
    ++Snimek().VerzeDat;
    Snimek().MamPuvodniHistogram = false;
    ASSERT_TRUE(V().AutomatickyRoztahni());
    EXPECT_TRUE(Zobrazeno() == predtim);
  };
  for (const char* jmeno : {"a.fits", "b.fits", "a.fits"}) {
    Otevri(jmeno);
    Cerstve(jmeno);
  }
  H().mi_doprava->trigger();
  // Turning right swaps the sides, so the width becomes the former height of 40.
  ASSERT_EQ(Snimek().SirkaObrazu, h);
  Cerstve("turned");
  H().Prepinace->Vzory[1]->trigger();
  Otevri("b.fits");
  Cerstve("Bayer");
  H().Prepinace->Vzory[0]->trigger();
  Otevri("vadny.fits");
  EXPECT_NE(Snimek().SouborNelzeNacist(), 0);
  // After the failed load, the data histogram must not be marked as counted by a pass for the
  // current version.
  EXPECT_FALSE(v.VerzeHistogramuDat == Snimek().VerzeDat && v.HistogramyDatJakoPruchod);
  Otevri("c.fits");
  Cerstve("float");
  Otevri("d.ser");
  Cerstve("SER");
  // The next frame is rendered with its own counts.
  ASSERT_TRUE(V().Nacitani().NactiSnimekSer(1));
  ASSERT_TRUE(V().Vykresleni().Vykresli());
  const THistogramyDat snimek = v.HistogramyDat;
  ++Snimek().VerzeDat;
  ASSERT_TRUE(V().Vykresleni().ZjistiHistogram());
  EXPECT_EQ(v.HistogramyDat, snimek);
}

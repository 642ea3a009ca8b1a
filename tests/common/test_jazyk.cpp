/*
 * Tests the language switch: NastavJazykHl fills the row of Preklady for the chosen language,
 * hands each text to the windows through an IJazykOken, and sets the global text variables. The
 * fixture creates the shared state before each test and sets KonfJazyk back to Czech afterwards.
 * Prepni sets KonfJazyk before switching, because Preklad picks its row from KonfJazyk. kOcekavane
 * is the expected control-to-text table; it is compared both with TabulkaPrirazeniTextu and with
 * what a TZaznamOken recorder received. Further tests cover the language codes, texts that depend
 * on the viewer's state, and the order of the calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/definice.h"
#include "common/jazyk.h"

namespace {

// Records what the switch hands to the windows.
struct TZaznamOken : IJazykOken {
  using Klic = std::tuple<std::string, std::string, TDruhTextu>;
  // The last application caption passed in; each call also logs "titulek" in Volani.
  std::string TitulekAplikace;
  // Keyed by window, control and kind, so a second call for the same target overwrites the first;
  // Texty.size() therefore counts distinct targets, which SwitchLeavesNoTextOfTheOtherLanguage
  // relies on.
  std::map<Klic, std::string> Texty;  // last text per target
  std::vector<Klic> Poradi;           // every call, in order
  // Panels set directly and panels updated with refit are kept apart, so StateDependentTexts can
  // check that panel 4 arrives only through NastavTextPanelu and panel 1 only through
  // AktualizujTextPanelu.
  std::map<int, std::string> Panely;  // panel 4, set directly
  std::map<int, std::string> AktualizovanePanely;  // panel 1, with refit
  // Flat log of call names in call order. A text call is logged as "okno.prvek", so a window's own
  // caption, which has an empty control, appears as for example "frm_hlavni.". OrderOfTheSwitch
  // looks positions up here.
  std::vector<std::string> Volani;

  void NastavTitulekAplikace(std::string_view t) override {
    TitulekAplikace = t;
    Volani.push_back("titulek");
  }
  // The views are copied into owned strings, so the record stays readable after the switch has
  // returned.
  void NastavText(std::string_view okno, std::string_view prvek, TDruhTextu druh, std::string_view t) override {
    Klic k{std::string(okno), std::string(prvek), druh};
    Texty[k] = t;
    Poradi.push_back(k);
    Volani.push_back(std::string(okno) + "." + std::string(prvek));
  }
  void NastavTextPanelu(int panel, std::string_view t) override {
    Panely[panel] = t;
    Volani.push_back("panel" + std::to_string(panel));
  }
  void AktualizujTextPanelu(int panel, std::string_view t) override {
    AktualizovanePanely[panel] = t;
    Volani.push_back("aktualizuj" + std::to_string(panel));
  }
};

class Jazyk : public ::testing::Test {
 protected:
  // Preklady is emptied so that each test starts with both rows blank;
  // BothRowsHoldEveryTextAndASwitchFillsOnlyItsOwnRow needs row 1 to still be empty after a Czech
  // switch.
  void SetUp() override {
    VytvorSdilenyStav();
    Preklady = {};
    KonfJazyk = jzCestina;
  }
  // KonfJazyk is reset before the shared state is released, because a test may leave it at an
  // out-of-range value such as 5.
  void TearDown() override {
    KonfJazyk = jzCestina;
    ZrusSdilenyStav();
  }
  // Switches as the callers do: KonfJazyk first, then the switch.
  TZaznamOken Prepni(TJazyk j) {
    // A fresh recorder for each switch, so the returned record holds only the calls of this one
    // switch.
    TZaznamOken z;
    KonfJazyk = j;
    NastavJazykHl(j, z, stav);
    return z;
  }
  // Input state of the switch. Tests set ZobrazNahledy, SouboryVSeznamu and TypInterpolace on it,
  // and the values persist across later Prepni calls in the same test.
  TStavJazyka stav;
};

// One-letter aliases of the text kinds, to keep the rows of kOcekavane short.
constexpr auto P = TDruhTextu::Popisek;
constexpr auto M = TDruhTextu::PolozkaMenu;
constexpr auto H = TDruhTextu::Napoveda;
constexpr auto D = TDruhTextu::TitulekDialogu;
constexpr auto E = TDruhTextu::PopisekEditu;
constexpr auto S0 = TDruhTextu::TitulekSloupce0;
constexpr auto S1 = TDruhTextu::TitulekSloupce1;

// One expected assignment. text indexes a row of Preklady and pripona is appended to it:
// frm_limit/Label1 expects text 43 followed by ":". An empty prvek stands for the window's own
// caption.
struct TOcekavany {
  const char* okno;
  const char* prvek;
  TDruhTextu druh;
  int text;
  const char* pripona = "";
};
// Every fixed assignment, listed by window.
const TOcekavany kOcekavane[] = {
    {"frm_hlavni", "tl_Otevri", P, 9}, {"frm_hlavni", "rbNepamatovat", P, 10},
    {"frm_hlavni", "rbPamatovat", P, 11}, {"frm_hlavni", "rbAutomaticky", P, 12},
    {"frm_hlavni", "tl_AutoHist", P, 13}, {"frm_hlavni", "cbSkalovani", P, 14},
    {"frm_hlavni", "mi_Skalovani", M, 14}, {"frm_hlavni", "cbInverze", P, 15},
    {"frm_hlavni", "mi_Inverze", M, 15}, {"frm_hlavni", "MenuItem12", M, 16},
    {"frm_hlavni", "tl_Informace", P, 17}, {"frm_hlavni", "rbNazev", P, 18},
    {"frm_hlavni", "rbCas", P, 19}, {"frm_hlavni", "vlParametry", S0, 20},
    {"frm_hlavni", "vlParametry", S1, 21}, {"frm_hlavni", "tl_Sachovnice", P, 22},
    {"frm_hlavni", "mi_ZobrazSachovnici", M, 23}, {"frm_hlavni", "mi_ZobrazLupu", M, 24},
    {"frm_hlavni", "mi_Skryj", M, 25}, {"frm_hlavni", "mi_ZadejLimit", M, 26},
    {"frm_hlavni", "mi_Kroky", M, 27}, {"frm_hlavni", "mi_Autohist", M, 28},
    {"frm_hlavni", "MenuItem3", M, 29}, {"frm_hlavni", "mi_IntVyp", M, 30},
    {"frm_hlavni", "mi_IntKlik", M, 31}, {"frm_hlavni", "mi_IntAuto", M, 32},
    {"frm_hlavni", "mi_Smazat", M, 36}, {"frm_hlavni", "MenuItem8", M, 37},
    {"frm_hlavni", "mi_UlozVyrez", M, 38}, {"frm_hlavni", "mi_UlozCelySnimek", M, 39},
    {"frm_hlavni", "mi_UlozSachovnici", M, 40}, {"frm_hlavni", "mi_SouradniceVeSnimku", M, 41},
    {"frm_hlavni", "dlg_vyber_soubor", D, 42}, {"frm_hlavni", "rbSurove", P, 52},
    {"frm_hlavni", "rbNahled", P, 53}, {"frm_hlavni", "MenuItem13", M, 55},
    {"frm_hlavni", "MenuItem14", M, 56}, {"frm_hlavni", "MenuItem15", M, 57},
    {"frm_hlavni", "MenuItem11", M, 138}, {"frm_hlavni", "tl_VlastniRazeni", P, 61},
    {"frm_hlavni", "mi_UlozSouradniceDoSouboru", M, 74},
    {"frm_hlavni", "rb_Nahledy_individualne", P, 81}, {"frm_hlavni", "rb_Nahledy_spolecne", P, 82},
    {"frm_hlavni", "lbl_Median", P, 83}, {"frm_hlavni", "lbl_Min", P, 84},
    {"frm_hlavni", "lbl_Max", P, 85}, {"frm_hlavni", "tl_median", P, 86},
    {"frm_hlavni", "mi_RezimPrehravani", M, 87}, {"frm_hlavni", "Label7", P, 88},
    {"frm_hlavni", "mi_Editor", M, 89}, {"frm_hlavni", "mi_doprava", M, 118},
    {"frm_hlavni", "mi_doleva", M, 119}, {"frm_hlavni", "mi_horizontalne", M, 120},
    {"frm_hlavni", "mi_vertikalne", M, 121}, {"frm_hlavni", "mi_otoc_180", M, 122},
    {"frm_hlavni", "mi_aplikuj_na_vsechny", M, 123}, {"frm_hlavni", "mi_ignoruj_otaceni_z_exifu", M, 124},
    {"frm_hlavni", "tl_znovu_nacti", H, 139}, {"frm_hlavni", "mi_BarevnaSchemata", M, 140},
    {"frm_hlavni", "mi_VychoziBarevneSchema", M, 141}, {"frm_hlavni", "mi_VlastniBarevneSchema", M, 142},
    {"frm_hlavni", "mi_Upravit_vlastni", M, 143}, {"frm_hlavni", "mi_HromadneMazani", M, 149},
    {"frm_limit", "", P, 43}, {"frm_limit", "Label1", P, 43, ":"},
    {"frm_razeni", "", P, 60}, {"frm_razeni", "Label1", P, 68}, {"frm_razeni", "Label2", P, 69},
    {"frm_razeni", "tl_pridat", P, 96}, {"frm_razeni", "tl_vlastni", P, 62},
    {"frm_razeni", "tl_odebrat", P, 63}, {"frm_razeni", "tl_nahoru", P, 64},
    {"frm_razeni", "tl_dolu", P, 65}, {"frm_razeni", "tl_ulozit", P, 66},
    {"frm_razeni", "tl_zavrit", P, 67},
    {"frm_editor", "", P, 109}, {"frm_editor", "tl_zavrit", P, 67}, {"frm_editor", "tl_uloz", P, 103},
    {"frm_editor", "tl_obnovit_puvodni", P, 106}, {"frm_editor", "tl_uprava", P, 105},
    {"frm_editor", "tl_pridat", P, 104}, {"frm_editor", "vlParametryEditor", S0, 20},
    {"frm_editor", "vlParametryEditor", S1, 21}, {"frm_editor", "mi_obnov_aktualni", M, 98},
    {"frm_editor", "mi_obnov_vybrane", M, 99}, {"frm_editor", "mi_obnov_vse", M, 100},
    {"frm_editor", "mi_pridat_aktualni", M, 101}, {"frm_editor", "mi_pridat_vybrane", M, 102},
    {"frm_editace", "", P, 108}, {"frm_editace", "tl_zrusit", P, 92},
    {"frm_editace", "Label1", P, 20}, {"frm_editace", "Label2", P, 21},
    {"frm_dialog", "tl_ANO", P, 90}, {"frm_dialog", "tl_NE", P, 91}, {"frm_dialog", "tl_ZRUSIT", P, 92},
    {"frm_nastaveni_ukladani", "rb_UlozDoStavajicich", P, 110},
    {"frm_nastaveni_ukladani", "rb_VytvorKopie", P, 111}, {"frm_nastaveni_ukladani", "tl_ulozit", P, 103},
    {"frm_nastaveni_ukladani", "tl_zrusit", P, 92}, {"frm_nastaveni_ukladani", "tl_vybrat", P, 42},
    {"frm_nastaveni_ukladani", "VyberAdr", D, 42}, {"frm_nastaveni_ukladani", "GroupBox1", P, 112},
    {"frm_nastaveni_ukladani", "le_predpona", E, 113}, {"frm_nastaveni_ukladani", "le_pripona", E, 114},
    {"frm_nastaveni_ukladani", "le_adresar", E, 115},
    {"frm_barevna_schemata", "", P, 143}, {"frm_barevna_schemata", "GroupBox1", P, 144},
    {"frm_barevna_schemata", "Label2", P, 145}, {"frm_barevna_schemata", "Label3", P, 146},
    {"frm_barevna_schemata", "Label4", P, 147}, {"frm_barevna_schemata", "Label5", P, 148},
    {"frm_barevna_schemata", "Button3", P, 92},
    {"frm_HromadneMazani", "", P, 149}, {"frm_HromadneMazani", "rb_raw", P, 52},
    {"frm_HromadneMazani", "rb_nahled", P, 53}, {"frm_HromadneMazani", "rb_tolerance", P, 150},
    {"frm_HromadneMazani", "rb_hodnoty", P, 151}, {"frm_HromadneMazani", "BitBtn2", P, 92},
    {"frm_HromadneMazani", "lbl_med_max", P, 85}, {"frm_HromadneMazani", "lbl_med_min", P, 84},
    {"frm_HromadneMazani", "tl_vychozi", P, 106},
};

// Pairs a text number with a global string that the switch must set to that entry of the current
// row. It is held as a pointer so the test reads the value current after each switch.
struct TPromennaTestu {
  int text;
  const std::string* var;
};
const TPromennaTestu kPromenne[] = {
    {0, &STR_NAZEV}, {1, &STR_CHYBA_SOUBORU}, {2, &STR_CHYBI_LIBRAW}, {3, &STR_DATUM_SESTAVENI},
    {4, &STR_AUTOR}, {5, &STR_NELZE_PRECIST}, {6, &STR_SOUBOR_OBSAHUJE_ROZSIRENA_DATA},
    {7, &STR_ROZLISENI}, {8, &STR_INTERPOLACE}, {21, &STR_HODNOTA}, {33, &STR_INTERP_AUTOMATIKA},
    {34, &STR_INTERP_NAKLIKNUTI}, {35, &STR_INTERP_VYPNUTO}, {44, &STR_SACH_CHYBA_SOUBORU},
    {45, &STR_NENI_OTEVREN}, {46, &STR_DESETINNY}, {47, &STR_CELOCISELNY}, {48, &STR_NEJDE_SMAZAT},
    {49, &STR_VAROVANI}, {50, &STR_PREPOCET}, {51, &STR_NACTENI}, {58, &STR_PREKRESLENI},
    {70, &DLG_OTAZKA}, {71, &DLG_TEXT}, {72, &DLG_VLASTNI}, {73, &DLG_ZADEJ}, {76, &STR_CHYBA},
    {77, &STR_NELZE_VYTVORIT_SOUBOR}, {78, &STR_NELZE_OTEVRIT_SOUBOR}, {79, &STR_NELZE_ZAPSAT_DO_SOUBORU},
    {80, &STR_POCET_SOUBORU}, {93, &STR_DIALOG_OTAZKA}, {94, &STR_DIALOG_TITULEK},
    {95, &STR_NENI_VYBRANO_VICE_SOUBORU}, {96, &STR_PRIDAT}, {97, &STR_UPRAVIT}, {136, &STR_UPRAVENY},
    {137, &STR_PUVODNI}, {153, &STR_PRESUNUTO}, {154, &STR_PROSEL}, {155, &STR_NEPROSEL},
    {156, &STR_VYPOCITAVAM_MEDIAN}, {157, &STR_PRIPRAVENO}, {158, &STR_BEZ_DOMOVSKE_SLOZKY},
    {159, &STR_PRILIS_VELKY_OBRAZ}, {160, &STR_NELZE_POSOUDIT},
    {161, &STR_NIC_NEPRESUNUTO},
};

}  // namespace

// A Czech switch fills all of row 0 and none of row 1. An English switch then fills row 1 without
// clearing row 0. Preklad returns an empty string for any index outside 0..PocetTextu-1; both -1
// and PocetTextu are checked.
TEST_F(Jazyk, BothRowsHoldEveryTextAndASwitchFillsOnlyItsOwnRow) {
  Prepni(jzCestina);
  for (int i = 0; i < PocetTextu; ++i) EXPECT_FALSE(Preklady[0][static_cast<size_t>(i)].empty()) << i;
  for (int i = 0; i < PocetTextu; ++i) EXPECT_TRUE(Preklady[1][static_cast<size_t>(i)].empty()) << i;
  Prepni(jzAnglictina);
  for (int i = 0; i < PocetTextu; ++i) EXPECT_FALSE(Preklady[1][static_cast<size_t>(i)].empty()) << i;
  EXPECT_EQ(Preklady[0][9], "Otevřít adresář");  // the Czech row stays
  EXPECT_EQ(Preklad(-1), "");
  EXPECT_EQ(Preklad(PocetTextu), "");
}

// Texts are compared exactly as the rows hold them, odd spellings ("sobor", "Automaticaly") and
// trailing spaces (texts 8 and 152) included, so any edit to a row's wording shows up here.
TEST_F(Jazyk, TextsAreExactTyposIncluded) {
  struct Pripad {
    int cislo;
    const char* cesky;
    const char* anglicky;
  };
  const Pripad pripady[] = {
      {0, "Kelvora", "Kelvora"},
      {1, "Soubor je poškozený nebo má nepodporovaný formát!", "File is corrupted or has an unsupported format!"},
      {8, "Hladká interpolace: ", "Smooth interpolation: "},
      {10, "Nepamatovat (n)", "Dont remember (n)"},
      {28, "Automaticky roztáhnout histogram (a)", "Automaticaly stretch histogram (a)"},
      {68, "Přednostní řazení", "Prefered order"},
      {75, "souradnice", "coordinates"},
      {98, "Obnovit jen aktuální sobor", "Reload current file"},
      {101, "Přidat jen do tohoto soboru", "Add to current file"},
      {107, "Zavřít", "Close"},
      {116, "Nelze vytvořit cílový adresář:\n\"%s\"", "Cannot create destination folder:\n\"%s\""},
      {117, "Do adresáře nelze zapisovat!", "Folder is for read only!"},
      {122, "Otoč o 180°", "Rotate 180°"},
      {135, "Počáteční čas snímání", "Time"},
      {152, "Hodnota mediánu", "Median value for "},
      {157, "Připraveno", "Ready"},
      {158, "Nastavení nelze uložit: uživatel nemá domovskou složku.", "The settings cannot be saved: the user has no home folder."},
      {159, "Obrázek je příliš velký pro dostupnou paměť!", "Image is too large for the available memory!"},
      {160, "Neposouzeno: některý kanál snímku nemá medián", "Not judged: a channel of the image has no median"},
      {161, "Nic nebylo přesunuto: prohlížeč ještě pracuje.", "Nothing was moved: the viewer is still busy."},
  };
  // Both switches run first, so both rows are filled before they are compared.
  Prepni(jzCestina);
  Prepni(jzAnglictina);
  for (const Pripad& p : pripady) {
    EXPECT_EQ(Preklady[0][static_cast<size_t>(p.cislo)], p.cesky) << p.cislo;
    EXPECT_EQ(Preklady[1][static_cast<size_t>(p.cislo)], p.anglicky) << p.cislo;
  }
  KonfJazyk = jzCestina;
  EXPECT_EQ(Preklad(127), "Šířka");
  KonfJazyk = static_cast<TJazyk>(5);  // any non-Czech value reads the English row
  EXPECT_EQ(Preklad(127), "Width");
}

// JazykCiselne accepts only the exact code "CZE". A different case, a trailing blank, an empty
// string or "CZ" all give English. JazykTextove returns "CZE" only for jzCestina; anything else,
// including the out-of-range values 7 and -1, gives "ENG".
TEST(JazykKody, ExactCzechCodeOnly) {
  const std::pair<const char*, TJazyk> pripady[] = {
      {"CZE", jzCestina}, {"cze", jzAnglictina}, {"Cze", jzAnglictina}, {"CZE ", jzAnglictina},
      {"Česky", jzAnglictina}, {"", jzAnglictina}, {"ENG", jzAnglictina}, {"CZ", jzAnglictina},
  };
  for (const auto& [kod, jazyk] : pripady) EXPECT_EQ(JazykCiselne(kod), jazyk) << kod;
  EXPECT_EQ(JazykTextove(jzCestina), "CZE");
  EXPECT_EQ(JazykTextove(jzAnglictina), "ENG");
  EXPECT_EQ(JazykTextove(static_cast<TJazyk>(7)), "ENG");
  EXPECT_EQ(JazykTextove(static_cast<TJazyk>(-1)), "ENG");
}

// Compared as sets, so the order of the table does not matter, but every entry must match exactly,
// suffix included. cile catches a target listed twice, because emplace returns false for an
// existing key. Every text index must lie inside a row.
TEST_F(Jazyk, TableCoversEveryControlOnce) {
  std::set<std::tuple<std::string, std::string, TDruhTextu, int, std::string>> tabulka, ocekavane;
  std::set<std::tuple<std::string, std::string, TDruhTextu>> cile;
  for (const TPrirazeniTextu& p : TabulkaPrirazeniTextu()) {
    tabulka.emplace(p.Okno, p.Prvek, p.Druh, p.Text, p.Pripona);
    EXPECT_TRUE(cile.emplace(p.Okno, p.Prvek, p.Druh).second) << "twice: " << p.Okno << "." << p.Prvek;
    EXPECT_TRUE(p.Text >= 0 && p.Text < PocetTextu);
  }
  for (const TOcekavany& o : kOcekavane) ocekavane.emplace(o.okno, o.prvek, o.druh, o.text, o.pripona);
  EXPECT_EQ(tabulka, ocekavane);
  // The message box's OK button keeps its caption.
  EXPECT_EQ(cile.count({"frm_dialog", "tl_OK", P}), 0u);
}

TEST_F(Jazyk, SwitchLeavesNoTextOfTheOtherLanguage) {
  // A current folder is set so that the main caption has something to append: "Kelvora -
  // /data/m31/".
  Sdileny().SoucasnyAdresar = "/data/m31/";
  Prepni(jzCestina);
  Prepni(jzAnglictina);
  // Per language, the texts that no text of the other language spells the same way.
  std::set<std::string> jen[2];
  // jen[r] keeps the texts of row r that the other row never spells the same way. "Kelvora" (text
  // 0) is identical in both rows, so it is in neither set. At least 100 such texts per row keep
  // the later check meaningful.
  for (size_t r = 0; r < 2; ++r) {
    jen[r].insert(Preklady[r].begin(), Preklady[r].end());
    for (std::string_view t : Preklady[1 - r]) jen[r].erase(std::string(t));
    ASSERT_GT(jen[r].size(), 100u);
  }

  // English, then Czech, then English again checks that switching back replaces every text of the
  // previous language.
  for (TJazyk j : {jzAnglictina, jzCestina, jzAnglictina}) {
    const TZaznamOken z = Prepni(j);
    const auto& radek = Preklady[static_cast<size_t>(j)];
    // Every fixed assignment was made, with this language's text.
    for (const TOcekavany& o : kOcekavane) {
      auto it = z.Texty.find({o.okno, o.prvek, o.druh});
      ASSERT_NE(it, z.Texty.end()) << o.okno << "." << o.prvek;
      EXPECT_EQ(it->second, std::string(radek[static_cast<size_t>(o.text)]) + o.pripona) << o.prvek;
    }
    // No text handed to a window may be one that only the other language uses; texts that both
    // rows share pass this check.
    for (const auto& [klic, text] : z.Texty)
      EXPECT_EQ(jen[1 - j].count(text), 0u) << std::get<1>(klic) << ": " << text;
    // + the main caption, tl_Nahledy and the save-target window's caption
    EXPECT_EQ(z.Texty.size(), std::size(kOcekavane) + 3);
    EXPECT_EQ(z.Texty.at({"frm_nastaveni_ukladani", "", P}),
              j == jzCestina ? "Nastavení pro ukládání" : "Save options");
    // Each global variable must hold the current row's text, not the row of the previous switch.
    for (const TPromennaTestu& v : kPromenne) EXPECT_EQ(*v.var, radek[static_cast<size_t>(v.text)]) << v.text;
    EXPECT_EQ(z.TitulekAplikace, "Kelvora");
    EXPECT_EQ(z.Texty.at({"frm_hlavni", "", P}), "Kelvora - /data/m31/");
  }
}

// Panel 1 gets its text only through the refitting update, and panel 4 only through the direct
// set; the count check confirms that neither arrives the other way.
TEST_F(Jazyk, StateDependentTexts) {
  // No folder read yet: the caption ends with " - ", panel 1 counts 0 files.
  TZaznamOken z = Prepni(jzCestina);
  EXPECT_EQ(z.Texty.at({"frm_hlavni", "", P}), "Kelvora - ");
  EXPECT_EQ(z.Texty.at({"frm_hlavni", "tl_Nahledy", P}), "Náhledy");
  EXPECT_EQ(z.AktualizovanePanely.at(1), "Počet souborů: 0");
  EXPECT_EQ(z.Panely.at(4), "Hladká interpolace: vypnuto");
  EXPECT_EQ(z.Panely.count(1) + z.AktualizovanePanely.count(4), 0u);

  // With ZobrazNahledy true, tl_Nahledy reads "Single frame" or "Jeden snímek" instead of
  // "Náhledy". Panel 1 counts SouboryVSeznamu, giving "Number of files: 12".
  stav.ZobrazNahledy = true;
  stav.SouboryVSeznamu = 12;
  struct Pripad {
    uint8_t typ;
    const char* cesky;
    const char* anglicky;
  };
  const Pripad pripady[] = {{1, "Hladká interpolace: na kliknutí", "Smooth interpolation: after click"},
                            {2, "Hladká interpolace: automaticky", "Smooth interpolation: automatic"},
                            {0, "Hladká interpolace: vypnuto", "Smooth interpolation: off"}};
  // Modes run in the order 1, 2, 0, so mode 0 is also checked after a different mode was shown.
  // Each mode is checked in both languages.
  for (const Pripad& p : pripady) {
    stav.TypInterpolace = p.typ;
    EXPECT_EQ(Prepni(jzCestina).Panely.at(4), p.cesky);
    EXPECT_EQ(Prepni(jzAnglictina).Panely.at(4), p.anglicky);
  }
  z = Prepni(jzAnglictina);
  EXPECT_EQ(z.Texty.at({"frm_hlavni", "tl_Nahledy", P}), "Single frame");
  EXPECT_EQ(z.AktualizovanePanely.at(1), "Number of files: 12");
  EXPECT_EQ(Prepni(jzCestina).Texty.at({"frm_hlavni", "tl_Nahledy", P}), "Jeden snímek");

  stav.TypInterpolace = 3;  // unknown mode: panel 4 is left alone
  EXPECT_EQ(Prepni(jzAnglictina).Panely.count(4), 0u);
}

// Expected order of the switch: the application caption at position 0, the main window's caption
// at 1, and tl_Nahledy after the fixed table entries it is compared with. Panel 4 follows
// MenuItem11, the panel 1 update follows panel 4, the colour-scheme menu comes after that, and
// mi_HromadneMazani is the last call.
TEST_F(Jazyk, OrderOfTheSwitch) {
  const TZaznamOken z = Prepni(jzAnglictina);
  // Returns the first position of a call name. For a name that was never called it records a
  // failure and returns Volani.size(), so the comparisons that follow still run.
  auto kde = [&](const std::string& co) {
    for (size_t i = 0; i < z.Volani.size(); ++i)
      if (z.Volani[i] == co) return i;
    ADD_FAILURE() << co;
    return z.Volani.size();
  };
  EXPECT_EQ(kde("titulek"), 0u);
  EXPECT_EQ(kde("frm_hlavni."), 1u);
  EXPECT_LT(kde("frm_hlavni.tl_Otevri"), kde("frm_hlavni.tl_Nahledy"));
  EXPECT_LT(kde("frm_HromadneMazani.rb_nahled"), kde("frm_hlavni.tl_Nahledy"));
  EXPECT_LT(kde("frm_hlavni.tl_Nahledy"), kde("frm_limit."));
  EXPECT_LT(kde("frm_hlavni.MenuItem11"), kde("panel4"));
  EXPECT_LT(kde("panel4"), kde("aktualizuj1"));
  EXPECT_LT(kde("aktualizuj1"), kde("frm_hlavni.mi_BarevnaSchemata"));
  EXPECT_EQ(z.Volani.back(), "frm_hlavni.mi_HromadneMazani");
}

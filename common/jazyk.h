// Interface texts in Czech and English and the language switch.
//
// All texts live in Preklady (162 per language, UTF-8 constants built into the program). The
// switch NastavJazykHl fills the chosen language's row, copies the message texts into the
// STR_/DLG_ variables and hands every caption, hint, menu text and column title of the windows
// to an IJazykOken that the windows implement, so the switch itself needs no toolkit.
// User-interface thread only; worker threads read no text.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum TJazyk : int32_t { jzCestina = 0, jzAnglictina = 1 };

inline constexpr int PocetTextu = 162;

// The language in force; Czech until start-up sets it. Whoever switches sets it first and then
// calls NastavJazykHl with the same value.
extern TJazyk KonfJazyk;

// Row per language (index 0 Czech, 1 English), text number 0..161. Both rows start empty; a
// switch fills the chosen row and leaves the other as it was. The views refer to constants.
extern std::array<std::array<std::string_view, PocetTextu>, 2> Preklady;

// Text `cislo` from the row of KonfJazyk (any value other than Czech reads the English row);
// empty before the first switch and for a number outside 0..161.
std::string_view Preklad(int cislo);

// Language codes of the settings file.
inline constexpr std::string_view STR_CZE = "CZE";
inline constexpr std::string_view STR_ENG = "ENG";

// 0 (Czech) exactly when the code is "CZE" (case-sensitive); 1 for any other text, empty too.
TJazyk JazykCiselne(std::string_view kod);
// "CZE" for 0, "ENG" for any other value.
std::string_view JazykTextove(TJazyk jazyk);

// Message texts of the current language (empty until the first switch); the number is the
// text's number in Preklady.
extern std::string STR_NAZEV;                           // 0
extern std::string STR_CHYBA_SOUBORU;                   // 1
extern std::string STR_CHYBI_LIBRAW;                    // 2
extern std::string STR_DATUM_SESTAVENI;                 // 3
extern std::string STR_AUTOR;                           // 4
extern std::string STR_NELZE_PRECIST;                   // 5
extern std::string STR_SOUBOR_OBSAHUJE_ROZSIRENA_DATA;  // 6
extern std::string STR_ROZLISENI;                       // 7
extern std::string STR_INTERPOLACE;                     // 8
extern std::string STR_HODNOTA;                         // 21
extern std::string STR_INTERP_AUTOMATIKA;               // 33
extern std::string STR_INTERP_NAKLIKNUTI;               // 34
extern std::string STR_INTERP_VYPNUTO;                  // 35
extern std::string STR_SACH_CHYBA_SOUBORU;              // 44
extern std::string STR_NENI_OTEVREN;                    // 45
extern std::string STR_DESETINNY;                       // 46
extern std::string STR_CELOCISELNY;                     // 47
extern std::string STR_NEJDE_SMAZAT;                    // 48
extern std::string STR_VAROVANI;                        // 49
extern std::string STR_PREPOCET;                        // 50
extern std::string STR_NACTENI;                         // 51
extern std::string STR_PREKRESLENI;                     // 58
extern std::string STR_CHYBA;                           // 76
extern std::string STR_NELZE_VYTVORIT_SOUBOR;           // 77
extern std::string STR_NELZE_OTEVRIT_SOUBOR;            // 78
extern std::string STR_NELZE_ZAPSAT_DO_SOUBORU;         // 79
extern std::string STR_POCET_SOUBORU;                   // 80
extern std::string STR_DIALOG_OTAZKA;                   // 93
extern std::string STR_DIALOG_TITULEK;                  // 94
extern std::string STR_NENI_VYBRANO_VICE_SOUBORU;       // 95
extern std::string STR_PRIDAT;                          // 96
extern std::string STR_UPRAVIT;                         // 97
extern std::string STR_UPRAVENY;                        // 136
extern std::string STR_PUVODNI;                         // 137
extern std::string STR_PRESUNUTO;                       // 153
extern std::string STR_PROSEL;                          // 154
extern std::string STR_NEPROSEL;                        // 155
extern std::string STR_VYPOCITAVAM_MEDIAN;              // 156
extern std::string STR_PRIPRAVENO;                      // 157
extern std::string STR_BEZ_DOMOVSKE_SLOZKY;             // 158
extern std::string STR_PRILIS_VELKY_OBRAZ;              // 159
extern std::string STR_NELZE_POSOUDIT;                  // 160
extern std::string STR_NIC_NEPRESUNUTO;                 // 161: moving refused while work runs
// Texts of the sort-order window.
extern std::string DLG_OTAZKA;   // 70
extern std::string DLG_TEXT;     // 71
extern std::string DLG_VLASTNI;  // 72
extern std::string DLG_ZADEJ;    // 73

// Texts of the header editor, its writer and the save-target window that the text table has no
// number for, in the language in force (or in `jazyk`). Some hold "{}" for one argument (see
// TextZpravy's callers).
enum class TZprava : uint8_t {
  KlicDlouhy,
  KlicZnaky,
  KlicEnd,
  HodnotaDlouha,  // {}: the most characters
  HodnotaZnaky,
  RetezecNeukonceny,
  NeulozenoChybi,
  NeulozenoNelzeCist,
  NeulozenoZmenen,
  NeulozenoBezEnd,
  NeulozenoKarta,
  NeulozenoCilJeZdroj,
  NeulozenoCilVSeznamu,
  NeulozenoCilExistuje,
  Ulozeno,         // heading of the files written
  Neulozeno,       // heading of the files skipped
  Zastaveno,       // {}: the file the save stopped at
  NicNeulozeno,    // no file was written
  TitulekUlozeni,  // caption of the save-target window
};
std::string_view TextZpravy(TZprava zprava);
std::string_view TextZpravy(TZprava zprava, TJazyk jazyk);

// The status bar's "Number of files: n" in the current language.
std::string TextPoctuSouboru(size_t souboru);

// Which property of a control a text goes to.
enum class TDruhTextu : uint8_t {
  Popisek,          // caption: window (empty control name), button, label, check box, radio, group box
  PolozkaMenu,      // caption of a menu item or of a submenu
  Napoveda,         // hint (tool tip) of a button
  TitulekDialogu,   // title of an open dialog or folder-selection dialog
  PopisekEditu,     // label of a labelled edit
  TitulekSloupce0,  // title of column 0 of a key/value table
  TitulekSloupce1,  // title of column 1
};

// One fixed assignment of the switch: text number Text (followed by Pripona) goes to property
// Druh of control Prvek of window Okno. Names are the windows' and controls' object names.
struct TPrirazeniTextu {
  std::string_view Okno;
  std::string_view Prvek;  // empty: the window itself
  TDruhTextu Druh;
  int16_t Text;
  std::string_view Pripona = {};
};

// The table of every fixed assignment, in the order the switch applies it. The switch adds
// three that depend on state: the main window's caption (text 0, " - ", the current folder),
// tl_Nahledy (text 59 while the thumbnail grid is shown, else 54), and the status-bar panels;
// and the save-target window's caption, a text without a number (TZprava::TitulekUlozeni).
std::span<const TPrirazeniTextu> TabulkaPrirazeniTextu();

// What the switch needs of the windows. Texts are UTF-8.
class IJazykOken {
 public:
  virtual ~IJazykOken() = default;
  virtual void NastavTitulekAplikace(std::string_view text) = 0;
  // Sets one text; an empty control name means the window's own caption.
  virtual void NastavText(std::string_view okno, std::string_view prvek, TDruhTextu druh,
                          std::string_view text) = 0;
  // Sets a status-bar panel's text, leaving its width (panel 4).
  virtual void NastavTextPanelu(int panel, std::string_view text) = 0;
  // The main window's AktualizujTextPanelu: sets the text and fits the panel's width (panel 1).
  virtual void AktualizujTextPanelu(int panel, std::string_view text) = 0;
};

// What the texts that depend on the windows' state read: whether the thumbnail grid is shown,
// the smooth-interpolation mode TypInterpolace (0 off, 1 after a click, 2 delayed; another value
// leaves panel 4 as it is) and the number of listed files SouboryVSeznamu.
struct TStavJazyka {
  bool ZobrazNahledy = false;
  uint8_t TypInterpolace = 0;
  uint64_t SouboryVSeznamu = 0;
};

// Applies language L (0 Czech, anything else English) to the windows: fills its row of
// Preklady, copies the message texts, and hands every text to `okna`. Reads the current folder
// from Sdileny(). Does not write KonfJazyk.
void NastavJazykHl(TJazyk L, IJazykOken& okna, const TStavJazyka& stav = {});

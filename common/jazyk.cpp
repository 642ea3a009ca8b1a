/*
 * Holds the Czech and English user-interface texts as two constant tables indexed by text number,
 * and applies one language to the program. NastavJazykHl copies the chosen table into its row of
 * Preklady, fills the global STR_ and DLG_ strings listed in kPromenne, and then sends every fixed
 * window text to IJazykOken. It takes the window texts from kPrirazeni in three blocks, with the
 * state-dependent caption, button and status-bar texts placed between them. Preklad and the
 * one-argument TextZpravy follow KonfJazyk. TextZpravy keeps a separate two-language table of
 * messages keyed by TZprava.
 */
#include "common/jazyk.h"

#include <fmt/format.h>


#include "common/definice.h"

// Preklad and the one-argument TextZpravy read this language; NastavJazykHl does not change it.
TJazyk KonfJazyk = jzCestina;
// Row 0 holds Czech and row 1 English, as Radek maps them. All views start empty, and a row is
// filled only when NastavJazykHl switches to its language, so Preklad returns empty views for a
// language not yet applied.
std::array<std::array<std::string_view, PocetTextu>, 2> Preklady{};

// Copies of single texts, refilled by NastavJazykHl through kPromenne; a copy kept elsewhere still
// holds the old language after a switch.
std::string STR_NAZEV, STR_CHYBA_SOUBORU, STR_CHYBI_LIBRAW, STR_DATUM_SESTAVENI, STR_AUTOR,
    STR_NELZE_PRECIST, STR_SOUBOR_OBSAHUJE_ROZSIRENA_DATA, STR_ROZLISENI, STR_INTERPOLACE, STR_HODNOTA,
    STR_INTERP_AUTOMATIKA, STR_INTERP_NAKLIKNUTI, STR_INTERP_VYPNUTO, STR_SACH_CHYBA_SOUBORU,
    STR_NENI_OTEVREN, STR_DESETINNY, STR_CELOCISELNY, STR_NEJDE_SMAZAT, STR_VAROVANI, STR_PREPOCET,
    STR_NACTENI, STR_PREKRESLENI, STR_CHYBA, STR_NELZE_VYTVORIT_SOUBOR, STR_NELZE_OTEVRIT_SOUBOR,
    STR_NELZE_ZAPSAT_DO_SOUBORU, STR_POCET_SOUBORU, STR_DIALOG_OTAZKA, STR_DIALOG_TITULEK,
    STR_NENI_VYBRANO_VICE_SOUBORU, STR_PRIDAT, STR_UPRAVIT, STR_UPRAVENY, STR_PUVODNI, STR_PRESUNUTO,
    STR_PROSEL, STR_NEPROSEL, STR_VYPOCITAVAM_MEDIAN, STR_PRIPRAVENO, STR_BEZ_DOMOVSKE_SLOZKY,
    STR_PRILIS_VELKY_OBRAZ, STR_NELZE_POSOUDIT, STR_NIC_NEPRESUNUTO;
// Also filled through kPromenne, from texts 70 to 73.
std::string DLG_OTAZKA, DLG_TEXT, DLG_VLASTNI, DLG_ZADEJ;

namespace {

// Indexed by text number, which each entry's trailing comment gives. The English table must keep
// the same positions, because kPromenne, kPrirazeni and NastavJazykHl pick texts by number. Text 8
// ends in ": " because it is joined with 33–35 in the status bar, and 116 carries a %s placeholder
// in both languages.
constexpr std::array<std::string_view, PocetTextu> kCeskeTexty{{
    "Kelvora",  // 0
    "Soubor je poškozený nebo má nepodporovaný formát!",  // 1
    "Nenalezena knihovna LibRAW",  // 2
    "Datum sestavení",  // 3
    "Autor",  // 4
    "Soubor nelze načíst",  // 5
    "Soubor obsahuje rozšířená data",  // 6
    "Rozlišení",  // 7
    "Hladká interpolace: ",  // 8
    "Otevřít adresář",  // 9
    "Nepamatovat (n)",  // 10
    "Pamatovat (p)",  // 11
    "Automaticky (a)",  // 12
    "Roztáhni histogram",  // 13
    "Škálovat do okna (s)",  // 14
    "Inverzní zobrazení (i)",  // 15
    "Kvalita JPG",  // 16
    "Zobrazit informace z FITu (f)",  // 17
    "Podle názvu",  // 18
    "Podle času",  // 19
    "Vlastnost",  // 20
    "Hodnota",  // 21
    "Zobrazit...",  // 22
    "Rohy a střed",  // 23
    "Lupa",  // 24
    "Skryj",  // 25
    "Zadat limit",  // 26
    "Velikost kroku",  // 27
    "Automaticky roztáhnout histogram (a)",  // 28
    "Hladká interpolace",  // 29
    "Vypnout",  // 30
    "Po kliknutí na obraz",  // 31
    "Zpožděně",  // 32
    "automaticky",  // 33
    "na kliknutí",  // 34
    "vypnuto",  // 35
    "Přesunout vybrané soubory do smazaných (delete)",  // 36
    "Uložit snímek",  // 37
    "Zobrazený výřez",  // 38
    "Celý snímek",  // 39
    "Uložit šachovnici",  // 40
    "Zobraz souřadnice ve snímku",  // 41
    "Vybrat adresář",  // 42
    "Limit histogramu",  // 43
    "Chyba souboru",  // 44
    "Není otevřen soubor",  // 45
    "desetinný",  // 46
    "celočíselný",  // 47
    "Soubor se nepodařilo přesunout!",  // 48
    "Varování",  // 49
    "Přepočet dat",  // 50
    "Načtení dat",  // 51
    "Surová data",  // 52
    "Náhled",  // 53
    "Náhledy",  // 54
    "Nativní systémové",  // 55
    "Vynechej pixely",  // 56
    "Průměruj pixely",  // 57
    "Překreslení",  // 58
    "Jeden snímek",  // 59
    "Upravit řazení",  // 60
    "Vlastní řazení hodnot",  // 61
    "Vlastní",  // 62
    "Odebrat",  // 63
    "Nahoru",  // 64
    "Dolů",  // 65
    "Uložit",  // 66
    "Zavřít",  // 67
    "Přednostní řazení",  // 68
    "Dostupné položky",  // 69
    "Byly provedeny změny, chcete je uložit?",  // 70
    "Uložit",  // 71
    "Vlastní položka",  // 72
    "Název:",  // 73
    "Uložit souřadnice do souboru",  // 74
    "souradnice",  // 75
    "Chyba",  // 76
    "Nelze vytvořit soubor",  // 77
    "Nelze otevřít stávající soubor",  // 78
    "Nelze zapsat do souboru",  // 79
    "Počet souborů",  // 80
    "Individuální histogram",  // 81
    "Nastavený histogram",  // 82
    "Medián",  // 83
    "Minimum",  // 84
    "Maximum",  // 85
    "Spočítat medián",  // 86
    "Přehrávání snímků",  // 87
    "Prodleva",  // 88
    "Editor FITS hlavičky",  // 89
    "Ano",  // 90
    "Ne",  // 91
    "Zrušit",  // 92
    "Uložit změny?",  // 93
    "Uložit",  // 94
    "Není vybráno více souborů",  // 95
    "Přidat",  // 96
    "Upravit",  // 97
    "Obnovit jen aktuální sobor",  // 98
    "Obnovit všechny vybrané soubory",  // 99
    "Obnovit všechny soubory",  // 100
    "Přidat jen do tohoto soboru",  // 101
    "Přidat do všech vybraných souborů",  // 102
    "Uložit změny",  // 103
    "Přidat další",  // 104
    "Hromadná úprava",  // 105
    "Obnovit",  // 106
    "Zavřít",  // 107
    "Editace",  // 108
    "Editor",  // 109
    "Uložit do stávajících souborů",  // 110
    "Vytvořit kopie",  // 111
    "Nastavení",  // 112
    "Předpona",  // 113
    "Přípona",  // 114
    "Adresář pro uložení",  // 115
    "Nelze vytvořit cílový adresář:\n\"%s\"",  // 116
    "Do adresáře nelze zapisovat!",  // 117
    "Otoč doprava",  // 118
    "Otoč doleva",  // 119
    "Převrať horizontálně",  // 120
    "Převrať vertikálně",  // 121
    "Otoč o 180°",  // 122
    "Aplikovat na všechny snímky",  // 123
    "Ignorovat otočení z EXIFu",  // 124
    "Záznamový program",  // 125
    "SER ID",  // 126
    "Šířka",  // 127
    "Výška",  // 128
    "Počet snímků",  // 129
    "Formát dat",  // 130
    "Barevná hloubka",  // 131
    "Pozorovatel",  // 132
    "Záznamové zařízení",  // 133
    "Dalekohled / objektiv",  // 134
    "Počáteční čas snímání",  // 135
    "Upravený",  // 136
    "Původní",  // 137
    "Metoda překreslení obrázku",  // 138
    "Znovu načíst adresář (F5)",  // 139
    "Barevná schémata",  // 140
    "Výchozí",  // 141
    "Vlastní",  // 142
    "Upravit vlastní schéma",  // 143
    "Náhled",  // 144
    "Pozadí",  // 145
    "Tlačítka",  // 146
    "Vstupní pole",  // 147
    "Písmo",  // 148
    "Hromadné mazání",  // 149
    "Tolerance",  // 150
    "Hodnoty",  // 151
    "Hodnota mediánu",  // 152
    "Přesunuto",  // 153
    "v rozsahu",  // 154
    "mimo rozsah",  // 155
    "Vypočítávám medián",  // 156
    "Připraveno",  // 157
    "Nastavení nelze uložit: uživatel nemá domovskou složku.",  // 158
    "Obrázek je příliš velký pro dostupnou paměť!",  // 159
    "Neposouzeno: některý kanál snímku nemá medián",  // 160
    "Nic nebylo přesunuto: prohlížeč ještě pracuje.",  // 161
}};

// Uses the same numbering as the Czech table: entry n here translates entry n there. Several
// numbers hold the same word (66, 71 and 94 are all "Save") because different controls use them.
constexpr std::array<std::string_view, PocetTextu> kAnglickeTexty{{
    "Kelvora",  // 0
    "File is corrupted or has an unsupported format!",  // 1
    "Library LibRAW not found",  // 2
    "Date of build",  // 3
    "Author",  // 4
    "Cannot read file",  // 5
    "File contains extended data",  // 6
    "Resolution",  // 7
    "Smooth interpolation: ",  // 8
    "Open folder",  // 9
    "Dont remember (n)",  // 10
    "Remember (p)",  // 11
    "Automatic (a)",  // 12
    "Stretch histogram",  // 13
    "Scale to window (s)",  // 14
    "Inverted view (i)",  // 15
    "JPG quality",  // 16
    "Show information from FIT (f)",  // 17
    "By name",  // 18
    "By time",  // 19
    "Feature",  // 20
    "Value",  // 21
    "Show...",  // 22
    "Corners and middle",  // 23
    "Loupe",  // 24
    "Hide",  // 25
    "Set limit",  // 26
    "Step size",  // 27
    "Automaticaly stretch histogram (a)",  // 28
    "Smooth interpolation",  // 29
    "Off",  // 30
    "Click on image",  // 31
    "Delayed",  // 32
    "automatic",  // 33
    "after click",  // 34
    "off",  // 35
    "Move selected files into deleted (delete)",  // 36
    "Save image",  // 37
    "Actual view",  // 38
    "Whole image",  // 39
    "Save corners",  // 40
    "Show coordinates in image",  // 41
    "Select directory",  // 42
    "Histogram limit",  // 43
    "File error",  // 44
    "No file opened",  // 45
    "float",  // 46
    "integer",  // 47
    "Failed to move file!",  // 48
    "Caution",  // 49
    "Data processing",  // 50
    "Data load",  // 51
    "Raw data",  // 52
    "Thumbnail",  // 53
    "Thumbnails",  // 54
    "System native",  // 55
    "Skip pixels",  // 56
    "Average pixels",  // 57
    "Redraw",  // 58
    "Single frame",  // 59
    "Customize order",  // 60
    "Custom sort order",  // 61
    "Custom",  // 62
    "Remove",  // 63
    "Up",  // 64
    "Down",  // 65
    "Save",  // 66
    "Close",  // 67
    "Prefered order",  // 68
    "Available items",  // 69
    "Changes were made, would you like to save them?",  // 70
    "Save",  // 71
    "Custom item",  // 72
    "Name:",  // 73
    "Save coordinates to file",  // 74
    "coordinates",  // 75
    "Error",  // 76
    "Can not create file",  // 77
    "Can not open current file",  // 78
    "Can not write to file",  // 79
    "Number of files",  // 80
    "Individual histogram",  // 81
    "Defined histogram",  // 82
    "Median",  // 83
    "Minimal",  // 84
    "Maximal",  // 85
    "Calculate median",  // 86
    "Image playback",  // 87
    "Delay",  // 88
    "FITS header editor",  // 89
    "Yes",  // 90
    "No",  // 91
    "Cancel",  // 92
    "Save changes?",  // 93
    "Save",  // 94
    "Only one file selected",  // 95
    "Add",  // 96
    "Edit",  // 97
    "Reload current file",  // 98
    "Reload all selected files",  // 99
    "Reload all files",  // 100
    "Add to current file",  // 101
    "Add to all selected files",  // 102
    "Save changes",  // 103
    "Add item",  // 104
    "Batch edit",  // 105
    "Reload",  // 106
    "Close",  // 107
    "Edit",  // 108
    "Editor",  // 109
    "Update current files",  // 110
    "Create copies",  // 111
    "Settings",  // 112
    "Prefix",  // 113
    "Suffix",  // 114
    "Directory for saved files",  // 115
    "Cannot create destination folder:\n\"%s\"",  // 116
    "Folder is for read only!",  // 117
    "Rotate right",  // 118
    "Rotate left",  // 119
    "Flip horizontally",  // 120
    "Flip vertically",  // 121
    "Rotate 180°",  // 122
    "Apply to all images",  // 123
    "Ignore rotation from EXIF",  // 124
    "Capture program",  // 125
    "SER ID",  // 126
    "Width",  // 127
    "Height",  // 128
    "Frames count",  // 129
    "Data format",  // 130
    "Color depth",  // 131
    "Observer",  // 132
    "Instrument",  // 133
    "Telescope / lens",  // 134
    "Time",  // 135
    "Stretched",  // 136
    "Original",  // 137
    "Image redraw method",  // 138
    "Reload folder (F5)",  // 139
    "Color schemes",  // 140
    "Default",  // 141
    "Custom",  // 142
    "Edit custom scheme",  // 143
    "Preview",  // 144
    "Background",  // 145
    "Buttons",  // 146
    "Editable objects",  // 147
    "Font",  // 148
    "Batch move",  // 149
    "Tolerance",  // 150
    "Values",  // 151
    "Median value for ",  // 152
    "Moved",  // 153
    "in range",  // 154
    "out of range",  // 155
    "Calculating median",  // 156
    "Ready",  // 157
    "The settings cannot be saved: the user has no home folder.",  // 158
    "Image is too large for the available memory!",  // 159
    "Not judged: a channel of the image has no median",  // 160
    "Nothing was moved: the viewer is still busy.",  // 161
}};

// Copies the whole constant table into its row on each call, so a switch always starts from these
// constants.
void NaplnCeskeTexty() { Preklady[jzCestina] = kCeskeTexty; }
void NaplnAnglickeTexty() { Preklady[jzAnglictina] = kAnglickeTexty; }

// Gives the row of Preklady for a language: 0 for jzCestina and 1 for every other value.
int Radek(TJazyk j) { return j == jzCestina ? 0 : 1; }

// One global string and the number of the text that fills it.
struct TPromenna {
  int16_t Text;
  std::string* Cil;
};
// Entry order does not matter, because NastavJazykHl copies every entry in one pass before
// anything reads the strings. Each number is used as an index into a row, so it must be below
// PocetTextu.
const TPromenna kPromenne[] = {
    {0, &STR_NAZEV},
    {8, &STR_INTERPOLACE},
    {1, &STR_CHYBA_SOUBORU},
    {2, &STR_CHYBI_LIBRAW},
    {3, &STR_DATUM_SESTAVENI},
    {4, &STR_AUTOR},
    {5, &STR_NELZE_PRECIST},
    {6, &STR_SOUBOR_OBSAHUJE_ROZSIRENA_DATA},
    {21, &STR_HODNOTA},
    {58, &STR_PREKRESLENI},
    {33, &STR_INTERP_AUTOMATIKA},
    {34, &STR_INTERP_NAKLIKNUTI},
    {35, &STR_INTERP_VYPNUTO},
    {44, &STR_SACH_CHYBA_SOUBORU},
    {45, &STR_NENI_OTEVREN},
    {7, &STR_ROZLISENI},
    {46, &STR_DESETINNY},
    {47, &STR_CELOCISELNY},
    {48, &STR_NEJDE_SMAZAT},
    {49, &STR_VAROVANI},
    {50, &STR_PREPOCET},
    {51, &STR_NACTENI},
    {70, &DLG_OTAZKA},
    {71, &DLG_TEXT},
    {72, &DLG_VLASTNI},
    {73, &DLG_ZADEJ},
    {76, &STR_CHYBA},
    {77, &STR_NELZE_VYTVORIT_SOUBOR},
    {78, &STR_NELZE_OTEVRIT_SOUBOR},
    {79, &STR_NELZE_ZAPSAT_DO_SOUBORU},
    {80, &STR_POCET_SOUBORU},
    {93, &STR_DIALOG_OTAZKA},
    {94, &STR_DIALOG_TITULEK},
    {96, &STR_PRIDAT},
    {97, &STR_UPRAVIT},
    {95, &STR_NENI_VYBRANO_VICE_SOUBORU},
    {137, &STR_PUVODNI},
    {136, &STR_UPRAVENY},
    {153, &STR_PRESUNUTO},
    {154, &STR_PROSEL},
    {155, &STR_NEPROSEL},
    {156, &STR_VYPOCITAVAM_MEDIAN},
    {157, &STR_PRIPRAVENO},
    {158, &STR_BEZ_DOMOVSKE_SLOZKY},
    {159, &STR_PRILIS_VELKY_OBRAZ},
    {160, &STR_NELZE_POSOUDIT},
    {161, &STR_NIC_NEPRESUNUTO},
};

// One-letter aliases of TDruhTextu that keep the rows of kPrirazeni short.
constexpr auto P = TDruhTextu::Popisek;
constexpr auto M = TDruhTextu::PolozkaMenu;
constexpr auto H = TDruhTextu::Napoveda;
constexpr auto D = TDruhTextu::TitulekDialogu;
constexpr auto E = TDruhTextu::PopisekEditu;
constexpr auto S0 = TDruhTextu::TitulekSloupce0;
constexpr auto S1 = TDruhTextu::TitulekSloupce1;

// Every fixed text of the windows. The switch applies the first block, then tl_Nahledy, the
// second block, the status-bar panels, and the third block.
constexpr TPrirazeniTextu kPrirazeni[] = {
    // First block: the main window and the bulk-deletion window's two radio buttons.
    {"frm_hlavni", "tl_Otevri", P, 9},
    {"frm_hlavni", "rbNepamatovat", P, 10},
    {"frm_hlavni", "rbPamatovat", P, 11},
    {"frm_hlavni", "rbAutomaticky", P, 12},
    {"frm_hlavni", "tl_AutoHist", P, 13},
    {"frm_hlavni", "cbSkalovani", P, 14},
    {"frm_hlavni", "mi_Skalovani", M, 14},
    {"frm_hlavni", "cbInverze", P, 15},
    {"frm_hlavni", "mi_Inverze", M, 15},
    {"frm_hlavni", "MenuItem12", M, 16},
    {"frm_hlavni", "tl_Informace", P, 17},
    {"frm_hlavni", "rbNazev", P, 18},
    {"frm_hlavni", "rbCas", P, 19},
    {"frm_hlavni", "vlParametry", S0, 20},
    {"frm_hlavni", "vlParametry", S1, 21},
    {"frm_hlavni", "tl_Sachovnice", P, 22},
    {"frm_hlavni", "mi_ZobrazSachovnici", M, 23},
    {"frm_hlavni", "mi_ZobrazLupu", M, 24},
    {"frm_hlavni", "mi_Skryj", M, 25},
    {"frm_hlavni", "mi_ZadejLimit", M, 26},
    {"frm_hlavni", "mi_Kroky", M, 27},
    {"frm_hlavni", "mi_Autohist", M, 28},
    {"frm_hlavni", "MenuItem3", M, 29},
    {"frm_hlavni", "mi_IntVyp", M, 30},
    {"frm_hlavni", "mi_IntKlik", M, 31},
    {"frm_hlavni", "mi_IntAuto", M, 32},
    {"frm_hlavni", "mi_Smazat", M, 36},
    {"frm_hlavni", "MenuItem8", M, 37},
    {"frm_hlavni", "mi_UlozVyrez", M, 38},
    {"frm_hlavni", "mi_UlozCelySnimek", M, 39},
    {"frm_hlavni", "mi_UlozSachovnici", M, 40},
    {"frm_hlavni", "mi_SouradniceVeSnimku", M, 41},
    {"frm_hlavni", "dlg_vyber_soubor", D, 42},
    {"frm_hlavni", "rbSurove", P, 52},
    {"frm_hlavni", "rbNahled", P, 53},
    {"frm_hlavni", "MenuItem13", M, 55},
    {"frm_hlavni", "MenuItem14", M, 56},
    {"frm_hlavni", "MenuItem15", M, 57},
    {"frm_hlavni", "lbl_Median", P, 83},
    {"frm_hlavni", "lbl_Min", P, 84},
    {"frm_hlavni", "lbl_Max", P, 85},
    {"frm_hlavni", "mi_doprava", M, 118},
    {"frm_hlavni", "mi_doleva", M, 119},
    {"frm_hlavni", "mi_horizontalne", M, 120},
    {"frm_hlavni", "mi_vertikalne", M, 121},
    {"frm_hlavni", "mi_otoc_180", M, 122},
    {"frm_hlavni", "mi_aplikuj_na_vsechny", M, 123},
    {"frm_hlavni", "mi_ignoruj_otaceni_z_exifu", M, 124},
    {"frm_HromadneMazani", "rb_raw", P, 52},
    {"frm_HromadneMazani", "rb_nahled", P, 53},
    // Second block.
    {"frm_limit", "", P, 43},
    {"frm_limit", "Label1", P, 43, ":"},
    {"frm_hlavni", "tl_VlastniRazeni", P, 61},
    {"frm_razeni", "", P, 60},
    {"frm_razeni", "Label1", P, 68},
    {"frm_razeni", "Label2", P, 69},
    {"frm_razeni", "tl_pridat", P, 96},
    {"frm_razeni", "tl_vlastni", P, 62},
    {"frm_razeni", "tl_odebrat", P, 63},
    {"frm_razeni", "tl_nahoru", P, 64},
    {"frm_razeni", "tl_dolu", P, 65},
    {"frm_razeni", "tl_ulozit", P, 66},
    {"frm_razeni", "tl_zavrit", P, 67},
    {"frm_hlavni", "mi_UlozSouradniceDoSouboru", M, 74},
    {"frm_hlavni", "rb_Nahledy_individualne", P, 81},
    {"frm_hlavni", "rb_Nahledy_spolecne", P, 82},
    {"frm_hlavni", "tl_median", P, 86},
    {"frm_hlavni", "mi_RezimPrehravani", M, 87},
    {"frm_hlavni", "Label7", P, 88},
    {"frm_editor", "", P, 109},
    {"frm_editor", "tl_zavrit", P, 67},
    {"frm_editor", "tl_uloz", P, 103},
    {"frm_editor", "tl_obnovit_puvodni", P, 106},
    {"frm_editor", "tl_uprava", P, 105},
    {"frm_editor", "tl_pridat", P, 104},
    {"frm_editor", "vlParametryEditor", S0, 20},
    {"frm_editor", "vlParametryEditor", S1, 21},
    {"frm_editor", "mi_obnov_aktualni", M, 98},
    {"frm_editor", "mi_obnov_vybrane", M, 99},
    {"frm_editor", "mi_obnov_vse", M, 100},
    {"frm_editor", "mi_pridat_aktualni", M, 101},
    {"frm_editor", "mi_pridat_vybrane", M, 102},
    {"frm_editace", "", P, 108},
    {"frm_editace", "tl_zrusit", P, 92},
    {"frm_editace", "Label1", P, 20},
    {"frm_editace", "Label2", P, 21},
    {"frm_dialog", "tl_ANO", P, 90},
    {"frm_dialog", "tl_NE", P, 91},
    {"frm_dialog", "tl_ZRUSIT", P, 92},
    {"frm_hlavni", "mi_Editor", M, 89},
    {"frm_nastaveni_ukladani", "rb_UlozDoStavajicich", P, 110},
    {"frm_nastaveni_ukladani", "rb_VytvorKopie", P, 111},
    {"frm_nastaveni_ukladani", "tl_ulozit", P, 103},
    {"frm_nastaveni_ukladani", "tl_zrusit", P, 92},
    {"frm_nastaveni_ukladani", "tl_vybrat", P, 42},
    {"frm_nastaveni_ukladani", "VyberAdr", D, 42},
    {"frm_nastaveni_ukladani", "GroupBox1", P, 112},
    {"frm_nastaveni_ukladani", "le_predpona", E, 113},
    {"frm_nastaveni_ukladani", "le_pripona", E, 114},
    {"frm_nastaveni_ukladani", "le_adresar", E, 115},
    {"frm_hlavni", "tl_znovu_nacti", H, 139},
    {"frm_hlavni", "MenuItem11", M, 138},
    // Third block: colour schemes and bulk deletion.
    {"frm_hlavni", "mi_BarevnaSchemata", M, 140},
    {"frm_hlavni", "mi_VychoziBarevneSchema", M, 141},
    {"frm_hlavni", "mi_VlastniBarevneSchema", M, 142},
    {"frm_hlavni", "mi_Upravit_vlastni", M, 143},
    {"frm_barevna_schemata", "", P, 143},
    {"frm_barevna_schemata", "GroupBox1", P, 144},
    {"frm_barevna_schemata", "Label2", P, 145},
    {"frm_barevna_schemata", "Label3", P, 146},
    {"frm_barevna_schemata", "Label4", P, 147},
    {"frm_barevna_schemata", "Label5", P, 148},
    {"frm_barevna_schemata", "Button3", P, 92},
    {"frm_HromadneMazani", "", P, 149},
    {"frm_HromadneMazani", "rb_tolerance", P, 150},
    {"frm_HromadneMazani", "rb_hodnoty", P, 151},
    {"frm_HromadneMazani", "BitBtn2", P, 92},
    {"frm_HromadneMazani", "lbl_med_max", P, 85},
    {"frm_HromadneMazani", "lbl_med_min", P, 84},
    {"frm_HromadneMazani", "tl_vychozi", P, 106},
    {"frm_hlavni", "mi_HromadneMazani", M, 149},
};
// Where the second and the third block start.
constexpr size_t ZacatekBloku(std::string_view okno, std::string_view prvek) {
  // A compile-time linear search that returns the first entry with this window and control, or the
  // table size when none matches. A marker entry must therefore stay the first entry of its pair,
  // since an earlier entry with the same window and control would move the block start.
  for (size_t i = 0; i < std::size(kPrirazeni); ++i)
    if (kPrirazeni[i].Okno == okno && kPrirazeni[i].Prvek == prvek) return i;
  return std::size(kPrirazeni);
}
// {"frm_limit", ""} is that window's own caption and the first entry of the second block.
constexpr size_t kZacatekDruhehoBloku = ZacatekBloku("frm_limit", "");
constexpr size_t kZacatekTretihoBloku = ZacatekBloku("frm_hlavni", "mi_BarevnaSchemata");
// Fails the build when a marker is missing or the blocks are out of order, so Pouzij is never
// handed an empty or reversed block range.
static_assert(kZacatekDruhehoBloku < kZacatekTretihoBloku && kZacatekTretihoBloku < std::size(kPrirazeni));

// Sends entries [od, po) of kPrirazeni to the windows, each with its text from `radek` followed by
// the entry's Pripona. For frm_limit's Label1, text 43 plus ":" gives "Histogram limit:" in
// English.
void Pouzij(IJazykOken& okna, const std::array<std::string_view, PocetTextu>& radek, size_t od, size_t po) {
  for (size_t i = od; i < po; ++i) {
    const TPrirazeniTextu& p = kPrirazeni[i];
    std::string text(radek[static_cast<size_t>(p.Text)]);
    text += p.Pripona;
    okna.NastavText(p.Okno, p.Prvek, p.Druh, text);
  }
}

}  // namespace

// A number outside 0 to PocetTextu-1 gives an empty view. The row follows KonfJazyk, not the
// language last passed to NastavJazykHl.
std::string_view Preklad(int cislo) {
  if (cislo < 0 || cislo >= PocetTextu) return {};
  return Preklady[static_cast<size_t>(Radek(KonfJazyk))][static_cast<size_t>(cislo)];
}

// Only an exact match with STR_CZE gives Czech; any other code, an empty one included, gives
// English.
TJazyk JazykCiselne(std::string_view kod) { return kod == STR_CZE ? jzCestina : jzAnglictina; }

// The inverse of JazykCiselne for the two languages.
std::string_view JazykTextove(TJazyk jazyk) { return jazyk == jzCestina ? STR_CZE : STR_ENG; }

// Exposes the whole table, all three blocks, in their order.
std::span<const TPrirazeniTextu> TabulkaPrirazeniTextu() { return kPrirazeni; }

std::string_view TextZpravy(TZprava zprava, TJazyk jazyk) {
  struct TDvojice {
    std::string_view Cesky, Anglicky;
  };
  // Indexed by the value of TZprava. Entries containing "{}" are format strings whose placeholder
  // the caller fills. Both languages of a message share one entry, so neither translation can fall
  // out of step with the other.
  static constexpr TDvojice kZpravy[] = {
      {"Klíčové slovo smí mít nejvýše 8 znaků.", "A keyword has at most 8 characters."},
      {"Klíčové slovo smí obsahovat jen velká písmena A–Z, číslice, \"_\" a \"-\".",
       "A keyword may hold only the capital letters A–Z, digits, \"_\" and \"-\"."},
      {"\"END\" nemůže být klíčovým slovem karty.", "\"END\" cannot be the keyword of a card."},
      {"Hodnota se nevejde do karty (nejvýše {} znaků).", "The value does not fit into the card (at most {} characters)."},
      {"Hodnota smí obsahovat jen tisknutelné znaky ASCII.", "A value may hold only printable ASCII characters."},
      {"Text v apostrofech není ukončen apostrofem (apostrof uvnitř textu se píše dvakrát).",
       "A quoted text has no closing quote (a quote inside the text is written twice)."},
      {"soubor už neexistuje", "the file no longer exists"},
      {"hlavičku souboru nelze přečíst", "its header cannot be read"},
      {"soubor se od načtení na disku změnil", "the file changed on disk since it was read"},
      {"hlavička nemá kartu END", "its header has no END card"},
      {"neplatná karta", "an invalid card"},
      {"kopie by přepsala původní soubor", "the copy would replace the original file"},
      {"kopie by přepsala jiný soubor seznamu", "the copy would replace another file of the list"},
      {"cílový soubor už existuje", "the target file already exists"},
      {"Uloženo:", "Saved:"},
      {"Neuloženo:", "Not saved:"},
      {"Ukládání se zastavilo u souboru \"{}\":", "Saving stopped at the file \"{}\":"},
      {"Nic nebylo uloženo.", "Nothing was saved."},
      {"Nastavení pro ukládání", "Save options"},
  };
  // A table entry added or removed without the matching change to TZprava's last value fails the
  // build.
  static_assert(std::size(kZpravy) == static_cast<size_t>(TZprava::TitulekUlozeni) + 1);
  const TDvojice& d = kZpravy[static_cast<size_t>(zprava)];
  // Row 0 gives Czech and anything else English, the same choice Radek makes for Preklad.
  return Radek(jazyk) == 0 ? d.Cesky : d.Anglicky;
}

// Follows KonfJazyk.
std::string_view TextZpravy(TZprava zprava) { return TextZpravy(zprava, KonfJazyk); }

// Uses the current STR_POCET_SOUBORU, so the text is in the language of the last switch: 12 files
// in English give "Number of files: 12".
std::string TextPoctuSouboru(size_t souboru) { return fmt::format("{}: {}", STR_POCET_SOUBORU, souboru); }

// Applies language L to every window by refilling its row of Preklady, then the global strings,
// then all fixed texts. The order matters: the globals must be set before the main caption, the
// status-bar panels and TextPoctuSouboru use them. The windows receive the blocks of kPrirazeni in
// table order, with the state-dependent texts in between.
void NastavJazykHl(TJazyk L, IJazykOken& okna, const TStavJazyka& stav) {
  const int r = Radek(L);
  if (r == 0) {
    NaplnCeskeTexty();
  } else {
    NaplnAnglickeTexty();
  }
  const auto& radek = Preklady[static_cast<size_t>(r)];

  // Text 0 is the application name in both languages.
  okna.NastavTitulekAplikace(radek[0]);
  // Nothing reads the variables while the switch runs, so all are copied at once.
  for (const TPromenna& v : kPromenne) *v.Cil = radek[static_cast<size_t>(v.Text)];

  // The main window's caption is the name, " - " and the current folder taken from Sdileny().
  okna.NastavText("frm_hlavni", "", TDruhTextu::Popisek, STR_NAZEV + " - " + Sdileny().SoucasnyAdresar);
  Pouzij(okna, radek, 0, kZacatekDruhehoBloku);
  // The thumbnails button gets text 59 while thumbnails are shown and 54 otherwise; it is set
  // between the first two blocks.
  okna.NastavText("frm_hlavni", "tl_Nahledy", TDruhTextu::Popisek, radek[stav.ZobrazNahledy ? 59 : 54]);
  Pouzij(okna, radek, kZacatekDruhehoBloku, kZacatekTretihoBloku);
  // The save-target window's caption has no number in the table.
  okna.NastavText("frm_nastaveni_ukladani", "", TDruhTextu::Popisek, TextZpravy(TZprava::TitulekUlozeni, L));

  // Panel 4 shows text 8 followed by the mode word: in English, 0 gives "Smooth interpolation:
  // off", 1 gives "Smooth interpolation: after click" and 2 gives "Smooth interpolation:
  // automatic".
  switch (stav.TypInterpolace) {
    case 0: okna.NastavTextPanelu(4, STR_INTERPOLACE + STR_INTERP_VYPNUTO); break;
    case 1: okna.NastavTextPanelu(4, STR_INTERPOLACE + STR_INTERP_NAKLIKNUTI); break;
    case 2: okna.NastavTextPanelu(4, STR_INTERPOLACE + STR_INTERP_AUTOMATIKA); break;
    default: break;  // an unknown mode leaves the panel as it is
  }
  // Panel 1 gets the number of files in the list, worded in the new language.
  okna.AktualizujTextPanelu(1, TextPoctuSouboru(stav.SouboryVSeznamu));

  // The third block comes last, after the status-bar panels.
  Pouzij(okna, radek, kZacatekTretihoBloku, std::size(kPrirazeni));
}

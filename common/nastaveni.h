// The viewer's settings file: its place, the typed settings with their defaults, reading with
// the value rules, and writing that keeps everything else in the file.
//
// The file is $XDG_CONFIG_HOME/kelvora/nastaveni.ini or $HOME/.config/kelvora/nastaveni.ini (see
// CestaKonfSouboru) with the sections "okno" (main window
// geometry), "nastaveni" (the other settings of the main window) and "RAZENI" (the preferred
// order of header keys, read and written by the sort-order window through TIniSoubor).
// Applying the settings to the windows' controls is the main window's business.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/definice.h"
#include "common/ini.h"
#include "common/jazyk.h"

// Limit policy of the two limit sliders (key "pamatovat").
enum class TPolitikaLimitu : int32_t {
  Nepamatovat = 1,  // rbNepamatovat: reset per image
  Pamatovat = 2,    // rbPamatovat: keep
  Automaticky = 3,  // rbAutomaticky: automatic stretch per image
};
// Sort order of the file list (key "razeni": 1 by name, 0 by time).
enum class TRazeni : uint8_t { PodleNazvu, PodleCasu };
// Smooth interpolation mode, TypInterpolace (key "interpolace").
enum class TInterpolace : uint8_t {
  Vypnuto = 0,     // mi_IntVyp
  PoKliknuti = 1,  // mi_IntKlik
  Zpozdene = 2,    // mi_IntAuto
};
// Redraw method of the scaled view (key "metoda_prekresleni").
enum class TMetodaPrekresleni : int32_t {
  Systemova = 0,     // MenuItem13: the toolkit's stretch
  Preskakovani = 1,  // MenuItem14: skipping pixels
  Prumerovani = 2,   // MenuItem15: averaging pixels
};
// Side-pane mode, RezimZobrazeni (key "zobrazeni").
enum class TRezimZobrazeni : int32_t {
  Skryto = 0,      // pane hidden
  RohyAStred = 1,  // mi_ZobrazSachovnici
  Lupa = 2,        // mi_ZobrazLupu
};
// Bayer pattern (key "bayer").
enum class TVzorBayer : int32_t { Zadny = 0, RGGB = 1, GRBG = 2, GBRG = 3, BGGR = 4 };

// Number of JPEG qualities offered (key "kvalita_kom": 0..6 = MenuItem16..MenuItem22).
inline constexpr int PocetKvalitJpeg = 7;
// The quality in percent of item i: 70, 75, ... 100.
constexpr int KvalitaJpegPolozky(int i) { return 70 + 5 * i; }

// Every key of "okno" and "nastaveni", with the defaults of an absent key. NactiNastaveni has
// already applied the value rules: every field is within its listed range.
struct TNastaveni {
  // [okno]: outer geometry of the main window in its normal (not maximised) state.
  int32_t Shora = 100;
  int32_t Zleva = 100;
  int32_t Sirka = 1000;  // the window's own minimum size still applies (1008 x 680 design pixels)
  int32_t Vyska = 650;
  bool Maximalizovano = false;  // maximise after the geometry is set

  // [nastaveni]
  TJazyk Jazyk = jzAnglictina;  // a missing key: Czech when LANG, upper-cased, contains "CZ"
  int32_t SirkaPanelu = 275;    // pnl_hlavni width in design pixels (see SirkaNaPixely)
  bool VlastniLimit = false;
  // The upper slider's maximum: limit1max when VlastniLimit, else 65535; within 1..4294967295.
  int64_t Limit1Max = 65535;
  int64_t Limit1Pozice = 65535;  // position of HorniHranice (the slider clamps it)
  int64_t Limit2Pozice = 0;      // position of SpodniHranice
  double Gamma = 2.2;            // 0.1..9.9 (fseGamma); Gamma_Korekce = 1 / Gamma as float
  bool GammaKorekce = false;     // cbGammaKorekce, Aplikuj_Korekci
  TPolitikaLimitu Pamatovat = TPolitikaLimitu::Pamatovat;
  double ProMinimum = 1;   // 0..99.9, lower percentage of the automatic stretch
  double ProMaximum = 99;  // 0.1..100, upper percentage
  bool Skalovat = false;   // cbSkalovani
  bool Inverzne = false;   // cbInverze and mi_Inverze
  bool UkazInformace = false;    // pnl_Informace and Splitter2 visible
  int32_t SirkaInformaci = 270;  // pnl_Informace width in design pixels (its minimum is 330)
  TRazeni Razeni = TRazeni::PodleNazvu;
  bool Vzestupne = true;  // RaditVzestupne
  // JPEG quality item 0..6 (70 %..100 %). An absent key gives 4; a number outside 0..6 gives 0,
  // the window's designed "70%".
  uint8_t KvalitaKom = 4;
  TInterpolace Interpolace = TInterpolace::PoKliknuti;
  TMetodaPrekresleni MetodaPrekresleni = TMetodaPrekresleni::Prumerovani;
  TRezimZobrazeni Zobrazeni = TRezimZobrazeni::Skryto;
  bool ExifRotace = false;    // check mark of mi_ignoruj_otaceni_z_exifu
  int32_t BarevneSchema = 0;  // 1 custom, any other value the default scheme (kept as read)
  // Custom scheme colours $BBGGRR: background, buttons, editable controls, text.
  TBarva B1 = 30;
  TBarva B2 = 90;
  TBarva B3 = 90;
  TBarva B4 = 41160;
  TVzorBayer Bayer = TVzorBayer::Zadny;
};

// The settings file: XDG_CONFIG_HOME + "/kelvora/nastaveni.ini" when `xdg` is an absolute path,
// else HOME + "/.config/kelvora/nastaveni.ini", where an unset or empty HOME is replaced by
// `domovUctu` (the account's home folder in the password database). Empty when neither names a
// folder: there is then no settings file.
std::string CestaKonfSouboru(const char* home, const char* xdg = nullptr, const char* domovUctu = nullptr);
// The home folder of the account the process runs as, from the password database; empty when
// the account has none or is not there.
std::string DomovUctu();
// KonfSoubor from the environment (empty: no settings file, nothing is created). Its folder is
// created with every missing parent (a fresh account has no ~/.config); a folder that cannot be
// made shows as a missing file now and as a failed write at shut-down.
std::string PripravKonfSoubor();

// The language of a first start: Czech when `lang` (the value of LANG, may be null), upper-cased,
// contains "CZ"; else English.
TJazyk VychoziJazyk(const char* lang);

// The settings in `ini` with the value rules applied; `lang` gives the default language.
TNastaveni NactiNastaveni(const TIniSoubor& ini, const char* lang);
// Reads the file at `cesta` (LANG from the environment). A missing or unreadable file gives
// the defaults; the reason an existing file could not be read goes to `chyba` when given.
TNastaveni NactiNastaveni(const std::string& cesta, std::string* chyba = nullptr);

// Writes every key of "okno" and "nastaveni" into `ini`, in the file's order of writing.
void ZapisNastaveni(TIniSoubor& ini, const TNastaveni& n);
// Creates the file's folder when it is missing, re-reads the file at `cesta` (so keys written
// meanwhile, such as the section RAZENI, stay), writes the keys and saves it atomically. On
// failure the file is untouched and false is returned with the reason in `chyba`; a file that
// exists but cannot be read is not replaced.
bool UlozNastaveni(const std::string& cesta, const TNastaveni& n, std::string& chyba);

// A saved panel width in design pixels to screen pixels and back, rounded to nearest both
// ways so that a width survives any number of round trips. A ratio that is not a positive
// finite number counts as 1.
int32_t SirkaNaPixely(int32_t ulozena, double pomerDPI);
int32_t SirkaZPixelu(int32_t pixely, double pomerDPI);

// A rectangle in screen pixels.
struct TObdelnik {
  int32_t Zleva = 0;
  int32_t Shora = 0;
  int32_t Sirka = 0;
  int32_t Vyska = 0;
};
// The stored window geometry moved onto `obrazovka` (the screen's available area). The size is
// the stored one held to 1 up to the screen's size, then raised to the window's own minimum
// (`nejmeneSirka` x `nejmeneVyska`), as the window will have it; that size is placed so that
// the whole window lies on the screen, at the screen's top left where it is larger.
TObdelnik UmistiNaObrazovku(const TNastaveni& n, const TObdelnik& obrazovka, int32_t nejmeneSirka = 1,
                            int32_t nejmeneVyska = 1);

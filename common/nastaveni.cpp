/*
 * Locates, reads and writes the viewer's settings file, and converts stored panel widths and
 * window geometry for the screen in use. The path comes from XDG_CONFIG_HOME, HOME or the password
 * database, and PripravKonfSoubor creates its folder before the file is read. NactiNastaveni turns
 * the "okno" and "nastaveni" sections of a TIniSoubor into a TNastaveni, replacing malformed or
 * out-of-range values with defaults. ZapisNastaveni writes the same keys back, and UlozNastaveni
 * reloads the file first so that other sections survive. The geometry helpers compute in double or
 * 64-bit arithmetic and clamp before narrowing to int32_t.
 */
#include "common/nastaveni.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "common/pomocne_fce.h"
#include "common/soubor_io.h"

namespace {

// Section names shared by reading and writing; both must spell them the same or a saved key would
// never be read back.
constexpr std::string_view kOkno = "okno";
constexpr std::string_view kNast = "nastaveni";

// A number of a listed choice, or the fallback when it is not one of them.
template <class E>
E Volba(int32_t v, int32_t od, int32_t po, E jinak) {
  // Used where the stored number is an enum value. A key that is present but invalid gets `jinak`,
  // which can differ from the default for an absent key: for kvalita_kom, an absent key gives 4
  // and a stored 9 gives 0.
  return v >= od && v <= po ? static_cast<E>(v) : jinak;
}

// A finite number clamped into [od, po], as the spin edits do.
double Omez(double v, double od, double po) { return std::clamp(v, od, po); }

// Saturates instead of invoking undefined conversion. For example, 1e10 gives INT32_MAX, and NaN
// fails both comparisons and gives INT32_MIN. The upper bound of 2147483647.5 keeps lround's
// result within int32_t.
int32_t Zaokrouhli(double v) {
  if (!(v > -2147483648.0 && v < 2147483647.5)) return v > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<int32_t>(std::lround(v));
}

double Pomer(double pomerDPI) { return std::isfinite(pomerDPI) && pomerDPI > 0 ? pomerDPI : 1.0; }

}  // namespace

// XDG_CONFIG_HOME counts only when it is absolute, so a relative value falls through to HOME.
std::string CestaKonfSouboru(const char* home, const char* xdg, const char* domovUctu) {
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/kelvora/nastaveni.ini";
  if (!home || !home[0]) home = domovUctu;
  if (!home || !home[0]) return {};
  return std::string(home) + "/.config/kelvora/nastaveni.ini";
}

std::string DomovUctu() {
  const long doporuceno = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(doporuceno > 0 ? static_cast<size_t>(doporuceno) : 16384);
  for (;;) {
    passwd zaznam{};
    passwd* nalezen = nullptr;
    const int kod = ::getpwuid_r(::getuid(), &zaznam, buffer.data(), buffer.size(), &nalezen);
    // Doubles the buffer while getpwuid_r reports ERANGE, up to 1 MiB (16384, 32768, … 1048576).
    // An ERANGE at that size ends the loop with an empty result.
    if (kod == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    return kod == 0 && nalezen && nalezen->pw_dir ? std::string(nalezen->pw_dir) : std::string();
  }
}

namespace {
// "/a/b.ini" gives "/a". A slash at position 0 gives "/" through the max with 1, and a bare file
// name gives ".".
std::string SlozkaSouboru(const std::string& cesta) {
  const size_t lomitko = cesta.rfind('/');
  return lomitko == std::string::npos ? std::string(".") : cesta.substr(0, std::max<size_t>(lomitko, 1));
}
}  // namespace

std::string PripravKonfSoubor() {
  const char* home = std::getenv("HOME");
  // The password database is consulted only when HOME is unset or empty, because otherwise
  // CestaKonfSouboru ignores the account's folder.
  const std::string ucet = home && home[0] ? std::string() : DomovUctu();
  const std::string cesta = CestaKonfSouboru(home, std::getenv("XDG_CONFIG_HOME"), ucet.c_str());
  std::string chyba;
  // The creation error is discarded here; UlozNastaveni tries again and reports it at save time.
  if (!cesta.empty()) VytvorSlozku(SlozkaSouboru(cesta), chyba);  // a failure shows as a missing file
  return cesta;
}

// Upper-cases ASCII only and searches anywhere in the text: "cs_CZ.UTF-8" becomes "CS_CZ.UTF-8"
// and gives Czech.
TJazyk VychoziJazyk(const char* lang) {
  std::string s(lang ? lang : "");
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s.find("CZ") != std::string::npos ? jzCestina : jzAnglictina;
}

TNastaveni NactiNastaveni(const TIniSoubor& ini, const char* lang) {
  TNastaveni n;
  const TNastaveni v;  // defaults

  // Only an absent key falls back to LANG. A stored code other than "CZE" reads as English.
  n.Jazyk = JazykCiselne(ini.CtiText(kNast, "jazyk", JazykTextove(VychoziJazyk(lang))));

  n.Shora = ini.CtiInteger(kOkno, "shora", v.Shora);
  n.Zleva = ini.CtiInteger(kOkno, "zleva", v.Zleva);
  n.Sirka = ini.CtiInteger(kOkno, "sirka", v.Sirka);
  n.Vyska = ini.CtiInteger(kOkno, "vyska", v.Vyska);
  n.Maximalizovano = ini.CtiBool(kOkno, "maximalizovano", v.Maximalizovano);

  n.SirkaPanelu = ini.CtiInteger(kNast, "sirkapanelu", v.SirkaPanelu);
  n.VlastniLimit = ini.CtiBool(kNast, "vlastnilimit", v.VlastniLimit);
  // limit1max is read only when the custom limit is on; otherwise the stored number is ignored and
  // 65535 is used.
  n.Limit1Max = n.VlastniLimit ? std::clamp<int64_t>(ini.CtiInt64(kNast, "limit1max", v.Limit1Max), 1, 4294967295)
                               : v.Limit1Max;
  n.Limit1Pozice = ini.CtiInt64(kNast, "limit1pozice", v.Limit1Pozice);
  n.Limit2Pozice = ini.CtiInt64(kNast, "limit2pozice", v.Limit2Pozice);

  n.Gamma = ini.CtiFloat(kNast, "gamma", v.Gamma);
  // A gamma outside 0.1..9.9 reverts to 2.2 instead of being clamped, unlike the percentages
  // below.
  if (n.Gamma < 0.1 || n.Gamma > 9.9) n.Gamma = v.Gamma;
  n.GammaKorekce = ini.CtiBool(kNast, "gamma_korekce", v.GammaKorekce);

  n.Pamatovat = Volba(ini.CtiInteger(kNast, "pamatovat", 2), 1, 3, v.Pamatovat);
  n.ProMinimum = Omez(ini.CtiFloat(kNast, "proMinimum", v.ProMinimum), 0, 99.9);
  n.ProMaximum = Omez(ini.CtiFloat(kNast, "proMaximum", v.ProMaximum), 0.1, 100);
  n.Skalovat = ini.CtiBool(kNast, "skalovat", v.Skalovat);
  n.Inverzne = ini.CtiBool(kNast, "inverzne", v.Inverzne);
  n.UkazInformace = ini.CtiBool(kNast, "ukazinformace", v.UkazInformace);
  n.SirkaInformaci = ini.CtiInteger(kNast, "sirkainformaci", v.SirkaInformaci);

  n.Razeni = ini.CtiBool(kNast, "razeni", true) ? TRazeni::PodleNazvu : TRazeni::PodleCasu;
  n.Vzestupne = ini.CtiBool(kNast, "vzestupne", v.Vzestupne);
  n.KvalitaKom = Volba<uint8_t>(ini.CtiInteger(kNast, "kvalita_kom", v.KvalitaKom), 0, PocetKvalitJpeg - 1, 0);
  n.Interpolace = Volba(ini.CtiInteger(kNast, "interpolace", 1), 0, 2, TInterpolace::PoKliknuti);
  n.MetodaPrekresleni = Volba(ini.CtiInteger(kNast, "metoda_prekresleni", 2), 0, 2, v.MetodaPrekresleni);
  n.Zobrazeni = Volba(ini.CtiInteger(kNast, "zobrazeni", 0), 0, 2, v.Zobrazeni);
  n.ExifRotace = ini.CtiBool(kNast, "exif_rotace", v.ExifRotace);

  n.BarevneSchema = ini.CtiInteger(kNast, "barevne_schema", v.BarevneSchema);
  // A custom colour that is not a colour gives its default, and the default scheme is shown.
  bool barvyPlatne = true;
  // An absent key gives the default without touching barvyPlatne. Only a present key that fails to
  // parse, falls outside int32_t or fails JeBarva marks the scheme as invalid.
  auto barva = [&](std::string_view klic, TBarva vychozi) {
    const std::optional<std::string> text = ini.Hodnota(kNast, klic);
    if (!text) return vychozi;
    int64_t c = 0;
    if (ParsujInt64(*text, c)) {
      // Stored as the signed 32-bit number a TColor is; system colours are negative.
      const TBarva b = static_cast<TBarva>(static_cast<uint32_t>(c));
      // The range check matters because the truncating cast alone would let 4294967296 become 0
      // and pass as a colour.
      if (c >= INT32_MIN && c <= INT32_MAX && JeBarva(b)) return b;
    }
    barvyPlatne = false;
    return vychozi;
  };
  n.B1 = barva("b1", v.B1);
  n.B2 = barva("b2", v.B2);
  n.B3 = barva("b3", v.B3);
  n.B4 = barva("b4", v.B4);
  // Any single bad colour switches the whole display to the default scheme, though the valid
  // colours keep their read values.
  if (!barvyPlatne) n.BarevneSchema = 0;
  n.Bayer = Volba(ini.CtiInteger(kNast, "bayer", 0), 0, 4, v.Bayer);
  return n;
}

TNastaveni NactiNastaveni(const std::string& cesta, std::string* chyba) {
  TIniSoubor ini;
  std::string duvod;
  // A failed read still continues, so the settings are taken from whatever `ini` holds, with
  // defaults for absent keys.
  if (!ini.Nacti(cesta, &duvod) && chyba) *chyba = duvod;
  return NactiNastaveni(ini, std::getenv("LANG"));
}

void ZapisNastaveni(TIniSoubor& ini, const TNastaveni& n) {
  ini.ZapisBool(kOkno, "maximalizovano", n.Maximalizovano);
  ini.ZapisInteger(kOkno, "shora", n.Shora);
  ini.ZapisInteger(kOkno, "zleva", n.Zleva);
  ini.ZapisInteger(kOkno, "sirka", n.Sirka);
  ini.ZapisInteger(kOkno, "vyska", n.Vyska);

  ini.ZapisInteger(kNast, "sirkapanelu", n.SirkaPanelu);
  ini.ZapisInteger(kNast, "limit1max", n.Limit1Max);
  ini.ZapisInteger(kNast, "limit1pozice", n.Limit1Pozice);
  ini.ZapisInteger(kNast, "limit2pozice", n.Limit2Pozice);
  ini.ZapisBool(kNast, "vlastnilimit", n.VlastniLimit);
  ini.ZapisBool(kNast, "gamma_korekce", n.GammaKorekce);
  ini.ZapisFloat(kNast, "gamma", n.Gamma);
  ini.ZapisInteger(kNast, "pamatovat", static_cast<int32_t>(n.Pamatovat));
  ini.ZapisFloat(kNast, "proMinimum", n.ProMinimum);
  ini.ZapisFloat(kNast, "proMaximum", n.ProMaximum);
  ini.ZapisBool(kNast, "skalovat", n.Skalovat);
  ini.ZapisBool(kNast, "inverzne", n.Inverzne);
  ini.ZapisBool(kNast, "ukazinformace", n.UkazInformace);
  ini.ZapisInteger(kNast, "sirkainformaci", n.SirkaInformaci);
  ini.ZapisInteger(kNast, "zobrazeni", static_cast<int32_t>(n.Zobrazeni));
  // Sort order is stored as a boolean, true meaning by name, matching the reading side's default
  // of true.
  ini.ZapisBool(kNast, "razeni", n.Razeni == TRazeni::PodleNazvu);
  ini.ZapisBool(kNast, "vzestupne", n.Vzestupne);
  ini.ZapisInteger(kNast, "kvalita_kom", n.KvalitaKom);
  ini.ZapisInteger(kNast, "interpolace", static_cast<int32_t>(n.Interpolace));
  ini.ZapisInteger(kNast, "metoda_prekresleni", static_cast<int32_t>(n.MetodaPrekresleni));
  ini.ZapisText(kNast, "jazyk", JazykTextove(n.Jazyk));
  ini.ZapisBool(kNast, "exif_rotace", n.ExifRotace);
  ini.ZapisInteger(kNast, "barevne_schema", n.BarevneSchema);
  // Colours go out as signed 32-bit numbers, the form the reader accepts within
  // INT32_MIN..INT32_MAX.
  ini.ZapisInteger(kNast, "b1", static_cast<int32_t>(n.B1));
  ini.ZapisInteger(kNast, "b2", static_cast<int32_t>(n.B2));
  ini.ZapisInteger(kNast, "b3", static_cast<int32_t>(n.B3));
  ini.ZapisInteger(kNast, "b4", static_cast<int32_t>(n.B4));
  ini.ZapisInteger(kNast, "bayer", static_cast<int32_t>(n.Bayer));
}

bool UlozNastaveni(const std::string& cesta, const TNastaveni& n, std::string& chyba) {
  if (cesta.empty()) {
    chyba = "no settings file";
    return false;
  }
  if (!VytvorSlozku(SlozkaSouboru(cesta), chyba)) return false;
  TIniSoubor ini;
  // Reading first keeps keys that this module does not own, such as RAZENI. A read error stops the
  // save so that the file is not overwritten.
  if (!ini.Nacti(cesta, &chyba)) return false;  // never replace what could not be read
  ZapisNastaveni(ini, n);
  return ini.Uloz(cesta, &chyba);
}

// Rounding to nearest both ways lets a width survive round trips: 275 at ratio 1.5 gives 412.5,
// rounded to 413, and 413 / 1.5 = 275.33 gives 275 again.
int32_t SirkaNaPixely(int32_t ulozena, double pomerDPI) {
  return Zaokrouhli(static_cast<double>(ulozena) * Pomer(pomerDPI));
}

int32_t SirkaZPixelu(int32_t pixely, double pomerDPI) {
  return Zaokrouhli(static_cast<double>(pixely) / Pomer(pomerDPI));
}

TObdelnik UmistiNaObrazovku(const TNastaveni& n, const TObdelnik& obrazovka, int32_t nejmeneSirka,
                            int32_t nejmeneVyska) {
  TObdelnik r;
  // Screen size is held to at least 1 so the clamps below always have a valid range, and 64-bit
  // arithmetic keeps x0 + sw from overflowing.
  const int64_t sw = std::max<int32_t>(obrazovka.Sirka, 1), sh = std::max<int32_t>(obrazovka.Vyska, 1);
  r.Sirka = static_cast<int32_t>(std::max<int64_t>(std::clamp<int64_t>(n.Sirka, 1, sw), nejmeneSirka));
  r.Vyska = static_cast<int32_t>(std::max<int64_t>(std::clamp<int64_t>(n.Vyska, 1, sh), nejmeneVyska));
  const int64_t x0 = obrazovka.Zleva, y0 = obrazovka.Shora;
  // Keeps the whole window on the screen. On a 1920-wide screen at 0, Zleva 1500 with width 1000
  // becomes 920. A window wider than the screen gets the range [x0, x0] and sits at the screen's
  // left edge.
  r.Zleva = static_cast<int32_t>(std::clamp<int64_t>(n.Zleva, x0, std::max<int64_t>(x0, x0 + sw - r.Sirka)));
  r.Shora = static_cast<int32_t>(std::clamp<int64_t>(n.Shora, y0, std::max<int64_t>(y0, y0 + sh - r.Vyska)));
  return r;
}

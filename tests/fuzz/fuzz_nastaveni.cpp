// libFuzzer target: the settings values. The input is the settings file's text or, when its
// first byte has bit 1 set, lines of a key number and a value. Any file gives settings
// within every key's range; written back and read again they are the same settings, and the
// rest of the file is kept. The preferred key order read from it is joined and split again to
// the same list. Stored panel widths survive their conversion to pixels and back, and the
// window geometry always lands on the screen.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/ini.h"
#include "common/nastaveni.h"
#include "common/seznam_razeni.h"

namespace {

void Over(bool podminka) {
  if (!podminka) __builtin_trap();
}

bool Stejne(const TNastaveni& a, const TNastaveni& b) {
  return a.Shora == b.Shora && a.Zleva == b.Zleva && a.Sirka == b.Sirka && a.Vyska == b.Vyska &&
         a.Maximalizovano == b.Maximalizovano && a.Jazyk == b.Jazyk && a.SirkaPanelu == b.SirkaPanelu &&
         a.VlastniLimit == b.VlastniLimit && a.Limit1Max == b.Limit1Max && a.Limit1Pozice == b.Limit1Pozice &&
         a.Limit2Pozice == b.Limit2Pozice && a.Gamma == b.Gamma && a.GammaKorekce == b.GammaKorekce &&
         a.Pamatovat == b.Pamatovat && a.ProMinimum == b.ProMinimum && a.ProMaximum == b.ProMaximum &&
         a.Skalovat == b.Skalovat && a.Inverzne == b.Inverzne && a.UkazInformace == b.UkazInformace &&
         a.SirkaInformaci == b.SirkaInformaci && a.Razeni == b.Razeni && a.Vzestupne == b.Vzestupne &&
         a.KvalitaKom == b.KvalitaKom && a.Interpolace == b.Interpolace &&
         a.MetodaPrekresleni == b.MetodaPrekresleni && a.Zobrazeni == b.Zobrazeni &&
         a.ExifRotace == b.ExifRotace && a.BarevneSchema == b.BarevneSchema && a.B1 == b.B1 && a.B2 == b.B2 &&
         a.B3 == b.B3 && a.B4 == b.B4 && a.Bayer == b.Bayer;
}

void OverRozsahy(const TNastaveni& s) {
  Over(s.Jazyk == jzCestina || s.Jazyk == jzAnglictina);
  Over(s.Limit1Max >= 1 && s.Limit1Max <= 4294967295);
  Over(s.Gamma >= 0.1 && s.Gamma <= 9.9);
  Over(s.ProMinimum >= 0 && s.ProMinimum <= 99.9);
  Over(s.ProMaximum >= 0.1 && s.ProMaximum <= 100);
  Over(static_cast<int32_t>(s.Pamatovat) >= 1 && static_cast<int32_t>(s.Pamatovat) <= 3);
  Over(s.KvalitaKom < PocetKvalitJpeg);
  Over(static_cast<int>(s.Interpolace) <= 2);
  Over(static_cast<int32_t>(s.MetodaPrekresleni) >= 0 && static_cast<int32_t>(s.MetodaPrekresleni) <= 2);
  Over(static_cast<int32_t>(s.Zobrazeni) >= 0 && static_cast<int32_t>(s.Zobrazeni) <= 2);
  Over(static_cast<int32_t>(s.Bayer) >= 0 && static_cast<int32_t>(s.Bayer) <= 4);
  for (TBarva b : {s.B1, s.B2, s.B3, s.B4}) Over(JeBarva(b));
}

// Every key of the file, and two it does not know.
constexpr const char* kKlice[][2] = {
    {"okno", "shora"},          {"okno", "zleva"},           {"okno", "sirka"},
    {"okno", "vyska"},          {"okno", "maximalizovano"},  {"nastaveni", "jazyk"},
    {"nastaveni", "sirkapanelu"}, {"nastaveni", "vlastnilimit"}, {"nastaveni", "limit1max"},
    {"nastaveni", "limit1pozice"}, {"nastaveni", "limit2pozice"}, {"nastaveni", "gamma"},
    {"nastaveni", "gamma_korekce"}, {"nastaveni", "pamatovat"}, {"nastaveni", "proMinimum"},
    {"nastaveni", "proMaximum"}, {"nastaveni", "skalovat"},    {"nastaveni", "inverzne"},
    {"nastaveni", "ukazinformace"}, {"nastaveni", "sirkainformaci"}, {"nastaveni", "razeni"},
    {"nastaveni", "vzestupne"}, {"nastaveni", "kvalita_kom"}, {"nastaveni", "interpolace"},
    {"nastaveni", "metoda_prekresleni"}, {"nastaveni", "zobrazeni"}, {"nastaveni", "exif_rotace"},
    {"nastaveni", "barevne_schema"}, {"nastaveni", "b1"},     {"nastaveni", "b2"},
    {"nastaveni", "b3"},        {"nastaveni", "b4"},         {"nastaveni", "bayer"},
    {"RAZENI", "seznam"},       {"nastaveni", "neznamy"},    {"jine", "gamma"},
};

// Lines of "key index byte, value": the file with those keys in their sections.
std::string Recept(const uint8_t* d, size_t n) {
  std::string t;
  std::string sekce;
  size_t i = 0;
  while (i < n) {
    const auto& k = kKlice[d[i++] % std::size(kKlice)];
    size_t konec = i;
    while (konec < n && d[konec] != '\n') ++konec;
    if (sekce != k[0]) {
      sekce = k[0];
      t += "[" + sekce + "]\n";
    }
    t += std::string(k[1]) + "=" + std::string(reinterpret_cast<const char*>(d) + i, konec - i) + "\n";
    i = konec + 1;
  }
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = size && (data[0] & 2) ? Recept(data + 1, size - 1)
                                                 : std::string(reinterpret_cast<const char*>(data), size);
  TIniSoubor ini;
  ini.NastavText(text);
  const char* lang = size && (data[0] & 1) ? "cs_CZ.UTF-8" : nullptr;
  const TNastaveni s = NactiNastaveni(ini, lang);
  OverRozsahy(s);

  // Written into the same file and read again: the same settings, the preferred keys kept.
  const std::vector<std::string> razeni = NactiSeznamRazeni(ini);
  const auto neznamy = ini.Hodnota("nastaveni", "neznamy"), jine = ini.Hodnota("jine", "gamma");
  ZapisNastaveni(ini, s);
  Over(ini.Hodnota("nastaveni", "neznamy") == neznamy && ini.Hodnota("jine", "gamma") == jine);
  TIniSoubor znovu;
  znovu.NastavText(ini.Text());
  const TNastaveni t = NactiNastaveni(znovu, lang);
  Over(Stejne(s, t));
  Over(NactiSeznamRazeni(znovu) == razeni);
  // Written once more: nothing changes.
  ZapisNastaveni(znovu, t);
  Over(znovu.Text() == ini.Text());

  // The preferred keys: joined and split again.
  Over(RozdelSeznamRazeni(SpojSeznamRazeni(razeni)) == razeni || (!razeni.empty() && razeni.back().empty()));
  for (const std::string& k : razeni) Over(k.size() <= MaxDelkaPolozkyRazeni);

  // Panel widths in design pixels through screen pixels and back.
  double pomer = 1;
  if (size >= 9) std::memcpy(&pomer, data + 1, sizeof pomer);
  for (int32_t sirka : {s.SirkaPanelu, s.SirkaInformaci}) {
    const int32_t pixely = SirkaNaPixely(sirka, pomer);
    if (std::isfinite(pomer) && pomer >= 1 && pomer <= 8 && sirka >= 0 && sirka <= 100000)
      Over(SirkaZPixelu(pixely, pomer) == sirka);
  }
  // The window on a screen of any size and place.
  TObdelnik obrazovka{s.Limit2Pozice > 0 ? static_cast<int32_t>(s.Limit2Pozice % 5000) : 0, 0,
                      static_cast<int32_t>(1 + s.Limit1Pozice % 8000),
                      static_cast<int32_t>(1 + s.SirkaPanelu % 5000)};
  if (obrazovka.Sirka < 1) obrazovka.Sirka = 1;
  if (obrazovka.Vyska < 1) obrazovka.Vyska = 1;
  const TObdelnik o = UmistiNaObrazovku(s, obrazovka);
  Over(o.Sirka >= 1 && o.Vyska >= 1 && o.Sirka <= obrazovka.Sirka && o.Vyska <= obrazovka.Vyska);
  Over(o.Zleva >= obrazovka.Zleva &&
       int64_t{o.Zleva} + o.Sirka <= int64_t{obrazovka.Zleva} + obrazovka.Sirka);
  Over(o.Shora >= obrazovka.Shora &&
       int64_t{o.Shora} + o.Vyska <= int64_t{obrazovka.Shora} + obrazovka.Vyska);
  return 0;
}

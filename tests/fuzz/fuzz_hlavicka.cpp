// libFuzzer target: the header editor's cards, the card builder and the header writer, as a
// round trip through a file. The input is four option bytes, then records of a tag byte, a
// length byte and that many bytes: tag 0 a card of the source file (after SIMPLE, BITPIX 8,
// NAXIS, NAXIS1 and NAXIS2 unless an option drops them); then edits, whose first byte picks the
// card: 1 a new keyword, 2 a new value, 3 toggles the deletion mark, 4 adds a card and 5 sets a
// value as the batch edit does, both of "keyword|value".
// A save that is refused or fails leaves every file byte-identical and no stray file behind; a
// save that succeeds writes exactly the kept cards (unchanged ones as they were), END, blanks to
// whole blocks and the source's bytes from its data offset on. A built card made again of what
// the reader shows of it reads back the same. Files live in a private folder.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/definice.h"
#include "common/jazyk.h"
#include "formats/FitsReader.h"
#include "formats/karty_fits.h"
#include "formats/zapis_hlavicky.h"

namespace {

std::string g_slozka;

void Over(bool podminka) {
  if (!podminka) __builtin_trap();
}

std::vector<std::string> Jmena(const std::string& slozka) {
  std::vector<std::string> v;
  if (DIR* d = ::opendir(slozka.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) v.push_back(e->d_name);
    ::closedir(d);
  }
  std::sort(v.begin(), v.end());
  return v;
}

// Removes everything in the folder.
void Smaz(const std::string& slozka) {
  for (const std::string& j : Jmena(slozka)) {
    const std::string c = slozka + "/" + j;
    struct stat st {};
    if (::lstat(c.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      Smaz(c);
      ::rmdir(c.c_str());
    } else {
      ::unlink(c.c_str());
    }
  }
}

std::string Cti(const std::string& cesta) {
  std::ifstream f(cesta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

bool Zapis(const std::string& cesta, const std::string& obsah) {
  std::ofstream f(cesta, std::ios::binary | std::ios::trunc);
  f << obsah;
  return static_cast<bool>(f);
}

std::string Karta(std::string_view text) {
  std::string k(text.substr(0, 80));
  k.resize(80, ' ');
  return k;
}

std::string Pevna(const char* klic, const std::string& hodnota) {
  std::string k = klic;
  k.resize(8, ' ');
  return Karta(k + "= " + std::string(20 - std::min<size_t>(20, hodnota.size()), ' ') + hodnota);
}

struct TZaznam {
  uint8_t Znacka;
  std::string_view Data;
};
std::vector<TZaznam> Zaznamy(std::string_view t) {
  std::vector<TZaznam> r;
  while (t.size() >= 2) {
    const size_t delka = std::min<size_t>(static_cast<uint8_t>(t[1]), t.size() - 2);
    r.push_back({static_cast<uint8_t>(t[0] % 8), t.substr(2, delka)});
    t.remove_prefix(2 + delka);
  }
  return r;
}

// The header the writer must make of `s`, or empty when a changed card is not valid.
std::string OcekavanaHlavicka(const TEditovanySoubor& s) {
  std::string h;
  for (const TZaznamHodnot& z : s.Zaznamy) {
    if (z.Smazat) continue;
    if (!z.Zmeneny()) {
      h.append(z.Karta.data(), 80);
      continue;
    }
    TKarta k;
    if (SestavKartu(z.Klic, z.Hodnota, k) != TChybaKarty::Zadna) return {};
    h.append(k.data(), 80);
  }
  h += Karta("END");
  h.resize((h.size() + 2879) / 2880 * 2880, ' ');
  return h;
}

// What the builder makes of a keyword and a value: printable ASCII, the keyword in columns
// 1 to 8 and, unless it is commentary, "= " in columns 9 and 10.
void OverKartu(std::string_view klic, std::string_view hodnota) {
  TKarta k;
  if (SestavKartu(klic, hodnota, k) != TChybaKarty::Zadna) return;
  for (char c : k) Over(c >= 0x20 && c <= 0x7E);
  const std::string_view o = OrezKlic(klic);
  Over(o.size() <= 8 && std::string_view(k.data(), o.size()) == o);
  for (size_t i = o.size(); i < 8; ++i) Over(k[i] == ' ');
  if (!KomentarovyKlic(klic)) Over(k[8] == '=' && k[9] == ' ');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  VytvorSdilenyStav();
  char vzor[] = "/tmp/kelvora-fuzz-hlavicka-XXXXXX";
  if (!::mkdtemp(vzor)) std::abort();
  g_slozka = vzor;
  std::atexit([] {
    Smaz(g_slozka);
    ::rmdir(g_slozka.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* vstup, size_t n) {
  if (n < 4) return 0;
  const uint8_t v0 = vstup[0], v1 = vstup[1], v2 = vstup[2], v3 = vstup[3];
  const std::vector<TZaznam> zaznamy =
      Zaznamy(std::string_view(reinterpret_cast<const char*>(vstup) + 4, n - 4));
  Smaz(g_slozka);

  // The source file.
  const uint32_t w = 1 + v1 % 16, h = 1 + v1 / 16;
  std::string zdroj;
  if (!(v0 & 1))
    zdroj = Pevna("SIMPLE", "T") + Pevna("BITPIX", "8") + Pevna("NAXIS", "2") +
            Pevna("NAXIS1", std::to_string(w)) + Pevna("NAXIS2", std::to_string(h));
  for (const TZaznam& z : zaznamy)
    if (z.Znacka == 0) zdroj += Karta(z.Data);
  if (!(v0 & 2)) zdroj += Karta("END");
  zdroj.resize((zdroj.size() + 2879) / 2880 * 2880, ' ');
  for (uint32_t b = 0; b < w * h + (v0 & 4 ? v2 : 0); ++b) zdroj += static_cast<char>(b * 7 + v3);
  if (v0 & 8) zdroj.resize(zdroj.size() - std::min<size_t>(zdroj.size(), v2));  // cut anywhere
  const std::string cesta = g_slozka + "/a.fits";
  if (!Zapis(cesta, zdroj)) std::abort();

  TEditovanySoubor s;
  if (!NactiHlavicku(cesta, s)) return 0;
  Over(!s.Zaznamy.empty() && !s.Zmeneny());

  // The edits.
  for (const TZaznam& z : zaznamy) {
    if (z.Znacka == 0 || z.Data.empty()) continue;
    const size_t kde = static_cast<uint8_t>(z.Data[0]) % s.Zaznamy.size();
    const std::string_view text = z.Data.substr(1);
    const size_t svisla = text.find('|');
    const std::string_view klic = text.substr(0, svisla);
    const std::string_view hodnota =
        svisla == std::string_view::npos ? std::string_view{} : text.substr(svisla + 1);
    OverKartu(klic, hodnota);
    switch (z.Znacka) {
      case 1: s.Zaznamy[kde].Klic.assign(text); break;
      case 2: s.Zaznamy[kde].Hodnota.assign(text); break;
      case 3: s.Zaznamy[kde].Smazat = !s.Zaznamy[kde].Smazat; break;
      case 4: s.PridejKartu(klic, hodnota); break;
      case 5: s.NastavHodnotu(klic, hodnota); break;
      default: break;
    }
  }
  if (!s.Zmeneny()) return 0;

  // Where to: over the file, or a copy into this folder or a new one.
  TCilUkladani cil;
  cil.Kopie = v0 & 16;
  cil.Adresar = v0 & 32 ? g_slozka + "/out" : g_slozka;
  if (v0 & 64) cil.Predpona = " p ";
  if (v0 & 128) cil.Pripona = "s";
  if (cil.Kopie && (v0 & 32)) ::mkdir(cil.Adresar.c_str(), 0755);
  const std::string cilova = CilovaCesta(cil, "a.fits");
  // An existing target a copy must not replace, or a source changed behind the editor's back.
  const bool cilExistuje = cil.Kopie && cilova != cesta && (v3 & 1);
  if (cilExistuje) Zapis(cilova, "other");
  // A changed card must be noticed; a change in the blanks after END need not be.
  bool zmenenaKarta = false;
  if (v3 & 2) {
    size_t ctenych = 0;
    for (const TZaznamHodnot& z : s.Zaznamy) ctenych += z.ZeSouboru;
    const size_t kde = static_cast<size_t>(v2) * 11 % std::min<size_t>(zdroj.size(), 2880);
    zdroj[kde] ^= 0x21;
    zmenenaKarta = kde < (ctenych + 1) * 80;
    Zapis(cesta, zdroj);
  }
  // Which written cards the builder makes.
  std::vector<bool> postavene;
  for (const TZaznamHodnot& z : s.Zaznamy)
    if (!z.Smazat) postavene.push_back(z.Zmeneny());
  const std::vector<std::string> predtim = Jmena(g_slozka);
  const std::string cilPredtim = Cti(cilova);

  TFitsReader r(cesta);
  r.ReadHeader();
  const uint64_t offset = std::min<uint64_t>(r.DataOffset, zdroj.size());
  r.Free();
  const std::string hlavicka = OcekavanaHlavicka(s);

  const TVysledekUkladani v = UlozZmenySouboru(g_slozka + "/", {{"a.fits", &s}}, cil);
  const bool zapsano = v.Zapsane.size() == 1;
  Over(zapsano == v.Uplne());
  if (!zapsano) {
    // Nothing written: every file as it was, nothing new beside them.
    Over(Cti(cesta) == zdroj);
    Over(Cti(cilova) == cilPredtim);
    Over(Jmena(g_slozka) == predtim);
    if (cil.Kopie && (v0 & 32) && !cilExistuje) Over(Jmena(cil.Adresar).empty());
    // A refused card is the reason exactly when one of the cards is not valid.
    const bool neplatna =
        !v.Preskocene.empty() && v.Preskocene[0].second.Duvod == TDuvodUkladani::NeplatnaKarta;
    if (neplatna) Over(hlavicka.empty());
    Over(!PopisUkladani(v).empty());
    return 0;
  }
  Over(!hlavicka.empty() && !zmenenaKarta && !cilExistuje);
  const std::string novy = Cti(cilova);
  Over(novy == hlavicka + zdroj.substr(static_cast<size_t>(offset)));
  if (cil.Kopie) Over(Cti(cesta) == zdroj);

  // The cards as the reader sees them; a built card made again of what the reader shows of it
  // reads the same.
  TFitsReader n1(cilova);
  n1.ReadHeader();
  Over(n1.EndSeen && n1.DataOffset == hlavicka.size() && n1.HeaderLines.size() == postavene.size());
  std::string znovu;
  for (size_t j = 0; j < n1.HeaderLines.size(); ++j) {
    const TFitHeaderLine& l = n1.HeaderLines[j];
    TKarta k;
    if (postavene[j]) {
      Over(SestavKartu(l.Key(), l.Value(), k) == TChybaKarty::Zadna);
      znovu.append(k.data(), 80);
    } else {
      znovu.append(l.Card.data(), 80);
    }
  }
  znovu += Karta("END");
  znovu.resize((znovu.size() + 2879) / 2880 * 2880, ' ');
  const std::string cesta2 = g_slozka + "/znovu.fits";
  Zapis(cesta2, znovu);
  TFitsReader n2(cesta2);
  n2.ReadHeader();
  Over(n2.HeaderLines.size() == n1.HeaderLines.size());
  for (size_t j = 0; j < n1.HeaderLines.size(); ++j) {
    Over(n2.HeaderLines[j].Key() == n1.HeaderLines[j].Key());
    Over(n2.HeaderLines[j].Value() == n1.HeaderLines[j].Value());
  }
  // The editor's cards were read again from the source.
  if (!cil.Kopie && !s.Zaznamy.empty()) Over(s.Zaznamy.size() == n1.HeaderLines.size());
  return 0;
}

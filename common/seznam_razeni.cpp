#include "common/seznam_razeni.h"

#include <utility>

std::string_view OrizniUtf8(std::string_view text, size_t bajtu) {
  if (text.size() <= bajtu) return text;
  size_t n = bajtu;
  // Step back over continuation bytes to the start of the character that would be split.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

std::vector<std::string> RozdelSeznamRazeni(std::string_view text) {
  std::vector<std::string> klice;
  std::string polozka;
  for (char c : text) {
    if (c == ';') {
      klice.push_back(std::move(polozka));
      polozka.clear();
    } else if (polozka.size() < MaxDelkaPolozkyRazeni) {
      polozka += c;
    }
  }
  if (!polozka.empty()) klice.push_back(std::move(polozka));
  for (std::string& k : klice) k.resize(OrizniUtf8(k, MaxDelkaPolozkyRazeni).size());
  return klice;
}

std::string SpojSeznamRazeni(const std::vector<std::string>& klice) {
  std::string text;
  for (size_t i = 0; i < klice.size(); ++i) {
    if (i > 0) text += ';';
    text += klice[i];
  }
  return text;
}

std::vector<std::string> NactiSeznamRazeni(const TIniSoubor& ini) {
  return RozdelSeznamRazeni(ini.CtiText(SekceRazeni, KlicRazeni, ""));
}

bool UlozSeznamRazeni(const std::string& cesta, const std::vector<std::string>& klice, std::string& chyba) {
  TIniSoubor ini;
  if (!ini.Nacti(cesta, &chyba)) return false;
  ini.ZapisText(SekceRazeni, KlicRazeni, SpojSeznamRazeni(klice));
  return ini.Uloz(cesta, &chyba);
}

void SeradParametry(IKeyValueTable& tabulka, const std::vector<std::string>& priorita) {
  const int n = tabulka.PocetRadku();
  if (n <= 0 || priorita.empty()) return;
  struct TRadek {
    std::string Klic, Hodnota;
    bool Umisten = false;
  };
  std::vector<TRadek> radky(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    TRadek& r = radky[static_cast<size_t>(i)];
    r.Klic = OrizniUtf8(tabulka.Klic(i), MaxDelkaPolozkyRazeni);
    r.Hodnota = OrizniUtf8(tabulka.Hodnota(i), MaxDelkaPolozkyRazeni);
  }
  std::vector<const TRadek*> poradi;
  poradi.reserve(radky.size());
  for (const std::string& k : priorita) {
    for (TRadek& r : radky) {
      if (r.Klic != k) continue;
      // Only the first row with the key counts; a key listed twice places nothing more.
      if (!r.Umisten) {
        r.Umisten = true;
        poradi.push_back(&r);
      }
      break;
    }
  }
  for (const TRadek& r : radky)
    if (!r.Umisten) poradi.push_back(&r);
  tabulka.Vyprazdni();
  for (const TRadek* r : poradi) tabulka.PridejRadek(r->Klic, r->Hodnota);
}

#include "common/seznam_razeni.h"

#include <utility>

#include "common/tabulka_hodnot.h"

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

void SeradParametry(TTabulkaHodnot& tabulka, const std::vector<std::string>& priorita) {
  const int n = tabulka.PocetRadku();
  if (n <= 0 || priorita.empty()) return;
  // The new order of the row numbers; the texts stay where the table keeps them.
  std::vector<bool> umisten(static_cast<size_t>(n));
  std::vector<uint32_t> poradi;
  poradi.reserve(static_cast<size_t>(n));
  for (const std::string& k : priorita) {
    for (int i = 0; i < n; ++i) {
      if (OrizniUtf8(tabulka.KlicRadku(i), MaxDelkaPolozkyRazeni) != k) continue;
      // Only the first row with the key counts; a key listed twice places nothing more.
      if (!umisten[size_t(i)]) {
        umisten[size_t(i)] = true;
        poradi.push_back(static_cast<uint32_t>(i));
      }
      break;
    }
  }
  for (int i = 0; i < n; ++i)
    if (!umisten[size_t(i)]) poradi.push_back(static_cast<uint32_t>(i));
  tabulka.Preusporadej(poradi, MaxDelkaPolozkyRazeni);
}

/*
 * Edits and saves FITS header cards. NactiHlavicku fills a TEditovanySoubor with each card's
 * keyword, value, original 80 bytes and the file's identity, and the editor changes Zaznamy
 * through NastavHodnotu or PridejKartu. UlozZmenySouboru goes through the list; for each changed
 * file, UlozSoubor re-reads the source and checks it against the stored identity and cards. It
 * then builds the header with SestavHlavicku and writes that header plus the source's data into a
 * TNovySoubor, finished by Dokonci. The outcomes gather in a TVysledekUkladani, which
 * PopisUkladani turns into a message.
 */
#include "formats/zapis_hlavicky.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "common/jazyk.h"
#include "common/novy_soubor.h"
#include "formats/FitsReader.h"

namespace {

// Trims spaces only, not tabs: " a b " becomes "a b".
std::string_view Orez(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

TVysledekSouboru Vysledek(TDuvodUkladani d, std::string detail = {}) { return {d, std::move(detail)}; }

}  // namespace

bool TEditovanySoubor::Zmeneny() const {
  for (const TZaznamHodnot& z : Zaznamy)
    if (z.Zmeneny()) return true;
  return false;
}

void TEditovanySoubor::PridejKartu(std::string_view klic, std::string_view hodnota) {
  TZaznamHodnot z;
  z.Klic.assign(klic);
  z.Hodnota.assign(hodnota);
  Zaznamy.push_back(std::move(z));
}

bool TEditovanySoubor::NastavHodnotu(std::string_view klic, std::string_view hodnota) {
  // A file without cards (its header was unreadable) gets no added card either, and false is
  // returned.
  if (Zaznamy.empty()) return false;
  for (TZaznamHodnot& z : Zaznamy) {
    // Matching the read keyword as well lets a card renamed from X still take an edit aimed at X;
    // deleted cards are passed over, so a later card with the keyword can match.
    if (z.Smazat || (z.PuvodniKlic != klic && z.Klic != klic)) continue;
    // The first match decides: an equal value ends the search with false and adds nothing.
    if (z.Hodnota == hodnota) return false;
    z.Hodnota.assign(hodnota);
    return true;
  }
  PridejKartu(klic, hodnota);
  return true;
}

bool NactiHlavicku(const std::string& cesta, TEditovanySoubor& soubor) {
  TFitsReader r;
  // Every failure returns before Zaznamy is cleared, so the previous cards stay.
  if (r.Otevri(cesta) != TCtenySoubor::Vysledek::Ok) return false;
  TOtiskSouboru otisk;
  if (!OtiskFd(r.Fd(), otisk) || !r.ReadHeader() || !r.EndSeen || r.HeaderLines.empty()) return false;
  soubor.Zaznamy.clear();
  soubor.Zaznamy.reserve(r.HeaderLines.size());
  for (const TFitHeaderLine& l : r.HeaderLines) {
    TZaznamHodnot z;
    // Original and current start equal, so Zmeneny() is false until an edit.
    z.PuvodniKlic = z.Klic = l.Key();
    z.PuvodniHodnota = z.Hodnota = l.Value();
    z.ZeSouboru = true;
    z.Karta = l.Card;
    soubor.Zaznamy.push_back(std::move(z));
  }
  soubor.Otisk = otisk;
  return true;
}

std::string SestavHlavicku(const TEditovanySoubor& soubor, size_t* karta, TChybaKarty* chyba) {
  std::string h;
  // A 2880-byte block holds 36 cards of 80 bytes; 40 records reserve (40 / 36 + 1) = 2 blocks,
  // 5760 bytes.
  h.reserve((soubor.Zaznamy.size() / 36 + 1) * TFitsReader::VelikostBloku);
  for (size_t i = 0; i < soubor.Zaznamy.size(); ++i) {
    const TZaznamHodnot& z = soubor.Zaznamy[i];
    if (z.Smazat) continue;
    // An unchanged card is copied byte for byte, keeping its original layout and comment.
    if (!z.Zmeneny()) {
      h.append(z.Karta.data(), z.Karta.size());
      continue;
    }
    TKarta k;
    const TChybaKarty c = SestavKartu(z.Klic, z.Hodnota, k);
    if (c != TChybaKarty::Zadna) {
      // The index counts deleted cards too, so it indexes Zaznamy directly, as UlozSoubor does
      // with it.
      if (karta) *karta = i;
      if (chyba) *chyba = c;
      return {};
    }
    h.append(k.data(), k.size());
  }
  h.append("END");
  // END plus 77 spaces makes one 80-byte card.
  h.resize(h.size() + 77, ' ');
  // Pads to whole blocks: 37 cards plus END are 3040 bytes, rounded up to 5760.
  h.resize((h.size() + TFitsReader::VelikostBloku - 1) / TFitsReader::VelikostBloku * TFitsReader::VelikostBloku, ' ');
  return h;
}

std::string CilovaCesta(const TCilUkladani& cil, std::string_view jmeno) {
  std::string cesta = cil.Adresar;
  // An empty folder becomes "/".
  if (cesta.empty() || cesta.back() != '/') cesta += '/';
  if (!cil.Kopie) return cesta + std::string(jmeno);
  // The extension starts at the last dot: "m31.fits" with prefix "a" and suffix "b" gives
  // "a_m31_b.fits"; for "x.fits.gz" only ".gz" is kept apart; a name without a dot is all base.
  const size_t tecka = jmeno.rfind('.');
  const std::string_view zaklad = tecka == std::string_view::npos ? jmeno : jmeno.substr(0, tecka);
  const std::string_view pripona = tecka == std::string_view::npos ? std::string_view{} : jmeno.substr(tecka);
  const std::string_view pred = Orez(cil.Predpona), po = Orez(cil.Pripona);
  if (!pred.empty()) (cesta += pred) += '_';
  cesta += zaklad;
  if (!po.empty()) (cesta += '_') += po;
  cesta += pripona;
  return cesta;
}

TVysledekSouboru UlozSoubor(const std::string& zdrojovaSlozka, const TUkladanySoubor& soubor,
                            const std::vector<TUkladanySoubor>& seznam, const TCilUkladani& cil) {
  const TEditovanySoubor& s = *soubor.Soubor;
  const std::string zdroj = zdrojovaSlozka + soubor.Jmeno;

  // The source as it is now must be the file the cards were read from.
  TFitsReader r;
  // A missing source is Chybi; any other opening failure is NelzeCist with the errno text.
  switch (r.Otevri(zdroj)) {
    case TCtenySoubor::Vysledek::Ok: break;
    case TCtenySoubor::Vysledek::Neexistuje: return Vysledek(TDuvodUkladani::Chybi);
    default: return Vysledek(TDuvodUkladani::NelzeCist, PopisChybySystemu(errno));
  }
  TOtiskSouboru ted;
  if (!OtiskFd(r.Fd(), ted)) return Vysledek(TDuvodUkladani::NelzeCist, PopisChybySystemu(errno));
  // Identity is compared before the header bytes, so a replaced file is refused without comparing
  // cards.
  if (!(ted == s.Otisk)) return Vysledek(TDuvodUkladani::ZmenenNaDisku);
  r.ReadHeader();
  if (!r.EndSeen) return Vysledek(TDuvodUkladani::BezEnd);
  size_t ctenych = 0;
  // Added cards are not in the file, so only cards read from it are counted and compared in order;
  // j advances only for them.
  for (const TZaznamHodnot& z : s.Zaznamy) ctenych += z.ZeSouboru;
  if (r.HeaderLines.size() != ctenych) return Vysledek(TDuvodUkladani::ZmenenNaDisku);
  for (size_t i = 0, j = 0; i < s.Zaznamy.size(); ++i) {
    if (!s.Zaznamy[i].ZeSouboru) continue;
    if (s.Zaznamy[i].Karta != r.HeaderLines[j++].Card) return Vysledek(TDuvodUkladani::ZmenenNaDisku);
  }
  const uint64_t velikost = static_cast<uint64_t>(ted.Velikost);
  // Clamping keeps velikost - offset from wrapping when the header places the data past the end;
  // such a file gets no data copied.
  const uint64_t offset = std::min(r.DataOffset, velikost);

  size_t chybna = 0;
  TChybaKarty chybaKarty = TChybaKarty::Zadna;
  const std::string hlavicka = SestavHlavicku(s, &chybna, &chybaKarty);
  // A successful result always holds at least the END block, so empty means a changed card failed
  // and chybna names it.
  if (hlavicka.empty()) return Vysledek(TDuvodUkladani::NeplatnaKarta, s.Zaznamy[chybna].Klic);

  // The target: the file itself (replaced), or a new name that must not exist.
  std::string cesta = CilovaCesta(cil, soubor.Jmeno);
  struct stat st {};
  TNovySoubor::Nahrazeni nahrazeni = TNovySoubor::Nahrazeni::Nenahrazovat;
  mode_t prava;
  // stat follows symbolic links, so a link to the source counts as the source.
  if (::stat(cesta.c_str(), &st) == 0) {
    const TOtiskSouboru o = OtiskStat(st);
    if (o.StejnySoubor(ted)) {
      if (cil.Kopie) return Vysledek(TDuvodUkladani::CilJeZdroj);
      // Over the file itself; through a symbolic link the file it points to is replaced.
      if (char* skutecna = ::realpath(cesta.c_str(), nullptr)) {
        cesta = skutecna;
        std::free(skutecna);
      }
      nahrazeni = TNovySoubor::Nahrazeni::Nahradit;
    } else {
      for (const TUkladanySoubor& jiny : seznam)
        if (jiny.Soubor && jiny.Soubor->Otisk.StejnySoubor(o)) return Vysledek(TDuvodUkladani::CilJeVSeznamu);
      return Vysledek(TDuvodUkladani::CilExistuje);
    }
  }
  if (nahrazeni == TNovySoubor::Nahrazeni::Nahradit) {
    // A replacement keeps all permission bits of the original (07777); a new file gets 0666 minus
    // the current mask.
    prava = st.st_mode & 07777;
  } else {
    prava = 0666 & ~AktualniMaska();
  }

  TNovySoubor novy;
  std::string chyba;
  // The data is copied from the source descriptor still open from the checks, from the data offset
  // to the size seen then.
  if (!novy.Vytvor(cesta, prava, chyba) || !novy.Zapis(hlavicka.data(), hlavicka.size(), chyba) ||
      !novy.KopirujZ(r.Fd(), offset, velikost - offset, chyba))
    return Vysledek(TDuvodUkladani::ChybaZapisu, chyba);
  // A file replaced while it was being copied is not overwritten.
  if (nahrazeni == TNovySoubor::Nahrazeni::Nahradit &&
      (::stat(cesta.c_str(), &st) != 0 || !(OtiskStat(st) == ted)))
    return Vysledek(TDuvodUkladani::ZmenenNaDisku);
  // EEXIST here means the target appeared after the stat above; it is reported as an existing
  // target, not as a write failure.
  if (!novy.Dokonci(nahrazeni, chyba)) {
    if (novy.KodChyby() == EEXIST) return Vysledek(TDuvodUkladani::CilExistuje);
    return Vysledek(TDuvodUkladani::ChybaZapisu, chyba);
  }
  // An empty result has Duvod Zadny, which Zapsano() reads as written.
  return {};
}

TVysledekUkladani UlozZmenySouboru(const std::string& zdrojovaSlozka, const std::vector<TUkladanySoubor>& seznam,
                                   const TCilUkladani& cil, const std::function<void(size_t)>& poSouboru) {
  TVysledekUkladani v;
  size_t hotovo = 0;
  for (const TUkladanySoubor& u : seznam) {
    // Entries without cards or without changes are passed over without a progress call, so hotovo
    // counts only the files tried.
    if (!u.Soubor || !u.Soubor->Zmeneny()) continue;
    TVysledekSouboru r = UlozSoubor(zdrojovaSlozka, u, seznam, cil);
    if (r.Zapsano()) {
      v.Zapsane.push_back(u.Jmeno);
      // The cards as the disk now has them (the new header, or the untouched source of a copy).
      TEditovanySoubor znovu;
      // Re-read from the source path: for a copy these are the source's unchanged cards; if
      // reading fails, the file is left with no cards, which NastavHodnotu then leaves alone.
      if (NactiHlavicku(zdrojovaSlozka + u.Jmeno, znovu)) *u.Soubor = std::move(znovu);
      else *u.Soubor = TEditovanySoubor{};
    } else if (r.Duvod == TDuvodUkladani::ChybaZapisu) {
      v.ChybnySoubor = u.Jmeno;
      v.Chyba = std::move(r);
      if (poSouboru) poSouboru(++hotovo);
      break;
    } else {
      v.Preskocene.emplace_back(u.Jmeno, std::move(r));
    }
    if (poSouboru) poSouboru(++hotovo);
  }
  return v;
}

std::string PopisUkladani(const TVysledekUkladani& v) {
  // Only NeplatnaKarta adds its Detail (the keyword) to the message; ChybaZapisu shows the
  // system's reason alone.
  auto duvod = [](const TVysledekSouboru& r) -> std::string {
    switch (r.Duvod) {
      case TDuvodUkladani::Zadny: return {};
      case TDuvodUkladani::Chybi: return std::string(TextZpravy(TZprava::NeulozenoChybi));
      case TDuvodUkladani::NelzeCist: return std::string(TextZpravy(TZprava::NeulozenoNelzeCist));
      case TDuvodUkladani::ZmenenNaDisku: return std::string(TextZpravy(TZprava::NeulozenoZmenen));
      case TDuvodUkladani::BezEnd: return std::string(TextZpravy(TZprava::NeulozenoBezEnd));
      case TDuvodUkladani::NeplatnaKarta: return fmt::format("{} {}", TextZpravy(TZprava::NeulozenoKarta), r.Detail);
      case TDuvodUkladani::CilJeZdroj: return std::string(TextZpravy(TZprava::NeulozenoCilJeZdroj));
      case TDuvodUkladani::CilJeVSeznamu: return std::string(TextZpravy(TZprava::NeulozenoCilVSeznamu));
      case TDuvodUkladani::CilExistuje: return std::string(TextZpravy(TZprava::NeulozenoCilExistuje));
      case TDuvodUkladani::ChybaZapisu: return r.Detail;
    }
    return {};
  };
  std::string t;
  // Puts a blank line before a section only when text already precedes it.
  auto odstavec = [&t] {
    if (!t.empty()) t += "\n\n";
  };
  if (v.Zapsane.empty()) {
    t += TextZpravy(TZprava::NicNeulozeno);
  } else {
    t += TextZpravy(TZprava::Ulozeno);
    for (const std::string& j : v.Zapsane) (t += '\n') += j;
  }
  if (!v.Preskocene.empty()) {
    odstavec();
    t += TextZpravy(TZprava::Neulozeno);
    for (const auto& [jmeno, r] : v.Preskocene) t += fmt::format("\n{}: {}", jmeno, duvod(r));
  }
  if (!v.ChybnySoubor.empty()) {
    odstavec();
    // The Zastaveno text is used as a runtime format string, with the file name as its argument.
    t += fmt::format(fmt::runtime(TextZpravy(TZprava::Zastaveno)), v.ChybnySoubor);
    (t += '\n') += duvod(v.Chyba);
  }
  return t;
}

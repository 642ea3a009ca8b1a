// The header editor's cards of FITS files, and writing an edited header back: over the file
// or into a copy.
//
// A file's cards are read once (NactiHlavicku) with the identity of the file they came from.
// Writing (UlozSoubor) re-reads the header and refuses a file that changed on disk since then
// (another inode, size or modification time, or other header bytes) or whose END was not seen.
// The new file is the cards (unchanged ones as their original 80 bytes), END, blank cards to
// whole 2880-byte blocks, and the source's bytes from its data offset to its end, copied file to
// file (never whole in memory). It is written beside the target and put in place complete
// (TNovySoubor): the original is untouched by any failure. A copy never replaces a file: not
// the source, not another listed file, not a file outside the list.
// User-interface thread in the viewer; no shared state, so tests may call from any thread.
#pragma once

#include "common/soubor_io.h"  // VytvorSlozku

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/karty_fits.h"

// One card of the editor.
struct TZaznamHodnot {
  std::string PuvodniKlic;     // keyword as read; empty for an added card
  std::string PuvodniHodnota;  // value text as read (the reader's trimmed Value); empty when added
  std::string Klic;
  std::string Hodnota;
  bool Smazat = false;
  bool ZeSouboru = false;  // read from the file: Karta holds its original bytes
  TKarta Karta{};

  // Marked for deletion, or keyword or value differ from what was read (an added card always).
  bool Zmeneny() const { return Smazat || !ZeSouboru || Klic != PuvodniKlic || Hodnota != PuvodniHodnota; }
};

// The cards of one file, in header order, added cards at the end.
struct TEditovanySoubor {
  std::vector<TZaznamHodnot> Zaznamy;
  TOtiskSouboru Otisk;  // of the file when its cards were read

  uint32_t PocetZaznamu() const { return static_cast<uint32_t>(Zaznamy.size()); }
  bool Zmeneny() const;
  // Appends an added card.
  void PridejKartu(std::string_view klic, std::string_view hodnota);
  // The batch edit of one file: the first card not marked for deletion whose read or current
  // keyword is `klic` gets the value; a file without one gets an added card. A file without
  // cards (its header was unreadable) is left alone. False when nothing changed.
  bool NastavHodnotu(std::string_view klic, std::string_view hodnota);
};

// Loads the cards of the file `cesta` when its header is usable and has at least one card;
// otherwise `soubor` is left as it was and false returned.
bool NactiHlavicku(const std::string& cesta, TEditovanySoubor& soubor);

// The new header of a file: its cards that are not marked for deletion, END and blank cards to
// a multiple of 36 cards. Empty when a changed card is not a valid card (`karta` its index).
std::string SestavHlavicku(const TEditovanySoubor& soubor, size_t* karta = nullptr, TChybaKarty* chyba = nullptr);

// Where a save writes.
struct TCilUkladani {
  bool Kopie = false;      // copies with prefix and suffix; else the files' own names
  std::string Predpona;    // trimmed, then "_" after it when not empty
  std::string Pripona;     // trimmed, then "_" before it when not empty
  std::string Adresar;     // target folder; a separator is added only when it has none at its end
};
// The target path of the listed file `jmeno`.
std::string CilovaCesta(const TCilUkladani& cil, std::string_view jmeno);

// Why one file was not written.
enum class TDuvodUkladani : uint8_t {
  Zadny,
  Chybi,             // the source is gone
  NelzeCist,         // cannot be opened or its header read
  ZmenenNaDisku,     // changed since its cards were read
  BezEnd,            // its header has no END
  NeplatnaKarta,     // a changed card is not valid (Detail: keyword)
  CilJeZdroj,        // a copy would replace its own source
  CilJeVSeznamu,     // a copy would replace another listed file
  CilExistuje,       // the target exists and is not the file itself
  ChybaZapisu,       // writing failed (Detail: the system's reason)
};

struct TVysledekSouboru {
  TDuvodUkladani Duvod = TDuvodUkladani::Zadny;
  std::string Detail;
  bool Zapsano() const { return Duvod == TDuvodUkladani::Zadny; }
};

// One file of a save: its name in the list and its cards.
struct TUkladanySoubor {
  std::string Jmeno;
  TEditovanySoubor* Soubor = nullptr;
};

// Writes the changed file `jmeno` of `zdrojovaSlozka` (ending with "/") to its target.
// `seznam` is every listed file, so that a copy never lands on one of them.
TVysledekSouboru UlozSoubor(const std::string& zdrojovaSlozka, const TUkladanySoubor& soubor,
                            const std::vector<TUkladanySoubor>& seznam, const TCilUkladani& cil);

struct TVysledekUkladani {
  std::vector<std::string> Zapsane;                                       // in list order
  std::vector<std::pair<std::string, TVysledekSouboru>> Preskocene;       // skipped, the save went on
  std::string ChybnySoubor;                                               // the file the save stopped at
  TVysledekSouboru Chyba;                                                 // and why
  bool Uplne() const { return Preskocene.empty() && ChybnySoubor.empty(); }
};

// Writes every changed file of `seznam`, in order. A file that is gone, unreadable, changed on
// disk, without END, or whose target is refused is skipped; a failed write stops the save.
// After each written file its cards are read again from its source, so they show what is on
// disk. `poSouboru` (may be empty) runs after every file with the number done so far.
TVysledekUkladani UlozZmenySouboru(const std::string& zdrojovaSlozka, const std::vector<TUkladanySoubor>& seznam,
                                   const TCilUkladani& cil, const std::function<void(size_t)>& poSouboru = {});

// The message after a save: the files written, the files skipped with their reasons, and the
// file the save stopped at with the system's reason; in the language in force.
std::string PopisUkladani(const TVysledekUkladani& vysledek);

// Moving files aside: a file is renamed into the folder "_smazano_" of its own folder under the
// same name, and its companions follow it. Nothing is ever erased, copied or replaced: every
// move is one rename that refuses to overwrite (renameat2 with RENAME_NOREPLACE), made
// relative to descriptors of the two folders, so a path swapped meanwhile cannot redirect it.
// Errors are values, one per file. Any thread; one mover is used by one thread at a time.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The deleted-files folder's name inside the current folder.
inline constexpr std::string_view SlozkaSmazanych = "_smazano_";

enum class TChybaPresunu : uint8_t {
  Zadna,                 // moved
  NeplatneJmeno,         // empty, ".", "..", "_smazano_", or a name with '/'
  SlozkaNedostupna,      // the current folder cannot be opened
  UvnitrSmazanych,       // the current folder is itself a "_smazano_" folder
  SmazaneNelzeVytvorit,  // "_smazano_" is missing and cannot be created
  SmazaneNeniSlozka,     // "_smazano_" is a file, a symbolic link or something else
  Neexistuje,            // the file is not in the folder (any more)
  CilExistuje,           // "_smazano_" already holds an entry of that name
  NelzePresunout,        // any other refusal of the rename (rights, read-only, ...): Errno
};

// The outcome of moving one file.
struct TPresunutiSouboru {
  TChybaPresunu Chyba = TChybaPresunu::Zadna;
  int Errno = 0;                                 // the system's reason for NelzePresunout
  std::vector<std::string> Pruvodci;             // companions moved with the file
  std::vector<std::string> NepresunutiPruvodci;  // companions that stayed where they were
  bool DrivePresunut = false;  // moved already by this mover, as an earlier file's companion
  bool Presunut() const { return Chyba == TChybaPresunu::Zadna; }
};

// The prefix that names a file's companions: the name up to its last '.' (the whole name when
// it has none). "M31.2024.fits" gives "M31.2024".
std::string_view PredponaPruvodcu(std::string_view soubor);

// True when the folder entry `jmeno` is a companion of the file `soubor`: it begins with the
// prefix, which is not empty, and continues with a character that is not an ASCII letter or
// digit (a byte above 127 counts as a letter). Never the file itself, ".", ".." or
// "_smazano_". So light_1.fits has light_1.xml and light_1.fits.bak, not light_10.fits.
bool JePruvodce(std::string_view soubor, std::string_view jmeno);

// Moves files of one folder aside. The constructor opens the folder, creates "_smazano_" in it
// when missing (one level, nothing else) and opens that; a folder whose last component is
// "_smazano_" is refused, so moving never runs inside itself. When this preparation fails,
// every Presun reports its reason and nothing is touched.
class TPresouvac {
 public:
  explicit TPresouvac(const std::string& adresar);
  ~TPresouvac();
  TPresouvac(const TPresouvac&) = delete;
  TPresouvac& operator=(const TPresouvac&) = delete;

  // Zadna when the folders are ready.
  TChybaPresunu Stav() const { return stav_; }
  int Errno() const { return errno_; }

  // Moves the file `jmeno` (a name in the folder, no path) aside and, when that succeeded,
  // every companion of it that is in the folder then. A companion whose move fails stays
  // (listed in NepresunutiPruvodci); the file's own failure moves nothing at all. A file that
  // this mover moved before as a companion counts as moved (DrivePresunut).
  TPresunutiSouboru Presun(const std::string& jmeno);

 private:
  // One rename into "_smazano_"; Zadna or the reason.
  TChybaPresunu Prejmenuj(const std::string& jmeno, int& chyba);

  std::set<std::string> presunutiPruvodci_;
  int adresar_ = -1;
  int smazane_ = -1;
  TChybaPresunu stav_ = TChybaPresunu::Zadna;
  int errno_ = 0;
};

// A file written beside its target and put in place only when complete.
//
// The content goes into a file of the target's folder that has no name yet (O_TMPFILE), or,
// where the file system cannot do that, a hidden temporary name. Dokonci flushes it with fsync
// and then gives it the target's name in one step: replacing the target or never replacing an
// existing file (an unnamed file that replaces the target is first linked under a hidden
// temporary name, which is then renamed over the target). Until then the target is untouched;
// a write that fails, or an object destroyed before Dokonci, removes everything it wrote.
// A process killed meanwhile leaves the target as it was, but it can leave a hidden temporary
// file ".<name>.<25 hex digits>" beside it, <name> being the target's name cut to its first 228
// bytes (so that the entry stays within 255): with O_TMPFILE a complete copy when killed between
// that link and the rename, with the fallback a partial one at any moment. The file is locked
// while its process writes it; Vytvor removes the temporaries of that exact name pattern that
// are unlocked and whose process (named in them) has ended, and no other file.
// Errors are texts "<path>: <what>: <reason>". One thread at a time per object.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

class TNovySoubor {
 public:
  enum class Nahrazeni { Nahradit, Nenahrazovat };

  TNovySoubor() = default;
  TNovySoubor(const TNovySoubor&) = delete;
  TNovySoubor& operator=(const TNovySoubor&) = delete;
  ~TNovySoubor() { Zahod(); }

  // Starts a new file for the target path `cil` (its folder must exist) with permissions
  // `prava` (not reduced by the umask), after removing the stale temporaries of `cil`.
  bool Vytvor(const std::string& cil, mode_t prava, std::string& chyba);
  // Appends bytes; false (and the reason) on any failure, a full disk or a file-size limit too.
  bool Zapis(const void* data, size_t delka, std::string& chyba);
  // Appends `delka` bytes of the open file `zdroj` from `pozice` (kernel copy where it can).
  bool KopirujZ(int zdroj, uint64_t pozice, uint64_t delka, std::string& chyba);
  // Flushes the content and names the file `cil`. With Nenahrazovat an existing target is
  // left alone and the call fails with EEXIST's text. The folder entry is flushed too. Without
  // `trvale` nothing is flushed: a crash may then lose the new file, never the old one.
  bool Dokonci(Nahrazeni nahrazeni, std::string& chyba, bool trvale = true);
  // Drops an unfinished file.
  void Zahod();

  int Fd() const { return fd_; }
  // The system's error code of the last failure (EEXIST: the target exists).
  int KodChyby() const { return kod_; }

 private:
  bool Selhani(const char* co, int kod, std::string& chyba);

  std::string cil_;
  std::string slozka_;
  std::string docasny_;  // named temporary file of the fallback; empty with O_TMPFILE
  int fd_ = -1;
  int kod_ = 0;
};

// The process's file-creation mask.
mode_t AktualniMaska();

// The folder part of a path ("." for a bare name, "/" for the root).
std::string SlozkaCesty(const std::string& cesta);

/*
 * Moves a file and its companions into the deleted-files folder. The constructor opens the folder
 * and "_smazano_" once and keeps any failure in stav_. Presun renames the named file through
 * Prejmenuj, then lists the folder for names JePruvodce accepts and renames those. The set of
 * moved companions lives as long as the mover, so a later file already taken as a companion counts
 * as moved.
 */
#include "common/presun_souboru.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

bool Zvlastni(std::string_view jmeno) {
  return jmeno.empty() || jmeno == "." || jmeno == ".." || jmeno == SlozkaSmazanych ||
         jmeno.find('/') != std::string_view::npos;
}

bool PismenoNeboCislice(unsigned char c) {
  // A byte above 127 counts as a letter, so a multibyte character right after the prefix continues
  // the name rather than separating it.
  return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The folder's last component, trailing separators left out.
std::string_view PosledniSlozka(std::string_view cesta) {
  while (cesta.size() > 1 && cesta.back() == '/') cesta.remove_suffix(1);
  const size_t lomitko = cesta.rfind('/');
  return lomitko == std::string_view::npos ? cesta : cesta.substr(lomitko + 1);
}

}  // namespace

std::string_view PredponaPruvodcu(std::string_view soubor) {
  const size_t tecka = soubor.rfind('.');
  return tecka == std::string_view::npos ? soubor : soubor.substr(0, tecka);
}

bool JePruvodce(std::string_view soubor, std::string_view jmeno) {
  const std::string_view predpona = PredponaPruvodcu(soubor);
  if (predpona.empty() || jmeno == soubor || Zvlastni(jmeno)) return false;
  // "light_1.fits" gives the prefix "light_1". "light_1.xml" continues with '.' and qualifies;
  // "light_10.fits" continues with '1' and does not; "light_1" alone is no longer than the prefix.
  return jmeno.size() > predpona.size() && jmeno.starts_with(predpona) &&
         !PismenoNeboCislice(static_cast<unsigned char>(jmeno[predpona.size()]));
}

TPresouvac::TPresouvac(const std::string& adresar) {
  if (PosledniSlozka(adresar) == SlozkaSmazanych) {
    stav_ = TChybaPresunu::UvnitrSmazanych;
    return;
  }
  adresar_ = ::open(adresar.empty() ? "." : adresar.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (adresar_ < 0) {
    errno_ = errno;
    stav_ = TChybaPresunu::SlozkaNedostupna;
    return;
  }
  const std::string smazane(SlozkaSmazanych);
  if (::mkdirat(adresar_, smazane.c_str(), 0777) != 0 && errno != EEXIST) {
    errno_ = errno;
    stav_ = TChybaPresunu::SmazaneNelzeVytvorit;
    return;
  }
  // A symbolic link is never followed, a file is no folder: both are refused here.
  smazane_ = ::openat(adresar_, smazane.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (smazane_ < 0) {
    errno_ = errno;
    // ENOENT means the folder vanished after mkdirat. Any other errno, such as ELOOP for a link or
    // ENOTDIR for a file, gives SmazaneNeniSlozka.
    stav_ = errno_ == ENOENT ? TChybaPresunu::SmazaneNelzeVytvorit : TChybaPresunu::SmazaneNeniSlozka;
  }
}

TPresouvac::~TPresouvac() {
  // Descriptors stay -1 until opened, so a constructor that stopped early closes only what it
  // opened.
  if (smazane_ >= 0) ::close(smazane_);
  if (adresar_ >= 0) ::close(adresar_);
}

TChybaPresunu TPresouvac::Prejmenuj(const std::string& jmeno, int& chyba) {
  chyba = 0;
  // The entry keeps its name inside "_smazano_", and RENAME_NOREPLACE turns an existing target
  // into EEXIST instead of overwriting it.
  if (::renameat2(adresar_, jmeno.c_str(), smazane_, jmeno.c_str(), RENAME_NOREPLACE) == 0)
    return TChybaPresunu::Zadna;
  chyba = errno;
  switch (chyba) {
    case ENOENT: return TChybaPresunu::Neexistuje;
    case EEXIST: return TChybaPresunu::CilExistuje;
    default: return TChybaPresunu::NelzePresunout;
  }
}

TPresunutiSouboru TPresouvac::Presun(const std::string& jmeno) {
  TPresunutiSouboru v;
  // A preparation failure is reported again for every file, with its errno.
  if (stav_ != TChybaPresunu::Zadna) {
    v.Chyba = stav_;
    v.Errno = errno_;
    return v;
  }
  if (Zvlastni(jmeno)) {
    v.Chyba = TChybaPresunu::NeplatneJmeno;
    return v;
  }
  v.Chyba = Prejmenuj(jmeno, v.Errno);
  // After "a.fits" took "a.xml" as a companion, moving "a.xml" finds no entry; the set turns that
  // ENOENT into success.
  if (v.Chyba == TChybaPresunu::Neexistuje && presunutiPruvodci_.contains(jmeno)) {
    v.Chyba = TChybaPresunu::Zadna;
    v.Errno = 0;
    v.DrivePresunut = true;
    return v;
  }
  if (!v.Presunut() || PredponaPruvodcu(jmeno).empty()) return v;

  // The companions are listed first and moved afterwards, so that the renames do not disturb
  // the listing. A fresh descriptor reads the folder from its start.
  std::vector<std::string> pruvodci;
  const int fd = ::openat(adresar_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    // fdopendir takes over fd and closedir closes it; fd is closed here only when fdopendir fails.
    // A folder that cannot be listed yields no companions.
    if (DIR* d = ::fdopendir(fd)) {
      while (const dirent* z = ::readdir(d))
        if (JePruvodce(jmeno, z->d_name)) pruvodci.emplace_back(z->d_name);
      ::closedir(d);
    } else {
      ::close(fd);
    }
  }
  // Sorting makes the order of the moves and of the result lists independent of the directory's
  // order.
  std::sort(pruvodci.begin(), pruvodci.end());
  for (std::string& p : pruvodci) {
    int chyba = 0;
    if (Prejmenuj(p, chyba) == TChybaPresunu::Zadna) {
      presunutiPruvodci_.insert(p);
      v.Pruvodci.push_back(std::move(p));
    } else {
      v.NepresunutiPruvodci.push_back(std::move(p));
    }
  }
  return v;
}

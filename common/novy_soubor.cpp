#include "common/novy_soubor.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "common/soubor_io.h"

namespace {

std::string Jmeno(const std::string& cesta) {
  const size_t lomitko = cesta.rfind('/');
  return lomitko == std::string::npos ? cesta : cesta.substr(lomitko + 1);
}

// The hex digits after ".<name>." of a temporary name: the process id (8), a time (9) and a
// counter (8), lower case.
constexpr size_t CislicPid = 8;
constexpr size_t CislicDocasneho = 25;

// The target's name as its temporary names hold it: cut so that they stay within the longest
// name a folder entry may have.
std::string JmenoVDocasnem(const std::string& cil) {
  constexpr size_t NejdelsiJmeno = 255;
  return Jmeno(cil).substr(0, NejdelsiJmeno - 2 - CislicDocasneho);
}

// A hidden name beside the target that no other process is likely to pick: ".<name>.<unique>".
std::string DocasneJmeno(const std::string& slozka, const std::string& cil) {
  static std::atomic<unsigned> citac{0};
  const auto t = std::chrono::steady_clock::now().time_since_epoch().count();
  char pripona[64];
  std::snprintf(pripona, sizeof pripona, ".%08x%09llx%08x", static_cast<unsigned>(::getpid()),
                static_cast<unsigned long long>(t) & 0xFFFFFFFFFull, citac.fetch_add(1));
  return slozka + "/." + JmenoVDocasnem(cil) + pripona;
}

// A name that DocasneJmeno makes for the target named `cil`, and the process that made it.
bool JeDocasneJmeno(std::string_view jmeno, std::string_view cil, pid_t& pid) {
  if (jmeno.size() != cil.size() + 2 + CislicDocasneho || jmeno[0] != '.' ||
      jmeno.substr(1, cil.size()) != cil || jmeno[cil.size() + 1] != '.')
    return false;
  const std::string_view cislice = jmeno.substr(cil.size() + 2);
  uint64_t p = 0;
  for (size_t i = 0; i < cislice.size(); ++i) {
    const char c = cislice[i];
    const int h = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (h < 0) return false;
    if (i < CislicPid) p = p << 4 | static_cast<uint64_t>(h);
  }
  pid = static_cast<pid_t>(p);
  return p > 0 && p <= static_cast<uint64_t>(std::numeric_limits<pid_t>::max());
}

// Removes the temporaries of the target `cil` in `slozka` that a process which has ended left
// behind: a process still running may be writing its own, and a locked file is being written
// (perhaps by a process this one cannot see).
void OdstranOpusteneDocasne(const std::string& slozka, const std::string& cil) {
  DIR* d = ::opendir(slozka.c_str());
  if (!d) return;
  const std::string jmeno = JmenoVDocasnem(cil);
  const int dfd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    pid_t pid = 0;
    if (!JeDocasneJmeno(e->d_name, jmeno, pid) || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat otevreny {}, jmenem {};
    if (::fstat(fd, &otevreny) == 0 && S_ISREG(otevreny.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dfd, e->d_name, &jmenem, AT_SYMLINK_NOFOLLOW) == 0 && jmenem.st_dev == otevreny.st_dev &&
        jmenem.st_ino == otevreny.st_ino)
      ::unlinkat(dfd, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(d);
}

std::string ProcCesta(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

void SynchronizujSlozku(const std::string& slozka) {
  const int dfd = ::open(slozka.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

mode_t AktualniMaska() {
  const mode_t maska = ::umask(0);
  ::umask(maska);
  return maska;
}

std::string SlozkaCesty(const std::string& cesta) {
  const size_t lomitko = cesta.rfind('/');
  if (lomitko == std::string::npos) return ".";
  if (lomitko == 0) return "/";
  return cesta.substr(0, lomitko);
}

bool TNovySoubor::Selhani(const char* co, int kod, std::string& chyba) {
  chyba = cil_ + ": " + co + ": " + PopisChybySystemu(kod);
  kod_ = kod;
  Zahod();
  return false;
}

bool TNovySoubor::Vytvor(const std::string& cil, mode_t prava, std::string& chyba) {
  Zahod();
  cil_ = cil;
  slozka_ = SlozkaCesty(cil);
  OdstranOpusteneDocasne(slozka_, cil_);
  fd_ = ::open(slozka_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, prava & 07777);
  if (fd_ >= 0 && ::access(ProcCesta(fd_).c_str(), F_OK) != 0) {
    // Without /proc the unnamed file could never be given a name.
    ::close(fd_);
    fd_ = -1;
    errno = EOPNOTSUPP;
  }
  if (fd_ < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Selhani("cannot create a file", errno, chyba);
    // The file system has no unnamed files: a hidden temporary name.
    for (int pokus = 0; pokus < 100 && fd_ < 0; ++pokus) {
      docasny_ = DocasneJmeno(slozka_, cil);
      fd_ = ::open(docasny_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, prava & 07777);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
      const int kod = errno;
      docasny_.clear();
      return Selhani("cannot create a file", kod, chyba);
    }
  }
  // The permissions asked for, whatever the umask.
  if (::fchmod(fd_, prava & 07777) != 0) {
    // Keeping them is a courtesy; the content is what matters.
  }
  // Held until the file is named or dropped: a temporary name of a locked file is in use.
  ::flock(fd_, LOCK_EX | LOCK_NB);
  return true;
}

bool TNovySoubor::Zapis(const void* data, size_t delka, std::string& chyba) {
  const auto* p = static_cast<const char*>(data);
  while (delka > 0) {
    const ssize_t n = ::write(fd_, p, delka);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Selhani("cannot write", errno, chyba);
    }
    p += n;
    delka -= static_cast<size_t>(n);
  }
  return true;
}

bool TNovySoubor::KopirujZ(int zdroj, uint64_t pozice, uint64_t delka, std::string& chyba) {
  bool jadro = true;
  std::vector<char> buffer;
  while (delka > 0) {
    if (jadro) {
      loff_t od = static_cast<loff_t>(pozice);
      const size_t kus = static_cast<size_t>(std::min<uint64_t>(delka, 1u << 30));
      const ssize_t n = ::copy_file_range(zdroj, &od, fd_, nullptr, kus, 0);
      if (n > 0) {
        pozice += static_cast<uint64_t>(n);
        delka -= static_cast<uint64_t>(n);
        continue;
      }
      if (n == 0) return Selhani("cannot read the source", EIO, chyba);  // it ended early
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF)
        return Selhani("cannot write", errno, chyba);
      jadro = false;  // not between these two files: copy through a buffer
      buffer.resize(1u << 20);
    }
    const size_t kus = static_cast<size_t>(std::min<uint64_t>(delka, buffer.size()));
    const ssize_t n = ::pread(zdroj, buffer.data(), kus, static_cast<off_t>(pozice));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Selhani("cannot read the source", n < 0 ? errno : EIO, chyba);
    if (!Zapis(buffer.data(), static_cast<size_t>(n), chyba)) return false;
    pozice += static_cast<uint64_t>(n);
    delka -= static_cast<uint64_t>(n);
  }
  return true;
}

bool TNovySoubor::Dokonci(Nahrazeni nahrazeni, std::string& chyba, bool trvale) {
  if (fd_ < 0) {
    chyba = cil_ + ": nothing to finish";
    return false;
  }
  if (trvale && ::fsync(fd_) != 0) return Selhani("cannot flush", errno, chyba);
  if (docasny_.empty()) {
    // An unnamed file: link it under its name (never replacing), or under a temporary name
    // that then replaces the target.
    const std::string proc = ProcCesta(fd_);
    if (nahrazeni == Nahrazeni::Nenahrazovat) {
      if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, cil_.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return Selhani("cannot create the file", errno, chyba);
    } else {
      std::string docasny;
      int kod = EEXIST;
      for (int pokus = 0; pokus < 100 && kod == EEXIST; ++pokus) {
        docasny = DocasneJmeno(slozka_, cil_);
        kod = ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, docasny.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
      }
      if (kod != 0) return Selhani("cannot create the file", kod, chyba);
      if (::rename(docasny.c_str(), cil_.c_str()) != 0) {
        kod = errno;
        ::unlink(docasny.c_str());
        return Selhani("cannot replace the file", kod, chyba);
      }
    }
  } else {
    int vysledek;
    if (nahrazeni == Nahrazeni::Nenahrazovat) {
      vysledek = ::renameat2(AT_FDCWD, docasny_.c_str(), AT_FDCWD, cil_.c_str(), RENAME_NOREPLACE);
      if (vysledek != 0 && errno == EINVAL) {
        // No RENAME_NOREPLACE here: a hard link fails the same way on an existing name.
        vysledek = ::link(docasny_.c_str(), cil_.c_str());
        if (vysledek == 0) ::unlink(docasny_.c_str());
      }
    } else {
      vysledek = ::rename(docasny_.c_str(), cil_.c_str());
    }
    if (vysledek != 0)
      return Selhani(nahrazeni == Nahrazeni::Nenahrazovat ? "cannot create the file" : "cannot replace the file",
                     errno, chyba);
    docasny_.clear();
  }
  ::close(fd_);  // the content is flushed and named; a late close error changes nothing
  fd_ = -1;
  if (trvale) SynchronizujSlozku(slozka_);
  return true;
}

void TNovySoubor::Zahod() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!docasny_.empty()) ::unlink(docasny_.c_str());
  docasny_.clear();
}

/*
 * Opens image files for reading, reads byte ranges exactly, takes file fingerprints, writes files
 * atomically and creates folders. TCtenySoubor owns one descriptor and the size taken at open
 * time. Otevri must succeed before Cti or CtiPoKusech can return true. Error texts come from
 * PopisChybySystemu, which uses the C locale.
 */
#include "common/soubor_io.h"

#include "common/novy_soubor.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

TOtiskSouboru OtiskStat(const struct stat& st) {
  TOtiskSouboru o;
  o.Zarizeni = st.st_dev;
  o.Uzel = st.st_ino;
  o.Velikost = static_cast<int64_t>(st.st_size);
  o.ZmenaS = static_cast<int64_t>(st.st_mtim.tv_sec);
  o.ZmenaNs = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return o;
}

bool OtiskFd(int fd, TOtiskSouboru& o) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  o = OtiskStat(st);
  return true;
}

// The members start as -1 and 0, so the move assignment's Zavri closes nothing here.
TCtenySoubor::TCtenySoubor(TCtenySoubor&& o) noexcept { *this = std::move(o); }

TCtenySoubor& TCtenySoubor::operator=(TCtenySoubor&& o) noexcept {
  if (this != &o) {
    Zavri();
    // The swap hands the source the closed state that Zavri just set, so the source's destructor
    // closes nothing.
    std::swap(fd_, o.fd_);
    std::swap(velikost_, o.velikost_);
  }
  return *this;
}

TCtenySoubor::Vysledek TCtenySoubor::Otevri(const std::string& cesta) {
  Zavri();
  const int fd = ::open(cesta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  // Only a missing path or a non-folder path component counts as absent; any other error, such as
  // EACCES, is NelzeOtevrit.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Vysledek::Neexistuje : Vysledek::NelzeOtevrit;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    ::close(fd);
    return Vysledek::NelzeOtevrit;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Vysledek::NeniSoubor;
  }
  // Regular files never block; clear the flag so reads behave normally.
  const int fl = fcntl(fd, F_GETFL);
  // If F_GETFL fails, the descriptor stays non-blocking and the open still succeeds.
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  fd_ = fd;
  velikost_ = static_cast<uint64_t>(st.st_size);
  return Vysledek::Ok;
}

void TCtenySoubor::Zavri() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  velikost_ = 0;
}

bool TCtenySoubor::Cti(uint64_t pozice, void* cil, size_t delka) const {
  if (fd_ < 0) return false;
  auto* p = static_cast<uint8_t*>(cil);
  while (delka > 0) {
    // Each pread asks for at most 1 GiB, so a 3 GiB read takes at least three calls.
    const size_t kus = delka > (1u << 30) ? (1u << 30) : delka;
    const ssize_t n = ::pread(fd_, p, kus, static_cast<off_t>(pozice));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A zero return means the end of the file came before `delka` bytes, which counts as failure.
    if (n == 0) return false;
    p += n;
    pozice += static_cast<uint64_t>(n);
    delka -= static_cast<size_t>(n);
  }
  return true;
}

std::string PopisChybySystemu(int cislo) {
  // The C locale is created once per process; if that fails, for example errno 13 gives "error
  // 13".
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (c) return strerror_l(cislo, c);
  return fmt::format("error {}", cislo);
}

bool ZapisSouborBezpecne(const std::string& cesta, const uint8_t* data, size_t delka, bool trvale,
                         std::string& chyba) {
  TNovySoubor soubor;
  return soubor.Vytvor(cesta, 0666 & ~AktualniMaska(), chyba) && soubor.Zapis(data, delka, chyba) &&
         soubor.Dokonci(TNovySoubor::Nahrazeni::Nahradit, chyba, trvale);
}

bool VytvorSlozku(const std::string& slozka, std::string& chyba) {
  std::string cesta;
  size_t i = 0;
  while (i <= slozka.size()) {
    const size_t dalsi = slozka.find('/', i);
    const size_t konec = dalsi == std::string::npos ? slozka.size() : dalsi;
    cesta = slozka.substr(0, konec);
    i = konec + 1;
    // Tracing "/a/b": the prefixes "", "/a" and "/a/b" are tried, and the empty one is skipped. A
    // prefix ending in "/", which comes from a doubled or trailing slash, is skipped as well.
    if (cesta.empty() || cesta.back() == '/' || konec == 0) continue;
    if (::mkdir(cesta.c_str(), 0777) != 0 && errno != EEXIST) {
      chyba = cesta + ": " + PopisChybySystemu(errno);
      return false;
    }
  }
  struct stat st {};
  // The loop accepts EEXIST even when a file stands there, so this check confirms that the result
  // is a folder.
  if (::stat(slozka.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    chyba = slozka + ": " + PopisChybySystemu(::stat(slozka.c_str(), &st) != 0 ? errno : ENOTDIR);
    return false;
  }
  return true;
}

#include "common/soubor_io.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

TCtenySoubor::TCtenySoubor(TCtenySoubor&& o) noexcept { *this = std::move(o); }

TCtenySoubor& TCtenySoubor::operator=(TCtenySoubor&& o) noexcept {
  if (this != &o) {
    Zavri();
    std::swap(fd_, o.fd_);
    std::swap(velikost_, o.velikost_);
  }
  return *this;
}

TCtenySoubor::Vysledek TCtenySoubor::Otevri(const std::string& cesta) {
  Zavri();
  const int fd = ::open(cesta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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
    const size_t kus = delka > (1u << 30) ? (1u << 30) : delka;
    const ssize_t n = ::pread(fd_, p, kus, static_cast<off_t>(pozice));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    p += n;
    pozice += static_cast<uint64_t>(n);
    delka -= static_cast<size_t>(n);
  }
  return true;
}

namespace {

bool ZapisVse(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n > (1u << 30) ? (1u << 30) : n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (k == 0) {
      errno = EIO;
      return false;
    }
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

std::string PopisChybySystemu(int cislo) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (c) return strerror_l(cislo, c);
  return fmt::format("error {}", cislo);
}

bool ZapisSouborBezpecne(const std::string& cesta, const uint8_t* data, size_t delka, bool trvale,
                         std::string& chyba) {
  const size_t lomitko = cesta.rfind('/');
  const std::string slozka = lomitko == std::string::npos ? "."
                             : lomitko == 0               ? "/"
                                                          : cesta.substr(0, lomitko);
  const std::string jmeno = lomitko == std::string::npos ? cesta : cesta.substr(lomitko + 1);
  if (jmeno.empty()) {
    chyba = fmt::format("cannot write \"{}\": no file name", cesta);
    return false;
  }
  static std::atomic<uint32_t> citac{0};
  std::string docasny;
  int fd = -1;
  for (int pokus = 0; pokus < 100 && fd < 0; ++pokus) {
    const auto ted = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    docasny = fmt::format("{}/.{}.{:x}{:04x}.tmp", slozka, jmeno,
                          static_cast<uint32_t>(ted ^ (ted >> 32)) ^ static_cast<uint32_t>(getpid()),
                          citac.fetch_add(1) & 0xFFFF);
    fd = ::open(docasny.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    chyba = fmt::format("cannot create a file in \"{}\": {}", slozka, PopisChybySystemu(errno));
    return false;
  }
  bool ok = ZapisVse(fd, data, delka) && (!trvale || ::fsync(fd) == 0);
  int cislo = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    cislo = errno;
  }
  if (ok && ::rename(docasny.c_str(), cesta.c_str()) != 0) {
    ok = false;
    cislo = errno;
  }
  if (!ok) {
    ::unlink(docasny.c_str());
    chyba = fmt::format("cannot write \"{}\": {}", cesta, PopisChybySystemu(cislo));
    return false;
  }
  const int fdSlozky = trvale ? ::open(slozka.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (fdSlozky >= 0) {
    ::fsync(fdSlozky);
    ::close(fdSlozky);
  }
  return true;
}

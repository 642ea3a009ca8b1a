// Read-only access to image files. Only regular files are image files: the file is opened
// non-blocking and checked with fstat, so a FIFO or a folder with an image name is refused
// without blocking. Reads loop until done; a short read is a failure.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Which file, in which state: device, inode, size and modification time.
struct TOtiskSouboru {
  dev_t Zarizeni = 0;
  ino_t Uzel = 0;
  int64_t Velikost = -1;
  int64_t ZmenaS = 0;
  int64_t ZmenaNs = 0;
  bool operator==(const TOtiskSouboru&) const = default;
  bool StejnySoubor(const TOtiskSouboru& o) const {
    return Velikost >= 0 && Zarizeni == o.Zarizeni && Uzel == o.Uzel;
  }
};
TOtiskSouboru OtiskStat(const struct stat& st);
// The state of an open file; false when fstat fails.
bool OtiskFd(int fd, TOtiskSouboru& o);

class TCtenySoubor {
 public:
  enum class Vysledek { Ok, Neexistuje, NeniSoubor, NelzeOtevrit };

  TCtenySoubor() = default;
  TCtenySoubor(const TCtenySoubor&) = delete;
  TCtenySoubor& operator=(const TCtenySoubor&) = delete;
  TCtenySoubor(TCtenySoubor&& o) noexcept;
  TCtenySoubor& operator=(TCtenySoubor&& o) noexcept;
  ~TCtenySoubor() { Zavri(); }

  Vysledek Otevri(const std::string& cesta);
  void Zavri();
  bool Otevreny() const { return fd_ >= 0; }
  // Size at open time.
  uint64_t Velikost() const { return velikost_; }
  // Reads exactly `delka` bytes at `pozice`; false on error, end of file or a short read.
  bool Cti(uint64_t pozice, void* cil, size_t delka) const;
  // As Cti, in pieces of KusCteni bytes: after each piece `poKusu(precteno)` is called with the
  // bytes read so far, so that a long read gives its caller steps (a few milliseconds apart
  // from the page cache).
  static constexpr size_t KusCteni = size_t{4} << 20;
  template <class F>
  bool CtiPoKusech(uint64_t pozice, void* cil, size_t delka, const F& poKusu) const {
    auto* p = static_cast<uint8_t*>(cil);
    for (size_t precteno = 0; precteno < delka;) {
      const size_t kus = delka - precteno < KusCteni ? delka - precteno : KusCteni;
      if (!Cti(pozice + precteno, p + precteno, kus)) return false;
      precteno += kus;
      poKusu(static_cast<uint64_t>(precteno));
    }
    return true;
  }
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
  uint64_t velikost_ = 0;
};

// Writes a whole file through a temporary file in the target's folder, renamed over the target
// once written, so the target never holds a partial file. With `trvale` the data and then the
// folder are flushed with fsync first (a rewritten user file); without, a crash may lose the new
// file but never the old one. On any failure the target is untouched, no temporary file is left
// and `chyba` says why in English.
bool ZapisSouborBezpecne(const std::string& cesta, const uint8_t* data, size_t delka, bool trvale,
                         std::string& chyba);

// The system's text for an errno value, in English whatever the process locale.
std::string PopisChybySystemu(int cislo);

// Creates `slozka` with its missing parents; false with the reason when it cannot (also when
// something that is no folder stands there).
bool VytvorSlozku(const std::string& slozka, std::string& chyba);

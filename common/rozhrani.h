// What the core needs of a window, as small interfaces the windows implement.
// A null pointer means "none": the caller has no such collaborator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A progress bar (user-interface thread only).
class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void FAktualizujPozici(int32_t pozice) = 0;
  virtual void NastavViditelny(bool viditelny) = 0;
  // Lets the toolkit process pending messages between the steps of a long operation.
  virtual void ZpracujZpravy() {}
  // A point between the fine steps of a long read (a few milliseconds of work each), whatever
  // the bar shows; a caller that keeps its window live lets pending messages run here.
  // `hotovo` of `celkem` units of the read are done; both are 0 where the reader moves the bar
  // itself (FAktualizujPozici), so that the share is only a bar's position for a read that
  // reports none.
  virtual void KrokCteni(uint64_t hotovo, uint64_t celkem) {
    (void)hotovo;
    (void)celkem;
  }
};

// A two-column key/value table. Rows are numbered from 0 below the title row; duplicate keys
// are kept.
class IKeyValueTable {
 public:
  virtual ~IKeyValueTable() = default;
  virtual void Vyprazdni() = 0;
  virtual void PridejRadek(std::string_view klic, std::string_view hodnota) = 0;
  // About `radku` rows with `bajtu` bytes of keys and values in all are coming: a table that
  // keeps them compactly takes the room for them at once.
  virtual void Rezervuj(size_t radku, size_t bajtu) {
    (void)radku;
    (void)bajtu;
  }
  virtual int PocetRadku() const = 0;
  virtual std::string Klic(int radek) const = 0;
  virtual std::string Hodnota(int radek) const = 0;
};

// The message box: returns 1 OK, 2 Cancel, 6 Yes, 7 No.
using TTlacitka = int32_t;  // 1 = Yes/No/Cancel, anything else = OK alone
class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  virtual int32_t Zobraz(const std::string& text, const std::string& titulek, TTlacitka tlacitka) = 0;
};

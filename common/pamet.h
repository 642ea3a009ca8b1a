// Sample buffers: one owned block of raw memory.
//
// Big blocks come from mmap with transparent huge pages, and the last freed big block is kept
// for the next allocation that fits, so stepping through files of one size does not pay the
// page faults of fresh memory for every frame. Allocation failure yields an empty block,
// never an exception. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

class TDataBlok {
 public:
  TDataBlok() = default;
  // Allocates `bajtu` bytes (contents undefined); on failure the block stays empty.
  static TDataBlok Alokuj(size_t bajtu);

  TDataBlok(TDataBlok&& o) noexcept { *this = std::move(o); }
  TDataBlok& operator=(TDataBlok&& o) noexcept {
    if (this != &o) {
      Uvolni();
      std::swap(data_, o.data_);
      std::swap(velikost_, o.velikost_);
      std::swap(kapacita_, o.kapacita_);
      std::swap(mapovano_, o.mapovano_);
    }
    return *this;
  }
  TDataBlok(const TDataBlok&) = delete;
  TDataBlok& operator=(const TDataBlok&) = delete;
  ~TDataBlok() { Uvolni(); }

  void Uvolni();
  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }
  template <class T> T* Jako() { return reinterpret_cast<T*>(data_); }
  template <class T> const T* Jako() const { return reinterpret_cast<const T*>(data_); }
  size_t Velikost() const { return velikost_; }
  bool Prazdny() const { return data_ == nullptr; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  uint8_t* data_ = nullptr;
  size_t velikost_ = 0;  // bytes asked for
  size_t kapacita_ = 0;  // bytes mapped
  bool mapovano_ = false;
};

// Drops the kept big block (tests, shut-down).
void UvolniRezervuPameti();

// Gives the free pages of the heap back to the system, after a large structure of many small
// blocks went away (the allocator would otherwise keep them for the process). Thread-safe.
void VratVolnouPamet();

// The largest size asked of TDataBlok::Alokuj since the last reset (tests check that hostile
// headers allocate nothing beyond what the file holds).
size_t NejvetsiPozadavekAlokace();
void NulujNejvetsiPozadavekAlokace();

// Memory for a new image. A load asks before it allocates whether the sample buffer and the
// display bitmap (4 bytes a pixel, rows padded to a multiple of 4 pixels) fit into what the
// machine can give: its physical memory, and no more than the address space that RLIMIT_AS
// leaves beside what the process maps already (the kept big block counted as free when the
// buffer would take it over). A bound set by NastavMezPametiObrazu stands in for all of that.
uint64_t PametProObraz(uint64_t bajtuDat);
bool ObrazSeVejdeDoPameti(uint64_t bajtuDat, uint64_t sirka, uint64_t vyska);
// The bytes of the display bitmap of an image (UINT64_MAX when that overflows).
uint64_t BajtuVystupniBitmapy(uint64_t sirka, uint64_t vyska);
// The bound in place of the machine's (0: the machine's again); tests set a small one.
void NastavMezPametiObrazu(uint64_t bajtu);
// What PametProObraz makes of the machine's figures: the physical memory, the address-space
// limit (UINT64_MAX for none), the bytes mapped now and the bytes of the kept block that the
// new buffer would take over.
uint64_t PametZeSoucasti(uint64_t fyzicka, uint64_t limitAdres, uint64_t mapovano, uint64_t prevzato);

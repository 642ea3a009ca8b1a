// Words that end where a readable mapping ends: the page after the last word cannot be read, so
// a read past the end faults at once, in any build.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <new>

class TStrazenePole {
 public:
  explicit TStrazenePole(size_t slov) {
    const size_t stranka = size_t(sysconf(_SC_PAGESIZE));
    const size_t bajtu = (slov * sizeof(uint32_t) + stranka - 1) / stranka * stranka;
    delka_ = bajtu + stranka;
    void* p = mmap(nullptr, delka_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    zaklad_ = static_cast<uint8_t*>(p);
    if (mprotect(zaklad_ + bajtu, stranka, PROT_NONE) != 0) {
      munmap(zaklad_, delka_);
      throw std::bad_alloc();
    }
    data_ = reinterpret_cast<uint32_t*>(zaklad_ + bajtu) - slov;
  }
  ~TStrazenePole() { munmap(zaklad_, delka_); }
  TStrazenePole(const TStrazenePole&) = delete;
  TStrazenePole& operator=(const TStrazenePole&) = delete;
  uint32_t* data() { return data_; }

 private:
  uint8_t* zaklad_ = nullptr;
  size_t delka_ = 0;
  uint32_t* data_ = nullptr;
};

// A re-entry guard: sets a flag for the lifetime of the object (or until Uvolni) and clears it
// on every way out. The flag must have been clear: a routine never clears a guard that it did
// not set.
#pragma once

class TStraz {
 public:
  explicit TStraz(bool& priznak) : priznak_(&priznak) { priznak = true; }
  ~TStraz() { Uvolni(); }
  TStraz(const TStraz&) = delete;
  TStraz& operator=(const TStraz&) = delete;
  void Uvolni() {
    if (priznak_) *priznak_ = false;
    priznak_ = nullptr;
  }

 private:
  bool* priznak_;
};

// A re-entry guard: sets a flag for the lifetime of the object (or until Uvolni) and gives it
// back the value it found on every way out, so a routine never clears a guard that it did not
// set.
#pragma once

class TStraz {
 public:
  explicit TStraz(bool& priznak) : priznak_(&priznak), predtim_(priznak) { priznak = true; }
  ~TStraz() { Uvolni(); }
  TStraz(const TStraz&) = delete;
  TStraz& operator=(const TStraz&) = delete;
  void Uvolni() {
    if (priznak_) *priznak_ = predtim_;
    priznak_ = nullptr;
  }

 private:
  bool* priznak_;
  bool predtim_;
};

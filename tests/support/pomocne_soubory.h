// Small file helpers for the tests of this folder: a temporary folder removed afterwards, whole
// file reads and writes, and running a step in a child process without the administrator's
// right to ignore file permissions (so a read-only folder is read-only even for root).
#pragma once

#include <dirent.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/docasna_slozka.h"

// Names in a folder, "." and ".." left out.
inline std::vector<std::string> ObsahSlozky(const std::string& cesta) {
  std::vector<std::string> v;
  if (DIR* d = opendir(cesta.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") v.push_back(e->d_name);
    closedir(d);
  }
  return v;
}

inline std::string CtiCelySoubor(const std::string& cesta) {
  std::ifstream f(cesta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void ZapisCelySoubor(const std::string& cesta, const std::string& obsah) {
  std::ofstream f(cesta, std::ios::binary | std::ios::trunc);
  f << obsah;
}

// Drops the calling thread's effective capabilities (so a read-only folder is read-only even for
// root) until the object goes; they come back from the permitted set.
class TBezOpravneni {
 public:
  TBezOpravneni() {
    if (syscall(SYS_capget, &hlavicka_, puvodni_) != 0) return;
    __user_cap_data_struct data[2] = {puvodni_[0], puvodni_[1]};
    data[0].effective = 0;
    data[1].effective = 0;
    ok_ = syscall(SYS_capset, &hlavicka_, data) == 0;
  }
  ~TBezOpravneni() {
    if (ok_) syscall(SYS_capset, &hlavicka_, puvodni_);
  }
  TBezOpravneni(const TBezOpravneni&) = delete;
  TBezOpravneni& operator=(const TBezOpravneni&) = delete;

 private:
  __user_cap_header_struct hlavicka_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct puvodni_[2]{};
  bool ok_ = false;
};

// Runs `krok` in a child process whose effective capabilities are dropped, and returns its
// result (false when the child fails to run). Used for the write-failure cases.
inline bool VDetskemProcesu(const std::function<bool()>& krok) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    __user_cap_header_struct hlavicka{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &hlavicka, data) == 0) {
      data[0].effective = 0;
      data[1].effective = 0;
      syscall(SYS_capset, &hlavicka, data);
    }
    _exit(krok() ? 0 : 1);
  }
  int stav = 0;
  if (pid < 0 || waitpid(pid, &stav, 0) != pid) return false;
  return WIFEXITED(stav) && WEXITSTATUS(stav) == 0;
}

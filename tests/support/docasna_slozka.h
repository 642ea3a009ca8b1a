// A temporary folder for test files, removed with everything in it when the object goes.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TDocasnaSlozka {
 public:
  TDocasnaSlozka() {
    std::string vzor = (std::filesystem::temp_directory_path() / "kelvora_XXXXXX").string();
    if (!::mkdtemp(vzor.data())) throw std::runtime_error("mkdtemp failed");
    cesta_ = vzor;
  }
  ~TDocasnaSlozka() {
    namespace fs = std::filesystem;
    std::error_code e;
    // A test may leave a sub-folder read-only; give every folder its rights back first.
    fs::permissions(cesta_, fs::perms::owner_all, fs::perm_options::add, e);
    for (auto i = fs::recursive_directory_iterator(cesta_, e); !e && i != fs::recursive_directory_iterator();
         i.increment(e))
      if (i->is_directory(e) && !i->is_symlink(e))
        fs::permissions(i->path(), fs::perms::owner_all, fs::perm_options::add, e);
    fs::remove_all(cesta_, e);
  }
  TDocasnaSlozka(const TDocasnaSlozka&) = delete;
  TDocasnaSlozka& operator=(const TDocasnaSlozka&) = delete;

  const std::string& Cesta() const { return cesta_; }
  // Full path of a file in the folder.
  std::string Cesta(std::string_view jmeno) const { return cesta_ + "/" + std::string(jmeno); }
  std::string operator/(std::string_view jmeno) const { return Cesta(jmeno); }
  // The folder's entries, sorted.
  std::vector<std::string> Soubory() const {
    std::vector<std::string> r;
    std::error_code e;
    for (const auto& z : std::filesystem::directory_iterator(cesta_, e))
      r.push_back(z.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

 private:
  std::string cesta_;
};

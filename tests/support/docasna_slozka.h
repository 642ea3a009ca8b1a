// A temporary folder for test files, removed with everything in it when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

class TDocasnaSlozka {
 public:
  TDocasnaSlozka() {
    std::string vzor = (std::filesystem::temp_directory_path() / "kelvora_XXXXXX").string();
    if (!::mkdtemp(vzor.data())) throw std::runtime_error("mkdtemp failed");
    cesta_ = vzor;
  }
  ~TDocasnaSlozka() {
    std::error_code e;
    std::filesystem::remove_all(cesta_, e);
  }
  TDocasnaSlozka(const TDocasnaSlozka&) = delete;
  TDocasnaSlozka& operator=(const TDocasnaSlozka&) = delete;

  const std::string& Cesta() const { return cesta_; }
  // Full path of a file in the folder.
  std::string Soubor(std::string_view jmeno) const { return cesta_ + "/" + std::string(jmeno); }

 private:
  std::string cesta_;
};

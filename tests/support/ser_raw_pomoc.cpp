#include "ser_raw_pomoc.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

DocasnaSlozkaTestu::DocasnaSlozkaTestu() {
  const char* tmp = std::getenv("TMPDIR");
  std::string vzor = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelvora_test_XXXXXX";
  if (!mkdtemp(vzor.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  cesta_ = vzor;
}

DocasnaSlozkaTestu::~DocasnaSlozkaTestu() {
  std::error_code ec;
  std::filesystem::remove_all(cesta_, ec);
}

void ZapisSouborTestu(const std::string& cesta, const std::vector<uint8_t>& bajty) {
  std::FILE* f = std::fopen(cesta.c_str(), "wb");
  if (!f || (bajty.size() && std::fwrite(bajty.data(), 1, bajty.size(), f) != bajty.size()) ||
      std::fclose(f) != 0) {
    std::perror(cesta.c_str());
    std::abort();
  }
}

/*
 * Writes a test file with stdio and aborts with a perror message if open, write or close fails.
 */
#include "ser_raw_pomoc.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

void ZapisSouborTestu(const std::string& cesta, const std::vector<uint8_t>& bajty) {
  std::FILE* f = std::fopen(cesta.c_str(), "wb");
  // An empty vector skips fwrite but still creates the file.
  if (!f || (bajty.size() && std::fwrite(bajty.data(), 1, bajty.size(), f) != bajty.size()) ||
      std::fclose(f) != 0) {
    std::perror(cesta.c_str());
    std::abort();
  }
}

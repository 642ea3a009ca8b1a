// Shared by the FITS tests: files written into one temporary folder per test program.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "formats/FitsReader.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"

inline TDocasnaSlozka& SlozkaTestu() {
  static TDocasnaSlozka slozka;
  return slozka;
}

// Writes the file under `jmeno` and returns its path.
inline std::string ZapisFits(const TFitsPisar& p, const std::string& jmeno = "x.fits") {
  const std::string cesta = SlozkaTestu().Cesta(jmeno);
  EXPECT_TRUE(p.Zapis(cesta)) << cesta;
  return cesta;
}

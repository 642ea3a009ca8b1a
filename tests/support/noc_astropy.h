// Frames written by an independent FITS writer (astropy) with the statistics numpy computes
// for them: tests/support/noc_astropy.py, run with Debian's python3.
#pragma once

#include <array>
#include <string>
#include <vector>

struct TOcekavanaStatistika {
  std::string Jmeno;
  int Kanalu = 1;
  // Per channel: minimum, median, maximum of BZERO + BSCALE x stored in float64.
  std::array<std::array<double, 3>, 3> Hodnoty{};
};

// Writes the frames into `slozka` and reads their expected statistics; false with the reason
// in `chyba` when python3 with astropy and numpy is missing or the script fails.
bool NapisNocAstropy(const std::string& slozka, std::vector<TOcekavanaStatistika>& ocekavane,
                     std::string& chyba);

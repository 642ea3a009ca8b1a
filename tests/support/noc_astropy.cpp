/*
 * Runs the astropy script with system() on a folder, then parses the ocekavane.csv it writes there
 * into one expected-statistics record per frame.
 */
#include "noc_astropy.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef KELVORA_PYTHON
#define KELVORA_PYTHON "/usr/bin/python3"
#endif

bool NapisNocAstropy(const std::string& slozka, std::vector<TOcekavanaStatistika>& ocekavane,
                     std::string& chyba) {
  // Each path is single-quoted for the shell, and stderr is merged into the command's output.
  const std::string prikaz = std::string("'") + KELVORA_PYTHON + "' '" + KELVORA_TESTY_ZDROJ +
                             "/support/noc_astropy.py' '" + slozka + "' 2>&1";
  if (std::system(prikaz.c_str()) != 0) {
    chyba = "the astropy writer failed (python3-astropy and python3-numpy installed?): " + prikaz;
    return false;
  }
  std::ifstream f(slozka + "/ocekavane.csv");
  std::string radek;
  ocekavane.clear();
  // Each line holds the name, the channel count, then minimum, median and maximum for each
  // channel; stoi throws on a non-numeric count.
  while (std::getline(f, radek)) {
    std::stringstream s(radek);
    std::string pole;
    TOcekavanaStatistika o;
    std::getline(s, o.Jmeno, ',');
    std::getline(s, pole, ',');
    o.Kanalu = std::stoi(pole);
    for (int c = 0; c < o.Kanalu; ++c)
      for (int j = 0; j < 3; ++j) {
        std::getline(s, pole, ',');
        o.Hodnoty[c][j] = std::strtod(pole.c_str(), nullptr);
      }
    ocekavane.push_back(o);
  }
  // A missing or empty CSV counts as failure.
  if (ocekavane.empty()) chyba = "no expected statistics in " + slozka;
  return !ocekavane.empty();
}

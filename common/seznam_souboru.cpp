#include "common/seznam_souboru.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "common/pomocne_fce.h"

namespace {

// Days since 30 December 1899 of a time stamp.
double Dny(const timespec& t) {
  const double sekundy = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  return sekundy / 86400.0 + 25569.0;
}

// True when entry j must come before entry i.
bool PredchaziJmenem(const std::string& j, const std::string& i, bool vzestupne) {
  const size_t n = std::min(j.size(), i.size());
  for (size_t k = 0; k < n; ++k) {
    const auto bj = static_cast<unsigned char>(j[k]);
    const auto bi = static_cast<unsigned char>(i[k]);
    if (bj != bi) return vzestupne ? bj < bi : bj > bi;
  }
  return false;
}

}  // namespace

std::vector<TSoubor> NactiPolozkyAdresare(const std::string& adresar) {
  std::vector<TSoubor> seznam;
  DIR* d = ::opendir(adresar.c_str());
  if (!d) return seznam;
  std::unique_ptr<DIR, int (*)(DIR*)> zavri(d, ::closedir);
  const int fd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    if (!ZnamaPripona(e->d_name)) continue;
    struct stat st;
    if (::fstatat(fd, e->d_name, &st, 0) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    seznam.push_back(TSoubor{e->d_name, Dny(st.st_mtim), static_cast<uint32_t>(seznam.size())});
  }
  return seznam;
}

void SeradSoubory(std::vector<TSoubor>& seznam, bool podleCasu, bool vzestupne) {
  const size_t n = seznam.size();
  if (n < 2) return;
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      bool vymen;
      if (podleCasu)
        vymen = vzestupne ? seznam[i].Datum > seznam[j].Datum : seznam[i].Datum < seznam[j].Datum;
      else
        vymen = PredchaziJmenem(seznam[j].Jmeno, seznam[i].Jmeno, vzestupne);
      if (vymen) std::swap(seznam[i], seznam[j]);
    }
}

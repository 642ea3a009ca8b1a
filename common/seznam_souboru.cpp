/*
 * Lists a folder's entries for the file list and sorts them. NactiPolozkyAdresare keeps only
 * entries that have a known extension and are regular files or folders, giving each one its scan
 * position as Index. SeradSoubory then orders that vector in place, and uses Index as the last
 * tie-break so that the comparison always decides.
 */
#include "common/seznam_souboru.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/pomocne_fce.h"

namespace {

// Days since 30 December 1899 of a time stamp.
double Dny(const timespec& t) {
  const double sekundy = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  // 25569 moves the Unix epoch onto the day scale; for example, tv_sec 86400 gives 1 + 25569 =
  // 25570.
  return sekundy / 86400.0 + 25569.0;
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
    // The name is resolved against the open folder's descriptor, and flags 0 follow symbolic
    // links; an entry that vanished or cannot be stat'ed is skipped.
    if (::fstatat(fd, e->d_name, &st, 0) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    seznam.push_back(TSoubor{e->d_name, Dny(st.st_mtim), static_cast<uint32_t>(seznam.size())});
  }
  return seznam;
}

void SeradSoubory(std::vector<TSoubor>& seznam, bool podleCasu, bool vzestupne) {
  if (seznam.size() < 2) return;
  // std::string compares its bytes as unsigned values.
  std::sort(seznam.begin(), seznam.end(), [podleCasu, vzestupne](const TSoubor& a, const TSoubor& b) {
    if (podleCasu) {
      if (a.Datum != b.Datum) return vzestupne ? a.Datum < b.Datum : a.Datum > b.Datum;
      if (const int r = a.Jmeno.compare(b.Jmeno); r != 0) return r < 0;
    } else if (const int r = a.Jmeno.compare(b.Jmeno); r != 0) {
      return vzestupne ? r < 0 : r > 0;
    }
    // Only entries equal in every earlier key reach this line, so the order is strict and
    // repeatable.
    return a.Index < b.Index;
  });
}

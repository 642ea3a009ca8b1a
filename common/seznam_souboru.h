// The folder scan and the order of the file list. No toolkit: the window fills its list box
// from what these return.
#pragma once

#include <string>
#include <vector>

#include "common/definice.h"

// Every entry of `adresar` (ending with '/') in the order the system returns it that is a
// regular file or a folder (symbolic links followed) whose extension is one of the 43 known
// ones. Index = position in the scan; Datum = modification time in days since 30 December
// 1899. A folder that cannot be listed gives nothing.
std::vector<TSoubor> NactiPolozkyAdresare(const std::string& adresar);

// Sorts the list in O(n log n), whole entries moving. By name: byte by byte (unsigned), a name
// that is the start of another before it, in the chosen direction. By time: Datum in the chosen
// direction, equal times by name ascending. The order is the same for any order of the scan
// (entries equal in every key, which one folder cannot hold, keep their scan order).
void SeradSoubory(std::vector<TSoubor>& seznam, bool podleCasu, bool vzestupne);

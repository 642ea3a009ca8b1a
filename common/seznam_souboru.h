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

// The list's exchange sort: for i < j, entries i and j are exchanged when j must come before i.
// By name: the first differing byte (unsigned) over the shorter name decides; a name that is
// the start of the other is never exchanged. By time: Datum; equal times are never exchanged.
void SeradSoubory(std::vector<TSoubor>& seznam, bool podleCasu, bool vzestupne);

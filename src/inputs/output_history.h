#pragma once

#include "settings/settings.h"

#include <string>
#include <vector>

namespace zd {

// Puts `folder` first in the output-folder history (File/Recent Out Folders,
// TAB-separated), dropping an entry equal to it regardless of letter case and
// keeping at most Advanced/Out Folders Number entries. False for an empty folder.
bool AddOutputFolder(Settings& records, const std::string& folder);

// The history's entries in order, blanks trimmed, empty ones included.
std::vector<std::string> OutputFolderEntries(const InterfaceSettings& interface);

} // namespace zd

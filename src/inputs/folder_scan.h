#pragma once

#include "inputs/input_list.h"

#include <string>

namespace zd {

struct RunProgress;

// Adds every acceptable file below `folder` (ending in "/"), recursively, with
// subfolders measured from `baseFolder`. Returns the number of files added.
// Entries are visited in name order, so that runs are repeatable. What
// cannot be reached (a folder without permission, a path too long for the
// system) is told to `how.leftOut`.
int ScanFolder(InputList& list, const std::string& folder, const std::string& baseFolder,
               const Gathering& how = DefaultGathering());

// The folder scan thread's work: searches `baseFolder`, publishing the count of
// top-level entries visited in progress.processed and adding the number of
// files added to progress.done. A stop request and a pause are honoured
// between top-level entries; a subfolder that has begun is searched to its end.
void RunFolderScan(InputList& list, const std::string& baseFolder, RunProgress& progress,
                   const Gathering& how = DefaultGathering());

// The number of top-level entries of `folder` (sizes the desktop's progress bar).
int CountFolderEntries(const std::string& folder);

} // namespace zd

#pragma once

// Input paths handed over by another program, one per line or NUL-ended
// (find ... -print0), from a file or from standard input.

#include "inputs/input_list.h"

#include <optional>
#include <string>
#include <vector>

namespace zd {

// The paths the file open as `fd` holds, each ended by a line feed (a CR
// before it dropped) or, with `nullSeparated`, by a NUL byte; the last
// needs no end. Empty entries are dropped; nothing else is trimmed, so
// names with blanks come through whole. An entry longer than any path is
// left out and told to `leftOut` (its start). Nothing when the file cannot
// be read, `problem` then saying why: cannot-read, the system's reason as
// detail, without a subject (the caller knows the file's name).
std::optional<std::vector<std::string>>
ReadPathList(int fd, bool nullSeparated, const LeftOutSink& leftOut, Failure* problem = nullptr);

// The longest folder (ending in "/") that holds every one of `paths`; empty
// when they share none.
std::string CommonFolder(const std::vector<std::string>& paths);

// Adds every path: a file through AddFile, a folder searched; subfolders are
// measured from the folder the paths share. Returns the number of files
// added; paths naming nothing, and files left out, are told to `how.leftOut`.
int AddPathList(InputList& list, const std::vector<std::string>& paths,
                const Gathering& how = DefaultGathering());

} // namespace zd

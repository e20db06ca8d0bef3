#pragma once

// Input paths handed over by another program, one per line or NUL-ended
// (find ... -print0), from a file or from standard input.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace zd {

class InputList;

// The paths `source` holds, each ended by a line feed (a CR before it
// dropped) or, with `nullSeparated`, by a NUL byte; the last needs no end.
// Empty entries are dropped; nothing else is trimmed, so names with blanks
// come through whole.
std::vector<std::string> SplitPathList(const std::string& source, bool nullSeparated);

// Reads all of `file`; nothing when it cannot be read, `problem` saying why.
std::optional<std::string> ReadAll(std::FILE* file, std::string* problem = nullptr);

// The longest folder (ending in "/") that holds every one of `paths`; empty
// when they share none.
std::string CommonFolder(const std::vector<std::string>& paths);

// Adds every path: a file through AddFile, a folder searched; subfolders are
// measured from the folder the paths share. Returns the number of files
// added; paths naming nothing are left out and listed in `missing`.
int AddPathList(InputList& list, const std::vector<std::string>& paths,
                std::vector<std::string>* missing = nullptr);

} // namespace zd

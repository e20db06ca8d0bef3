#pragma once

#include "inputs/input_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zd {

struct RunProgress;

// The paths a list file names, one per line: the byte-order mark skipped
// (a UTF-16 file is decoded as UTF-16), line ends CR LF or LF, blanks trimmed
// at both ends, empty lines dropped. A line longer than any path is left
// out, told to `leftOut`; the file is read a block at a time, so no line
// holds more memory than a path. Empty when the file cannot be read;
// `read`, when given, then receives cannot-read with the list file as
// subject and the reason as detail ("Is a directory"), and ok when the file
// was read.
std::vector<std::string> ReadListLines(const std::string& listPath, Status* read = nullptr,
                                       const LeftOutSink& leftOut = IgnoreLeftOut);

// The list read thread's work: adds every existing file a line names, and
// searches every folder a line names; lines naming nothing are left out,
// told to `how.leftOut`. progress.processed counts the lines used; the
// number of files added goes to progress.done. A stop request and a pause
// are honoured between lines. When the file cannot be read: cannot-read,
// the list file as subject, the reason as detail ("Is a directory").
Status RunListRead(InputList& list, const std::string& listPath, const std::string& baseFolder,
                   RunProgress& progress, const Gathering& how = DefaultGathering());

struct ExportResult {
    bool created = false; // false: the file could not be written at all
    int written = 0;      // entries written
};

// Writes `paths` as a list file: UTF-8 byte-order mark, one path per line
// ended by CR LF, in order, until a stop is requested (a pause holds it
// between entries); the file is replaced
// only once it is complete.
ExportResult WriteListFile(const std::string& listPath, const std::vector<std::string>& paths,
                           RunProgress& progress);

// The number of line-feed bytes in a file (sizes the import progress bar).
int64_t CountLines(const std::string& path);

} // namespace zd

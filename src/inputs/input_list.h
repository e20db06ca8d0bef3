#pragma once

#include "platform/failure.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zd {

// A file as the system knows it (device and inode), whatever path reaches it.
using FileIdentity = std::pair<uint64_t, uint64_t>;

struct InputEntry {
    std::string path;      // exactly as added: keys are case-sensitive, not normalised
    std::string subfolder; // below the base folder, ending in "/", or empty
};

// The files the next run converts, in the order they were added.
class InputList {
public:
    bool contains(const std::string& path) const { return index_.count(path) != 0; }
    // False when the path is listed already.
    bool add(const std::string& path, const std::string& subfolder);
    // The same, and the file's identity is remembered, so the run can tell an
    // input from any other file. Another path to a listed file (a link) is
    // an entry of its own: each path gets its own outputs.
    bool add(const std::string& path, const std::string& subfolder, FileIdentity identity);
    bool containsFile(FileIdentity identity) const { return identities_.count(identity) != 0; }
    bool remove(const std::string& path);
    // Removes every entry whose path is in `paths`, in one pass over the list.
    void remove(const std::unordered_set<std::string>& paths);
    void clear();
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<InputEntry>& entries() const { return entries_; }

private:
    std::vector<InputEntry> entries_;
    std::unordered_map<std::string, size_t> index_;
    std::multimap<FileIdentity, std::string> identities_; // to the paths that added it
};

// Told of each input that was named or met but is left out of the list, and
// why, so that nothing is left out in silence: the failure's subject is the
// path, its text the reason ("not a regular file", "File name too long").
using LeftOutSink = std::function<void(const Failure& failure)>;
// The sink of a caller that keeps no record.
inline void IgnoreLeftOut(const Failure&) {}
// Why an input that `error` (an errno value) met is left out: not-found
// ("no such file or folder"), name-too-long or cannot-open, with the
// system's words.
Failure LeftOutBy(const std::string& path, int error);
// The line a front end shows for an input left out: "PATH: skipped: REASON".
std::string LeftOutLine(const Failure& failure);
// The line a front end shows when a folder scan could not reach `count`
// entries below `baseFolder`.
std::string UnreachedLine(const std::string& baseFolder, int count);

// How files are gathered into a list, handed over with each request, so
// that a scan thread reads nothing process-wide that another thread may
// change meanwhile.
struct Gathering {
    std::vector<std::string> extensions; // accepted, lower case, without the dot
    // Hears of each file added, on the thread that adds it (the window's
    // list queues the rows); may be empty.
    std::function<void(const std::string& path)> added;
    LeftOutSink leftOut = IgnoreLeftOut;
    // Hears, after a folder scan, how many entries below its base folder
    // could not be reached (each was told to leftOut too); may be empty.
    std::function<void(const std::string& baseFolder, int count)> unreached;
};
// The accepted input extensions as they stand, nobody listening to added
// files or to those left out.
Gathering DefaultGathering();

// Accepts `path` into `list` when its size is not 0, its lower-cased
// extension is one of `how.extensions` and the path is not listed yet
// (another path to the same file is listed on its own); records its subfolder
// below `baseFolder`. A FIFO, device or socket is never added (reading it
// could wait for ever): it is left out and told to `how.leftOut`, and so is
// a path too long for the system. A path naming nothing is added, and fails
// when converted. True when added; `how.added` then hears of it.
bool AddFile(InputList& list, const std::string& path, const std::string& baseFolder,
             const Gathering& how = DefaultGathering());

// The subfolder of `path` below `baseFolder` ("a/b/" for base/a/b/c.gif),
// empty when the path does not lie below it. "." and ".." steps are taken
// as written ("base/a/../b/c.gif" lies in "b/"), so that the subfolder
// never climbs out of the folder it is recreated in.
std::string SubfolderOf(const std::string& path, const std::string& baseFolder);

} // namespace zd

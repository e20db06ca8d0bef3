/*
 * Gathers input files from a folder tree into an InputList, walking depth first in name order.
 * Files go to AddFile. The device and inode pairs of the folders on the current path stop a link
 * from leading back into one of them. Unreachable paths are reported one by one, then once in sum.
 * RunFolderScan walks the base folder's top level step by step under a progress record.
 */
#include "inputs/folder_scan.h"

#include "inputs/input_list.h"
#include "platform/path_words.h"
#include "platform/run_progress.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#include <vector>

namespace zd {

namespace {

struct Entry {
    std::string name;
    bool isFolder;
};

// The entries of `folder` without "." and "..", sorted by name; empty when it
// cannot be listed, which is told to `unreachable` (a path too long for the
// system, a folder without permission) unless it has vanished meanwhile.
std::vector<Entry> ListFolder(const std::string& folder,
                              const std::function<void(const std::string&, int)>& unreachable) {
    std::vector<Entry> entries;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        // A folder removed between listing and opening is passed over in silence.
        if (errno != ENOENT) {
            unreachable(folder, errno);
        }
        return entries;
    }
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        entries.push_back({name, IsExistingFolder(folder + name)});
    }
    closedir(dir);
    // Sorting makes the walk's order independent of the order the system lists entries in.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

using FolderIds = std::set<std::pair<dev_t, ino_t>>;

struct Scan {
    InputList& list;
    const std::string& baseFolder;
    const Gathering& how;
    FolderIds onPath; // a folder reached again through a link would be searched for ever
    int unreachable = 0;

    // Tells why `path` is left out, so that nothing is skipped in silence.
    void report(const std::string& path, int error) {
        how.leftOut(LeftOutBy(path, error));
        ++unreachable;
    }
    std::vector<Entry> entriesOf(const std::string& folder) {
        return ListFolder(folder,
                          [this](const std::string& path, int error) { report(path, error); });
    }

    int visit(const std::string& folder, const Entry& entry) {
        const std::string path = folder + entry.name;
        if (entry.isFolder) {
            return search(WithTrailingSlash(path));
        }
        struct stat info;
        // Only a name too long for the system is left out here; other stat failures go on to
        // AddFile, which decides.
        if (::stat(path.c_str(), &info) != 0 && errno == ENAMETOOLONG) {
            report(path, errno);
            return 0;
        }
        return AddFile(list, path, baseFolder, how) ? 1 : 0;
    }

    // Each folder is searched once on the current path.
    int search(const std::string& folder) {
        struct stat info;
        if (::stat(folder.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                report(folder, errno);
            }
            return 0;
        }
        auto id = std::make_pair(info.st_dev, info.st_ino);
        // A folder already on the path means a link loops back to an ancestor, so it is skipped.
        if (!onPath.insert(id).second) {
            return 0;
        }
        int added = 0;
        for (const Entry& entry : entriesOf(folder)) {
            added += visit(folder, entry);
        }
        // Erased on the way out, so a folder reached again by another route that is not a loop is
        // searched again.
        onPath.erase(id);
        return added;
    }

    void summarise() const {
        if (unreachable > 0 && how.unreached) {
            how.unreached(baseFolder, unreachable);
        }
    }
};

} // namespace

int ScanFolder(InputList& list, const std::string& folder, const std::string& baseFolder,
               const Gathering& how) {
    Scan scan{list, baseFolder, how, {}, 0};
    const int added = scan.search(folder);
    scan.summarise();
    return added;
}

void RunFolderScan(InputList& list, const std::string& baseFolder, RunProgress& progress,
                   const Gathering& how) {
    Scan scan{list, baseFolder, how, {}, 0};
    struct stat info;
    if (::stat(baseFolder.c_str(), &info) == 0) {
        // The base folder is on the path from the start, so a link back to it is not searched a
        // second time.
        scan.onPath.insert({info.st_dev, info.st_ino});
    }
    int visited = 0;
    int added = 0;
    for (const Entry& entry : scan.entriesOf(baseFolder)) {
        progress.waitWhilePaused();
        if (!progress.isRunning()) {
            break;
        }
        // The processed count runs over top-level entries, not files; added files reach the
        // progress only after the loop.
        progress.setProcessed(++visited);
        added += scan.visit(baseFolder, entry);
    }
    scan.summarise();
    progress.addDone(added);
}

int CountFolderEntries(const std::string& folder) {
    // Counts the top-level entries RunFolderScan steps through for that folder; listing failures
    // are ignored.
    return static_cast<int>(ListFolder(folder, [](const std::string&, int) {}).size());
}

} // namespace zd

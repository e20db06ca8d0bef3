#include "inputs/folder_scan.h"

#include "inputs/input_list.h"
#include "platform/path_words.h"
#include "platform/run_progress.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace zd {

namespace {

struct Entry {
    std::string name;
    bool isFolder;
};

// The entries of `folder` without "." and "..", sorted by name; empty when it
// cannot be listed.
std::vector<Entry> ListFolder(const std::string& folder) {
    std::vector<Entry> entries;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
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
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

using FolderIds = std::set<std::pair<dev_t, ino_t>>;

// A folder reached again through a link would be searched for ever; each
// folder is searched once on the current path.
int Scan(InputList& list, const std::string& folder, const std::string& baseFolder,
         FolderIds& onPath);

int Visit(InputList& list, const std::string& folder, const Entry& entry,
          const std::string& baseFolder, FolderIds& onPath) {
    if (entry.isFolder) {
        return Scan(list, WithTrailingSlash(folder + entry.name), baseFolder, onPath);
    }
    return AddFile(list, folder + entry.name, baseFolder) ? 1 : 0;
}

int Scan(InputList& list, const std::string& folder, const std::string& baseFolder,
         FolderIds& onPath) {
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0) {
        return 0;
    }
    auto id = std::make_pair(info.st_dev, info.st_ino);
    if (!onPath.insert(id).second) {
        return 0;
    }
    int added = 0;
    for (const Entry& entry : ListFolder(folder)) {
        added += Visit(list, folder, entry, baseFolder, onPath);
    }
    onPath.erase(id);
    return added;
}

} // namespace

int ScanFolder(InputList& list, const std::string& folder, const std::string& baseFolder) {
    FolderIds onPath;
    return Scan(list, folder, baseFolder, onPath);
}

void RunFolderScan(InputList& list, const std::string& baseFolder, RunProgress& progress) {
    FolderIds onPath;
    struct stat info;
    if (::stat(baseFolder.c_str(), &info) == 0) {
        onPath.insert({info.st_dev, info.st_ino});
    }
    int visited = 0;
    int added = 0;
    for (const Entry& entry : ListFolder(baseFolder)) {
        progress.waitWhilePaused();
        if (!progress.isRunning()) {
            break;
        }
        progress.setProcessed(++visited);
        added += Visit(list, baseFolder, entry, baseFolder, onPath);
    }
    progress.addDone(added);
}

int CountFolderEntries(const std::string& folder) {
    return static_cast<int>(ListFolder(folder).size());
}

} // namespace zd

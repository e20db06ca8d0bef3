// The polling half of FolderWatch: for folders whose changes the system
// does not announce, the whole tree is looked at every few seconds.

#include "platform/folder_watch.h"

#include "platform/path_words.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace zd {

// One look over the whole tree (polling).
void FolderWatch::look(std::vector<WatchEvent>& events) {
    std::map<std::string, Seen> seen;
    std::set<std::string> folders;
    std::set<std::pair<dev_t, ino_t>> onPath;
    if (!IsExistingFolder(top_)) {
        events.push_back({WatchEvent::Kind::TopGone, top_, "it is no longer there"});
        return;
    }
    lookAt(top_, onPath, seen, folders, events);
    // Folders that were there at the last look and are gone now, each said
    // once (not those below one said already).
    std::string said;
    for (const std::string& folder : folders_) {
        if (!folders.count(folder) && (said.empty() || !folder.starts_with(said))) {
            events.push_back({WatchEvent::Kind::Problem, folder,
                              "it is no longer there; watching goes on without it"});
            said = folder;
        }
    }
    // Complete: unchanged since the last look and not reported yet; in the
    // order of their times.
    std::vector<std::pair<long long, std::string>> complete;
    for (auto& [path, now] : seen) {
        const auto before = files_.find(path);
        if (before == files_.end()) {
            continue;
        }
        if (before->second.size == now.size && before->second.mtime == now.mtime) {
            now.reported = before->second.reported;
            if (!now.reported) {
                complete.emplace_back(now.mtime, path);
                now.reported = true;
            }
        }
    }
    std::sort(complete.begin(), complete.end());
    for (auto& [time, path] : complete) {
        events.push_back({WatchEvent::Kind::Completed, std::move(path), {}});
    }
    files_ = std::move(seen);
    folders_ = std::move(folders);
}

void FolderWatch::lookAt(const std::string& folder, std::set<std::pair<dev_t, ino_t>>& onPath,
                         std::map<std::string, Seen>& seen, std::set<std::string>& folders,
                         std::vector<WatchEvent>& events) {
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0) {
        return;
    }
    const auto id = std::make_pair(info.st_dev, info.st_ino);
    if (!onPath.insert(id).second) {
        return;
    }
    folders.insert(folder);
    std::vector<std::string> names;
    if (!ListNames(folder, names)) {
        if (errno != ENOENT && denied_.insert(folder).second) {
            events.push_back({WatchEvent::Kind::Problem, folder,
                              std::string("cannot read it: ") + std::strerror(errno) +
                                  "; files arriving there wait until it is readable"});
        }
        onPath.erase(id);
        return;
    }
    if (denied_.erase(folder)) {
        events.push_back({WatchEvent::Kind::Problem, folder, "readable again"});
    }
    for (const std::string& name : names) {
        const std::string path = folder + name;
        if (::stat(path.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            lookAt(path + "/", onPath, seen, folders, events);
        } else if (S_ISREG(info.st_mode) && !IsTemporaryName(name)) {
            Seen& file = seen[path];
            file.size = info.st_size;
            file.mtime = Nanoseconds(info.st_mtim);
        }
    }
    onPath.erase(id);
}

} // namespace zd

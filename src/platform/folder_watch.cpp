// FolderWatch with inotify, and what its polling half (folder_watch_poll.cpp)
// shares with it.

#include "platform/folder_watch.h"

#include "platform/path_words.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zd {

namespace {

// How long a file found in a folder that appeared while watching must hold
// still before it counts as complete (its close, when seen, counts sooner).
constexpr int kSettleSeconds = 2;
// How often such files are looked at while any wait.
constexpr auto kSettleCheck = std::chrono::milliseconds(500);

// One mask for every watched folder: close-after-write and moved-in report files, create and move
// events grow or shrink the tree, the self events notice the folder itself going, IN_ATTRIB its
// permission changes, and IN_ONLYDIR makes the watch fail on anything but a folder.
constexpr uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB | IN_ONLYDIR;

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// ENOSPC from inotify_add_watch means the per-user watch limit rather than a full disk, so it gets
// its own words; any other errno falls back to strerror.
std::string Reason(int error) {
    if (error == ENOSPC) {
        return "the system's limit of inotify watches is reached (fs.inotify.max_user_watches): "
               "files arriving there are not converted";
    }
    return std::string("cannot watch it: ") + std::strerror(error);
}

} // namespace

// Hidden names and partial or temporary suffixes never complete: "a.jpg.part" and ".a.jpg" are
// skipped, while "a.tmp.jpg" is not.
bool IsTemporaryName(std::string_view fileName) {
    return fileName.starts_with('.') || EndsWith(fileName, ".part") ||
           EndsWith(fileName, ".crdownload") || EndsWith(fileName, ".tmp");
}

// Appends the entries other than "." and "..", then sorts the whole vector so a folder is walked
// in the same order each time; false, with errno left by opendir, when the folder cannot be
// opened.
bool FolderWatch::ListNames(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return false;
    }
    while (dirent* item = ::readdir(dir)) {
        const std::string_view name = item->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

// One count in nanoseconds, so a modification time compares as a single number: 2 s and 5 ns give
// 2000000005.
long long FolderWatch::Nanoseconds(const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

FolderWatch::FolderWatch() = default;

FolderWatch::~FolderWatch() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// A positive pollSeconds polls through look() and never opens inotify; otherwise inotify watches
// the tree and pollSeconds_ stays 0, which millisecondsToNextLook reads as no polling.
bool FolderWatch::start(const std::string& folder, int pollSeconds, std::string& problem) {
    top_ = WithTrailingSlash(folder);
    pollSeconds_ = std::max(0, pollSeconds);
    std::vector<WatchEvent> events;
    if (pollSeconds_ > 0) {
        // The first look only learns what is there.
        look(events);
        // Marking every file found as reported keeps what is already present from counting as new
        // at the next look.
        for (auto& [path, seen] : files_) {
            seen.reported = true;
        }
        nextLook_ = Clock::now() + std::chrono::seconds(pollSeconds_);
        if (!IsExistingFolder(top_)) {
            problem = "it is not a folder";
            return false;
        }
        keepProblems(events);
        return true;
    }
    // Non-blocking so read() drains the queue and stops at EAGAIN instead of waiting;
    // close-on-exec keeps the descriptor out of child processes.
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        problem = std::string("cannot watch it: ") + std::strerror(errno) +
                  " (the system's limit of inotify instances, fs.inotify.max_user_instances?)";
        return false;
    }
    const int wd = ::inotify_add_watch(fd_, top_.c_str(), kFolderEvents);
    if (wd < 0) {
        problem = Reason(errno);
        return false;
    }
    // The two maps stay in step: folderOf_ turns an event's watch descriptor into its folder,
    // watchOf_ a folder (ending in a slash) into its descriptor for dropTree's prefix search.
    folderOf_[wd] = top_;
    watchOf_[top_] = wd;
    // Subfolders already there: their files are not reported.
    std::vector<std::string> names;
    ListNames(top_, names);
    for (const std::string& name : names) {
        if (IsExistingFolder(top_ + name)) {
            // settle is false here, so files already in these folders are taken as present, not
            // new.
            addTree(top_ + name + "/", false, events);
        }
    }
    keepProblems(events);
    return true;
}

// Problems met while starting are said like any later one.
void FolderWatch::keepProblems(std::vector<WatchEvent>& events) {
    for (WatchEvent& event : events) {
        if (event.kind == WatchEvent::Kind::Problem) {
            pendingStart_.push_back(std::move(event));
        }
    }
}

// Adds a watch on `folder` and the folders below it. Files found there are
// put to settle when `settle` is set (the folder appeared while watching).
void FolderWatch::addTree(const std::string& folder, bool settle, std::vector<WatchEvent>& events) {
    if (watchOf_.count(folder)) {
        return;
    }
    struct stat info;
    // stat follows links, so a link to a folder is watched as a folder under the link's own name.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return;
    }
    const int wd = ::inotify_add_watch(fd_, folder.c_str(), kFolderEvents);
    if (wd < 0) {
        // A folder that vanished or stopped being one between stat and the watch is no problem;
        // other errors, such as the watch limit, are reported.
        if (errno != ENOENT && errno != ENOTDIR) {
            events.push_back({WatchEvent::Kind::Problem, folder, Reason(errno)});
        }
        return;
    }
    // The kernel gives a folder reached again (through a link back up the
    // tree, say) the watch it has already: it is not searched again.
    if (folderOf_.count(wd)) {
        return;
    }
    folderOf_[wd] = folder;
    watchOf_[folder] = wd;
    std::vector<std::string> names;
    // On a failed listing the watch stays in place, so files arriving there later are still seen.
    if (!ListNames(folder, names)) {
        if (errno != ENOENT) {
            events.push_back({WatchEvent::Kind::Problem, folder,
                              std::string("cannot read it: ") + std::strerror(errno)});
        }
        return;
    }
    for (const std::string& name : names) {
        const std::string path = folder + name;
        if (::stat(path.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            addTree(path + "/", settle, events);
        } else if (settle && S_ISREG(info.st_mode) && !IsTemporaryName(name)) {
            Seen& seen = settling_[path];
            seen.size = info.st_size;
            seen.mtime = Nanoseconds(info.st_mtim);
            seen.since = Clock::now();
        }
    }
}

// Restarts the wait for `path`: under polling its files_ entry becomes unreported, under inotify
// it enters settling_; a path that cannot be stat'ed is ignored.
void FolderWatch::awaitStill(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        return;
    }
    Seen& seen = pollSeconds_ > 0 ? files_[path] : settling_[path];
    seen.size = info.st_size;
    seen.mtime = Nanoseconds(info.st_mtim);
    seen.reported = false;
    seen.since = Clock::now();
}

// Forgets `folder` and the folders below it (moved away or gone).
void FolderWatch::dropTree(const std::string& folder) {
    // watchOf_ is ordered, so every key starting with `folder` follows lower_bound(folder) in one
    // run; the trailing slash keeps "a/" from matching "ab/".
    for (auto it = watchOf_.lower_bound(folder);
         it != watchOf_.end() && it->first.starts_with(folder);) {
        ::inotify_rm_watch(fd_, it->second);
        folderOf_.erase(it->second);
        denied_.erase(it->first);
        it = watchOf_.erase(it);
    }
}

void FolderWatch::read(std::vector<WatchEvent>& events) {
    // Aligned for inotify_event so records are read in place; each record is a header plus a name
    // whose length the kernel gives in len.
    alignas(inotify_event) std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
        if (got <= 0) {
            return; // EAGAIN: nothing more for now
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // Advances past this record before any continue below, so skipped events never stall
            // the loop.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // An overflow notice belongs to no watch, so it is reported against the top folder as
            // Missed.
            if (event->mask & IN_Q_OVERFLOW) {
                events.push_back({WatchEvent::Kind::Missed, top_,
                                  "more arrived at once than the system's notice queue holds "
                                  "(fs.inotify.max_queued_events)"});
                continue;
            }
            const auto found = folderOf_.find(event->wd);
            // Events still queued for a watch that dropTree or IN_IGNORED already removed are
            // skipped.
            if (found == folderOf_.end()) {
                continue; // a watch dropped already
            }
            const std::string folder = found->second;
            // len is 0 for events about the watched folder itself, so path is then the folder with
            // its slash.
            const std::string name = event->len > 0 ? std::string(event->name) : std::string();
            const std::string path = folder + name;
            const uint32_t mask = event->mask;
            if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                // A folder moved within the tree was dropped when it left
                // its place and is watched anew where it arrived.
                const char* how = mask & IN_MOVE_SELF ? "it was moved away" : "it was removed";
                if (folder == top_) {
                    events.push_back({WatchEvent::Kind::TopGone, folder, how});
                } else {
                    events.push_back({WatchEvent::Kind::Problem, folder,
                                      std::string(how) + "; watching goes on without it"});
                }
                dropTree(folder);
            } else if (mask & IN_IGNORED) {
                // IN_IGNORED ends a watch, so both of its map entries go.
                folderOf_.erase(event->wd);
                watchOf_.erase(folder);
            } else if ((mask & IN_ATTRIB) && name.empty()) {
                // The folder's own permissions changed.
                const bool readable = ::access(folder.c_str(), R_OK | X_OK) == 0;
                // denied_ reports each change once: the first time a folder turns unreadable and
                // the first time it turns readable again, not at every attribute change.
                if (!readable && denied_.insert(folder).second) {
                    events.push_back({WatchEvent::Kind::Problem, folder,
                                      std::string("cannot read it: ") + std::strerror(errno) +
                                          "; files arriving there fail until it is readable"});
                } else if (readable && denied_.erase(folder)) {
                    events.push_back({WatchEvent::Kind::Problem, folder, "readable again"});
                }
            } else if (mask & IN_ISDIR) {
                if (mask & IN_MOVED_FROM) {
                    dropTree(path + "/");
                } else if (mask & (IN_CREATE | IN_MOVED_TO)) {
                    // settle is true: files inside a folder that just appeared may still be being
                    // written.
                    addTree(path + "/", true, events);
                    if (mask & IN_MOVED_TO) {
                        // A folder moved in holds complete files; one just
                        // made may hold files opened before it was watched.
                        const std::string below = path + "/";
                        // settling_ is ordered, so every path under `below` follows its
                        // lower_bound; after a move they complete at once instead of waiting.
                        for (auto it = settling_.lower_bound(below);
                             it != settling_.end() && it->first.starts_with(below);) {
                            events.push_back({WatchEvent::Kind::Completed, it->first, {}});
                            it = settling_.erase(it);
                        }
                    }
                }
            } else if ((mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) && !IsTemporaryName(name)) {
                // A file closed after writing or moved in is complete now, and any settling record
                // for it is dropped.
                settling_.erase(path);
                events.push_back({WatchEvent::Kind::Completed, path, {}});
            }
        }
    }
}

// Files put to settle that held still long enough are complete.
void FolderWatch::settle(std::vector<WatchEvent>& events) {
    const Clock::time_point now = Clock::now();
    for (auto it = settling_.begin(); it != settling_.end();) {
        struct stat info;
        if (::stat(it->first.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            it = settling_.erase(it);
            continue;
        }
        const long long mtime = Nanoseconds(info.st_mtim);
        // Any change restarts the clock: a file seen at 100 bytes, then 200 at the next check,
        // must keep 200 bytes and the same mtime for kSettleSeconds (2 s) from that check.
        if (info.st_size != it->second.size || mtime != it->second.mtime) {
            it->second.size = info.st_size;
            it->second.mtime = mtime;
            it->second.since = now;
            ++it;
        } else if (now - it->second.since >= std::chrono::seconds(kSettleSeconds)) {
            events.push_back({WatchEvent::Kind::Completed, it->first, {}});
            it = settling_.erase(it);
        } else {
            ++it;
        }
    }
}

// -1 makes poll block with no timeout; otherwise the milliseconds left until nextLook_, clamped to
// 0..INT_MAX so an overdue look gives 0 and a distant one fits poll's int.
int FolderWatch::millisecondsToNextLook() const {
    if (pollSeconds_ == 0 && settling_.empty()) {
        return -1; // nothing to look at: wait for the kernel
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(nextLook_ - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

void FolderWatch::dueLook(std::vector<WatchEvent>& events) {
    // Only when due does a look or settle run; nextLook_ then moves ahead by the poll interval or
    // by kSettleCheck (500 ms).
    if (millisecondsToNextLook() != 0) {
        return;
    }
    if (pollSeconds_ > 0) {
        look(events);
        nextLook_ = Clock::now() + std::chrono::seconds(pollSeconds_);
    } else {
        settle(events);
        nextLook_ = Clock::now() + kSettleCheck;
    }
}

std::vector<WatchEvent> FolderWatch::collect() {
    // Start-up problems come first, and only once: clearing leaves the moved-from vector empty for
    // later use.
    std::vector<WatchEvent> events = std::move(pendingStart_);
    pendingStart_.clear();
    // With polling there is no inotify descriptor, so only dueLook finds changes.
    if (fd_ >= 0) {
        read(events);
    }
    dueLook(events);
    return events;
}

std::vector<WatchEvent> FolderWatch::wait(int wakeFd) {
    for (;;) {
        std::vector<WatchEvent> events = collect();
        if (!events.empty()) {
            return events;
        }
        // At most two descriptors: inotify's when open, and the caller's wake descriptor, always
        // last when given.
        std::array<pollfd, 2> fds{};
        int count = 0;
        if (fd_ >= 0) {
            fds[count++] = {fd_, POLLIN, 0};
        }
        if (wakeFd >= 0) {
            fds[count++] = {wakeFd, POLLIN, 0};
        }
        // Sleeps until a notice arrives, the wake descriptor is readable, or the next look or
        // settle check is due; then the loop collects again.
        const int ready = ::poll(fds.data(), static_cast<nfds_t>(count), millisecondsToNextLook());
        if (ready < 0 && errno != EINTR) {
            return events;
        }
        // The wake descriptor is not read here, so it stays readable for the caller; one last
        // collect returns whatever is ready, possibly nothing.
        if (wakeFd >= 0 && count > 0 && (fds[count - 1].revents & POLLIN)) {
            return collect();
        }
        // An interrupted poll returns no events so the caller can handle the signal.
        if (ready < 0) {
            return events; // a signal: let the caller look at it
        }
    }
}

} // namespace zd

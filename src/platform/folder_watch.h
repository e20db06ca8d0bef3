#pragma once

// Learning which files below a folder were completed: written and closed,
// or moved in. With inotify the kernel says so; where its notices do not
// arrive (network and FUSE file systems) the folder is looked at every few
// seconds instead, and a file counts as complete once its size and time
// held still over one look.

#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace zd {

struct WatchEvent {
    enum class Kind {
        Completed, // `path` is a file that is complete
        Problem,   // `path` (a folder) is no longer watched, or only in part: `detail` says why
        TopGone,   // the watched folder itself is gone: `detail` says how
        Missed,    // notices were lost (the kernel's queue overflowed): look at everything again
    };
    Kind kind;
    std::string path;
    std::string detail;
};

// Names that writers give a file until it is complete: names starting with
// "." (our own temporaries among them), and ".part", ".crdownload" and
// ".tmp" endings of downloaders.
bool IsTemporaryName(std::string_view fileName);

class FolderWatch {
public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Starts watching `folder` (ending in "/") and every folder below it,
    // with inotify when `pollSeconds` is 0, else by looking every
    // `pollSeconds` seconds. Files already there are not reported. False
    // with the reason in `problem` when the folder cannot be watched.
    bool start(const std::string& folder, int pollSeconds, std::string& problem);

    // Reports `path` once it has held still (or, with inotify, at its
    // close if that comes first): for a file found changing when watching
    // began, which may still be being written.
    void awaitStill(const std::string& path);

    // What happened since the last call, without waiting.
    std::vector<WatchEvent> collect();
    // Waits until something happens or `wakeFd` becomes readable; a file
    // descriptor below 0 is not waited on.
    std::vector<WatchEvent> wait(int wakeFd);

    // "inotify" or "poll".
    std::string_view mode() const { return pollSeconds_ > 0 ? "poll" : "inotify"; }

private:
    // A file seen but not yet known to be complete, or one looked at before.
    using Clock = std::chrono::steady_clock;
    struct Seen {
        long long size = -1;
        long long mtime = -1; // nanoseconds
        bool reported = false;
        Clock::time_point since; // when size and time were last seen to change
    };

    // The names in `folder` without "." and "..", in name order; false when
    // it cannot be listed (errno tells why).
    static bool ListNames(const std::string& folder, std::vector<std::string>& names);
    static long long Nanoseconds(const timespec& time);

    void read(std::vector<WatchEvent>& events);
    void addTree(const std::string& folder, bool settle, std::vector<WatchEvent>& events);
    void dropTree(const std::string& folder);
    void keepProblems(std::vector<WatchEvent>& events);
    // Polling (folder_watch_poll.cpp).
    void look(std::vector<WatchEvent>& events);
    void lookAt(const std::string& folder, std::set<std::pair<dev_t, ino_t>>& onPath,
                std::map<std::string, Seen>& seen, std::set<std::string>& folders,
                std::vector<WatchEvent>& events);
    void settle(std::vector<WatchEvent>& events);
    int millisecondsToNextLook() const;
    void dueLook(std::vector<WatchEvent>& events);

    std::string top_;
    int pollSeconds_ = 0;
    int fd_ = -1;
    std::map<int, std::string> folderOf_; // watch descriptor to folder (ending in "/")
    std::map<std::string, int> watchOf_;
    std::set<std::string> denied_; // folders said to be unreadable
    // Files found in a folder that appeared while watching: they may have
    // been opened before the folder was watched, so they wait to hold
    // still, unless their close is seen first.
    std::map<std::string, Seen> settling_;
    // Polling: every file and folder of the last look.
    std::map<std::string, Seen> files_;
    std::set<std::string> folders_;
    Clock::time_point nextLook_;
    std::vector<WatchEvent> pendingStart_; // problems met while starting
};

} // namespace zd

#pragma once

#include <string>

namespace zd {

// A per-user file of this program's: `name` followed by `extension`, such as
// ".lock", in $XDG_RUNTIME_DIR, which belongs to the user alone. Without one
// (root, cron, containers) it goes into a folder of the user's own in the
// temporary folder, ziridudadu-<uid>, made on first use with no access for
// anyone else, so that another user can neither plant nor remove our files.
// Empty, with the reason in `problem`, when that folder exists but is not a
// private folder of this user, or cannot be made.
std::string RuntimeFilePath(const std::string& name, const std::string& extension,
                            std::string* problem = nullptr);

enum class LockStatus {
    Acquired,    // this process holds the lock
    HeldByOther, // another process holds it
    Unavailable, // the lock file cannot be opened or locked; problem() says why
};

// How a copy holds the lock: the desktop alone (it owns the settings file),
// console runs side by side with each other (they share no state, and
// batches run several at once) but never beside the desktop.
enum class LockMode { Exclusive, Shared };

// A lock held from start-up to the end of the process, so that a second copy
// of the same version can tell that one is running. It is a file named after
// the title in the runtime folder (RuntimeFilePath); the kernel drops the
// lock when the process ends, however it ends, and the last holder to
// release it removes the file.
class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Tries to take the lock named `name`.
    LockStatus acquire(const std::string& name, LockMode mode = LockMode::Exclusive);
    void release();
    // After Unavailable: "cannot open the lock file PATH: REASON".
    const std::string& problem() const { return problem_; }

private:
    int fd_ = -1;
    std::string path_;
    std::string problem_;
};

} // namespace zd

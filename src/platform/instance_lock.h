#pragma once

#include <string>

namespace zd {

// A per-user file of this program's in $XDG_RUNTIME_DIR (else the temporary
// folder): `name` followed by `extension`, such as ".lock". The runtime
// folder belongs to the user alone; the temp folder is shared, so there the
// name carries the user id: another user's file must not pass for ours.
std::string RuntimeFilePath(const std::string& name, const std::string& extension);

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
// of the same version can tell that one is running. It lives in
// $XDG_RUNTIME_DIR (else the temporary folder) as a file named after the
// title; the kernel drops it when the process ends, however it ends.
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
    std::string problem_;
};

} // namespace zd

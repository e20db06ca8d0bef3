#pragma once

#include <string>

namespace zd {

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

    // True when this process now holds the lock named `name`.
    bool acquire(const std::string& name);
    void release();

private:
    int fd_ = -1;
};

} // namespace zd

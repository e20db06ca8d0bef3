#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zd {

namespace {
std::string LockFolder() {
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return value;
        }
    }
    return "/tmp";
}
} // namespace

InstanceLock::~InstanceLock() {
    release();
}

LockStatus InstanceLock::acquire(const std::string& name) {
    release();
    problem_.clear();
    std::string path = LockFolder();
    if (path.back() != '/') {
        path += '/';
    }
    path += name + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        problem_ = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return LockStatus::Unavailable;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            return LockStatus::HeldByOther;
        }
        problem_ = "cannot lock the lock file " + path + ": " + std::strerror(error);
        return LockStatus::Unavailable;
    }
    return LockStatus::Acquired;
}

void InstanceLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace zd

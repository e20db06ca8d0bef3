#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zd {

namespace {
// The lock file's path. The runtime folder belongs to the user alone; the
// temp folder is shared, so there the name carries the user id: another
// user's lock must not pass for a running instance of ours.
std::string LockPath(const std::string& name) {
    auto inFolder = [](std::string folder) { return folder.back() == '/' ? folder : folder + '/'; };
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        return inFolder(runtime) + name + ".lock";
    }
    const char* temp = std::getenv("TMPDIR");
    return inFolder(temp && *temp ? temp : "/tmp") + name + "-" + std::to_string(getuid()) +
           ".lock";
}
} // namespace

InstanceLock::~InstanceLock() {
    release();
}

LockStatus InstanceLock::acquire(const std::string& name, LockMode mode) {
    release();
    problem_.clear();
    const std::string path = LockPath(name);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        problem_ = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return LockStatus::Unavailable;
    }
    if (flock(fd_, (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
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

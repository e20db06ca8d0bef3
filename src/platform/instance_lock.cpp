#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zd {

std::string RuntimeFilePath(const std::string& name, const std::string& extension) {
    auto inFolder = [](std::string folder) { return folder.back() == '/' ? folder : folder + '/'; };
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        return inFolder(runtime) + name + extension;
    }
    const char* temp = std::getenv("TMPDIR");
    return inFolder(temp && *temp ? temp : "/tmp") + name + "-" + std::to_string(getuid()) +
           extension;
}

InstanceLock::~InstanceLock() {
    release();
}

LockStatus InstanceLock::acquire(const std::string& name, LockMode mode) {
    release();
    problem_.clear();
    const std::string path = RuntimeFilePath(name, ".lock");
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

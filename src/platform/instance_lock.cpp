#include "platform/instance_lock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zd {

namespace {

std::string InFolder(std::string folder) {
    return folder.back() == '/' ? folder : folder + '/';
}

// The user's folder in the shared temporary folder: made 0700 when missing;
// one that is there must be a real folder (not a link) of this user that
// nobody else may enter.
bool MakePrivateFolder(const std::string& folder, std::string& problem) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        problem = "cannot read the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        problem = "cannot use the folder " + folder +
                  ": it is not a folder of this user's alone (mode 0700)";
        return false;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::string RuntimeFilePath(const std::string& name, const std::string& extension,
                            std::string* problem) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        return InFolder(runtime) + name + extension;
    }
    const char* temp = std::getenv("TMPDIR");
    const std::string folder =
        InFolder(temp && *temp ? temp : "/tmp") + "ziridudadu-" + std::to_string(::getuid());
    std::string reason;
    if (!MakePrivateFolder(folder, reason)) {
        if (problem) {
            *problem = reason;
        }
        return {};
    }
    return folder + '/' + name + extension;
}

InstanceLock::~InstanceLock() {
    release();
}

LockStatus InstanceLock::acquire(const std::string& name, LockMode mode) {
    release();
    problem_.clear();
    path_ = RuntimeFilePath(name, ".lock", &problem_);
    if (path_.empty()) {
        return LockStatus::Unavailable;
    }
    // The last holder of the lock removes the file when it lets go (release).
    // A file opened just before that is no longer the one named: lock the
    // new one instead. A holder that is letting go keeps the file locked for
    // a moment, so a refusal is only believed once it has lasted a while.
    constexpr int kAttempts = 50;
    bool heldByOther = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            problem_ = "cannot open the lock file " + path_ + ": " + std::strerror(errno);
            return LockStatus::Unavailable;
        }
        const bool locked =
            flock(fd_, (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0;
        const int error = errno;
        struct stat held {};
        struct stat named {};
        const bool current =
            ::fstat(fd_, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && SameFile(held, named);
        if (locked && current) {
            return LockStatus::Acquired;
        }
        ::close(fd_);
        fd_ = -1;
        if (!locked && error != EWOULDBLOCK) {
            problem_ = "cannot lock the lock file " + path_ + ": " + std::strerror(error);
            return LockStatus::Unavailable;
        }
        heldByOther = !locked && current;
        if (heldByOther) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (heldByOther) {
        return LockStatus::HeldByOther;
    }
    problem_ = "cannot lock the lock file " + path_ + ": it keeps being replaced";
    return LockStatus::Unavailable;
}

void InstanceLock::release() {
    if (fd_ < 0) {
        return;
    }
    // Only a run that can have the lock to itself removes the file: while
    // another run holds it, the file stays theirs.
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        ::unlink(path_.c_str());
    }
    ::close(fd_);
    fd_ = -1;
}

} // namespace zd

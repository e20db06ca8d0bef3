#include "platform/atomic_file.h"

#include "platform/path_words.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zd {

namespace {
std::atomic<unsigned> sequence{0};

// The temporary files being written, for a handler that ends the process
// between their creation and their rename. Slot states: free, being filled,
// holding a path. A write that finds no free slot goes unrecorded.
constexpr size_t kSlots = 256;
enum SlotState : int { kFree, kFilling, kHeld };
struct InFlight {
    std::atomic<int> state{kFree};
    char path[4096]{};
};
// Zero at load time: a run-time initialiser would touch a page per slot.
constinit InFlight inFlight[kSlots];
static_assert(std::atomic<int>::is_always_lock_free);

int Remember(const std::string& temporary) {
    if (temporary.size() >= sizeof InFlight::path) {
        return -1;
    }
    for (size_t i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (inFlight[i].state.compare_exchange_strong(expected, kFilling)) {
            temporary.copy(inFlight[i].path, temporary.size());
            inFlight[i].path[temporary.size()] = '\0';
            inFlight[i].state.store(kHeld);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Forget(int slot) {
    if (slot >= 0) {
        inFlight[slot].state.store(kFree);
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
    return true;
}
} // namespace

std::string TemporaryPathFor(const std::string& path) {
    return FolderPartOf(path) + "." + FileNameOf(path) + "." + std::to_string(getpid()) + "-" +
           std::to_string(sequence.fetch_add(1)) + ".tmp";
}

bool CommitTemporary(const std::string& temporary, const std::string& path) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

namespace {

void SyncFolderOf(const std::string& path) {
    std::string folder = FolderPartOf(path);
    if (folder.empty()) {
        folder = ".";
    }
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The file is in place either way; a folder that cannot be flushed
        // only leaves the rename to the next write-back.
        fsync(fd);
        ::close(fd);
    }
}

bool WriteFile(const std::string& path, std::string_view bytes, bool durable) {
    std::string temporary = TemporaryPathFor(path);
    // Recorded before it exists, so there is no moment when it is on the
    // disk and unknown to the handler.
    const int slot = Remember(temporary);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Forget(slot);
        return false;
    }
    // Keep the permissions of a file being replaced.
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0) {
        fchmod(fd, existing.st_mode & 07777);
    }
    bool ok = WriteAll(fd, bytes);
    ok = ok && (!durable || fsync(fd) == 0);
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        std::remove(temporary.c_str());
        Forget(slot);
        return false;
    }
    const bool committed = CommitTemporary(temporary, path);
    Forget(slot);
    if (!committed) {
        return false;
    }
    if (durable) {
        SyncFolderOf(path);
    }
    return true;
}

} // namespace

void RemoveTemporariesInFlight() noexcept {
    for (InFlight& entry : inFlight) {
        if (entry.state.load() == kHeld) {
            ::unlink(entry.path);
        }
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    return WriteFile(path, bytes, false);
}

bool WriteFileDurably(const std::string& path, std::string_view bytes) {
    return WriteFile(path, bytes, true);
}

} // namespace zd

#include "platform/atomic_file.h"

#include "platform/path_words.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zd {

namespace {
std::atomic<unsigned> sequence{0};

// The temporary files being written, for a handler that ends the process
// between their creation and their rename. Slot states: free, being filled,
// holding a path. A write that finds no free slot goes unrecorded: the next
// run into the folder removes what it leaves (RemoveStaleTemporaries).
constexpr size_t kSlots = 256;
enum SlotState : int { kFree, kFilling, kHeld };
struct InFlight {
    std::atomic<int> state{kFree};
    char path[4096]{};
};
// Zero at load time: a run-time initialiser would touch a page per slot.
constinit InFlight inFlight[kSlots];
static_assert(std::atomic<int>::is_always_lock_free);

void Remember(const std::string& temporary) {
    if (temporary.size() >= sizeof InFlight::path) {
        return;
    }
    for (size_t i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (inFlight[i].state.compare_exchange_strong(expected, kFilling)) {
            temporary.copy(inFlight[i].path, temporary.size());
            inFlight[i].path[temporary.size()] = '\0';
            inFlight[i].state.store(kHeld);
            return;
        }
    }
}

void Forget(const std::string& temporary) {
    for (InFlight& slot : inFlight) {
        if (slot.state.load() == kHeld && temporary == slot.path) {
            slot.state.store(kFree);
            return;
        }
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

// Eight hex digits naming this host, so that a run tells its own stale
// files from those of a run on another machine writing into a shared
// folder (whose process numbers mean nothing here).
const std::string& HostTag() {
    static const std::string tag = [] {
        char name[256] = {};
        gethostname(name, sizeof name - 1);
        uint32_t hash = 2166136261u;
        for (const char* c = name; *c; ++c) {
            hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
        }
        char text[9];
        std::snprintf(text, sizeof text, "%08x", hash);
        return std::string(text);
    }();
    return tag;
}

constexpr std::string_view kSuffix = ".tmp";

// The process number in a temporary name of ours with this host's tag:
// ".NAME.HOST-PID-SEQ.tmp"; 0 when the name is not one.
pid_t OwnerOf(std::string_view name) {
    if (!name.starts_with('.') || !name.ends_with(kSuffix)) {
        return 0;
    }
    name.remove_suffix(kSuffix.size());
    auto digitsBefore = [&](char mark) -> std::string_view {
        size_t at = name.rfind(mark);
        if (at == std::string_view::npos || at + 1 == name.size()) {
            return {};
        }
        std::string_view digits = name.substr(at + 1);
        for (char c : digits) {
            if (c < '0' || c > '9') {
                return {};
            }
        }
        name = name.substr(0, at);
        return digits;
    };
    if (digitsBefore('-').empty()) {
        return 0;
    }
    const std::string_view pid = digitsBefore('-');
    if (pid.empty() || pid.size() > 9 || !name.ends_with("." + HostTag())) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Cuts `text` to at most `bytes` bytes without splitting a UTF-8 sequence.
std::string CutUtf8(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) {
        --bytes;
    }
    return text.substr(0, bytes);
}

} // namespace

std::string TemporaryPathFor(const std::string& path) {
    const std::string folder = FolderPartOf(path);
    const std::string tag = "." + HostTag() + "-" + std::to_string(getpid()) + "-" +
                            std::to_string(sequence.fetch_add(1)) + std::string(kSuffix);
    constexpr size_t kLongestName = NAME_MAX;
    constexpr size_t kLongestPath = PATH_MAX - 1;
    size_t room = kLongestName;
    if (folder.size() < kLongestPath) {
        room = std::min(room, kLongestPath - folder.size());
    }
    const size_t fixed = 1 + tag.size();
    const std::string name = CutUtf8(FileNameOf(path), room > fixed ? room - fixed : 0);
    return folder + "." + name + tag;
}

namespace {

// The bytes in a new temporary file for `path`, flushed to the disk when
// `durable`; its name, or empty with errno set and nothing left behind.
std::string WriteTemporary(const std::string& path, std::string_view bytes, bool durable) {
    std::string temporary = TemporaryPathFor(path);
    // Recorded before it exists, so there is no moment when it is on the
    // disk and unknown to the handler.
    Remember(temporary);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        Forget(temporary);
        errno = error;
        return {};
    }
    bool ok = WriteAll(fd, bytes) && (!durable || fsync(fd) == 0);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        DiscardTemporary(temporary);
        errno = error;
        return {};
    }
    return temporary;
}

} // namespace

WrittenTemporary WriteTemporaryFor(const std::string& path, std::string_view bytes) {
    WrittenTemporary written;
    written.path = WriteTemporary(path, bytes, false);
    if (written.path.empty()) {
        written.status =
            SystemFailure(FailureCode::TemporaryWriteFailed, FolderPartOf(path), errno);
    }
    return written;
}

void DiscardTemporary(const std::string& temporary) {
    const int error = errno;
    ::unlink(temporary.c_str());
    Forget(temporary);
    errno = error;
}

namespace {

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        return false;
    }
    char block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) {
        bytes.append(block, got);
    }
    return !std::ferror(file.get());
}

bool WriteFile(const std::string& path, std::string_view bytes, bool durable);

// MoveIntoPlace, false with errno set on failure.
bool MoveTemporary(const std::string& temporary, const std::string& path) {
    // Keep the permissions of a file being replaced.
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0) {
        ::chmod(temporary.c_str(), existing.st_mode & 07777);
    }
    if (std::rename(temporary.c_str(), path.c_str()) == 0) {
        Forget(temporary);
        return true;
    }
    if (errno != EXDEV) {
        DiscardTemporary(temporary);
        return false;
    }
    // The folder is on another file system than where the file was made.
    std::string bytes;
    const bool copied = ReadWhole(temporary, bytes) && WriteFile(path, bytes, false);
    DiscardTemporary(temporary);
    return copied;
}

// What a failed write of `path` left in errno, as a Failure: a folder of
// that name is in the way, or the write itself failed.
Failure WriteFailure(const std::string& path, int error) {
    return SystemFailure(error == EISDIR ? FailureCode::NameTaken : FailureCode::WriteFailed, path,
                         error);
}

} // namespace

Status MoveIntoPlace(const std::string& temporary, const std::string& path) {
    if (!MoveTemporary(temporary, path)) {
        return WriteFailure(path, errno);
    }
    return {};
}

int RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        return 0;
    }
    int removed = 0;
    const pid_t self = getpid();
    while (dirent* entry = readdir(dir)) {
        const pid_t owner = OwnerOf(entry->d_name);
        if (owner <= 0 || owner == self || ::kill(owner, 0) == 0 || errno != ESRCH) {
            continue;
        }
        struct stat info;
        if (::fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && ::unlinkat(dirfd(dir), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    closedir(dir);
    return removed;
}

namespace {

void SyncFolderOf(const std::string& path) {
    const std::string folder = FolderPartOf(path);
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The file is in place either way; a folder that cannot be flushed
        // only leaves the rename to the next write-back.
        fsync(fd);
        ::close(fd);
    }
}

bool WriteFile(const std::string& path, std::string_view bytes, bool durable) {
    const std::string temporary = WriteTemporary(path, bytes, durable);
    if (temporary.empty() || !MoveTemporary(temporary, path)) {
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

Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (!WriteFile(path, bytes, false)) {
        return WriteFailure(path, errno);
    }
    return {};
}

Status WriteFileDurably(const std::string& path, std::string_view bytes) {
    if (!WriteFile(path, bytes, true)) {
        return WriteFailure(path, errno);
    }
    return {};
}

} // namespace zd

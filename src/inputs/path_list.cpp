/*
 * Reads paths handed over on a file descriptor and adds them to an input list. ReadPathList splits
 * the bytes into entries through an EntrySplitter; AddPathList resolves each path, takes the
 * folder they all share from their normalised forms through CommonFolder, and hands each path to
 * ScanFolder or AddFile with that folder as base.
 */
#include "inputs/path_list.h"

#include "inputs/entry_splitter.h"
#include "inputs/folder_scan.h"
#include "platform/path_words.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zd {

std::optional<std::vector<std::string>> ReadPathList(int fd, bool nullSeparated,
                                                     const LeftOutSink& leftOut, Failure* problem) {
    std::vector<std::string> paths;
    EntrySplitter splitter(
        nullSeparated ? '\0' : '\n', kLongestPath + 1,
        [&](std::string_view entry) {
            // The CR is dropped only in line mode; with NUL ends a CR is a byte of the name.
            if (!nullSeparated && entry.ends_with('\r')) {
                entry.remove_suffix(1);
            }
            if (entry.size() > kLongestPath) {
                leftOut(
                    {FailureCode::NameTooLong, OverLongStart(entry), OverLongReason(entry.size())});
            } else if (!entry.empty()) {
                paths.emplace_back(entry);
            }
        },
        [&](std::string_view start, uint64_t length) {
            leftOut({FailureCode::NameTooLong, OverLongStart(start), OverLongReason(length)});
        });
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        // A read broken by a signal is retried rather than taken as a failure.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            if (problem) {
                *problem = {FailureCode::CannotRead, {}, std::strerror(errno)};
            }
            // Paths gathered before the failure are discarded.
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        splitter.feed({block, static_cast<size_t>(got)});
    }
    splitter.finish();
    return paths;
}

std::string CommonFolder(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return {};
    }
    std::string common = FolderPartOf(paths.front());
    for (const std::string& path : paths) {
        const std::string folder = FolderPartOf(path);
        size_t same = 0;
        // E.g. folder parts "/a/bc/" and "/a/bd/" share "/a/b", which is cut back to "/a/"; once
        // the result is empty it stays empty.
        while (same < common.size() && same < folder.size() && common[same] == folder[same]) {
            ++same;
        }
        // Only whole folder names are shared: cut back to the last "/".
        common.resize(same);
        common.resize(common.rfind('/') == std::string::npos ? 0 : common.rfind('/') + 1);
    }
    return common;
}

int AddPathList(InputList& list, const std::vector<std::string>& paths, const Gathering& how) {
    // The paths are read as written (a ".." after a link goes where the
    // system takes it); the folder they share is measured on their plain
    // forms, so that no subfolder below it climbs out.
    std::vector<std::string> resolved;
    std::vector<std::string> plain;
    for (const std::string& path : paths) {
        const std::string full = ResolvePath(path);
        // A folder gets a trailing "/", as ScanFolder expects.
        resolved.push_back(IsExistingFolder(full) ? WithTrailingSlash(full) : full);
        plain.push_back(std::filesystem::path(resolved.back()).lexically_normal().string());
    }
    const std::string base = CommonFolder(plain);
    int added = 0;
    for (const std::string& path : resolved) {
        struct stat info;
        // Each resolved path is stated; one naming nothing is told to leftOut with the system's
        // reason and adds nothing.
        if (::stat(path.c_str(), &info) != 0) {
            how.leftOut(LeftOutBy(path, errno));
        } else if (S_ISDIR(info.st_mode)) {
            added += ScanFolder(list, path, base, how);
        } else {
            added += AddFile(list, path, base, how) ? 1 : 0;
        }
    }
    return added;
}

} // namespace zd

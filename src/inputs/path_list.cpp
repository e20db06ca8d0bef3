#include "inputs/path_list.h"

#include "inputs/folder_scan.h"
#include "inputs/input_list.h"
#include "platform/path_words.h"

#include <cerrno>
#include <cstring>

namespace zd {

std::vector<std::string> SplitPathList(const std::string& source, bool nullSeparated) {
    const char end = nullSeparated ? '\0' : '\n';
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < source.size()) {
        size_t stop = source.find(end, start);
        if (stop == std::string::npos) {
            stop = source.size();
        }
        std::string path = source.substr(start, stop - start);
        if (!nullSeparated && !path.empty() && path.back() == '\r') {
            path.pop_back();
        }
        if (!path.empty()) {
            paths.push_back(std::move(path));
        }
        start = stop + 1;
    }
    return paths;
}

std::optional<std::string> ReadAll(std::FILE* file, std::string* problem) {
    std::string bytes;
    char block[65536];
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof block, file);
        bytes.append(block, got);
        if (got < sizeof block) {
            break;
        }
    }
    if (std::ferror(file)) {
        if (problem) {
            *problem = std::strerror(errno);
        }
        return std::nullopt;
    }
    return bytes;
}

std::string CommonFolder(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return {};
    }
    std::string common = FolderPartOf(paths.front());
    for (const std::string& path : paths) {
        const std::string folder = FolderPartOf(path);
        size_t same = 0;
        while (same < common.size() && same < folder.size() && common[same] == folder[same]) {
            ++same;
        }
        // Only whole folder names are shared: cut back to the last "/".
        common.resize(same);
        common.resize(common.rfind('/') == std::string::npos ? 0 : common.rfind('/') + 1);
    }
    return common;
}

int AddPathList(InputList& list, const std::vector<std::string>& paths,
                std::vector<std::string>* missing) {
    std::vector<std::string> resolved;
    for (const std::string& path : paths) {
        const std::string full = ResolvePath(path);
        resolved.push_back(IsExistingFolder(full) ? WithTrailingSlash(full) : full);
    }
    const std::string base = CommonFolder(resolved);
    int added = 0;
    for (const std::string& path : resolved) {
        if (IsExistingFolder(path)) {
            added += ScanFolder(list, path, base);
        } else if (PathExists(path)) {
            added += AddFile(list, path, base) ? 1 : 0;
        } else if (missing) {
            missing->push_back(path);
        }
    }
    return added;
}

} // namespace zd

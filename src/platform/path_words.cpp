/*
 * Splits slash-separated paths into folder, name and extension, shortens them for display, and
 * asks the file system about folders and file sizes.
 */
#include "platform/path_words.h"

#include <sys/stat.h>
#include <unistd.h>

namespace zd {

std::string ExtensionOf(std::string_view path) {
    std::string name = FileNameOf(path);
    auto dot = name.rfind('.');
    // A dot at position 0 starts a hidden name such as ".profile", which has no extension.
    if (dot == std::string::npos || dot == 0) {
        return {};
    }
    std::string extension = name.substr(dot + 1);
    if (extension.find_first_of(" \\") != std::string::npos) {
        return {};
    }
    return extension;
}

std::string FolderPartOf(std::string_view path) {
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FileNameOf(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string BaseNameOf(std::string_view path) {
    std::string name = FileNameOf(path);
    auto dot = name.rfind('.');
    if (dot != std::string::npos) {
        // Unlike ExtensionOf, a leading dot is cut too: ".gif" gives "".
        name.resize(dot);
    }
    return name;
}

std::string ShortenPath(const std::string& text, int max) {
    if (text.empty() || max < 0 || text.size() <= static_cast<size_t>(max)) {
        return text;
    }
    // With max 10, half is 3, so "abcdefghijklmn" becomes "abc...lmn", 9 bytes. With max 3 or
    // less, half is 0 and the result is "..." alone.
    const size_t half = max > 3 ? static_cast<size_t>((max - 3) / 2) : 0;
    return text.substr(0, half) + "..." + text.substr(text.size() - half);
}

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

bool IsAbsolutePath(std::string_view path) {
    return !path.empty() && path[0] == '/';
}

std::string ResolvePath(const std::string& path) {
    if (IsAbsolutePath(path)) {
        return path;
    }
    std::string relative = path;
    while (relative.starts_with("./")) {
        relative.erase(0, 2);
    }
    char buffer[4096];
    // When the working directory cannot be read, the relative path comes back without "./"
    // prefixes.
    if (!getcwd(buffer, sizeof buffer)) {
        return relative;
    }
    return WithTrailingSlash(buffer) + relative;
}

bool IsExistingFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

long long FileSizeOf(const std::string& path) {
    struct stat info;
    // Folders, devices and missing paths all give -1; links are followed by stat.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<long long>(info.st_size);
}

} // namespace zd

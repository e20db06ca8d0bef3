/*
 * Finds the running binary through /proc/self/exe and derives its folder, base name and data
 * folder.
 */
#include "platform/program_path.h"

#include "platform/path_words.h"

#include <climits>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace zd {

namespace {
std::string ProgramPath() {
    char buffer[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length; a
    // failure or empty link gives an empty path.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return {};
    }
    return std::string(buffer, static_cast<size_t>(length));
}
} // namespace

std::string ProgramFolder() {
    const std::string folder = FolderPartOf(ProgramPath());
    // Without a readable program path, the current folder stands in as "./".
    return folder.empty() ? std::string("./") : folder;
}

std::string ProgramBaseName() {
    return BaseNameOf(ProgramPath());
}

std::string ProgramDataFolder() {
    return ProgramDataFolder(ProgramFolder());
}

std::string ProgramDataFolder(const std::string& binaryFolder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::absolute(binaryFolder, error).lexically_normal();
    if (!folder.has_filename()) {
        folder = folder.parent_path(); // "/usr/bin/" names the folder "/usr/bin"
    }
    // Data lies beside the binary when manual.html or a gfx folder is there; filesystem errors
    // count as not found.
    if (fs::is_regular_file(folder / "manual.html", error) ||
        fs::is_directory(folder / "gfx", error)) {
        return folder.string() + '/';
    }
    // Otherwise an installed layout is assumed: "/usr/bin" gives "/usr/share/ziridudadu/".
    return (folder.parent_path() / "share" / "ziridudadu").string() + '/';
}

} // namespace zd

#include "platform/program_path.h"

#include <climits>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace zd {

namespace {
std::string programPath() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return {};
    }
    return std::string(buffer, static_cast<size_t>(length));
}
} // namespace

std::string programFolder() {
    std::string path = programPath();
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string programBaseName() {
    std::string path = programPath();
    std::string name = path.substr(path.rfind('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    return name;
}

std::string ProgramDataFolder() {
    return ProgramDataFolder(programFolder());
}

std::string ProgramDataFolder(const std::string& binaryFolder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::absolute(binaryFolder, error).lexically_normal();
    if (!folder.has_filename()) {
        folder = folder.parent_path(); // "/usr/bin/" names the folder "/usr/bin"
    }
    if (fs::is_regular_file(folder / "manual.html", error) ||
        fs::is_directory(folder / "gfx", error)) {
        return folder.string() + '/';
    }
    return (folder.parent_path() / "share" / "ziridudadu").string() + '/';
}

} // namespace zd

#include "platform/program_path.h"

#include "platform/path_words.h"

#include <climits>
#include <unistd.h>

namespace zd {

namespace {
std::string ProgramPath() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return {};
    }
    return std::string(buffer, static_cast<size_t>(length));
}
} // namespace

std::string ProgramFolder() {
    const std::string folder = FolderPartOf(ProgramPath());
    return folder.empty() ? std::string("./") : folder;
}

std::string ProgramBaseName() {
    return BaseNameOf(ProgramPath());
}

} // namespace zd

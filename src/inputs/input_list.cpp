#include "inputs/input_list.h"

#include "platform/path_words.h"
#include "platform/text.h"
#include "settings/image_format.h"

#include <algorithm>
#include <sys/stat.h>

namespace zd {

namespace {
std::function<void(const std::string&)> addFileListener;

bool IsEmptyFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

bool HasAcceptedExtension(const std::string& path) {
    std::string extension = ToLowerAscii(ExtensionOf(path));
    if (extension.empty()) {
        return false;
    }
    const auto& accepted = AcceptedInputExtensions();
    return std::find(accepted.begin(), accepted.end(), extension) != accepted.end();
}
} // namespace

bool InputList::add(const std::string& path, const std::string& subfolder) {
    if (contains(path)) {
        return false;
    }
    index_.emplace(path, entries_.size());
    entries_.push_back({path, subfolder});
    return true;
}

bool InputList::remove(const std::string& path) {
    auto found = index_.find(path);
    if (found == index_.end()) {
        return false;
    }
    size_t at = found->second;
    index_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < entries_.size(); ++i) {
        index_[entries_[i].path] = i;
    }
    return true;
}

void InputList::clear() {
    entries_.clear();
    index_.clear();
}

std::string SubfolderOf(const std::string& path, const std::string& baseFolder) {
    if (path.empty() || baseFolder.empty()) {
        return {};
    }
    std::string folder = FolderPartOf(path);
    // Only a folder that lies below the base folder has a subfolder; a base
    // folder's text met elsewhere in the path is not one.
    if (!folder.starts_with(baseFolder)) {
        return {};
    }
    return folder.substr(baseFolder.size());
}

bool AddFile(InputList& list, const std::string& path, const std::string& baseFolder) {
    if (IsEmptyFile(path) || !HasAcceptedExtension(path) || list.contains(path)) {
        return false;
    }
    list.add(path, SubfolderOf(path, baseFolder));
    if (addFileListener) {
        addFileListener(path);
    }
    return true;
}

void SetAddFileListener(std::function<void(const std::string& path)> listener) {
    addFileListener = std::move(listener);
}

} // namespace zd

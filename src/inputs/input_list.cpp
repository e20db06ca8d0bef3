/*
 * Keeps the input list as a vector in insertion order, a path-to-position index kept in step with
 * it, and a multimap from file identity to the paths that added it; every mutator updates all
 * three. AddFile is the gate for single files: it filters by extension and duplicate path, stats
 * the file, and then either adds it with its identity, adds it without one, or leaves it out.
 * SubfolderOf measures where a file lies below a base folder after taking dot steps, and the
 * remaining functions build the failure records and lines shown for inputs left out.
 */
#include "inputs/input_list.h"

#include "platform/path_words.h"
#include "platform/text.h"
#include "settings/image_format.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace zd {

namespace {
// The extension is lower-cased before the search, so "PNG" matches "png"; a path without one is
// refused even if the accepted list holds an empty string.
bool HasAcceptedExtension(const std::string& path, const std::vector<std::string>& accepted) {
    const std::string extension = ToLowerAscii(ExtensionOf(path));
    return !extension.empty() &&
           std::find(accepted.begin(), accepted.end(), extension) != accepted.end();
}
} // namespace

bool InputList::add(const std::string& path, const std::string& subfolder) {
    if (contains(path)) {
        return false;
    }
    // The index is set before the push, so it equals the new entry's position: with three entries
    // listed, the fourth gets 3.
    index_.emplace(path, entries_.size());
    entries_.push_back({path, subfolder});
    return true;
}

bool InputList::add(const std::string& path, const std::string& subfolder, FileIdentity identity) {
    if (!add(path, subfolder)) {
        return false;
    }
    // Reached only for a newly listed path; a second path to the same file adds another pair
    // beside the first.
    identities_.emplace(identity, path);
    return true;
}

bool InputList::remove(const std::string& path) {
    auto found = index_.find(path);
    if (found == index_.end()) {
        return false;
    }
    // The multimap is keyed by identity, so finding this path's pairs takes a scan of all of them.
    std::erase_if(identities_, [&](const auto& entry) { return entry.second == path; });
    size_t at = found->second;
    index_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Each entry after the removed one moved down a place, so its index is rewritten; removing the
    // first of n entries rewrites n-1.
    for (size_t i = at; i < entries_.size(); ++i) {
        index_[entries_[i].path] = i;
    }
    return true;
}

void InputList::remove(const std::unordered_set<std::string>& paths) {
    std::erase_if(identities_, [&](const auto& entry) { return paths.count(entry.second) != 0; });
    std::erase_if(entries_, [&](const InputEntry& entry) { return paths.count(entry.path) != 0; });
    // erase_if may have moved any number of entries, so the index is rebuilt whole rather than
    // patched.
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        index_.emplace(entries_[i].path, i);
    }
}

void InputList::clear() {
    entries_.clear();
    index_.clear();
    identities_.clear();
}

namespace {

// `path` with its "." and ".." steps taken; paths without them are most,
// and pass as they are.
std::string WithoutDotSteps(const std::string& path) {
    // Only a "/." anywhere or a leading "." can hold a dot step; the test also matches names such
    // as "/.hidden", which merely take the slower path.
    if (path.find("/.") == std::string::npos && !path.starts_with(".")) {
        return path;
    }
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    // Normalising can drop the trailing "/" a folder was written with; it is put back so the
    // prefix test in SubfolderOf still sees a folder.
    if (path.ends_with('/') && !normal.ends_with('/')) {
        normal += '/';
    }
    return normal;
}

} // namespace

std::string SubfolderOf(const std::string& path, const std::string& baseFolder) {
    if (path.empty() || baseFolder.empty()) {
        return {};
    }
    const std::string folder = FolderPartOf(WithoutDotSteps(path));
    const std::string base = WithoutDotSteps(baseFolder);
    // Only a folder that lies below the base folder has a subfolder; a base
    // folder's text met elsewhere in the path is not one.
    if (!folder.starts_with(base)) {
        return {};
    }
    // E.g. base "/in/" and path "/in/a/b/c.gif": the folder part "/in/a/b/" starts with the base,
    // leaving "a/b/".
    return folder.substr(base.size());
}

Failure LeftOutBy(const std::string& path, int error) {
    // A missing path gets fixed words here; every other error goes through SystemFailure with the
    // errno value.
    if (error == ENOENT) {
        return {FailureCode::NotFound, path, "no such file or folder"};
    }
    return SystemFailure(error == ENAMETOOLONG ? FailureCode::NameTooLong : FailureCode::CannotOpen,
                         path, error);
}

std::string LeftOutLine(const Failure& failure) {
    return failure.subject + ": skipped: " + failure.text();
}

std::string UnreachedLine(const std::string& baseFolder, int count) {
    return std::to_string(count) + " entries below " + baseFolder +
           " could not be reached and were skipped";
}

Gathering DefaultGathering() {
    Gathering how;
    how.extensions = AcceptedInputExtensions();
    return how;
}

bool AddFile(InputList& list, const std::string& path, const std::string& baseFolder,
             const Gathering& how) {
    // Both checks come before stat, so a refused name or a duplicate costs no system call.
    if (!HasAcceptedExtension(path, how.extensions) || list.contains(path)) {
        return false;
    }
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        // Only a name too long is left out here; any other stat failure falls through to the plain
        // add, there being no identity to record.
        if (errno == ENAMETOOLONG) {
            how.leftOut(LeftOutBy(path, errno));
            return false;
        }
        list.add(path, SubfolderOf(path, baseFolder));
    } else if (!S_ISREG(info.st_mode)) {
        how.leftOut({FailureCode::NotRegularFile, path, "not a regular file"});
        return false;
    } else if (info.st_size == 0 || !list.add(path, SubfolderOf(path, baseFolder),
                                              {static_cast<uint64_t>(info.st_dev),
                                               static_cast<uint64_t>(info.st_ino)})) {
        return false;
    }
    // `added` is optional, so it is tested before the call, and it hears only of files this call
    // put in the list.
    if (how.added) {
        how.added(path);
    }
    return true;
}

} // namespace zd

#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zd {

struct InputEntry {
    std::string path;      // exactly as added: keys are case-sensitive, not normalised
    std::string subfolder; // below the base folder, ending in "/", or empty
};

// The files the next run converts, in the order they were added.
class InputList {
public:
    bool contains(const std::string& path) const { return index_.count(path) != 0; }
    // False when the path is listed already.
    bool add(const std::string& path, const std::string& subfolder);
    bool remove(const std::string& path);
    void clear();
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<InputEntry>& entries() const { return entries_; }

private:
    std::vector<InputEntry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

// Accepts `path` into `list` when its size is not 0, its lower-cased
// extension is an accepted input extension and it is not listed yet; records
// its subfolder below `baseFolder`. True when added.
bool AddFile(InputList& list, const std::string& path, const std::string& baseFolder);

// The desktop window learns of each added file here; the console sets none.
// The listener runs on the thread that adds the file.
void SetAddFileListener(std::function<void(const std::string& path)> listener);

// The subfolder of `path` below `baseFolder` ("a/b/" for base/a/b/c.gif),
// empty when the path does not lie below it.
std::string SubfolderOf(const std::string& path, const std::string& baseFolder);

} // namespace zd

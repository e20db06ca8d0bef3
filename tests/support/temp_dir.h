#pragma once

// A fresh folder below the system temporary folder, removed with its contents
// when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace zd::test {

class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "zd-test-XXXXXX").string();
        path_ = mkdtemp(templ.data()) ? templ : std::string();
        path_ += "/";
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // With a trailing "/".
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + relative; }

    // Writes `bytes` to `relative`, creating its folders.
    std::string write(const std::string& relative, const std::string& bytes) const {
        std::string full = path_ + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    // Copies a file into the folder under `relative`.
    std::string copy(const std::string& from, const std::string& relative) const {
        std::string full = path_ + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::filesystem::copy_file(from, full, std::filesystem::copy_options::overwrite_existing);
        return full;
    }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below `folder` (relative name -> bytes), so that two output
// trees compare whole.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), folder).string()] =
                ReadFile(entry.path().string());
        }
    }
    return files;
}

} // namespace zd::test

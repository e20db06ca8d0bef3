#pragma once

// The readers under test take paths, so each input is written to one scratch
// file per process, in memory when /dev/shm is there.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace zd::fuzz {

inline std::string ScratchPath(const char* suffix) {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/zd-fuzz-" + std::to_string(getpid()) + suffix;
}

// The file is removed when the process ends normally.
inline const std::string& WriteScratch(const uint8_t* data, size_t size, const char* suffix) {
    static const std::string path = ScratchPath(suffix);
    static const int removed = std::atexit([] { std::remove(path.c_str()); });
    (void)removed;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

} // namespace zd::fuzz

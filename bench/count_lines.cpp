// Times CountLines on a large list file against the memory bandwidth of a
// plain copy of the same bytes. Usage: bench_count_lines [megabytes]

#include "inputs/list_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 512;
    char path[] = "/tmp/zd-count-lines-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        return 1;
    }
    // Lines like the paths of a real list, 40 to 120 bytes long.
    std::string block;
    for (int i = 0; block.size() < (1u << 20); ++i) {
        block += "/home/user/pictures/2026/holiday/" + std::string(8 + i % 80, 'x') + ".gif\r\n";
    }
    for (size_t written = 0; written < megabytes; ++written) {
        if (write(fd, block.data(), 1u << 20) != (1 << 20)) {
            return 1;
        }
    }
    close(fd);

    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    zd::CountLines(path); // warm the page cache
    double best = 1e9;
    int64_t lines = 0;
    for (int run = 0; run < 5; ++run) {
        auto start = Clock::now();
        lines = zd::CountLines(path);
        best = std::min(best, seconds(start));
    }
    // The same bytes read and copied once: what "memory speed" means here.
    std::vector<char> buffer(1u << 16), copy(1u << 16);
    double readBest = 1e9;
    for (int run = 0; run < 5; ++run) {
        FILE* in = std::fopen(path, "rb");
        auto start = Clock::now();
        size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
            std::memcpy(copy.data(), buffer.data(), got);
        }
        readBest = std::min(readBest, seconds(start));
        std::fclose(in);
    }
    unlink(path);
    std::printf(
        "%zu MiB, %lld lines: CountLines %.3f s (%.2f GiB/s); read+copy %.3f s (%.2f GiB/s)\n",
        megabytes, static_cast<long long>(lines), best, megabytes / 1024.0 / best, readBest,
        megabytes / 1024.0 / readBest);
    return 0;
}

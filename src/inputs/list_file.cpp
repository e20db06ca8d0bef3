#include "inputs/list_file.h"

#include "inputs/folder_scan.h"
#include "inputs/input_list.h"
#include "platform/atomic_file.h"
#include "platform/path_words.h"
#include "platform/run_progress.h"
#include "platform/text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zd {

namespace {

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Utf16ToUtf8(const std::string& bytes, size_t start, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t at) -> uint32_t {
        auto b0 = static_cast<uint8_t>(bytes[at]);
        auto b1 = static_cast<uint8_t>(bytes[at + 1]);
        return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    };
    for (size_t at = start; at + 1 < bytes.size(); at += 2) {
        uint32_t code = unit(at);
        if (code >= 0xD800 && code < 0xDC00 && at + 3 < bytes.size()) {
            uint32_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        AppendUtf8(out, code);
    }
    return out;
}

// The file's bytes; false, with the system's reason in `problem`, when it
// cannot be opened or a read fails (a folder, no permission, an I/O error).
bool ReadBytes(const std::string& path, std::string& bytes, std::string& problem) {
    // Opened without waiting: a FIFO or device is refused, not read for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (fstat(fd, &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        problem = "not a regular file";
        ::close(fd);
        return false;
    }
    if (status.st_size > 0) {
        bytes.reserve(static_cast<size_t>(status.st_size));
    }
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            problem = std::strerror(errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer.data(), static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

// The file's text as UTF-8, without its byte-order mark.
std::string ReadText(const std::string& path, std::string& problem) {
    std::string bytes;
    if (!ReadBytes(path, bytes, problem)) {
        return {};
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return bytes.substr(3);
    }
    if (bytes.starts_with("\xFF\xFE")) {
        return Utf16ToUtf8(bytes, 2, false);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return Utf16ToUtf8(bytes, 2, true);
    }
    return bytes;
}

} // namespace

std::vector<std::string> ReadListLines(const std::string& listPath, std::string* problem) {
    std::string reason;
    const std::string text = ReadText(listPath, reason);
    if (problem) {
        *problem = reason;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        line = TrimBlanks(line);
        if (!line.empty()) {
            lines.emplace_back(line);
        }
        start = end + 1;
    }
    return lines;
}

void RunListRead(InputList& list, const std::string& listPath, const std::string& baseFolder,
                 RunProgress& progress, std::string* problem) {
    int used = 0;
    int added = 0;
    for (const std::string& line : ReadListLines(listPath, problem)) {
        progress.waitWhilePaused();
        if (!progress.isRunning()) {
            break;
        }
        if (!PathExists(line)) {
            continue;
        }
        progress.setProcessed(++used);
        if (IsExistingFolder(line)) {
            added += ScanFolder(list, WithTrailingSlash(line), baseFolder);
        } else if (AddFile(list, line, baseFolder)) {
            ++added;
        }
    }
    progress.addDone(added);
}

ExportResult WriteListFile(const std::string& listPath, const std::vector<std::string>& paths,
                           RunProgress& progress) {
    ExportResult result;
    std::string bytes = "\xEF\xBB\xBF";
    for (size_t i = 0; i < paths.size() && progress.isRunning(); ++i) {
        progress.waitWhilePaused();
        if (!progress.isRunning()) {
            break;
        }
        progress.setProcessed(static_cast<int32_t>(i + 1));
        bytes += paths[i];
        bytes += "\r\n";
        ++result.written;
    }
    result.created = WriteFileDurably(listPath, bytes);
    if (!result.created) {
        result.written = 0;
    }
    progress.addDone(result.written);
    return result;
}

namespace {

// Line feeds in a block, sixteen bytes per comparison where the processor
// has SSE2 (every x86-64 does).
int64_t CountLineFeeds(const char* data, size_t size) {
    int64_t count = 0;
    size_t at = 0;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (at + 16 <= size) {
        // Byte lanes count up to 255 matches before they are summed.
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 255 && at + 16 <= size; ++round, at += 16) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, lineFeed));
        }
        __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    for (; at < size; ++at) {
        count += data[at] == '\n';
    }
    return count;
}

} // namespace

int64_t CountLines(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    constexpr size_t kBlock = 65536;
    std::vector<char> buffer(kBlock);
    int64_t total = 0;
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), kBlock);
        if (got <= 0) {
            break;
        }
        total += CountLineFeeds(buffer.data(), static_cast<size_t>(got));
    }
    ::close(fd);
    return total;
}

} // namespace zd

/*
 * Reads list files as text and turns them into paths, adds those paths to an input list, writes
 * list files back out, and counts lines for a progress bar. Reading runs ReadText, which strips a
 * byte-order mark and, for a UTF-16 file, passes blocks through Utf16Decoder; the resulting UTF-8
 * goes to an EntrySplitter whose callback trims each line and keeps it or reports it as too long.
 * RunListRead walks those lines, stating each and handing folders to ScanFolder and files to
 * AddFile, checking the RunProgress pause and stop state before each line. WriteListFile builds
 * the whole file in memory before one durable write, and CountLines counts line feeds sixteen
 * bytes at a time where SSE2 is available.
 */
#include "inputs/list_file.h"

#include "inputs/entry_splitter.h"
#include "inputs/folder_scan.h"
#include "inputs/input_list.h"
#include "platform/atomic_file.h"
#include "platform/path_words.h"
#include "platform/run_progress.h"
#include "platform/text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zd {

namespace {

// One to four bytes by range: e.g. 0xE9 is below 0x800, so it becomes 0xC0|(0xE9>>6) = 0xC3
// followed by 0x80|(0xE9&0x3F) = 0xA9.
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

// UTF-16 to UTF-8, a block at a time: a unit or a surrogate pair cut by
// the block's end waits for the next block.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}

    // Bytes not yet decoded stay in pending_ across calls, so the new block is appended to them
    // and decoding restarts at their start.
    std::string decode(std::string_view bytes) {
        std::string out;
        pending_.append(bytes);
        size_t at = 0;
        auto unit = [&](size_t i) -> uint32_t {
            const auto b0 = static_cast<uint8_t>(pending_[i]);
            const auto b1 = static_cast<uint8_t>(pending_[i + 1]);
            return bigEndian_ ? (b0 << 8 | b1) : (b1 << 8 | b0);
        };
        // Each unit needs two bytes; an odd byte left over waits in pending_.
        while (at + 1 < pending_.size()) {
            uint32_t code = unit(at);
            if (code >= 0xD800 && code < 0xDC00) {
                // Fewer than four bytes remain from the high half onward, so it is kept for the
                // next call rather than emitted alone.
                if (at + 3 >= pending_.size()) {
                    break; // its low half is in the next block
                }
                const uint32_t low = unit(at + 2);
                // When the next unit is not a low half, the high half alone goes to AppendUtf8 and
                // the next unit is decoded in its own turn.
                if (low >= 0xDC00 && low < 0xE000) {
                    // E.g. 0xD83D then 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the
                    // low half's two bytes are skipped as well.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    at += 2;
                }
            }
            AppendUtf8(out, code);
            at += 2;
        }
        // Only consumed bytes are dropped; at most three remain, a cut high half with part of its
        // partner or a single odd byte.
        pending_.erase(0, at);
        return out;
    }
    // A high surrogate the file ended on.
    std::string finish() {
        std::string out;
        // Of what is left, only the first unit is emitted; a lone byte, or a byte after that unit,
        // is dropped.
        if (pending_.size() >= 2) {
            const auto b0 = static_cast<uint8_t>(pending_[0]);
            const auto b1 = static_cast<uint8_t>(pending_[1]);
            AppendUtf8(out, bigEndian_ ? (b0 << 8 | b1) : (b1 << 8 | b0));
        }
        pending_.clear();
        return out;
    }

private:
    bool bigEndian_;
    std::string pending_;
};

// Reads the file a block at a time into `feed`, as UTF-8 without its
// byte-order mark; cannot-read, with the system's reason as detail, when
// it cannot be opened or a read fails (a folder, no permission, an I/O error).
Status ReadText(const std::string& path, const std::function<void(std::string_view)>& feed) {
    // Every failure names the list file as subject and carries the reason as detail.
    auto cannot = [&](std::string why) {
        return Failure{FailureCode::CannotRead, path, std::move(why)};
    };
    // Opened without waiting: a FIFO or device is refused, not read for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return cannot(std::strerror(errno));
    }
    struct stat status {};
    // A folder passes this test, so the read below fails with the system's own reason ("Is a
    // directory").
    if (fstat(fd, &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        ::close(fd);
        return cannot("not a regular file");
    }
    std::vector<char> buffer(65536);
    std::string start; // the first bytes, until the byte-order mark is known
    std::optional<Utf16Decoder> utf16;
    bool started = false;
    auto pass = [&](std::string_view bytes) {
        // Bytes are held back until three have arrived, the length of the UTF-8 mark, so a mark
        // cut across two reads is still seen.
        if (!started) {
            start.append(bytes);
            if (start.size() < 3) {
                return;
            }
            started = true;
            std::string_view head = start;
            if (head.starts_with("\xEF\xBB\xBF")) {
                head.remove_prefix(3);
            } else if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
                // FE FF marks big-endian and FF FE little-endian, so the first byte alone chooses
                // the order.
                utf16.emplace(head[0] == '\xFE');
                head.remove_prefix(2);
            }
            // From here on `bytes` is the whole held-back start minus its mark, not only the
            // latest block.
            bytes = head;
        }
        if (utf16) {
            feed(utf16->decode(bytes));
        } else {
            feed(bytes);
        }
    };
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A read broken by a signal is retried rather than taken as a failure.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Failure failed = cannot(std::strerror(errno));
            ::close(fd);
            // The error text was taken before close, which may itself change errno.
            return failed;
        }
        if (got == 0) {
            break;
        }
        pass({buffer.data(), static_cast<size_t>(got)});
    }
    ::close(fd);
    // Files of zero to two bytes never reached pass's decision, so their bytes are handled here in
    // one piece.
    if (!started) {
        // Shorter than a UTF-8 mark: only a UTF-16 one fits.
        std::string_view head = start;
        if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
            utf16.emplace(head[0] == '\xFE');
            head.remove_prefix(2);
            feed(utf16->decode(head));
        } else {
            feed(head);
        }
    }
    // A trailing high surrogate or odd byte still in the decoder is flushed last.
    if (utf16) {
        feed(utf16->finish());
    }
    return {};
}

} // namespace

std::vector<std::string> ReadListLines(const std::string& listPath, Status* read,
                                       const LeftOutSink& leftOut) {
    std::vector<std::string> lines;
    // A CR before the line feed is removed and blanks trimmed before the length is judged, so
    // surrounding blanks never push a path over the limit.
    auto take = [&](std::string_view line) {
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        line = TrimBlanks(line);
        if (line.size() > kLongestPath) {
            leftOut({FailureCode::NameTooLong, OverLongStart(line), OverLongReason(line.size())});
        } else if (!line.empty()) {
            lines.emplace_back(line);
        }
    };
    // Blanks around a path are trimmed: an entry may exceed the longest
    // path by a little and still hold one.
    constexpr size_t kRoom = 2 * kLongestPath;
    EntrySplitter splitter('\n', kRoom, take, [&](std::string_view start, uint64_t length) {
        leftOut({FailureCode::NameTooLong, OverLongStart(start), OverLongReason(length)});
    });
    // The splitter receives decoded UTF-8, so the line feeds it looks for are those of the text,
    // not bytes of raw UTF-16.
    Status status = ReadText(listPath, [&](std::string_view text) { splitter.feed(text); });
    // The outcome is taken before `status` is moved from into `*read`.
    const bool failed = !status.ok();
    if (read) {
        *read = std::move(status);
    }
    if (failed) {
        // On a failed read the lines gathered so far are discarded, so a partly read file yields
        // no paths.
        return {};
    }
    // finish hands over the last line, which needs no line feed of its own.
    splitter.finish();
    return lines;
}

Status RunListRead(InputList& list, const std::string& listPath, const std::string& baseFolder,
                   RunProgress& progress, const Gathering& how) {
    int used = 0;
    int added = 0;
    Status read;
    // When the file could not be read the loop sees no lines and the failure is returned below.
    for (const std::string& line : ReadListLines(listPath, &read, how.leftOut)) {
        // The pause is waited out first, so a stop requested during the pause is seen by the check
        // that follows.
        progress.waitWhilePaused();
        if (!progress.isRunning()) {
            break;
        }
        struct stat info;
        // A line naming nothing is left out and not counted in processed.
        if (::stat(line.c_str(), &info) != 0) {
            how.leftOut(LeftOutBy(line, errno));
            continue;
        }
        progress.setProcessed(++used);
        if (S_ISDIR(info.st_mode)) {
            // The folder is given a trailing "/" because ScanFolder expects one.
            added += ScanFolder(list, WithTrailingSlash(line), baseFolder, how);
        } else if (AddFile(list, line, baseFolder, how)) {
            ++added;
        }
    }
    // The count goes to done once, after the loop, whether it ran to its end or stopped early.
    progress.addDone(added);
    return read;
}

ExportResult WriteListFile(const std::string& listPath, const std::vector<std::string>& paths,
                           RunProgress& progress) {
    ExportResult result;
    // The UTF-8 byte-order mark, which ReadText strips when the file is read back.
    std::string bytes = "\xEF\xBB\xBF";
    // Stop is tested in the condition and again after the pause, since a stop may arrive while
    // paused.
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
    // A stopped export is still written, holding the entries gathered before the stop.
    result.created = WriteFileDurably(listPath, bytes).ok();
    if (!result.created) {
        // After a failed write nothing is counted as written, so done gains 0.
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
        // _mm_cmpeq_epi8 sets a matching byte to 0xFF, which is -1, so subtracting it adds one to
        // that lane; 255 rounds keep each lane at most 255.
        for (int round = 0; round < 255 && at + 16 <= size; ++round, at += 16) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, lineFeed));
        }
        // _mm_sad_epu8 against zero sums each eight-byte half into a field at the bottom of its
        // 64-bit half; the low one is read by cvtsi128_si32 and the high one as 16-bit element 4.
        // Each sum is at most 8 × 255 = 2040.
        __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    // Bytes past the last full sixteen, or all of them without SSE2, are counted one at a time.
    for (; at < size; ++at) {
        count += data[at] == '\n';
    }
    return count;
}

} // namespace

int64_t CountLines(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A file that cannot be opened counts as 0 lines.
        return 0;
    }
    constexpr size_t kBlock = 65536;
    std::vector<char> buffer(kBlock);
    int64_t total = 0;
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), kBlock);
        // A read error ends the count as end of file does, returning what was counted so far.
        if (got <= 0) {
            break;
        }
        // A last line without a line feed adds nothing to the total.
        total += CountLineFeeds(buffer.data(), static_cast<size_t>(got));
    }
    ::close(fd);
    return total;
}

} // namespace zd

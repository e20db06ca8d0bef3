/*
 * Reads chosen entries of a zip archive into memory through libarchive. ReadZipEntries opens the
 * file and walks its headers in order. For each wanted regular entry not yet taken, it calls
 * ReadEntryData, which enforces kMaxZipEntryBytes on the bytes actually read, whatever size the
 * header gives. The handle frees the reader on every return path. A fatal data error ends the walk
 * but keeps the entries already read.
 */
#include "ui/themes/theme_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace zd {

namespace {
// Makes ArchiveHandle call archive_read_free on every exit from ReadZipEntries.
struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveCloser>;

// Read is kept, Skipped leaves the entry out and goes on with the next one, and Fatal ends the
// whole walk.
enum class DataResult { Read, Skipped, Fatal };

// Reads the current entry's data into `bytes`, giving up beyond the bound.
DataResult ReadEntryData(archive* a, std::string& bytes) {
    char buffer[16384];
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
        if (n == 0) {
            // End of data at the first read means an empty entry, which is skipped.
            return bytes.empty() ? DataResult::Skipped : DataResult::Read;
        }
        if (n < 0) {
            // A non-fatal negative status, such as a warning or retry, drops only this entry.
            return n == ARCHIVE_FATAL ? DataResult::Fatal : DataResult::Skipped;
        }
        // Checked before appending, so bytes never exceed the bound. With 4,190,000 held, a
        // 16,384-byte chunk makes 4,206,384, which is above 4,194,304, so the entry is skipped.
        if (bytes.size() + static_cast<size_t>(n) > kMaxZipEntryBytes) {
            return DataResult::Skipped;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
}
} // namespace

std::optional<ZipEntries> ReadZipEntries(const std::string& path,
                                         const std::set<std::string>& wanted) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) == 0 || error) {
        return std::nullopt;
    }
    ArchiveHandle a(archive_read_new());
    if (!a || archive_read_support_format_zip(a.get()) != ARCHIVE_OK ||
        archive_read_open_filename(a.get(), path.c_str(), 16384) != ARCHIVE_OK) {
        return std::nullopt;
    }
    ZipEntries entries;
    bool sawHeader = false;
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(a.get(), &entry);
        // A warning still gives a usable header. Only failed or fatal reads end the walk.
        if (r == ARCHIVE_EOF || r < ARCHIVE_WARN) {
            // Not one readable header: this is no zip archive at all.
            if (!sawHeader && r != ARCHIVE_EOF) {
                return std::nullopt;
            }
            break;
        }
        sawHeader = true;
        const char* name = archive_entry_pathname(entry);
        if (name == nullptr || archive_entry_filetype(entry) != AE_IFREG ||
            wanted.count(name) == 0 || entries.count(name) != 0) {
            continue;
        }
        // A declared size above the bound is skipped without reading. The next header call moves
        // past its data.
        if (archive_entry_size_is_set(entry) &&
            archive_entry_size(entry) > static_cast<la_int64_t>(kMaxZipEntryBytes)) {
            continue;
        }
        std::string bytes;
        const DataResult result = ReadEntryData(a.get(), bytes);
        if (result == DataResult::Fatal) {
            // The entries read so far are returned below.
            break;
        }
        if (result == DataResult::Read) {
            entries.emplace(name, std::move(bytes));
        }
    }
    return entries;
}

} // namespace zd

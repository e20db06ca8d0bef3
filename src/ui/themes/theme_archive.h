#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

namespace zd {

// Entry name -> bytes.
using ZipEntries = std::map<std::string, std::string>;

// An entry above this size is not read: no theme image or theme.cfg comes
// near it, and an archive is untrusted input.
inline constexpr size_t kMaxZipEntryBytes = 4u << 20;

// Reads the regular entries of the zip archive at `path` whose names are in
// `wanted`, into memory; nothing is written to disk. An entry that is empty,
// larger than kMaxZipEntryBytes or fails to decompress is left out. Entries
// read before the archive turns out corrupt or truncated are kept.
// Returns nothing when `path` is not a non-empty file that opens as a zip.
std::optional<ZipEntries> ReadZipEntries(const std::string& path,
                                         const std::set<std::string>& wanted);

} // namespace zd

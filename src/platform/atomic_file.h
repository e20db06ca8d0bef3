#pragma once

#include <string>
#include <string_view>

namespace zd {

// Writes `bytes` to a temporary file in the same folder and renames it over
// `path`, so that a failed or interrupted write never leaves a truncated file
// where a good one stood. Returns false (and leaves no temporary file) on any
// failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// The same, and the data reaches the disk before the rename (the folder
// after it), so that a crash or power loss leaves the old file or the new
// one, never an empty one. For files a user keeps (settings, exported
// lists); output images skip the flush, a batch writes thousands of them.
bool WriteFileDurably(const std::string& path, std::string_view bytes);

// A temporary name in the folder of `path` for writers that need a path of
// their own; the caller renames it with CommitTemporary or removes it.
std::string TemporaryPathFor(const std::string& path);
bool CommitTemporary(const std::string& temporary, const std::string& path);

// Removes every temporary file a write above has open at this moment. Only
// async-signal-safe calls: for a signal handler that ends the process in
// the middle of writes.
void RemoveTemporariesInFlight() noexcept;

} // namespace zd

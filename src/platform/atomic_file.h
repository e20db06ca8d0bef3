#pragma once

#include "platform/failure.h"

#include <string>
#include <string_view>

namespace zd {

// Writes `bytes` to a temporary file in the same folder and renames it over
// `path`, so that a failed or interrupted write never leaves a truncated file
// where a good one stood. On any failure nothing is left behind and the
// Failure is write-failed, or name-taken when a folder holds the name.
Status WriteFileAtomically(const std::string& path, std::string_view bytes);

// The same, and the data reaches the disk before the rename (the folder
// after it), so that a crash or power loss leaves the old file or the new
// one, never an empty one. For files a user keeps (settings, exported
// lists); output images skip the flush, a batch writes thousands of them.
Status WriteFileDurably(const std::string& path, std::string_view bytes);

// A temporary name in the folder of `path` for writers that need a path of
// their own: ".NAME.TAG.tmp", TAG naming this host and process and counting
// up. NAME is cut short so that the temporary name fits wherever the name
// of `path` fits (255 bytes a name, 4095 a path). The caller puts it in
// place with MoveIntoPlace or removes it.
std::string TemporaryPathFor(const std::string& path);

// A temporary file written ahead of its name: its path, or why it could not
// be written (temporary-write-failed, the folder as subject; the path is
// then empty and nothing is left behind).
struct WrittenTemporary {
    std::string path;
    Status status;
};

// Writes `bytes` to a new temporary file for `path` (TemporaryPathFor). For
// writers that decide the final name later.
WrittenTemporary WriteTemporaryFor(const std::string& path, std::string_view bytes);

// Renames `temporary` over `path`, keeping the permissions of a file it
// replaces; across file systems it copies. The temporary is gone either way.
// Fails as WriteFileAtomically does.
Status MoveIntoPlace(const std::string& temporary, const std::string& path);

// Removes a temporary that will not be put in place.
void DiscardTemporary(const std::string& temporary);

// Removes from `folder` the temporary files of this program whose writer has
// ended without putting them in place (killed, say): those with this host's
// tag and the number of a process that no longer runs. Others' files, and
// those of processes still running (another run writing into the same
// folder), are left alone. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder);

// Removes every temporary file a write above has open at this moment. Only
// async-signal-safe calls: for a signal handler that ends the process in
// the middle of writes.
void RemoveTemporariesInFlight() noexcept;

} // namespace zd

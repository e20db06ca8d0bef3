/*
 * Sets the output file's modification time from settings: code 1 copies the input's, code 2 uses
 * the custom timestamp converted from local time to UTC, and any other code leaves it.
 */
#include "engine/file_timestamp.h"

#include "platform/local_time.h"
#include "settings/conversion_settings.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace zd {

namespace {

void SetModificationTime(const std::string& path, timespec modified) {
    // UTIME_OMIT leaves the access time as it is; only the modification time is set.
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

void ApplyFileTimestamp(const std::string& inputPath, const std::string& outputPath) {
    switch (settings.advanced.fileTimestamp) {
    case 1: {
        struct stat input {};
        if (stat(inputPath.c_str(), &input) == 0) {
            SetModificationTime(outputPath, input.st_mtim);
        }
        break;
    }
    case 2:
        SetModificationTime(outputPath,
                            {UtcFromLocalSeconds(settings.advanced.customTimestamp), 0});
        break;
    default:
        break;
    }
}

} // namespace zd

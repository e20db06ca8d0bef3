/*
 * Sets an output file's modification time from the input file or from a fixed local time, through
 * utimensat with the access time left out.
 */
#include "engine/output/file_timestamp.h"

#include "platform/local_time.h"
#include "settings/setting_codes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace zd {

namespace {

void SetModificationTime(const std::string& path, timespec modified) {
    // UTIME_OMIT keeps the access time; the result of utimensat is not checked.
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

void ApplyFileTimestamp(const AdvancedSettings& advanced, const std::string& inputPath,
                        const std::string& outputPath) {
    switch (advanced.fileTimestamp) {
    case kOriginalTime: {
        struct stat input {};
        // An input that cannot be stat'ed leaves the output's time as written.
        if (stat(inputPath.c_str(), &input) == 0) {
            SetModificationTime(outputPath, input.st_mtim);
        }
        break;
    }
    case kCustomTime:
        SetModificationTime(outputPath, {UtcFromLocalSeconds(advanced.customTimestamp), 0});
        break;
    default:
        break;
    }
}

} // namespace zd

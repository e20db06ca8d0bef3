#pragma once

#include "settings/conversion_settings.h"

#include <string>

namespace zd {

// Sets the modification time of `outputPath` as Advanced/File Timestamp asks:
// 0 leaves it, 1 copies the modification time of `inputPath`, 2 uses
// Advanced/Custom Timestamp (local seconds, converted with the local time
// zone). The access time is left alone. Failures are ignored: the image is
// written either way. Call it for every file written for the input.
void ApplyFileTimestamp(const AdvancedSettings& advanced, const std::string& inputPath,
                        const std::string& outputPath);

} // namespace zd

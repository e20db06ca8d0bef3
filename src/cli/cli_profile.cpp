#include "cli/cli_profile.h"

#include "platform/text.h"
#include "settings/profile_file.h"
#include "settings/setting_ranges.h"

#include <algorithm>

namespace zd {

bool ApplyCliProfile(const std::string& path, ConversionSettings& settings,
                     ParsedArguments& result) {
    if (path.empty()) {
        return false;
    }
    ProfileFile profile;
    if (!profile.load(path)) {
        return false;
    }
    for (const auto& [key, value] : profile.keysInGroup("CLI")) {
        if (const CliOption* option = FindProfileOption(key)) {
            ApplyOptionValue(*option, TrimBlanks(value), settings, result);
            // A hand-edited number beyond its range is taken as the nearest
            // one allowed; typed on the command line it is refused instead.
            ClampToRange(option->target, settings);
            if (option->job == JobOption::MaxMegapixels) {
                result.maxMegapixels = std::clamp(result.maxMegapixels, 1, kMostMegapixels);
            }
        } else if (!FindCommandLineOption(ToUpperAscii(key))) {
            result.warnings.push_back(UnknownOption(ToUpperAscii(key)) + " (in " + path + ")");
        }
    }
    return true;
}

} // namespace zd

#pragma once

#include "settings/settings_table.h"

#include <cstdint>
#include <vector>

namespace zd {

// The quality scale of the JPEG encoder, and so the range of Output/JPG
// Quality: its table row, its preferences slider and the encoder read it.
inline constexpr int32_t kLeastJpegQuality = 1;
inline constexpr int32_t kMostJpegQuality = 100;

// The range of an integer setting whose table row says it is clamped: a
// front end refuses a value beyond it when the user typed it, and a
// hand-edited settings file or profile has it clamped on load.
struct SettingRange {
    const SettingDescriptor* setting;
    int32_t least;
    int32_t most;
};

// Every clamped setting, in table order.
const std::vector<SettingRange>& SettingRanges();

// The range of `setting`; nullptr when it has none.
const SettingRange* RangeOf(const SettingDescriptor* setting);

// True when `setting` holds a value outside its range in `settings`.
bool IsOutOfRange(const SettingRange& range, const ConversionSettings& settings);

// Moves the setting's value into its range; no change for settings without one.
void ClampToRange(const SettingDescriptor* setting, ConversionSettings& settings);
// The same for every ranged setting.
void ClampToRanges(ConversionSettings& settings);

} // namespace zd

/*
 * Builds, once, the list of integer settings whose table row asks for clamping, and uses it to
 * test or clamp those fields in a conversion record. SettingRanges caches the list on first use.
 * RangeOf, IsOutOfRange and ClampToRange look a setting up in that list and reach its value
 * through NumberIn, which yields a pointer only for a conversion field held as int32_t.
 */
#include "settings/setting_ranges.h"

#include <algorithm>
#include <variant>

namespace zd {

namespace {

// The ranges a settings file or profile is clamped to, as the table gives them.
std::vector<SettingRange> BuildRanges() {
    std::vector<SettingRange> ranges;
    for (const SettingDescriptor& setting : SettingsTable()) {
        // Rows marked Refused are skipped, so RangeOf gives nullptr for them and ClampToRange
        // leaves their values alone. The cast truncates fractional bounds toward zero.
        if (setting.range && setting.range->outside == OutsideRange::Clamped) {
            ranges.push_back({&setting, static_cast<int32_t>(setting.range->least),
                              static_cast<int32_t>(setting.range->most)});
        }
    }
    return ranges;
}

int32_t* NumberIn(const SettingDescriptor* setting, ConversionSettings& settings) {
    std::optional<FieldPointer> field = FieldIn(*setting, settings);
    // Interface rows have no field here, and fields of any other type (float or string) fail
    // get_if; both give nullptr.
    int32_t* const* number = field ? std::get_if<int32_t*>(&*field) : nullptr;
    return number ? *number : nullptr;
}

} // namespace

const std::vector<SettingRange>& SettingRanges() {
    static const std::vector<SettingRange> ranges = BuildRanges();
    return ranges;
}

const SettingRange* RangeOf(const SettingDescriptor* setting) {
    for (const SettingRange& range : SettingRanges()) {
        if (setting && range.setting == setting) {
            return &range;
        }
    }
    return nullptr;
}

bool IsOutOfRange(const SettingRange& range, const ConversionSettings& settings) {
    // The locators hand out writable fields; this only reads.
    const int32_t* value = NumberIn(range.setting, const_cast<ConversionSettings&>(settings));
    // A setting without an int32_t conversion field never counts as out of range.
    return value && (*value < range.least || *value > range.most);
}

void ClampToRange(const SettingDescriptor* setting, ConversionSettings& settings) {
    if (const SettingRange* range = RangeOf(setting)) {
        if (int32_t* value = NumberIn(setting, settings)) {
            *value = std::clamp(*value, range->least, range->most);
        }
    }
}

void ClampToRanges(ConversionSettings& settings) {
    for (const SettingRange& range : SettingRanges()) {
        ClampToRange(range.setting, settings);
    }
}

} // namespace zd

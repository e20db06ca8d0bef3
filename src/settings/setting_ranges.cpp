#include "settings/setting_ranges.h"

#include <algorithm>
#include <variant>

namespace zd {

namespace {

// Sides and distances stay within the largest picture a JPEG holds, so sums
// of a few of them never leave the 32-bit range; opacities are bytes; angles
// go once around either way. Font sizes in points: 1000 points is a 1333-pixel
// line at 96 dpi, larger than any useful watermark.
constexpr int32_t kLongestSide = 65500;

std::vector<SettingRange> BuildRanges() {
    auto r = [](const char* group, const char* key, int32_t least, int32_t most) {
        return SettingRange{FindSetting(group, key), least, most};
    };
    const char* T = "Transform";
    const char* F = "Frame";
    const char* M = "Watermark";
    return {
        r(T, "Image Rotation", -360, 360),
        r(T, "Image Width", 0, kLongestSide),
        r(T, "Image Height", 0, kLongestSide),
        r("Adjustment", "Image Threshold", 0, 255),
        r(F, "Solid Left", 0, kLongestSide),
        r(F, "Solid Right", 0, kLongestSide),
        r(F, "Solid Top", 0, kLongestSide),
        r(F, "Solid Bottom", 0, kLongestSide),
        r(F, "Solid Opacity", 0, 255),
        r(M, "Font Size", 1, 1000),
        r(M, "Font Leading", -1000, 1000),
        // Twice the padding is added to the layer, which cairo caps at 32767.
        r(M, "Text Padding", 0, 1000),
        r(M, "Text Opacity", 0, 255),
        r(M, "Back Opacity", 0, 255),
        r(M, "Text X Offset", -kLongestSide, kLongestSide),
        r(M, "Text Y Offset", -kLongestSide, kLongestSide),
        r(M, "Text Rotation", -360, 360),
        r(M, "Text Scale", 1, 1000),
        r(M, "Image Opacity", 0, 255),
        r(M, "Image X Offset", -kLongestSide, kLongestSide),
        r(M, "Image Y Offset", -kLongestSide, kLongestSide),
        r(M, "Image Rotation", -360, 360),
        r(M, "Image Scale", 1, 1000),
    };
}

int32_t* NumberIn(const SettingDescriptor* setting, ConversionSettings& settings) {
    std::optional<FieldPointer> field = FieldIn(*setting, settings);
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

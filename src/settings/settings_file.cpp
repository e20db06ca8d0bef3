#include "settings/settings_file.h"

#include "platform/text.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/product_names.h"
#include "settings/profile_file.h"
#include "settings/setting_ranges.h"
#include "settings/settings_table.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <span>
#include <unistd.h>

namespace zd {

namespace {

// The file inside the folders named after the maker word and the short name.
constexpr const char* kFileName = "config.ini";

std::string ConfigHome() {
    // Relative values are to be ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "";
    }
    return std::string(home) + "/.config";
}

template <class Number> void AssignNumber(const FieldPointer& field, Number value) {
    std::visit(
        [value](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (!std::is_same_v<T, std::string>) {
                *target = static_cast<T>(value);
            }
        },
        field);
}

// The value a key that the file lacks takes.
void ApplyFallback(const SettingDescriptor& setting, Settings& records) {
    const FieldPointer field = FieldIn(setting, records);
    switch (setting.rule) {
    case DefaultRule::Version:
        // A file without a version predates versioning: every migration applies.
        AssignNumber(field, 0);
        break;
    case DefaultRule::CentredX:
    case DefaultRule::CentredY:
        // A file that exists but lacks the position is not centred.
        AssignNumber(field, setting.number);
        break;
    default:
        ApplyDefault(setting, records, false);
    }
}

void ReadSetting(const SettingDescriptor& setting, Settings& records, const std::string& value) {
    std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, std::string>) {
                *target = setting.trimOnLoad ? std::string(TrimBlanks(value)) : value;
            } else if constexpr (std::is_same_v<T, float>) {
                *target = ProfileFloat(value);
            } else {
                // An 8-bit field keeps the low eight bits of the number.
                *target = static_cast<T>(ProfileInteger(value));
            }
        },
        FieldIn(setting, records));
}

void ReadSettings(ProfileFile& file, Settings& records) {
    std::string_view group;
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (group != setting.group) {
            group = setting.group;
            file.selectGroup(group);
        }
        if (const std::string* value = file.find(setting.key)) {
            ReadSetting(setting, records, *value);
        } else {
            ApplyFallback(setting, records);
        }
    }
}

// Older layouts kept the extension outside the mask (before 11) and had no
// RGB8 and RGB16 RAW load codes (before 14).
void Migrate(ConversionSettings& settings) {
    std::string& mask = settings.advanced.filenameMask;
    if (settings.cfg < 11 && mask.find("%ext%") == std::string::npos) {
        mask += ".%ext%";
    }
    int32_t& rawLoadAs = settings.input.rawLoadAs;
    if (settings.cfg < 14 && rawLoadAs != 0) {
        rawLoadAs = static_cast<int32_t>(
            std::min<int64_t>(int64_t{rawLoadAs} + 2, std::numeric_limits<int32_t>::max()));
    }
}

void WriteSetting(ProfileWriter& out, const SettingDescriptor& setting, Settings& records) {
    if (setting.rule == DefaultRule::Version) {
        // Whatever version was read, the file is now written in the current one.
        out.integer(setting.key, static_cast<int32_t>(setting.number));
        return;
    }
    std::visit(
        [&](auto* field) {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::string>) {
                out.text(setting.key, *field);
            } else if constexpr (std::is_same_v<T, float>) {
                out.number(setting.key, *field);
            } else {
                out.integer(setting.key, *field);
            }
        },
        FieldIn(setting, records));
}

// One group: its settings that belong to no format in table order, then, for
// each format the product offers in product order, that format's settings.
void WriteGroup(ProfileWriter& out, std::span<const SettingDescriptor> rows, Settings& records) {
    std::string_view group = rows.front().group;
    out.group(group);
    if (group == "Window" && records.interface.saveWindowPosition == 0) {
        return;
    }
    for (const SettingDescriptor& row : rows) {
        if (*row.format == '\0') {
            WriteSetting(out, row, records);
        }
    }
    auto formats = group == "Input" ? ProductInputFormats() : ProductOutputFormats();
    for (std::string_view format : formats) {
        for (const SettingDescriptor& row : rows) {
            if (format == row.format) {
                WriteSetting(out, row, records);
            }
        }
    }
}

} // namespace

std::string SettingsFilePath() {
    std::filesystem::path folder =
        std::filesystem::path(ConfigHome()).lexically_normal() / kMakerWord / kShortName;
    std::error_code ignored; // a folder that cannot be made shows when loading and saving
    std::filesystem::create_directories(folder, ignored);
    return (folder / kFileName).string();
}

void LoadSettings(Settings& records) {
    ProfileFile file;
    if (file.load(records.interface.settingsFilePath)) {
        ReadSettings(file, records);
    } else {
        SetDefaults(records, false);
    }
    Migrate(records.conversion);
    // A hand-edited number beyond its range is taken as the nearest allowed.
    ClampToRanges(records.conversion);
}

bool SaveSettings(const Settings& saved) {
    // The locators hand out writable fields; writing the file only reads them.
    Settings& records = const_cast<Settings&>(saved);
    ProfileWriter out;
    const std::vector<SettingDescriptor>& table = SettingsTable();
    std::span<const SettingDescriptor> rest(table);
    while (!rest.empty()) {
        std::string_view group = rest.front().group;
        auto end = std::find_if(rest.begin(), rest.end(),
                                [&](const SettingDescriptor& row) { return group != row.group; });
        size_t count = static_cast<size_t>(end - rest.begin());
        WriteGroup(out, rest.first(count), records);
        rest = rest.subspan(count);
    }
    return out.save(records.interface.settingsFilePath);
}

ResetOutcome ResetToDefaults(Settings& records) {
    const std::string theme = records.interface.uiTheme;
    const int32_t iconSize = records.interface.uiSize;
    SetDefaults(records, false);
    ResetOutcome outcome;
    outcome.themeChanged = theme != records.interface.uiTheme;
    outcome.iconSizeChanged = iconSize != records.interface.uiSize;
    outcome.saved = SaveSettings(records);
    return outcome;
}

} // namespace zd

#pragma once

// Settings as text, so that one table can expect numbers, flags and texts
// alike, and two whole states can be compared in one go.

#include "settings/settings_table.h"

#include <charconv>
#include <string>
#include <type_traits>
#include <variant>

namespace zd::test {

// A setting's current value as text; a decimal in its shortest exact form.
inline std::string SettingText(const SettingDescriptor& setting, Settings& records) {
    return std::visit(
        [](auto* field) -> std::string {
            using Field = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, std::string>) {
                return *field;
            } else if constexpr (std::is_same_v<Field, float>) {
                char buffer[32];
                auto end = std::to_chars(buffer, buffer + sizeof buffer, *field).ptr;
                return std::string(buffer, end);
            } else {
                return std::to_string(static_cast<int32_t>(*field));
            }
        },
        FieldIn(setting, records));
}

// The value of "Group/Key" as text.
inline std::string SettingText(const std::string& path, Settings& records) {
    size_t slash = path.find('/');
    const SettingDescriptor* setting = FindSetting(path.substr(0, slash), path.substr(slash + 1));
    if (!setting) {
        return "no setting " + path;
    }
    return SettingText(*setting, records);
}

// Every setting as "Group/Key=value" lines, so that two states compare whole.
inline std::string DumpSettings(Settings& records) {
    std::string out;
    for (const SettingDescriptor& setting : SettingsTable()) {
        out += std::string(setting.group) + "/" + setting.key + "=" +
               SettingText(setting, records) + "\n";
    }
    return out;
}

} // namespace zd::test

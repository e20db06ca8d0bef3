#pragma once

#include "settings/settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zd {

// How a setting's default is found when it is not a plain constant.
enum class DefaultRule {
    Constant,
    Version,           // General/CFG: 17 by default, 0 when a settings file lacks it
    Now,               // the current local date and time
    FirstInputFormat,  // first entry of the product's input-format list
    FirstOutputFormat, // first entry of the product's output-format list
    CentredX,          // window left edge centred on the desktop; 100 when a file lacks it
    CentredY,
    KeepAspectRatio, // 1 on the desktop, 0 in console mode
};

// The field of one setting inside one instance of the records.
using FieldPointer = std::variant<int8_t*, int32_t*, float*, std::string*>;

// Finds a setting's field in any instance, so that load, save, defaults, the
// command line and the preferences work on a copy as well as on the
// program's own records.
struct FieldLocator {
    FieldPointer (*locate)(ConversionSettings* conversion, InterfaceSettings* interface);
    bool interface; // the field belongs to InterfaceSettings
};

// One setting, named once: its settings-file group and key, the field that
// holds it, and its default. The table lists the settings in the order the
// settings file is written.
struct SettingDescriptor {
    const char* group;
    const char* key;
    FieldLocator field;
    double number = 0;          // default of a numeric field
    const char* text = nullptr; // default of a text field
    DefaultRule rule = DefaultRule::Constant;
    // The format (lower-case extension) whose setting this is; the file keeps
    // it only when the product offers that format. Empty for the others.
    const char* format = "";
    bool trimOnLoad = false; // blanks around the value are dropped when read
};

const std::vector<SettingDescriptor>& SettingsTable();

// The descriptor of Group/Key, matched exactly; nullptr when there is none.
const SettingDescriptor* FindSetting(const std::string& group, const std::string& key);

// The setting's field in `records`.
FieldPointer FieldIn(const SettingDescriptor& setting, Settings& records);
// The setting's field in a conversion record; nothing for interface settings.
std::optional<FieldPointer> FieldIn(const SettingDescriptor& setting,
                                    ConversionSettings& conversion);

} // namespace zd

#pragma once

#include "settings/setting_values.h"
#include "settings/settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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

// The kind of value a console option takes.
enum class ValueKind : uint8_t {
    Switch,  // no value; any "=" part is ignored; only the fixed values are stored
    Integer, // see ReadIntegerValue
    Decimal, // see ReadDecimalValue
    Text,    // the value as given
    Word,    // a word of the option's list, stored as its code
};

// What becomes of a value outside its setting's range.
enum class OutsideRange : uint8_t {
    // Clamped when a settings file or profile is read; a job that uses the
    // setting refuses it (JobCheck::OutOfRange) when a console option set it.
    Clamped,
    // Kept as read; the job refuses it with a check of its own (JobCheck).
    Refused,
};

// The values a numeric setting may take. Beyond them the image steps would
// work with sizes no picture has, or overflow 32-bit arithmetic while
// placing and drawing.
struct ValueRange {
    double least = 0;
    double most = 0;
    OutsideRange outside = OutsideRange::Clamped;
};

// A value a console option stores beside its own: --width also sets
// Transform/Do Image Resize to 1. The setting is found by its field.
struct FixedField {
    FieldLocator field;
    int32_t value;
};

// The console option of a setting; also its key in a profile's "CLI" group.
struct OptionSpec {
    std::string name; // "--jpg-quality"
    ValueKind kind = ValueKind::Switch;
    // Where the option stands in the option list (completion, closest-name
    // search): options are listed by place, equal places in table order.
    int place = 0;
    // A value starting with a double quote takes in the following arguments
    // up to the closing quote (paths and texts that hold blanks).
    bool joinsQuotes = false;
    // A profile key other than the name; empty: the name.
    const char* profileKey = "";
    // Values stored beside the option's own. A switch stores these only,
    // its own setting last: a switch has no value of its own.
    std::vector<FixedField> fixed;
};

// The range of the preferences control (slider or spin box) of a setting;
// the slider's position is the value plus `offset`. A control with a divisor
// edits the value in whole parts of it (gamma in hundredths).
struct ControlRange {
    int least = 0;
    int most = 0;
    int offset = 0;
    int divisor = 1;
};

// One setting, named once: its settings-file group and key, the field that
// holds it, its default, and everything the front ends say about it: its
// range, console option, debug-echo label and preferences label. The table
// lists the settings in the order the settings file is written.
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

    std::optional<ValueRange> range{};
    WordList words = WordList::None; // the values of a coded setting
    std::optional<OptionSpec> option{};
    // The debug echo's label, "JPG Quality: "; empty when no line of the
    // echo starts with this setting.
    std::string echo{};
    // The string-table key of the preferences label; null when the
    // preferences show the setting without a label of its own.
    const char* prefsLabel = nullptr;
    std::optional<ControlRange> control{};

    // Builders for the table's rows.
    SettingDescriptor& ranged(double least, double most,
                              OutsideRange outside = OutsideRange::Clamped) {
        range = ValueRange{least, most, outside};
        return *this;
    }
    SettingDescriptor& coded(WordList list) {
        words = list;
        return *this;
    }
    SettingDescriptor& cli(std::string name, ValueKind kind, int place) {
        option = OptionSpec{std::move(name), kind, place, false, "", {}};
        return *this;
    }
    SettingDescriptor& joined() {
        option->joinsQuotes = true;
        return *this;
    }
    SettingDescriptor& profileKey(const char* key) {
        option->profileKey = key;
        return *this;
    }
    SettingDescriptor& also(FieldLocator other, int32_t value) {
        option->fixed.push_back({other, value});
        return *this;
    }
    // A switch storing `value` into this setting.
    SettingDescriptor& stores(int32_t value) {
        option->fixed.push_back({field, value});
        return *this;
    }
    SettingDescriptor& echoed(const char* label) {
        echo = label;
        return *this;
    }
    // The echo's label is the key and a colon.
    SettingDescriptor& echoedAsKey() {
        echo = std::string(key) + ": ";
        return *this;
    }
    SettingDescriptor& prefs(const char* label) {
        prefsLabel = label;
        return *this;
    }
    SettingDescriptor& prefs(const char* label, int least, int most, int offset = 0,
                             int divisor = 1) {
        prefsLabel = label;
        control = ControlRange{least, most, offset, divisor};
        return *this;
    }
};

const std::vector<SettingDescriptor>& SettingsTable();

// The descriptor of Group/Key, matched exactly; nullptr when there is none.
const SettingDescriptor* FindSetting(const std::string& group, const std::string& key);

// The setting whose field in `records` is at `field`; nullptr when none is.
// Code that holds a field finds its setting this way, without naming its key.
const SettingDescriptor* SettingAt(const Settings& records, const void* field);
const SettingDescriptor* SettingAt(const ConversionSettings& records, const void* field);
// The setting `locator` finds.
const SettingDescriptor* SettingOf(const FieldLocator& locator);
// The bit-depth setting of an output format ("jpg"); nullptr when it has none.
const SettingDescriptor* BitDepthSetting(const std::string& format);

// The setting's field in `records`.
FieldPointer FieldIn(const SettingDescriptor& setting, Settings& records);
// The setting's field in a conversion record; nothing for interface settings.
std::optional<FieldPointer> FieldIn(const SettingDescriptor& setting,
                                    ConversionSettings& conversion);

} // namespace zd

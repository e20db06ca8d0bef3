#include "settings/settings_table.h"

#include <gtest/gtest.h>

#include <variant>

namespace zd {
namespace {

const void* AddressOf(const FieldPointer& field) {
    return std::visit([](auto* pointer) -> const void* { return pointer; }, field);
}

// The echo, the job checks and the preferences find a setting's row by its
// field: two rows on one field would have one of them read the other's
// range, label or option.
TEST(SettingsTable, EachFieldBelongsToOneRow) {
    Settings records;
    for (const SettingDescriptor& setting : SettingsTable()) {
        SCOPED_TRACE(std::string(setting.group) + "/" + setting.key);
        EXPECT_EQ(SettingAt(records, AddressOf(FieldIn(setting, records))), &setting);
        if (std::optional<FieldPointer> field = FieldIn(setting, records.conversion)) {
            EXPECT_EQ(SettingAt(records.conversion, AddressOf(*field)), &setting);
        }
    }
}

// A default outside its own range would be clamped away on the first load,
// or refused by the first run that uses it.
TEST(SettingsTable, DefaultsLieInsideTheirRanges) {
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (setting.range) {
            SCOPED_TRACE(std::string(setting.group) + "/" + setting.key);
            EXPECT_GE(setting.number, setting.range->least);
            EXPECT_LE(setting.number, setting.range->most);
        }
    }
}

// A preferences control that reaches beyond the setting's range would store
// a value the next run refuses or the next load clamps.
TEST(SettingsTable, PreferencesControlsStayInsideTheRange) {
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (!setting.control || !setting.range) {
            continue;
        }
        SCOPED_TRACE(std::string(setting.group) + "/" + setting.key);
        const ControlRange& control = *setting.control;
        ASSERT_GT(control.divisor, 0);
        ASSERT_LE(control.least, control.most);
        EXPECT_GE(static_cast<double>(control.least) / control.divisor, setting.range->least);
        EXPECT_LE(static_cast<double>(control.most) / control.divisor, setting.range->most);
    }
}

// What each row says about its setting must fit the field that holds it: a
// range, a control or a word list on a text would check or show nothing, and
// a control without a label would stand unnamed on its page.
TEST(SettingsTable, RowsDescribeWhatTheirFieldCanHold) {
    Settings records;
    for (const SettingDescriptor& setting : SettingsTable()) {
        SCOPED_TRACE(std::string(setting.group) + "/" + setting.key);
        const FieldPointer field = FieldIn(setting, records);
        const bool text = std::holds_alternative<std::string*>(field);
        if (setting.range || setting.control || setting.words != WordList::None) {
            EXPECT_FALSE(text);
        }
        if (setting.control) {
            EXPECT_NE(setting.prefsLabel, nullptr) << "a control without a label";
        }
    }
}

} // namespace
} // namespace zd

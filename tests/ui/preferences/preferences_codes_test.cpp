// The drop-downs of coded settings: filled from the settings' declared
// values, showing the item of the stored code and storing the code of the
// chosen item, whatever position it has.

#include "preferences_support.h"

#include "settings/setting_values.h"
#include "settings/settings_table.h"
#include "strings/string_table.h"
#include "ui/preferences/preferences_binder.h"
#include "ui/preferences/preferences_text.h"

#include <QComboBox>

#include <vector>

namespace zd {
namespace {

using test::PreferencesTest;

std::string NameOf(const SettingDescriptor& setting) {
    return std::string(setting.group) + "/" + setting.key;
}

// The values the drop-down of a coded setting offers, in its order.
std::vector<CodedValue> Offered(const SettingDescriptor& setting) {
    std::vector<CodedValue> offered;
    for (const CodedValue& value : ValuesOf(setting.words)) {
        if (value.label) {
            offered.push_back(value);
        }
    }
    return offered;
}

std::vector<const SettingDescriptor*> CodedSettings() {
    std::vector<const SettingDescriptor*> coded;
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (setting.words != WordList::None) {
            coded.push_back(&setting);
        }
    }
    return coded;
}

TEST_F(PreferencesTest, CodedDropDownsListTheDeclaredLabelsWithTheirCodes) {
    open();
    for (const SettingDescriptor* setting : CodedSettings()) {
        SCOPED_TRACE(NameOf(*setting));
        auto* combo = find<QComboBox>(NameOf(*setting));
        ASSERT_NE(combo, nullptr);
        const std::vector<CodedValue> offered = Offered(*setting);
        ASSERT_FALSE(offered.empty());
        ASSERT_EQ(combo->count(), static_cast<int>(offered.size()));
        for (int i = 0; i < combo->count(); ++i) {
            EXPECT_NE(prefs::Text(offered[i].label).toStdString(), kNoStringError)
                << offered[i].label;
            EXPECT_EQ(combo->itemText(i), prefs::Text(offered[i].label));
            EXPECT_EQ(combo->itemData(i).toInt(), offered[i].code);
        }
    }
}

// Round by round every coded setting starts on its next offered value and is
// left on the one after it: each drop-down shows and stores every code.
TEST_F(PreferencesTest, CodedDropDownsShowAndStoreEveryDeclaredCode) {
    size_t rounds = 0;
    for (const SettingDescriptor* setting : CodedSettings()) {
        rounds = std::max(rounds, Offered(*setting).size());
    }
    for (size_t round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        settings_ = DefaultSettings(false);
        settings_.interface.settingsFilePath = dir_ / "config.ini";
        for (const SettingDescriptor* setting : CodedSettings()) {
            const std::vector<CodedValue> offered = Offered(*setting);
            SetNumber(FieldIn(*setting, settings_), offered[round % offered.size()].code);
        }
        open();
        for (const SettingDescriptor* setting : CodedSettings()) {
            SCOPED_TRACE(NameOf(*setting));
            const std::vector<CodedValue> offered = Offered(*setting);
            auto* combo = find<QComboBox>(NameOf(*setting));
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(SelectedCode(combo), offered[round % offered.size()].code);
            combo->setCurrentIndex(
                combo->findText(prefs::Text(offered[(round + 1) % offered.size()].label)));
        }
        click("okButton");
        ASSERT_EQ(window_->result(), QDialog::Accepted);
        for (const SettingDescriptor* setting : CodedSettings()) {
            SCOPED_TRACE(NameOf(*setting));
            const std::vector<CodedValue> offered = Offered(*setting);
            EXPECT_EQ(NumberOf(FieldIn(*setting, settings_)),
                      offered[(round + 1) % offered.size()].code);
        }
        window_.reset();
    }
}

} // namespace
} // namespace zd

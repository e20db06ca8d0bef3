/*
 * Builds a preferences window over default settings whose file path points into a temporary
 * folder, so anything the window saves lands there and can be read back. SetUp builds the format
 * and string tables and forgets the remembered page before any window exists; each open() then
 * builds a fresh window from settings_, seam_ and choosers_. RecordingChoosers answers the colour
 * and font dialogs with answers set by the test and records what each call was offered. ValueOf
 * and SetValue reach any setting by its "Group/Key" name through the settings table. TearDown
 * fails the test if the seam recorded any message box.
 */
#pragma once

// What the preferences tests share beyond the window tests' application and
// seam: choosers that answer for the user, and the window on settings whose
// file lives in a temporary folder.

#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/settings_file.h"
#include "settings/settings_table.h"
#include "strings/string_table.h"
#include "support/temp_dir.h"
#include "ui/preferences/preferences_seam.h"
#include "ui/preferences/preferences_window.h"
#include "ui/ui_support.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zd::test {

// Each call records the value the window offered and returns the stored answer; an empty optional
// acts as a cancelled dialog.
class RecordingChoosers : public PreferencesSeam {
public:
    // One entry per chooseColor call, in call order, so a test can count how many times the
    // chooser opened.
    std::vector<QColor> colourPresets;
    std::vector<QFont> fontPresets;
    std::optional<QColor> colour; // the answer; nothing: cancelled
    std::optional<QFont> font;

    std::optional<QColor> chooseColor(QWidget*, const QColor& initial) override {
        colourPresets.push_back(initial);
        return colour;
    }
    std::optional<QFont> chooseFont(QWidget*, const QFont& initial) override {
        fontPresets.push_back(initial);
        return font;
    }
};

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        BuildFormatTables();
        BuildStringTable();
        ForgetPreferencesPage();
        // The file path is then redirected so a save never touches any settings file outside the
        // temporary folder.
        settings_ = DefaultSettings(false);
        settings_.interface.settingsFilePath = dir_ / "config.ini";
    }

    // The preferences show no message box of their own: any is a fault.
    void TearDown() override {
        for (const RecordingSeam::Message& message : seam_.messages) {
            ADD_FAILURE() << "unexpected message " << message.title.toStdString() << ": "
                          << message.text.toStdString();
        }
    }

    // Assigning window_ destroys the previous window first. With -1 no page is requested, and the
    // window opens on the remembered page, or on General when none is remembered.
    PreferencesWindow& open(int page = -1) {
        window_ = std::make_unique<PreferencesWindow>(settings_, seam_, nullptr, page, choosers_);
        return *window_;
    }

    // A missing name is reported as a non-fatal failure and nullptr is returned, so the test goes
    // on running.
    template <class Widget = QWidget> Widget* find(const std::string& name) const {
        Widget* widget = window_->findChild<Widget*>(QString::fromStdString(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    // The file exists only once the window has saved, since SetUp points the path at an empty
    // temporary folder.
    bool fileWritten() const {
        return std::filesystem::exists(settings_.interface.settingsFilePath);
    }

    // The settings as the next start reads them from the file.
    Settings saved() const {
        // Only the path is set, so every other value comes from the file and not from settings_.
        Settings records;
        records.interface.settingsFilePath = settings_.interface.settingsFilePath;
        LoadSettings(records);
        return records;
    }

    TempDir dir_;
    Settings settings_;
    RecordingSeam seam_;
    RecordingChoosers choosers_;
    std::unique_ptr<PreferencesWindow> window_;
};

// A setting's value as text: numbers in decimal, the gamma with two decimals.
inline std::string ValueOf(Settings& records, const std::string& name) {
    // The name splits at its first slash: "Adjustment/Image Gamma" gives group "Adjustment" and
    // key "Image Gamma".
    const size_t slash = name.find('/');
    const SettingDescriptor* setting = FindSetting(name.substr(0, slash), name.substr(slash + 1));
    if (!setting) {
        ADD_FAILURE() << "no setting " << name;
        return {};
    }
    // The field is a variant pointer into records; the branches below cover text, float, int8_t
    // and, last, int32_t.
    FieldPointer field = FieldIn(*setting, records);
    if (auto* text = std::get_if<std::string*>(&field)) {
        return **text;
    }
    if (auto* number = std::get_if<float*>(&field)) {
        char shown[32];
        // A gamma of 1.5 becomes "1.50".
        std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(**number));
        return shown;
    }
    if (auto* number = std::get_if<int8_t*>(&field)) {
        // std::to_string promotes the int8_t to int, so 3 gives "3" and not a character.
        return std::to_string(**number);
    }
    // std::get throws std::bad_variant_access if the field holds any other type.
    return std::to_string(*std::get<int32_t*>(field));
}

// Text is stored as given; numbers are parsed with std::stof or std::stoi, which throw on text
// that doesn't start with a number, and the int8_t case keeps only the low byte of the parsed
// value.
inline void SetValue(Settings& records, const std::string& name, const std::string& value) {
    const size_t slash = name.find('/');
    FieldPointer field =
        FieldIn(*FindSetting(name.substr(0, slash), name.substr(slash + 1)), records);
    if (auto* text = std::get_if<std::string*>(&field)) {
        **text = value;
    } else if (auto* number = std::get_if<float*>(&field)) {
        **number = std::stof(value);
    } else if (auto* number = std::get_if<int8_t*>(&field)) {
        **number = static_cast<int8_t>(std::stoi(value));
    } else {
        *std::get<int32_t*>(field) = std::stoi(value);
    }
}

} // namespace zd::test

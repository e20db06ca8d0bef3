#pragma once

// Builds the rows of the preferences pages and binds each control to its
// setting in the window's copy of the settings: the control is filled when
// it is made, and written back into the copy by store().

#include "settings/settings.h"
#include "settings/settings_table.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace zd {

class ColourSwatch;
class DesktopSeam;
class NumberField;
class PreferencesSeam;
class SliderPair;

// One row of a page: its label and its control, enabled or shown together.
struct FormRow {
    QLabel* label = nullptr;
    QWidget* field = nullptr;
    void setEnabled(bool on) const;
    void setVisible(bool on) const;
};

template <class Control> struct Bound {
    FormRow row;
    Control* control = nullptr;
};

// The setting named "Group/Key"; the program stops when there is none, since
// a page naming a missing setting is a programming error.
const SettingDescriptor& SettingNamed(std::string_view name);

class PreferencesBinder {
public:
    PreferencesBinder(Settings& copy, Settings& original, DesktopSeam& seam,
                      PreferencesSeam& choosers, QWidget* window);

    Settings& copy() { return copy_; }
    // The settings the window was opened on; palette and font-list entries
    // are added to them at once.
    Settings& original() { return original_; }
    DesktopSeam& seam() { return seam_; }
    PreferencesSeam& choosers() { return choosers_; }
    QWidget* window() { return window_; }

    // Rows from here on go into a grid on `container`.
    void beginForm(QWidget* container);
    // A row with the text of `labelKey`; every control inside `field` that
    // takes the focus gets the label (without its colon) as accessible name.
    FormRow addRow(std::string_view labelKey, QWidget* field);

    // A drop-down whose selected position is the stored code. A code outside
    // the list selects nothing and is kept on OK.
    Bound<QComboBox> comboRow(std::string_view labelKey, std::string_view setting,
                              std::initializer_list<std::string_view> itemKeys);
    QComboBox* codeComboBox(std::string_view setting,
                            std::initializer_list<std::string_view> itemKeys);
    Bound<QCheckBox> checkRow(std::string_view labelKey, std::string_view setting);
    // Digits only; an empty field stores 0, and a number beyond the setting's
    // range is stored as the range's nearest end. `unitKey` is shown after
    // the field; `unitSetting`, when given, makes the unit a drop-down.
    Bound<NumberField> numberRow(std::string_view labelKey, std::string_view setting,
                                 std::string_view unitKey, std::string_view unitSetting = {});
    // Slider with spin box; the slider's position is the value plus `offset`.
    Bound<SliderPair> sliderRow(std::string_view labelKey, std::string_view setting, int least,
                                int most, int offset = 0);
    Bound<ColourSwatch> swatchRow(std::string_view labelKey, std::string_view setting);
    // A text field; with `cleaned` the value loses every TAB, CR and LF and
    // its blanks at either end when stored.
    Bound<QLineEdit> textRow(std::string_view labelKey, std::string_view setting, bool cleaned);

    // Something else to write into the copy on OK.
    void onStore(std::function<void()> store) { storers_.push_back(std::move(store)); }
    // An enabling rule: applied by applyRules() and whenever the caller's
    // connection fires.
    void addRule(std::function<void()> rule) { rules_.push_back(std::move(rule)); }

    void store();
    void applyRules();

    FieldPointer field(std::string_view setting);

private:
    Settings& copy_;
    Settings& original_;
    DesktopSeam& seam_;
    PreferencesSeam& choosers_;
    QWidget* window_;
    QGridLayout* grid_ = nullptr;
    std::vector<std::function<void()>> storers_;
    std::vector<std::function<void()>> rules_;
};

// Numbers in any numeric field; texts read as 0 and ignore writes.
long long NumberOf(const FieldPointer& field);
void SetNumber(const FieldPointer& field, long long value);
// The text field of a text setting.
std::string& TextOf(const FieldPointer& field);

} // namespace zd

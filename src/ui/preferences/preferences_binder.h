#pragma once

// Builds the rows of the preferences pages and binds each control to its
// setting in the window's copy of the settings: the control is filled when
// it is made, and written back into the copy by store().

#include "settings/settings.h"
#include "settings/settings_table.h"

#include <QString>

#include <functional>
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

    // The rows below take the field of a setting in the window's copy; its
    // table row gives the label, the control's range and the control's
    // object name ("Group/Key"). The helpers take each field by its own type:
    // a converted temporary would have no row.

    // The table row of the setting held in `field` of the copy; the program
    // stops when there is none, since a page naming a field no setting has is
    // a programming error.
    const SettingDescriptor& rowOf(const void* field);
    template <class Field> const char* labelOf(const Field& field) {
        return rowOf(&field).prefsLabel;
    }
    template <class Field> QString nameOf(const Field& field) { return NameOf(rowOf(&field)); }
    static QString NameOf(const SettingDescriptor& setting);

    // A drop-down of the values the setting's list (its row's WordList)
    // labels, each item holding its code. A stored code the drop-down does
    // not offer selects nothing and is kept on OK.
    template <class Field> Bound<QComboBox> comboRow(const Field& field) {
        return comboRow(rowOf(&field));
    }
    template <class Field> Bound<QCheckBox> checkRow(const Field& field) {
        return checkRow(rowOf(&field));
    }
    // Digits only; an empty field stores 0, and a number beyond the setting's
    // range is stored as the range's nearest end. `unitKey` is shown after
    // the field.
    template <class Field>
    Bound<NumberField> numberRow(const Field& field, std::string_view unitKey) {
        return numberRow(rowOf(&field), unitKey, nullptr);
    }
    // The same with a drop-down of the unit setting held in `unit`.
    template <class Field, class Unit>
    Bound<NumberField> numberRowWithUnit(const Field& field, const Unit& unit) {
        return numberRow(rowOf(&field), {}, &rowOf(&unit));
    }
    // Slider with spin box over the control range of the setting's row.
    template <class Field> Bound<SliderPair> sliderRow(const Field& field) {
        return sliderRow(rowOf(&field));
    }
    Bound<ColourSwatch> swatchRow(const std::string& field) { return swatchRow(rowOf(&field)); }
    // A text field; with `cleaned` the value loses every TAB, CR and LF and
    // its blanks at either end when stored.
    Bound<QLineEdit> textRow(const std::string& field, bool cleaned) {
        return textRow(rowOf(&field), cleaned);
    }

    // Something else to write into the copy on OK.
    void onStore(std::function<void()> store) { storers_.push_back(std::move(store)); }
    // An enabling rule: applied by applyRules() and whenever the caller's
    // connection fires.
    void addRule(std::function<void()> rule) { rules_.push_back(std::move(rule)); }

    void store();
    void applyRules();

    FieldPointer field(const SettingDescriptor& setting);

private:
    QComboBox* codeComboBox(const SettingDescriptor& setting);
    Bound<QComboBox> comboRow(const SettingDescriptor& setting);
    Bound<QCheckBox> checkRow(const SettingDescriptor& setting);
    Bound<NumberField> numberRow(const SettingDescriptor& setting, std::string_view unitKey,
                                 const SettingDescriptor* unit);
    Bound<SliderPair> sliderRow(const SettingDescriptor& setting);
    Bound<ColourSwatch> swatchRow(const SettingDescriptor& setting);
    Bound<QLineEdit> textRow(const SettingDescriptor& setting, bool cleaned);

    Settings& copy_;
    Settings& original_;
    DesktopSeam& seam_;
    PreferencesSeam& choosers_;
    QWidget* window_;
    QGridLayout* grid_ = nullptr;
    std::vector<std::function<void()>> storers_;
    std::vector<std::function<void()>> rules_;
};

// The code of the item a coded drop-down shows; -1 when it shows none.
int SelectedCode(const QComboBox* combo);
// Shows the item of `code`; none when the drop-down does not offer it.
void SelectCode(QComboBox* combo, int code);

// Numbers in any numeric field; texts read as 0 and ignore writes.
long long NumberOf(const FieldPointer& field);
void SetNumber(const FieldPointer& field, long long value);
// The text field of a text setting.
std::string& TextOf(const FieldPointer& field);

} // namespace zd

/*
 * Builds the form rows of the preferences pages and ties each control to one field of the window's
 * settings copy. Each row maker reads its field through a FieldPointer to fill the control, then
 * queues a closure with onStore that writes the control back; store() runs those closures in the
 * order they were queued. beginForm must come before addRow, which places rows in the grid it
 * made, and the closures hold bare widget pointers, so store() must run while the page's widgets
 * live.
 */
#include "ui/preferences/preferences_binder.h"

#include "settings/setting_ranges.h"
#include "ui/preferences/preferences_controls.h"
#include "ui/preferences/preferences_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace zd {

void FormRow::setEnabled(bool on) const {
    label->setEnabled(on);
    field->setEnabled(on);
}

void FormRow::setVisible(bool on) const {
    label->setVisible(on);
    field->setVisible(on);
}

// The index is checked first, since with no item shown the data would read as 0, a code like any
// other.
int SelectedCode(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

// findData gives -1 for a code that is not offered, and index -1 clears the selection, so
// SelectedCode then reports -1.
void SelectCode(QComboBox* combo, int code) {
    combo->setCurrentIndex(combo->findData(code));
}

// Floats round to the nearest whole number, halves away from zero (2.5 reads as 3), and NaN or
// infinity read as 0.
long long NumberOf(const FieldPointer& field) {
    if (auto* p = std::get_if<int8_t*>(&field)) {
        return **p;
    }
    if (auto* p = std::get_if<int32_t*>(&field)) {
        return **p;
    }
    if (auto* p = std::get_if<float*>(&field)) {
        return std::isfinite(**p) ? std::llround(**p) : 0;
    }
    return 0;
}

// Integers are clamped to their type before the cast, so 300 stored into an int8_t field becomes
// 127 rather than wrapping; a text field is left unchanged.
void SetNumber(const FieldPointer& field, long long value) {
    if (auto* p = std::get_if<int8_t*>(&field)) {
        **p = static_cast<int8_t>(std::clamp<long long>(value, INT8_MIN, INT8_MAX));
    } else if (auto* p = std::get_if<int32_t*>(&field)) {
        **p = static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    } else if (auto* p = std::get_if<float*>(&field)) {
        **p = static_cast<float>(value);
    }
}

// std::get throws std::bad_variant_access when the field is not a text field.
std::string& TextOf(const FieldPointer& field) {
    return *std::get<std::string*>(field);
}

PreferencesBinder::PreferencesBinder(Settings& copy, Settings& original, DesktopSeam& seam,
                                     PreferencesSeam& choosers, QWidget* window)
    : copy_(copy), original_(original), seam_(seam), choosers_(choosers), window_(window) {}

FieldPointer PreferencesBinder::field(const SettingDescriptor& setting) {
    return FieldIn(setting, copy_);
}

// SettingAt finds the setting by the field's address in copy_, so only a reference into the copy
// itself, never a copied value, has a row.
const SettingDescriptor& PreferencesBinder::rowOf(const void* field) {
    const SettingDescriptor* setting = SettingAt(copy_, field);
    if (!setting) {
        std::fprintf(stderr, "preferences: a field without a setting\n");
        std::abort();
    }
    return *setting;
}

QString PreferencesBinder::NameOf(const SettingDescriptor& setting) {
    return prefs::ToQ(std::string(setting.group) + "/" + setting.key);
}

// Column 1, the controls, takes all spare width; each call starts a new grid, and later rows go
// into it.
void PreferencesBinder::beginForm(QWidget* container) {
    grid_ = new QGridLayout(container);
    grid_->setColumnStretch(1, 1);
    grid_->setVerticalSpacing(6);
    grid_->setHorizontalSpacing(10);
}

// The new row goes under the grid's current rows. The label's buddy is the field's focus proxy
// when it has one, so its shortcut reaches the number box or button inside a compound field.
FormRow PreferencesBinder::addRow(std::string_view labelKey, QWidget* field) {
    const QString text = prefs::Text(labelKey);
    auto* label = new QLabel(text, grid_->parentWidget());
    const int row = grid_->rowCount();
    grid_->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid_->addWidget(field, row, 1);
    grid_->setRowStretch(row + 1, 0);
    label->setBuddy(field->focusProxy() ? field->focusProxy() : field);

    const QString name = prefs::Bare(text);
    // The field comes first, then its descendants; plain containers and labels keep NoFocus and
    // are skipped, a name already set is kept, and a button showing three dots gets the label name
    // plus " ...".
    QList<QWidget*> controls = field->findChildren<QWidget*>();
    controls.prepend(field);
    for (QWidget* control : controls) {
        if (control->focusPolicy() == Qt::NoFocus || !control->accessibleName().isEmpty()) {
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(control);
        const bool chooser = button && button->text() == QStringLiteral("...");
        control->setAccessibleName(chooser ? name + QStringLiteral(" ...") : name);
    }
    return {label, field};
}

// Only values with a label become items, each holding its code as data. The store step writes only
// while an item is shown, so a stored code with no item survives OK unchanged.
QComboBox* PreferencesBinder::codeComboBox(const SettingDescriptor& setting) {
    auto* combo = new QComboBox(window_);
    combo->setObjectName(NameOf(setting));
    for (const CodedValue& value : ValuesOf(setting.words)) {
        if (value.label) {
            combo->addItem(prefs::Text(value.label), value.code);
        }
    }
    const FieldPointer target = field(setting);
    SelectCode(combo, static_cast<int>(NumberOf(target)));
    onStore([combo, target] {
        if (const int code = SelectedCode(combo); code >= 0) {
            SetNumber(target, code);
        }
    });
    return combo;
}

Bound<QComboBox> PreferencesBinder::comboRow(const SettingDescriptor& setting) {
    QComboBox* combo = codeComboBox(setting);
    return {addRow(setting.prefsLabel, combo), combo};
}

Bound<QCheckBox> PreferencesBinder::checkRow(const SettingDescriptor& setting) {
    auto* box = new QCheckBox(window_);
    box->setObjectName(NameOf(setting));
    const FieldPointer target = field(setting);
    // Any non-zero value reads as checked; OK writes back exactly 1 or 0.
    box->setChecked(NumberOf(target) != 0);
    onStore([box, target] { SetNumber(target, box->isChecked() ? 1 : 0); });
    return {addRow(setting.prefsLabel, box), box};
}

Bound<NumberField> PreferencesBinder::numberRow(const SettingDescriptor& descriptor,
                                                std::string_view unitKey,
                                                const SettingDescriptor* unit) {
    // Digits come from the range's end: a most of 4000 allows 4 digits, and a most below 1 counts
    // as 1.
    const SettingRange* range = RangeOf(&descriptor);
    // Nine digits always fit 32 bits; a range allows no more than its end has.
    const int digits =
        range ? static_cast<int>(std::to_string(std::max(range->most, 1)).size()) : 9;
    auto* box = new QWidget(window_);
    auto* number = new NumberField(digits, box);
    number->setObjectName(NameOf(descriptor));
    // The width is eleven zeros plus 12 pixels whatever the digit limit, so every number field
    // shares one maximum width.
    number->setMaximumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 11 + 12);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(number);
    if (!unit) {
        layout->addWidget(new QLabel(prefs::Text(unitKey), box));
    } else {
        // The unit drop-down is made on window_ and moved into the row's box; its store step is
        // queued before the number's, so on OK the unit is written before the number and before
        // ClampToRange runs.
        QComboBox* units = codeComboBox(*unit);
        units->setParent(box);
        layout->addWidget(units);
    }
    layout->addStretch(1);
    box->setFocusProxy(number);

    const FieldPointer target = field(descriptor);
    number->setText(QString::number(NumberOf(target)));
    // The number is capped at the int32 maximum before SetNumber, then ClampToRange is run over
    // the copy's conversion settings with this setting's row.
    onStore([this, number, target, &descriptor] {
        SetNumber(target,
                  std::min<long long>(number->value(), std::numeric_limits<int32_t>::max()));
        ClampToRange(&descriptor, copy_.conversion);
    });
    return {addRow(descriptor.prefsLabel, box), number};
}

Bound<SliderPair> PreferencesBinder::sliderRow(const SettingDescriptor& setting) {
    // setting.control is read without a check, so only rows with a control range can have a
    // slider.
    const ControlRange& range = *setting.control;
    const int least = range.least;
    const int most = range.most;
    auto* pair = new SliderPair(least, most, range.offset, 1, window_);
    pair->setObjectName(NameOf(setting));
    const FieldPointer target = field(setting);
    // A stored value outside the range is shown at the nearest end, 150 in 0..100 as 100, and that
    // end is written back on OK even when untouched.
    pair->setValue(static_cast<int>(std::clamp<long long>(NumberOf(target), least, most)));
    onStore([pair, target] { SetNumber(target, pair->value()); });
    return {addRow(setting.prefsLabel, pair), pair};
}

Bound<ColourSwatch> PreferencesBinder::swatchRow(const SettingDescriptor& setting) {
    auto* swatch = new ColourSwatch(choosers_, window_);
    swatch->setObjectName(NameOf(setting));
    const FieldPointer target = field(setting);
    std::optional<QColor> colour = prefs::ParseColour(TextOf(target));
    swatch->setColour(colour.value_or(QColor(Qt::black)));
    // A stored text that is no colour stays as it was until a colour is picked.
    const std::string shown = swatch->hex();
    // A stored text that did parse is always rewritten on OK, in the swatch's hex form.
    onStore([swatch, target, colour, shown] {
        if (colour || swatch->hex() != shown) {
            TextOf(target) = swatch->hex();
        }
    });
    FormRow row = addRow(setting.prefsLabel, swatch);
    swatch->hexField()->setAccessibleName(prefs::Bare(row.label->text()));
    return {row, swatch};
}

Bound<QLineEdit> PreferencesBinder::textRow(const SettingDescriptor& setting, bool cleaned) {
    auto* edit = new QLineEdit(window_);
    edit->setObjectName(NameOf(setting));
    const FieldPointer target = field(setting);
    edit->setText(prefs::ToQ(TextOf(target)));
    onStore([edit, target, cleaned] {
        const std::string text = prefs::ToStd(edit->text());
        TextOf(target) = cleaned ? prefs::CleanedText(text) : text;
    });
    return {addRow(setting.prefsLabel, edit), edit};
}

void PreferencesBinder::store() {
    for (const auto& storeOne : storers_) {
        storeOne();
    }
}

void PreferencesBinder::applyRules() {
    for (const auto& rule : rules_) {
        rule();
    }
}

} // namespace zd

#pragma once

// The compound controls of the preferences pages.

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QSlider;
class QToolButton;
class QPushButton;

namespace zd {

class PreferencesSeam;

// A spin box that takes any number typed into it and clamps it to its range
// when the typing ends, instead of refusing the keys. With a divisor of 100
// it edits whole hundredths and shows them as a number with two decimals
// (250 shows "2.50").
class ClampingSpinBox : public QSpinBox {
    Q_OBJECT
public:
    ClampingSpinBox(int least, int most, int divisor, QWidget* parent);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString& text) const override;

private:
    std::optional<double> number(const QString& text) const;
    int divisor_;
};

// A slider and a spin box showing the same value: the slider's position is
// the spin box's value plus `offset`.
class SliderPair : public QWidget {
    Q_OBJECT
public:
    SliderPair(int least, int most, int offset, int divisor, QWidget* parent);

    int value() const;
    void setValue(int value);
    QSlider* slider() const { return slider_; }
    ClampingSpinBox* spinBox() const { return spin_; }

private:
    QSlider* slider_;
    ClampingSpinBox* spin_;
    int offset_;
};

// A field for a count: digits only, so never negative; empty reads as 0.
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    NumberField(int maxDigits, QWidget* parent);
    long long value() const;
};

// A button showing a block of the colour and a read-only text of its six
// hex digits; the button opens the colour chooser.
class ColourSwatch : public QWidget {
    Q_OBJECT
public:
    ColourSwatch(PreferencesSeam& choosers, QWidget* parent);

    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }
    // The six upper-case hex digits shown.
    std::string hex() const;
    QToolButton* button() const { return button_; }
    QLineEdit* hexField() const { return hexField_; }

private:
    void choose();

    PreferencesSeam& choosers_;
    QToolButton* button_;
    QLineEdit* hexField_;
    QColor colour_;
};

// A drop-down of a colour palette (swatch and name per item) with a "..."
// button that picks any colour; a colour not in the palette yet is added to
// the list and reported through `added` at once.
class ColourDropDown : public QWidget {
    Q_OBJECT
public:
    ColourDropDown(PreferencesSeam& choosers, QWidget* parent);

    // Fills the items from `palette` and selects the first, then the one
    // equal to `current` if there is one.
    void fill(const std::vector<std::string>& palette, const std::string& current);
    // Six upper-case hex digits of the selected item; nothing when the
    // palette is empty.
    std::optional<std::string> selectedHex() const;
    QComboBox* comboBox() const { return combo_; }
    QPushButton* chooseButton() const { return choose_; }

    std::function<void(const std::string& hex)> added;

private:
    void addItem(const QColor& colour);
    int indexOf(const QColor& colour) const;
    void choose();

    PreferencesSeam& choosers_;
    QComboBox* combo_;
    QPushButton* choose_;
};

// A small square button with the text "...".
QPushButton* MakeEllipsisButton(QWidget* parent);

} // namespace zd

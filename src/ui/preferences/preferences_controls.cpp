/*
 * Qt controls for the preferences pages. ClampingSpinBox parses typed numbers, scaled by a
 * divisor, and clamps them to its range; SliderPair keeps a slider and such a spin box in step
 * through a fixed offset; NumberField is a digits-only line edit. ColourSwatch and ColourDropDown
 * show colours and ask PreferencesSeam::chooseColor for new ones, using prefs::HexOf's text to
 * show, store and compare them.
 */
#include "ui/preferences/preferences_controls.h"

#include "ui/preferences/preferences_seam.h"
#include "ui/preferences/preferences_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace zd {

namespace {

// The border is drawn at width-1 and height-1 so its right and bottom lines fall on the pixmap's
// last pixels.
QPixmap ColourBlock(const QColor& colour, QSize size) {
    QPixmap block(size);
    block.fill(colour);
    QPainter painter(&block);
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return block;
}

} // namespace

ClampingSpinBox::ClampingSpinBox(int least, int most, int divisor, QWidget* parent)
    : QSpinBox(parent), divisor_(divisor) {
    setRange(least, most);
    // An out-of-range entry is corrected to the nearest end when editing finishes.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// With divisor 1 the text must be a whole number; otherwise it is read as a C-locale decimal and
// scaled, so with a divisor of 100, "2.5" gives 250. Unparsable or non-finite text gives no
// number.
std::optional<double> ClampingSpinBox::number(const QString& text) const {
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = divisor_ == 1 ? static_cast<double>(trimmed.toLongLong(&ok))
                                 : QLocale::c().toDouble(trimmed, &ok) * divisor_;
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A parsable number is acceptable even out of range, since valueFromText clamps it; a lone sign or
// empty text may still become one.
QValidator::State ClampingSpinBox::validate(QString& text, int&) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QStringLiteral("-") || trimmed == QStringLiteral("+")) {
        return QValidator::Intermediate;
    }
    if (number(trimmed)) {
        return QValidator::Acceptable;
    }
    // A number on its way, such as "2." before its decimals.
    static const QRegularExpression partial(QStringLiteral("^[+-]?[0-9]*\\.?[0-9]*$"));
    // Only a scaled box accepts partial decimals, so with divisor 1 "2." is invalid.
    return divisor_ != 1 && partial.match(trimmed).hasMatch() ? QValidator::Intermediate
                                                              : QValidator::Invalid;
}

// Unparsable text keeps the current value; otherwise it is rounded and clamped, so "250" in a
// 0..100 box gives 100.
int ClampingSpinBox::valueFromText(const QString& text) const {
    std::optional<double> value = number(text);
    if (!value) {
        return this->value();
    }
    return static_cast<int>(std::clamp(std::round(*value), static_cast<double>(minimum()),
                                       static_cast<double>(maximum())));
}

QString ClampingSpinBox::textFromValue(int value) const {
    if (divisor_ == 1) {
        return QString::number(value);
    }
    return QString::number(static_cast<double>(value) / divisor_, 'f', 2);
}

void ClampingSpinBox::fixup(QString& text) const {
    text = textFromValue(valueFromText(text));
}

// The slider runs over the range shifted by offset while the spin box holds the value itself: with
// -10..10 and an offset of 10 the slider spans 0..20 and a value of -5 sits at 5. The page step is
// a tenth of the span, at least 1.
SliderPair::SliderPair(int least, int most, int offset, int divisor, QWidget* parent)
    : QWidget(parent), slider_(new QSlider(Qt::Horizontal, this)),
      spin_(new ClampingSpinBox(least, most, divisor, this)), offset_(offset) {
    slider_->setRange(least + offset, most + offset);
    slider_->setPageStep(std::max(1, (most - least) / 10));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slider_, 1);
    layout->addWidget(spin_);
    spin_->setMinimumWidth(spin_->fontMetrics().horizontalAdvance(QStringLiteral("-1000")) + 36);
    // Each follows the other only on a real change, so the spin box's text is
    // not rewritten under the user's typing.
    connect(slider_, &QSlider::valueChanged, spin_, [this](int position) {
        if (spin_->value() != position - offset_) {
            spin_->setValue(position - offset_);
        }
    });
    connect(spin_, &QSpinBox::valueChanged, slider_, [this](int value) {
        if (slider_->value() != value + offset_) {
            slider_->setValue(value + offset_);
        }
    });
    setFocusProxy(slider_);
}

int SliderPair::value() const {
    return spin_->value();
}

// The spin box clamps first and the slider is set from its result, so 150 in 0..100 leaves the
// spin box at 100 and the slider at 100 plus the offset, even when the spin box emitted no change.
void SliderPair::setValue(int value) {
    spin_->setValue(value);
    slider_->setValue(spin_->value() + offset_);
}

NumberField::NumberField(int maxDigits, QWidget* parent) : QLineEdit(parent) {
    // No sign is accepted and maxDigits caps the length, so the value is never negative.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    setMaxLength(maxDigits);
}

long long NumberField::value() const {
    return text().trimmed().toLongLong(); // empty, or not a number: 0
}

ColourSwatch::ColourSwatch(PreferencesSeam& choosers, QWidget* parent)
    : QWidget(parent), choosers_(choosers), button_(new QToolButton(this)),
      hexField_(new QLineEdit(this)) {
    button_->setIconSize(QSize(34, 12));
    // The hex text is read-only and takes focus only on a click, so Tab reaches the button, which
    // is also the focus proxy.
    hexField_->setReadOnly(true);
    hexField_->setMaximumWidth(
        hexField_->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")) + 12);
    hexField_->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    layout->addWidget(hexField_);
    layout->addStretch(1);
    connect(button_, &QToolButton::clicked, this, &ColourSwatch::choose);
    setFocusProxy(button_);
    setColour(Qt::black);
}

void ColourSwatch::setColour(const QColor& colour) {
    colour_ = colour;
    button_->setIcon(QIcon(ColourBlock(colour, QSize(34, 12))));
    hexField_->setText(prefs::ToQ(prefs::HexOf(colour)));
}

std::string ColourSwatch::hex() const {
    return prefs::ToStd(hexField_->text());
}

void ColourSwatch::choose() {
    std::optional<QColor> picked = choosers_.chooseColor(window(), colour_);
    // Cancelling or picking the same RGB leaves the colour and its hex text as they were;
    // swatchRow compares that text to decide whether to store.
    if (picked && picked->rgb() != colour_.rgb()) {
        setColour(*picked);
    }
}

QPushButton* MakeEllipsisButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    const int height = button->sizeHint().height();
    button->setFixedWidth(
        std::max(height, button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16));
    return button;
}

ColourDropDown::ColourDropDown(PreferencesSeam& choosers, QWidget* parent)
    : QWidget(parent), choosers_(choosers), combo_(new QComboBox(this)),
      choose_(MakeEllipsisButton(this)) {
    combo_->setIconSize(QSize(16, 16));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(combo_, 1);
    layout->addWidget(choose_);
    connect(choose_, &QPushButton::clicked, this, &ColourDropDown::choose);
    setFocusProxy(combo_);
}

// Item data is the hex text, which indexOf searches, so colours with the same hex share one item.
void ColourDropDown::addItem(const QColor& colour) {
    combo_->addItem(QIcon(ColourBlock(colour, QSize(16, 16))), prefs::ColourName(colour),
                    prefs::ToQ(prefs::HexOf(colour)));
}

int ColourDropDown::indexOf(const QColor& colour) const {
    return combo_->findData(prefs::ToQ(prefs::HexOf(colour)));
}

// Palette entries that do not parse are skipped; the first item is selected, then current's item
// when current parses and is listed, so an unlisted current leaves the first item and an empty
// palette selects none.
void ColourDropDown::fill(const std::vector<std::string>& palette, const std::string& current) {
    combo_->clear();
    for (const std::string& entry : palette) {
        if (std::optional<QColor> colour = prefs::ParseColour(entry)) {
            addItem(*colour);
        }
    }
    combo_->setCurrentIndex(combo_->count() > 0 ? 0 : -1);
    if (std::optional<QColor> colour = prefs::ParseColour(current)) {
        if (int index = indexOf(*colour); index >= 0) {
            combo_->setCurrentIndex(index);
        }
    }
}

std::optional<std::string> ColourDropDown::selectedHex() const {
    if (combo_->currentIndex() < 0) {
        return std::nullopt;
    }
    return prefs::ToStd(combo_->currentData().toString());
}

// The dialog starts from the selected colour, or black with none; a colour not yet listed is
// appended, reported through added when that is set, and selected, while a listed one is just
// selected.
void ColourDropDown::choose() {
    QColor initial = Qt::black;
    if (std::optional<std::string> hex = selectedHex()) {
        initial = prefs::ParseColour(*hex).value_or(initial);
    }
    std::optional<QColor> picked = choosers_.chooseColor(window(), initial);
    if (!picked) {
        return;
    }
    int index = indexOf(*picked);
    if (index < 0) {
        addItem(*picked);
        index = combo_->count() - 1;
        if (added) {
            added(prefs::HexOf(*picked));
        }
    }
    combo_->setCurrentIndex(index);
}

} // namespace zd

/*
 * Asks for two file-type words and opens the program's web page that searches for a converter
 * between them. search() reduces each field with ConverterSearchWord, builds the address with
 * ConverterSearchAddress and opens it through the seam. When a word comes out empty, it warns
 * instead. The window is laid out by hand on a single row and sized to fit it.
 */
#include "ui/converter_finder.h"

#include "settings/identity.h"
#include "ui/common/button_mnemonics.h"
#include "ui/common/desktop_seam.h"
#include "ui/common/fitted_size.h"
#include "ui/common/ui_text.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace zd {

QString ConverterSearchWord(const QString& field) {
    // Lowercases and keeps the first 12 characters before filtering, then keeps only ASCII letters
    // and digits: " .JPEG!" becomes "jpeg".
    const QString cut = field.toLower().left(12);
    QString word;
    for (QChar c : cut) {
        const char16_t u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) {
            word += c;
        }
    }
    return word;
}

QString ConverterSearchAddress(const QString& from, const QString& to) {
    // For "jpeg" and "png" the address ends in "/find/jpeg-png/", after kWebAddress.
    return QString::fromLatin1(kWebAddress) + QStringLiteral("/find/") + from + QLatin1Char('-') +
           to + QLatin1Char('/');
}

ConverterFinder::ConverterFinder(QWidget* parent, DesktopSeam& seam)
    : QDialog(parent), seam_(seam) {
    setWindowTitle(UiText("Custom-Converter", "Title"));
    setModal(true);
    // A fixed-size window: a title and a close button, nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* fromLabel = new QLabel(UiText("Custom-Converter", "From"), this);
    from_ = new QLineEdit(this);
    from_->setAccessibleName(fromLabel->text());
    fromLabel->setBuddy(from_);

    auto* toLabel = new QLabel(UiText("Custom-Converter", "To"), this);
    to_ = new QLineEdit(this);
    to_->setAccessibleName(toLabel->text());
    toLabel->setBuddy(to_);

    auto* searchButton = new QPushButton(UiText("Custom-Converter", "Search"), this);
    searchButton->setDefault(true);
    connect(searchButton, &QPushButton::clicked, this, &ConverterFinder::search);
    GiveButtonsMnemonics({searchButton});

    // 370 x 60 at the usual font: "From:" 10 to 50, its field 80 wide, a gap
    // of 20, "To:" 30 wide, its field, 20, Search 80 wide, 10. A larger font
    // widens the labels and fields (a field shows a dozen letters) and makes
    // the row as tall as its text.
    const QFontMetrics metrics(from_->font());
    const int row = std::max(20, metrics.height() + 4);
    const QSize fromSize = FittedCaptionSize(fromLabel, {40, row});
    const QSize toSize = FittedCaptionSize(toLabel, {30, row});
    // A field is about ten average characters wide, never under 80 pixels.
    const int field = std::max(80, 10 * metrics.averageCharWidth());
    const QSize button = FittedSize(searchButton, {80, 25});
    const int top = 20;
    int x = 10;
    fromLabel->setGeometry(x, top, fromSize.width(), row);
    x += fromSize.width();
    from_->setGeometry(x, top, field, row);
    x += field + 20;
    toLabel->setGeometry(x, top, toSize.width(), row);
    x += toSize.width();
    to_->setGeometry(x, top, field, row);
    x += field + 20;
    // Centres the button on the row. With a 20-pixel row and a 25-pixel button the offset is -2,
    // since integer division truncates toward zero, so the button's top is at 18.
    const int buttonTop = top + (row - button.height()) / 2;
    searchButton->setGeometry(x, buttonTop, button.width(), button.height());
    const int bottom = std::max(top + row, buttonTop + button.height());
    // At the usual font the width is 10+40+80+20+30+80+20+80+10 = 370 pixels, and the height is
    // max(60, 43+17) = 60.
    setFixedSize(x + button.width() + 10, std::max(60, bottom + 17));
    from_->setFocus();
}

void ConverterFinder::search() {
    const QString from = ConverterSearchWord(from_->text());
    const QString to = ConverterSearchWord(to_->text());
    // A field of symbols only, such as ".", leaves an empty word; the warning shows and the window
    // stays open.
    if (from.isEmpty() || to.isEmpty()) {
        seam_.showMessage(this, DesktopSeam::Kind::Warning, UiText("Msg", "Warning"),
                          UiText("Msg", "Empty extensions"));
        return;
    }
    // Accepted first, so the window is closed before the page opens; any warning therefore goes to
    // the parent instead.
    accept();
    OpenUrlOrSay(seam_, parentWidget(), QUrl(ConverterSearchAddress(from, to)));
}

} // namespace zd

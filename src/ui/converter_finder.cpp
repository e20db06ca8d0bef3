#include "ui/converter_finder.h"

#include "settings/identity.h"
#include "ui/button_mnemonics.h"
#include "ui/desktop_seam.h"
#include "ui/ui_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace zd {

QString ConverterSearchWord(const QString& field) {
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
    setFixedSize(370, 60);

    auto* fromLabel = new QLabel(UiText("Custom-Converter", "From"), this);
    fromLabel->setGeometry(10, 20, 40, 20);
    from_ = new QLineEdit(this);
    from_->setGeometry(50, 20, 80, 20);
    from_->setAccessibleName(fromLabel->text());
    fromLabel->setBuddy(from_);

    auto* toLabel = new QLabel(UiText("Custom-Converter", "To"), this);
    toLabel->setGeometry(150, 20, 30, 20);
    to_ = new QLineEdit(this);
    to_->setGeometry(180, 20, 80, 20);
    to_->setAccessibleName(toLabel->text());
    toLabel->setBuddy(to_);

    auto* searchButton = new QPushButton(UiText("Custom-Converter", "Search"), this);
    searchButton->setGeometry(280, 18, 80, 25);
    searchButton->setDefault(true);
    connect(searchButton, &QPushButton::clicked, this, &ConverterFinder::search);
    GiveButtonsMnemonics({searchButton});
    from_->setFocus();
}

void ConverterFinder::search() {
    const QString from = ConverterSearchWord(from_->text());
    const QString to = ConverterSearchWord(to_->text());
    if (from.isEmpty() || to.isEmpty()) {
        seam_.showMessage(this, DesktopSeam::Kind::Warning, UiText("Msg", "Warning"),
                          UiText("Msg", "Empty extensions"));
        return;
    }
    accept();
    OpenUrlOrSay(seam_, parentWidget(), QUrl(ConverterSearchAddress(from, to)));
}

} // namespace zd

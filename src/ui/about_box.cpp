/*
 * Builds the About dialog: a picture strip, a rule, the centred title and rights lines, two
 * captioned links and OK, all placed by hand with setGeometry. Each text control is measured with
 * FittedSize against a base size, and pairs are merged with expandedTo, which keeps the larger
 * width and the larger height. The window width and every row's top follow from those measured
 * sizes, so a larger font grows the layout instead of clipping it.
 */
#include "ui/about_box.h"

#include "settings/identity.h"
#include "ui/common/button_mnemonics.h"
#include "ui/common/desktop_seam.h"
#include "ui/common/fitted_size.h"
#include "ui/common/ui_text.h"
#include "ui/themes/theme_images.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace zd {

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 240;

// Makes a rich-text label showing one link. The shown text is HTML-escaped so markup characters
// appear literally, while target goes into the href fully encoded. Activation calls OpenUrlOrSay
// with the captured target, not the href string the signal carries. seam is captured by reference,
// so it has to outlive the label.
QLabel* LinkLabel(QWidget* parent, const QString& shown, const QUrl& target, DesktopSeam& seam) {
    auto* label = new QLabel(parent);
    // The link opens through the seam, not through the label itself.
    label->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%2</a>")
                       .arg(target.toString(QUrl::FullyEncoded), shown.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(false);
    label->setCursor(Qt::PointingHandCursor);
    label->setAccessibleName(shown);
    // Using parent as the context object ties the connection to the dialog's lifetime.
    QObject::connect(label, &QLabel::linkActivated, parent,
                     [&seam, parent, target] { OpenUrlOrSay(seam, parent, target); });
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget* parent, DesktopSeam& seam) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(UiText("About", "Title"));
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("aboutPicture"));
    picture->setPixmap(AboutPicture(devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* title = new QLabel(ToQString(TitleText()), this);
    title->setObjectName(QStringLiteral("aboutTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    auto* rights = new QLabel(ToQString(std::string(kCopyright) + ". All rights reserved."), this);
    rights->setObjectName(QStringLiteral("aboutRights"));
    rights->setAlignment(Qt::AlignCenter);

    auto* webLabel = new QLabel(UiText("About", "Website"), this);
    webLabel->setObjectName(QStringLiteral("aboutWebsiteLabel"));
    auto* web = LinkLabel(this, QString::fromLatin1(kWebAddress),
                          QUrl(QString::fromLatin1(kWebAddress)), seam);
    web->setObjectName(QStringLiteral("aboutWebsite"));

    auto* mailLabel = new QLabel(UiText("About", "Email"), this);
    mailLabel->setObjectName(QStringLiteral("aboutEmailLabel"));
    auto* mail =
        LinkLabel(this, QString::fromLatin1(kSupportMail),
                  QUrl(QStringLiteral("mailto:") + QString::fromLatin1(kSupportMail)), seam);
    mail->setObjectName(QStringLiteral("aboutEmail"));

    auto* ok = new QPushButton(UiText("Dialog", "OK"), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    GiveButtonsMnemonics({ok});

    // 360 x 240 at the usual font. A larger one widens the centred lines,
    // the label column and the links as their texts need, and makes every
    // row as tall as its text; the window grows around them.
    const QSize line = FittedSize(title, {320, 20}).expandedTo(FittedSize(rights, {320, 20}));
    const QSize caption =
        FittedCaptionSize(webLabel, {60, 20}).expandedTo(FittedCaptionSize(mailLabel, {60, 20}));
    const QSize link = FittedSize(web, {215, 20}).expandedTo(FittedSize(mail, {215, 20}));
    const QSize button = FittedSize(ok, {80, 25});
    // Both link rows share one height, the taller of caption and link, so each caption lines up
    // with its link.
    const int linkRow = std::max(caption.height(), link.height());
    // The width is the largest of three values: the base 360, the centred line plus 20 px on each
    // side, and the link row (80 px indent, then caption, link and 5 px). If the fitted sizes come
    // out at their bases (320, 60, 215, and 80 x 25 for OK), that is max(360, 360, 360) = 360. The
    // tops below are then 50, 70, 100 and 120, with OK at max(200, 160) = 200, giving a height of
    // 240.
    const int width =
        std::max({kWidth, line.width() + 40, 80 + caption.width() + link.width() + 5});
    picture->setGeometry(0, 0, width, 40);
    rule->setGeometry(0, 40, width, 2);
    title->setGeometry((width - line.width()) / 2, 50, line.width(), line.height());
    const int rightsTop = 50 + line.height();
    rights->setGeometry((width - line.width()) / 2, rightsTop, line.width(), line.height());
    const int webTop = rightsTop + line.height() + 10;
    webLabel->setGeometry(80, webTop, caption.width(), linkRow);
    web->setGeometry(80 + caption.width(), webTop, link.width(), linkRow);
    const int mailTop = webTop + linkRow;
    mailLabel->setGeometry(80, mailTop, caption.width(), linkRow);
    mail->setGeometry(80 + caption.width(), mailTop, link.width(), linkRow);
    const int okTop = std::max(200, mailTop + linkRow + 20);
    ok->setGeometry(80, okTop, button.width(), button.height());
    setFixedSize(width, std::max(kHeight, okTop + button.height() + 15));
}

} // namespace zd

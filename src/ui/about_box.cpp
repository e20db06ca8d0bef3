#include "ui/about_box.h"

#include "settings/identity.h"
#include "ui/button_mnemonics.h"
#include "ui/desktop_seam.h"
#include "ui/theme_images.h"
#include "ui/ui_text.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace zd {

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 240;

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
    QObject::connect(label, &QLabel::linkActivated, parent,
                     [&seam, parent, target] { OpenUrlOrSay(seam, parent, target); });
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget* parent, DesktopSeam& seam) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(UiText("About", "Title"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("aboutPicture"));
    picture->setPixmap(AboutPicture(devicePixelRatioF()));
    picture->setGeometry(0, 0, kWidth, 40);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(0, 40, kWidth, 2);

    auto* title = new QLabel(ToQString(TitleText()), this);
    title->setObjectName(QStringLiteral("aboutTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setGeometry(20, 50, 320, 20);

    auto* rights = new QLabel(ToQString(std::string(kCopyright) + ". All rights reserved."), this);
    rights->setObjectName(QStringLiteral("aboutRights"));
    rights->setAlignment(Qt::AlignCenter);
    rights->setGeometry(20, 70, 320, 20);

    auto* webLabel = new QLabel(UiText("About", "Website"), this);
    webLabel->setGeometry(80, 100, 60, 20);
    auto* web = LinkLabel(this, QString::fromLatin1(kWebAddress),
                          QUrl(QString::fromLatin1(kWebAddress)), seam);
    web->setObjectName(QStringLiteral("aboutWebsite"));
    web->setGeometry(140, 100, 215, 20);

    auto* mailLabel = new QLabel(UiText("About", "Email"), this);
    mailLabel->setGeometry(80, 120, 60, 20);
    auto* mail =
        LinkLabel(this, QString::fromLatin1(kSupportMail),
                  QUrl(QStringLiteral("mailto:") + QString::fromLatin1(kSupportMail)), seam);
    mail->setObjectName(QStringLiteral("aboutEmail"));
    mail->setGeometry(140, 120, 215, 20);

    auto* ok = new QPushButton(UiText("Dialog", "OK"), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    ok->setGeometry(80, 200, 80, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    GiveButtonsMnemonics({ok});
}

} // namespace zd

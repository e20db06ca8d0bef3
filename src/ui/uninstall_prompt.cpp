#include "ui/uninstall_prompt.h"

#include "settings/identity.h"
#include "ui/application.h"
#include "ui/button_mnemonics.h"
#include "ui/desktop_seam.h"
#include "ui/ui_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QUrl>

namespace zd {

namespace {

class UninstallPrompt : public QDialog {
public:
    explicit UninstallPrompt(DesktopSeam& seam) : seam_(seam) {
        setObjectName(QStringLiteral("uninstallPrompt"));
        setWindowTitle(UiText("Uninstall", "Title"));
        setFixedSize(300, 100);

        visit_ = new QCheckBox(UiText("Uninstall", "Uninstall Text"), this);
        visit_->setObjectName(QStringLiteral("uninstallVisit"));
        visit_->setGeometry(30, 20, 250, 20);
        visit_->setChecked(true);

        auto* next = new QPushButton(UiText("Uninstall", "Next"), this);
        next->setObjectName(QStringLiteral("uninstallNext"));
        next->setGeometry(200, 60, 80, 25);
        next->setDefault(true);
        connect(next, &QPushButton::clicked, this, &UninstallPrompt::next);
        GiveButtonsMnemonics({next});
    }

private:
    void next() {
        if (visit_->isChecked()) {
            OpenUrlOrSay(
                seam_, parentWidget(),
                QUrl(QString::fromLatin1(kWebAddress) + QString::fromLatin1(kUninstallPage)));
        }
        accept();
    }

    DesktopSeam& seam_;
    QCheckBox* visit_ = nullptr;
};

} // namespace

int RunUninstallPrompt(DesktopSeam& seam) {
    const ApplicationStart application = StartApplication(nullptr);
    if (!application.ok) {
        return 1;
    }
    UninstallPrompt prompt(seam);
    prompt.exec();
    return 0;
}

int RunUninstallPrompt() {
    // The seam needs an application before its first use.
    const ApplicationStart application = StartApplication(nullptr);
    return application.ok ? RunUninstallPrompt(SystemSeam()) : 1;
}

} // namespace zd

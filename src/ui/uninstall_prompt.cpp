/*
 * Shows a small fixed-size dialog with a ticked check box and a default Next button. Next opens
 * the uninstall page only while the box is ticked, and then closes the dialog. RunUninstallPrompt
 * starts the application, builds the dialog on the given desktop seam and blocks in its modal loop
 * until the dialog closes.
 */
#include "ui/uninstall_prompt.h"

#include "settings/identity.h"
#include "ui/application.h"
#include "ui/common/button_mnemonics.h"
#include "ui/common/desktop_seam.h"
#include "ui/common/fitted_size.h"
#include "ui/common/ui_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace zd {

namespace {

class UninstallPrompt : public QDialog {
public:
    explicit UninstallPrompt(DesktopSeam& seam) : seam_(seam) {
        setObjectName(QStringLiteral("uninstallPrompt"));
        setWindowTitle(UiText("Uninstall", "Title"));

        visit_ = new QCheckBox(UiText("Uninstall", "Uninstall Text"), this);
        visit_->setObjectName(QStringLiteral("uninstallVisit"));
        // Ticked from the start, and Next is the default button, so pressing Enter at once opens
        // the page.
        visit_->setChecked(true);

        auto* next = new QPushButton(UiText("Uninstall", "Next"), this);
        next->setObjectName(QStringLiteral("uninstallNext"));
        next->setDefault(true);
        connect(next, &QPushButton::clicked, this, &UninstallPrompt::next);
        GiveButtonsMnemonics({next});

        // 300 x 100 at the usual font; a larger one widens the box's text
        // and moves Next along, 20 from the right edge.
        const QSize box = FittedSize(visit_, {250, 20});
        const QSize button = FittedSize(next, {80, 25});
        // The width grows only past the 300 minimum: a fitted box 280 wide gives 30 + 280 + 20 =
        // 330.
        const int width = std::max(300, 30 + box.width() + 20);
        // Next sits at least 60 down, or 20 below a taller box; the dialog keeps 15 below the
        // button and is at least 100 high.
        const int nextTop = std::max(60, 20 + box.height() + 20);
        visit_->setGeometry(30, 20, box.width(), box.height());
        next->setGeometry(width - 20 - button.width(), nextTop, button.width(), button.height());
        setFixedSize(width, std::max(100, nextTop + button.height() + 15));
    }

private:
    void next() {
        if (visit_->isChecked()) {
            OpenUrlOrSay(
                seam_, parentWidget(),
                QUrl(QString::fromLatin1(kWebAddress) + QString::fromLatin1(kUninstallPage)));
        }
        // Accepted whether or not the page was opened, so Next always ends the modal loop.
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

// The main window's menus, toolbar and popup, built from the menu and
// toolbar tables, and the theme's pictures on them.

#include "settings/interface_settings.h"
#include "strings/string_table.h"
#include "ui/common/ui_text.h"
#include "ui/main_window.h"
#include "ui/themes/theme_images.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace zd {

void MainWindow::buildActions() {
    for (const MenuItem& item : MenuTable()) {
        if (!item.key) {
            continue;
        }
        QString text = UiText("Menu", item.key);
        if (*item.shortcut) {
            text += QLatin1Char('\t') + QString::fromLatin1(item.shortcut);
        }
        auto* action = new QAction(images_.menuIcon(QString::fromLatin1(item.image)), text, this);
        action->setToolTip(UiText("Menu", item.key));
        action->setIconVisibleInMenu(true);
        if (*item.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        }
        const Command command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        actions_[command] = action;
    }
    auto* options = new QAction(images_.menuIcon(QStringLiteral("OutFormat")),
                                UiText("Menu", "Output Format Options"), this);
    options->setToolTip(options->text());
    connect(options, &QAction::triggered, this,
            [this] { runCommand(Command::OutputFormatOptions); });
    actions_[Command::OutputFormatOptions] = options;

    // New, Exit, Convert and the manual answer anywhere in the window; Copy,
    // Delete and Select All only while the file list has the focus.
    for (Command command : {Command::New, Command::Exit, Command::Convert, Command::Manual}) {
        actions_[command]->setShortcutContext(Qt::WindowShortcut);
        addAction(actions_[command]);
    }
    for (Command command : {Command::Copy, Command::Delete, Command::SelectAll}) {
        actions_[command]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // The Delete key alone removes rows too, as in every file list.
    actions_[Command::Delete]->setShortcuts(
        {actions_[Command::Delete]->shortcut(), QKeySequence(Qt::Key_Delete)});

    previewAction_ =
        new QAction(PreviewIcon(), UiText("Menu", "Preview") + QStringLiteral("\tF6"), this);
    previewAction_->setIconVisibleInMenu(true);
    previewAction_->setObjectName(QStringLiteral("previewAction"));
    previewAction_->setToolTip(UiText("Menu", "Preview"));
    previewAction_->setShortcut(QKeySequence(Qt::Key_F6));
    previewAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(previewAction_);
    connect(previewAction_, &QAction::triggered, this, &MainWindow::openPreview);
}

void MainWindow::buildMenus() {
    // Every menu and item answers to Alt and a letter of its own; the texts
    // stay those of the table, and so do their accessible names.
    std::map<std::string, QMenu*> menus;
    std::map<std::string, QString> takenIn;
    QString titlesTaken;
    for (const MenuItem& item : MenuTable()) {
        QMenu*& menu = menus[item.menu];
        if (!menu) {
            menu = menuBar()->addMenu(WithMnemonic(UiText("Menu", item.menu), titlesTaken));
        }
        if (item.key) {
            QAction* action = actions_.at(item.command);
            action->setText(WithMnemonic(action->text(), takenIn[item.menu]));
            menu->addAction(action);
        } else {
            menu->addSeparator();
        }
    }
    // Preview stands right after Convert; its letter is chosen after the
    // table's items have theirs, so that none of theirs changes.
    QAction* convert = actions_.at(Command::Convert);
    const QList<QAction*> converterItems = menus.at("Converter")->actions();
    const qsizetype at = converterItems.indexOf(convert);
    previewAction_->setText(WithMnemonic(previewAction_->text(), takenIn["Converter"]));
    menus.at("Converter")
        ->insertAction(at + 1 < converterItems.size() ? converterItems[at + 1] : nullptr,
                       previewAction_);
    popup_ = new QMenu(this);
    popup_->addAction(actions_.at(Command::Copy));
    popup_->addAction(actions_.at(Command::Delete));
    popup_->addSeparator();
    popup_->addAction(actions_.at(Command::SelectAll));
}

void MainWindow::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("main"));
    toolbar_->setObjectName(QStringLiteral("mainToolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    const int size = ToolbarIconSize(interface_.uiSize);
    toolbar_->setIconSize(QSize(size, size));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarItem& item : ToolbarTable()) {
        if (!item.image) {
            toolbar_->addSeparator();
            continue;
        }
        QAction* action = actions_.at(item.command);
        toolbar_->addAction(action);
        QWidget* button = toolbar_->widgetForAction(action);
        // The toolbar has pictures of its own, at its own size.
        if (auto* tool = qobject_cast<QToolButton*>(button)) {
            tool->setIcon(images_.toolbarIcon(QString::fromLatin1(item.image)));
        }
        button->setToolTip(UiText("Menu", item.key));
        button->setAccessibleName(UiText("Menu", item.key));
    }
}

void MainWindow::showImages() {
    for (const MenuItem& item : MenuTable()) {
        if (item.key) {
            actions_.at(item.command)->setIcon(images_.menuIcon(QString::fromLatin1(item.image)));
        }
    }
    actions_.at(Command::OutputFormatOptions)
        ->setIcon(images_.menuIcon(QStringLiteral("OutFormat")));
    const int size = ToolbarIconSize(interface_.uiSize);
    toolbar_->setIconSize(QSize(size, size));
    for (const ToolbarItem& item : ToolbarTable()) {
        if (!item.image) {
            continue;
        }
        if (auto* tool =
                qobject_cast<QToolButton*>(toolbar_->widgetForAction(actions_.at(item.command)))) {
            tool->setIcon(images_.toolbarIcon(QString::fromLatin1(item.image)));
        }
    }
    setWindowIcon(images_.button(QStringLiteral("Convert")));
    convertButton_->setIcon(images_.button(QStringLiteral("Convert")));
    outputFolderButton_->setIcon(images_.menuIcon(QStringLiteral("OutFolder")));
    fillOutputFolderBox();
}

} // namespace zd

#include "ui/add_chooser.h"

#include "ui/theme_images.h"
#include "ui/ui_text.h"

#include <QLabel>
#include <QPushButton>

namespace zd {

AddChooser::AddChooser(const ThemeImages& images, QWidget* parent) : QDialog(parent) {
    setWindowTitle(UiText("Menu", "Select Input Files"));
    setModal(true);
    // A fixed-size window: a title and a close button, nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(270, 160);
    filesButton_ = addButton(images, "InFiles", "Select Input File", 30, Choice::Files);
    folderButton_ = addButton(images, "InFolder", "Select Input Folder", 160, Choice::Folder);
    filesButton_->setFocus();
}

QPushButton* AddChooser::addButton(const ThemeImages& images, const char* image,
                                   const char* captionKey, int x, Choice choice) {
    const QString caption = UiText("Menu", captionKey);
    auto* button = new QPushButton(this);
    button->setGeometry(x, 30, 80, 80);
    button->setIcon(images.button(QString::fromLatin1(image)));
    button->setIconSize(QSize(48, 48));
    button->setAccessibleName(caption);
    button->setToolTip(caption);
    button->setAutoDefault(true);
    auto* label = new QLabel(caption, this);
    label->setGeometry(x - 20, 120, 120, 30);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setBuddy(button);
    connect(button, &QPushButton::clicked, this, [this, choice] {
        choice_ = choice;
        accept();
    });
    return button;
}

} // namespace zd

/*
 * Builds a modal chooser with two icon buttons, one for input files and one for an input folder.
 * Clicking either stores its Choice and accepts the dialog; closing it any other way leaves
 * choice() at None. addButton creates each button with its caption label, and placeControls then
 * lays both out from the captions' merged fitted size.
 */
#include "ui/add_chooser.h"

#include "ui/common/fitted_size.h"
#include "ui/common/ui_text.h"
#include "ui/themes/theme_images.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace zd {

AddChooser::AddChooser(const ThemeImages& images, QWidget* parent) : QDialog(parent) {
    setWindowTitle(UiText("Menu", "Select Input Files"));
    setModal(true);
    // A fixed-size window: a title and a close button, nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QLabel* filesCaption = nullptr;
    QLabel* folderCaption = nullptr;
    filesButton_ = addButton(images, "InFiles", "Select Input File", Choice::Files, filesCaption);
    folderButton_ =
        addButton(images, "InFolder", "Select Input Folder", Choice::Folder, folderCaption);
    placeControls(filesCaption, folderCaption);
    filesButton_->setFocus();
}

// 270 x 160 at the usual font: the buttons at x 30 and 160, each caption 120
// wide centred under its button. Captions that need more push the second
// column and the window's edge out.
void AddChooser::placeControls(QLabel* filesCaption, QLabel* folderCaption) {
    const QSize caption =
        FittedSize(filesCaption, {120, 30}).expandedTo(FittedSize(folderCaption, {120, 30}));
    // Each column is centred, so it needs half the caption width plus 10 on its outer side, and
    // the full width plus 10 between the two centres. With 120-wide captions this gives first 70,
    // second 200 and width 270, with the buttons at 70 - 40 = 30 and 160. A 200-wide caption gives
    // 110, 320 and 430.
    const int first = std::max(70, caption.width() / 2 + 10);
    const int second = first + std::max(130, caption.width() + 10);
    const int width = second + std::max(70, caption.width() / 2 + 10);
    int centre = first;
    for (auto [button, label] :
         {std::pair{filesButton_, filesCaption}, std::pair{folderButton_, folderCaption}}) {
        button->setGeometry(centre - 40, 30, 80, 80);
        label->setGeometry(centre - caption.width() / 2, 120, caption.width(), caption.height());
        // After the files pair is placed on the first centre, the folder pair uses the second.
        centre = second;
    }
    setFixedSize(width, std::max(160, 120 + caption.height() + 10));
}

QPushButton* AddChooser::addButton(const ThemeImages& images, const char* image,
                                   const char* captionKey, Choice choice, QLabel*& label) {
    const QString caption = UiText("Menu", captionKey);
    auto* button = new QPushButton(this);
    button->setIcon(images.button(QString::fromLatin1(image)));
    button->setIconSize(QSize(48, 48));
    button->setAccessibleName(caption);
    button->setToolTip(caption);
    button->setAutoDefault(true);
    label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setBuddy(button);
    connect(button, &QPushButton::clicked, this, [this, choice] {
        // choice_ is set before accept() so it is already in place when exec returns.
        choice_ = choice;
        accept();
    });
    return button;
}

} // namespace zd

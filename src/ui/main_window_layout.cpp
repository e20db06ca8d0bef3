// The main window's content: the file list, the output folder and format
// rows and the Convert button, placed from the window's size and the fonts.

#include "settings/conversion_settings.h"
#include "settings/image_format.h"
#include "ui/common/ui_text.h"
#include "ui/file_list_model.h"
#include "ui/main_window.h"
#include "ui/themes/theme_images.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace zd {

// Creates a 16-pixel auto-raise button on container_, so container_ must exist first; it takes its
// text, icon and state from the action, and its accessible name from the action's tool tip as it
// stands at this call.
QToolButton* MainWindow::smallToolButton(QAction* action, const char* name) {
    auto* button = new QToolButton(container_);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefaultAction(action);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setAccessibleName(action->toolTip());
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Creates the widgets and their signal links but places none of them: every geometry comes from
// layoutContent, which sizes rows through rowHeights.
void MainWindow::buildContent() {
    container_ = new QWidget(this);
    container_->setObjectName(QStringLiteral("container"));
    setCentralWidget(container_);
    // Events of the container, and below those of the list's viewport, reach this window's
    // eventFilter before the widgets get them.
    container_->installEventFilter(this);

    fileList_ = new QTreeView(container_);
    fileList_->setObjectName(QStringLiteral("fileList"));
    fileList_->setModel(model_);
    fileList_->setRootIsDecorated(false);
    fileList_->setItemsExpandable(false);
    fileList_->setUniformRowHeights(true);
    fileList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fileList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    fileList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileList_->setTextElideMode(Qt::ElideMiddle);
    // Columns keep the widths they are given; layoutContent sets the first to 30 pixels less than
    // the list's width.
    fileList_->header()->setStretchLastSection(false);
    fileList_->header()->setSectionsMovable(false);
    fileList_->setContextMenuPolicy(Qt::CustomContextMenu);
    fileList_->setAccessibleName(UiText("General", "Filename"));
    fileList_->viewport()->installEventFilter(this);
    for (Command command : {Command::Copy, Command::Delete, Command::SelectAll}) {
        fileList_->addAction(actions_.at(command));
    }
    // The request's point is in viewport coordinates, hence the mapping; with no row selected no
    // menu opens, and exec blocks until the menu closes.
    connect(fileList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (fileList_->selectionModel()->hasSelection()) {
            popup_->exec(fileList_->viewport()->mapToGlobal(at));
        }
    });

    outputFolderLabel_ = new QLabel(UiText("General", "Output Folder"), container_);
    outputFolderLabel_->setObjectName(QStringLiteral("outputFolderLabel"));
    // The label's box starts 15 pixels below it: the text keeps to the top.
    outputFolderLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outputFolderBox_ = new QComboBox(container_);
    outputFolderBox_->setObjectName(QStringLiteral("outputFolderBox"));
    outputFolderBox_->setEditable(true);
    // Typed paths are never added as items; instead every edit, keystroke by keystroke, is copied
    // into outputFolder_.
    outputFolderBox_->setInsertPolicy(QComboBox::NoInsert);
    outputFolderBox_->setAccessibleName(outputFolderLabel_->text());
    outputFolderLabel_->setBuddy(outputFolderBox_);
    connect(outputFolderBox_, &QComboBox::editTextChanged, this,
            [this](const QString& text) { outputFolder_ = ToStdString(text); });
    outputFolderButton_ =
        smallToolButton(actions_.at(Command::SelectOutputFolder), "outputFolderButton");
    // Replaces the icon the default action gave the button.
    outputFolderButton_->setIcon(images_.menuIcon(QStringLiteral("OutFolder")));

    outputFormatLabel_ = new QLabel(UiText("General", "Output Format"), container_);
    outputFormatLabel_->setObjectName(QStringLiteral("outputFormatLabel"));
    outputFormatLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outputFormatBox_ = new QComboBox(container_);
    outputFormatBox_->setObjectName(QStringLiteral("outputFormatBox"));
    outputFormatBox_->setAccessibleName(outputFormatLabel_->text());
    outputFormatLabel_->setBuddy(outputFormatBox_);
    // Each item's data is its index into formats, read at the same index as its text, so the two
    // lists are taken to run in step; when no format equals the stored one, the first item added
    // stays selected.
    const auto formats = ProductOutputFormats();
    const auto texts = OutputFormatDropDownText();
    for (size_t i = 0; i < texts.size(); ++i) {
        outputFormatBox_->addItem(ToQString(texts[i]), static_cast<int>(i));
        if (settings_.output.format == formats[i]) {
            outputFormatBox_->setCurrentIndex(static_cast<int>(i));
        }
    }
    // Connected only after the box is filled, so the selections above do not write back. A cleared
    // box reports -1, whose item data would read as 0, hence the check on index as well as on the
    // position.
    connect(outputFormatBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const int at = outputFormatBox_->itemData(index).toInt();
        if (index >= 0 && at >= 0 && static_cast<size_t>(at) < ProductOutputFormats().size()) {
            settings_.output.format = std::string(ProductOutputFormats()[at]);
        }
    });
    outputFormatButton_ =
        smallToolButton(actions_.at(Command::OutputFormatOptions), "outputFormatButton");

    convertButton_ = new QToolButton(container_);
    convertButton_->setObjectName(QStringLiteral("convertButton"));
    convertButton_->setDefaultAction(actions_.at(Command::Convert));
    convertButton_->setIcon(images_.button(QStringLiteral("Convert")));
    convertButton_->setIconSize(QSize(64, 64));
    convertButton_->setToolTip(UiText("General", "Convert"));
    convertButton_->setAccessibleName(UiText("General", "Convert"));
    convertButton_->setFocusPolicy(Qt::StrongFocus);

    // Tab runs from the list down both rows, each box before its button, and ends on Convert.
    setTabOrder(fileList_, outputFolderBox_);
    setTabOrder(outputFolderBox_, outputFolderButton_);
    setTabOrder(outputFolderButton_, outputFormatBox_);
    setTabOrder(outputFormatBox_, outputFormatButton_);
    setTabOrder(outputFormatButton_, convertButton_);
}

// The rows under the list take their heights from the fonts: the usual font
// gives the fixed sizes (a label step of 15, boxes of 21), a larger one
// taller rows instead of clipped text.
MainWindow::RowHeights MainWindow::rowHeights() const {
    // The label step is the font height but at least 15, the box the font height plus 6 but at
    // least 21: a 13-pixel font gives 15 and 21, a 20-pixel font 20 and 26.
    return {std::max(15, QFontMetrics(outputFolderLabel_->font()).height()),
            std::max(21, QFontMetrics(outputFolderBox_->font()).height() + 6)};
}

// The controls follow the window: W is the inner width, R the height left
// between the toolbar and the status bar.
void MainWindow::layoutContent() {
    // Rows stack upward from the bottom. With 600 by 400 and rows of 15 and 21, the format box
    // sits at 361, its label at 346, the folder box at 321, its label at 306, and the list runs
    // from 10 to 301; the list and boxes are 470 wide, the small buttons start at 486 and Convert
    // spans 490 to 590.
    const int w = container_->width();
    const int r = container_->height();
    const RowHeights rows = rowHeights();
    const int formatBox = r - 18 - rows.box;
    const int formatLabel = formatBox - rows.label;
    const int folderBox = formatLabel - 4 - rows.box;
    const int folderLabel = folderBox - rows.label;
    fileList_->setGeometry(10, 10, w - 130, folderLabel - 15);
    fileList_->header()->resizeSection(0, w - 160);
    outputFolderLabel_->setGeometry(10, folderLabel, w - 130, rows.label);
    outputFolderBox_->setGeometry(10, folderBox, w - 130, rows.box);
    // The small buttons are square, 3 pixels larger than a box and one pixel above it.
    outputFolderButton_->setGeometry(w - 114, folderBox - 1, rows.box + 3, rows.box + 3);
    outputFormatLabel_->setGeometry(10, formatLabel, w - 130, rows.label);
    outputFormatBox_->setGeometry(10, formatBox, w - 130, rows.box);
    outputFormatButton_->setGeometry(w - 114, formatBox - 1, rows.box + 3, rows.box + 3);
    convertButton_->setGeometry(w - 110, 10, 100, 100);
}

// Never so low that the list shows less than a few whole rows: with a large
// font the bars and the rows under the list take more of the height.
int MainWindow::minimumHeightForFont() const {
    // Adds the bars, the list with its header, frame and four text rows of font height plus 2, and
    // the rows under it; underList repeats layoutContent's sums, where the list's height is the
    // container's less underList, so rows of 15 and 21 give 109.
    constexpr int kListRows = 4;
    const RowHeights rows = rowHeights();
    const int list = fileList_->header()->sizeHint().height() +
                     kListRows * (QFontMetrics(fileList_->font()).height() + 2) +
                     2 * fileList_->frameWidth();
    const int underList = 15 + 2 * rows.label + 2 * rows.box + 4 + 18;
    const int bars = menuBar()->sizeHint().height() + toolbar_->sizeHint().height() +
                     statusBar()->sizeHint().height();
    return std::max(kMinimumHeight, bars + 10 + list + underList);
}

} // namespace zd

#include "ui/failed_files_window.h"

#include "ui/common/button_mnemonics.h"
#include "ui/common/desktop_seam.h"
#include "ui/common/ui_text.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zd {

namespace {

// A path on one line, shortened rather than wrapped.
class OneLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features &= ~QStyleOptionViewItem::WrapText;
    }
};

} // namespace

FailedFilesWindow::FailedFilesWindow(QWidget* parent, DesktopSeam& seam,
                                     const std::vector<FileOutcome>& failures)
    : QDialog(parent), seam_(seam), table_(new QTableWidget(this)) {
    setObjectName(QStringLiteral("failedFilesWindow"));
    setWindowTitle(UiText("Dialog", "Failed Files Title"));
    setSizeGripEnabled(true);

    table_->setObjectName(QStringLiteral("failedFilesTable"));
    table_->setColumnCount(2);
    table_->setHorizontalHeaderLabels(
        {UiText("Dialog", "Failed File Column"), UiText("Dialog", "Failed Reason Column")});
    table_->setAccessibleName(windowTitle());
    table_->setRowCount(static_cast<int>(failures.size()));
    for (size_t i = 0; i < failures.size(); ++i) {
        const int row = static_cast<int>(i);
        auto* file = new QTableWidgetItem(ToQString(failures[i].inputPath));
        auto* reason = new QTableWidgetItem(ToQString(failures[i].reason()));
        // Long paths are cut in the middle on the screen; the tooltip, a
        // screen reader and Copy have them whole.
        for (QTableWidgetItem* item : {file, reason}) {
            item->setToolTip(item->text());
            item->setData(Qt::AccessibleDescriptionRole, item->text());
        }
        table_->setItem(row, 0, file);
        table_->setItem(row, 1, reason);
    }
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Paths give way, shortened in the middle where the folders are; a
    // reason is what the window is for: it keeps its words, wrapped when
    // the window is narrow.
    table_->setTextElideMode(Qt::ElideMiddle);
    table_->setItemDelegateForColumn(0, new OneLineDelegate(table_));
    table_->setWordWrap(true);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->resizeColumnsToContents();
    pathWidth_ = table_->columnWidth(0);
    reasonWidth_ = table_->columnWidth(1);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The columns follow the room the table has, whatever gives it.
    table_->viewport()->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(this);
    auto* copy = buttons->addButton(UiText("Dialog", "Copy"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("copy"));
    auto* close = buttons->addButton(UiText("Dialog", "Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    GiveButtonsMnemonics({copy, close});
    close->setDefault(true);
    connect(copy, &QPushButton::clicked, this, [this] { seam_.setClipboardText(copyText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    fitToScreen();
}

QString FailedFilesWindow::copyText() const {
    QString text;
    for (int row = 0; row < table_->rowCount(); ++row) {
        text += table_->item(row, 0)->text() + QLatin1Char('\t') + table_->item(row, 1)->text() +
                QLatin1Char('\n');
    }
    return text;
}

// As large as the table wants, never larger than most of the screen it opens
// on; what does not fit scrolls.
void FailedFilesWindow::fitToScreen() {
    const QScreen* screen =
        parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int rowHeight = std::max(table_->verticalHeader()->defaultSectionSize(),
                                   table_->fontMetrics().height() + 6);
    const int wanted = table_->horizontalHeader()->height() + rowHeight * (table_->rowCount() + 1) +
                       6 * fontMetrics().height();
    const int width = table_->columnWidth(0) + table_->columnWidth(1) +
                      table_->verticalScrollBar()->sizeHint().width() + 2 * table_->frameWidth() +
                      layout()->contentsMargins().left() + layout()->contentsMargins().right() + 4;
    resize(std::clamp(width, 480, available.width() * 9 / 10),
           std::clamp(wanted, 240, available.height() * 8 / 10));
    setMaximumSize(available.size());
}

bool FailedFilesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
    }
    return QDialog::eventFilter(watched, event);
}

// The reasons have the room they need as long as the paths keep a third of
// the width; the paths have what is left, up to their own width.
void FailedFilesWindow::fitColumns() {
    const int room = table_->viewport()->width();
    const int path = std::clamp(room - reasonWidth_, room / 3, std::max(room / 3, pathWidth_));
    table_->setColumnWidth(0, path);
}

} // namespace zd

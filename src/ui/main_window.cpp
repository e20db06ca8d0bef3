/*
 * Builds the main window and carries out its commands, its drops and its status-bar texts. The
 * constructor creates the model and widgets, then wires model and selection signals to the file
 * count, the preview and the failure reason, and finally hands list editing to ListCommands
 * through a Host of callbacks and pointers into this window's own state. The counter busy_ is
 * shared with ListCommands, and while it is nonzero, commands, drops and closing are refused. The
 * output-folder box is refilled from the saved history whenever a folder is added, and start()
 * must follow the constructor, since it is what empties the list and shows the window.
 */
#include "ui/main_window.h"

#include "inputs/folder_scan.h"
#include "inputs/input_list.h"
#include "inputs/list_file.h"
#include "inputs/output_history.h"
#include "platform/path_words.h"
#include "settings/conversion_settings.h"
#include "settings/identity.h"
#include "settings/image_format.h"
#include "settings/interface_settings.h"
#include "strings/string_table.h"
#include "ui/about_box.h"
#include "ui/add_chooser.h"
#include "ui/common/desktop_seam.h"
#include "ui/common/elided_label.h"
#include "ui/common/ui_text.h"
#include "ui/converter_finder.h"
#include "ui/file_list_model.h"
#include "ui/manual_path.h"
#include "ui/preferences/preferences_window.h"
#include "ui/preview_window.h"
#include "ui/progress_dialog.h"
#include "ui/themes/theme_images.h"
#include "ui/update_check.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <unordered_set>

namespace zd {

// The steps run in a fixed order: fileList_ exists only after buildContent, so the selection
// connections come after it, and lists_ is built last from *model_ and *fileList_, which leaves it
// null for the whole constructor.
MainWindow::MainWindow(Settings& settings, InputList& list, DesktopSeam& seam)
    : records_(settings), settings_(settings.conversion), interface_(settings.interface),
      list_(list), seam_(seam) {
    setWindowTitle(ToQString(TitleText()));
    // The built-in pictures, then the chosen theme over them.
    themes_ = ScanThemes();
    LoadTheme(images_, interface_, themes_, kAllThemeSets);
    setWindowIcon(images_.button(QStringLiteral("Convert")));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setAcceptDrops(true);
    model_ = new FileListModel(this);
    buildActions();
    buildMenus();
    buildToolbar();
    status_ = new ElidedLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    // A stretch of 1 gives the status label the spare width, while the file count sits as a
    // permanent widget on the right.
    statusBar()->addWidget(status_, 1);
    // How many files the list holds, and how many are selected: always in
    // view, whatever the status line says.
    fileCount_ = new QLabel(this);
    fileCount_->setObjectName(QStringLiteral("fileCount"));
    statusBar()->addPermanentWidget(fileCount_);
    statusBar()->setSizeGripEnabled(true);
    buildContent();
    // rowsInserted and rowsRemoved have the same signature, so one loop connects both to the
    // count.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(model_, signal, this, &MainWindow::showFileCount);
    }
    connect(model_, &QAbstractItemModel::modelReset, this, &MainWindow::showFileCount);
    connect(fileList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::showFileCount);
    connect(fileList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::previewSelection);
    connect(fileList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::previewSelection);
    connect(fileList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::showCurrentReason);
    // Marks taken away, rows removed: the reason shown may be gone.
    auto recheckReason = [this] {
        // A reason is refreshed only while one is already shown, so a row that gains a failure
        // mark stays quiet until the current row changes.
        if (!statusBar()->currentMessage().isEmpty()) {
            showCurrentReason();
        }
    };
    connect(model_, &QAbstractItemModel::rowsRemoved, this, recheckReason);
    connect(model_, &QAbstractItemModel::modelReset, this, recheckReason);
    connect(model_, &QAbstractItemModel::dataChanged, this, recheckReason);
    // Rows removed or a list emptied take their selection along unannounced.
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &MainWindow::previewSelection);
    connect(model_, &QAbstractItemModel::modelReset, this, &MainWindow::previewSelection);
    showFileCount();
    // The lastFolder pointer is the saved interface setting itself, so the folder a chooser ends
    // in is saved with the settings, and busy_ raised by a chooser blocks this window's commands
    // too.
    ListCommands::Host host;
    host.window = this;
    host.setStatus = [this](const QString& text) { setStatus(text); };
    host.showAddedFiles = [this] { showAddedFiles(); };
    host.listHasFocus = [this] { return listHasFocus(); };
    host.busy = &busy_;
    host.lastFolder = &interface_.lastFolder;
    lists_ = std::make_unique<ListCommands>(std::move(host), seam_, list_, *model_, *fileList_,
                                            progress_);
    updates_ = new UpdateCheck(this, seam_, interface_);
}

MainWindow::~MainWindow() = default;

void MainWindow::start() {
    // The saved size is clamped to the minimums; for example, a saved width of 400 opens at 510.
    setMinimumHeight(minimumHeightForFont());
    resize(std::max(interface_.width, kMinimumWidth), std::max(interface_.height, minimumHeight()));
    move(interface_.x, interface_.y);
    // The list is emptied and "Ready" is set before showing, so the window first appears in its
    // new-list state.
    newList();
    if (interface_.isMaximized) {
        showMaximized();
    } else {
        show();
    }
    // The layout is done after show, once the window has its real geometry.
    layoutContent();
    // Once the window is up, so that the question has a window to sit on.
    QTimer::singleShot(0, updates_, &UpdateCheck::checkAutomatically);
}

void MainWindow::runCommand(Command command) {
    // While busy, every command is dropped, Exit included.
    if (busy_) {
        return;
    }
    switch (command) {
    case Command::New:
        newList();
        break;
    case Command::Exit:
        close();
        break;
    case Command::Convert:
        convert();
        break;
    case Command::Preferences:
        openPreferences(-1);
        break;
    case Command::OutputFormatOptions:
        openPreferences(PreferencesWindow::OutputPage);
        break;
    case Command::AddChooser:
        openAddChooser();
        break;
    case Command::SelectInputFiles:
        lists_->selectInputFiles();
        break;
    case Command::SelectInputFolder:
        lists_->selectInputFolder();
        break;
    case Command::SelectOutputFolder:
        selectOutputFolder();
        break;
    case Command::ImportList:
        lists_->importList();
        break;
    case Command::ExportList:
        lists_->exportList();
        break;
    case Command::Copy:
        lists_->copySelection();
        break;
    case Command::Delete:
        lists_->removeSelected();
        break;
    case Command::SelectAll:
        lists_->selectAll();
        break;
    case Command::FindConverter:
        findConverter();
        break;
    case Command::Manual:
        openManual();
        break;
    case Command::SendFeedback:
        sendFeedback();
        break;
    case Command::VisitHomepage:
        visitHomepage();
        break;
    case Command::CheckUpdates:
        updates_->checkNow();
        break;
    case Command::About:
        showAbout();
        break;
    // Commands with no case here do nothing.
    default:
        break;
    }
}

QString MainWindow::statusText() const {
    return status_->fullText();
}

void MainWindow::showFileCount() {
    const int files = model_->rowCount();
    // From the ranges: a list of 100,000 selected rows is never built.
    qsizetype selected = 0;
    for (const QItemSelectionRange& range : fileList_->selectionModel()->selection()) {
        selected += range.height();
    }
    fileCount_->setText(
        selected > 0 ? ToQString(Substitute(T("General", "Files in list selected"),
                                            std::to_string(files), std::to_string(selected)))
                     : ToQString(Substitute(T("General", "Files in list"), std::to_string(files))));
}

void MainWindow::setStatus(const QString& text) {
    status_->setFullText(text);
}

void MainWindow::showCurrentReason() {
    const QModelIndex current = fileList_->selectionModel()->currentIndex();
    // With no valid current row, or a row that has no failure, any shown reason is cleared.
    const std::string* reason = current.isValid() ? model_->failureReason(current.row()) : nullptr;
    if (!reason) {
        statusBar()->clearMessage();
        return;
    }
    // Shown over the status line, which comes back when the row is left;
    // shortened to the room beside the file count, the whole of it in the
    // row's tooltip and accessible description.
    showFileCount(); // the selection may have changed with the row
    // The bar draws its message up to just short of the file count; a gap
    // of two characters keeps the two apart at any font size.
    const QFontMetrics metrics = statusBar()->fontMetrics();
    // For example, a 600-pixel bar, a 120-pixel count and an average character width of 7 leave
    // 600 − 120 − 24 − 14 = 442 pixels.
    const int room = statusBar()->contentsRect().width() - fileCount_->sizeHint().width() - 24 -
                     2 * metrics.averageCharWidth();
    // The temporary message covers the status label until clearMessage runs.
    statusBar()->showMessage(metrics.elidedText(ToQString(*reason), Qt::ElideRight, room));
}

void MainWindow::showAddedFiles() {
    std::string first;
    // When no queued file was appended, the output folder is left alone.
    if (model_->appendQueued(&first) == 0) {
        return;
    }
    // The first file added to an empty box names the output folder: the
    // folder being searched, else the file's own folder.
    if (outputFolderBox_->currentText().isEmpty()) {
        const std::string& base = lists_->baseFolder();
        const std::string folder = base.empty() ? FolderPartOf(first) : base;
        // outputFolder_ is set before the refill so that fillOutputFolderBox selects this folder.
        AddOutputFolder(records_, folder);
        outputFolder_ = folder;
        fillOutputFolderBox();
    }
}

void MainWindow::fillOutputFolderBox() {
    const std::vector<std::string> entries = OutputFolderEntries(interface_);
    // With an empty history, the box keeps whatever it already holds.
    if (entries.empty()) {
        return;
    }
    // The blocker keeps clear(), addItem and setCurrentIndex from emitting the box's signals.
    const QSignalBlocker blocker(outputFolderBox_);
    outputFolderBox_->clear();
    const QIcon icon = images_.menuIcon(QStringLiteral("FavFolder"));
    // At most outFoldersNumber entries are shown, with a negative setting read as 0; for example,
    // 10 entries with a setting of 5 show the first five.
    const size_t limit = std::min(
        entries.size(), static_cast<size_t>(std::max<int>(settings_.advanced.outFoldersNumber, 0)));
    int selected = 0;
    for (size_t i = 0; i < limit; ++i) {
        // Empty entries are skipped, which is why the selected index is taken from count() and not
        // from i.
        if (entries[i].empty()) {
            continue;
        }
        if (entries[i] == outputFolder_) {
            selected = outputFolderBox_->count();
        }
        outputFolderBox_->addItem(icon, ToQString(entries[i]));
    }
    // When outputFolder_ is not among the entries, the first item is selected.
    outputFolderBox_->setCurrentIndex(selected);
}

bool MainWindow::listHasFocus() const {
    // The window's focus widget stays the list while its menus are open.
    return focusWidget() == fileList_;
}

void MainWindow::recordPlacement() {
    // A minimized window records nothing, so the last saved placement stands.
    if (isMinimized()) {
        return;
    }
    // Only the flag is saved when maximized, so the normal size and position from earlier are kept
    // for restoring.
    if (isMaximized()) {
        interface_.isMaximized = 1;
        return;
    }
    interface_.isMaximized = 0;
    interface_.width = width();
    interface_.height = height();
    interface_.x = x();
    interface_.y = y();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing is refused while a chooser or progress window runs.
    if (busy_) {
        event->ignore();
        return;
    }
    recordPlacement();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!busy_ && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!busy_ && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Only local files count, so a drop of web links alone is ignored.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    if (busy_ || paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The file manager waits for the drop to finish: the scan runs after it.
    QTimer::singleShot(0, this, [this, paths] { addPaths(paths); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A double click in the list's viewport opens the add chooser once the click's handling is
    // over, and returning true keeps the view itself from acting on that click.
    if (watched == container_ && fileList_ && event->type() == QEvent::Resize) {
        layoutContent();
    } else if (fileList_ && watched == fileList_->viewport() &&
               event->type() == QEvent::MouseButtonDblClick &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QTimer::singleShot(0, this, [this] { runCommand(Command::AddChooser); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::newList() {
    // Only New resets the naming counters.
    counters_ = FreshNameCounters();
    ForgetPreferencesPage();
    // The box is refilled from history and then blanked below, so that the first file added
    // afterwards names the output folder.
    fillOutputFolderBox();
    outputFolder_.clear();
    BuildAcceptedInputExtensions();
    lists_->clear();
    // Queued files are appended before the clear, so none of them turns up as a row after the new
    // list starts.
    model_->appendQueued();
    model_->clear();
    {
        // No item chosen: an empty box shows no folder icon either.
        const QSignalBlocker blocker(outputFolderBox_);
        outputFolderBox_->setCurrentIndex(-1);
        outputFolderBox_->setEditText(QString());
    }
    setStatus(UiText("General", "Ready"));
    fileList_->setFocus();
}

void MainWindow::openAddChooser() {
    AddChooser chooser(images_, this);
    chooser.exec();
    // The chooser is hidden before any file or folder chooser opens, so the two never stand on
    // screen together.
    chooser.hide();
    switch (chooser.choice()) {
    case AddChooser::Choice::Files:
        lists_->selectInputFiles();
        break;
    case AddChooser::Choice::Folder:
        lists_->selectInputFolder();
        break;
    case AddChooser::Choice::None:
        break;
    }
    // Focus returns to the main window whatever the choice was.
    activateWindow();
}

void MainWindow::selectOutputFolder() {
    // The chooser starts in the folder part of the box text, or else in the remembered folder.
    std::string start = FolderPartOf(ToStdString(outputFolderBox_->currentText()));
    if (start.empty()) {
        start = interface_.lastFolder;
    }
    const std::string folder = ToStdString(
        seam_.chooseFolder(this, UiText("Dialog", "Select Output Folder"), ToQString(start)));
    // A cancelled chooser returns an empty folder, and a path that no longer exists is ignored as
    // well.
    if (!folder.empty() && IsExistingFolder(folder)) {
        const std::string chosen = WithTrailingSlash(folder);
        interface_.lastFolder = chosen;
        AddOutputFolder(records_, chosen);
        outputFolder_ = chosen;
        fillOutputFolderBox();
    }
    // The layout is refreshed even after a cancel.
    layoutContent();
}

void MainWindow::openManual() {
    const std::string path = ManualPath();
    // A negative size is taken to mean the manual cannot be read, and an error message names its
    // path.
    if (FileSizeOf(path) < 0) {
        seam_.showMessage(this, DesktopSeam::Kind::Error, UiText("Msg", "Error"),
                          ToQString(Substitute(T("Msg", "Unable to open file"), path)));
        return;
    }
    OpenUrlOrSay(seam_, this, QUrl::fromLocalFile(ToQString(path)));
}

void MainWindow::sendFeedback() {
    OpenUrlOrSay(seam_, this,
                 QUrl(QStringLiteral("mailto:") + QString::fromLatin1(kSupportMail) +
                      QStringLiteral("?subject=") + windowTitle() + QStringLiteral(" Feedback")));
}

void MainWindow::visitHomepage() {
    OpenUrlOrSay(seam_, this,
                 QUrl(QString::fromLatin1(kWebAddress) + QString::fromLatin1(kProductPage)));
}

void MainWindow::showAbout() {
    AboutBox about(this, seam_);
    about.exec();
    activateWindow();
}

void MainWindow::findConverter() {
    ConverterFinder finder(this, seam_);
    finder.exec();
    activateWindow();
}

void MainWindow::openPreview() {
    // The preview is made once and kept as a child of this window; later calls only refresh and
    // raise it.
    if (!preview_) {
        preview_ = new PreviewWindow(settings_, this);
        // A new output format changes what is written.
        connect(outputFormatBox_, &QComboBox::currentIndexChanged, preview_,
                [this] { preview_->useSettings(settings_); });
    }
    // The file is set before show, so the window opens already showing it.
    previewSelection();
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

void MainWindow::previewSelection() {
    if (!preview_) {
        return;
    }
    // The current row when it is selected, else the first selected one.
    QItemSelectionModel* selection = fileList_->selectionModel();
    // For example, with current row 5 not selected and rows 2 and 7 selected, min_element picks
    // row 2.
    QModelIndex row = selection->currentIndex();
    if (!row.isValid() || !selection->isSelected(row)) {
        const QModelIndexList rows = selection->selectedRows();
        row = rows.isEmpty() ? QModelIndex() : *std::min_element(rows.begin(), rows.end());
    }
    // An empty path is sent when nothing is selected.
    preview_->showFile(row.isValid() ? model_->path(row.row()) : std::string());
}

void MainWindow::openPreferences(int page) {
    // busy_ is raised for as long as the modal preferences window runs, so drops, closing and
    // other commands wait.
    ++busy_;
    PreferencesWindow preferences(records_, seam_, this, page);
    if (preview_) {
        // Settings being tried show before OK; whatever the answer, the
        // preview then shows the settings that stand.
        connect(&preferences, &PreferencesWindow::settingsEdited, preview_,
                &PreviewWindow::useSettings);
    }
    const bool accepted = preferences.exec() == QDialog::Accepted;
    --busy_;
    if (preview_) {
        // Settings tried before Cancel are undone here, because the preview goes back to the
        // stored ones.
        preview_->useSettings(settings_);
    }
    if (!accepted) {
        return;
    }
    // A theme change reloads every picture into a fresh ThemeImages, while a change of icon size
    // reloads only the toolbar set.
    if (preferences.themeChanged()) {
        themes_ = ScanThemes();
        images_ = ThemeImages();
        LoadTheme(images_, interface_, themes_, kAllThemeSets);
    } else if (preferences.iconSizeChanged()) {
        LoadTheme(images_, interface_, themes_, kToolbarIconsOnly);
    }
    if (preferences.themeChanged() || preferences.iconSizeChanged()) {
        showImages();
        layoutContent();
    }
    // The output format and the history may have been changed there.
    const auto formats = ProductOutputFormats();
    // The box index follows the order of ProductOutputFormats; if no format matches, the box stays
    // as it was.
    for (size_t i = 0; i < formats.size(); ++i) {
        if (settings_.output.format == formats[i]) {
            outputFormatBox_->setCurrentIndex(static_cast<int>(i));
        }
    }
    fillOutputFolderBox();
}

} // namespace zd

/*
 * Carries out the file list's commands: adding dropped paths, chosen files and chosen folders,
 * importing and exporting list files, and copying, removing and selecting rows. Files go into the
 * InputList through AddFile, RunFolderScan or RunListRead, each with the Gathering from
 * gathering(), whose added callback queues every path on the model so the rows can follow on the
 * window thread. Folder scans and list imports run inside a ProgressDialog through runImport, and
 * exports run in one directly. The host's busy counter is raised around each long step, and
 * addPaths turns drops away while that counter is not zero. baseFolder_, inputPath_ and the host's
 * lastFolder hold the folders that the next chooser opens in, and new files are added under
 * baseFolder_.
 */
#include "ui/list_commands.h"

#include "inputs/folder_scan.h"
#include "inputs/list_file.h"
#include "platform/console_channel.h"
#include "platform/path_words.h"
#include "settings/image_format.h"
#include "strings/string_table.h"
#include "ui/common/desktop_seam.h"
#include "ui/common/ui_text.h"
#include "ui/file_list_model.h"
#include "ui/progress_dialog.h"

#include <QCoreApplication>
#include <QTreeView>

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace zd {

namespace {

// Description and pattern pairs are separated by '|', with ';' between the patterns of one pair;
// the result goes through ChooserFilter before it reaches a chooser.
std::string ListFileFilter() {
    return T("Dialog", "Text Files") + "|*.txt;*.lst|" + T("Dialog", "All Files") + " (*.*)|*.*";
}

// The default name of an imported or exported list: list.txt beside the
// last list used.
QString DefaultListName(const std::string& inputPath) {
    return ToQString(FolderPartOf(inputPath) + "list.txt");
}

} // namespace

ListCommands::ListCommands(Host host, DesktopSeam& seam, InputList& list, FileListModel& model,
                           QTreeView& view, RunProgress& progress)
    : host_(std::move(host)), seam_(seam), list_(list), model_(model), view_(view),
      progress_(progress) {}

Gathering ListCommands::gathering() const {
    // Starts from the defaults and replaces only the three reporting callbacks.
    Gathering how = DefaultGathering();
    // Runs on whichever thread adds the file; the rows follow on the
    // window's.
    how.added = [model = &model_](const std::string& path) { model->queuePath(path); };
    // What is left out is told on standard error, for whoever started the
    // window from a terminal.
    how.leftOut = [](const Failure& failure) { PrintDiagnostic(LeftOutLine(failure)); };
    // Also reported on standard error, as one line built from the base folder and the count.
    how.unreached = [](const std::string& baseFolder, int count) {
        PrintDiagnostic(UnreachedLine(baseFolder, count));
    };
    return how;
}

void ListCommands::clear() {
    baseFolder_.clear();
    inputPath_.clear();
    list_.clear();
}

void ListCommands::addPaths(const QStringList& paths) {
    // Busy is raised during a file selection, an import or an export, and drops that arrive while
    // it is raised are dropped.
    if (*host_.busy) {
        return;
    }
    for (const QString& dropped : paths) {
        std::string path = ToStdString(dropped);
        // A folder becomes the base for the files added after it and is scanned in full; AddFile
        // below still runs for the folder's own path.
        if (IsExistingFolder(path)) {
            baseFolder_ = WithTrailingSlash(path);
            runFolderScan();
        }
        AddFile(list_, path, baseFolder_, gathering());
        host_.showAddedFiles();
        // Lets the window paint between paths, for at most 2 ms each time.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
}

void ListCommands::selectInputFiles() {
    const QStringList files =
        seam_.chooseOpenFiles(host_.window, UiText("Dialog", "Select Input Files"),
                              ToQString(inputPath_.empty() ? *host_.lastFolder : inputPath_),
                              ChooserFilter(InputOpenFilter()));
    // Cancel gives no files, so the last folder stays as it was and the loop adds nothing.
    if (!files.isEmpty()) {
        *host_.lastFolder = FolderPartOf(ToStdString(files.front()));
    }
    // Busy stays raised while processEvents runs inside the loop, so a drop that arrives meanwhile
    // is ignored rather than mixed into the selection.
    ++*host_.busy;
    const Gathering how = gathering();
    for (const QString& file : files) {
        AddFile(list_, ToStdString(file), baseFolder_, how);
        host_.showAddedFiles();
        // Lets the list grow visibly while a long selection goes in.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    --*host_.busy;
    // With no import path, listChooserStart goes back to the last folder for the next list
    // chooser.
    inputPath_.clear();
}

void ListCommands::selectInputFolder() {
    // The chooser opens in the base folder, or else in the folder of the last list, or else in the
    // last folder any chooser ended in.
    std::string start = baseFolder_;
    if (start.empty() && !inputPath_.empty()) {
        start = FolderPartOf(inputPath_);
    }
    if (start.empty()) {
        start = *host_.lastFolder;
    }
    const std::string folder = ToStdString(seam_.chooseFolder(
        host_.window, UiText("Dialog", "Select Input Folder"), ToQString(start)));
    // Cancel gives an empty string.
    if (folder.empty() || !IsExistingFolder(folder)) {
        return;
    }
    baseFolder_ = WithTrailingSlash(folder);
    *host_.lastFolder = baseFolder_;
    runFolderScan();
}

void ListCommands::runImport(int maximum, std::function<void()> work) {
    ProgressDialog::Job job;
    job.title = UiText("Dialog", "Import Progress");
    job.maximum = maximum;
    job.stopQuestion = UiText("Msg", "Ask break import");
    job.work = std::move(work);
    job.onTick = [this] { host_.showAddedFiles(); };
    job.onEnd = [this](const ProgressOutcome& outcome) {
        host_.setStatus(outcome.stopped ? UiText("Msg", "Import is not complete")
                                        : ToQString(Substitute(T("Msg", "Import complete"),
                                                               std::to_string(outcome.done))));
    };
    // Keeps the finished dialog on screen a little longer before it closes.
    job.closeDelayMs = 700;
    // dialog.run() blocks until the job ends, and busy stays raised for that whole time.
    ++*host_.busy;
    ProgressDialog dialog(host_.window, seam_, progress_, std::move(job));
    dialog.run();
    --*host_.busy;
    host_.window->activateWindow();
}

void ListCommands::runFolderScan() {
    // The base is copied into the job, so a later change to baseFolder_ does not reach a scan that
    // is already running.
    const std::string base = baseFolder_;
    runImport(CountFolderEntries(base),
              [this, base, how = gathering()] { RunFolderScan(list_, base, progress_, how); });
}

void ListCommands::importList() {
    const std::string path =
        ToStdString(seam_.chooseOpenFile(host_.window, UiText("Dialog", "Import Input Files"),
                                         listChooserStart(), ChooserFilter(ListFileFilter())));
    if (!path.empty()) {
        *host_.lastFolder = FolderPartOf(path);
    }
    // A file with a size of zero or less is not imported.
    if (path.empty() || FileSizeOf(path) <= 0) {
        return;
    }
    inputPath_ = path;
    const std::string base = baseFolder_;
    const int64_t lines = CountLines(path);
    // The maximum is one more than the line count, capped because the dialog takes an int: a list
    // of 10 lines gives a maximum of 11.
    const int maximum = static_cast<int>(std::min<int64_t>(lines + 1, INT32_MAX));
    runImport(maximum, [this, path, base, how = gathering()] {
        // The window shows no reason for a list it could not read: the list
        // simply stays as it was.
        (void)RunListRead(list_, path, base, progress_, how);
    });
}

// The list's default name, in the folder the last chooser ended in when no
// list has been read or written since New.
QString ListCommands::listChooserStart() const {
    QString name = DefaultListName(inputPath_);
    // The last folder leads the name only when no list has been read or written since New.
    if (inputPath_.empty() && !host_.lastFolder->empty()) {
        return ToQString(WithTrailingSlash(*host_.lastFolder)) + name;
    }
    return name;
}

void ListCommands::exportList() {
    // An empty list has nothing to export: the user gets a warning and no chooser opens.
    if (model_.rowCount() == 0) {
        seam_.showMessage(host_.window, DesktopSeam::Kind::Warning, UiText("Msg", "Warning"),
                          UiText("Msg", "Empty input files"));
        return;
    }
    std::string path =
        ToStdString(seam_.chooseSaveFile(host_.window, UiText("Dialog", "Export Input Files"),
                                         listChooserStart(), ChooserFilter(ListFileFilter())));
    if (path.empty()) {
        return;
    }
    *host_.lastFolder = FolderPartOf(path);
    // A name with no extension gets .txt, so "list" becomes "list.txt".
    if (ExtensionOf(path).empty()) {
        path += ".txt";
    }
    // Only an existing file that holds data brings up the question; an empty file is overwritten
    // without asking.
    if (FileSizeOf(path) > 0 && !seam_.askYesNo(host_.window, UiText("Msg", "Warning"),
                                                UiText("Msg", "Ask overwrite file"))) {
        return;
    }
    inputPath_ = path;
    // The window is blocked while the thread runs, so the rows cannot change.
    const std::vector<std::string> rows = model_.paths();
    ExportResult result;
    ProgressDialog::Job job;
    job.title = UiText("Dialog", "Export Progress");
    job.maximum = static_cast<int>(rows.size());
    job.stopQuestion = UiText("Msg", "Ask break export");
    // Both result and rows are captured by reference; they outlive the job because dialog.run()
    // does not return until the job has ended.
    job.work = [this, &result, &rows, path] { result = WriteListFile(path, rows, progress_); };
    job.onEnd = [this, &result](const ProgressOutcome& outcome) {
        // When the file was never created, the status is left alone and the error box after the
        // dialog reports the failure instead.
        if (!result.created) {
            return;
        }
        host_.setStatus(outcome.stopped ? UiText("Msg", "Export is not complete")
                                        : ToQString(Substitute(T("Msg", "Export complete"),
                                                               std::to_string(outcome.done))));
    };
    ++*host_.busy;
    ProgressDialog dialog(host_.window, seam_, progress_, std::move(job));
    dialog.run();
    --*host_.busy;
    host_.window->activateWindow();
    if (!result.created) {
        seam_.showMessage(host_.window, DesktopSeam::Kind::Error, UiText("Msg", "Error"),
                          ToQString(Substitute(T("Msg", "Unable to save file"), path)));
    }
}

void ListCommands::copySelection() {
    if (!host_.listHasFocus()) {
        return;
    }
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        return;
    }
    std::string text;
    for (int row : rows) {
        if (!text.empty()) {
            // Paths are joined with CR LF and there is none after the last: rows a and b give
            // "a\r\nb".
            text += "\r\n";
        }
        text += model_.path(row);
    }
    seam_.setClipboardText(ToQString(text));
}

void ListCommands::removeSelected() {
    if (!host_.listHasFocus()) {
        return;
    }
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        return;
    }
    std::unordered_set<std::string> gone;
    for (int row : rows) {
        gone.insert(model_.path(row));
    }
    // The paths leave the InputList by name first; the model then drops the same rows by index.
    list_.remove(gone);
    // Rows were taken from the top one at a time: the last went at this index.
    const int lastRemoved = rows.back() - static_cast<int>(rows.size() - 1);
    model_.removeRowsAt(rows);
    const int count = model_.rowCount();
    if (count > 0) {
        // Rows 2, 5 and 6 give 6 − 2 = 4, the place the row after 6 now holds; taking the minimum
        // with count − 1 keeps the index in range when the end of the list was removed.
        const QModelIndex next = model_.index(std::min(lastRemoved, count - 1));
        view_.selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    }
}

void ListCommands::selectAll() {
    if (!host_.listHasFocus() || model_.rowCount() == 0) {
        return;
    }
    view_.clearSelection();
    view_.selectAll();
}

std::vector<int> ListCommands::selectedRows() const {
    // Straight from the ranges: asking the model row by row costs a pass over
    // every range for each row.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : view_.selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
    }
    // Selection ranges can name the same row twice, so sorting and unique give removeRowsAt the
    // ascending rows, with no repeats, that it requires.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace zd

#pragma once

#include "inputs/input_list.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QTreeView;
class QWidget;

namespace zd {

class DesktopSeam;
class FileListModel;
struct ProgressOutcome;
struct RunProgress;

// The commands that fill and edit the file list: add files or a folder,
// drops, import and export a list, copy, delete and select rows. The main
// window wires them to its menus and hears back through the Host.
class ListCommands {
public:
    struct Host {
        QWidget* window = nullptr; // parent of the choosers and progress windows
        std::function<void(const QString& text)> setStatus;
        // Rows for the files added since the last call.
        std::function<void()> showAddedFiles;
        // The command came from the list (its menus keep the list's focus).
        std::function<bool()> listHasFocus;
        int* busy = nullptr; // raised while a chooser or progress window runs
        // Where the choosers open when the command has no start of its own;
        // each chooser leaves the folder it ended in.
        std::string* lastFolder = nullptr;
    };

    ListCommands(Host host, DesktopSeam& seam, InputList& list, FileListModel& model,
                 QTreeView& view, RunProgress& progress);

    // How files reach the list: the accepted extensions as they stand,
    // each added file queued as a row.
    Gathering gathering() const;

    // An empty list; the folders the choosers remember are forgotten.
    void clear();
    // What a drop of these paths does: folders are searched, files added.
    void addPaths(const QStringList& paths);
    void selectInputFiles();
    void selectInputFolder();
    void importList();
    void exportList();
    void copySelection();
    void removeSelected();
    void selectAll();

    // The folder being searched, whose subfolders the outputs mirror.
    const std::string& baseFolder() const { return baseFolder_; }

private:
    QString listChooserStart() const;
    // Runs a list-building thread behind the import progress window.
    void runImport(int maximum, std::function<void()> work);
    void runFolderScan();
    std::vector<int> selectedRows() const;

    Host host_;
    DesktopSeam& seam_;
    InputList& list_;
    FileListModel& model_;
    QTreeView& view_;
    RunProgress& progress_;
    std::string baseFolder_;
    std::string inputPath_; // the last list imported or exported
};

} // namespace zd

#pragma once

#include "engine/job/conversion_job.h"
#include "engine/job/file_job.h"
#include "inputs/input_list.h"
#include "platform/run_progress.h"
#include "settings/settings.h"
#include "ui/commands.h"
#include "ui/list_commands.h"
#include "ui/themes/theme_images.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeView;

namespace zd {

struct ConversionSettings;
struct InterfaceSettings;
class InputList;
class DesktopSeam;
class ElidedLabel;
class FileListModel;
class PreviewWindow;
class UpdateCheck;

// The desktop's main window: the file list, the output folder and format,
// the Convert button, the menu bar, the toolbar and the status bar, and the
// commands that fill and edit the list. It reads and writes only the records
// it is given.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(Settings& settings, InputList& list, DesktopSeam& seam);
    ~MainWindow() override;

    // Placement from the settings, an empty list, then on screen.
    void start();
    void runCommand(Command command);
    QAction* action(Command command) const { return actions_.at(command); }
    // Converter > Preview, and the window it opens (null until then).
    QAction* previewAction() const { return previewAction_; }
    PreviewWindow* preview() const { return preview_; }

    // What a drop of these paths does: folders are searched, files added.
    void addPaths(const QStringList& paths) { lists_->addPaths(paths); }
    // Rows for the files added since the last call; the first file added to
    // an empty output-folder box names the output folder.
    void showAddedFiles();
    // How files reach the list from this window.
    Gathering gathering() const { return lists_->gathering(); }

    FileListModel& model() const { return *model_; }
    QTreeView* fileList() const { return fileList_; }
    QString statusText() const;
    const std::string& outputFolder() const { return outputFolder_; }
    const std::string& baseFolder() const { return lists_->baseFolder(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolbar();
    void buildContent();
    static constexpr int kMinimumWidth = 510;
    static constexpr int kMinimumHeight = 330;

    void layoutContent();
    struct RowHeights {
        int label; // from a label's top to its box
        int box;
    };
    RowHeights rowHeights() const;
    int minimumHeightForFont() const;
    QToolButton* smallToolButton(QAction* action, const char* name);

    void setStatus(const QString& text);
    // While the current row is a file the last run could not convert, the
    // status bar says why, for those who do not hover over it.
    void showCurrentReason();
    void showFileCount();
    void fillOutputFolderBox();
    bool listHasFocus() const;
    void recordPlacement();

    void newList();
    void openAddChooser();
    void selectOutputFolder();
    void openManual();
    void sendFeedback();
    void visitHomepage();
    void findConverter();
    // The Convert command: the checks, then the progress window.
    void convert();
    // The preferences on `page` (-1: the remembered one); after OK the
    // window shows what changed.
    void openPreferences(int page);
    // Every picture of the window from the current theme images.
    void showImages();
    // The warning of a refused job; false when the status bar keeps
    // "Preparing..." (the watermark checks).
    bool warnAbout(const JobProblem& problem);
    void showAbout();
    // The preview window, made on first use; it follows the selected row.
    void openPreview();
    void previewSelection();

    Settings& records_;
    ThemeImages images_;
    ThemeTable themes_;
    ConversionSettings& settings_;
    InterfaceSettings& interface_;
    InputList& list_;
    DesktopSeam& seam_;
    RunProgress progress_;
    // %n% and %rnd% run on from one conversion to the next until New.
    NameCounters counters_ = FreshNameCounters();

    // The output folder the window is putting together for the next run.
    std::string outputFolder_;

    std::map<Command, QAction*> actions_;
    QMenu* popup_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QWidget* container_ = nullptr;
    FileListModel* model_ = nullptr;
    QTreeView* fileList_ = nullptr;
    QLabel* outputFolderLabel_ = nullptr;
    QComboBox* outputFolderBox_ = nullptr;
    QToolButton* outputFolderButton_ = nullptr;
    QLabel* outputFormatLabel_ = nullptr;
    QComboBox* outputFormatBox_ = nullptr;
    QToolButton* outputFormatButton_ = nullptr;
    QToolButton* convertButton_ = nullptr;
    ElidedLabel* status_ = nullptr;
    QLabel* fileCount_ = nullptr;
    UpdateCheck* updates_ = nullptr;
    int busy_ = 0; // a progress window or chooser is running a command
    std::unique_ptr<ListCommands> lists_;
    QAction* previewAction_ = nullptr;
    PreviewWindow* preview_ = nullptr;
};

} // namespace zd

/*
 * Tests of the main window, run with gtest and Qt Test. Each test starts a fresh MainWindow over
 * default settings, an empty input list and a RecordingSeam. The seam records messages, opened
 * addresses, clipboard writes and file choosers, and hands back the files or folder a test has
 * placed in it. Tests add rows by writing into the list and then asking the window to show them,
 * drive it through keys, actions or runCommand, and read the outcome from the model, the list, the
 * widgets and the seam. A modal window is handled by a callback queued with Soon before the
 * command that opens it runs.
 */
#include "ui/main_window.h"
#include "ui/preferences/preferences_window.h"

#include "inputs/input_list.h"
#include "inputs/output_history.h"
#include "platform/path_words.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/interface_settings.h"
#include "strings/string_table.h"
#include "support/temp_dir.h"
#include "ui/add_chooser.h"
#include "ui/common/elided_label.h"
#include "ui/converter_finder.h"
#include "ui/file_list_model.h"
#include "ui/manual_path.h"
#include "ui_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <filesystem>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace zd {
namespace {

using test::RecordingSeam;
using test::Soon;
using test::WaitUntil;

// Members are declared so that records_ exists before the references into it and before the window
// that works on it; being declared last, window_ is also destroyed first.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Format and string tables are built before the window so that menus, formats and texts
        // are ready when it is made.
        test::EnsureApplication();
        BuildFormatTables();
        BuildStringTable();
        SetDefaults(records_, false);
        window_ = std::make_unique<MainWindow>(records_, list_, seam_);
        window_->start();
        // Shortcuts sent with QTest reach the window only while it is active, so the test stops at
        // once if it never becomes active.
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        // The file list starts with the focus because the edit commands act only while the list
        // has it.
        window_->fileList()->setFocus();
    }

    template <class Widget> Widget* find(const char* name) const {
        // Looks the widget up by its object name; it gives nullptr when no child of that type has
        // the name.
        return window_->findChild<Widget*>(QString::fromLatin1(name));
    }

    // Rows for paths that need not exist: the list refuses only empty files.
    void addRows(const QStringList& paths) {
        // Read once from the window and passed to every AddFile, so the rows are gathered the way
        // the window would gather them.
        const Gathering how = window_->gathering();
        for (const QString& path : paths) {
            AddFile(list_, ToStd(path), "", how);
        }
        // The model reflects entries added straight into list_ only after this call, so rows()
        // would miss them without it.
        window_->showAddedFiles();
    }

    static std::string ToStd(const QString& text) { return text.toUtf8().toStdString(); }

    // The paths the model shows, in row order; listed() gives the list's own entries, so tests can
    // check that both stay in step.
    QStringList rows() const {
        QStringList texts;
        for (const std::string& path : window_->model().paths()) {
            texts << QString::fromStdString(path);
        }
        return texts;
    }

    QStringList listed() const {
        QStringList texts;
        for (const InputEntry& entry : list_.entries()) {
            texts << QString::fromStdString(entry.path);
        }
        return texts;
    }

    void selectRows(std::initializer_list<int> rowNumbers) {
        auto* selection = window_->fileList()->selectionModel();
        // Cleared first, so the selection ends up exactly the rows given; the Rows flag selects
        // each row whole.
        selection->clearSelection();
        for (int row : rowNumbers) {
            selection->select(window_->model().index(row),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    std::vector<int> selected() const {
        std::vector<int> result;
        // selectedRows follows the order the selection was made in, so the rows are sorted before
        // they are compared.
        for (const QModelIndex& index : window_->fileList()->selectionModel()->selectedRows()) {
            result.push_back(index.row());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    // The records the window works on.
    Settings records_;
    // Shortcuts into records_, valid because records_ is declared above; tests change them before
    // running a command.
    ConversionSettings& conversion_ = records_.conversion;
    InterfaceSettings& interface_ = records_.interface;
    InputList list_;
    RecordingSeam seam_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, ControlsFollowTheWindowSize) {
    // Each case is a requested window size and the list and first-column widths expected for it.
    struct Case {
        int width, height;
        int listWidth, columnWidth;
    };
    // The last case asks for less than the 510 x 330 minimum, so the window stays at that size and
    // expects the same layout as the first case.
    for (const Case& c : {Case{510, 330, 380, 350}, Case{800, 600, 670, 640},
                          Case{1000, 700, 870, 840}, Case{300, 200, 380, 350}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        window_->resize(c.width, c.height);
        // The short wait lets the resize and the relayout it triggers take effect before
        // geometries are read.
        QTest::qWait(20);
        const int w = window_->width();
        EXPECT_EQ(w, std::max(c.width, 510));
        EXPECT_EQ(window_->height(), std::max(c.height, 330));
        // r is the height left between menu bar, toolbar and status bar, which the container
        // fills; every vertical place below is reckoned up from it.
        const int r = window_->height() - window_->menuBar()->height() -
                      find<QToolBar>("mainToolbar")->height() - window_->statusBar()->height();
        EXPECT_EQ(find<QWidget>("container")->height(), r);

        // The list keeps a 10 pixel margin and leaves 130 pixels on the right for the convert
        // button: at 800 wide, 800 - 130 = 670 and the column is 640, 30 less.
        EXPECT_EQ(window_->fileList()->geometry(), QRect(10, 10, c.listWidth, r - 109));
        EXPECT_EQ(window_->fileList()->header()->sectionSize(0), c.columnWidth);
        EXPECT_EQ(find<QLabel>("outputFolderLabel")->y(), r - 94);
        // Box and button keep their places relative to the right edge: at w = 510 the box is 380
        // wide and the button starts at 396.
        EXPECT_EQ(find<QComboBox>("outputFolderBox")->geometry(), QRect(10, r - 79, w - 130, 21));
        EXPECT_EQ(find<QToolButton>("outputFolderButton")->geometry(),
                  QRect(w - 114, r - 80, 24, 24));
        EXPECT_EQ(find<QLabel>("outputFormatLabel")->y(), r - 54);
        EXPECT_EQ(find<QComboBox>("outputFormatBox")->geometry(), QRect(10, r - 39, w - 130, 21));
        EXPECT_EQ(find<QToolButton>("outputFormatButton")->geometry(),
                  QRect(w - 114, r - 40, 24, 24));
        EXPECT_EQ(find<QToolButton>("convertButton")->geometry(), QRect(w - 110, 10, 100, 100));
    }
}

TEST_F(MainWindowTest, LargeFontsGiveTallerRowsThatNeitherClipNorOverlap) {
    const int usualMinimum = window_->minimumHeight();
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPointSizeF(usual.pointSizeF() * 1.5);
    // The old window is dropped before the font changes so that the new one is built wholly with
    // the large font.
    window_.reset();
    QApplication::setFont(large);
    // Restore puts the usual font back when the test leaves, also when an ASSERT ends it early, so
    // later tests are not run with the large font.
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{usual};
    window_ = std::make_unique<MainWindow>(records_, list_, seam_);
    window_->start();
    QTest::qWait(20);

    const char* names[] = {"outputFolderLabel", "outputFolderBox", "outputFolderButton",
                           "outputFormatLabel", "outputFormatBox", "outputFormatButton",
                           "convertButton"};
    std::vector<std::pair<QString, QRect>> places{{"fileList", window_->fileList()->geometry()}};
    for (const char* name : names) {
        places.emplace_back(name, find<QWidget>(name)->geometry());
    }
    // Every pair of the eight controls is checked once, 28 pairs in all, and a failure names both.
    for (size_t i = 0; i < places.size(); ++i) {
        for (size_t j = i + 1; j < places.size(); ++j) {
            EXPECT_FALSE(places[i].second.intersects(places[j].second))
                << places[i].first.toStdString() << " and " << places[j].first.toStdString();
        }
    }
    // Labels must be at least one line of the large font high and combo boxes six pixels more.
    const int text = QFontMetrics(large).height();
    for (const char* name : {"outputFolderLabel", "outputFormatLabel"}) {
        EXPECT_GE(find<QLabel>(name)->height(), text) << name;
    }
    for (const char* name : {"outputFolderBox", "outputFormatBox"}) {
        EXPECT_GE(find<QComboBox>(name)->height(), text + 6) << name;
    }
    // The window grows so that the list still shows a few whole rows.
    EXPECT_GT(window_->minimumHeight(), usualMinimum);
    // The list must fit its header and four lines of text.
    EXPECT_GE(window_->fileList()->height(), window_->fileList()->header()->height() + 4 * text);

    // With a long list and a selection, the status line gives way to the
    // file count: shortened with an ellipsis, the whole text in its tooltip.
    QStringList paths;
    for (int i = 0; i < 300; ++i) {
        paths << QStringLiteral("/tmp/in/photo_%1.gif").arg(i);
    }
    addRows(paths);
    // Selecting a row makes the file count show a selected part, which makes it wider and leaves
    // the status line less room.
    selectRows({299});
    const QString full = QStringLiteral("Import complete, new files added: 300");
    auto* status = find<ElidedLabel>("status");
    status->setFullText(full);
    // Shrinking to the minimum width forces the status text to be shortened.
    window_->resize(window_->minimumWidth(), window_->height());
    QTest::qWait(20);
    // statusText keeps the whole text even while the label shows a shortened one.
    EXPECT_EQ(window_->statusText(), full);
    auto* count = find<QLabel>("fileCount");
    EXPECT_FALSE(status->geometry().intersects(count->geometry()));
    // The shown text must fit inside the label and end with the ellipsis character U+2026.
    EXPECT_LE(QFontMetrics(large).horizontalAdvance(status->text()),
              status->contentsRect().width());
    EXPECT_TRUE(status->text().endsWith(QChar(0x2026))) << status->text().toStdString();
    EXPECT_EQ(status->toolTip(), full);
}

// Menus as "text" rows, "-" for a separator and "!" before a disabled item;
// the mnemonic marks are left out.
QStringList MenuRows(QMenuBar* bar) {
    QStringList rows;
    // Every ampersand is removed; the tab and the shortcut after it stay part of the row.
    auto shown = [](const QAction* action) { return action->text().remove(QLatin1Char('&')); };
    for (QAction* title : bar->actions()) {
        rows << "[" + shown(title) + "]";
        for (QAction* item : title->menu()->actions()) {
            // A disabled item gets "!" before its text; a separator's text is not read.
            rows << (item->isSeparator() ? "-" : (item->isEnabled() ? "" : "!") + shown(item));
        }
    }
    return rows;
}

// Alt and a letter open each menu, and no two items of a menu, nor two
// menus, share their letter.
TEST_F(MainWindowTest, EveryMenuAndItemHasALetterOfItsOwn) {
    // The letter is the character after the first ampersand, lowercased, or a null QChar when the
    // text has none.
    auto letterOf = [](const QAction* action) {
        const QString text = action->text();
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        return at < 0 ? QChar() : text[at + 1].toLower();
    };
    QString titles;
    for (QAction* title : window_->menuBar()->actions()) {
        const QChar letter = letterOf(title);
        // A title without a letter stops the test, while an item without one is only reported.
        ASSERT_FALSE(letter.isNull()) << title->text().toStdString();
        EXPECT_FALSE(titles.contains(letter)) << title->text().toStdString();
        titles += letter;
        QString items;
        for (QAction* item : title->menu()->actions()) {
            if (item->isSeparator()) {
                continue;
            }
            const QChar mark = letterOf(item);
            EXPECT_FALSE(mark.isNull()) << item->text().toStdString();
            // Items without a letter are not counted as sharing the null letter with each other.
            EXPECT_FALSE(!mark.isNull() && items.contains(mark)) << item->text().toStdString();
            items += mark;
        }
    }
    EXPECT_EQ(window_->menuBar()->actions().front()->text(), "&File");
}

TEST_F(MainWindowTest, MenusToolbarAndButtonsCarryTheirTextsAndStates) {
    EXPECT_EQ(window_->windowTitle(), "Marvost Frondel ZAV 2.8");
    EXPECT_EQ(window_->minimumSize(), QSize(510, 330));
    // No row here starts with "!", so every menu item is expected to be enabled when the window
    // starts.
    EXPECT_EQ(MenuRows(window_->menuBar()), QStringList({"[File]",
                                                         "New\tCtrl+N",
                                                         "-",
                                                         "Add Input Files...",
                                                         "Select Output Folder...",
                                                         "-",
                                                         "Import Files...",
                                                         "Export Files...",
                                                         "-",
                                                         "Exit\tAlt+X",
                                                         "[Edit]",
                                                         "Copy\tCtrl+C",
                                                         "Delete\tCtrl+Del",
                                                         "-",
                                                         "Select All\tCtrl+A",
                                                         "[Converter]",
                                                         "Convert\tF5",
                                                         "Preview...\tF6",
                                                         "-",
                                                         "Find a File Converter...",
                                                         "-",
                                                         "Preferences...",
                                                         "[Help]",
                                                         "User Manual...\tF1",
                                                         "-",
                                                         "Send Feedback",
                                                         "Visit the Program's Homepage",
                                                         "Check For a New Version",
                                                         "-",
                                                         "About..."}));

    QStringList tools;
    for (QAction* action : find<QToolBar>("mainToolbar")->actions()) {
        if (action->isSeparator()) {
            tools << "-";
            continue;
        }
        QWidget* button = find<QToolBar>("mainToolbar")->widgetForAction(action);
        // Each toolbar button's accessible name must equal its tooltip, and none is expected
        // disabled.
        EXPECT_EQ(button->accessibleName(), button->toolTip());
        tools << (action->isEnabled() ? "" : "!") + button->toolTip();
    }
    EXPECT_EQ(tools,
              QStringList({"New", "Add Input Files...", "Select Output Folder...", "-",
                           "Preferences...", "-", "Convert", "-", "User Manual...", "Send Feedback",
                           "Visit the Program's Homepage", "Check For a New Version"}));

    EXPECT_TRUE(find<QToolButton>("convertButton")->isEnabled());
    EXPECT_TRUE(find<QToolButton>("outputFormatButton")->isEnabled());
    EXPECT_TRUE(find<QToolButton>("outputFolderButton")->isEnabled());
    EXPECT_EQ(find<QToolButton>("outputFolderButton")->toolTip(), "Select Output Folder...");
    EXPECT_EQ(find<QToolButton>("outputFormatButton")->toolTip(), "Options...");
    EXPECT_EQ(find<QLabel>("outputFolderLabel")->text(), "Output Folder:");
    EXPECT_EQ(find<QLabel>("outputFormatLabel")->text(), "Output Format:");
    EXPECT_EQ(find<QComboBox>("outputFormatBox")->currentText(), "JPG (JPEG File Format)");
    EXPECT_EQ(window_->model().headerData(0, Qt::Horizontal, Qt::DisplayRole), "Filename");
    EXPECT_EQ(window_->statusText(), "Ready");

    // A screen reader or a test driver finds every control by its name.
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
        // isVisibleTo covers the controls that would show with the window, whether it is on screen
        // yet or not.
        if (widget->isVisibleTo(window_.get()) &&
            (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
             qobject_cast<QTreeView*>(widget))) {
            EXPECT_FALSE(widget->accessibleName().isEmpty())
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowTest, WindowShortcutsRunTheirCommands) {
    struct Case {
        const char* keys;
        std::function<void()> check;
    };
    // Cases run in this order on one window: Ctrl+N clears what earlier rounds added, and Alt+X,
    // which hides the window, comes last.
    const std::vector<Case> cases = {
        {"F5", [&] { EXPECT_EQ(rows().size(), 2); }},
        {"F1",
         [&] {
             // The manual is opened where it is; where it is missing, that
             // is said instead.
             if (std::filesystem::exists(ManualPath())) {
                 // The manual exists, so it is opened through the seam and no message is given.
                 EXPECT_TRUE(seam_.messages.empty());
                 ASSERT_EQ(seam_.opened.size(), 1u);
                 EXPECT_EQ(seam_.opened[0],
                           QUrl::fromLocalFile(QString::fromStdString(ManualPath())));
                 return;
             }
             ASSERT_EQ(seam_.messages.size(), 1u);
             EXPECT_EQ(seam_.messages[0].kind, DesktopSeam::Kind::Error);
             EXPECT_EQ(seam_.messages[0].title, "Error");
             EXPECT_EQ(seam_.messages[0].text,
                       QString::fromStdString("Unable to open the file: " + ManualPath() + "!"));
             EXPECT_TRUE(seam_.opened.empty());
         }},
        {"Ctrl+N",
         [&] {
             EXPECT_TRUE(rows().isEmpty());
             EXPECT_EQ(list_.size(), 0u);
             EXPECT_EQ(find<QComboBox>("outputFolderBox")->currentText(), "");
             EXPECT_EQ(window_->statusText(), "Ready");
         }},
        {"Alt+X", [&] { EXPECT_FALSE(window_->isVisible()); }},
    };
    // Every round adds the two rows again and resets the focus, so each shortcut finds a list with
    // rows and the focus on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        seam_.messages.clear();
        addRows({"/pictures/a.gif", "/pictures/b.gif"});
        window_->fileList()->setFocus();
        QTest::keySequence(window_.get(), QKeySequence(QString::fromLatin1(c.keys)));
        QTest::qWait(10);
        c.check();
    }
}

TEST_F(MainWindowTest, EditCommandsActOnlyWhileTheListHasTheFocus) {
    addRows({"/p/one.gif", "/p/two words.gif", "/p/three.gif", "/p/four.gif"});
    selectRows({0, 1, 3});

    // With the focus on the folder box, neither the keys nor the Copy action touch the clipboard,
    // the rows or the selection.
    find<QComboBox>("outputFolderBox")->setFocus();
    for (const char* keys : {"Ctrl+C", "Ctrl+Del", "Ctrl+A"}) {
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(QString::fromLatin1(keys)));
    }
    window_->action(Command::Copy)->trigger();
    EXPECT_TRUE(seam_.clipboard.empty());
    EXPECT_EQ(rows().size(), 4);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 3}));

    window_->fileList()->setFocus();
    QTest::keySequence(window_->fileList(), QKeySequence("Ctrl+C"));
    window_->action(Command::Copy)->trigger(); // the menu item does the same
    // Both the key and the action copy, giving two clipboard writes; the selected rows are joined
    // in row order by CRLF, spaces kept and no separator at the end.
    ASSERT_EQ(seam_.clipboard.size(), 2u);
    EXPECT_EQ(seam_.clipboard[0], "/p/one.gif\r\n/p/two words.gif\r\n/p/four.gif");
    EXPECT_EQ(seam_.clipboard[1], seam_.clipboard[0]);

    QTest::keySequence(window_->fileList(), QKeySequence("Ctrl+A"));
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(MainWindowTest, DeleteRemovesRowsAndEntriesAndSelectsTheNextRow) {
    struct Case {
        std::vector<int> selection;
        QStringList left;
        std::vector<int> selectedAfter;
    };
    const QStringList six = {"/a.gif", "/b.gif", "/c.gif", "/d.gif", "/e.gif", "/f.gif"};
    for (const Case& c : {
             // The row after the last deleted one is selected: removing b and d from a to f leaves
             // a, c, e, f and selects row 2, e. With no row after, the last remaining row is
             // selected; with none left, nothing is.
             Case{{1, 3}, {"/a.gif", "/c.gif", "/e.gif", "/f.gif"}, {2}},
             Case{{4, 5}, {"/a.gif", "/b.gif", "/c.gif", "/d.gif"}, {3}},
             Case{{0}, {"/b.gif", "/c.gif", "/d.gif", "/e.gif", "/f.gif"}, {0}},
             Case{{0, 1, 2, 3, 4, 5}, {}, {}},
         }) {
        // The Delete key alone does what Ctrl+Del does.
        for (const char* keys : {"Ctrl+Del", "Del"}) {
            SCOPED_TRACE(keys);
            // New empties the list between rounds, so each round starts with the six rows.
            window_->runCommand(Command::New);
            addRows(six);
            auto* selection = window_->fileList()->selectionModel();
            for (int row : c.selection) {
                selection->select(window_->model().index(row),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            window_->fileList()->setFocus();
            // The status bar keeps the count of files and of selected ones.
            auto* count = find<QLabel>("fileCount");
            EXPECT_EQ(
                count->text(),
                QStringLiteral("Files: 6 (%1 selected)").arg(static_cast<int>(c.selection.size())));
            QTest::keySequence(window_->fileList(), QKeySequence(keys));
            EXPECT_EQ(rows(), c.left);
            // Only the first two words, "Files: N", are compared, leaving out the part about the
            // selection.
            EXPECT_EQ(count->text().section(QLatin1Char(' '), 0, 1),
                      QStringLiteral("Files: %1").arg(c.left.size()));
            EXPECT_EQ(listed(), c.left);
            EXPECT_EQ(selected(), c.selectedAfter);
            // Each row shows its whole path when pointed at.
            if (!c.left.isEmpty()) {
                EXPECT_EQ(window_->model().index(0).data(Qt::ToolTipRole).toString(),
                          c.left.front());
            }
        }
    }
}

TEST_F(MainWindowTest, PopupOpensOnARightClickOnlyWithASelectedRow) {
    addRows({"/a.gif", "/b.gif"});
    QStringList shown;
    // The callback runs 50 ms later while the popup is up, records its items and closes it; the 80
    // ms wait lets that happen before the result is read.
    auto rightClick = [&] {
        shown.clear();
        Soon(
            [&] {
                if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (QAction* action : popup->actions()) {
                        shown << (action->isSeparator() ? QStringLiteral("-")
                                                        : action->text().remove(QLatin1Char('&')));
                    }
                    popup->close();
                }
            },
            50);
        // The event goes straight to the list's viewport, as a mouse right click there would send
        // it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 5),
                                window_->fileList()->viewport()->mapToGlobal(QPoint(20, 5)));
        QApplication::sendEvent(window_->fileList()->viewport(), &event);
        QTest::qWait(80);
    };
    rightClick();
    // With no selected row no popup opens, so nothing is recorded.
    EXPECT_TRUE(shown.isEmpty());
    selectRows({1});
    rightClick();
    EXPECT_EQ(shown, QStringList({"Copy\tCtrl+C", "Delete\tCtrl+Del", "-", "Select All\tCtrl+A"}));
}

TEST_F(MainWindowTest, FindAFileConverterOpensTheSearchAddress) {
    struct Case {
        const char* from;
        const char* to;
        const char* address; // empty: the warning, and the window stays open
    };
    for (const Case& c : {
             // The address is built from the cleaned and lowercased extensions: ".GIF!" gives gif,
             // "t i-f" gives tif, and the sixteen letters are cut to twelve. When either field is
             // left with nothing, the warning is shown instead.
             Case{".GIF!", "jpg", "http://www.marvost.example/find/gif-jpg/"},
             Case{"ABCDEFGHIJKLMNOP", "t i-f", "http://www.marvost.example/find/abcdefghijkl-tif/"},
             Case{"......gif.....", "x", "http://www.marvost.example/find/gif-x/"},
             Case{"!!!", "jpg", ""},
             Case{"gif", "", ""},
         }) {
        SCOPED_TRACE(c.from);
        seam_.opened.clear();
        seam_.messages.clear();
        bool stayedOpen = false;
        Soon([&] {
            auto* finder = qobject_cast<ConverterFinder*>(QApplication::activeModalWidget());
            ASSERT_NE(finder, nullptr);
            EXPECT_EQ(finder->windowTitle(), "Find a File Converter");
            finder->fromField()->setText(QString::fromUtf8(c.from));
            finder->toField()->setText(QString::fromUtf8(c.to));
            // Return in the second field submits; whether the finder is still visible right after
            // tells whether it was accepted.
            QTest::keyClick(finder->toField(), Qt::Key_Return);
            stayedOpen = finder->isVisible();
            if (stayedOpen) {
                // Escape closes a finder that refused, so the trigger below returns.
                QTest::keyClick(finder, Qt::Key_Escape);
            }
        });
        window_->action(Command::FindConverter)->trigger();
        if (*c.address) {
            ASSERT_EQ(seam_.opened.size(), 1u);
            EXPECT_EQ(seam_.opened[0], QUrl(QString::fromLatin1(c.address)));
            EXPECT_FALSE(stayedOpen);
        } else {
            EXPECT_TRUE(seam_.opened.empty());
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(seam_.messages.size(), 1u);
            EXPECT_EQ(seam_.messages[0].kind, DesktopSeam::Kind::Warning);
            EXPECT_EQ(seam_.messages[0].title, "Warning");
            EXPECT_EQ(seam_.messages[0].text, "Please, fill all required fields and try again!");
        }
    }
}

TEST_F(MainWindowTest, FeedbackAndHomepageOpenTheMakersAddresses) {
    window_->action(Command::SendFeedback)->trigger();
    window_->action(Command::VisitHomepage)->trigger();
    ASSERT_EQ(seam_.opened.size(), 2u);
    // Feedback is a mailto address whose decoded query carries the subject with the program name.
    EXPECT_EQ(seam_.opened[0].scheme(), "mailto");
    EXPECT_EQ(seam_.opened[0].path(), "support@marvost.example");
    EXPECT_EQ(seam_.opened[0].query(QUrl::FullyDecoded),
              "subject=Marvost Frondel ZAV 2.8 Feedback");
    EXPECT_EQ(seam_.opened[1], QUrl("http://www.marvost.example/frondel/pro/"));
    EXPECT_TRUE(seam_.messages.empty());

    // With nothing to open them, the window says so.
    seam_.canOpen = false;
    window_->action(Command::SendFeedback)->trigger();
    window_->action(Command::VisitHomepage)->trigger();
    ASSERT_EQ(seam_.messages.size(), 2u);
    EXPECT_EQ(seam_.messages[0].text,
              "No mail program is set up to write to support@marvost.example.");
    EXPECT_EQ(seam_.messages[1].text,
              "No web browser could be started to open http://www.marvost.example/frondel/pro/.");
}

TEST_F(MainWindowTest, AddChooserRunsTheChosenCommand) {
    test::TempDir dir;
    // Two GIFs, one with an uppercase name, a JPG and an empty GIF: only the first two are
    // expected to become rows.
    const std::string a = dir.write("in/a.gif", "GIF");
    const std::string b = dir.write("in/B.GIF", "GIF");
    const std::string jpg = dir.write("in/c.jpg", "JPG");
    const std::string empty = dir.write("in/empty.gif", "");
    // The folder holds one GIF directly and one in a subfolder; both are expected to be added.
    dir.write("folder/sub/d.gif", "GIF");
    dir.write("folder/e.gif", "GIF");
    seam_.filesToChoose = {QString::fromStdString(a), QString::fromStdString(b),
                           QString::fromStdString(jpg), QString::fromStdString(empty)};
    seam_.folderToChoose = QString::fromStdString(dir / "folder");

    enum class Press { Files, Folder, Escape };
    bool opened = false;
    // The callback checks the chooser's title, size, button names and initial focus, then presses
    // the chosen button or Escape. It is queued 50 ms ahead for the double click, which is sent
    // with a wait after it, and with no delay for the action.
    auto choose = [&](Press press, bool byDoubleClick = false) {
        opened = false;
        Soon(
            [&, press] {
                auto* chooser = qobject_cast<AddChooser*>(QApplication::activeModalWidget());
                ASSERT_NE(chooser, nullptr);
                opened = true;
                EXPECT_EQ(chooser->windowTitle(), "Add Input Files...");
                EXPECT_EQ(chooser->size(), QSize(270, 160));
                EXPECT_EQ(chooser->filesButton()->accessibleName(), "Add Input File...");
                EXPECT_EQ(chooser->folderButton()->accessibleName(), "Add Input Folder...");
                EXPECT_EQ(chooser->focusWidget(), chooser->filesButton());
                if (press == Press::Escape) {
                    QTest::keyClick(chooser, Qt::Key_Escape);
                } else {
                    (press == Press::Files ? chooser->filesButton() : chooser->folderButton())
                        ->click();
                }
            },
            byDoubleClick ? 50 : 0);
        if (byDoubleClick) {
            QTest::mouseDClick(window_->fileList()->viewport(), Qt::LeftButton);
            QTest::qWait(100);
        } else {
            window_->action(Command::AddChooser)->trigger();
        }
    };

    choose(Press::Escape, true); // a double click on the list opens it too
    EXPECT_TRUE(opened);
    // Escape closes the chooser without opening any file chooser.
    EXPECT_TRUE(seam_.choosers.empty());

    choose(Press::Files);
    ASSERT_EQ(seam_.choosers.size(), 1u);
    EXPECT_EQ(seam_.choosers[0].title, "Select Input Files");
    EXPECT_EQ(seam_.choosers[0].filter,
              "All Supported Files (*.gif);;GIF File (*.gif);;All Files (*)");
    // The JPG and the empty file are left out of the rows.
    EXPECT_EQ(rows(), QStringList({QString::fromStdString(a), QString::fromStdString(b)}));
    // The first file names the output folder: its own folder.
    EXPECT_EQ(window_->outputFolder(), dir / "in/");
    EXPECT_EQ(find<QComboBox>("outputFolderBox")->currentText(),
              QString::fromStdString(dir / "in/"));

    choose(Press::Folder);
    ASSERT_EQ(seam_.choosers.size(), 2u);
    EXPECT_EQ(seam_.choosers[1].title, "Select Input Folder");
    // The folder adds its two GIFs, d and e, to the two rows already there.
    EXPECT_EQ(rows().size(), 4);
    EXPECT_EQ(window_->baseFolder(), dir / "folder/");
    EXPECT_EQ(window_->statusText(), "Import complete, new files added: 2");
    EXPECT_EQ(window_->outputFolder(), dir / "in/"); // the box was filled already
}

TEST_F(MainWindowTest, ChoosersOpenWhereTheLastOneEndedAlsoAfterARestart) {
    test::TempDir dir;
    const std::string picture = dir.write("pictures/a.gif", "GIF");
    const std::string pictures = dir / "pictures/";
    seam_.filesToChoose = {QString::fromStdString(picture)};
    window_->runCommand(Command::SelectInputFiles);
    // The chosen file's folder, with a trailing separator, is stored in the settings.
    EXPECT_EQ(interface_.lastFolder, pictures);

    // The next start reads the folder back with the settings.
    window_ = std::make_unique<MainWindow>(records_, list_, seam_);
    window_->start();
    seam_.choosers.clear();
    seam_.filesToChoose.clear();
    window_->runCommand(Command::SelectInputFiles);
    window_->runCommand(Command::SelectInputFolder);
    window_->runCommand(Command::ImportList);
    window_->runCommand(Command::SelectOutputFolder);
    ASSERT_EQ(seam_.choosers.size(), 4u);
    // All four choosers start in the remembered folder; the list import starts at "list.txt"
    // inside it.
    EXPECT_EQ(seam_.choosers[0].start, QString::fromStdString(pictures));
    EXPECT_EQ(seam_.choosers[1].start, QString::fromStdString(pictures));
    EXPECT_EQ(seam_.choosers[2].start, QString::fromStdString(pictures + "list.txt"));
    EXPECT_EQ(seam_.choosers[3].start, QString::fromStdString(pictures));
}

TEST_F(MainWindowTest, SelectOutputFolderPutsAnExistingFolderFirstInTheHistory) {
    test::TempDir dir;
    // Writing a file inside creates the out folder, so it exists; the missing folder is never
    // written.
    dir.write("out/x", "");
    // The history is a tab-separated list of folders, newest first.
    interface_.recentOutFolders = "/old/\t/older/";
    window_->runCommand(Command::New);
    auto* box = find<QComboBox>("outputFolderBox");
    // New loads the two folders of the history into the box but leaves its text empty.
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), "");

    seam_.folderToChoose = QString::fromStdString(dir / "missing");
    window_->action(Command::SelectOutputFolder)->trigger();
    // A folder that does not exist changes neither the history nor the output folder.
    EXPECT_EQ(interface_.recentOutFolders, "/old/\t/older/");
    EXPECT_EQ(window_->outputFolder(), "");

    seam_.folderToChoose = QString::fromStdString(dir / "out");
    find<QToolButton>("outputFolderButton")->click();
    EXPECT_EQ(seam_.choosers.back().title, "Select Output Folder");
    EXPECT_EQ(window_->outputFolder(), dir / "out/");
    // The chosen folder, with a separator added, goes in front of the history, so the box gets a
    // third item and the old first one moves to index 1.
    EXPECT_EQ(interface_.recentOutFolders, dir / "out/" + "\t/old/\t/older/");
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentText(), QString::fromStdString(dir / "out/"));
    EXPECT_EQ(box->itemText(1), "/old/");

    box->setEditText("/typed/");
    // Text typed into the box is taken as the output folder as it stands.
    EXPECT_EQ(window_->outputFolder(), "/typed/");
}

TEST_F(MainWindowTest, StaysQuickWithAHundredThousandRows) {
    const auto started = std::chrono::steady_clock::now();
    const Gathering how = window_->gathering();
    // Rows are spread over 97 folder names, each path unique by its number.
    for (int i = 0; i < 100000; ++i) {
        AddFile(list_,
                "/pictures/folder " + std::to_string(i % 97) + "/picture" + std::to_string(i) +
                    ".gif",
                "", how);
    }
    window_->showAddedFiles();
    ASSERT_EQ(window_->model().rowCount(), 100000);
    QTest::qWait(10);

    window_->fileList()->setFocus();
    QTest::keySequence(window_->fileList(), QKeySequence("Ctrl+A"));
    window_->action(Command::Copy)->trigger();
    ASSERT_EQ(seam_.clipboard.size(), 1u);
    // Copying all 100000 rows gives 99999 separators, one between each two paths.
    EXPECT_EQ(seam_.clipboard[0].count(QStringLiteral("\r\n")), 99999);

    // Two long ranges and two single rows, as shift- and control-clicks give.
    auto range = [&](int top, int bottom) {
        return QItemSelectionRange(window_->model().index(top), window_->model().index(bottom));
    };
    QItemSelection chosen;
    // 20000 + 30000 + 1 + 1 rows are selected, so 49998 are left after the delete.
    for (const QItemSelectionRange& part :
         {range(0, 19999), range(30000, 59999), range(70000, 70000), range(99999, 99999)}) {
        chosen.append(part);
    }
    window_->fileList()->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    QTest::keySequence(window_->fileList(), QKeySequence("Ctrl+Del"));
    ASSERT_EQ(window_->model().rowCount(), 49998);
    ASSERT_EQ(list_.size(), 49998u);
    // Rows 0, 9999, 10000 and 49997 are the first and last rows of what remains around each
    // removed range (pictures 20000, 29999, 60000 and 99998), so model and list must still agree
    // there.
    for (int row : {0, 9999, 10000, 49997}) {
        EXPECT_EQ(window_->model().path(row), list_.entries()[row].path);
    }
    // picture20000 lies in folder 18, since 20000 % 97 = 18.
    EXPECT_EQ(window_->model().path(0), "/pictures/folder 18/picture20000.gif");
    QTest::qWait(10);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The bound covers the whole test, from adding the rows to the final wait.
    EXPECT_LT(seconds, 20.0);
}

} // namespace
} // namespace zd

namespace zd {
namespace {

TEST_F(MainWindowTest, OptionsOpenThePreferencesOnTheOutputPage) {
    struct Case {
        Command command;
        int page;
    };
    // The order matters: the first case leaves the output page open, so the plain Preferences
    // command in the second case is expected to open on the same page.
    for (const Case& c : {Case{Command::OutputFormatOptions, PreferencesWindow::OutputPage},
                          Case{Command::Preferences, PreferencesWindow::OutputPage}}) {
        int shown = -1;
        Soon([&] {
            // The callback waits until the preferences window exists, reads its page, then rejects
            // it so that runCommand returns.
            ASSERT_TRUE(WaitUntil([&] { return window_->findChild<PreferencesWindow*>(); }));
            auto* preferences = window_->findChild<PreferencesWindow*>();
            shown = preferences->currentPage();
            preferences->reject();
        });
        window_->runCommand(c.command);
        // The options ask for the output page; the plain command opens the
        // page remembered since.
        EXPECT_EQ(shown, c.page);
    }
}

} // namespace
} // namespace zd

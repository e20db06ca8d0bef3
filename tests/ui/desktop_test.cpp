/*
 * Runs the desktop entry point RunDesktop from start to finish, with XDG_CONFIG_HOME pointed at a
 * temporary folder so that the settings file it reads and writes lives there. RunDesktop blocks in
 * the event loop until the main window closes. Each test therefore schedules its checks with
 * test::Soon before the call, and the scheduled callback inspects the window and then ends the run
 * with Alt+X or close(). After RunDesktop returns, the first test reads the ini back through
 * LoadSettings to see what the exit wrote.
 */
#include "ui/desktop.h"

#include "settings/conversion_settings.h"
#include "settings/interface_settings.h"
#include "settings/settings_file.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "ui/file_list_model.h"
#include "ui/main_window.h"
#include "ui_support.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace zd {
namespace {

// The whole desktop life: the settings file read at the start, the window
// placed from it, Alt+X, and the file written again on the way out.
TEST(DesktopTest, ExitRecordsThePlacementAndKeepsOrClearsTheHistory) {
    // Both fields are ini values of 0 or 1. The three cases are: a normal window that keeps its
    // history, a normal window that drops it, and a maximised window that keeps it.
    struct Case {
        int maximized;
        int keepHistory;
    };
    for (const Case& c : {Case{0, 1}, Case{0, 0}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << "maximised " << c.maximized << ", history " << c.keepHistory);
        test::EnsureApplication();
        test::TempDir config;
        // The program finds the ini written just below instead of any real settings, and the
        // variable is restored when the case ends.
        test::ScopedEnvironment home("XDG_CONFIG_HOME", config.path());
        // The saved placement is 700x500 at 30,40, and the two recent output folders are separated
        // by a tab.
        config.write("Marvost/ziridudadu/config.ini",
                     "[General]\r\nCFG = 17\r\nSave Window Position = 1\r\n"
                     "[Window]\r\nIsMaximized = " +
                         std::to_string(c.maximized) +
                         "\r\nWidth = 700\r\nHeight = 500\r\nX = 30\r\nY = 40\r\n"
                         "[Advanced]\r\nOut Folders History = " +
                         std::to_string(c.keepHistory) +
                         "\r\nOut Folders Number = 5\r\n"
                         "[File]\r\nRecent Out Folders = /a/\t/b/\r\n");

        // Only the scheduled callback sets this, so the ASSERT after the run proves the callback
        // ran and the loop did not end some other way.
        bool checked = false;
        test::Soon(
            [&] {
                MainWindow* window = test::FindMainWindow();
                // An ASSERT here returns only from the lambda; checked then stays false and the
                // ASSERT_TRUE after the run reports it.
                ASSERT_NE(window, nullptr);
                checked = true;
                EXPECT_EQ(window->isMaximized(), c.maximized == 1);
                if (!c.maximized) {
                    EXPECT_EQ(window->size(), QSize(700, 500));
                    EXPECT_EQ(window->pos(), QPoint(30, 40));
                    // Only an unmaximised window is moved, so the exit has a new placement to
                    // record: 640x400 at 50,60.
                    window->resize(640, 400);
                    window->move(50, 60);
                }
                auto* box = window->findChild<QComboBox*>(QStringLiteral("outputFolderBox"));
                // The two entries /a/ and /b/ come from the tab-separated history, yet the edit
                // text starts empty.
                EXPECT_EQ(box->count(), 2);
                EXPECT_EQ(box->currentText(), "");
                // The window must be active for the Alt+X shortcut to reach it; closing the window
                // ends RunDesktop's loop.
                QApplication::setActiveWindow(window);
                QTest::keySequence(window, QKeySequence(QStringLiteral("Alt+X")));
            },
            100);
        EXPECT_EQ(RunDesktop(0, nullptr), 0);
        ASSERT_TRUE(checked);

        // A fresh Settings pointed at the same ini sees only what the exit wrote to disk.
        Settings written;
        InterfaceSettings& interfaceSettings = written.interface;
        interfaceSettings.settingsFilePath = config / "Marvost/ziridudadu/config.ini";
        LoadSettings(written);
        EXPECT_EQ(interfaceSettings.isMaximized, c.maximized);
        // A maximised window keeps the normal placement from the start, 30,40 at 700x500; an
        // unmaximised one records the 50,60 at 640x400 set in the callback.
        const QRect expected = c.maximized ? QRect(30, 40, 700, 500) : QRect(50, 60, 640, 400);
        EXPECT_EQ(QRect(interfaceSettings.x, interfaceSettings.y, interfaceSettings.width,
                        interfaceSettings.height),
                  expected);
        // With Out Folders History set to 0, the recent folders are written back empty.
        EXPECT_EQ(interfaceSettings.recentOutFolders, c.keepHistory ? "/a/\t/b/" : "");
    }
}

// "Open with" from a file manager: the files and folders named on the start
// reach the list as a drop would add them; options and missing paths do not.
TEST(DesktopTest, FilesAndFoldersNamedAtTheStartAreListed) {
    test::EnsureApplication();
    test::TempDir config;
    test::ScopedEnvironment home("XDG_CONFIG_HOME", config.path());
    test::TempDir pictures;
    const std::string single = pictures.write("single.gif", "GIF89a");
    pictures.write("folder/a.gif", "GIF89a");
    pictures.write("folder/deep/b.gif", "GIF89a");
    // Of these five arguments, only the single file and the two GIFs inside the folder should
    // reach the list.
    std::vector<std::string> arguments = {"ziridudadu", single, pictures / "folder",
                                          pictures / "missing.gif", "--unknown"};
    std::vector<char*> argv;
    // argv points into the strings that arguments owns, so arguments must outlive RunDesktop.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    QStringList listed;
    // Once the scan's progress window has come and gone, the rows are in.
    std::function<void(int)> look = [&](int triesLeft) {
        MainWindow* window = test::FindMainWindow();
        const bool settled =
            window && !QApplication::activeModalWidget() && window->model().rowCount() == 3;
        if (!settled && triesLeft > 0) {
            // look is captured by reference; this holds because it lives until RunDesktop returns,
            // which is after the last scheduled retry.
            test::Soon([&look, triesLeft] { look(triesLeft - 1); }, 50);
            return;
        }
        ASSERT_NE(window, nullptr);
        for (int row = 0; row < window->model().rowCount(); ++row) {
            listed << window->model().index(row).data().toString();
        }
        window->close();
    };
    test::Soon([&look] { look(200); }, 100);
    EXPECT_EQ(RunDesktop(static_cast<int>(argv.size()), argv.data()), 0);
    // Expected order: the single file first, then the folder's files, with the shallower file
    // before the nested one.
    EXPECT_EQ(listed, QStringList({QString::fromStdString(single),
                                   QString::fromStdString(pictures / "folder/a.gif"),
                                   QString::fromStdString(pictures / "folder/deep/b.gif")}));
}

} // namespace
} // namespace zd

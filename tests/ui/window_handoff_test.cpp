#include "ui/window_handoff.h"

#include "platform/instance_lock.h"
#include "settings/identity.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "ui/desktop.h"
#include "ui/file_list_model.h"
#include "ui/main_window.h"
#include "ui_support.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zd {
namespace {

QStringList Rows(const MainWindow& window) {
    QStringList rows;
    for (int row = 0; row < window.model().rowCount(); ++row) {
        rows << window.model().index(row).data().toString();
    }
    return rows;
}

// Runs the desktop with private settings and runtime folders; `whileOpen`
// runs once the window is up (the event loop keeps turning while it waits),
// and the window is closed after it.
void WithOpenWindow(const test::TempDir& runtime,
                    const std::function<void(MainWindow&)>& whileOpen) {
    test::EnsureApplication();
    test::TempDir config;
    test::ScopedEnvironment home("XDG_CONFIG_HOME", config.path());
    test::ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", runtime.path());
    bool ran = false;
    test::Soon(
        [&] {
            MainWindow* window = test::FindMainWindow();
            ASSERT_NE(window, nullptr);
            ran = true;
            whileOpen(*window);
            window->close();
        },
        100);
    EXPECT_EQ(RunDesktop(0, nullptr), 0);
    EXPECT_TRUE(ran);
}

// Runs `send` on a thread of its own, as a second start would block on it,
// while this thread's event loop serves the window.
template <class Send> auto SendAside(Send send) {
    std::atomic<bool> done = false;
    decltype(send()) result;
    std::thread sender([&] {
        result = send();
        done = true;
    });
    test::WaitUntil([&] { return done.load(); }, 20000);
    sender.join();
    return result;
}

bool ListSettled(const MainWindow& window, int rows) {
    return !QApplication::activeModalWidget() && window.model().rowCount() == rows;
}

// The window's side of a hand-over: a socket left behind by an earlier window
// is replaced; files and a folder sent by the client function go in as a
// drop adds them; every malformed message is refused without an answer and
// adds nothing, and the window still serves the next start.
TEST(WindowHandoffTest, TheOpenWindowListsWhatIsHandedOverAndRefusesMalformedMessages) {
    test::TempDir runtime;
    test::TempDir pictures;
    const std::string single = pictures.write("single.gif", "GIF89a");
    // What a URL or a line would otherwise read as a part of its own.
    const std::string odd = pictures.write("odd #1?%20\nline.gif", "GIF89a");
    pictures.write("folder/a.gif", "GIF89a");
    pictures.write("folder/deep/b.gif", "GIF89a");
    const std::string refused = pictures.write("refused.gif", "GIF89a");
    const QByteArray refusedUrl = "file://" + QByteArray::fromStdString(refused);
    {
        test::ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", runtime.path());
        runtime.write(HandoffSocketPath().substr(runtime.path().size()), "left behind");
    }

    struct Case {
        const char* what;
        QByteArray message;
    };
    const std::vector<Case> malformed = {
        {"no greeting", refusedUrl + "\n\n"},
        {"another version", "ziridudadu-handoff 2\n" + refusedUrl + "\n\n"},
        {"relative path", "ziridudadu-handoff 1\nrefused.gif\n\n"},
        {"not a file URL",
         "ziridudadu-handoff 1\nhttp://example.org" + QByteArray::fromStdString(refused) + "\n\n"},
        {"another host",
         "ziridudadu-handoff 1\nfile://elsewhere" + QByteArray::fromStdString(refused) + "\n\n"},
        {"not UTF-8", "ziridudadu-handoff 1\n" + refusedUrl + "\xff\n\n"},
        {"line too long", "ziridudadu-handoff 1\nfile://" + QByteArray(20000, '/') +
                              QByteArray::fromStdString(refused) + "\n\n"},
        {"bytes after the end", "ziridudadu-handoff 1\n" + refusedUrl + "\n\nmore\n"},
        {"no end", "ziridudadu-handoff 1\n" + refusedUrl + "\n"},
    };

    QStringList listed;
    WithOpenWindow(runtime, [&](MainWindow& window) {
        for (const Case& c : malformed) {
            SCOPED_TRACE(c.what);
            const HandoffResult result =
                SendAside([&] { return SendHandoffMessage(c.message, 500); });
            EXPECT_FALSE(result.delivered);
        }
        const HandoffResult result = SendAside([&] {
            return SendToOpenWindow({QString::fromStdString(single),
                                     QString::fromStdString(pictures / "folder"),
                                     QString::fromStdString(odd)});
        });
        EXPECT_TRUE(result.delivered) << result.reason;
        test::WaitUntil([&] { return ListSettled(window, 4); });
        listed = Rows(window);
    });
    EXPECT_EQ(listed, QStringList({QString::fromStdString(single),
                                   QString::fromStdString(pictures / "folder/a.gif"),
                                   QString::fromStdString(pictures / "folder/deep/b.gif"),
                                   QString::fromStdString(odd)}));
}

// With no window listening, the client gives up and says why.
TEST(WindowHandoffTest, WithoutAWindowTheClientReportsTheFailure) {
    test::TempDir runtime;
    test::ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", runtime.path());
    const HandoffResult result = SendToOpenWindow({QStringLiteral("/tmp/a.gif")}, 300);
    EXPECT_FALSE(result.delivered);
    EXPECT_EQ(result.reason,
              "cannot connect to " + HandoffSocketPath() + ": No such file or directory");
}

#ifdef ZD_DESKTOP_BINARY
struct Started {
    int status = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs `program` in `folder` while this thread's event loop turns.
Started StartProgram(const QString& program, const std::string& folder,
                     const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.start(program, arguments);
    if (!test::WaitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

Started StartDesktopProgram(const std::string& folder, const QStringList& arguments) {
    return StartProgram(QStringLiteral(ZD_DESKTOP_BINARY), folder, arguments);
}

// The command of the desktop entry that is installed, as a file manager runs
// it for "Open With": %F becomes the files chosen, and the program is looked
// up in the folder that holds both programs side by side, as bin/ does.
QStringList EntryCommand(const QStringList& files) {
    QFile entry(QStringLiteral(ZD_DESKTOP_ENTRY));
    EXPECT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList command;
    for (const QByteArray& line : entry.readAll().split('\n')) {
        if (line.startsWith("Exec=")) {
            for (const QString& word :
                 QString::fromUtf8(line.mid(5)).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (word == QStringLiteral("%F")) {
                    command << files;
                } else {
                    command << word;
                }
            }
        }
    }
    EXPECT_FALSE(command.isEmpty());
    if (!command.isEmpty()) {
        const QString folder = QFileInfo(QStringLiteral(ZD_BINARY)).absolutePath();
        command[0] = QStandardPaths::findExecutable(command[0], {folder});
        EXPECT_FALSE(command[0].isEmpty());
    }
    return command;
}

// "Open With" from the file manager while a window is open: the entry runs
// the console program, which passes the start on to the desktop program, and
// every file chosen reaches the window's list; the start ends quietly. With
// no window to reach, or a file that is not there, it says why on standard
// error, and files that went nowhere give status 1.
TEST(WindowHandoffTest, OpenWithFromTheDesktopEntryReachesTheOpenWindow) {
    test::EnsureApplication();
    test::TempDir runtime;
    test::ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", runtime.path());
    InstanceLock lock;
    ASSERT_EQ(lock.acquire(TitleText()), LockStatus::Acquired);
    test::TempDir pictures;
    const QStringList files = {QString::fromStdString(pictures.write("a.gif", "GIF89a")),
                               QString::fromStdString(pictures.write("my photo.gif", "GIF89a"))};
    const QStringList command = EntryCommand(files);
    ASSERT_FALSE(command.isEmpty());
    auto run = [&command](const QStringList& arguments) {
        return StartProgram(command[0], "/", arguments);
    };

    Started opened;
    QStringList listed;
    WithOpenWindow(runtime, [&](MainWindow& window) {
        opened = run(command.mid(1));
        test::WaitUntil([&] { return ListSettled(window, 2); });
        listed = Rows(window);
    });
    EXPECT_EQ(opened.status, 0);
    EXPECT_EQ(opened.output, "");
    EXPECT_EQ(opened.errors, "");
    EXPECT_EQ(listed, files);

    const Started unheard = run(command.mid(1));
    EXPECT_EQ(unheard.status, 1);
    EXPECT_EQ(unheard.output, "");
    EXPECT_TRUE(unheard.errors.contains("cannot hand the files to the open window"))
        << unheard.errors.toStdString();

    const std::string missing = pictures / "gone.gif";
    const Started nowhere = run({QString::fromStdString(missing)});
    EXPECT_EQ(nowhere.status, 0);
    EXPECT_TRUE(nowhere.errors.contains(
        QByteArray::fromStdString("cannot open " + missing + ": No such file or directory")))
        << nowhere.errors.toStdString();
}

// The program as the file manager starts it while a window is open (this
// test's, which holds the instance lock): the file it names, relative to its
// working folder, reaches the window's list, and it ends quietly with status
// 0. Without a window listening it still ends with 0, saying why on standard
// error.
TEST(WindowHandoffTest, ASecondStartHandsItsFilesToTheOpenWindow) {
    // First, so that the runtime folder it sets up does not replace ours.
    test::EnsureApplication();
    test::TempDir runtime;
    test::ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", runtime.path());
    InstanceLock lock;
    ASSERT_EQ(lock.acquire(TitleText()), LockStatus::Acquired);
    test::TempDir pictures;
    const std::string single = pictures.write("single.gif", "GIF89a");

    Started second;
    QStringList listed;
    WithOpenWindow(runtime, [&](MainWindow& window) {
        second = StartDesktopProgram(pictures.path(), {QStringLiteral("single.gif")});
        test::WaitUntil([&] { return ListSettled(window, 1); });
        listed = Rows(window);
    });
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.output, "");
    EXPECT_EQ(second.errors, "");
    EXPECT_EQ(listed, QStringList({QString::fromStdString(single)}));

    const Started unheard = StartDesktopProgram(pictures.path(), {QStringLiteral("single.gif")});
    EXPECT_EQ(unheard.status, 1);
    EXPECT_EQ(unheard.output, "");
    EXPECT_TRUE(unheard.errors.contains("cannot hand the files to the open window: cannot "
                                        "connect to " +
                                        QByteArray::fromStdString(HandoffSocketPath())))
        << unheard.errors.toStdString();
}
#endif

} // namespace
} // namespace zd

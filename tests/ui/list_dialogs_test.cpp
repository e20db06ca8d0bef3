/*
 * Tests the main window's list commands: dropping files and folders, exporting a list file and
 * importing one back, together with the progress dialog these commands open. The fixture builds a
 * MainWindow over its own Settings, InputList and RecordingSeam. The seam answers file choosers
 * and questions from fileToChoose and answers, and records every chooser, message and question, so
 * a test sets those fields before a command and reads them afterwards. Commands that open a modal
 * progress window block until it closes, so runAndWait queues a look at that window before it
 * starts the command.
 */
#include "inputs/input_list.h"
#include "platform/run_progress.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/interface_settings.h"
#include "strings/string_table.h"
#include "support/temp_dir.h"
#include "ui/file_list_model.h"
#include "ui/main_window.h"
#include "ui/progress_dialog.h"
#include "ui_support.h"

#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace zd {
namespace {

using test::RecordingSeam;
using test::Soon;
using test::TempDir;
using test::WaitUntil;

class ListDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureApplication();
        BuildFormatTables();
        BuildStringTable();
        SetDefaults(records_, false);
        window_ = std::make_unique<MainWindow>(records_, list_, seam_);
        window_->start();
    }

    QStringList rows() const {
        // The model's paths in list order, as strings that can be compared with QStringList
        // values.
        QStringList texts;
        for (const std::string& path : window_->model().paths()) {
            texts << QString::fromStdString(path);
        }
        return texts;
    }

    // A drop as a file manager sends it; true when the window took it.
    bool drop(const QStringList& paths) {
        // Both events keep a pointer to this mime data, so it must outlive both sends.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &enter);
        // As with a real drag, the window must accept the drag enter; if it refuses, no drop is
        // sent.
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &event);
        return event.isAccepted();
    }

    // Runs a command that ends in a progress window, until that has closed;
    // notes the window's title and the bar's maximum.
    void runAndWait(Command command) {
        progressTitle_.clear();
        progressMaximum_ = -1;
        // Queued before the command, since runCommand blocks while the modal progress dialog runs.
        // If no progress dialog opens, as with an empty list file, the title stays empty and the
        // maximum stays -1.
        Soon([this] {
            if (auto* dialog = qobject_cast<ProgressDialog*>(QApplication::activeModalWidget())) {
                progressTitle_ = dialog->windowTitle();
                progressMaximum_ = dialog->findChild<QProgressBar*>()->maximum();
            }
        });
        window_->runCommand(command);
        // A short wait lets events queued at the end of the command run before the test reads the
        // status.
        QTest::qWait(10);
    }

    QString progressTitle_;
    int progressMaximum_ = -1;

    Settings records_;
    InputList list_;
    RecordingSeam seam_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(ListDialogsTest, DroppedFolderIsSearchedAndDroppedFilesAdded) {
    TempDir dir;
    // The folder holds a text file, an empty GIF, and a nested file with an upper-case extension;
    // the expected rows show that only the non-empty GIFs, whatever their case, are added.
    dir.write("in/a.gif", "GIF");
    dir.write("in/b.txt", "text");
    dir.write("in/empty.gif", "");
    dir.write("in/sub/c.gif", "GIF");
    dir.write("in/sub/deeper/d.GIF", "GIF");
    const QString single = QString::fromStdString(dir.write("x.gif", "GIF"));
    const QString folder = QString::fromStdString(dir / "in");

    ASSERT_TRUE(drop({folder, single}));
    // Dropping a folder starts a scan, so the rows arrive later.
    ASSERT_TRUE(WaitUntil([&] { return rows().size() == 4; }));
    EXPECT_EQ(rows(), QStringList({folder + "/a.gif", folder + "/sub/c.gif",
                                   folder + "/sub/deeper/d.GIF", single}));
    ASSERT_EQ(list_.size(), 4u);
    // subfolder is the file's folder relative to the dropped folder, with a trailing slash; a file
    // dropped on its own gets an empty subfolder.
    EXPECT_EQ(list_.entries()[2].subfolder, "sub/deeper/");
    EXPECT_EQ(list_.entries()[3].subfolder, "");
    // The status reports 3 although 4 rows were added; the single dropped file is not part of that
    // count.
    EXPECT_EQ(window_->statusText(), "Import complete, new files added: 3");
    // The folder searched first named the output folder.
    EXPECT_EQ(window_->outputFolder(), dir / "in/");
    // The recent output folders now begin with that folder.
    EXPECT_EQ(records_.interface.recentOutFolders.substr(0, (dir / "in/").size()), dir / "in/");

    // Dropping the same folder again adds nothing: the count ends in 0 and there are still 4 rows.
    ASSERT_TRUE(drop({folder}));
    ASSERT_TRUE(WaitUntil([&] { return window_->statusText().endsWith(": 0"); }));
    EXPECT_EQ(rows().size(), 4);
}

TEST_F(ListDialogsTest, ExportAndImportRoundTripPathsWithBlanksAndNonAsciiNames) {
    TempDir dir;
    // Names with a blank, with non-ASCII Latin letters, and with CJK characters in both the folder
    // and the file name.
    const QStringList files = {
        QString::fromStdString(dir.write("in/with blank.gif", "GIF")),
        QString::fromStdString(dir.write("in/grüße ü.gif", "GIF")),
        QString::fromStdString(dir.write("in/日本/写真.gif", "GIF")),
    };
    window_->addPaths(files);
    ASSERT_EQ(rows(), files);

    // A name without extension gets ".txt".
    seam_.fileToChoose = QString::fromStdString(dir / "lists/list");
    // Writing a file into lists makes sure the folder exists, so the export target can be created.
    dir.write("lists/keep", "");
    runAndWait(Command::ExportList);
    ASSERT_EQ(seam_.choosers.size(), 1u);
    EXPECT_EQ(seam_.choosers[0].title, "Export Input Files");
    EXPECT_EQ(seam_.choosers[0].start, "list.txt");
    EXPECT_EQ(seam_.choosers[0].filter, "Text Files (*.txt *.lst);;All Files (*)");
    // Three leading bytes, then each path followed by CRLF, the last path included.
    EXPECT_EQ(test::ReadFile(dir / "lists/list.txt"), "\xEF\xBB\xBF" + files[0].toStdString() +
                                                          "\r\n" + files[1].toStdString() + "\r\n" +
                                                          files[2].toStdString() + "\r\n");
    EXPECT_EQ(window_->statusText(), "Export complete, entries saved: 3");
    EXPECT_EQ(progressTitle_, "Exporting");
    // The export bar counts entries: 3.
    EXPECT_EQ(progressMaximum_, 3);

    // New empties the list, so the import has to bring back all three paths.
    window_->runCommand(Command::New);
    seam_.fileToChoose = QString::fromStdString(dir / "lists/list.txt");
    runAndWait(Command::ImportList);
    EXPECT_EQ(seam_.choosers.back().title, "Import Input Files From A List");
    // New forgot the last list, not the folder the chooser ended in.
    EXPECT_EQ(seam_.choosers.back().start, QString::fromStdString(dir / "lists/list.txt"));
    EXPECT_EQ(rows(), files);
    EXPECT_EQ(window_->statusText(), "Import complete, new files added: 3");
    EXPECT_EQ(progressTitle_, "Importing");
    EXPECT_EQ(progressMaximum_, 4); // three line feeds, and a last line without one

    // A second import of the same list adds nothing, and the chooser still starts at that list.
    runAndWait(Command::ImportList);
    EXPECT_EQ(seam_.choosers.back().start, QString::fromStdString(dir / "lists/list.txt"));
    EXPECT_EQ(rows(), files);
    EXPECT_EQ(window_->statusText(), "Import complete, new files added: 0");

    // An empty list file opens no progress window and changes nothing.
    seam_.fileToChoose = QString::fromStdString(dir.write("lists/empty.txt", ""));
    // After New the list is empty, so the rows staying empty show the empty file added nothing.
    window_->runCommand(Command::New);
    runAndWait(Command::ImportList);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(window_->statusText(), "Ready");
}

TEST_F(ListDialogsTest, ExportAsksBeforeReplacingAFileAndSaysWhenItCannotWrite) {
    TempDir dir;
    // With nothing listed, export only warns and never opens a chooser.
    runAndWait(Command::ExportList);
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].kind, DesktopSeam::Kind::Warning);
    EXPECT_EQ(seam_.messages[0].text,
              "No input file(s) found. Please, add valid file(s) and try again!");
    EXPECT_TRUE(seam_.choosers.empty());

    const QString file = QString::fromStdString(dir.write("in/a.gif", "GIF"));
    window_->addPaths({file});
    const std::string target = dir.write("list.txt", "old list\r\n");
    seam_.fileToChoose = QString::fromStdString(target);

    // "No" leaves the old content in place; "yes" replaces it with the one listed path.
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        // One answer is queued for the single overwrite question.
        seam_.answers = {answer};
        seam_.questions.clear();
        runAndWait(Command::ExportList);
        ASSERT_EQ(seam_.questions.size(), 1u);
        EXPECT_EQ(seam_.questions[0].title, "Warning");
        EXPECT_EQ(seam_.questions[0].text, "The file already exist. Do you want to overwrite it?");
        EXPECT_EQ(test::ReadFile(target),
                  answer ? "\xEF\xBB\xBF" + file.toStdString() + "\r\n" : "old list\r\n");
    }

    // A folder that does not exist: the file cannot be made.
    window_->runCommand(Command::New);
    window_->addPaths({file});
    seam_.messages.clear();
    // The target's folder does not exist, so creating the file fails. The error message names the
    // full path, and the status returns to Ready.
    const std::string unwritable = dir / "no such folder/list.txt";
    seam_.fileToChoose = QString::fromStdString(unwritable);
    runAndWait(Command::ExportList);
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].kind, DesktopSeam::Kind::Error);
    EXPECT_EQ(seam_.messages[0].title, "Error");
    EXPECT_EQ(seam_.messages[0].text,
              QString::fromStdString("Unable to save the file: " + unwritable + "!"));
    EXPECT_EQ(window_->statusText(), "Ready");
}

// The stop question, asked while the thread waits at the pause gate.
TEST(ProgressDialogTest, StopQuestionPausesTheThreadAndStopsItOnYes) {
    test::EnsureApplication();
    BuildStringTable();
    struct Case {
        bool escape; // Escape instead of the close button
        bool answer;
    };
    // The three cases are: close button with yes, Escape with yes, and close button with no.
    for (const Case& c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << c.escape << c.answer);
        RecordingSeam seam;
        RunProgress progress;
        constexpr int kItems = 400;
        int pausedBefore = -1;
        int pausedAfter = -1;
        seam.answers = {c.answer};
        // Runs while the question is open. It waits 10 ms of events so the item in hand finishes,
        // then reads the processed count twice, 40 ms apart. Equal counts show the worker is held
        // at waitWhilePaused throughout.
        seam.whileAsking = [&] {
            QTest::qWait(10); // the item in hand finishes
            pausedBefore = progress.readProcessed();
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            pausedAfter = progress.readProcessed();
        };
        std::optional<ProgressOutcome> ended;
        int ticks = 0;
        ProgressDialog::Job job;
        job.title = "Importing";
        job.maximum = kItems;
        job.stopQuestion = "Do you want to break the import?";
        // Each item first passes the pause gate and then checks isRunning, so a yes ends the loop
        // at the next item; done is added once, at the end. 400 items at 1 ms or more each outlast
        // the 30 ms before the close attempt, so the question comes mid-run.
        job.work = [&] {
            int done = 0;
            for (int i = 0; i < kItems; ++i) {
                progress.waitWhilePaused();
                if (!progress.isRunning()) {
                    break;
                }
                progress.setProcessed(i + 1);
                ++done;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            progress.addDone(done);
        };
        job.onTick = [&] { ++ticks; };
        job.onEnd = [&](const ProgressOutcome& outcome) { ended = outcome; };
        job.closeDelayMs = 100;
        QWidget parent;
        ProgressDialog dialog(&parent, seam, progress, std::move(job));
        // After 30 ms the callback checks that the dialog is modal, titled and sized 300x40, and
        // then tries to close it. Trying to close it asks the question instead of closing.
        Soon(
            [&] {
                EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
                EXPECT_EQ(dialog.windowTitle(), "Importing");
                EXPECT_EQ(dialog.size(), QSize(300, 40));
                if (c.escape) {
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                } else {
                    dialog.close();
                }
                EXPECT_TRUE(dialog.isVisible()); // a question, not a close
            },
            30);
        // Blocks until the work has ended and the dialog has closed.
        const ProgressOutcome outcome = dialog.run();

        ASSERT_EQ(seam.questions.size(), 1u);
        EXPECT_EQ(seam.questions[0].title, "Warning");
        EXPECT_EQ(seam.questions[0].text, "Do you want to break the import?");
        // A count above zero shows that items were finished before the question froze the worker.
        EXPECT_GT(pausedBefore, 0);
        EXPECT_EQ(pausedAfter, pausedBefore);
        ASSERT_TRUE(ended.has_value());
        EXPECT_EQ(ended->stopped, outcome.stopped);
        EXPECT_EQ(outcome.stopped, c.answer);
        if (c.answer) {
            EXPECT_LT(outcome.done, kItems);
            // On a stop, the final count equals the count frozen during the question, because the
            // loop breaks at the gate before the next item.
            EXPECT_EQ(outcome.done, pausedAfter);
        } else {
            EXPECT_EQ(outcome.done, kItems);
        }
        // The bar stands at its maximum of 400 when the dialog ends, whether or not the work was
        // stopped.
        EXPECT_EQ(dialog.findChild<QProgressBar*>()->value(), kItems);
        EXPECT_GT(ticks, 0);
    }
}

} // namespace
} // namespace zd

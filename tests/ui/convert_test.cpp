// Convert from the window: the checks before a run, the progress window, the
// stop question and the totals.

#include "inputs/input_list.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/setting_codes.h"
#include "strings/string_table.h"
#include "support/make_gif.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "ui/convert_dialog.h"
#include "ui/failed_files_window.h"
#include "ui/main_window.h"
#include "ui_support.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeView>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace zd {
namespace {

namespace fs = std::filesystem;
using test::RecordingSeam;
using test::Soon;
using test::WaitUntil;

// Each test gets a fresh main window over its own settings, input list and recording seam, with
// defaults applied and an empty out folder in a private temporary directory. window_ is declared
// last, so it is destroyed before the records, list and seam it was built on.
class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureApplication();
        FreeImage_Initialise(FALSE);
        BuildFormatTables();
        BuildStringTable();
        SetDefaults(records_, false);
        window_ = std::make_unique<MainWindow>(records_, list_, seam_);
        window_->start();
        // out exists and is empty from the start, so the refusal checks can assert that it stays
        // empty.
        fs::create_directories(dir_ / "out");
    }

    // Adds a folder of `count` animations as a drop would.
    void addFolder(int count, int frames = 2, int width = 16, int height = 12) {
        // The files are named f0, f1, ... in one folder, so a single addPaths of that folder
        // brings in all of them.
        for (int i = 0; i < count; ++i) {
            const std::string path = dir_ / ("in/f" + std::to_string(i) + ".gif");
            fs::create_directories(fs::path(path).parent_path());
            ASSERT_TRUE(test::WriteGif(path, frames, width, height));
        }
        window_->addPaths({QString::fromStdString(dir_ / "in")});
        // The list is polled until it reaches count rather than read once after addPaths returns.
        ASSERT_TRUE(WaitUntil([&] { return list_.size() == static_cast<size_t>(count); }));
    }
    // Sets the folder through the editable combo's text, as typing would. Blanks and a missing
    // trailing slash reach the checks unchanged.
    void setOutputFolder(const std::string& folder) {
        window_->findChild<QComboBox*>(QStringLiteral("outputFolderBox"))
            ->setEditText(QString::fromStdString(folder));
    }
    // Null until a progress window exists, which is what the polling in convert waits on.
    ConvertDialog* dialog() const { return window_->findChild<ConvertDialog*>(); }
    // What the progress window shows at the end, and the status bar behind it.
    struct End {
        QString title;
        QString label;
        QString failed; // the count of failed files; empty when hidden
        QString status;
    };
    // Converts, doing `whileRunning` with the progress window open; returns
    // what it shows at the end, before OK.
    End convert(std::function<void(ConvertDialog&)> whileRunning = {}) {
        End end;
        // end is filled by this queued callback while runCommand is running, and the OK click at
        // its end closes the progress window. The checks must therefore be queued before
        // runCommand is called, and end is only complete once that call has returned.
        Soon([&] {
            ASSERT_TRUE(WaitUntil([&] { return dialog() != nullptr; }));
            ConvertDialog& window = *dialog();
            if (whileRunning) {
                whileRunning(window);
            }
            auto* ok = window.findChild<QPushButton*>(QStringLiteral("ok"));
            // OK turning enabled marks the end of the run; large inputs get up to 30 seconds.
            ASSERT_TRUE(WaitUntil([&] { return ok->isEnabled(); }, 30000));
            auto* failed = window.findChild<QLabel*>(QStringLiteral("failedCount"));
            // The failed-count label is read only when visible, so an empty failed field means the
            // label was hidden.
            end = {window.windowTitle(),
                   window.findChild<QLabel*>(QStringLiteral("currentFile"))->text(),
                   failed->isVisible() ? failed->text() : QString(), window_->statusText()};
            ok->click();
        });
        window_->runCommand(Command::Convert);
        return end;
    }

    test::TempDir dir_;
    Settings records_;
    InputList list_;
    RecordingSeam seam_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(ConvertTest, ChecksRefuseWithTheirWarningAndStatus) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString warning;
        QString status;
    };
    const QString stopped = "Conversion stopped";
    // The expected warning quotes this path with a "/" appended.
    const std::string missing = dir_ / "no such folder";
    // The cases run in order on one window, and each arrange changes only what its own check
    // needs. The file added in the second case stays for all later ones, and each later case first
    // undoes the condition the previous case tripped, so each attempt fails exactly one check.
    const Case cases[] = {
        {"empty list", [] {}, "No input file(s) found. Please, add valid file(s) and try again!",
         stopped},
        {"no output folder",
         [&] {
             addFolder(1);
             // Blanks only, which the check treats as an empty field.
             setOutputFolder("   ");
         },
         "The output folder's field is empty. Please, select existed output folder and try "
         "again!",
         stopped},
        {"missing output folder", [&] { setOutputFolder(missing); },
         QString::fromStdString("The following output folder is invalid or doesn't exist:\n" +
                                missing + "/\n\nPlease, correct the output path and try again!"),
         stopped},
        {"width 0",
         [&] {
             // Fixes the missing-folder case before turning on resizing with a zero width.
             setOutputFolder(dir_ / "out");
             records_.conversion.transform.doImageResize = 1;
             records_.conversion.transform.imageWidth = 0;
             records_.conversion.transform.imageHeight = 100;
         },
         "Invalid resize width value!", stopped},
        {"height 0",
         [&] {
             records_.conversion.transform.imageWidth = 100;
             records_.conversion.transform.imageHeight = 0;
         },
         "Invalid resize height value!", stopped},
        {"font",
         [&] {
             // Resizing is turned off so the watermark checks are reached. These later refusals
             // leave the status at "Preparing..." instead of "Conversion stopped".
             records_.conversion.transform.doImageResize = 0;
             records_.conversion.watermark.doWatermark = kTextWatermark;
             records_.conversion.watermark.font = "NoSuchFontFamily";
         },
         "Unable to load selected font for a watermark: NoSuchFontFamily", "Preparing..."},
        {"no picture",
         [&] {
             records_.conversion.watermark.doWatermark = kImageWatermark;
             records_.conversion.watermark.image = "";
         },
         "Selected watermark image is invalid/empty!", "Preparing..."},
        {"missing picture", [&] { records_.conversion.watermark.image = dir_ / "mark.png"; },
         QString::fromStdString("Unable to load selected file as a watermark image: " +
                                dir_ / "mark.png"),
         "Preparing..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seam_.messages.clear();
        c.arrange();
        window_->runCommand(Command::Convert);
        // Exactly one warning per refused attempt; a second message would mean a check ran past
        // its refusal.
        ASSERT_EQ(seam_.messages.size(), 1u);
        EXPECT_EQ(seam_.messages[0].kind, DesktopSeam::Kind::Warning);
        EXPECT_EQ(seam_.messages[0].title, "Warning");
        EXPECT_EQ(seam_.messages[0].text, c.warning);
        EXPECT_EQ(window_->statusText(), c.status);
        // No refusal writes anything to the output folder.
        EXPECT_TRUE(fs::is_empty(dir_ / "out"));
    }
}

TEST_F(ConvertTest, ConvertsWhatTheConsoleConverts) {
    addFolder(6);
    setOutputFolder(dir_ / "out"); // no "/": the folder gets one
    const End end = convert();
    EXPECT_EQ(end.title, "Conversion complete (6/6)");
    EXPECT_EQ(end.label, "Files converted: 6 of 6");
    EXPECT_EQ(end.failed, "");
    // Behind the totals, not only once they are closed.
    EXPECT_EQ(end.status, "Conversion complete");
    EXPECT_EQ(window_->statusText(), "Conversion complete");
    // The recent-folders record starts with the folder in its slash-ended form.
    EXPECT_EQ(records_.interface.recentOutFolders.substr(0, (dir_ / "out/").size()), dir_ / "out/");
    fs::create_directories(dir_ / "console");
    test::RunProgram({"-i", dir_ / "in", "-o", dir_ / "console", "-q"});
    // The window's run and the console run with -q on the same inputs must give the same file
    // names with the same bytes.
    EXPECT_EQ(test::Snapshot(dir_ / "out"), test::Snapshot(dir_ / "console"));
    // Six files of two frames each, with one output file per frame, as in the 120-file count
    // below: 6 × 2 = 12.
    EXPECT_EQ(test::Snapshot(dir_ / "out").size(), 12u);
}

// Files big enough that the third is still in hand when the question comes.
TEST_F(ConvertTest, StopQuestionAnsweredYesStopsAfterTheFileInHand) {
    // A watermark showing %n% converts one file at a time: the count is exact.
    records_.conversion.watermark.doWatermark = kTextWatermark;
    records_.conversion.watermark.text = "%n%";
    // 40 frames per file keeps output counts at multiples of 40, so the count shows exactly how
    // many files were finished.
    addFolder(10, 40, 320, 240);
    setOutputFolder(dir_ / "out");
    // The seam answers the stop question from this queue: yes, once.
    seam_.answers = {true};
    const End end = convert([&](ConvertDialog& window) {
        // Rejecting the progress window once the third file is in hand asks the stop question
        // through the seam rather than closing the window.
        ASSERT_TRUE(WaitUntil([&] { return window.windowTitle() == "Converting (3/10)"; }, 30000));
        window.reject();
    });
    // The title keeps the file reached, 3 of 10, with the word changed to stopped.
    EXPECT_EQ(end.title, "Conversion stopped (3/10)");
    EXPECT_EQ(end.label, "Conversion stopped");
    EXPECT_EQ(end.status, "Conversion stopped");
    EXPECT_EQ(window_->statusText(), "Conversion stopped");
    ASSERT_EQ(seam_.questions.size(), 1u);
    EXPECT_EQ(seam_.questions[0].text, "Do you want to break the conversion?");
    // The third file was finished: 40 frames each of files 1 to 3.
    EXPECT_EQ(test::Snapshot(dir_ / "out").size(), 120u);
}

TEST_F(ConvertTest, StopQuestionAnsweredNoLetsTheRunFinish) {
    addFolder(4, 20, 160, 120);
    setOutputFolder(dir_ / "out");
    // Rejected at once and answered no, the run must go on to all four files.
    seam_.answers = {false};
    const End end = convert([&](ConvertDialog& window) { window.reject(); });
    EXPECT_EQ(end.title, "Conversion complete (4/4)");
    EXPECT_EQ(end.label, "Files converted: 4 of 4");
}

TEST_F(ConvertTest, FailedFilesAreListedInTheirWindowAndMarkedInTheList) {
    addFolder(2);
    test::TempDir& dir = dir_;
    // A file that opens like a GIF but has no trailer, which produces the reason text below.
    dir.write("in/broken.gif", "GIF89a broken");
    const QString broken = QString::fromStdString(dir_ / "in/broken.gif");
    const QString reason = "cannot read it as a GIF: the file ends before its trailer";
    window_->addPaths({broken});
    // Three entries: the two good files plus the broken one added on its own.
    ASSERT_TRUE(WaitUntil([&] { return list_.size() == 3; }));
    setOutputFolder(dir_ / "out");
    std::vector<std::pair<QString, QString>> rows;
    bool okHasFocus = false;
    const End end = convert([&](ConvertDialog& window) {
        auto* failures = window.findChild<QPushButton*>(QStringLiteral("failures"));
        ASSERT_TRUE(WaitUntil([&] { return failures->isVisible(); }, 30000));
        // Clicking the failures button opens the failed-files window inside the click, so the
        // inspection is queued first. It copies the table's rows, presses Copy, then closes the
        // window with Escape, which lets the click return.
        Soon([&] {
            auto* shown = window.findChild<FailedFilesWindow*>();
            if (!shown) {
                ADD_FAILURE() << "no failed-files window";
                return;
            }
            auto* table = shown->findChild<QTableWidget*>(QStringLiteral("failedFilesTable"));
            for (int row = 0; table && row < table->rowCount(); ++row) {
                rows.emplace_back(table->item(row, 0)->text(), table->item(row, 1)->text());
            }
            shown->findChild<QPushButton*>(QStringLiteral("copy"))->click();
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        failures->click();
        // Checked after the failed-files window has closed: focus must be back on OK, not on the
        // failures button.
        okHasFocus = window.focusWidget() == window.findChild<QPushButton*>(QStringLiteral("ok"));
    });
    // The totals as the table words them; the failed count on a line of its
    // own, under the bar.
    EXPECT_EQ(end.label, "Files converted: 2 of 3");
    EXPECT_EQ(end.failed, "1 failed");
    EXPECT_EQ(end.status, "Conversion complete");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], std::make_pair(broken, reason));
    // Copy gives one line per row: the path, a tab, the reason, then a newline.
    EXPECT_EQ(seam_.clipboard, std::vector<QString>{broken + "\t" + reason + "\n"});
    EXPECT_TRUE(okHasFocus) << "Enter would open the list again";

    // The list marks the failed row with a sign, with the reason under its
    // path for the mouse and for a screen reader, until the next run. The
    // other rows keep the sign's room, so that all paths start in one column.
    const QAbstractItemModel* model = window_->fileList()->model();
    // True when the row's icon, drawn at 16 pixels, has no pixel with alpha above zero: the
    // transparent placeholder that good rows carry.
    auto blank = [](const QModelIndex& index) {
        const QImage picture =
            qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).pixmap(16).toImage();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(picture.pixel(x, y)) != 0) {
                    return false;
                }
            }
        }
        return true;
    };
    int failedRow = -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const bool failed = index.data().toString() == broken;
        failedRow = failed ? row : failedRow;
        EXPECT_FALSE(index.data(Qt::DecorationRole).isNull()) << row;
        EXPECT_EQ(blank(index), !failed) << row;
        // The failed row's tooltip and accessible description are its path, a newline, then the
        // reason; the other rows give their path alone.
        const QString whole = failed ? broken + "\n" + reason : index.data().toString();
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), whole);
        EXPECT_EQ(index.data(Qt::AccessibleDescriptionRole).toString(), whole);
    }
    ASSERT_GE(failedRow, 0);

    // From the keyboard: the status bar says why while the failed row is
    // current, and shows its own line again once another row is.
    QTreeView* list = window_->fileList();
    list->setFocus();
    // Starts on a row other than the failed one, so that the next setCurrentIndex is a real change
    // of the current row.
    list->setCurrentIndex(model->index(failedRow == 0 ? 1 : 0, 0));
    EXPECT_EQ(window_->statusBar()->currentMessage(), "");
    list->setCurrentIndex(model->index(failedRow, 0));
    // Too narrow for the whole reason, at a large font: shortened, it stays
    // clear of the file count by a gap.
    const QFont font = window_->statusBar()->font();
    QFont large = font;
    large.setPointSizeF(font.pointSizeF() * 1.5);
    window_->statusBar()->setFont(large);
    // A 1.5× font at the minimum width leaves too little room for the whole reason.
    window_->resize(window_->minimumWidth(), window_->height());
    QApplication::processEvents();
    // Moving away and back makes the message be worked out again at the new font and width.
    list->setCurrentIndex(model->index(failedRow == 0 ? 1 : 0, 0));
    list->setCurrentIndex(model->index(failedRow, 0));
    const QString shortened = window_->statusBar()->currentMessage();
    ASSERT_NE(shortened, reason);
    ASSERT_TRUE(shortened.endsWith(QChar(0x2026))) << shortened.toStdString();
    const QFontMetrics metrics = window_->statusBar()->fontMetrics();
    const auto* count = window_->statusBar()->findChild<QLabel*>(QStringLiteral("fileCount"));
    ASSERT_NE(count, nullptr);
    // The gap between the message's end and the file count label, measured as count->x minus 6 and
    // the text's advance, must be at least one average character width.
    EXPECT_GE(count->x() - (6 + metrics.horizontalAdvance(shortened)), metrics.averageCharWidth());
    window_->statusBar()->setFont(font);
    window_->resize(1000, window_->height()); // room for the whole reason
    list->setCurrentIndex(model->index(failedRow == 0 ? 1 : 0, 0));
    list->setCurrentIndex(model->index(failedRow, 0));
    EXPECT_EQ(window_->statusBar()->currentMessage(), reason);
    // Down from row 0, otherwise Up: either way the cursor leaves the failed row, which clears the
    // message and brings the status line back.
    QTest::keyClick(list, failedRow == 0 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(window_->statusBar()->currentMessage(), "");
    EXPECT_EQ(window_->statusText(), "Conversion complete");

    // The broken file is replaced by a valid one-frame GIF, so the next run has no failures.
    ASSERT_TRUE(test::WriteGif(dir_ / "in/broken.gif", 1, 8, 8));
    EXPECT_EQ(convert().label, "Files converted: 3 of 3");
    for (int row = 0; row < model->rowCount(); ++row) {
        // With no failed row left, no row keeps even the transparent placeholder.
        EXPECT_TRUE(model->index(row, 0).data(Qt::DecorationRole).isNull()) << row;
    }
}

TEST(FailedFilesWindowTest, ThousandsOfFailuresFitTheScreenAndScroll) {
    test::EnsureApplication();
    BuildStringTable();
    // Path lengths cycle through seven values, 0 to 120 extra x's in steps of 20; for example, i =
    // 13 gives 13 % 7 × 20 = 120 x's, then "13.gif".
    std::vector<FileOutcome> failures(1000);
    for (size_t i = 0; i < failures.size(); ++i) {
        failures[i].inputPath =
            "/photos/" + std::string(i % 7 * 20, 'x') + std::to_string(i) + ".gif";
        failures[i].failures = {
            Failure{FailureCode::NotAGif, failures[i].inputPath,
                    "cannot read it as a GIF: the file ends before its trailer"}};
    }
    RecordingSeam seam;
    FailedFilesWindow window(nullptr, seam, failures);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    // A thousand rows must not grow the window past the available screen area; the table scrolls
    // instead.
    EXPECT_LE(window.frameGeometry().height(), screen.height());
    EXPECT_LE(window.frameGeometry().width(), screen.width());
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("failedFilesTable"));
    EXPECT_EQ(table->rowCount(), 1000);
    EXPECT_TRUE(table->verticalScrollBar()->isVisible());
    // Copy gives every row, whatever is in view.
    EXPECT_EQ(window.copyText().count(QLatin1Char('\n')), 1000);
}

// In a narrow window the reasons keep their words and the paths give way,
// shortened in the middle.
TEST(FailedFilesWindowTest, LongPathsGiveWayToTheirReasons) {
    test::EnsureApplication();
    BuildStringTable();
    std::vector<FileOutcome> failures(2);
    for (size_t i = 0; i < failures.size(); ++i) {
        // Two paths of more than 200 characters, far wider than the 600-pixel window below.
        failures[i].inputPath = "/photos/" + std::string(200, 'x') + std::to_string(i) + ".gif";
        failures[i].failures = {
            Failure{FailureCode::NotAGif, failures[i].inputPath,
                    "cannot read it as a GIF: the file ends before its trailer"}};
    }
    RecordingSeam seam;
    FailedFilesWindow window(nullptr, seam, failures);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(600, 300);
    // A short wait lets the resize reach the table's column layout before widths are read.
    QTest::qWait(20);
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("failedFilesTable"));
    const int reasonText = table->fontMetrics().horizontalAdvance(table->item(0, 1)->text());
    // The reason column is at least as wide as the reason's text, so the reason is not shortened.
    EXPECT_GE(table->columnWidth(1), reasonText);
    // Both columns together fit the viewport, so the room the reason needs is taken from the path
    // column.
    EXPECT_LE(table->columnWidth(0) + table->columnWidth(1), table->viewport()->width());
    EXPECT_EQ(table->textElideMode(), Qt::ElideMiddle);
    // The accessible description carries the full path, even though the visible text is shortened
    // in the middle.
    EXPECT_EQ(table->item(0, 0)->data(Qt::AccessibleDescriptionRole).toString(),
              table->item(0, 0)->text());
}

} // namespace
} // namespace zd

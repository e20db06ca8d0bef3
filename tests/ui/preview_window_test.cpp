/*
 * Drives the main window's preview window with Qt Test, using three GIF fixtures, and checks it
 * against real conversions. SetUp builds the format and string tables and the default settings,
 * starts the main window and adds the fixtures, so rows 0, 1 and 2 are the moon, porsche and
 * bad-magic files. Each test picks a row with select, then polls settled until the preview names
 * that file and has finished working. convert runs the same settings through the conversion engine
 * into a scratch folder and returns the written files by name. The preview's byte counts and
 * summaries are compared with those files.
 */
#include "ui/preview_window.h"

#include "engine/conversion_run.h"
#include "engine/job/conversion_job.h"
#include "inputs/input_list.h"
#include "platform/run_progress.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/setting_codes.h"
#include "strings/string_table.h"
#include "support/kept_outcomes.h"
#include "support/make_gif.h"
#include "support/temp_dir.h"
#include "ui/file_list_model.h"
#include "ui/main_window.h"
#include "ui/preferences/preferences_window.h"
#include "ui_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSlider>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>

namespace zd {
namespace {

namespace fs = std::filesystem;
using test::Soon;
using test::WaitUntil;

// Joins the fixture folder, taken from the build-time ZD_FIXTURES macro, with a file name; nothing
// checks that the file exists.
std::string Fixture(const std::string& name) {
    return std::string(ZD_FIXTURES) + "/" + name;
}

// Lists each entry the recursive walk visits as its path, a space and, for regular files only, its
// size, so folders end in a bare space. Comparing two such sets shows whether any file was added,
// removed or resized between them.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries.insert(entry.path().string() + " " +
                       (entry.is_regular_file() ? std::to_string(entry.file_size()) : ""));
    }
    return entries;
}

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object comes first because Qt widgets cannot be made without one.
        test::EnsureApplication();
        BuildFormatTables();
        BuildStringTable();
        SetDefaults(records_, false);
        // The settings file is placed in the temporary folder, so anything saved during a test
        // shows up in the Listing of dir_ and not in a user's configuration.
        records_.interface.settingsFilePath = dir_ / "config.ini";
        window_ = std::make_unique<MainWindow>(records_, list_, seam_);
        window_->start();
        // The tests rely on the rows following this order: 0 is the 14-frame moon, 1 the 320 x 200
        // single-frame porsche, 2 the bad-magic file that cannot be read.
        for (const char* name :
             {"imagegif_moon_impact.gif", "giflib_porsche.gif", "nsgif_afl-000028-badmagic.gif"}) {
            AddFile(list_, Fixture(name), "", window_->gathering());
        }
        window_->showAddedFiles();
    }

    // Makes row the current and only selected row, as a click would; the preview follows this
    // selection.
    void select(int row) {
        QItemSelectionModel* selection = window_->fileList()->selectionModel();
        selection->setCurrentIndex(window_->model().index(row),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Waits for the preview of `path` with the settings in hand.
    bool settled(const std::string& path) {
        PreviewWindow* preview = window_->preview();
        // WaitUntil repeats the check until it holds or gives up, and the 20 ms qWait lets queued
        // events and preview work run between checks. Checking working as well as the file keeps a
        // test from reading the numbers of a rendering still in progress.
        return WaitUntil([&] {
            QTest::qWait(20);
            return preview->file() == path && !preview->working();
        });
    }

    // What a conversion with the window's settings writes and says.
    std::map<std::string, std::string> convert(const std::string& path, FileOutcome& outcome) {
        const fs::path out = dir_ / "out";
        fs::create_directories(out);
        // Prepares a job from the same conversion settings the window uses, with jpg files written
        // into dir_/out.
        PreparedJob prepared = PrepareJob(records_.conversion, {out.string(), "jpg"});
        EXPECT_TRUE(prepared.job);
        // A separate one-file input list, so list_ and the window's rows stay untouched.
        InputList list;
        AddFile(list, path, "");
        RunProgress progress;
        progress.reset();
        NameCounters counters = FreshNameCounters();
        test::KeptOutcomes outcomes;
        RunConversion(*prepared.job, list, progress, counters, &outcomes);
        // at(0) throws if the run recorded no outcome, which fails the test instead of reading a
        // missing element.
        outcome = outcomes.all.at(0);
        std::map<std::string, std::string> files;
        // Reads each written file whole into a string keyed by its file name, so callers can
        // compare exact byte counts.
        for (const auto& entry : fs::directory_iterator(out)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
        // The output folder is removed so the next call returns only its own files.
        fs::remove_all(out);
        return files;
    }

    test::TempDir dir_;
    Settings records_;
    InputList list_;
    test::RecordingSeam seam_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(PreviewWindowTest, MenuItemAndF6OpenTheWindow) {
    QMenu* converter = nullptr;
    for (QAction* title : window_->menuBar()->actions()) {
        // Accepts the menu title with or without its mnemonic ampersand.
        if (title->text() == "Con&verter" || title->text().remove('&') == "Converter") {
            converter = title->menu();
        }
    }
    ASSERT_NE(converter, nullptr);
    const QList<QAction*> items = converter->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0]->text().remove('&'), "Convert\tF5");
    // The preview action must be the second item, directly after Convert.
    EXPECT_EQ(items[1], window_->previewAction());
    EXPECT_EQ(items[1]->text(), "P&review...\tF6");

    // The preview window is created on demand: none exists until the action first fires.
    EXPECT_EQ(window_->preview(), nullptr);
    // A key shortcut reaches only an active window, so the main window is activated and waited for
    // before F6 is sent.
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F6);
    ASSERT_NE(window_->preview(), nullptr);
    EXPECT_TRUE(window_->preview()->isVisible());
    EXPECT_FALSE(window_->preview()->isModal());
    EXPECT_EQ(window_->preview()->windowTitle(), "Preview");
    EXPECT_EQ(window_->preview()->summary(), "Select a file in the list to see it here.");
}

// The window follows the selected row; its numbers are those of the files a
// conversion with the same settings writes, frame by frame, and a file that
// fails shows the conversion's reason. Nothing is written meanwhile.
TEST_F(PreviewWindowTest, FollowsTheSelectionWithTheNumbersOfARealConversion) {
    ConversionSettings& settings = records_.conversion;
    // All GIF frames are loaded, the picture is resized with width and height both 50 under unit
    // code 1, and a solid frame is added. The expected converted sizes below are half the
    // originals: 116 x 100 gives 58 x 50, and 320 x 200 gives 160 x 100.
    settings.input.gifFrameLoading = kAllFrames;
    settings.transform.doImageResize = 1;
    settings.transform.imageWidth = 50;
    settings.transform.imageWidthUnit = 1;
    settings.transform.imageHeight = 50;
    settings.transform.imageHeightUnit = 1;
    settings.frame.doFrame = kSolidFrame;
    settings.frame.solidLeft = settings.frame.solidRight = 3;
    settings.frame.solidTop = settings.frame.solidBottom = 2;
    // Snapshots taken before previewing; the comparisons after the three selections show that
    // previewing wrote nothing here or among the fixtures.
    const std::set<std::string> before = Listing(dir_.path());
    const std::set<std::string> fixturesBefore = Listing(ZD_FIXTURES);

    window_->previewAction()->trigger();
    PreviewWindow* preview = window_->preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->findChild<QWidget*>("original")->accessibleName(), "Original");
    EXPECT_EQ(preview->findChild<QWidget*>("converted")->accessibleName(), "Converted");

    const std::string moon = Fixture("imagegif_moon_impact.gif");
    select(0);
    ASSERT_TRUE(settled(moon));
    auto* slider = preview->findChild<QSlider*>("frameSlider");
    ASSERT_TRUE(slider->isVisible());
    // A maximum of 13 means 14 frames, indexed 0 to 13.
    EXPECT_EQ(slider->maximum(), 13);
    // Slider value 4 is the fifth frame. The conversion below names that frame [5], so its byte
    // count is compared with imagegif_moon_impact[5].jpg.
    slider->setValue(4);
    ASSERT_TRUE(settled(moon));
    EXPECT_EQ(preview->frameShown(), 4);
    const qint64 fifth = preview->encodedBytes();
    const QString moonSummary = preview->summary();
    EXPECT_EQ(preview->convertedImage().size(), QSize(58, 50));
    EXPECT_EQ(preview->originalImage().size(), QSize(116, 100));

    const std::string porsche = Fixture("giflib_porsche.gif");
    select(1);
    ASSERT_TRUE(settled(porsche));
    const qint64 single = preview->encodedBytes();
    const QString porscheSummary = preview->summary();
    EXPECT_EQ(preview->convertedNote(), "");
    EXPECT_TRUE(preview->findChild<QCheckBox*>("actualSize")->isEnabled());
    EXPECT_EQ(preview->findChild<QLabel*>("fileName")->text(), "giflib_porsche.gif");
    EXPECT_EQ(preview->findChild<QLabel*>("fileName")->toolTip(), QString::fromStdString(porsche));
    // A single-frame file hides the frame slider.
    EXPECT_FALSE(preview->findChild<QSlider*>("frameSlider")->isVisible());

    const std::string bad = Fixture("nsgif_afl-000028-badmagic.gif");
    select(2);
    ASSERT_TRUE(settled(bad));
    const QString badSummary = preview->summary();
    // -1 stands for no encoded size when the file cannot be converted.
    EXPECT_EQ(preview->encodedBytes(), -1);
    EXPECT_TRUE(preview->convertedImage().isNull());
    // The panes say there is nothing to show, and there is no actual size.
    EXPECT_EQ(preview->originalNote(), "This file cannot be read.");
    EXPECT_EQ(preview->convertedNote(), "This file cannot be converted.");
    EXPECT_FALSE(preview->findChild<QCheckBox*>("actualSize")->isEnabled());
    EXPECT_EQ(preview->findChild<QLabel*>("fileName")->text(), "nsgif_afl-000028-badmagic.gif");

    EXPECT_EQ(Listing(dir_.path()), before);
    EXPECT_EQ(Listing(ZD_FIXTURES), fixturesBefore);

    FileOutcome outcome;
    std::map<std::string, std::string> written = convert(moon, outcome);
    // One JPEG per frame, so 14 files.
    ASSERT_EQ(written.size(), 14U);
    const std::string& frame5 = written["imagegif_moon_impact[5].jpg"];
    EXPECT_EQ(fifth, static_cast<qint64>(frame5.size()));
    // Formats a byte count as KB with one decimal; for example, 2048 bytes gives 2.0.
    auto kb = [](size_t bytes) {
        return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 1);
    };
    // Under 1024 bytes the summary gives bytes alone; otherwise it gives KB and then exact bytes.
    // For example, 1536 bytes reads 1.5 KB (1536 bytes). A moving picture also says per frame.
    EXPECT_EQ(moonSummary,
              QStringLiteral("116 x 100, 14 frames -> 58 x 50, %1 per frame")
                  .arg(frame5.size() < 1024 ? QString::number(frame5.size()) + " bytes"
                                            : kb(frame5.size()) + " KB (" +
                                                  QString::number(frame5.size()) + " bytes)"));

    written = convert(porsche, outcome);
    ASSERT_EQ(written.size(), 1U);
    const std::string& still = written.begin()->second;
    EXPECT_EQ(single, static_cast<qint64>(still.size()));
    // The porsche summary is expected in the KB form, with the singular 1 frame and no per frame.
    EXPECT_EQ(porscheSummary, QStringLiteral("320 x 200, 1 frame -> 160 x 100, %1 KB (%2 bytes)")
                                  .arg(kb(still.size()))
                                  .arg(still.size()));

    // The failing file writes nothing. Its preview summary must quote the engine's own reason word
    // for word.
    written = convert(bad, outcome);
    EXPECT_TRUE(written.empty());
    ASSERT_FALSE(outcome.reason().empty());
    EXPECT_EQ(badSummary,
              QString::fromStdString("This file cannot be converted: " + outcome.reason()));

    // No selection, nothing shown.
    window_->fileList()->selectionModel()->clearSelection();
    // settled("") waits for the preview to drop its file once nothing is selected.
    ASSERT_TRUE(settled(""));
    EXPECT_TRUE(preview->originalImage().isNull());

    // Nor once the list is emptied, the selection gone with it.
    select(1);
    ASSERT_TRUE(settled(porsche));
    // Command::New empties the list, and the selection goes with it.
    window_->runCommand(Command::New);
    ASSERT_TRUE(settled(""));
    EXPECT_EQ(preview->summary(), "Select a file in the list to see it here.");
}

// Settings tried in the preferences show before OK; Cancel goes back to the
// ones that stand, OK keeps the new ones.
TEST_F(PreviewWindowTest, ShowsTheSettingsBeingEdited) {
    window_->previewAction()->trigger();
    PreviewWindow* preview = window_->preview();
    const std::string porsche = Fixture("giflib_porsche.gif");
    select(1);
    ASSERT_TRUE(settled(porsche));
    const QSize plain = preview->convertedImage().size();
    // With the default settings, porsche converts at its own 320 x 200.
    EXPECT_EQ(plain, QSize(320, 200));

    // The first pass cancels and the second accepts. Both start from the same standing settings
    // because the first pass is rejected.
    for (bool keep : {false, true}) {
        QSize tried;
        // The body is handed to Soon before runCommand opens the preferences, and it first waits
        // for the PreferencesWindow to appear. It therefore edits the dialog while the dialog is
        // open.
        Soon([&] {
            ASSERT_TRUE(WaitUntil([&] { return window_->findChild<PreferencesWindow*>(); }));
            auto* preferences = window_->findChild<PreferencesWindow*>();
            auto find = [&](const char* name) {
                return preferences->findChild<QWidget*>(QString::fromLatin1(name));
            };
            // Widgets are found by object names that match the settings keys. Width 80 and height
            // 50 under unit index 0 are expected to give 80 x 50.
            qobject_cast<QCheckBox*>(find("Transform/Do Image Resize"))->setChecked(true);
            qobject_cast<QLineEdit*>(find("Transform/Image Width"))->setText("80");
            qobject_cast<QComboBox*>(find("Transform/Image Width Unit"))->setCurrentIndex(0);
            qobject_cast<QLineEdit*>(find("Transform/Image Height"))->setText("50");
            qobject_cast<QComboBox*>(find("Transform/Image Height Unit"))->setCurrentIndex(0);
            // This wait is not asserted; tried records the size seen before the dialog closes, and
            // it is checked afterwards.
            WaitUntil([&] { return preview->convertedImage().size() == QSize(80, 50); });
            tried = preview->convertedImage().size();
            if (keep) {
                preferences->accept();
            } else {
                preferences->reject();
            }
        });
        window_->runCommand(Command::Preferences);
        // Streaming keep labels which pass failed.
        EXPECT_EQ(tried, QSize(80, 50)) << keep;
        ASSERT_TRUE(settled(porsche));
        EXPECT_EQ(preview->convertedImage().size(), keep ? QSize(80, 50) : plain) << keep;
    }
}

// The window opens beside the main one and never over its menu bar; after
// that it keeps the size and place it was given. Escape and Ctrl+W close it.
TEST_F(PreviewWindowTest, OpensBesideTheWindowKeepsItsPlaceAndClosesFromTheKeyboard) {
    // With the main window in the corner, the preview has to be placed beside it without covering
    // the menu bar.
    window_->move(0, 0);
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->previewAction()->trigger();
    PreviewWindow* preview = window_->preview();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    // The menu bar's rectangle in global coordinates, so it can be compared with the preview's
    // frame.
    const QRect menuBar(window_->menuBar()->mapToGlobal(QPoint(0, 0)), window_->menuBar()->size());
    EXPECT_FALSE(preview->frameGeometry().intersects(menuBar));
    const QRect screen = preview->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(preview->frameGeometry()));

    // Escape and the platform's Close shortcut are each tried once.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        // A place is set by hand on each pass; after closing and reopening with F6, the geometry
        // must match it exactly.
        preview->move(40, 120);
        preview->resize(500, 380);
        const QRect place = preview->geometry();
        QApplication::setActiveWindow(preview);
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
        QTest::keySequence(preview, keys);
        EXPECT_FALSE(preview->isVisible());
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_F6);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
        EXPECT_EQ(preview->geometry(), place);
    }
}

// A picture smaller than its pane is drawn larger only by whole steps, up to
// 8 times its size; one larger than the pane is made to fit.
TEST_F(PreviewWindowTest, SmallPicturesAreNotBlownUpToFillThePane) {
    // Writes the 40 x 30 picture whose zoomed sizes are checked below. It becomes row 3, after the
    // three fixtures.
    const std::string tiny = dir_ / "tiny.gif";
    ASSERT_TRUE(test::WriteGif(tiny, 1, 40, 30));
    AddFile(list_, tiny, "", window_->gathering());
    window_->showAddedFiles();
    window_->previewAction()->trigger();
    PreviewWindow* preview = window_->preview();
    // In a 900 x 700 window the pane has room for more than 8 times, so the zoom stops at the cap:
    // 320 x 240.
    preview->resize(900, 700);
    select(3);
    ASSERT_TRUE(settled(tiny));
    // The short wait lets layout and painting catch up with the resize before sizes are read.
    QTest::qWait(20);
    EXPECT_EQ(preview->convertedShownSize(), QSize(40 * 8, 30 * 8));

    preview->resize(300, 250);
    QTest::qWait(20);
    const QSize pane = preview->findChild<QWidget*>("converted")->size();
    // The largest whole zoom that fits the pane; for example, a 250 x 180 pane gives min(6, 6) =
    // 6.
    const int zoom = std::min(pane.width() / 40, pane.height() / 30);
    ASSERT_LT(zoom, 8);
    EXPECT_EQ(preview->convertedShownSize(), QSize(40 * zoom, 30 * zoom));

    select(1); // 320 x 200 in a pane smaller than that
    ASSERT_TRUE(settled(Fixture("giflib_porsche.gif")));
    QTest::qWait(20);
    // A picture larger than the pane is scaled down, so it shows narrower than its 320 pixels.
    EXPECT_LT(preview->convertedShownSize().width(), 320);
}

} // namespace
} // namespace zd

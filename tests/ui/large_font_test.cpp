// Every window and dialog the program opens, with a font half as large again
// as the usual one (what fonts set to 144 dpi give): no text wider or taller
// than its label or button, no two controls over each other, and everything
// inside its window.

#include "inputs/input_list.h"
#include "platform/run_progress.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "strings/string_table.h"
#include "support/make_gif.h"
#include "support/temp_dir.h"
#include "ui/about_box.h"
#include "ui/add_chooser.h"
#include "ui/common/ui_text.h"
#include "ui/convert_dialog.h"
#include "ui/converter_finder.h"
#include "ui/failed_files_window.h"
#include "ui/file_list_model.h"
#include "ui/main_window.h"
#include "ui/preferences/preferences_window.h"
#include "ui/preview_window.h"
#include "ui/progress_dialog.h"
#include "ui/themes/theme_images.h"
#include "ui/uninstall_prompt.h"
#include "ui_support.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QTreeView>

#include <filesystem>
#include <gtest/gtest.h>

namespace zd {
namespace {

using test::Soon;
using test::WaitUntil;

// The controls a person reads or uses, as shown: not the parts of a drop-down,
// a spin box or a scrolling view, which their owner places.
std::vector<QWidget*> Controls(QWidget* window) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Hidden widgets, and widgets inside another top-level window parented here, have no place
        // within this window and are skipped.
        if (!widget->isVisibleTo(window) || widget->window() != window) {
            continue;
        }
        // Containers such as plain QWidget or QFrame groups are not controls; only widgets that
        // show text or take input are.
        const bool control =
            qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
            qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
            qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QProgressBar*>(widget) ||
            qobject_cast<QSlider*>(widget) || qobject_cast<QAbstractScrollArea*>(widget);
        bool part = false;
        // Any drop-down, spin box or scroll view between the widget and the window marks the
        // widget as an inner part. Examples are a combo box's line edit, or the viewport and
        // scroll bars of a tree view.
        for (QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
            part = part || qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up) ||
                   qobject_cast<QAbstractScrollArea*>(up);
        }
        if (control && !part) {
            controls.push_back(widget);
        }
    }
    return controls;
}

// Builds "ClassName objectName "text"" for failure messages; the text is taken only from labels
// and buttons.
QString Describe(const QWidget* widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
    }
    return QString::fromLatin1(widget->metaObject()->className()) + " " + widget->objectName() +
           " \"" + text + "\"";
}

// The room a control's text needs, or an empty size when it has none to fit.
QSize TextNeeds(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // A label that shows a pixmap, or has no text, needs no room for text.
        if (label->text().isEmpty() || !label->pixmap().isNull()) {
            return {};
        }
        if (label->wordWrap()) {
            // A wrapping label can take any width, so only the height its text needs at its
            // current width is checked; the width 0 always passes.
            return {0, label->heightForWidth(label->width())};
        }
        return label->sizeHint();
    }
    // Check boxes and radio buttons are measured by their full size hint, which includes the
    // indicator.
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
        return widget->sizeHint();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        QString text = button->text();
        // The mnemonic ampersand is not drawn, so "&OK" is measured as "OK": its advance plus 8
        // pixels of margin, and one font line high.
        text.remove(QLatin1Char('&'));
        if (text.isEmpty()) {
            return {};
        }
        const QFontMetrics metrics(button->font());
        return {metrics.horizontalAdvance(text) + 8, metrics.height()};
    }
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)) {
        // For line edits and drop-downs only the height is checked, one font line plus 2 pixels;
        // their width is left to the layout.
        return {0, QFontMetrics(widget->font()).height() + 2};
    }
    return {};
}

void ExpectFits(QWidget* window, const char* name) {
    SCOPED_TRACE(name);
    const std::vector<QWidget*> controls = Controls(window);
    // An empty control list fails, so a window that has not been built yet cannot pass by having
    // nothing to check.
    EXPECT_FALSE(controls.empty());
    for (QWidget* control : controls) {
        // Positions are mapped into window coordinates, so a control nested in group boxes is
        // still checked against the window's own rect.
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(window->rect().contains(place))
            << Describe(control).toStdString() << " at " << place.x() << "," << place.y() << " "
            << place.width() << "x" << place.height() << " in " << window->width() << "x"
            << window->height();
        const QSize needs = TextNeeds(control);
        EXPECT_LE(needs.width(), control->width()) << Describe(control).toStdString();
        EXPECT_LE(needs.height(), control->height()) << Describe(control).toStdString();
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            // Geometry is relative to the parent, so only siblings can be compared directly;
            // controls with different parents are skipped.
            if (controls[i]->parentWidget() != controls[j]->parentWidget()) {
                continue;
            }
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << Describe(controls[i]).toStdString() << " and "
                << Describe(controls[j]).toStdString();
        }
    }
}

// Shows `window`, checks it, and closes it.
void ShowAndCheck(QWidget& window, const char* name) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << name;
    // A short wait after exposure lets layouts settle before anything is measured.
    QTest::qWait(20);
    ExpectFits(&window, name);
    window.close();
}

// Raises the application font before the main window is built, so every widget made afterwards
// takes the large font. TearDown destroys the window before it restores the usual font.
class LargeFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureApplication();
        FreeImage_Initialise(FALSE);
        BuildFormatTables();
        BuildStringTable();
        SetDefaults(records_, false);
        // Anything the window saves lands in the temporary folder.
        records_.interface.settingsFilePath = dir_ / "config.ini";
        usual_ = QApplication::font();
        QFont large = usual_;
        // For example, a 10-point font becomes 15 points.
        large.setPointSizeF(usual_.pointSizeF() * 1.5);
        QApplication::setFont(large);
        // MainWindow keeps references to records_, list_ and seam_, which are declared before
        // window_ and so outlive it.
        window_ = std::make_unique<MainWindow>(records_, list_, seam_);
        window_->start();
    }
    void TearDown() override {
        window_.reset();
        QApplication::setFont(usual_);
    }

    QFont usual_;
    test::TempDir dir_;
    Settings records_;
    InputList list_;
    test::RecordingSeam seam_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(LargeFontTest, TheMainWindowAndItsSmallDialogsGrowWithTheirText) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    ExpectFits(window_.get(), "main window");

    ThemeImages images;
    // Each small dialog is a child of the main window and is shown, checked and closed in turn.
    AddChooser chooser(images, window_.get());
    ShowAndCheck(chooser, "Add chooser");
    ConverterFinder finder(window_.get(), seam_);
    ShowAndCheck(finder, "Find a File Converter");
    AboutBox about(window_.get(), seam_);
    ShowAndCheck(about, "About box");

    RunProgress progress;
    // The progress dialog is only shown here and never run, so it has no work to do.
    ProgressDialog scan(window_.get(), seam_, progress,
                        {UiText("Dialog", "Import Progress"), 10, {}, {}, {}, {}, 0});
    ShowAndCheck(scan, "list progress");

    bool seen = false;
    // RunUninstallPrompt blocks, so the check is queued before the call. It finds the prompt among
    // the top-level widgets by object name and closes it, which lets the call return.
    Soon(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == "uninstallPrompt" && widget->isVisible()) {
                    seen = true;
                    ExpectFits(widget, "uninstall prompt");
                    widget->close();
                }
            }
        },
        100);
    RunUninstallPrompt(seam_);
    EXPECT_TRUE(seen);
}

TEST_F(LargeFontTest, TheConversionWindowsGrowWithTheirText) {
    std::filesystem::create_directories(dir_ / "in");
    for (int i = 0; i < 2; ++i) {
        // Two valid one-frame GIFs and a file that has only a GIF header, so the conversion ends
        // with one failure and the dialog offers its failures button.
        ASSERT_TRUE(test::WriteGif(dir_ / ("in/f" + std::to_string(i) + ".gif"), 1));
    }
    dir_.write("in/broken.gif", "GIF89a broken");
    std::filesystem::create_directories(dir_ / "out");
    window_->addPaths({QString::fromStdString(dir_ / "in")});
    // Adding a folder scans it in the background, so the test waits for all three entries.
    ASSERT_TRUE(WaitUntil([&] { return list_.size() == 3; }));
    window_->findChild<QComboBox*>(QStringLiteral("outputFolderBox"))
        ->setEditText(QString::fromStdString(dir_ / "out"));

    bool ended = false;
    // runCommand(Convert) blocks while the conversion dialog runs, so the checks are queued first;
    // ended proves they ran.
    Soon([&] {
        ASSERT_TRUE(WaitUntil([&] { return window_->findChild<ConvertDialog*>() != nullptr; }));
        ConvertDialog& dialog = *window_->findChild<ConvertDialog*>();
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok"));
        // OK becomes enabled only when the conversion has ended; the wait allows up to 30 s.
        ASSERT_TRUE(WaitUntil([&] { return ok->isEnabled(); }, 30000));
        ended = true;
        ExpectFits(&dialog, "end of a conversion with failures");
        // Queued before the failures button is pressed, so it runs from the event loop once the
        // failed files window exists; it closes that window before OK is clicked.
        Soon([&] {
            auto* failed = dialog.findChild<FailedFilesWindow*>();
            ASSERT_NE(failed, nullptr);
            ExpectFits(failed, "failed files");
            failed->close();
        });
        dialog.findChild<QPushButton*>(QStringLiteral("failures"))->click();
        ok->click();
    });
    window_->runCommand(Command::Convert);
    EXPECT_TRUE(ended);

    // After the preview opens and the first row is selected, the check waits until the preview
    // holds a file and has finished loading it, so the text it measures is final.
    window_->previewAction()->trigger();
    PreviewWindow* preview = window_->preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    window_->fileList()->selectionModel()->setCurrentIndex(
        window_->model().index(0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(WaitUntil([&] { return !preview->file().empty() && !preview->working(); }));
    QTest::qWait(20);
    ExpectFits(preview, "preview");
}

TEST_F(LargeFontTest, EveryPreferencesPageGrowsWithItsText) {
    PreferencesWindow preferences(records_, seam_, window_.get(), 0);
    preferences.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preferences));
    // The pages are shown one at a time in the same open window, and each is checked while it is
    // current.
    for (int page = 0; page < PreferencesWindow::PageCount; ++page) {
        preferences.showPage(page);
        QTest::qWait(20);
        ExpectFits(&preferences, ("preferences page " + std::to_string(page)).c_str());
    }
    preferences.close();
}

} // namespace
} // namespace zd

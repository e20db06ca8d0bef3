/*
 * Shows and drives one conversion run. run() starts RunConversion through BackgroundRun with two
 * callbacks: tick, which reads the shared RunProgress and updates the title, the file label and
 * the bar, and showEnd. showEnd gathers the totals and the failures, enables OK and emits ended.
 * The failures are collected by Failures on the worker side and read only after the run ends.
 * Every close request goes through reject, which asks the stop question while files convert and
 * closes once the run has ended.
 */
#include "ui/convert_dialog.h"

#include "engine/conversion_run.h"
#include "inputs/input_list.h"
#include "platform/path_words.h"
#include "strings/string_table.h"
#include "ui/common/button_mnemonics.h"
#include "ui/common/desktop_seam.h"
#include "ui/common/ui_text.h"
#include "ui/failed_files_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace zd {

namespace {

constexpr int kLabelWidth = 280;

} // namespace

ConvertDialog::ConvertDialog(QWidget* parent, DesktopSeam& seam, const ConversionJob& job,
                             const InputList& list, NameCounters& counters)
    : QDialog(parent), seam_(seam), job_(job), list_(list), counters_(counters),
      label_(new QLabel(this)), failed_(new QLabel(this)), bar_(new QProgressBar(this)),
      ok_(new QPushButton(this)), details_(new QPushButton(this)) {
    // The total comes from the list's size at construction; the title count and the final text use
    // it.
    outcome_.total = static_cast<int>(list.size());
    setWindowTitle(UiText("Dialog", "Convert Progress"));
    setModal(true);
    // A fixed-size window: a title and a close button, nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    label_->setObjectName(QStringLiteral("currentFile"));
    // How many files failed: a line of its own, so that the totals read as
    // the table has them.
    failed_->setObjectName(QStringLiteral("failedCount"));
    failed_->hide();
    bar_->setObjectName(QStringLiteral("convertBar"));
    // One step more than the file count, so the bar is full only after a run that completes. With
    // 4 files the range is 0 to 5, and the last file leaves the bar at 4.
    bar_->setRange(0, outcome_.total + 1);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    // The bar shows no text, so the window title serves as its name for screen readers.
    bar_->setAccessibleName(windowTitle());
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setText(UiText("Dialog", "OK"));
    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Which files failed and why: only there after a run with failures.
    details_->setObjectName(QStringLiteral("failures"));
    details_->setText(UiText("Dialog", "Failed Files"));
    details_->setAccessibleName(UiText("Dialog", "Failed Files Title"));
    details_->hide();
    connect(details_, &QPushButton::clicked, this, &ConvertDialog::showFailures);
    // OK comes first, so it picks its letter before the failures button does.
    GiveButtonsMnemonics({ok_, details_});
    // Measured once; placeControls and tick both rely on this value.
    characterWidth_ = AverageCharacterWidth(label_->font());
    placeControls(false);
}

// 300 x 110 at the usual font; a larger font widens the label by as many
// characters and makes the rows as tall as the text needs. The failed count
// adds a row under the bar.
void ConvertDialog::placeControls(bool failedRow) {
    // At least 280 pixels, or 40 average characters: a width of 7 gives 280, and a width of 9
    // gives 360 and a 380-pixel window.
    labelWidth_ = std::max(kLabelWidth, static_cast<int>(40 * characterWidth_));
    const int text = QFontMetrics(label_->font()).height();
    const int row = std::max(20, text + 4);
    const int button = std::max(25, QFontMetrics(ok_->font()).height() + 10);
    const int detailsWidth =
        std::max(90, QFontMetrics(details_->font()).horizontalAdvance(details_->text()) + 16);
    const int width = labelWidth_ + 20;
    label_->setGeometry(10, 13, labelWidth_, row);
    bar_->setGeometry(10, 20 + row, labelWidth_, row);
    failed_->setGeometry(10, 27 + 2 * row, labelWidth_, row);
    // Without the failed row, the buttons start at 35 + 2 rows; with it, 3 rows and 7 pixels more.
    // With 20-pixel rows this is 75 or 102, which gives a window height of 110 or 137.
    const int buttonsTop = 35 + (failedRow ? 3 * row + 7 : 2 * row);
    ok_->setGeometry(width / 2 - 40, buttonsTop, 80, button);
    details_->setGeometry(width - 10 - detailsWidth, buttonsTop, detailsWidth, button);
    setFixedSize(width, buttonsTop + button + 10);
}

double ConvertDialog::AverageCharacterWidth(const QFont& font) {
    // Averages nine characters of mixed letters, digits and path marks; a zero width, when the
    // font cannot be measured, falls back to 7.
    const double width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("abc123:\\-")) / 9;
    return width > 0 ? width : 7;
}

ConvertOutcome ConvertDialog::run() {
    // The lambdas capture this; the window outlives the run because background_ is destroyed
    // first, as the last member.
    background_.start({[this] {
                           RunConversion(job_, list_, progress_, counters_, &failures_,
                                         DefaultWorkerCount());
                       },
                       [this] { tick(); }, [this] { showEnd(); }});
    // Blocks in a local event loop until accept; by then showEnd has filled outcome_, since OK is
    // enabled only there.
    exec();
    return outcome_;
}

// Substitute fills the table's "Progress" text with the processed count and the total, after the
// given head.
QString ConvertDialog::progressTitle(const QString& head, int processed) const {
    return head + QLatin1Char(' ') +
           ToQString(Substitute(T("Msg", "Progress"), std::to_string(processed),
                                std::to_string(outcome_.total)));
}

void ConvertDialog::tick() {
    const auto [processed, item] = progress_.readProcessedItem();
    // Polls that bring no new file change nothing, so the label and the title are not redrawn
    // needlessly.
    if (processed <= shown_) {
        return;
    }
    shown_ = processed;
    setWindowTitle(progressTitle(UiText("Dialog", "Convert Progress"), processed));
    std::string text = item;
    // Shortens only when the estimated width exceeds the label, with bytes counted as characters.
    // At 280 pixels and a width of 7, a 55-byte path is cut to 40.
    if (labelWidth_ < characterWidth_ * static_cast<double>(text.size())) {
        text = ShortenPath(text, static_cast<int>(labelWidth_ / characterWidth_));
    }
    label_->setText(ToQString(text));
    bar_->setValue(processed);
}

void ConvertDialog::showEnd() {
    outcome_.processed = progress_.readProcessed();
    outcome_.converted = progress_.readDone();
    outcome_.failures = std::move(failures_.all);
    // stopped is set only by askToStop, after a Yes.
    if (outcome_.stopped) {
        setWindowTitle(
            progressTitle(UiText("Msg", "Conversion is not complete"), outcome_.processed));
        label_->setText(UiText("Msg", "Conversion is not complete"));
    } else {
        setWindowTitle(progressTitle(UiText("Msg", "Conversion complete"), outcome_.processed));
        label_->setText(
            ToQString(Substitute(T("Msg", "Files converted"), std::to_string(outcome_.converted),
                                 std::to_string(outcome_.total))));
        // Only a completed run fills the bar's extra step.
        bar_->setValue(outcome_.total + 1);
    }
    const bool failed = !outcome_.failures.empty();
    if (failed) {
        failed_->setText(ToQString(
            Substitute(T("Dialog", "Files failed"), std::to_string(outcome_.failures.size()))));
        // The window grows by a row before the count is shown, so nothing overlaps.
        placeControls(true);
    }
    failed_->setVisible(failed);
    details_->setVisible(failed);
    ok_->setEnabled(true);
    ok_->setFocus();
    emit ended(outcome_);
}

void ConvertDialog::askToStop() {
    // The workers start no new file while the question is open; the files in
    // hand finish either way.
    if (background_.askToStop([this] {
            // Called while the workers are held; a Yes returns true and marks the outcome as
            // stopped.
            return seam_.askYesNo(this, UiText("Msg", "Warning"),
                                  UiText("Msg", "Ask break conversion"));
        })) {
        outcome_.stopped = true;
    }
}

void ConvertDialog::showFailures() {
    FailedFilesWindow window(this, seam_, outcome_.failures);
    window.exec();
    // Enter then closes this window rather than opening the list again.
    ok_->setFocus();
}

void ConvertDialog::closeEvent(QCloseEvent* event) {
    // The close is ignored here, so the window stays open unless reject accepts it.
    event->ignore();
    reject();
}

void ConvertDialog::reject() {
    // Once the run has ended, closing counts as OK.
    if (background_.ended()) {
        accept();
    } else {
        askToStop();
    }
}

} // namespace zd

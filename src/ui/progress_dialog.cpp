/*
 * Shows a fixed-size modal window with one progress bar while a job's `work` runs through
 * BackgroundRun. run() starts the thread with tick and end as callbacks, then blocks in exec()
 * until the window closes. tick moves the bar forward from the shared RunProgress counter, and end
 * records the done count, fills the bar, reports the outcome and schedules the close. Until that
 * close is scheduled, the close button and Escape lead to the stop question instead of closing the
 * window.
 */
#include "ui/progress_dialog.h"

#include "platform/run_progress.h"
#include "ui/common/desktop_seam.h"
#include "ui/common/ui_text.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QTimer>

namespace zd {

ProgressDialog::ProgressDialog(QWidget* parent, DesktopSeam& seam, RunProgress& progress, Job job)
    : QDialog(parent), seam_(seam), progress_(progress), job_(std::move(job)),
      bar_(new QProgressBar(this)) {
    setWindowTitle(job_.title);
    setModal(true);
    // A fixed-size window: a title and a close button, nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(300, 40);
    bar_->setGeometry(10, 10, 280, 20);
    // std::max turns a negative maximum into 0. A range of 0..0 makes QProgressBar show its busy
    // indicator instead of a fill.
    bar_->setRange(0, std::max(job_.maximum, 0));
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(job_.title);
}

ProgressDialog::~ProgressDialog() = default;

ProgressOutcome ProgressDialog::run() {
    background_.start({job_.work, [this] { tick(); }, [this] { end(); }});
    // While exec() spins, end and askToStop fill outcome_, which the caller receives once the
    // window has closed.
    exec();
    return outcome_;
}

void ProgressDialog::tick() {
    const int processed = progress_.readProcessed();
    // The bar only moves forward, so a lower reading leaves it as it is. std::min caps an overrun:
    // processed 120 with maximum 100 shows 100.
    if (processed > shown_) {
        shown_ = processed;
        bar_->setValue(std::min(processed, bar_->maximum()));
    }
    if (job_.onTick) {
        job_.onTick();
    }
}

void ProgressDialog::end() {
    // onTick runs one last time, so whatever the final tick did not see is still reported before
    // onEnd.
    if (job_.onTick) {
        job_.onTick();
    }
    outcome_.done = progress_.readDone();
    bar_->setValue(bar_->maximum());
    if (job_.onEnd) {
        job_.onEnd(outcome_);
    }
    // The delay keeps the filled bar visible. closing_ lets any later close or Escape reach
    // QDialog instead of the stop question.
    QTimer::singleShot(job_.closeDelayMs, this, [this] {
        closing_ = true;
        accept();
    });
}

void ProgressDialog::askToStop() {
    // stopped is set only when the run reports true. The Yes/No question itself is asked through
    // the callback.
    if (background_.askToStop(
            [this] { return seam_.askYesNo(this, UiText("Msg", "Warning"), job_.stopQuestion); })) {
        outcome_.stopped = true;
    }
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    if (closing_) {
        QDialog::closeEvent(event);
        return;
    }
    // Ignoring the event keeps the window open while the stop question is asked.
    event->ignore();
    askToStop();
}

void ProgressDialog::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    askToStop();
}

} // namespace zd

#include "ui/progress_dialog.h"

#include "platform/run_progress.h"
#include "ui/desktop_seam.h"
#include "ui/ui_text.h"

#include <QCloseEvent>
#include <QProgressBar>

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
    bar_->setRange(0, std::max(job_.maximum, 0));
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(job_.title);
    timer_.setInterval(15);
    connect(&timer_, &QTimer::timeout, this, &ProgressDialog::tick);
}

ProgressDialog::~ProgressDialog() {
    if (thread_.joinable()) {
        // Only reached when the window goes away early; the thread must not
        // outlive what it reports to.
        progress_.requestStop();
        progress_.resume();
        thread_.join();
    }
}

ProgressOutcome ProgressDialog::run() {
    progress_.reset();
    finished_ = false;
    thread_ = std::thread([this] {
        job_.work();
        finished_ = true;
    });
    timer_.start();
    exec();
    return outcome_;
}

void ProgressDialog::tick() {
    if (asking_ || ended_) {
        return;
    }
    if (finished_) {
        thread_.join();
        ended_ = true;
        timer_.stop();
        if (job_.onTick) {
            job_.onTick();
        }
        outcome_.done = progress_.readDone();
        bar_->setValue(bar_->maximum());
        if (job_.onEnd) {
            job_.onEnd(outcome_);
        }
        QTimer::singleShot(job_.closeDelayMs, this, [this] {
            closing_ = true;
            accept();
        });
        return;
    }
    const int processed = progress_.readProcessed();
    if (processed > shown_) {
        shown_ = processed;
        bar_->setValue(std::min(processed, bar_->maximum()));
    }
    if (job_.onTick) {
        job_.onTick();
    }
}

void ProgressDialog::askToStop() {
    if (ended_ || asking_) {
        return;
    }
    asking_ = true;
    progress_.pause();
    const bool stop = seam_.askYesNo(this, UiText("Msg", "Warning"), job_.stopQuestion);
    if (stop) {
        outcome_.stopped = true;
        progress_.requestStop();
    }
    progress_.resume();
    asking_ = false;
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    if (closing_) {
        QDialog::closeEvent(event);
        return;
    }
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

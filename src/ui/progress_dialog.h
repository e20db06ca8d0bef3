#pragma once

#include "ui/background_run.h"

#include <QDialog>

#include <functional>

class QProgressBar;

namespace zd {

class DesktopSeam;
struct RunProgress;

// How a list-building or export thread ended.
struct ProgressOutcome {
    bool stopped = false; // the user answered Yes to the stop question
    int done = 0;         // progress.done when the thread had ended
};

// The small modal window behind a folder scan, a list import or an export:
// one progress bar that follows progress.processed every 15 ms while `work`
// runs in the background (BackgroundRun). A close request (the close button, Escape)
// pauses the thread at its next item, asks `stopQuestion`, and on Yes asks it
// to stop. When the thread has ended, `onEnd` receives the outcome, the bar
// is filled, and the window closes `closeDelayMs` later.
class ProgressDialog : public QDialog {
    Q_OBJECT

public:
    struct Job {
        QString title;
        int maximum = 0;
        QString stopQuestion;
        std::function<void()> work; // runs on the thread
        std::function<void()> onTick;
        std::function<void(const ProgressOutcome&)> onEnd;
        int closeDelayMs = 0;
    };

    ProgressDialog(QWidget* parent, DesktopSeam& seam, RunProgress& progress, Job job);
    ~ProgressDialog() override;

    // Resets progress, starts the thread and returns when the window closed.
    ProgressOutcome run();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void tick();
    void end();
    void askToStop();

    DesktopSeam& seam_;
    RunProgress& progress_;
    Job job_;
    QProgressBar* bar_;
    bool closing_ = false;
    int shown_ = 0;
    ProgressOutcome outcome_;
    // Last: the run is stopped and waited for before anything it reports to
    // goes away.
    BackgroundRun background_{nullptr, progress_};
};

} // namespace zd

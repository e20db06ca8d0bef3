/*
 * Runs Calls::work on its own std::thread and watches it from a QTimer on the owning thread. The
 * work thread only sets the atomic finished_; poll joins the thread once that flag is true, then
 * calls finished.
 */
#include "ui/background_run.h"

#include "platform/run_progress.h"

namespace zd {

BackgroundRun::BackgroundRun(QObject* parent, RunProgress& progress)
    : QObject(parent), progress_(progress) {
    timer_.setInterval(15);
    connect(&timer_, &QTimer::timeout, this, &BackgroundRun::poll);
}

BackgroundRun::~BackgroundRun() {
    if (thread_.joinable()) {
        progress_.requestStop();
        // Resuming after the stop request lets work held at the pause gate go on and see the stop,
        // so the join can return.
        progress_.resume();
        thread_.join();
    }
}

void BackgroundRun::start(Calls calls) {
    calls_ = std::move(calls);
    progress_.reset();
    finished_ = false;
    ended_ = false;
    thread_ = std::thread([this] {
        calls_.work();
        // Set only after work returns, so the join in poll waits just for the thread to exit.
        finished_ = true;
    });
    timer_.start();
}

void BackgroundRun::poll() {
    if (asking_ || ended_) {
        return;
    }
    if (!finished_) {
        if (calls_.tick) {
            calls_.tick();
        }
        return;
    }
    thread_.join();
    ended_ = true;
    timer_.stop();
    if (calls_.finished) {
        calls_.finished();
    }
}

bool BackgroundRun::askToStop(const std::function<bool()>& question) {
    if (ended_ || asking_) {
        return false;
    }
    asking_ = true;
    progress_.pause();
    const bool stop = question();
    if (stop) {
        progress_.requestStop();
    }
    progress_.resume();
    asking_ = false;
    return stop;
}

} // namespace zd

#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

namespace zd {

struct RunProgress;

// One piece of work off the window thread, watched from it: a conversion, a
// folder scan, a list import or an export. The work runs on a thread of its
// own and reports to a RunProgress; a timer reads it every 15 ms. Nothing on
// the window thread ever waits on the work: a stop question holds the work
// before its next item (the pause gate) while it is open, and the end is
// seen by the timer.
class BackgroundRun : public QObject {
    Q_OBJECT

public:
    struct Calls {
        std::function<void()> work;     // on the work's thread
        std::function<void()> tick;     // on the window thread, every 15 ms while it runs
        std::function<void()> finished; // on the window thread, once, after it has ended
    };

    BackgroundRun(QObject* parent, RunProgress& progress);
    // A run still going is asked to stop and waited for: the thread must not
    // outlive what it reports to.
    ~BackgroundRun() override;
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // Resets the progress and starts the work.
    void start(Calls calls);

    // Holds the work before its next item while `question` is open; when it
    // answers yes, the work is asked to stop (the item in hand finishes).
    // True when it was asked to stop. Does nothing once the work has ended,
    // or while another question is open.
    bool askToStop(const std::function<bool()>& question);

    bool ended() const { return ended_; }
    bool asking() const { return asking_; }

private:
    void poll();

    RunProgress& progress_;
    Calls calls_;
    QTimer timer_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    bool ended_ = false;
    bool asking_ = false;
};

} // namespace zd

#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace zd {

// Work that whichever thread comes to it first runs, once: a frame of one
// worker's file offered to the others. The thread that offered it can run
// it itself when nobody has taken it yet, or wait for whoever has.
class SharedTask {
public:
    explicit SharedTask(std::function<void()> work) : work_(std::move(work)) {}
    SharedTask(const SharedTask&) = delete;
    SharedTask& operator=(const SharedTask&) = delete;

    // Runs the work unless another thread has taken it; true when this call
    // ran it.
    bool run();
    bool done() const;
    // Runs the work here when nobody has taken it, else waits until it is done.
    void finish();

private:
    std::function<void()> work_; // must not throw
    mutable std::mutex guard_;
    std::condition_variable finished_;
    bool taken_ = false;
    bool done_ = false;
};

} // namespace zd

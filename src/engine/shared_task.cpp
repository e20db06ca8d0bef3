#include "engine/shared_task.h"

namespace zd {

bool SharedTask::run() {
    {
        std::lock_guard lock(guard_);
        if (taken_) {
            return false;
        }
        taken_ = true;
    }
    work_();
    work_ = nullptr; // what it held (a frame) goes now, not with the last owner
    {
        std::lock_guard lock(guard_);
        done_ = true;
    }
    finished_.notify_all();
    return true;
}

bool SharedTask::done() const {
    std::lock_guard lock(guard_);
    return done_;
}

void SharedTask::finish() {
    if (run()) {
        return;
    }
    std::unique_lock lock(guard_);
    finished_.wait(lock, [&] { return done_; });
}

} // namespace zd

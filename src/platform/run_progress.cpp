/*
 * Holds the counters a worker thread reports and the starting thread reads, all guarded by one
 * mutex, plus a pause gate. The controller calls pause() and resume(), and the worker calls
 * waitWhilePaused() before each item and setProcessed() and addDone() as it goes. reset() must run
 * before a new worker starts.
 */
#include "platform/run_progress.h"

namespace zd {

void RunProgress::reset() {
    std::lock_guard lock(mutex);
    processed = 0;
    currentItem.clear();
    done = 0;
    running.store(1);
    paused_ = false;
}

void RunProgress::pause() {
    std::lock_guard lock(mutex);
    paused_ = true;
}

void RunProgress::resume() {
    {
        std::lock_guard lock(mutex);
        paused_ = false;
    }
    // The notification comes after the lock is released, so the woken worker can take the mutex at
    // once.
    pauseChanged_.notify_all();
}

void RunProgress::waitWhilePaused() {
    std::unique_lock lock(mutex);
    // Returns at once when not paused or when a stop was already requested; otherwise it sleeps
    // until a notification finds the predicate true.
    pauseChanged_.wait(lock, [this] { return !paused_ || running.load() == 0; });
}

void RunProgress::setProcessed(int32_t count, const std::string* item) {
    std::lock_guard lock(mutex);
    processed = count;
    if (item) {
        currentItem = *item;
    }
}

void RunProgress::addDone(int32_t count) {
    std::lock_guard lock(mutex);
    done += count;
}

int32_t RunProgress::readDone() {
    std::lock_guard lock(mutex);
    return done;
}

int32_t RunProgress::readProcessed() {
    std::lock_guard lock(mutex);
    return processed;
}

std::pair<int32_t, std::string> RunProgress::readProcessedItem() {
    std::lock_guard lock(mutex);
    return {processed, currentItem};
}

} // namespace zd

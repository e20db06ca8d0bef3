#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

namespace zd {

// What a worker thread shares with the thread that started it. processed,
// current item and done are guarded by `mutex`; running is an atomic byte the
// worker reads once per item (1 = go on, 0 = stop requested).
struct RunProgress {
    std::mutex mutex;
    int32_t processed = 0;
    std::string currentItem;
    int32_t done = 0;
    std::atomic<uint8_t> running{1};

    // Back to the state a new thread starts from.
    void reset();
    void requestStop() { running.store(0); }
    bool isRunning() const { return running.load() == 1; }

    // The desktop pauses a worker while it asks whether to stop: the item in
    // hand finishes, no new item starts until resume() (or a stop).
    void pause();
    void resume();
    // Called by workers before they start an item.
    void waitWhilePaused();

    void setProcessed(int32_t count, const std::string* item = nullptr);
    void addDone(int32_t count);
    int32_t readDone();
    int32_t readProcessed();
    // processed and the current item, read together under the lock.
    std::pair<int32_t, std::string> readProcessedItem();

private:
    std::condition_variable pauseChanged_;
    bool paused_ = false;
};

} // namespace zd

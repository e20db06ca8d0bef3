#pragma once

#include <atomic>
#include <cstdint>

namespace zd {

// While installed, the first Ctrl+C (SIGINT or SIGTERM) clears `running`, so
// the worker finishes the file in hand and stops; a second one removes the
// temporary files being written and ends the process at once.
class StopSignal {
public:
    explicit StopSignal(std::atomic<uint8_t>& running);
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Points the handler at the running flag of the next worker.
    void watch(std::atomic<uint8_t>& running);
    // True once a stop was requested while installed.
    bool requested() const;
    // Readable once a stop was requested, for a thread that sleeps in
    // poll() to wake on: a signal may be taken by any other thread.
    int wakeDescriptor() const;
};

} // namespace zd

#include "platform/stop_signal.h"

#include "platform/atomic_file.h"

#include <csignal>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace zd {

namespace {
std::atomic<std::atomic<uint8_t>*> target{nullptr};
std::atomic<int> requests{0}; // lock-free, so safe in a handler
struct sigaction previousInt;
struct sigaction previousTerm;
// Made once, never closed: a handler may write to it at any time.
int wake = -1;

void OnSignal(int signal) {
    if (requests.fetch_add(1) > 0) {
        // The second request: end now, with the status a shell expects, and
        // leave no half-written temporary file behind.
        RemoveTemporariesInFlight();
        _exit(128 + signal);
    }
    if (auto* running = target.load()) {
        running->store(0);
    }
    if (wake >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
    }
}
} // namespace

StopSignal::StopSignal(std::atomic<uint8_t>& running) {
    target.store(&running);
    requests.store(0);
    if (wake < 0) {
        wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    } else {
        uint64_t count;
        [[maybe_unused]] const ssize_t got = ::read(wake, &count, sizeof count);
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    // A stop request is only noted: reads and writes in hand go on.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

void StopSignal::watch(std::atomic<uint8_t>& running) {
    target.store(&running);
    if (requests.load() > 0) {
        running.store(0);
    }
}

bool StopSignal::requested() const {
    return requests.load() > 0;
}

int StopSignal::wakeDescriptor() const {
    return wake;
}

StopSignal::~StopSignal() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    target.store(nullptr);
}

} // namespace zd

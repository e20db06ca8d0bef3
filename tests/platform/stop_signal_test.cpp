#include "platform/stop_signal.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace zd {
namespace {

using namespace std::chrono_literals;

// ThreadSanitizer holds a signal that arrives in a blocking call until the
// call returns, so under it this cannot be seen; every other build runs it.
#if !defined(__SANITIZE_THREAD__)
// Ctrl+C while a thread waits in a read: the stop is noted and the read
// goes on to return its data instead of failing with EINTR.
TEST(StopSignal, NotesTheRequestWithoutBreakingARead) {
    std::atomic<uint8_t> running{1};
    StopSignal stop(running);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ssize_t got = -2;
    int error = 0;
    std::thread reader([&] {
        char byte = 0;
        got = read(ends[0], &byte, 1);
        error = errno;
    });
    std::this_thread::sleep_for(50ms); // the reader is waiting by now
    pthread_kill(reader.native_handle(), SIGINT);
    for (int i = 0; i < 2000 && running.load(); ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(running.load(), 0);
    EXPECT_TRUE(stop.requested());
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    reader.join();
    EXPECT_EQ(got, 1) << std::strerror(error);
    close(ends[0]);
    close(ends[1]);
}

#endif

} // namespace
} // namespace zd

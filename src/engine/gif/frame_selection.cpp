/*
 * Maps a frame-loading setting code and a frame count to an inclusive range of frame indices.
 */
#include "engine/gif/frame_selection.h"

#include "settings/setting_codes.h"

#include <cmath>
#include <mutex>
#include <random>

namespace zd {

FrameRange SelectFrames(int code, int count) {
    if (count <= 0) {
        return {0, -1};
    }
    switch (code) {
    case kFirstFrame:
        return {0, 0};
    case kMiddleFrame: {
        // Rounds up, then subtracts one: 4 frames give index 1, and 5 frames give index 2.
        int middle = static_cast<int>(std::ceil(count / 2.0)) - 1;
        return {middle, middle};
    }
    case kLastFrame:
        return {count - 1, count - 1};
    case kRandomFrame: {
        // One generator, seeded once, serves every call; the mutex makes concurrent calls draw one
        // at a time.
        static std::mutex guard;
        static std::mt19937 generator{std::random_device{}()};
        std::lock_guard lock(guard);
        int pick = std::uniform_int_distribution<int>(0, count - 1)(generator);
        return {pick, pick};
    }
    default:
        return {0, count - 1};
    }
}

} // namespace zd

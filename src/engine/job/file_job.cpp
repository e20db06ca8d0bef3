/*
 * Hands out %rnd% values from one generator, seeded once from the device and shared behind a
 * mutex.
 */
#include "engine/job/file_job.h"

#include <mutex>
#include <random>

namespace zd {

int32_t DrawRandomNumber() {
    static std::mutex guard;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard lock(guard);
    return std::uniform_int_distribution<int32_t>(1, 99999)(generator);
}

NameCounters FreshNameCounters() {
    return {1, DrawRandomNumber()};
}

} // namespace zd

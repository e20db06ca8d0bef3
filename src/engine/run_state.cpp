/*
 * Holds the global run record and resets it between jobs, with one shared generator for the %rnd%
 * values.
 */
#include "engine/run_state.h"

#include "settings/image_format.h"

#include <mutex>
#include <random>

namespace zd {

RunState runState;

int32_t DrawRandomNumber() {
    // Seeded once and locked, because workers may draw at the same time.
    static std::mutex guard;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard lock(guard);
    return std::uniform_int_distribution<int32_t>(1, 99999)(generator);
}

void ResetRunState(RunState& state) {
    // Only the program folder outlives the reset.
    std::string programFolder = state.programFolder;
    state = RunState{};
    state.programFolder = programFolder;
    state.randomNumber = DrawRandomNumber();
    state.fileCounter = 1;
    BuildAcceptedInputExtensions();
}

} // namespace zd

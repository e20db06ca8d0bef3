#pragma once

#include "engine/run_state.h"

namespace zd {

class InputList;
struct RunProgress;
class ConsoleChannel;

// One pass of the conversion worker over `list`, in list order. Publishes
// progress, stops before the next file once a stop is requested, advances
// the %n% counter and the %rnd% number after each converted file, and leaves
// the number of converted files in progress.done. `console` receives the
// per-file debug lines of a console run in debug mode; it may be null.
void RunConversion(RunState& run, const InputList& list, RunProgress& progress,
                   ConsoleChannel* console);

} // namespace zd

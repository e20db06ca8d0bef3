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
// `workers` files are converted side by side (below 1: one per core); the
// outcome is the same as with one worker.
void RunConversion(RunState& run, const InputList& list, RunProgress& progress,
                   ConsoleChannel* console, int workers = 1);

// One worker per processor core.
int DefaultWorkerCount();

} // namespace zd

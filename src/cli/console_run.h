#pragma once

namespace zd {

struct RunState;
class ConsoleChannel;

// The console conversion: completes and checks the job in `run` and the
// settings, echoes them in debug mode, gathers the input list, converts it
// and prints the outcome with `workers` files side by side (below 1: one per
// core). Returns the exit status.
int RunConsoleConversion(RunState& run, bool quiet, ConsoleChannel& console, int workers = 0);

} // namespace zd

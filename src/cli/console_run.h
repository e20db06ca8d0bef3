#pragma once

#include "cli/parse_arguments.h"

namespace zd {

class ConsoleChannel;

// The console conversion: completes and checks the request against its
// settings, echoes them in debug mode, gathers the input list, converts it
// and prints the outcome, with what else the request asks (quiet, workers,
// the script options). The reason each file failed goes to standard error.
// Returns the exit status.
int RunConsoleConversion(const ConsoleRequest& request, ConsoleChannel& console);

} // namespace zd

#pragma once

#include "cli/parse_arguments.h"
#include "settings/conversion_settings.h"

namespace zd {

struct RunState;
class ConsoleChannel;

// The console conversion: completes and checks the request in `run` against
// `settings`, echoes them in debug mode, gathers the input list, converts it
// and prints the outcome, with what else `parsed` asks (quiet, workers, the
// script options). The reason each file failed goes to standard error unless
// quiet. Returns the exit status.
int RunConsoleConversion(RunState& run, const ConversionSettings& settings,
                         const ParsedArguments& parsed, ConsoleChannel& console);

} // namespace zd

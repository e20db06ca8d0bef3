#pragma once

#include "cli/parse_arguments.h"
#include "engine/pixel_budget.h"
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
// and prints the outcome with `workers` files side by side (below 1: one per
// core). The reason each file failed goes to standard error unless `quiet`.
// No image may exceed `maxMegapixels` million pixels at any step.
// Returns the exit status.
int RunConsoleConversion(RunState& run, const ConversionSettings& settings, bool quiet,
                         ConsoleChannel& console, int workers = 0,
                         int32_t maxMegapixels = kDefaultMegapixels);

} // namespace zd

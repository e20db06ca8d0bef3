#pragma once

#include "cli/option_table.h"
#include "cli/option_value.h"
#include "cli/run_state.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

// The two argument errors; the caller prints them after "Error: ".
inline constexpr std::string_view kIncorrectParameters = "Incorrect number of parameters";
inline constexpr std::string_view kInvalidProfile = "Invalid profile file";

// Everything a console call asks for, read from its arguments in one pass
// over the console defaults; a profile among them is read once.
struct ConsoleRequest {
    RunState run;                // the input, output and type as given
    ConversionSettings settings; // the defaults, with the options and profiles applied
    ParsedArguments parsed;      // the rest: errors, quiet, debug, workers, script options
};
ConsoleRequest ReadConsoleRequest(const std::vector<std::string>& arguments);

// Applies every argument (the program's own path not included) from left to
// right: setting options write `settings`, the job
// options write `state` and the result. A later option overwrites an earlier
// one; a --profile applies its options at its place in the order. Stops at
// the first error, keeping what the options before it applied. Arguments
// that name no option (action words after the first argument, unknown
// options, bare words) are skipped.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments, RunState& state,
                               ConversionSettings& settings);

} // namespace zd

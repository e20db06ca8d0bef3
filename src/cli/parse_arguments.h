#pragma once

#include "cli/option_table.h"
#include "cli/run_state.h"
#include "engine/pixel_budget.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

// The two argument errors; the caller prints them after "Error: ".
inline constexpr std::string_view kIncorrectParameters = "Incorrect number of parameters";
inline constexpr std::string_view kInvalidProfile = "Invalid profile file";

// Options for scripts and batches; they add nothing to standard output.
struct ScriptOptions {
    std::string reportPath;     // --report: a JSON line per file
    std::string filesFrom;      // --files-from: paths from a file, "-" for standard input
    bool nullSeparated = false; // --null: those paths end in NUL bytes, not line ends
    std::string shard;          // --shard=K/N as given, checked by the run
    bool skipExisting = false;  // --skip-existing
    bool watch = false;         // --watch, or --watch-poll
    // --watch-poll=SECONDS as given (checked by the run); -1 when not given.
    int32_t watchPollSeconds = -1;
};

// What the arguments decided beyond the settings and the job record.
struct ParsedArguments {
    std::string errorText;    // the first argument error; empty when there was none
    bool quiet = false;       // -q: no banner, no status lines
    bool debug = false;       // -d: the settings echo and a line per file step
    bool pause = false;       // -p: wait for a key before the process ends
    bool consoleMode = false; // an input option was met: the console run starts
    // --threads=N, from the command line or a profile: how many files the
    // console run converts side by side. 0 when not given (the run decides);
    // stored unchecked like every other value.
    int32_t threads = 0;
    ScriptOptions script;
    // Unknown options and value words, skipped as ever; each a line for
    // standard error naming it and, where one is near, what was meant.
    std::vector<std::string> warnings;
    // --max-megapixels=N: the pixel budget in millions; the job checks it.
    int32_t maxMegapixels = kDefaultMegapixels;
};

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

// Stores `value`, converted as the option's kind demands, and the option's
// fixed values. Shared by the argument loop and the profile reader; values
// are not range-checked. Of the job options only --threads is handled here
// (into `result`); the others belong to the argument loop.
void ApplyOptionValue(const CliOption& option, std::string_view value, ConversionSettings& settings,
                      ParsedArguments& result);

// The warning for an option nobody knows, with the nearest known one.
std::string UnknownOption(std::string_view name);

} // namespace zd

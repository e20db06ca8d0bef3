#pragma once

// What one option does with its value: shared by the argument loop and the
// profile reader, which applies a profile's options in its place.

#include "cli/option_table.h"
#include "engine/image/pixel_budget.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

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

// Stores `value`, converted as the option's kind demands, and the option's
// fixed values. Shared by the argument loop and the profile reader; values
// are not range-checked. Of the job options only --threads is handled here
// (into `result`); the others belong to the argument loop.
void ApplyOptionValue(const CliOption& option, std::string_view value, ConversionSettings& settings,
                      ParsedArguments& result);

// The warning for an option nobody knows, with the nearest known one.
std::string UnknownOption(std::string_view name);

} // namespace zd

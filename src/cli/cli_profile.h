#pragma once

#include "cli/option_value.h"

#include <string>

namespace zd {

// Applies a command-line profile: the keys of its group "CLI", in file order,
// each a long option name with its "--" (letter case ignored) and the option's
// value. Values are trimmed of blanks but keep their quotes; a switch key
// switches on whatever its value says. Keys that a profile cannot set (the
// job options except --threads) and unknown keys are skipped; the frame
// opacity is read from the key --WM-SOLID-OPACITY.
// False when the path is empty or the file cannot be read; true otherwise,
// also when the file has no "CLI" group.
bool ApplyCliProfile(const std::string& path, ConversionSettings& settings,
                     ParsedArguments& result);

} // namespace zd

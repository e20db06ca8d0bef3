#pragma once

namespace zd {

// Exit statuses of the program, so that scripts can tell outcomes apart.
enum ExitStatus : int {
    kExitSuccess = 0, // the action succeeded (all files converted, version, usage, desktop)
    kExitRefused = 1, // refused with an "Error: " line
    kExitNothingConverted = 2, // "Conversion stopped": no file was converted
    kExitSomeFailed = 3,       // some files failed to convert
};

} // namespace zd

#pragma once

#include "cli/parse_arguments.h"

#include <string>
#include <vector>

namespace zd {

// What a start of the program does, decided from its arguments (program
// name not included), which are read once.
struct Start {
    // An action word (-v, -h), a console run (an input option, or an
    // argument error it prints), or a window.
    enum Kind { Version, Help, Console, Window } kind = Window;
    ConsoleRequest request; // read for a console run and a window start
};
Start ReadStart(const std::vector<std::string>& arguments);

// Carries out a start that is not a window; returns the exit status.
int RunConsoleStart(const Start& start);

// A console start while another copy holds the lock: says so, exit status 1.
int RefuseSecondInstance();

} // namespace zd

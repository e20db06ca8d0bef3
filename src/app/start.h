#pragma once

namespace zd {

// Opens the window a start asks for (see WindowStartOf) and returns the exit
// status. The caller holds the single-instance lock.
using WindowOpener = int (*)(int argc, char** argv);

// The whole life of the process; returns its exit status. Windows are left
// to `openWindow`: the console program, which never loads the window
// libraries, hands them to the desktop program.
int RunProgram(int argc, char** argv, WindowOpener openWindow);

} // namespace zd

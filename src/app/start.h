#pragma once

namespace zd {

// Opens the window a start asks for (see WindowStartOf), or hands its files
// to the window that is open, and returns the exit status. It takes the
// single-instance lock itself.
using WindowOpener = int (*)(int argc, char** argv);

// The whole life of the process; returns its exit status. Windows are left
// to `openWindow`: the console program, which never loads the window
// libraries, hands them to the desktop program.
int RunProgram(int argc, char** argv, WindowOpener openWindow);

} // namespace zd

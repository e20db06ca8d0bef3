#pragma once

#include <string>

namespace zd {

// The file name of the desktop program, which lives beside the console
// program and opens every window.
inline constexpr const char* kDesktopProgramName = "ziridudadu-desktop";

// The console program's way to open a window: the process becomes the
// desktop program, started with the same arguments, which takes the lock:
// it opens the window, or hands the files named to the one that is open
// (the desktop entry runs this program). Returns only when the
// desktop program cannot be started, after saying why on standard error,
// with exit status 1.
int HandOverToDesktop(int argc, char** argv);

} // namespace zd

#pragma once

namespace zd {

// The desktop program's way to open a window: the desktop, the uninstall
// prompt or the screenshot mode, as the arguments ask. Returns the exit
// status.
int OpenWindow(int argc, char** argv);

} // namespace zd

#pragma once

namespace zd {

class DesktopSeam;

// The "-U" action, shown after the package is removed: a ticked offer to
// visit the uninstall page and Next. Next with the box ticked opens the page;
// closing the window opens nothing. Returns when the window has closed: exit
// status 0, or 1 when no window can be opened.
int RunUninstallPrompt(DesktopSeam& seam);
int RunUninstallPrompt();

} // namespace zd

/*
 * Picks the window from the arguments after the program name; the uninstall prompt and screenshot
 * mode return their own exit status.
 */
#include "ui/open_window.h"

#include "platform/argument_words.h"
#include "ui/desktop.h"
#include "ui/screenshot_mode.h"
#include "ui/uninstall_prompt.h"

#include <string>
#include <vector>

namespace zd {

int OpenWindow(int argc, char** argv) {
    const WindowStart start = WindowStartOf(std::vector<std::string>(argv + 1, argv + argc));
    switch (start.kind) {
    case WindowStart::UninstallPrompt:
        return RunUninstallPrompt();
    case WindowStart::Screenshot:
        return RunScreenshotMode(start.folder);
    case WindowStart::Desktop:
        break;
    }
    // Only the desktop gets the full, unchanged argc and argv.
    return RunDesktop(argc, argv);
}

} // namespace zd

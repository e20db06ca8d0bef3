#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zd {

// Decides from the arguments (program name not included) what the process
// does. Returns the exit status of a console action, or nothing when a
// window is to open.
std::optional<int> SelectMode(const std::vector<std::string>& arguments);

// The window a start opens when it is no console action: the uninstall
// prompt ("-U"), the screenshot mode ("-T FOLDER", `folder` its value) or the
// desktop.
struct WindowStart {
    enum Kind { Desktop, UninstallPrompt, Screenshot } kind = Desktop;
    std::string folder;
};
WindowStart WindowStartOf(const std::vector<std::string>& arguments);

// True when these arguments make a console start (an action word, an
// argument error or an input option) rather than a desktop start.
bool IsConsoleStart(const std::vector<std::string>& arguments);

// A console start while another copy holds the lock: says so, exit status 1.
int RefuseSecondInstance();

} // namespace zd

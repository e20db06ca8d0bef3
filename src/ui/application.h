#pragma once

#include <QApplication>

#include <memory>

namespace zd {

// The Qt application of the modes that open windows (desktop, uninstall
// prompt, screenshots): made here when none exists yet, so the console path
// never initialises Qt. Null in `application` with `ok` false when there is
// no display to open a window on; the reason has been printed then.
struct ApplicationStart {
    bool ok = false;
    std::unique_ptr<QApplication> application; // null when one existed already
};
ApplicationStart StartApplication(const char* programName);

} // namespace zd

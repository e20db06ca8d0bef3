#include "ui/application.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace zd {

namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return true;
        }
    }
    return false;
}

} // namespace

ApplicationStart StartApplication(const char* programName) {
    ApplicationStart start;
    if (QApplication::instance()) {
        start.ok = true;
        return start;
    }
    // Without a display Qt would abort; say why instead.
    if (!HasDisplay()) {
        std::fprintf(stderr, "%s: no display to open the window on (DISPLAY is not set)\n",
                     programName ? programName : "ziridudadu");
        return start;
    }
    // The windows read no command-line arguments: Qt sees the program name only.
    static int qtArgc = 1;
    static char* qtArgv[] = {const_cast<char*>(programName ? programName : "ziridudadu"), nullptr};
    start.application = std::make_unique<QApplication>(qtArgc, qtArgv);
    start.ok = true;
    return start;
}

} // namespace zd

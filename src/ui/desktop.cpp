#include "ui/desktop.h"

#include "inputs/input_list.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/interface_settings.h"
#include "settings/settings_file.h"
#include "strings/string_table.h"
#include "ui/desktop_seam.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>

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

int RunDesktop(int argc, char** argv) {
    // Without a display Qt would abort; say why instead.
    if (!QApplication::instance() && !HasDisplay()) {
        std::fprintf(stderr, "%s: no display to open the window on (DISPLAY is not set)\n",
                     argc > 0 ? argv[0] : "ziridudadu");
        return 1;
    }
    // The desktop reads no command-line arguments: Qt sees the program name only.
    static int qtArgc = 1;
    static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("ziridudadu"), nullptr};
    std::unique_ptr<QApplication> application;
    if (!QApplication::instance()) {
        application = std::make_unique<QApplication>(qtArgc, qtArgv);
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        SetDesktopSize(desktop.width(), desktop.height());
    }
    // The desktop owns its records for its whole life; the window edits them.
    Settings settings;
    settings.interface.settingsFilePath = SettingsFilePath();
    LoadSettings(settings);
    InputList list;

    int status = 0;
    {
        MainWindow window(settings, list, SystemSeam());
        window.start();
        status = QApplication::exec();
    }
    if (settings.conversion.advanced.outFoldersHistory == 0) {
        settings.interface.recentOutFolders.clear();
    }
    SaveSettings(settings);
    return status;
}

} // namespace zd

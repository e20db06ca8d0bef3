#include "ui/desktop.h"

#include "inputs/input_list.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/interface_settings.h"
#include "settings/settings_file.h"
#include "strings/string_table.h"
#include "ui/application.h"
#include "ui/desktop_seam.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QScreen>

namespace zd {

int RunDesktop(int argc, char** argv) {
    const ApplicationStart application = StartApplication(argc > 0 ? argv[0] : nullptr);
    if (!application.ok) {
        return 1;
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

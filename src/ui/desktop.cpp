#include "ui/desktop.h"

#include "inputs/input_list.h"
#include "platform/path_words.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/interface_settings.h"
#include "settings/settings_file.h"
#include "strings/string_table.h"
#include "ui/application.h"
#include "ui/desktop_seam.h"
#include "ui/main_window.h"
#include "ui/ui_text.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <sys/stat.h>

namespace zd {

namespace {

bool PathIsThere(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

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
        // Files and folders named on the start (the file manager's "open
        // with") go in as if dropped, once the window is up.
        QStringList named;
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            if (!argument.starts_with('-') && PathIsThere(ResolvePath(argument))) {
                named << ToQString(ResolvePath(argument));
            }
        }
        if (!named.isEmpty()) {
            QTimer::singleShot(0, &window, [&window, named] { window.addPaths(named); });
        }
        status = QApplication::exec();
    }
    if (settings.conversion.advanced.outFoldersHistory == 0) {
        settings.interface.recentOutFolders.clear();
    }
    SaveSettings(settings);
    return status;
}

} // namespace zd

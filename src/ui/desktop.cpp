#include "ui/desktop.h"

#include "inputs/input_list.h"
#include "platform/console_channel.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/interface_settings.h"
#include "settings/setting_codes.h"
#include "settings/settings_file.h"
#include "strings/string_table.h"
#include "ui/application.h"
#include "ui/common/desktop_seam.h"
#include "ui/common/ui_text.h"
#include "ui/main_window.h"
#include "ui/window_handoff.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <memory>
#include <utility>

namespace zd {

namespace {

// Files handed over by later starts go in as if dropped, and the window comes
// to the front. While a dialog of the window is open (a conversion, the
// preferences, a chooser) they wait for it to close, as a drop would have to.
void ListHandedOverFiles(WindowHandoff& handoff, MainWindow& window) {
    auto* retry = new QTimer(&window);
    retry->setInterval(250);
    auto waiting = std::make_shared<QStringList>();
    auto addWhenFree = [&window, retry, waiting] {
        if (QApplication::activeModalWidget()) {
            retry->start();
            return;
        }
        retry->stop();
        if (!waiting->isEmpty()) {
            window.addPaths(std::exchange(*waiting, {}));
        }
    };
    QObject::connect(retry, &QTimer::timeout, &window, addWhenFree);
    QObject::connect(&handoff, &WindowHandoff::pathsReceived, &window,
                     [&window, retry, waiting, addWhenFree](const QStringList& paths) {
                         window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
                         window.raise();
                         window.activateWindow();
                         *waiting << paths;
                         if (!retry->isActive()) {
                             QTimer::singleShot(0, &window, addWhenFree);
                         }
                     });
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
        const QStringList named =
            NamedInputs(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                                 : std::vector<std::string>());
        if (!named.isEmpty()) {
            QTimer::singleShot(0, &window, [&window, named] { window.addPaths(named); });
        }
        // Later starts that name files hand them to this window.
        WindowHandoff handoff;
        if (handoff.listen()) {
            ListHandedOverFiles(handoff, window);
        } else {
            PrintDiagnostic("files opened while the window is open cannot reach it: " +
                            handoff.problem());
        }
        status = QApplication::exec();
    }
    if (settings.conversion.advanced.outFoldersHistory == kCleanOnExit) {
        settings.interface.recentOutFolders.clear();
    }
    SaveSettings(settings);
    return status;
}

} // namespace zd

// Opens the main window with GIFS files (some broken) and each window and
// dialog it opens in turn, and saves a picture of the whole screen for each
// as NN-name.png in the folder given, so that a person can check them under
// a real window manager, at any font or scale:
//   Xvfb :99 -screen 0 1920x1200x24 & openbox &
//   DISPLAY=:99 build/windows_look out/ [gifs]
// QT_FONT_DPI and QT_SCALE_FACTOR apply as usual.

#include "engine/image/bitmap.h"
#include "inputs/input_list.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "strings/string_table.h"
#include "ui/common/desktop_seam.h"
#include "ui/convert_dialog.h"
#include "ui/failed_files_window.h"
#include "ui/file_list_model.h"
#include "ui/main_window.h"
#include "ui/preview_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <FreeImage.h>

#include <cstdio>
#include <functional>

namespace {

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString folder;
int shots = 0;

// Saves the part of the screen the program's windows cover, frames
// included; `area` instead when given.
void Save(const QString& name, QRect area = {}) {
    Wait(400);
    if (area.isNull()) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()) {
                area |= widget->frameGeometry();
            }
        }
    }
    area = area.adjusted(-10, -10, 10, 10) & QGuiApplication::primaryScreen()->geometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(),
                                                                      area.width(), area.height());
    const QString path = QDir(folder).filePath(
        QStringLiteral("%1-%2.png").arg(++shots, 2, 10, QLatin1Char('0')).arg(name));
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

// Runs `open`, which shows a modal window; saves the screen once it is up,
// then `then` (default: closes it).
void SaveModal(const QString& name, const std::function<void()>& open,
               const std::function<void(QWidget*)>& then = {}) {
    QTimer::singleShot(300, [name, then] {
        Save(name);
        QWidget* modal = QApplication::activeModalWidget();
        if (then) {
            then(modal);
        } else if (modal) {
            modal->close();
        }
    });
    open();
}

// A one-frame GIF of `width` x `height`, or a broken one.
void WriteGif(const QString& path, int width, int height, bool broken) {
    if (broken) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("GIF89a broken");
        }
        return;
    }
    zd::Bitmap picture(FreeImage_Allocate(width, height, 8));
    RGBQUAD* palette = FreeImage_GetPalette(picture.get());
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 128, 0};
    }
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(picture.get(), y);
        for (int x = 0; x < width; ++x) {
            line[x] = static_cast<BYTE>((x * 7 + y * 3) & 0xff);
        }
    }
    FreeImage_Save(FIF_GIF, picture.get(), path.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: windows_look FOLDER [GIFS]\n");
        return 2;
    }
    FreeImage_Initialise(FALSE);
    folder = QString::fromLocal8Bit(argv[1]);
    const int gifs = argc > 2 ? std::atoi(argv[2]) : 300;
    QDir().mkpath(folder + "/in");
    QDir().mkpath(folder + "/out");
    zd::BuildFormatTables();
    zd::BuildStringTable();
    zd::Settings settings = zd::DefaultSettings(false);
    settings.interface.settingsFilePath = QDir(folder).filePath("config.ini").toStdString();
    settings.interface.updateRange = 5;
    settings.interface.x = 20;
    settings.interface.y = 20;
    zd::InputList list;
    zd::MainWindow window(settings, list, zd::SystemSeam());
    window.start();
    for (int i = 0; i < gifs; ++i) {
        WriteGif(folder + QStringLiteral("/in/photo_%1.gif").arg(i, 3, 10, QLatin1Char('0')),
                 i % 2 ? 40 : 320, i % 2 ? 30 : 200, i % 50 == 7);
    }
    window.addPaths({folder + "/in"});
    Wait(1500);
    window.findChild<QComboBox*>(QStringLiteral("outputFolderBox"))->setEditText(folder + "/out");
    Save("main");

    SaveModal("add-chooser", [&] { window.runCommand(zd::Command::AddChooser); });
    SaveModal("find-converter", [&] { window.runCommand(zd::Command::FindConverter); });
    SaveModal("about", [&] { window.runCommand(zd::Command::About); });
    SaveModal("preferences", [&] { window.runCommand(zd::Command::Preferences); });
    SaveModal("update-error", [&] {
        zd::SystemSeam().showMessage(&window, zd::DesktopSeam::Kind::Error, "Error",
                                     "Internet connection problems!",
                                     "The update server did not answer in time.");
    });

    // A conversion to its end, the failed files, then OK.
    QTimer::singleShot(300, [&] {
        auto* dialog = window.findChild<zd::ConvertDialog*>();
        if (!dialog) {
            // The conversion did not start: show what it said instead.
            Save("conversion-refused");
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
            return;
        }
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("ok"));
        while (ok && !ok->isEnabled()) {
            Wait(100);
        }
        Save("conversion-end");
        if (auto* failures = dialog->findChild<QPushButton*>(QStringLiteral("failures"));
            failures && failures->isVisible()) {
            SaveModal("failed-files", [&] { failures->click(); });
        }
        if (ok) {
            ok->click();
        }
    });
    window.runCommand(zd::Command::Convert);
    Save("after-conversion");

    // The keyboard user on a failed row.
    QTreeView* files = window.fileList();
    files->setFocus();
    files->setCurrentIndex(window.model().index(7, 0));
    Save("failed-row-current");

    window.previewAction()->trigger();
    Save("preview-failed");
    files->setCurrentIndex(window.model().index(1, 0));
    Save("preview-small");
    files->setCurrentIndex(window.model().index(0, 0));
    Save("preview-large");
    // Moved and made smaller, closed, opened again: where it was left.
    window.preview()->setGeometry(60, 420, 600, 380);
    Wait(300);
    window.preview()->close();
    Wait(300);
    window.previewAction()->trigger();
    Save("preview-reopened");
    window.preview()->close();

    // The uninstall prompt is a start of its own.
    QProcess prompt;
    prompt.start(QCoreApplication::applicationDirPath() + "/ziridudadu-desktop", {"-u"});
    Wait(1500);
    // Centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Save("uninstall", QRect(screen.center() - QPoint(450, 250), QSize(900, 500)));
    prompt.kill();
    prompt.waitForFinished();
    return 0;
}

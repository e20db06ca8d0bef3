// Opens the preferences window on each page in turn and saves a picture of
// the screen area it covers as NN-page.png in the folder given, so that a
// person can check the layout under a real window manager:
//   Xvfb :99 & openbox & DISPLAY=:99 build/preferences_look out/
// Settings are the defaults; the Watermark page is shown twice (text and
// picture), the Frame page with the solid frame on.

#include "settings/defaults.h"
#include "settings/image_format.h"
#include "strings/string_table.h"
#include "ui/common/desktop_seam.h"
#include "ui/preferences/preferences_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include <cstdio>

namespace {

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Save(zd::PreferencesWindow& window, const QString& folder, const QString& name) {
    Wait(300);
    const QRect frame = window.frameGeometry();
    QPixmap shot =
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

// A page taller than the window is looked at once more, scrolled down.
void SaveScrolledDown(zd::PreferencesWindow& window, const QString& folder, const QString& name) {
    auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("pages"));
    auto* scroll = qobject_cast<QScrollArea*>(pages->currentWidget());
    if (scroll && scroll->verticalScrollBar()->maximum() > 0) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        Save(window, folder, name + QStringLiteral("-end"));
        scroll->verticalScrollBar()->setValue(0);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: preferences_look FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    zd::BuildFormatTables();
    zd::BuildStringTable();
    zd::Settings settings = zd::DefaultSettings(false);
    settings.interface.settingsFilePath = QDir(folder).filePath("config.ini").toStdString();
    settings.conversion.frame.doFrame = 1;
    settings.conversion.watermark.doWatermark = 1;

    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    Wait(500); // placed by the window manager before the window centres on it
    zd::PreferencesWindow window(settings, zd::SystemSeam(), &parent);
    window.show();
    for (int page = 0; page < zd::PreferencesWindow::PageCount; ++page) {
        window.showPage(page);
        const QString name = QStringLiteral("%1-%2").arg(page).arg(
            window.findChild<QListWidget*>()->currentItem()->text());
        Save(window, folder, name);
        SaveScrolledDown(window, folder, name);
    }
    auto* kind = window.findChild<QComboBox*>(QStringLiteral("Watermark/Do Watermark"));
    kind->setCurrentIndex(2);
    window.showPage(zd::PreferencesWindow::WatermarkPage);
    Save(window, folder, QStringLiteral("7-Watermark-image"));
    SaveScrolledDown(window, folder, QStringLiteral("7-Watermark-image"));
    return 0;
}

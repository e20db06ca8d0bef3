/*
 * Produces the program's sample screenshots. RunScreenshotMode starts the application and builds a
 * main window from built-in default settings. It fills the window with made-up file rows and an
 * output folder, places it at a fixed spot and shows it. Half a second later, or when the window
 * is about to close if that comes first, the window is grabbed once. SaveScreenshots turns the
 * grab into a FreeImage bitmap, draws the web address near its bottom-right corner and writes a
 * full-size JPEG and a 180-pixel-wide one. The exit status says whether both files were written.
 */
#include "ui/screenshot_mode.h"

#include "engine/image/bitmap.h"
#include "engine/job/encoder_parameters.h"
#include "engine/output/encoding.h"
#include "inputs/input_list.h"
#include "platform/atomic_file.h"
#include "platform/console_channel.h"
#include "platform/drawing_layer.h"
#include "platform/path_words.h"
#include "platform/program_path.h"
#include "settings/defaults.h"
#include "settings/identity.h"
#include "settings/image_format.h"
#include "ui/application.h"
#include "ui/common/desktop_seam.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <functional>
#include <random>
#include <utility>

namespace zd {

namespace {

// The window's screen position (400, 400) and its size of 510 x 330, so every screenshot has the
// same layout.
constexpr QRect kWindowPlace(400, 400, 510, 330);
constexpr int kDelayMs = 500;
// The width of the second, smaller file; its height keeps the picture's aspect ratio.
constexpr int kSmallWidth = 180;
constexpr int kJpegQuality = 90;
// Distances in pixels from the right and bottom edges at which the address stamp is placed.
constexpr int kStampRightGap = 35;
constexpr int kStampBottomGap = 26;

// The product's picture of itself shows the folders of the system it was
// made for, as they are, whatever this one calls its folders.
constexpr const char* kSampleRows[] = {
    "c:\\images\\pic0102.", "c:\\images\\picture_a.",   "c:\\images\\picture_b.",
    "c:\\images\\marvost.", "c:\\images\\layout-haus.", "c:\\images\\summer.",
    "c:\\images\\winter.",
};
// Written into the output folder box as its edit text.
constexpr const char* kSampleOutputFolder = "d:\\converted\\";

// Tahoma where it is installed, else the sans faces nearest to it.
std::optional<Font> StampFont() {
    // The first family that loads is used. When none loads, SaveScreenshots draws no stamp at all.
    for (const char* family : {"Tahoma", "DejaVu Sans", "Liberation Sans", "Sans"}) {
        if (auto font = Font::load({family, 8})) {
            return font;
        }
    }
    return std::nullopt;
}

Bitmap FromQImage(const QImage& image) {
    // RGB32 lies in memory as FreeImage's 32-bit BGRA on little-endian hosts.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    // QImage rows run top to bottom, FreeImage's bottom to top, so the final TRUE (top-down) keeps
    // the picture upright.
    return Bitmap(FreeImage_ConvertFromRawBits(
        const_cast<uchar*>(pixels.constBits()), pixels.width(), pixels.height(),
        static_cast<int>(pixels.bytesPerLine()), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
        FI_RGBA_BLUE_MASK, TRUE));
}

bool SaveJpeg(const Bitmap& image, const std::string& path) {
    JpegParameters jpeg;
    jpeg.quality = kJpegQuality;
    const std::optional<std::string> bytes = EncodeToMemory(image, JpegEncoder(jpeg));
    // An encoding failure and a write failure give the same message.
    if (!bytes || !WriteFileAtomically(path, *bytes).ok()) {
        PrintDiagnostic(path + ": cannot write the screenshot");
        return false;
    }
    return true;
}

// The whole window as it is on the screen, frame included where a window
// manager draws one; the window's own drawing where nobody does.
QImage GrabWindow(QWidget& window) {
    const QRect outer = window.frameGeometry();
    // frameGeometry differs from geometry only when a frame is drawn around the window.
    // grabWindow(0, ...) takes coordinates relative to the screen, hence the subtraction: a frame
    // at (392, 370) on a screen at (0, 0) is grabbed from (392, 370).
    if (outer != window.geometry() && window.screen()) {
        const QRect screen = window.screen()->geometry();
        const QPixmap shot = window.screen()->grabWindow(
            0, outer.x() - screen.x(), outer.y() - screen.y(), outer.width(), outer.height());
        // A shot of any other size is not used, and the widget's own drawing is taken instead.
        if (shot.size() == outer.size()) {
            return shot.toImage();
        }
    }
    return window.grab().toImage();
}

// Runs `action` once when the window is about to close.
class CloseWatch : public QObject {
public:
    CloseWatch(QWidget& window, std::function<void()> action)
        : QObject(&window), action_(std::move(action)) {
        // The window is this object's parent, so the watch is destroyed together with the window.
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && action_) {
            // action_ is cleared before it is called, so a second Close event, even one the action
            // causes, does not run it again.
            std::exchange(action_, nullptr)();
        }
        // The event is not consumed, so the window still closes.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

} // namespace

bool SaveScreenshots(const QImage& shot, const std::string& folder) {
    Bitmap captured = FromQImage(shot);
    DrawingLayer layer = DrawingLayer::fromFreeImage(captured.get());
    if (!layer) {
        PrintDiagnostic(folder + ": the window could not be copied");
        return false;
    }
    if (const std::optional<Font> font = StampFont()) {
        const std::string address = kWebAddress;
        // The text is measured so that its right end lies kStampRightGap from the right edge:
        // width 510 and text 120 put it at x 355.
        const double textWidth = MeasureText(address, *font, TextMode::Vector).width;
        layer.drawText(std::round(layer.width() - textWidth - kStampRightGap),
                       layer.height() - kStampBottomGap, address, *font, TextMode::Vector,
                       Rgba{0, 0, 0, 255});
    }
    const Bitmap stamped(layer.toFreeImage());
    // JPEG stores no alpha, so the stamped bitmap is converted to 24 bits. A null stamped bitmap
    // passes on as null.
    const Bitmap picture(stamped ? FreeImage_ConvertTo24Bits(stamped.get()) : nullptr);
    if (!SaveJpeg(picture, folder + "ziridudadu1.jpg")) {
        return false;
    }
    const int width = static_cast<int>(FreeImage_GetWidth(picture.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(picture.get()));
    // For 510 x 330: 180 * 330 / 510 = 116.47, rounded to 116. std::max keeps the height at least
    // 1.
    const int smallHeight = std::max(
        1, static_cast<int>(std::lround(static_cast<double>(kSmallWidth) * height / width)));
    const Bitmap small(FreeImage_Rescale(picture.get(), kSmallWidth, smallHeight, FILTER_BICUBIC));
    // The result of the whole call depends on this second file too.
    return SaveJpeg(small, folder + "ziridudadu1x.jpg");
}

int RunScreenshotMode(const std::string& folderValue) {
    // The trailing slash lets the file names be appended directly to the folder.
    const std::string folder =
        WithTrailingSlash(folderValue.empty() ? ProgramFolder() : folderValue);
    if (!IsExistingFolder(folder)) {
        // Status 0: a folder that does not exist is not treated as an error here.
        return 0;
    }
    const ApplicationStart application = StartApplication(nullptr);
    if (!application.ok) {
        return 1;
    }
    // Built-in defaults: the picture must not show this user's settings.
    Settings settings = DefaultSettings(false);
    InputList list;
    bool taken = false;
    bool saved = false;
    {
        // The block scope destroys the window, and with it the close watch, before the function
        // returns.
        MainWindow window(settings, list, SystemSeam());
        window.runCommand(Command::New);
        window.move(kWindowPlace.topLeft());
        window.resize(kWindowPlace.size());
        const auto formats = ProductInputFormats();
        // Each row gets a randomly picked format, so the rows differ from run to run.
        std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<size_t> pick(0, formats.size() - 1);
        for (const char* row : kSampleRows) {
            // Each sample row ends in a dot, and the picked format is appended after it.
            AddFile(list, row + std::string(formats[pick(random)]), "", window.gathering());
        }
        window.showAddedFiles();
        if (auto* box = window.findChild<QComboBox*>(QStringLiteral("outputFolderBox"))) {
            box->setEditText(QString::fromLatin1(kSampleOutputFolder));
        }
        // The picture shows the window as it always looked; the web address
        // stamped in its corner would cover the file count.
        if (auto* count = window.findChild<QLabel*>(QStringLiteral("fileCount"))) {
            // Hidden so that the stamped address does not cover it.
            count->hide();
        }
        window.show();

        QEventLoop loop;
        // Shared by the timer and the close watch. `taken` makes sure only the first of the two
        // takes the picture, and either one ends the loop.
        auto photograph = [&] {
            if (!std::exchange(taken, true)) {
                saved = SaveScreenshots(GrabWindow(window), folder);
            }
            loop.quit();
        };
        // Owned by the window through its QObject parent, so no delete is needed.
        new CloseWatch(window, photograph);
        // With the window as context, the timer is dropped if the window is destroyed first.
        QTimer::singleShot(kDelayMs, &window, photograph);
        loop.exec();
    }
    // Status 1 when starting the application failed or either file could not be written.
    return saved ? 0 : 1;
}

} // namespace zd

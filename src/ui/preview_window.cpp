#include "ui/preview_window.h"

#include "engine/job/conversion_job.h"
#include "engine/preview.h"
#include "platform/path_words.h"
#include "settings/setting_codes.h"
#include "strings/string_table.h"
#include "ui/common/ui_text.h"

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <exception>

namespace zd {

// One picture: fitted into the space it has, or at its own size, a picture
// pixel to a screen pixel, inside the scroll area around it. Fitting makes a
// large picture smaller, smoothly; a small one is shown larger only by whole
// steps, up to 8 times, so that its pixels stay sharp squares and it never
// swells to fill the pane. Without a picture it says why, when it is told.
class PreviewPicture : public QWidget {
public:
    static constexpr int kMaxZoom = 8;

    explicit PreviewPicture(QWidget* parent) : QWidget(parent) {
        setFocusPolicy(Qt::StrongFocus); // so that a screen reader reaches it
    }

    void setImage(const QImage& image, const QString& note = {}) {
        image_ = image;
        note_ = image.isNull() ? note : QString();
        setAccessibleDescription(note_);
        setFit(fit_);
        update();
    }
    const QImage& image() const { return image_; }
    const QString& note() const { return note_; }

    void setFit(bool fit) {
        fit_ = fit;
        setMinimumSize(fit || image_.isNull() ? QSize(1, 1) : actualSize());
        updateGeometry();
        update();
    }

    QSize sizeHint() const override { return image_.isNull() ? QSize(200, 150) : actualSize(); }

    // The size the picture is drawn at in a widget of `room`.
    QSize shownSize(QSize room) const {
        QSize size = actualSize();
        if (!fit_) {
            return size;
        }
        if (size.width() > room.width() || size.height() > room.height()) {
            return size.scaled(room, Qt::KeepAspectRatio);
        }
        const int zoom = std::clamp(
            std::min(room.width() / size.width(), room.height() / size.height()), 1, kMaxZoom);
        return size * zoom;
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        if (image_.isNull()) {
            if (!note_.isEmpty()) {
                painter.setPen(palette().color(QPalette::WindowText));
                painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                                 note_);
            }
            return;
        }
        const QSize size = shownSize(this->size());
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                           size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform,
                              size.width() * devicePixelRatioF() < image_.width());
        painter.drawImage(target, image_);
    }

private:
    // On a scaled screen a window pixel covers several screen pixels.
    QSize actualSize() const {
        return (QSizeF(image_.size()) / devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
    }

    QImage image_;
    QString note_;
    bool fit_ = true;
};

namespace {

QString Text(const char* key) {
    return UiText("Preview", key);
}

QString Sub(const char* key, const std::string& s1, const std::string& s2 = {}) {
    return ToQString(Substitute(T("Preview", key), s1, s2));
}

// The picture as the screen takes it; the library keeps its rows bottom up
// in BGRA, which is ARGB32 on this machine's byte order.
QImage ToQImage(FIBITMAP* picture) {
    if (!picture) {
        return {};
    }
    const Bitmap wide(FreeImage_ConvertTo32Bits(picture));
    if (!wide) {
        return {};
    }
    const int width = static_cast<int>(FreeImage_GetWidth(wide.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(wide.get()));
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) {
        return {};
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), FreeImage_GetScanLine(wide.get(), height - 1 - y),
                    static_cast<size_t>(width) * 4);
    }
    return image;
}

// A refused job as the Convert command words it, on one line.
QString ProblemText(const JobProblem& problem) {
    auto message = [](const char* key, const std::string& subject = {}) {
        return Substitute(T("Msg", key), subject);
    };
    std::string text;
    switch (problem.check) {
    case JobCheck::Width:
        text = message("Invalid width");
        break;
    case JobCheck::Height:
        text = message("Invalid height");
        break;
    case JobCheck::WatermarkFont:
        text = message("Invalid watermark font", problem.subject);
        break;
    case JobCheck::WatermarkImage:
        text = problem.subject.empty() ? message("Empty watermark image")
                                       : message("Invalid watermark image", problem.subject);
        break;
    case JobCheck::ConversionType:
        text = message("Invalid conversion type");
        break;
    default:
        text = message("Invalid setting", problem.setting ? std::string(problem.setting->group) +
                                                                "/" + problem.setting->key
                                                          : problem.subject);
        break;
    }
    return ToQString(text)
        .replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

std::string SizeOf(qint64 bytes) {
    const std::string exact = std::to_string(bytes);
    if (bytes < 1024) {
        return Substitute(T("Preview", "Bytes"), exact);
    }
    const bool mega = bytes >= 1024 * 1024;
    const double shown = static_cast<double>(bytes) / (mega ? 1024.0 * 1024.0 : 1024.0);
    return Substitute(T("Preview", mega ? "Megabytes" : "Kilobytes"),
                      QString::number(shown, 'f', 1).toStdString(), exact);
}

PreviewWindow::Result Make(uint64_t number, const std::string& path,
                           const ConversionSettings& settings, int frameIndex) {
    PreviewWindow::Result result;
    result.request = number;
    result.path = path;
    result.frameCode = settings.input.gifFrameLoading;
    // Nothing is written, so the output folder only has to pass the check.
    PreparedJob prepared = PrepareJob(settings, {"/", settings.output.format});
    if (!prepared.job) {
        result.failure = prepared.problem ? ProblemText(*prepared.problem) : QString();
        return result;
    }
    const PreviewResult preview = PreviewFrame(*prepared.job, path, frameIndex);
    result.frameCount = preview.frameCount;
    result.frameIndex = preview.frameIndex;
    result.inputWidth = preview.inputWidth;
    result.inputHeight = preview.inputHeight;
    result.original = ToQImage(preview.original.get());
    if (!preview.status.ok()) {
        result.failure = Sub("Failed", preview.reason());
        return result;
    }
    result.outputWidth = preview.outputWidth;
    result.outputHeight = preview.outputHeight;
    result.bytes = static_cast<qint64>(preview.bytes.size());
    // What the encoded file looks like, compression included, when the
    // screen can read the format; else the picture that was encoded.
    result.converted = QImage::fromData(QByteArray::fromRawData(
        preview.bytes.data(), static_cast<qsizetype>(preview.bytes.size())));
    if (result.converted.isNull()) {
        result.converted = ToQImage(preview.converted.get());
    } else {
        result.converted = result.converted.copy(); // off the borrowed bytes
    }
    return result;
}

} // namespace

PreviewWindow::PreviewWindow(const ConversionSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings) {
    setObjectName(QStringLiteral("previewWindow"));
    setWindowTitle(Text("Title"));

    auto area = [this](const char* key, PreviewPicture*& picture, const char* name) {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QString::fromLatin1(name) + QStringLiteral("Area"));
        scroll->setWidgetResizable(true);
        scroll->setAlignment(Qt::AlignCenter);
        scroll->setFocusPolicy(Qt::NoFocus);
        picture = new PreviewPicture(scroll);
        picture->setObjectName(QString::fromLatin1(name));
        picture->setAccessibleName(Text(key));
        scroll->setWidget(picture);
        scroll->setMinimumSize(120, 90);
        return scroll;
    };
    originalArea_ = area("Original", original_, "original");
    convertedArea_ = area("Converted", converted_, "converted");
    auto* originalCaption = new QLabel(Text("Original"), this);
    auto* convertedCaption = new QLabel(Text("Converted"), this);
    originalCaption->setBuddy(original_);
    convertedCaption->setBuddy(converted_);

    frameLabel_ = new QLabel(Text("Frame"), this);
    frameSlider_ = new QSlider(Qt::Horizontal, this);
    frameSlider_->setObjectName(QStringLiteral("frameSlider"));
    frameSlider_->setAccessibleName(Text("Frame"));
    frameSlider_->setRange(0, 0);
    frameLabel_->setBuddy(frameSlider_);
    framePosition_ = new QLabel(this);
    framePosition_->setObjectName(QStringLiteral("framePosition"));

    // Which file this is: its name, the whole path for a tooltip and a
    // screen reader.
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("fileName"));
    name_->setTextFormat(Qt::PlainText);
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setMinimumWidth(1);
    actualSize_ = new QCheckBox(Text("Actual size"), this);
    actualSize_->setObjectName(QStringLiteral("actualSize"));

    auto* pictures = new QGridLayout;
    pictures->addWidget(originalCaption, 0, 0);
    pictures->addWidget(convertedCaption, 0, 1);
    pictures->addWidget(originalArea_, 1, 0);
    pictures->addWidget(convertedArea_, 1, 1);
    pictures->setRowStretch(1, 1);
    pictures->setColumnStretch(0, 1);
    pictures->setColumnStretch(1, 1);
    auto* frames = new QHBoxLayout;
    frames->addWidget(frameLabel_);
    frames->addWidget(frameSlider_, 1);
    frames->addWidget(framePosition_);
    frames->addStretch(0);
    frames->addSpacing(12);
    frames->addWidget(actualSize_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name_);
    layout->addLayout(pictures, 1);
    layout->addLayout(frames);
    // Its own row, the whole width: a long reason wraps rather than
    // squeezing the pictures' controls.
    layout->addWidget(summary_);

    for (QWidget* widget : {static_cast<QWidget*>(frameLabel_), static_cast<QWidget*>(frameSlider_),
                            static_cast<QWidget*>(framePosition_)}) {
        widget->setVisible(false);
    }
    connect(frameSlider_, &QSlider::valueChanged, this, [this] { ask(); });
    connect(actualSize_, &QCheckBox::toggled, this, [this](bool actual) {
        original_->setFit(!actual);
        converted_->setFit(!actual);
    });
    // Escape and Ctrl+W close it, as they close any window of this kind.
    auto* close = new QAction(this);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)});
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    resize(720, 440);
    showSummary();

    thread_ = std::thread([this] { work(); });
}

PreviewWindow::~PreviewWindow() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        next_.reset();
    }
    wake_.notify_all();
    thread_.join();
}

const QImage& PreviewWindow::originalImage() const {
    return original_->image();
}

const QImage& PreviewWindow::convertedImage() const {
    return converted_->image();
}

QString PreviewWindow::originalNote() const {
    return original_->note();
}

QString PreviewWindow::convertedNote() const {
    return converted_->note();
}

QSize PreviewWindow::convertedShownSize() const {
    return converted_->shownSize(converted_->size());
}

QString PreviewWindow::summary() const {
    return summary_->text();
}

void PreviewWindow::showFile(const std::string& path) {
    if (path == path_) {
        return;
    }
    path_ = path;
    name_->setText(ToQString(FileNameOf(path)));
    name_->setToolTip(ToQString(path));
    name_->setAccessibleDescription(ToQString(path));
    pinnedFrame_ = -1;
    frameSlider_->blockSignals(true);
    frameSlider_->setValue(0);
    frameSlider_->blockSignals(false);
    ask();
}

void PreviewWindow::useSettings(const ConversionSettings& settings) {
    settings_ = settings;
    ask();
}

void PreviewWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placeBesideParent();
        placed_ = true;
    }
    QWidget::showEvent(event);
    ask();
}

// Beside the main window, on whichever side the screen has room for, its top
// level with the window's; where neither side has room, as far right as the
// screen allows and below the main window's menu bar, which stays in reach.
// Placed once: after that it keeps the size and place the user gave it.
void PreviewWindow::placeBesideParent() {
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main) {
        return;
    }
    const QScreen* screen = main->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect beside = main->frameGeometry();
    // The frame around this window once it is shown, as the main window's.
    const QSize frame = beside.size() - main->size();
    const QSize outer = size() + frame;
    int x = beside.right() + 1;
    int y = beside.top();
    if (available.isValid() && x + outer.width() > available.right() + 1) {
        if (beside.left() - outer.width() >= available.left()) {
            x = beside.left() - outer.width();
        } else {
            x = std::max(available.left(), available.right() + 1 - outer.width());
            y = main->geometry().top() + main->contentsRect().top();
            if (auto* window = qobject_cast<QMainWindow*>(main); window && window->menuBar()) {
                y += window->menuBar()->geometry().bottom() + 1;
            }
        }
    }
    if (available.isValid()) {
        y = std::clamp(y, available.top(),
                       std::max(available.top(), available.bottom() + 1 - outer.height()));
    }
    move(x, y);
}

void PreviewWindow::ask() {
    // A hidden window asks for nothing; it catches up when shown.
    if (!isVisible()) {
        return;
    }
    ++asked_;
    if (path_.empty()) {
        shown_ = asked_;
        frameCount_ = 0;
        encodedBytes_ = -1;
        text_ = Text("No file");
        original_->setImage({});
        converted_->setImage({});
        actualSize_->setEnabled(false);
        showSummary();
        return;
    }
    const int code = settings_.input.gifFrameLoading;
    const int frame = code == kAllFrames     ? frameSlider_->value()
                      : code == kRandomFrame ? pinnedFrame_
                                             : -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        next_ = std::make_unique<Request>(Request{asked_, path_, settings_, frame});
    }
    wake_.notify_one();
    // Say so only when it takes a while, so that a slider drag does not
    // flicker.
    QTimer::singleShot(300, this, [this, number = asked_] {
        if (asked_ == number && working()) {
            text_ = Text("Working");
            showSummary();
        }
    });
}

void PreviewWindow::work() {
    for (;;) {
        std::unique_ptr<Request> request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return closing_ || next_; });
            if (closing_) {
                return;
            }
            request = std::move(next_);
        }
        Result result;
        try {
            result = Make(request->number, request->path, request->settings, request->frameIndex);
        } catch (const std::exception& error) {
            result.request = request->number;
            result.failure = Sub("Failed", std::string("internal error: ") + error.what());
        }
        // Queued to the window thread; dropped there when a newer request
        // was made meanwhile, and with the window when it goes first.
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)] { receive(result); }, Qt::QueuedConnection);
    }
}

void PreviewWindow::receive(const Result& result) {
    if (result.request != asked_) {
        return;
    }
    shown_ = result.request;
    if (result.frameCode == kRandomFrame && pinnedFrame_ < 0 && result.frameCount > 0) {
        pinnedFrame_ = result.frameIndex;
    }
    frameCount_ = result.frameCount;
    frameShown_ = result.frameIndex;
    encodedBytes_ = result.bytes;
    original_->setImage(result.original, Text("Not read"));
    converted_->setImage(result.converted, Text("Not converted"));
    // Nothing converted, nothing to see at its own size.
    actualSize_->setEnabled(!result.converted.isNull());

    const bool several = result.frameCount > 1;
    const bool sliding = several && result.frameCode == kAllFrames;
    frameSlider_->blockSignals(true);
    frameSlider_->setRange(0, std::max(0, result.frameCount - 1));
    frameSlider_->setValue(result.frameIndex);
    frameSlider_->blockSignals(false);
    frameLabel_->setVisible(several);
    frameSlider_->setVisible(sliding);
    framePosition_->setVisible(several);
    framePosition_->setText(Sub("Frame position", std::to_string(result.frameIndex + 1),
                                std::to_string(result.frameCount)));

    QString line;
    if (result.frameCount > 0) {
        const std::string input =
            Sub("Pixels", std::to_string(result.inputWidth), std::to_string(result.inputHeight))
                .toStdString();
        line = several ? Sub("Frames", input, std::to_string(result.frameCount))
                       : Sub("One frame", input);
    }
    if (result.failure.isEmpty()) {
        const std::string output =
            Sub("Pixels", std::to_string(result.outputWidth), std::to_string(result.outputHeight))
                .toStdString();
        const QString written =
            Sub(sliding ? "Output per frame" : "Output", output, SizeOf(result.bytes));
        line = Sub("Sizes", line.toStdString(), written.toStdString());
    } else {
        line = line.isEmpty() ? result.failure : line + QLatin1Char('\n') + result.failure;
    }
    text_ = line;
    showSummary();
}

void PreviewWindow::showSummary() {
    summary_->setText(text_);
    fitSummary();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitSummary();
}

void PreviewWindow::fitSummary() {
    // A window's layout does not ask a wrapped label how tall it is at the
    // width it gets; without this the last lines are cut off in a narrow
    // window or with large fonts. The pictures give up the room.
    const int width = summary_->width() > 1 ? summary_->width() : this->width();
    const int height = summary_->heightForWidth(width);
    if (height > 0 && height != summary_->minimumHeight()) {
        summary_->setMinimumHeight(height);
    }
}

} // namespace zd

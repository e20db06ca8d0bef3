#pragma once

#include "settings/conversion_settings.h"

#include <QImage>
#include <QWidget>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class QCheckBox;
class QResizeEvent;
class QShowEvent;
class QLabel;
class QScrollArea;
class QSlider;

namespace zd {

class PreviewPicture;

// A window beside the main one that shows what a conversion would make of
// one file: the frame the settings pick, before and after the chain, with
// the sizes and the exact encoded size. The work runs on a thread of its
// own, one request at a time; a newer request replaces one not yet begun,
// and the result of an older one is dropped. Nothing is written to disk.
class PreviewWindow : public QWidget {
    Q_OBJECT

public:
    PreviewWindow(const ConversionSettings& settings, QWidget* parent);
    // Waits for the request in hand, if any: the thread must not outlive
    // the window it reports to.
    ~PreviewWindow() override;
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    // The file to show; empty for none.
    void showFile(const std::string& path);
    // The settings to show it with: the main window's, or those being
    // edited in the preferences.
    void useSettings(const ConversionSettings& settings);

    // What the window shows, for the tests.
    const std::string& file() const { return path_; }
    QString summary() const;
    bool working() const { return shown_ != asked_; }
    int frameCount() const { return frameCount_; }
    int frameShown() const { return frameShown_; }
    const QImage& originalImage() const;
    const QImage& convertedImage() const;
    // What a picture pane says when it has no picture.
    QString originalNote() const;
    QString convertedNote() const;
    // The size the converted picture is drawn at, fitted into its pane.
    QSize convertedShownSize() const;
    // The encoded size of the frame shown; -1 when there is none.
    qint64 encodedBytes() const { return encodedBytes_; }

    // What the thread sends back; public for the queued call only.
    struct Result {
        uint64_t request = 0;
        std::string path;
        int frameCode = 0;
        QString failure; // worded for the window
        int frameCount = 0;
        int frameIndex = 0;
        int inputWidth = 0, inputHeight = 0;
        int outputWidth = 0, outputHeight = 0;
        qint64 bytes = -1;
        QImage original;
        QImage converted;
    };

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Request {
        uint64_t number = 0;
        std::string path;
        ConversionSettings settings;
        int frameIndex = -1;
    };

    void ask();
    void work();
    void receive(const Result& result);
    void showSummary();
    void fitSummary();
    void placeBesideParent();

    ConversionSettings settings_;
    std::string path_;
    int pinnedFrame_ = -1; // the frame drawn at random for this file
    int frameCount_ = 0;
    int frameShown_ = 0;
    qint64 encodedBytes_ = -1;
    QString text_;
    uint64_t asked_ = 0;
    uint64_t shown_ = 0;
    bool placed_ = false;

    PreviewPicture* original_ = nullptr;
    PreviewPicture* converted_ = nullptr;
    QScrollArea* originalArea_ = nullptr;
    QScrollArea* convertedArea_ = nullptr;
    QLabel* frameLabel_ = nullptr;
    QSlider* frameSlider_ = nullptr;
    QLabel* framePosition_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* summary_ = nullptr;
    QCheckBox* actualSize_ = nullptr;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<Request> next_; // the newest request not yet begun
    bool closing_ = false;
    std::thread thread_;
};

} // namespace zd

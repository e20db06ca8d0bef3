#pragma once

#include "platform/web_get.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace zd {

class DesktopSeam;
struct InterfaceSettings;

// The version file's address on the maker's site; ZIRIDUDADU_UPDATE_URL
// ("http://host:port") puts another host and port in its place.
std::string VersionFileUrl();

// Days between automatic checks for General/Update Range: 0 1, 1 7, 2 30,
// 3 90, 4 180; 5 (never) gives 0; any other value 30.
int UpdateRangeDays(int32_t updateRange);

// Asks the maker's server for the latest version number and says what it
// found. The query runs on a thread of its own so the window keeps painting
// and answering; the answer is shown on the window's thread. A check asked
// for while one runs is ignored.
class UpdateCheck : public QObject {
    Q_OBJECT

public:
    UpdateCheck(QWidget* window, DesktopSeam& seam, InterfaceSettings& interfaceSettings,
                std::chrono::milliseconds limit = std::chrono::seconds(10));
    ~UpdateCheck() override;

    // Help > Check For a New Version: "Internet connection problems!", the
    // new-update question (Yes opens the product page) or the no-update note.
    void checkNow();
    // Once after the window is shown: when the range's days have passed since
    // General/Update Date, offers a check; either answer moves the date to now.
    void checkAutomatically();
    bool isRunning() const { return running_; }

signals:
    // The answer of a query has been shown.
    void finished();

private:
    struct Relay;
    void showAnswer(const WebAnswer& answer);

    QWidget* window_;
    DesktopSeam& seam_;
    InterfaceSettings& interface_;
    std::chrono::milliseconds limit_;
    std::shared_ptr<Relay> relay_;
    bool running_ = false;
};

} // namespace zd

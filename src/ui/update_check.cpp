/*
 * Runs the version query off the window's thread and brings its answer back to that thread.
 * checkNow sets a busy cursor and starts a detached thread that fetches the version file; the
 * thread queues showAnswer onto the check through a shared relay. showAnswer clears the busy
 * state, compares the fetched number with this build's and shows one of three messages, then emits
 * finished. checkAutomatically uses the interface settings' date and range to decide whether to
 * offer a check at all.
 */
#include "ui/update_check.h"

#include "platform/local_time.h"
#include "platform/web_get.h"
#include "settings/identity.h"
#include "settings/interface_settings.h"
#include "settings/setting_codes.h"
#include "ui/common/desktop_seam.h"
#include "ui/common/ui_text.h"

#include <QApplication>
#include <QUrl>
#include <QWidget>

#include <charconv>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace zd {

namespace {

constexpr int64_t kSecondsPerDay = int64_t{24} * 60 * 60;

// The whole text as a decimal number; 0 when it is not one.
int VersionNumberOf(const std::string& text) {
    // from_chars must consume every byte: "281" gives 281, but "281\n" stops before the newline
    // and gives 0, as does empty text.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? value : 0;
}

} // namespace

std::string VersionFileUrl() {
    std::string site = kWebAddress;
    if (const char* override = std::getenv("ZIRIDUDADU_UPDATE_URL"); override && *override) {
        if (const auto address = SplitWebAddress(override)) {
            site = "http://" + address->host + ":" + std::to_string(address->port);
        }
    }
    return site + kVersionFile;
}

int UpdateRangeDays(int32_t updateRange) {
    switch (updateRange) {
    case kEveryDay:
        return 1;
    case kEveryWeek:
        return 7;
    case kEvery3Months:
        return 90;
    case kEvery6Months:
        return 180;
    case kNeverCheck:
        return 0;
    default:
        return 30;
    }
}

// The query thread may outlive the check (the window closes while the server
// is silent): it hands its answer over only while the check still exists.
struct UpdateCheck::Relay {
    std::mutex mutex;
    // Set to the check by its constructor and cleared under the mutex by its destructor; the
    // thread reads it under the same mutex.
    UpdateCheck* target = nullptr;
};

UpdateCheck::UpdateCheck(QWidget* window, DesktopSeam& seam, InterfaceSettings& interfaceSettings,
                         std::chrono::milliseconds limit)
    : QObject(window), window_(window), seam_(seam), interface_(interfaceSettings), limit_(limit),
      relay_(std::make_shared<Relay>()) {
    relay_->target = this;
}

UpdateCheck::~UpdateCheck() {
    {
        const std::lock_guard lock(relay_->mutex);
        relay_->target = nullptr;
    }
    // An answer that will never be shown cannot restore the busy cursor set by checkNow, so the
    // destructor balances it here.
    if (running_) {
        QApplication::restoreOverrideCursor();
    }
}

void UpdateCheck::checkNow() {
    if (running_) {
        return;
    }
    running_ = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The address, agent text and limit are computed here on the calling thread and copied into
    // the lambda; the copied relay pointer keeps the relay alive after the check is gone.
    std::thread([relay = relay_, url = VersionFileUrl(), agent = TitleText(), limit = limit_] {
        const WebAnswer answer = WebGet(url, agent, limit);
        // Holding the lock while queuing means the destructor cannot clear the target between the
        // test below and the queued call.
        const std::lock_guard lock(relay->mutex);
        if (UpdateCheck* check = relay->target) {
            // Queued to the check's thread; dropped if the check goes first.
            QMetaObject::invokeMethod(
                check, [check, answer] { check->showAnswer(answer); }, Qt::QueuedConnection);
        }
    }).detach();
}

namespace {

// Why no version came: the box's informative text, under "Internet connection
// problems!".
QString WebProblemText(WebProblem problem) {
    switch (problem) {
    case WebProblem::BadAddress:
        return UiText("Msg", "Web bad address");
    case WebProblem::HostNotFound:
        return UiText("Msg", "Web host not found");
    case WebProblem::Refused:
        return UiText("Msg", "Web refused");
    case WebProblem::TimedOut:
        return UiText("Msg", "Web timed out");
    default:
        return UiText("Msg", "Web no version");
    }
}

} // namespace

void UpdateCheck::showAnswer(const WebAnswer& answer) {
    running_ = false;
    QApplication::restoreOverrideCursor();
    const int version = VersionNumberOf(answer.text);
    if (version == 0) {
        seam_.showMessage(window_, DesktopSeam::Kind::Error, UiText("Msg", "Error"),
                          UiText("Msg", "Internet connection problems"),
                          WebProblemText(answer.problem));
    } else if (version > kVersionNumber) {
        if (seam_.askQuestion(window_, UiText("Msg", "New Update"),
                              UiText("Msg", "New Update Text"))) {
            OpenUrlOrSay(
                seam_, window_,
                QUrl(QString::fromLatin1(kWebAddress) + QString::fromLatin1(kProductPage)));
        }
    } else {
        seam_.showMessage(window_, DesktopSeam::Kind::Information, UiText("Msg", "No Update"),
                          UiText("Msg", "No Update Text"));
    }
    emit finished();
}

void UpdateCheck::checkAutomatically() {
    // Tested before the day count, so a never-check range asks nothing and leaves the date alone.
    if (interface_.updateRange == kNeverCheck) {
        return;
    }
    const int64_t now = LocalNowSeconds();
    // Example: with a weekly range and an update date of 1000, the limit is 1000 + 7 × 86400 =
    // 605800, and a check is offered only from 605801 on.
    if (now <= interface_.updateDate + UpdateRangeDays(interface_.updateRange) * kSecondsPerDay) {
        return;
    }
    const bool wanted = seam_.askQuestion(window_, UiText("Msg", "Check for Updates"),
                                          UiText("Msg", "Ask check for updates"));
    // The date moves even when the user declines, so the question comes back only after another
    // full range.
    interface_.updateDate = static_cast<int32_t>(now);
    if (wanted) {
        checkNow();
    }
}

} // namespace zd

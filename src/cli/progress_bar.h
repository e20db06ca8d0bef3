#pragma once

#include "engine/conversion_observer.h"

#include <chrono>
#include <string>

namespace zd {

// A one-line progress bar on standard error while a console run converts:
// files done of the total, files per second, the time left and the file in
// hand, redrawn a few times a second at most and removed at the end. Only
// for a person at a terminal: the caller makes one only when standard error
// is a terminal.
class ProgressBar : public ConversionObserver {
public:
    explicit ProgressBar(int total);
    ~ProgressBar() override;
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void fileStarted(const std::string& inputPath) override;
    void fileFinished(const FileOutcome& outcome) override;

    // Whether standard error is a terminal.
    static bool WantedHere();

    // The bar's line for `done` of `total` files after `seconds`, the file
    // in hand `current`, fitted to `width` columns.
    static std::string Line(int done, int total, double seconds, const std::string& current,
                            int width);

private:
    void draw(bool force);

    using Clock = std::chrono::steady_clock;
    int total_;
    int done_ = 0;
    std::string current_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point drawn_{};
    bool shown_ = false;
};

} // namespace zd
